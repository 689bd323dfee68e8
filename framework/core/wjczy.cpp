/*
 * Runs operator sessions on the WJ_SYS_CZY table. It lists operators, checks passwords with a
 * growing wait after repeated failures, logs in, and writes log rows. It also manages operators
 * and their rights in WJ_SYS_CZYQX. Level 0 passes every check in GetQxCz; level 0 operators can
 * only be created, changed or removed when HasAllRights() holds, and the last one cannot be
 * demoted or deleted. Database work goes through db(), dialogs through m_ui and Prompter(), and a
 * login ends in BecomeOperator, which fills the session fields and emits OperatorChanged.
 */
#include "wjczy.h"
#include "wjdbaction.h"
#include "wjencrypt.h"
#include "wjerror.h"
#include "wjmodule.h"
#include "wjpath.h"
#include "wjprompter.h"
#include "wjservices.h"
#include "wjtext.h"

#include <QDateTime>
#include <QSysInfo>
#include <QVariant>

// Starts null; no code here assigns it.
TWjCzy *CurCzy = nullptr;

namespace {
using Q = TDBAction;
}

TWjCzy::TWjCzy(QObject *parent) : QObject(parent)
{
    ProgramDir = WjPath::ProgramDir();
}

// Unlike TBackupFile::db, only the object is required, not a live connection.
TDBAction &TWjCzy::db() const
{
    TDBAction *d = m_db ? m_db : CurDBAction;
    if (!d)
        throw EWjError(QStringLiteral("数据访问服务尚未创建。"));
    return *d;
}

// Level 0 names come first, each level sorted by name.
QStringList TWjCzy::Operators()
{
    TWjQuery q;
    db().SelectTable(QStringLiteral("select CZYNAME from WJ_SYS_CZY order by CZYLEVEL, CZYNAME"), q);
    QStringList r;
    for (q.First(); !q.Eof(); q.Next())
        r << q.Fields(0).AsString();
    return r;
}

// No wait below FreeTries failures; from there 5 seconds doubling per further failure, capped at
// MaxWaitSeconds. FreeTries+2 failures give 20 seconds, and the ten-step cap stops the shift at
// 5120.
int TWjCzy::WaitAfterFailures(int failures)
{
    if (failures < FreeTries)
        return 0;
    const int doublings = qMin(failures - FreeTries, 10);
    return qMin(5 << doublings, MaxWaitSeconds);
}

QString TWjCzy::TooSoonText() const
{
    return QStringLiteral("密码已连续输错多次，请%1秒后再试！").arg(m_retryAfter);
}

// Outcomes: UnknownOperator without a row, NoPasswordSet for an empty stored value (no failure
// counted), TooSoon while a wait runs, else Ok or WrongPassword. m_retryAfter is nonzero only
// after TooSoon.
TWjCzy::CheckResult TWjCzy::CheckPassword(const QString &name, const QString &password)
{
    m_retryAfter = 0;
    TDBAction &d = db();
    TWjQuery q;
    d.SelectTable(QStringLiteral("select CZYPASSWORD,CZYFAILS,CZYFAILAT from WJ_SYS_CZY where CZYNAME=%1").arg(Q::QuotedStr(name)), q);
    if (q.IsEmpty())
        return CheckResult::UnknownOperator;
    const QString stored = q.Fields(0).AsString();
    if (stored.isEmpty())
        return CheckResult::NoPasswordSet;
    const int failures = q.Fields(1).AsInteger();
    const qint64 lastFailure = q.Fields(2).AsLargeInt();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const int wait = WaitAfterFailures(failures);
    // A time further ahead than the longest wait comes from a clock set wrong elsewhere.
    if (wait > 0 && lastFailure <= now + MaxWaitSeconds && lastFailure + wait > now) {
        // A wait of 20 with the last failure 12 seconds ago gives 8.
        m_retryAfter = int(lastFailure + wait - now);
        return CheckResult::TooSoon;
    }
    bool rehash = false;
    // An empty or unclean password counts as a wrong attempt without being verified; a true rehash
    // from VerifyPassword makes the row get a fresh hash.
    if (!password.isEmpty() && WjText::IsClean(password) && TWjEncrypt::VerifyPassword(stored, password, name, &rehash)) {
        // The row is only written when counters must be cleared or the hash replaced.
        if (failures > 0 || rehash) {
            // Only the value just checked is replaced: a password set meanwhile stays.
            const QString value = rehash ? TWjEncrypt::HashPassword(password) : stored;
            d.ExecuteSQL(QStringLiteral("update WJ_SYS_CZY set CZYPASSWORD=%1,CZYFAILS=0,CZYFAILAT=0 where CZYNAME=%2 and CZYPASSWORD=%3")
                             .arg(Q::QuotedStr(value), Q::QuotedStr(name), Q::QuotedStr(stored)));
        }
        return CheckResult::Ok;
    }
    // Each failure raises the count and stamps now, so the next wait runs from this attempt.
    d.ExecuteSQL(QStringLiteral("update WJ_SYS_CZY set CZYFAILS=CZYFAILS+1,CZYFAILAT=%1 where CZYNAME=%2")
                     .arg(now)
                     .arg(Q::QuotedStr(name)));
    return CheckResult::WrongPassword;
}

// The hash is stored and failure counters cleared in one update; anything but one changed row
// means the name is unknown.
void TWjCzy::SetPassword(const QString &name, const QString &password)
{
    if (password.isEmpty())
        throw EWjError(QStringLiteral("密码不能为空！"));
    TDBAction::CheckText(password);
    const int n = db().ExecuteCount(QStringLiteral("update WJ_SYS_CZY set CZYPASSWORD=%1,CZYFAILS=0,CZYFAILAT=0 where CZYNAME=%2")
                                        .arg(Q::QuotedStr(TWjEncrypt::HashPassword(password)), Q::QuotedStr(name)));
    if (n != 1)
        throw EWjError(QStringLiteral("操作员“%1”不存在。").arg(name));
}

// Name and level come from the stored row; SysCode must be set here before NavIniPathOfProduct is
// used. Anything other than "SQLSERVER" gets the single-machine caption, and the signal goes out
// after all fields are set.
void TWjCzy::BecomeOperator(const QString &name)
{
    TWjQuery q;
    db().SelectTable(QStringLiteral("select CZYNAME,CZYLEVEL from WJ_SYS_CZY where CZYNAME=%1").arg(Q::QuotedStr(name)), q);
    if (q.IsEmpty())
        throw EWjError(QStringLiteral("操作员“%1”不存在。").arg(name));
    CzyName = q.FieldByName(QStringLiteral("CZYNAME")).AsString();
    CzyLevel = q.FieldByName(QStringLiteral("CZYLEVEL")).AsInteger();
    SysCode = ProductCode();
    SessionCaption = db().DbKind == QLatin1String("SQLSERVER") ? QStringLiteral("网络版") : QStringLiteral("单机版");
    emit OperatorChanged();
}

// Asks until a login succeeds or the dialog is cancelled (false); each failed outcome warns and
// asks again.
bool TWjCzy::loginLoop(bool first)
{
    if (!m_ui)
        throw EWjError(QStringLiteral("没有登录界面。"));
    for (;;) {
        QString name, password;
        if (!m_ui->AskCredentials(Operators(), &name, &password))
            return false;
        // Only the name is trimmed; the password is used as typed.
        name = name.trimmed();
        // Text no statement may carry: asked again, nothing looked up.
        if (!WjText::IsClean(name) || !WjText::IsClean(password)) {
            Prompter().Warning(QStringLiteral("操作员名称或密码中含有无效字符（空字符或残缺的字符），请重新输入！"));
            continue;
        }
        switch (CheckPassword(name, password)) {
        case CheckResult::UnknownOperator:
            Prompter().Warning(QStringLiteral("操作员“%1”不存在，请重新输入！").arg(name));
            continue;
        case CheckResult::WrongPassword:
            Prompter().Warning(QStringLiteral("密码错误，请重新输入！"));
            continue;
        case CheckResult::TooSoon:
            Prompter().Warning(TooSoonText());
            continue;
        case CheckResult::NoPasswordSet: {
            QString np;
            // A cancelled new-password prompt starts the whole dialog over; a password set here
            // logs in without being checked again.
            if (!m_ui->AskNewPassword(name, QStringLiteral("操作员“%1”还没有密码，请先设置密码。").arg(name), &np))
                continue;
            SetPassword(name, np);
            break;
        }
        case CheckResult::Ok:
            break;
        }
        BecomeOperator(name);
        return true;
    }
}

// Same loop as Login_Server.
bool TWjCzy::Login(bool first)
{
    return loginLoop(first);
}

bool TWjCzy::Login_Server(bool first)
{
    return loginLoop(first);
}

// The old password goes through CheckPassword, so a wrong one also counts as a failure and can
// start the wait.
bool TWjCzy::ChangePassWord()
{
    if (!LoggedIn())
        throw EWjError(QStringLiteral("尚未登录，不能修改密码。"));
    if (!m_ui)
        throw EWjError(QStringLiteral("没有登录界面。"));
    QString old;
    if (!Prompter().Input(QStringLiteral("修改密码"), QStringLiteral("请输入原密码："), &old, true))
        return false;
    switch (CheckPassword(CzyName, old)) {
    case CheckResult::Ok:
        break;
    case CheckResult::TooSoon:
        Prompter().Warning(TooSoonText());
        return false;
    // Unknown operator, no password and wrong password all get the same message.
    default:
        Prompter().Warning(QStringLiteral("原密码错误，密码没有修改！"));
        return false;
    }
    QString np;
    if (!m_ui->AskNewPassword(CzyName, QStringLiteral("请为操作员“%1”输入新密码。").arg(CzyName), &np))
        return false;
    SetPassword(CzyName, np);
    Prompter().Information(QStringLiteral("密码已修改。"));
    return true;
}

void TWjCzy::FreeFlashForm()
{
    if (m_ui)
        m_ui->CloseSplash();
}

// 1 when granted, else 0; level 0 returns 1 without a query.
quint16 TWjCzy::GetQxCz(const QString &rightCode)
{
    if (CzyLevel == 0)
        return 1;
    const QVariant v = db().SelectValue(QStringLiteral("select count(*) from WJ_SYS_CZYQX where CZYNAME=%1 and QXCODE=%2")
                                            .arg(Q::QuotedStr(CzyName), Q::QuotedStr(rightCode)), 0);
    return v.toInt() > 0 ? 1 : 0;
}

bool TWjCzy::CheckRight(const QString &rightCode)
{
    return CzyLevel == 0 || GetQxCz(rightCode) == 1;
}

// Delete then optional insert in one transaction, so granting twice leaves one row and revoking a
// missing right changes nothing.
void TWjCzy::GrantRight(const QString &name, const QString &rightCode, bool granted)
{
    TWjTransaction tr(db());
    db().ExecuteSQL(QStringLiteral("delete from WJ_SYS_CZYQX where CZYNAME=%1 and QXCODE=%2")
                        .arg(Q::QuotedStr(name), Q::QuotedStr(rightCode)));
    if (granted)
        db().ExecuteSQL(QStringLiteral("insert into WJ_SYS_CZYQX(CZYNAME,QXCODE) values(%1,%2)")
                            .arg(Q::QuotedStr(name), Q::QuotedStr(rightCode)));
    tr.Commit();
}

// One row per call: a new id from GetTbId, the time in the dialect's form, text cut to 200
// characters and the cleaned host name to 50.
void TWjCzy::InsertLogData(const QString &text)
{
    TDBAction &d = db();
    const QString id = d.GetTbId(QStringLiteral("WJ_SYS_LOG"), QStringLiteral("LOG_ID"));
    d.ExecuteSQL(QStringLiteral("insert into WJ_SYS_LOG(LOG_ID,CZYNAME,LOGTIME,LOGTEXT,COMPUTER) values(%1,%2,%3,%4,%5)")
                     .arg(id, Q::QuotedStr(CzyName), d.DateTimeStr(QDateTime::currentDateTime()),
                          Q::QuotedStr(WjText::LeftChars(text, 200)),
                          Q::QuotedStr(WjText::LeftChars(WjText::Clean(QSysInfo::machineHostName()), 50))));
}

void TWjCzy::CheckLogRedord()
{
    // Once after start: the log shows who started the program, where and when.
    InsertLogData(QStringLiteral("登录系统"));
}

// Acts only when the current operator's IMEMODE is 1; the flag is OR'ed into existing hints of any
// object that has the property.
void TWjCzy::SetMyIme(QObject *window)
{
    if (!window || CzyName.isEmpty())
        return;
    const int mode = db().SelectValue(QStringLiteral("select IMEMODE from WJ_SYS_CZY where CZYNAME=%1").arg(Q::QuotedStr(CzyName)), 0).toInt();
    if (mode != 1)
        return;
    // Qt::ImhPreferLatin (0x200) on every input that takes a hint.
    const QList<QObject *> children = window->findChildren<QObject *>();
    for (QObject *o : children)
        if (o->property("inputMethodHints").isValid())
            o->setProperty("inputMethodHints", o->property("inputMethodHints").toInt() | 0x200);
}

QString TWjCzy::GetMySkinId()
{
    // Without an operator no query runs.
    if (CzyName.isEmpty())
        return {};
    return db().SelectValue(QStringLiteral("select SKINID from WJ_SYS_CZY where CZYNAME=%1").arg(Q::QuotedStr(CzyName))).toString();
}

void TWjCzy::SetMySkinId(const QString &id)
{
    db().ExecuteSQL(QStringLiteral("update WJ_SYS_CZY set SKINID=%1 where CZYNAME=%2").arg(Q::QuotedStr(id), Q::QuotedStr(CzyName)));
}

// The window pointer is passed as an integer and the function's int result is dropped.
void TWjCzy::RunDll(QObject *window, const QString &module, const QString &function)
{
    using ToolFn = int (*)(qintptr);
    auto fn = reinterpret_cast<ToolFn>(WjModule::Function(module, function));
    fn(reinterpret_cast<qintptr>(window));
}

// Depends on SysCode, so it is meaningful only after BecomeOperator.
QString TWjCzy::NavIniPathOfProduct() const
{
    return WjPath::Resolve(ProgramDir, QStringLiteral("sys\\SYS_") + SysCode + QStringLiteral(".ini"));
}

QString TWjCzy::StatusOperatorText(const QDateTime &t) const
{
    // Date and time are joined by two spaces, followed by the weekday from GetCurWeek in
    // parentheses.
    return QStringLiteral(" 操作员:〖") + CzyName + QStringLiteral("〗") + QStringLiteral("登录时间：")
           + t.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  ") + t.toString(QStringLiteral("hh:mm:ss"))
           + QLatin1Char('(') + GetCurWeek(t.date()) + QLatin1Char(')');
}

QString TWjCzy::StatusSessionText() const
{
    return QStringLiteral("〖") + SessionCaption + QStringLiteral("〗");
}

namespace {
TWjPrintService *g_printService = nullptr;
}

// Returns the previous service so a caller can put it back; null makes RunPrnDll warn instead of
// printing.
TWjPrintService *SetPrintService(TWjPrintService *service)
{
    TWjPrintService *old = g_printService;
    g_printService = service;
    return old;
}

void TWjCzy::RunPrnDll(QObject *window, QObject *dataSource, const QString &reportName)
{
    if (!g_printService) {
        Prompter().Warning(QStringLiteral("打印功能尚未提供（报表“%1”）。").arg(reportName));
        return;
    }
    g_printService->Print(window, dataSource, reportName);
}

// ---- Management ----

void TWjSessionUi::ShowOperatorManager(TWjCzy &)
{
    // The default session UI only warns.
    Prompter().Warning(QStringLiteral("操作员管理窗口不可用。"));
}

void TWjSessionUi::ShowRightsManager(TWjCzy &)
{
    Prompter().Warning(QStringLiteral("权限管理窗口不可用。"));
}

void TWjSessionUi::ShowLog(TWjCzy &)
{
    Prompter().Warning(QStringLiteral("日志管理窗口不可用。"));
}

// Same test as CheckRight, but a refusal also warns the user.
bool TWjCzy::CheckQx(const QString &rightCode)
{
    if (HasAllRights() || GetQxCz(rightCode) == 1)
        return true;
    Prompter().Warning(NoRightText());
    return false;
}

QList<TWjCzy::Operator> TWjCzy::OperatorList()
{
    TWjQuery q;
    db().SelectTable(QStringLiteral("select CZYNAME,CZYLEVEL,CZYNOTE,CZYPASSWORD from WJ_SYS_CZY order by CZYLEVEL,CZYNAME"), q);
    QList<Operator> r;
    for (q.First(); !q.Eof(); q.Next())
        r << Operator{q.Fields(0).AsString(), q.Fields(1).AsInteger(), q.Fields(2).AsString(), !q.Fields(3).AsString().isEmpty()};
    return r;
}

namespace {
// Lengths count characters through WjText::CharCount; the level must lie in 0..9.
void checkOperatorInput(const QString &name, int level, const QString &note)
{
    if (name.isEmpty())
        throw EWjError(QStringLiteral("操作员名称不能为空！"));
    if (!WjText::IsClean(name) || !WjText::IsClean(note))
        throw EWjError(WjText::InvalidTextMessage());
    if (WjText::CharCount(name) > 50)
        throw EWjError(QStringLiteral("操作员名称不能超过50个字！"));
    if (WjText::CharCount(note) > 200)
        throw EWjError(QStringLiteral("说明不能超过200个字！"));
    if (level < 0 || level > 9)
        throw EWjError(QStringLiteral("操作员级别应在0到9之间！"));
}
} // namespace

// The name is trimmed before checks; the duplicate test and insert share one transaction.
void TWjCzy::AddOperator(const QString &rawName, int level, const QString &note, const QString &password)
{
    const QString name = rawName.trimmed();
    checkOperatorInput(name, level, note);
    if (level == 0 && !HasAllRights())
        throw EWjError(QStringLiteral("只有0级操作员才能设置0级操作员！"));
    if (password.isEmpty())
        throw EWjError(QStringLiteral("密码不能为空！"));
    TDBAction::CheckText(password);
    TDBAction &d = db();
    TWjTransaction tr(d);
    if (d.SelectValue(QStringLiteral("select count(*) from WJ_SYS_CZY where CZYNAME=%1").arg(Q::QuotedStr(name)), 0).toInt() > 0)
        throw EWjError(QStringLiteral("操作员“%1”已存在！").arg(name));
    d.ExecuteSQL(QStringLiteral("insert into WJ_SYS_CZY(CZYNAME,CZYPASSWORD,CZYLEVEL,CZYNOTE) values(%1,%2,%3,%4)")
                     .arg(Q::QuotedStr(name), Q::QuotedStr(TWjEncrypt::HashPassword(password)), QString::number(level),
                          Q::QuotedStr(note)));
    tr.Commit();
}

void TWjCzy::UpdateOperator(const QString &name, int level, const QString &note)
{
    checkOperatorInput(name, level, note);
    TDBAction &d = db();
    TWjTransaction tr(d);
    // The dialect's ForUpdate suffix locks the row, so the level cannot change between these
    // checks and the update.
    const QVariant old = d.SelectValue(QStringLiteral("select CZYLEVEL from WJ_SYS_CZY where CZYNAME=%1%2")
                                           .arg(Q::QuotedStr(name), d.Dialect().ForUpdate()));
    if (!old.isValid())
        throw EWjError(QStringLiteral("操作员“%1”不存在。").arg(name));
    // Moving into or out of level 0 needs HasAllRights; the next test extends that to any edit of
    // a level 0 operator.
    if ((old.toInt() == 0 || level == 0) && old.toInt() != level && !HasAllRights())
        throw EWjError(QStringLiteral("只有0级操作员才能设置0级操作员！"));
    if (old.toInt() == 0 && !HasAllRights())
        throw EWjError(QStringLiteral("只有0级操作员才能修改0级操作员！"));
    // With two level 0 operators one may be demoted; the only one may not.
    if (old.toInt() == 0 && level != 0
        && d.SelectValue(QStringLiteral("select count(*) from WJ_SYS_CZY where CZYLEVEL=0"), 0).toInt() <= 1)
        throw EWjError(QStringLiteral("“%1”是唯一的0级操作员，不能降低级别！").arg(name));
    d.ExecuteSQL(QStringLiteral("update WJ_SYS_CZY set CZYLEVEL=%1,CZYNOTE=%2 where CZYNAME=%3")
                     .arg(level)
                     .arg(Q::QuotedStr(note), Q::QuotedStr(name)));
    tr.Commit();
    // Editing the logged-in operator updates the session's level too.
    if (name == CzyName)
        CzyLevel = level;
}

void TWjCzy::DeleteOperator(const QString &name)
{
    if (name == CzyName)
        throw EWjError(QStringLiteral("不能删除当前登录的操作员！"));
    TDBAction &d = db();
    TWjTransaction tr(d);
    const QVariant level = d.SelectValue(QStringLiteral("select CZYLEVEL from WJ_SYS_CZY where CZYNAME=%1%2")
                                             .arg(Q::QuotedStr(name), d.Dialect().ForUpdate()));
    if (!level.isValid())
        throw EWjError(QStringLiteral("操作员“%1”不存在。").arg(name));
    if (level.toInt() == 0 && !HasAllRights())
        throw EWjError(QStringLiteral("只有0级操作员才能删除0级操作员！"));
    if (level.toInt() == 0 && d.SelectValue(QStringLiteral("select count(*) from WJ_SYS_CZY where CZYLEVEL=0"), 0).toInt() <= 1)
        throw EWjError(QStringLiteral("“%1”是唯一的0级操作员，不能删除！").arg(name));
    // Rights rows go before the operator row, in the same transaction.
    d.ExecuteSQL(QStringLiteral("delete from WJ_SYS_CZYQX where CZYNAME=%1").arg(Q::QuotedStr(name)));
    d.ExecuteSQL(QStringLiteral("delete from WJ_SYS_CZY where CZYNAME=%1").arg(Q::QuotedStr(name)));
    tr.Commit();
}

void TWjCzy::ResetPassword(const QString &name, const QString &password)
{
    // An unknown name reads as -1, skips the level test, and SetPassword then raises.
    const int level = db().SelectValue(QStringLiteral("select CZYLEVEL from WJ_SYS_CZY where CZYNAME=%1").arg(Q::QuotedStr(name)), -1).toInt();
    if (level == 0 && !HasAllRights())
        throw EWjError(QStringLiteral("只有0级操作员才能修改0级操作员的密码！"));
    SetPassword(name, password);
}

QList<TWjCzy::Right> TWjCzy::RightList()
{
    TWjQuery q;
    db().SelectTable(QStringLiteral("select QXCODE,QXNAME,QXGROUP from WJ_SYS_QX order by QXORDER,QXCODE"), q);
    QList<Right> r;
    for (q.First(); !q.Eof(); q.Next())
        r << Right{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString()};
    return r;
}

QStringList TWjCzy::OperatorRights(const QString &name)
{
    TWjQuery q;
    db().SelectTable(QStringLiteral("select QXCODE from WJ_SYS_CZYQX where CZYNAME=%1 order by QXCODE").arg(Q::QuotedStr(name)), q);
    QStringList r;
    for (q.First(); !q.Eof(); q.Next())
        r << q.Fields(0).AsString();
    return r;
}

// Replaces all rights in one transaction; codes repeated in the list are inserted once.
void TWjCzy::SetOperatorRights(const QString &name, const QStringList &codes)
{
    TDBAction &d = db();
    TWjTransaction tr(d);
    const QVariant level = d.SelectValue(QStringLiteral("select CZYLEVEL from WJ_SYS_CZY where CZYNAME=%1").arg(Q::QuotedStr(name)));
    if (!level.isValid())
        throw EWjError(QStringLiteral("操作员“%1”不存在。").arg(name));
    d.ExecuteSQL(QStringLiteral("delete from WJ_SYS_CZYQX where CZYNAME=%1").arg(Q::QuotedStr(name)));
    QStringList done;
    for (const QString &c : codes) {
        if (done.contains(c))
            continue;
        done << c;
        d.ExecuteSQL(QStringLiteral("insert into WJ_SYS_CZYQX(CZYNAME,QXCODE) values(%1,%2)").arg(Q::QuotedStr(name), Q::QuotedStr(c)));
    }
    tr.Commit();
}

void TWjCzy::CzyManager()
{
    if (!m_ui)
        throw EWjError(QStringLiteral("没有登录界面。"));
    m_ui->ShowOperatorManager(*this);
}

void TWjCzy::QxManager()
{
    // Rights are given by those who manage operators: otherwise anyone could give
    // himself every right.
    if (!CheckQx(QStringLiteral("SYS_CZY")))
        return;
    if (!m_ui)
        throw EWjError(QStringLiteral("没有登录界面。"));
    m_ui->ShowRightsManager(*this);
}

void TWjCzy::GetLogData()
{
    if (!m_ui)
        throw EWjError(QStringLiteral("没有登录界面。"));
    m_ui->ShowLog(*this);
}

QString TWjCzy::LogSql(const QDate &from, const QDate &to, const QString &operatorName) const
{
    TDBAction &d = db();
    // The next day's midnight is an exclusive bound, so from equal to to covers that whole day;
    // newest first, LOG_ID breaking ties.
    QString sql = QStringLiteral("select LOG_ID,LOGTIME,CZYNAME,LOGTEXT,COMPUTER from WJ_SYS_LOG where LOGTIME>=%1 and LOGTIME<%2")
                      .arg(d.DateTimeStr(QDateTime(from, QTime(0, 0))), d.DateTimeStr(QDateTime(to.addDays(1), QTime(0, 0))));
    if (!operatorName.isEmpty())
        sql += QStringLiteral(" and CZYNAME=%1").arg(Q::QuotedStr(operatorName));
    return sql + QStringLiteral(" order by LOGTIME desc,LOG_ID desc");
}
