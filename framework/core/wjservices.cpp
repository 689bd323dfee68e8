/*
 * Services stored in the database and in an ini file: system parameters (TWjPuFlag), option lists
 * in an ini file (TOptions), numbering rules with their counters (TWjBhgl), and grouped phrases
 * (TWjCyy), plus version and weekday helpers. Each database service reaches its connection through
 * dbOf, so it can run on a given TDBAction or on the current one. Text values go into SQL through
 * QuotedStr, and numbers through QString::number. For numbering, GetBH only previews the next
 * number. TakeBH advances the stored counter and returns the number it took.
 */
#include "wjservices.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjpath.h"
#include "wjtext.h"

#include <QFileInfo>

namespace {
using Q = TDBAction;
TDBAction &dbOf(TDBAction *d)
{
    // A null pointer falls back to the global CurDBAction. When neither exists, the call throws
    // instead of returning.
    if (!d) d = CurDBAction;
    if (!d)
        throw EWjError(QStringLiteral("数据访问服务尚未创建。"));
    return *d;
}
} // namespace

// ---- TWjPuFlag ----

TDBAction &TWjPuFlag::db() const { return dbOf(m_db); }

QString TWjPuFlag::ReadValue(const QString &group, const QString &name, const QString &def)
{
    const QVariant v = db().SelectValue(QStringLiteral("select PVALUE from WJ_SYS_PARAM where PGROUP=%1 and PNAME=%2")
                                            .arg(Q::QuotedStr(group), Q::QuotedStr(name)));
    // An invalid result, as when no row holds the parameter, gives def.
    return v.isValid() ? v.toString() : def;
}

void TWjPuFlag::WriteValue(const QString &group, const QString &name, const QString &value)
{
    TDBAction &d = db();
    TWjTransaction tr(d);
    // The update runs first. Zero changed rows means the parameter has no row yet, so it is
    // inserted. Both statements run in one transaction, and Commit is reached only if neither
    // throws.
    if (d.ExecuteCount(QStringLiteral("update WJ_SYS_PARAM set PVALUE=%3 where PGROUP=%1 and PNAME=%2")
                           .arg(Q::QuotedStr(group), Q::QuotedStr(name), Q::QuotedStr(value))) == 0)
        d.ExecuteSQL(QStringLiteral("insert into WJ_SYS_PARAM(PGROUP,PNAME,PVALUE) values(%1,%2,%3)")
                         .arg(Q::QuotedStr(group), Q::QuotedStr(name), Q::QuotedStr(value)));
    tr.Commit();
}

QList<TWjPuFlag::Param> TWjPuFlag::List()
{
    TWjQuery q;
    db().SelectTable(QStringLiteral("select PGROUP,PNAME,PVALUE,PNOTE from WJ_SYS_PARAM order by PGROUP,PNAME"), q);
    QList<Param> r;
    for (q.First(); !q.Eof(); q.Next())
        r << Param{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString()};
    return r;
}

// ---- TOptions ----

TOptions::TOptions(QObject *parent, const QString &fileName) : QObject(parent), FileName(fileName) {}

void TOptions::DownloadOption()
{
    // Loads the file into a cached object. Reads and writes then go through this object until
    // SetOptionValues drops it.
    m_ini = std::make_unique<TIniFile>(WjPath::Prog(FileName));
}

QString TOptions::ReadOption(const QString &section, const QString &key, const QString &def) const
{
    if (!m_ini)
        return TIniFile(WjPath::Prog(FileName)).ReadString(section, key, def);
    return m_ini->ReadString(section, key, def);
}

void TOptions::WriteOption(const QString &section, const QString &key, const QString &value)
{
    if (!m_ini)
        DownloadOption();
    m_ini->WriteString(section, key, value);
}

bool TOptions::IsSettingsSection(const QString &section)
{
    // These sections hold program settings, not option lists. The compare ignores case, so "db" is
    // also excluded.
    static const QStringList own{QStringLiteral("DT"), QStringLiteral("DB"), QStringLiteral("PORT"), QStringLiteral("最近文件夹")};
    for (const QString &o : own)
        if (section.compare(o, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList TOptions::OptionLists() const
{
    const TIniFile ini(WjPath::Prog(FileName));
    QStringList r;
    for (const QString &s : ini.ReadSections())
        if (!IsSettingsSection(s))
            r << s;
    return r;
}

QStringList TOptions::OptionValues(const QString &list) const
{
    const TIniFile ini(WjPath::Prog(FileName));
    QStringList r;
    // Only the values count: keys are ignored, values are trimmed, and blank ones are skipped.
    for (const auto &kv : ini.ReadSectionValues(list))
        if (!kv.second.trimmed().isEmpty())
            r << kv.second.trimmed();
    return r;
}

void TOptions::SetOptionValues(const QString &list, const QStringList &values)
{
    const QString name = list.trimmed();
    // A bracket or a line break in the name would break the section header in the ini file.
    if (name.isEmpty() || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('\n')))
        throw EWjError(QStringLiteral("列表名称无效！"));
    if (IsSettingsSection(name))
        throw EWjError(QStringLiteral("“%1”是系统设置，不能作为选项列表。").arg(name));
    TIniFile ini(WjPath::Prog(FileName));
    // The whole section is replaced. Keys are renumbered from 1 and blanks are skipped, so {" a",
    // "", "b"} is stored as 1=a, 2=b.
    ini.EraseSection(name);
    int n = 0;
    for (const QString &v : values) {
        const QString t = v.trimmed();
        if (t.isEmpty())
            continue;
        if (t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')) || !WjText::IsClean(t))
            throw EWjError(QStringLiteral("选项“%1”中含有无效字符。").arg(t));
        ini.WriteString(name, QString::number(++n), t);
    }
    // Dropping the cache makes the next ReadOption read the file as just written.
    m_ini.reset();
}

// ---- TWjBhgl ----

TDBAction &TWjBhgl::db() const { return dbOf(m_db); }

TWjBhgl::Rule TWjBhgl::rule(const QString &code)
{
    TDBAction &d = db();
    TWjQuery q;
    d.SelectTable(QStringLiteral("select PREFIX,DATEFMT,SEQLEN,CURDATE,CURNO from WJ_SYS_BH where BHCODE=%1").arg(Q::QuotedStr(code)), q);
    // An unknown code gets a default row. "on conflict do nothing" lets a row inserted at the same
    // moment by another session stand, and the select is then run again to read that row.
    if (q.IsEmpty()) {
        // A code nobody set up yet: date and four digits.
        d.ExecuteSQL(QStringLiteral("insert into WJ_SYS_BH(BHCODE,BHNAME,PREFIX,DATEFMT,SEQLEN,CURDATE,CURNO) "
                                    "values(%1,%1,'','yyyyMMdd',4,'',0) on conflict do nothing").arg(Q::QuotedStr(code)));
        d.SelectTable(q.SQL, q);
    }
    Rule r;
    r.prefix = q.FieldByName(QStringLiteral("PREFIX")).AsString();
    r.dateFmt = q.FieldByName(QStringLiteral("DATEFMT")).AsString();
    // SEQLEN is clamped to 1..12 whatever the table holds.
    r.seqLen = qBound(1, q.FieldByName(QStringLiteral("SEQLEN")).AsInteger(), 12);
    r.curDate = q.FieldByName(QStringLiteral("CURDATE")).AsString();
    r.curNo = q.FieldByName(QStringLiteral("CURNO")).AsLargeInt();
    return r;
}

QString TWjBhgl::datePart(const Rule &r) const
{
    if (r.dateFmt.isEmpty())
        return {};
    // Today, when valid, replaces the current date. An empty format gives no date part at all.
    return (Today.isValid() ? Today : QDate::currentDate()).toString(r.dateFmt);
}

QString TWjBhgl::format(const Rule &r, const QString &dp, qint64 no) const
{
    // Prefix "RK", no date part, seqLen 4 and number 7 give "RK0007". rightJustified does not cut
    // digits, so 12345 gives "RK12345".
    return r.prefix + dp + QString::number(no).rightJustified(r.seqLen, QLatin1Char('0'));
}

QString TWjBhgl::GetBH(const QString &code)
{
    const Rule r = rule(code);
    const QString dp = datePart(r);
    // Only a preview: nothing is written. The counter restarts at 1 when the stored date part
    // differs from today's. With an empty format both parts are "", so the count simply goes on.
    return format(r, dp, r.curDate == dp ? r.curNo + 1 : 1);
}

void TWjBhgl::UPdateBH(const QString &code)
{
    // Advances the counter exactly as TakeBH does; the number is discarded.
    TakeBH(code);
}

QString TWjBhgl::TakeBH(const QString &code)
{
    // rule() makes sure the row exists, so the update below finds it.
    const Rule r = rule(code);
    const QString dp = datePart(r);
    // One statement both advances CURNO and returns it. It restarts at 1 and stores the new date
    // part when the date part has changed.
    const QVariant no = db().SelectValue(
        QStringLiteral("update WJ_SYS_BH set CURNO=case when CURDATE=%1 then CURNO+1 else 1 end, CURDATE=%1 "
                       "where BHCODE=%2 returning CURNO").arg(Q::QuotedStr(dp), Q::QuotedStr(code)));
    return format(r, dp, no.toLongLong());
}

QStringList TWjBhgl::DateFormats()
{
    // The empty entry means a number without a date part.
    return {QString(), QStringLiteral("yyyyMMdd"), QStringLiteral("yyMMdd"), QStringLiteral("yyyyMM"), QStringLiteral("yyMM")};
}

QList<TWjBhgl::Code> TWjBhgl::Codes()
{
    TWjQuery q;
    db().SelectTable(QStringLiteral("select BHCODE,BHNAME,PREFIX,DATEFMT,SEQLEN,CURDATE,CURNO from WJ_SYS_BH order by BHCODE"), q);
    QList<Code> r;
    for (q.First(); !q.Eof(); q.Next())
        r << Code{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                  q.Fields(4).AsInteger(), q.Fields(5).AsString(), q.Fields(6).AsLargeInt()};
    return r;
}

QString TWjBhgl::Sample(const Code &c) const
{
    Rule r;
    r.prefix = c.prefix;
    r.dateFmt = c.dateFmt;
    r.seqLen = qBound(1, c.seqLen, 12);
    const QString dp = datePart(r);
    // Works like GetBH, but from a Code in hand rather than the stored row.
    return format(r, dp, (c.curDate == dp ? c.curNo : 0) + 1);
}

void TWjBhgl::SaveCode(const Code &c)
{
    if (c.name.trimmed().isEmpty())
        throw EWjError(QStringLiteral("编号名称不能为空！"));
    if (WjText::CharCount(c.name) > 50)
        throw EWjError(QStringLiteral("编号名称不能超过50个字！"));
    if (WjText::CharCount(c.prefix) > 10)
        throw EWjError(QStringLiteral("前缀不能超过10个字！"));
    for (const QChar ch : c.prefix)
        if (ch.isSpace() || ch == QLatin1Char('\'') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            throw EWjError(QStringLiteral("前缀中不能有空格、引号、%和_！"));
    if (!DateFormats().contains(c.dateFmt))
        throw EWjError(QStringLiteral("日期格式无效！"));
    if (c.seqLen < 1 || c.seqLen > 12)
        throw EWjError(QStringLiteral("流水号位数应在1到12之间！"));
    // The counter must fit a signed 32-bit value.
    if (c.curNo < 0 || c.curNo > 2147483647)
        throw EWjError(QStringLiteral("当前流水号无效！"));
    // CURNO and CURDATE are written only when setCurNo is set. Otherwise the running counter is
    // kept.
    const QString counter = c.setCurNo ? QStringLiteral(",CURNO=%1,CURDATE=%2").arg(QString::number(c.curNo), Q::QuotedStr(c.curDate)) : QString();
    const int n = db().ExecuteCount(QStringLiteral("update WJ_SYS_BH set BHNAME=%1,PREFIX=%2,DATEFMT=%3,SEQLEN=%4%5 where BHCODE=%6")
                                        .arg(Q::QuotedStr(c.name.trimmed()), Q::QuotedStr(c.prefix), Q::QuotedStr(c.dateFmt),
                                             QString::number(c.seqLen), counter, Q::QuotedStr(c.code)));
    // Any count other than one means no row has that code, and nothing is created.
    if (n != 1)
        throw EWjError(QStringLiteral("编号“%1”不存在。").arg(c.code));
}

// ---- TWjCyy ----

TDBAction &TWjCyy::db() const { return dbOf(m_db); }

QStringList TWjCyy::Groups()
{
    return db().GetDbFileValueToItems(QStringLiteral("WJ_SYS_CYY"), QStringLiteral("distinct CYYGROUP"), QStringLiteral(" order by CYYGROUP"));
}

QList<TWjCyy::Phrase> TWjCyy::Phrases(const QString &group)
{
    TWjQuery q;
    QString sql = QStringLiteral("select CYY_ID,CYYGROUP,CYYTEXT,CYYORDER from WJ_SYS_CYY");
    // An empty group lists the phrases of every group.
    if (!group.isEmpty())
        sql += QStringLiteral(" where CYYGROUP=%1").arg(Q::QuotedStr(group));
    db().SelectTable(sql + QStringLiteral(" order by CYYGROUP,CYYORDER,CYY_ID"), q);
    QList<Phrase> r;
    for (q.First(); !q.Eof(); q.Next())
        r << Phrase{q.Fields(0).AsLargeInt(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsInteger()};
    return r;
}

qint64 TWjCyy::Save(const Phrase &p)
{
    const QString text = p.text.trimmed();
    const QString group = p.group.trimmed();
    if (text.isEmpty())
        throw EWjError(QStringLiteral("常用语不能为空！"));
    if (WjText::CharCount(text) > 200)
        throw EWjError(QStringLiteral("常用语不能超过200个字！"));
    if (WjText::CharCount(group) > 30)
        throw EWjError(QStringLiteral("分类不能超过30个字！"));
    TDBAction &d = db();
    TWjTransaction tr(d);
    // Inside the transaction, the same text in the same group is rejected. The row being edited is
    // left out of the check.
    if (d.SelectValue(QStringLiteral("select count(*) from WJ_SYS_CYY where CYYGROUP=%1 and CYYTEXT=%2 and CYY_ID<>%3")
                          .arg(Q::QuotedStr(group), Q::QuotedStr(text), QString::number(p.id)), 0).toInt() > 0)
        throw EWjError(QStringLiteral("“%1”中已有常用语“%2”！").arg(group, text));
    qint64 id = p.id;
    if (id == 0) {
        id = d.GetTbId(QStringLiteral("WJ_SYS_CYY"), QStringLiteral("CYY_ID")).toLongLong();
        // A new phrase goes after the group's last one. In an empty group, coalesce gives 0+1 = 1.
        const int order = d.SelectValue(QStringLiteral("select coalesce(max(CYYORDER),0)+1 from WJ_SYS_CYY where CYYGROUP=%1").arg(Q::QuotedStr(group)), 1).toInt();
        d.ExecuteSQL(QStringLiteral("insert into WJ_SYS_CYY(CYY_ID,CYYGROUP,CYYTEXT,CYYORDER) values(%1,%2,%3,%4)")
                         .arg(QString::number(id), Q::QuotedStr(group), Q::QuotedStr(text), QString::number(order)));
    } else {
        // An edit keeps the phrase's place (CYYORDER).
        d.ExecuteSQL(QStringLiteral("update WJ_SYS_CYY set CYYGROUP=%1,CYYTEXT=%2 where CYY_ID=%3")
                         .arg(Q::QuotedStr(group), Q::QuotedStr(text), QString::number(id)));
    }
    tr.Commit();
    return id;
}

void TWjCyy::Delete(qint64 id)
{
    // Deleting an id that has no row changes nothing and raises no error.
    db().ExecuteSQL(QStringLiteral("delete from WJ_SYS_CYY where CYY_ID=%1").arg(id));
}

// ---- TWjSoft ----

QString TWjSoft::Version()
{
    return QStringLiteral(WJ_PRODUCT_VERSION);
}

bool TWjSoft::DowmLoadOutLookParameter(const QString &navIniPath)
{
    // Only checks that the file exists; nothing is read from it.
    return QFileInfo::exists(navIniPath);
}

QString GetCurWeek(const QDate &date)
{
    static const char *const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    const int d = date.dayOfWeek();
    // dayOfWeek gives 1 for Monday through 7 for Sunday, and 0 for an invalid date, which yields
    // an empty string.
    return d >= 1 && d <= 7 ? QString::fromUtf8(names[d - 1]) : QString();
}
