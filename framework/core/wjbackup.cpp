/*
 * Backs up, checks and restores a whole database on one of two back ends. For SQLite, pages are
 * copied through the SQLite backup API and the copy is gzip-compressed; for PostgreSQL, the
 * server's own client tools run as child processes. Backup, CheckFile and Restore pick the back
 * end from the connection's dialect and, for files, from their first bytes, then call the matching
 * private step. Every step reports through one Progress callback, and a false return there becomes
 * EWjAbort. Work goes to ".copy", ".part" or ".restore" side files that TempFile deletes at scope
 * end, so only a finished rename replaces the target. Restore always checks the backup and saves
 * the current data to the aside file before it overwrites anything.
 */
#include "wjbackup.h"
#include "wjdbaction.h"
#include "wjerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QThread>

#include <sqlite3.h>
#include <zlib.h>

namespace {
// Bytes read or written per loop in gzipFile and gunzipFile (1 MiB).
constexpr int kChunk = 1 << 20;
// Pages per sqlite3_backup_step while the copy is not restarting; smaller steps let progress and
// cancel be checked more often.
constexpr int kPagesPerStep = 512;

// Returns true (go on) when no callback is set; otherwise the percent is clamped to 0..100 first,
// so callers may pass computed values that overshoot, e.g. 103 arrives as 100.
bool report(const TBackupFile::Progress &p, int percent, const QString &step)
{
    return !p || p(qBound(0, percent, 100), step);
}

// Removes a file when the scope ends unless kept.
struct TempFile
{
    QString path;
    bool keep = false;
    // No use in this file sets keep, so each side file is deleted at scope end; removing a path
    // that was already renamed away does nothing.
    ~TempFile()
    {
        if (!keep && !path.isEmpty())
            QFile::remove(path);
    }
};

QString native(const QString &f) { return QDir::toNativeSeparators(f); }

// The variant's type name is checked before the cast, so a connection of another driver raises
// EWjError instead of being misread; a null handle (closed connection) raises the same message.
sqlite3 *handleOf(TDBAction &db)
{
    const QVariant v = db.Database().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw EWjError(QStringLiteral("数据库连接不可用，无法备份。"));
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    if (!h)
        throw EWjError(QStringLiteral("数据库连接不可用，无法备份。"));
    return h;
}

// Copies database "main" of `from` into "main" of `to` page by page. A copy that
// another connection's writes keep restarting is finished in one step.
void copyPages(sqlite3 *to, sqlite3 *from, const TBackupFile::Progress &progress, int base, int span,
               const QString &step, const QString &what)
{
    // On failure SQLite records the error in the destination connection, hence sqlite3_errmsg(to).
    sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        throw EWjError(QStringLiteral("%1失败：%2").arg(what, QString::fromUtf8(sqlite3_errmsg(to))));
    int rc = SQLITE_OK;
    int busy = 0;
    int restarts = 0;
    // -1 means no step has run yet, so the first reading cannot count as a restart.
    int lastRemaining = -1;
    // BUSY and LOCKED are retried like OK; the loop ends on DONE, on any other error code, or at
    // the busy limit below.
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        // After more than three restarts the step size becomes -1, copying all remaining pages in
        // one call so writes between steps can no longer restart it.
        rc = sqlite3_backup_step(b, restarts > 3 ? -1 : kPagesPerStep);
        const int total = sqlite3_backup_pagecount(b);
        const int remaining = sqlite3_backup_remaining(b);
        if (lastRemaining >= 0 && remaining > lastRemaining)
            ++restarts;  // the source changed: the copy began again
        lastRemaining = remaining;
        // Each busy or locked step sleeps 50 ms; leaving at the limit keeps rc BUSY or LOCKED,
        // which becomes the "database in use" message below.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++busy > 200)  // about ten seconds beyond the connection's own wait
                break;
            QThread::msleep(50);
        }
        // Copied pages are mapped onto base..base+span: base 0, span 50, total 1000, remaining 400
        // gives 30. There is no call after DONE. On cancel the backup object is finished before
        // EWjAbort, so neither handle stays tied to it.
        if (rc != SQLITE_DONE && !report(progress, base + (total > 0 ? span * (total - remaining) / total : 0), step)) {
            sqlite3_backup_finish(b);
            throw EWjAbort();
        }
    }
    // The last step's rc decides the outcome once the backup object is finished.
    sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE)
        return;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw EWjError(QStringLiteral("%1失败：数据库正被其他程序（或其他电脑）使用，请关闭前台收银等程序后再试。").arg(what));
    if (rc == SQLITE_READONLY)
        throw EWjError(QStringLiteral("%1失败：数据库文件不允许写入（或备份的页面大小与当前数据库不同）。").arg(what));
    throw EWjError(QStringLiteral("%1失败：%2").arg(what, QString::fromUtf8(sqlite3_errstr(rc))));
}

// Compresses at level 1 ("wb1") and reports base..base+span by the share of input bytes read.
void gzipFile(const QString &from, const QString &to, const TBackupFile::Progress &progress, int base, int span)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw EWjError(QStringLiteral("无法读取临时文件“%1”。").arg(native(from)));
    gzFile out = gzopen(QFile::encodeName(to).constData(), "wb1");
    if (!out)
        throw EWjError(QStringLiteral("无法写入备份文件“%1”，请检查文件夹是否存在、是否允许写入。").arg(native(to)));
    // The divisor is at least 1 so an empty file cannot divide by zero; such a file writes nothing
    // and reports nothing in the loop.
    const qint64 size = qMax<qint64>(1, in.size());
    qint64 done = 0;
    QByteArray buf;
    // QFile::read returns an empty array at end of file and on a read error, so either ends the
    // loop.
    while (!(buf = in.read(kChunk)).isEmpty()) {
        // gzwrite returns the uncompressed bytes taken, or 0 on error; anything short of the chunk
        // is treated as a write failure.
        if (gzwrite(out, buf.constData(), unsigned(buf.size())) != buf.size()) {
            gzclose(out);
            throw EWjError(QStringLiteral("写入备份文件“%1”失败（磁盘可能已满）。").arg(native(to)));
        }
        done += buf.size();
        if (!report(progress, base + int(span * done / size), QStringLiteral("正在压缩备份文件..."))) {
            gzclose(out);
            throw EWjAbort();
        }
    }
    // gzclose flushes the last compressed data, so a full disk may only show here.
    if (gzclose(out) != Z_OK)
        throw EWjError(QStringLiteral("写入备份文件“%1”失败（磁盘可能已满）。").arg(native(to)));
}

// Unpacks into `to`, reporting 0..20 percent, the share Restore gives to reading the backup.
void gunzipFile(const QString &from, const QString &to, const TBackupFile::Progress &progress)
{
    gzFile in = gzopen(QFile::encodeName(from).constData(), "rb");
    if (!in)
        throw EWjError(QStringLiteral("无法读取备份文件“%1”。").arg(native(from)));
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        gzclose(in);
        throw EWjError(QStringLiteral("无法写入临时文件“%1”。").arg(native(to)));
    }
    // Progress follows the position in the compressed input (gzoffset), since the unpacked size is
    // unknown ahead; 30 MB read of 60 MB gives 10, and qMin keeps it at most 20.
    const qint64 packed = qMax<qint64>(1, QFileInfo(from).size());
    QByteArray buf(kChunk, Qt::Uninitialized);
    for (;;) {
        // gzread returns -1 on a data error inside the stream and 0 at its end.
        const int n = gzread(in, buf.data(), unsigned(buf.size()));
        if (n < 0) {
            gzclose(in);
            throw EWjError(QStringLiteral("备份文件“%1”已损坏，无法恢复。").arg(native(from)));
        }
        if (n == 0)
            break;
        if (out.write(buf.constData(), n) != n) {
            gzclose(in);
            throw EWjError(QStringLiteral("写入临时文件失败（磁盘可能已满）。"));
        }
        if (!report(progress, int(20 * qMin<qint64>(packed, gzoffset(in)) / packed), QStringLiteral("正在检查备份文件..."))) {
            gzclose(in);
            throw EWjAbort();
        }
    }
    // A file cut short reads to its end without error: gzclose tells (Z_BUF_ERROR).
    const int rc = gzclose(in);
    if (rc != Z_OK)
        throw EWjError(QStringLiteral("备份文件“%1”不完整或已损坏，无法恢复。").arg(native(from)));
}

// Runs `program` to its end, reading its error output line by line for `onLine`;
// `tick` is asked between reads (false: stop it and cancel).
struct ProcResult { int exitCode = -1; QString errors; };
// Polls every 100 ms: each round drains the standard error of upstream (if any) and proc, then
// stops once proc has ended; otherwise tick decides whether to go on. upstream is a process whose
// output feeds proc; its lines pass through the same onLine and error filter.
ProcResult runTool(QProcess &proc, const std::function<void(const QString &)> &onLine, const std::function<bool()> &tick,
                   QProcess *upstream = nullptr)
{
    // Text after the last newline waits here for the rest of its line, since error output may
    // arrive in pieces.
    QString pendingLine;
    QString errors;
    auto drain = [&](QProcess &p) {
        const QString text = QString::fromLocal8Bit(p.readAllStandardError());
        if (text.isEmpty())
            return;
        pendingLine += text;
        int nl;
        while ((nl = pendingLine.indexOf(QLatin1Char('\n'))) >= 0) {
            const QString line = pendingLine.left(nl).trimmed();
            pendingLine.remove(0, nl + 1);
            if (line.isEmpty())
                continue;
            if (onLine)
                onLine(line);
            // Only lines with these words are kept for the user's message; all other lines just
            // feed onLine.
            if (line.contains(QLatin1String("error"), Qt::CaseInsensitive) || line.contains(QLatin1String("FATAL"))
                || line.contains(QLatin1String("错误")))
                errors += line + QLatin1Char('\n');
        }
    };
    for (;;) {
        const bool done = proc.waitForFinished(100);
        if (upstream)
            drain(*upstream);
        drain(proc);
        // NotRunning also covers a process that crashed, where waitForFinished keeps returning
        // false.
        if (done || proc.state() == QProcess::NotRunning)
            break;
        // Cancel kills upstream first, then proc, waits up to five seconds for each, and raises
        // EWjAbort.
        if (tick && !tick()) {
            if (upstream)
                upstream->kill();
            proc.kill();
            proc.waitForFinished(5000);
            if (upstream)
                upstream->waitForFinished(5000);
            throw EWjAbort();
        }
    }
    // proc may end before upstream, so upstream is waited for without limit and its last output
    // drained.
    if (upstream) {
        upstream->waitForFinished(-1);
        drain(*upstream);
    }
    ProcResult r;
    // A crash gives -1 instead of the exit code Qt would report.
    r.exitCode = (proc.exitStatus() == QProcess::NormalExit) ? proc.exitCode() : -1;
    // A failed upstream turns a success into a failure: its own exit code (exit 1 gives 1), or -1
    // when that code is 0 as after a crash.
    if (upstream && (upstream->exitStatus() != QProcess::NormalExit || upstream->exitCode() != 0) && r.exitCode == 0)
        r.exitCode = upstream->exitCode() ? upstream->exitCode() : -1;
    r.errors = errors.trimmed();
    // An unfinished last line is added whether or not it holds an error word.
    if (!pendingLine.trimmed().isEmpty())
        r.errors += QLatin1Char('\n') + pendingLine.trimmed();
    return r;
}

// Double-quotes an identifier and doubles inner quotes: my"s becomes "my""s".
QString quotedIdent(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
} // namespace

TBackupFile::TBackupFile(QObject *parent) : QObject(parent) {}

// A connection given through SetConnection wins over the global CurDBAction; both the object and
// its connection are checked on every call.
TDBAction &TBackupFile::db() const
{
    TDBAction *d = m_db ? m_db : CurDBAction;
    if (!d || !d->Connected())
        throw EWjError(QStringLiteral("数据库尚未连接。"));
    return *d;
}

// A "postgres" dialect means the server path; any other dialect takes the SQLite path.
bool TBackupFile::isServer() const
{
    return db().Dialect().Name() == QLatin1String("postgres");
}

QString TBackupFile::DefaultFileName()
{
    return QStringLiteral("维嘉汽车修配_资料备份_%1.wjbak").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmm")));
}

QString TBackupFile::FileFilter()
{
    return QStringLiteral("维嘉备份文件 (*.wjbak);;所有文件 (*)");
}

// Five bytes decide: the gzip signature 1f 8b marks an embedded backup, "PGDMP" starts a pg_dump
// custom archive; unreadable or other files are Unknown.
TBackupFile::Kind TBackupFile::KindOfFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return Kind::Unknown;
    const QByteArray head = f.read(5);
    if (head.startsWith("\x1f\x8b"))
        return Kind::Embedded;
    if (head == "PGDMP")
        return Kind::Server;
    return Kind::Unknown;
}

void TBackupFile::Backup(const QString &file, const Progress &progress)
{
    if (db().InTransaction())
        throw EWjError(QStringLiteral("有未完成的保存操作，暂时不能备份。"));
    // The target folder is created if needed; a failure here shows later as a write error.
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (isServer())
        backupServer(file, progress);
    else
        backupEmbedded(file, progress);
    // The callback's answer is ignored here: the backup is already in place.
    report(progress, 100, QStringLiteral("备份完成。"));
}

// ".copy" receives the page copy (0..50 percent) and ".part" the gzip output (50..100); only a
// complete ".part" replaces `file`.
void TBackupFile::backupEmbedded(const QString &file, const Progress &progress)
{
    TempFile copy{file + QStringLiteral(".copy")};
    TempFile part{file + QStringLiteral(".part")};
    // A leftover copy is removed so the page copy starts from an empty file.
    QFile::remove(copy.path);
    {
        sqlite3 *to = nullptr;
        // sqlite3_open_v2 may return a handle even on failure, hence the close before the throw.
        if (sqlite3_open_v2(QFile::encodeName(copy.path).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            sqlite3_close(to);
            throw EWjError(QStringLiteral("无法在“%1”写入备份，请检查文件夹是否允许写入。").arg(native(QFileInfo(file).absolutePath())));
        }
        // The destination is closed on every path, EWjAbort included, before the exception goes
        // on.
        try {
            copyPages(to, handleOf(db()), progress, 0, 50, QStringLiteral("正在复制数据..."), QStringLiteral("备份"));
        } catch (...) {
            sqlite3_close(to);
            throw;
        }
        sqlite3_close(to);
    }
    gzipFile(copy.path, part.path, progress, 50, 50);
    // QFile::rename does not overwrite an existing target, so the old file goes first.
    QFile::remove(file);
    if (!QFile::rename(part.path, file))
        throw EWjError(QStringLiteral("无法写入备份文件“%1”（文件可能正被使用）。").arg(native(file)));
}

QString TBackupFile::currentSchema()
{
    return db().SelectValue(QStringLiteral("select current_schema()")).toString();
}

// Candidates in order: the bin folder of the server's major version (server_version_num 160002
// gives 16), the program on PATH, then every installed version at or above the server's, newest
// first. The first executable one wins.
QString TBackupFile::PgTool(const QString &name)
{
    QStringList candidates;
    const int major = db().SelectValue(QStringLiteral("show server_version_num")).toInt() / 10000;
    candidates << QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(major).arg(name);
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        candidates << onPath;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted as numbers so "16" comes before "9".
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versions)
        if (v.toInt() >= major)
            candidates << lib.filePath(v + QStringLiteral("/bin/") + name);
    for (const QString &c : candidates)
        if (QFileInfo(c).isExecutable())
            return c;
    throw EWjError(QStringLiteral("找不到数据库工具程序 %1（需要 PostgreSQL %2 或更新版本的客户端程序），请安装 postgresql-client 后再试。")
                       .arg(name).arg(major));
}

namespace {
// Connection arguments and the password of the program's own connection.
void prepareServerTool(QProcess &proc, TDBAction &db, const QString &program, QStringList args, bool withDbName = true)
{
    const QSqlDatabase d = db.Database();
    QStringList conn{QStringLiteral("-h"), d.hostName().isEmpty() ? QStringLiteral("127.0.0.1") : d.hostName(),
                     QStringLiteral("-p"), QString::number(d.port() > 0 ? d.port() : 5432), QStringLiteral("-U"), d.userName()};
    if (withDbName)
        conn << QStringLiteral("-d") << d.databaseName();
    // The password goes to the child through PGPASSWORD, not its command line; LC_MESSAGES=C keeps
    // the tool's messages in English, which the text matches in the callers depend on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), d.password());
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    proc.setProcessEnvironment(env);
    proc.setProgram(program);
    proc.setArguments(conn + args);
}

// A program that does not start within ten seconds raises EWjError with its path and Qt's reason.
void startOrSay(QProcess &proc)
{
    proc.start();
    if (!proc.waitForStarted(10000))
        throw EWjError(QStringLiteral("无法启动数据库工具程序 %1：%2").arg(native(proc.program()), proc.errorString()));
}
} // namespace

// Dumps only the current schema in custom format, compression level 1, verbose so each table's
// dump shows on standard error; progress is dumped tables over the schema's base tables scaled to
// 95, or a fixed 50 when the count is 0.
void TBackupFile::backupServer(const QString &file, const Progress &progress)
{
    const QString schema = currentSchema();
    const int tables = db().SelectValue(QStringLiteral("select count(*) from information_schema.tables where table_schema=%1 "
                                                       "and table_type='BASE TABLE'").arg(TDBAction::QuotedStr(schema))).toInt();
    TempFile part{file + QStringLiteral(".part")};
    QProcess dump;
    prepareServerTool(dump, db(), PgTool(QStringLiteral("pg_dump")),
                      {QStringLiteral("-Fc"), QStringLiteral("-Z1"), QStringLiteral("-v"), QStringLiteral("-n"), schema,
                       QStringLiteral("-f"), part.path}, true);
    startOrSay(dump);
    int done = 0;
    const ProcResult r = runTool(
        dump, [&](const QString &line) {
            if (line.contains(QLatin1String("dumping contents of table")))
                ++done;
        },
        [&] { return report(progress, tables > 0 ? 95 * done / tables : 50, QStringLiteral("正在导出数据...")); });
    // A nonzero exit shows the collected error lines, or a generic message when there are none.
    if (r.exitCode != 0)
        throw EWjError(QStringLiteral("数据备份失败：%1").arg(r.errors.isEmpty() ? QStringLiteral("pg_dump 异常结束。") : r.errors));
    QFile::remove(file);
    if (!QFile::rename(part.path, file))
        throw EWjError(QStringLiteral("无法写入备份文件“%1”（文件可能正被使用）。").arg(native(file)));
}

// Runs the checks of Restore without changing anything; an embedded backup is unpacked beside the
// path databaseName() gives and removed at scope end.
TBackupFile::Info TBackupFile::CheckFile(const QString &file)
{
    if (!QFileInfo(file).isFile())
        throw EWjError(QStringLiteral("备份文件“%1”不存在。").arg(native(file)));
    const Kind kind = KindOfFile(file);
    if (kind == Kind::Unknown)
        throw EWjError(QStringLiteral("文件“%1”不是本系统的备份文件。").arg(native(file)));
    if ((kind == Kind::Server) != isServer())
        throw EWjError(kind == Kind::Server ? QStringLiteral("该文件是网络版（服务器数据库）的备份，不能恢复到单机版数据库。")
                                            : QStringLiteral("该文件是单机版（本机数据库文件）的备份，不能恢复到网络版数据库。"));
    if (kind == Kind::Server) {
        int tables = 0;
        return checkServer(file, &tables);
    }
    TempFile unpacked{db().Database().databaseName() + QStringLiteral(".restore")};
    gunzipFile(file, unpacked.path, {});
    return checkEmbedded(file, unpacked.path);
}

// `single` runs one query and returns false on a prepare or step error; when asked it copies the
// first column of the first row.
TBackupFile::Info TBackupFile::checkEmbedded(const QString &file, const QString &unpacked)
{
    sqlite3 *h = nullptr;
    const QString bad = QStringLiteral("备份文件“%1”不完整或已损坏，无法恢复。").arg(native(file));
    if (sqlite3_open_v2(QFile::encodeName(unpacked).constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        throw EWjError(bad);
    }
    auto single = [&](const char *sql, QString *text) {
        sqlite3_stmt *st = nullptr;
        bool ok = sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK;
        int rc = ok ? sqlite3_step(st) : SQLITE_ERROR;
        ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        if (rc == SQLITE_ROW && text)
            *text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return ok;
    };
    QString check, marker, version;
    // quick_check answers "ok" for a sound file; any other text, or a file that is no database,
    // gives the "incomplete or damaged" message.
    const bool readable = single("PRAGMA quick_check", &check);
    // The version is read only when the WJ_SYS_VERSION table exists; an empty version becomes 0.
    const bool hasMarker = readable && single("select count(*) from sqlite_master where type='table' and lower(name)='wj_sys_version'", &marker);
    if (hasMarker && marker == QLatin1String("1"))
        single("select max(VER) from WJ_SYS_VERSION", &version);
    sqlite3_close(h);
    if (!readable || check != QLatin1String("ok"))
        throw EWjError(bad);
    if (marker != QLatin1String("1"))
        throw EWjError(QStringLiteral("备份文件“%1”中不是本系统的数据，不能恢复。").arg(native(file)));
    Info info;
    info.kind = Kind::Embedded;
    info.version = version.toInt();
    // MaxVersion 0 turns the version limit off.
    if (MaxVersion > 0 && info.version > MaxVersion)
        throw EWjError(QStringLiteral("备份文件来自更新版本的程序（数据版本 %1，本程序 %2），请先升级程序再恢复。").arg(info.version).arg(MaxVersion));
    return info;
}

// Two pg_restore runs without a connection: "-l" lists the archive's contents, proving it readable
// and giving schema, table count and marker; the second prints the marker table's rows as COPY
// text to read the version.
TBackupFile::Info TBackupFile::checkServer(const QString &file, int *tables)
{
    QProcess list;
    list.setProgram(PgTool(QStringLiteral("pg_restore")));
    list.setArguments({QStringLiteral("-l"), file});
    startOrSay(list);
    if (!list.waitForFinished(120000) || list.exitStatus() != QProcess::NormalExit || list.exitCode() != 0)
        throw EWjError(QStringLiteral("备份文件“%1”不完整或已损坏，无法恢复。").arg(native(file)));
    const QString toc = QString::fromUtf8(list.readAllStandardOutput());
    const QString schema = currentSchema();
    // A data entry reads like "12; 1259 16401 TABLE DATA myschema mytable owner": group 1 is the
    // schema, group 2 the table.
    static const QRegularExpression tableData(QStringLiteral("^\\d+; \\d+ \\d+ TABLE DATA (\\S+) (\\S+) "),
                                              QRegularExpression::MultilineOption);
    QString dumped;
    bool marker = false;
    *tables = 0;
    for (auto it = tableData.globalMatch(toc); it.hasNext();) {
        const auto m = it.next();
        // The schema of the last data entry is kept; backupServer dumps one schema (-n), so all
        // entries share it.
        dumped = m.captured(1);
        ++*tables;
        if (m.captured(2).compare(QLatin1String("wj_sys_version"), Qt::CaseInsensitive) == 0)
            marker = true;
    }
    if (!marker)
        throw EWjError(QStringLiteral("备份文件“%1”中不是本系统的数据，不能恢复。").arg(native(file)));
    // The restore drops and refills the current schema, so data of another schema is refused.
    if (dumped != schema)
        throw EWjError(QStringLiteral("备份文件中的数据属于数据库架构“%1”，与当前数据库的架构“%2”不同，不能恢复。").arg(dumped, schema));
    // The schema version: the rows of WJ_SYS_VERSION, as the restore would write them.
    QProcess rows;
    rows.setProgram(list.program());
    rows.setArguments({QStringLiteral("-a"), QStringLiteral("-n"), schema, QStringLiteral("-t"), QStringLiteral("wj_sys_version"),
                       QStringLiteral("-f"), QStringLiteral("-"), file});
    startOrSay(rows);
    rows.waitForFinished(120000);
    Info info;
    info.kind = Kind::Server;
    // Lines between "COPY ..." and "\." are rows; the largest integer in the first tab-separated
    // column is the version (rows 3, 7, 5 give 7), and no rows leave 0.
    bool inCopy = false;
    for (const QString &line : QString::fromUtf8(rows.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("COPY "))) {
            inCopy = true;
            continue;
        }
        if (line == QLatin1String("\\."))
            inCopy = false;
        else if (inCopy)
            info.version = qMax(info.version, line.section(QLatin1Char('\t'), 0, 0).toInt());
    }
    if (MaxVersion > 0 && info.version > MaxVersion)
        throw EWjError(QStringLiteral("备份文件来自更新版本的程序（数据版本 %1，本程序 %2），请先升级程序再恢复。").arg(info.version).arg(MaxVersion));
    return info;
}

// Order: check the backup, save the current data to asideFile through Backup, release prepared
// statements, then overwrite; a failure before the last step leaves the database as it was.
// Progress runs 0..10, 10..40 and 45..99 on a server, and 0..20, 20..50 and 50..99 embedded.
TBackupFile::Info TBackupFile::Restore(const QString &file, const QString &asideFile, const Progress &progress)
{
    TDBAction &d = db();
    if (d.InTransaction())
        throw EWjError(QStringLiteral("有未完成的保存操作，暂时不能恢复。"));
    if (!QFileInfo(file).isFile())
        throw EWjError(QStringLiteral("备份文件“%1”不存在。").arg(native(file)));
    const Kind kind = KindOfFile(file);
    if (kind == Kind::Unknown)
        throw EWjError(QStringLiteral("文件“%1”不是本系统的备份文件。").arg(native(file)));
    Info info;
    if (kind == Kind::Server) {
        if (!isServer())
            throw EWjError(QStringLiteral("该文件是网络版（服务器数据库）的备份，不能恢复到单机版数据库。"));
        int tables = 0;
        info = checkServer(file, &tables);
        if (!report(progress, 10, QStringLiteral("正在保存当前数据...")))
            throw EWjAbort();
        // Backup's 0..100 is squeezed into 10..40: its 50 arrives as 25.
        Backup(asideFile, [&](int p, const QString &) { return report(progress, 10 + p * 30 / 100, QStringLiteral("正在保存当前数据...")); });
        d.ReleaseStatements();
        restoreServer(file, tables, progress);
    } else {
        if (isServer())
            throw EWjError(QStringLiteral("该文件是单机版（本机数据库文件）的备份，不能恢复到网络版数据库。"));
        TempFile unpacked{d.Database().databaseName() + QStringLiteral(".restore")};
        // Unpacking needs free space beside the live database for the whole unpacked file.
        gunzipFile(file, unpacked.path, progress);
        info = checkEmbedded(file, unpacked.path);
        Backup(asideFile, [&](int p, const QString &) { return report(progress, 20 + p * 30 / 100, QStringLiteral("正在保存当前数据...")); });
        d.ReleaseStatements();
        restoreEmbedded(unpacked.path, progress);
    }
    report(progress, 100, QStringLiteral("恢复完成。"));
    return info;
}

// The unpacked pages go into the open database through its own connection (50..99 percent); other
// connections then see the restored content.
void TBackupFile::restoreEmbedded(const QString &unpacked, const Progress &progress)
{
    sqlite3 *from = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(unpacked).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(from);
        throw EWjError(QStringLiteral("无法读取备份数据。"));
    }
    try {
        copyPages(handleOf(db()), from, progress, 50, 49, QStringLiteral("正在恢复数据..."), QStringLiteral("资料恢复"));
    } catch (...) {
        sqlite3_close(from);
        throw;
    }
    sqlite3_close(from);
}

// pg_restore without a connection turns the archive into SQL, piped into psql, which runs in one
// transaction with ON_ERROR_STOP after dropping the schema; any error rolls back the drop too.
// Progress counts "processing data for table" lines over the archive's tables across 45..99, or
// stays at 70 when the count is 0.
void TBackupFile::restoreServer(const QString &file, int tables, const Progress &progress)
{
    const QString schema = currentSchema();
    QProcess restore;
    QProcess psql;
    restore.setProgram(PgTool(QStringLiteral("pg_restore")));
    restore.setArguments({QStringLiteral("-v"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                          QStringLiteral("-f"), QStringLiteral("-"), file});
    // One transaction: the schema is dropped and the backup written, or nothing changes.
    prepareServerTool(psql, db(), PgTool(QStringLiteral("psql")),
                      {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                       QStringLiteral("--single-transaction"), QStringLiteral("-c"), QStringLiteral("set lock_timeout='15s'"),
                       QStringLiteral("-c"), QStringLiteral("drop schema if exists %1 cascade").arg(quotedIdent(schema)),
                       QStringLiteral("-f"), QStringLiteral("-")});
    // psql's own output is discarded; only its standard error is read.
    psql.setStandardOutputFile(QProcess::nullDevice());
    restore.setStandardOutputProcess(&psql);
    // psql starts first so the pipe has a reader before pg_restore writes.
    psql.start();
    if (!psql.waitForStarted(10000))
        throw EWjError(QStringLiteral("无法启动数据库工具程序 %1：%2").arg(native(psql.program()), psql.errorString()));
    startOrSay(restore);
    int done = 0;
    QString lockProblem;
    const ProcResult r = runTool(
        psql,
        [&](const QString &line) {
            if (line.contains(QLatin1String("processing data for table")))
                ++done;
            // After "set lock_timeout='15s'", a lock timeout means another session holds the
            // schema's objects; it selects the "used by other workstations" message.
            if (line.contains(QLatin1String("lock timeout")))
                lockProblem = line;
        },
        [&] { return report(progress, 45 + (tables > 0 ? 54 * done / tables : 25), QStringLiteral("正在恢复数据...")); }, &restore);
    if (r.exitCode != 0) {
        if (!lockProblem.isEmpty())
            throw EWjError(QStringLiteral("资料恢复失败：数据库正被其他工作站使用，请让其他电脑退出本系统后再试。数据没有改变。"));
        throw EWjError(QStringLiteral("资料恢复失败，数据没有改变：%1").arg(r.errors.isEmpty() ? QStringLiteral("恢复程序异常结束。") : r.errors));
    }
}
