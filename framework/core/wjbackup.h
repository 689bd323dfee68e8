// TBackupFile: backup and restore of the whole database ("资料备份", "资料恢复").
//
// Embedded database (SQLite): an online copy through SQLite's backup API from the
// program's own connection, so it is consistent even while another program (the
// counter) has the file open and writes; the copy is gzip-compressed (fastest level)
// into the chosen file. A restore first unpacks and checks the file (complete, a
// database of this system, not newer than this program), keeps the current database
// aside as a backup of the same kind, then copies the backup's pages into the open
// database through the same API: other programs keep their connections and see the
// restored data.
//
// Server database (PostgreSQL): pg_dump of the connection's schema in the custom
// format (fastest compression); a restore checks the file with pg_restore, keeps the
// current data aside the same way, then runs pg_restore into psql in ONE transaction
// that first drops the schema: either the backup's data stands complete or nothing
// changed. The tools of the server's version are used (/usr/lib/postgresql/<n>/bin).
//
// Every failure raises EWjError with a sentence for the user; a cancel through the
// progress callback raises EWjAbort; neither leaves a half-written backup file.
#pragma once
#include "wjglobal.h"
#include <QObject>
#include <QString>
#include <functional>

class TDBAction;

class WJCORE_EXPORT TBackupFile : public QObject
{
    Q_OBJECT
public:
    // Called now and then with the percentage done and what is being done; returning
    // false cancels.
    using Progress = std::function<bool(int percent, const QString &step)>;

    enum class Kind { Unknown, Embedded, Server };
    struct Info {
        Kind kind = Kind::Unknown;
        int version = 0;       // the newest schema step the backup holds
    };

    explicit TBackupFile(QObject *parent = nullptr);
    void SetConnection(TDBAction *db) { m_db = db; }

    // The newest schema step this program knows; a backup of a newer one is refused.
    int MaxVersion = 0;

    // Writes a backup of the whole database to `file` (replaced when it exists).
    void Backup(const QString &file, const Progress &progress = {});
    // Checks that `file` is a backup this database can be restored from; the problem
    // raises EWjError.
    Info CheckFile(const QString &file);
    // Restores `file` over the database, after keeping the current one in `asideFile`.
    Info Restore(const QString &file, const QString &asideFile, const Progress &progress = {});

    // The kind of backup a file holds, from its first bytes.
    static Kind KindOfFile(const QString &file);
    // "维嘉汽车修配_资料备份_yyyyMMdd_hhmm.wjbak" and the file dialog's filter.
    static QString DefaultFileName();
    static QString FileFilter();
    // A PostgreSQL client program (pg_dump, pg_restore, psql) of the server's version.
    QString PgTool(const QString &name);

private:
    TDBAction &db() const;
    bool isServer() const;
    void backupEmbedded(const QString &file, const Progress &progress);
    void backupServer(const QString &file, const Progress &progress);
    Info checkEmbedded(const QString &file, const QString &unpacked);
    Info checkServer(const QString &file, int *tables);
    void restoreEmbedded(const QString &unpacked, const Progress &progress);
    void restoreServer(const QString &file, int tables, const Progress &progress);
    QString currentSchema();
    TDBAction *m_db = nullptr;
};
