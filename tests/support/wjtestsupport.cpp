/*
 * Implements the test fixtures declared in wjtestsupport.h. ScriptedPrompter answers boxes from
 * queues and records each one together with whether a transaction was open. A process-wide event
 * filter aborts the run as soon as a modal window shows during a transaction. TestDatabase swaps
 * the global CurDBAction and CurCzy for its own objects and points the program folder at a
 * temporary directory; under postgres it also works in, and later drops, a schema of its own. The
 * last helpers read exported files back through the external unzip and pdftotext tools.
 */
#include "wjtestsupport.h"
#include "schema.h"
#include "wjencrypt.h"
#include "wjpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <QUuid>

namespace {
bool inTransaction() { return CurDBAction && CurDBAction->InTransaction(); }

// A modal window that comes up while the program holds a transaction waits for the
// user with every other workstation locked out, just as a message box would: every
// test that drives windows fails at once when one does.
class ModalInTransactionTrap : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only Show events on widgets are checked, and only non-modal windows pass; the filter
        // never consumes an event, it either aborts or lets it through.
        if (e->type() == QEvent::Show && o->isWidgetType() && inTransaction()
            && o->property("windowModality").toInt() != Qt::NonModal)
            qFatal("a modal window (%s \"%s\") was shown while a database transaction was open",
                   o->metaObject()->className(), qPrintable(o->property("windowTitle").toString()));
        return false;
    }
};

void installModalTrap()
{
    // The trap is created once per process and parented to the application, which deletes it; when
    // no application exists yet nothing is installed, and a later call installs it.
    static ModalInTransactionTrap *trap = nullptr;
    if (!trap && QCoreApplication::instance()) {
        trap = new ModalInTransactionTrap;
        trap->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(trap);
    }
}
} // namespace

ScriptedPrompter::ScriptedPrompter()
{
    // SetPrompter hands back the prompter it replaces, which the destructor restores, so nested
    // prompters must be destroyed in reverse order.
    m_previous = SetPrompter(this);
    installModalTrap();
}
ScriptedPrompter::~ScriptedPrompter() { SetPrompter(m_previous); }

bool ScriptedPrompter::Show(Kind kind, const QString &caption, const QString &text)
{
    // The entry is recorded before onShow runs, so the callback can read it through shown.back().
    shown.push_back({kind, caption, text, inTransaction()});
    shownInTransaction += inTransaction() ? 1 : 0;
    if (onShow)
        onShow(shown.back());
    // Messages other than questions always return true and leave `answers` untouched.
    if (kind != Kind::Question)
        return true;
    if (answers.empty())
        return defaultAnswer;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

bool ScriptedPrompter::Input(const QString &caption, const QString &label, QString *value, bool)
{
    // Input is recorded as an Information entry whose text is the label.
    shown.push_back({Kind::Information, caption, label, inTransaction()});
    shownInTransaction += inTransaction() ? 1 : 0;
    // An empty queue means cancel: false, with `*value` left as it was.
    if (inputs.empty())
        return false;
    *value = inputs.front();
    inputs.pop_front();
    return true;
}

int ScriptedPrompter::Choose(const QString &caption, const QString &label, const QStringList &items)
{
    shown.push_back({Kind::Question, caption, label, inTransaction()});
    shownInTransaction += inTransaction() ? 1 : 0;
    offered = items;
    if (onShow)
        onShow(shown.back());
    // An empty queue returns -1, meaning cancel.
    if (choices.empty())
        return -1;
    const int c = choices.front();
    choices.pop_front();
    return c;
}

QStringList ScriptedPrompter::Texts() const
{
    QStringList r;
    for (const Shown &s : shown)
        r << s.text;
    return r;
}

bool ScriptedSessionUi::AskCredentials(const QStringList &, QString *name, QString *password)
{
    // The count goes up even when the queue is empty or the entry cancels.
    ++asked;
    if (logins.empty())
        return false;
    const Credentials c = logins.front();
    logins.pop_front();
    if (c.cancel)
        return false;
    *name = c.name;
    *password = c.password;
    return true;
}

bool ScriptedSessionUi::AskNewPassword(const QString &, const QString &, QString *password)
{
    if (newPasswords.empty())
        return false;
    *password = newPasswords.front();
    newPasswords.pop_front();
    // A queued empty string is still written to `*password`, but it returns false, so it counts as
    // cancel.
    return !password->isEmpty();
}

QString TestDbName()
{
    const QString n = qEnvironmentVariable("WJ_TEST_DB", QStringLiteral("sqlite"));
    // Any value other than exactly "postgres" falls back to sqlite; for example, "Postgres" gives
    // "sqlite".
    return n == QLatin1String("postgres") ? n : QStringLiteral("sqlite");
}

bool TestDbAvailable()
{
    // Postgres counts as available only when a port is given; host, user and database have
    // defaults.
    return TestDbName() == QLatin1String("sqlite") || !qEnvironmentVariableIsEmpty("WJ_TEST_PGPORT");
}

TWjDbConfig TestDbConfig(const QString &programDir)
{
    TWjDbConfig c;
    if (TestDbName() == QLatin1String("postgres")) {
        c.dbKind = QStringLiteral("SQLSERVER");
        c.host = qEnvironmentVariable("WJ_TEST_PGHOST", QStringLiteral("127.0.0.1"));
        c.port = qEnvironmentVariable("WJ_TEST_PGPORT", QStringLiteral("5432")).toInt();
        c.user = qEnvironmentVariable("WJ_TEST_PGUSER", QStringLiteral("postgres"));
        c.database = qEnvironmentVariable("WJ_TEST_PGDATABASE", QStringLiteral("shop_test"));
    } else {
        c.dbKind = QStringLiteral("ACCESS");
        c.file = programDir + QStringLiteral("data/test.db");
    }
    return c;
}

namespace {
void copyTree(const QString &from, const QString &to)
{
    // Hidden files are copied too, at any depth, and each target folder is created before its
    // file.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString rel = QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(to + QLatin1Char('/') + rel).absolutePath());
        QFile::copy(f, to + QLatin1Char('/') + rel);
    }
}
} // namespace

TestDatabase::TestDatabase(bool upgrade, bool demo)
{
    installModalTrap();
    // The globals in use before the fixture are saved here so the destructor can restore them.
    m_prevDb = CurDBAction;
    m_prevCzy = CurCzy;
    const QString shipped = qEnvironmentVariable("WJ_PROGRAM_DIR");
    if (!shipped.isEmpty())
        copyTree(shipped + QStringLiteral("/sys"), m_dir.path() + QStringLiteral("/sys"));
    // The program folder is set before connecting, so the sqlite file lands in data/ under the
    // temporary directory.
    WjPath::SetProgramDir(m_dir.path());
    m_czy = std::make_unique<TWjCzy>();
    m_db = std::make_unique<TDBAction>();
    CurCzy = m_czy.get();
    CurDBAction = m_db.get();
    m_czy->SetDb(m_db.get());
    TWjDbConfig c = TestDbConfig(programDir());
    m_db->Connect(c);
    if (TestDbName() == QLatin1String("postgres")) {
        // The schema name is "t_" plus the first 16 of the UUID's 32 hex digits, so fixtures on
        // one server do not collide.
        m_schema = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        m_db->ExecuteSQL(QStringLiteral("create schema ") + m_schema);
        m_db->ExecuteSQL(QStringLiteral("set search_path to ") + m_schema);
    }
    if (upgrade)
        ShopSchema::Upgrade(*m_db, demo);
}

TestDatabase::~TestDatabase()
{
    // An open transaction is rolled back before the schema is dropped; any error is swallowed so
    // the destructor cannot throw.
    if (!m_schema.isEmpty()) {
        try {
            if (m_db->InTransaction())
                m_db->RollbackTrans();
            m_db->ExecuteSQL(QStringLiteral("set search_path to public"));
            m_db->ExecuteSQL(QStringLiteral("drop schema %1 cascade").arg(m_schema));
        } catch (...) {
        }
    }
    // The fixture's connection and operator are destroyed before the previous globals return.
    m_db.reset();
    m_czy.reset();
    CurDBAction = m_prevDb;
    CurCzy = m_prevCzy;
    WjPath::SetProgramDir(QString());
}

std::unique_ptr<TDBAction> TestDatabase::OpenSecond(int waitMs)
{
    auto second = std::make_unique<TDBAction>();
    TWjDbConfig c = TestDbConfig(programDir());
    // busyTimeoutMs is set for sqlite; postgres gets the same wait in milliseconds through
    // lock_timeout below.
    c.busyTimeoutMs = waitMs;
    second->Connect(c);
    if (!m_schema.isEmpty()) {
        second->ExecuteSQL(QStringLiteral("set search_path to ") + m_schema);
        second->ExecuteSQL(QStringLiteral("set lock_timeout = %1").arg(waitMs));
    }
    return second;
}

void TestDatabase::LoginAdmin()
{
    // The password "admin", hashed once per test program (a hash takes a good part of a second).
    static const QString stored = TWjEncrypt::HashPassword(QStringLiteral("admin"));
    m_db->ExecuteSQL(QStringLiteral("update WJ_SYS_CZY set CZYPASSWORD=%1 where CZYNAME='系统管理员'").arg(TDBAction::QuotedStr(stored)));
    m_czy->BecomeOperator(QStringLiteral("系统管理员"));
}

QByteArray ZipMember(const QString &zip, const QString &member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    // A run that takes longer than 30 s or exits non-zero yields an empty array.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

QMap<QString, QString> XlsxCells(const QString &xlsx, int sheet)
{
    QMap<QString, QString> cells;
    QXmlStreamReader x(ZipMember(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        // `ref` keeps the r attribute of the last cell seen; for example, <c r="B2"><v>5</v></c>
        // gives cells["B2"] = "5".
        if (x.isStartElement() && x.name() == u"c")
            ref = x.attributes().value("r").toString();
        if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t"))
            cells[ref] = x.readElementText();
    }
    return cells;
}

QString PdfText(const QString &pdf)
{
    QProcess p;
    // The output file "-" makes pdftotext write to standard output, which is read back here.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
