// TWjDialect: everything that differs between the supported databases, in one place.
// ACCESS (the embedded kind) runs on SQLite; SQLSERVER (the server kind) on PostgreSQL.
// Another server is one more subclass here.
#pragma once
#include "wjglobal.h"
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

class QSqlDatabase;
class TWjNativeSession;

class WJCORE_EXPORT TWjDialect
{
public:
    virtual ~TWjDialect() = default;
    virtual QString Name() const = 0;          // "sqlite", "postgres": the schema folder
    virtual QString QtDriver() const = 0;      // "QSQLITE", "QPSQL"
    virtual QString BeginSql() const { return QStringLiteral("BEGIN"); }
    // Literal for a date or a date with time, quoted, in ISO form.
    virtual QString DateLiteral(const QDate &d) const;
    virtual QString DateTimeLiteral(const QDateTime &dt) const;
    // SQL of the larger of two values.
    virtual QString Greatest(const QString &a, const QString &b) const = 0;
    // SQL of the date `days` (an integer expression) after the date literal `date`,
    // comparable with a date column.
    virtual QString AddDays(const QString &date, const QString &days) const = 0;
    // Appended to a select inside a transaction: locks the rows read until it ends, so
    // a read-modify-write cannot interleave with another connection's (empty where the
    // transaction already holds the database's write lock).
    virtual QString ForUpdate() const { return QString(); }
    // The same for the rows of one table (alias) of a join only.
    virtual QString ForUpdateOf(const QString &alias) const { Q_UNUSED(alias); return QString(); }
    // Run first inside a transaction that checks a table and then writes it: keeps other
    // connections from writing the table until the transaction ends (empty where the
    // transaction already holds the database's write lock).
    virtual QString LockTableSql(const QString &table) const { Q_UNUSED(table); return QString(); }
    // The literal of a plain decimal number (as WjSql::CheckNumber gives it) that stores
    // every digit of it in a money column.
    virtual QString NumberLiteral(const QString &decimal) const { return decimal; }
    // True when a table or view of that name exists.
    virtual QString TableExistsSql(const QString &table) const = 0;
    // True when an index of that name exists.
    virtual QString IndexExistsSql(const QString &index) const = 0;

    // A pattern match of a text column against a value the user typed: the value is
    // literal (%, _ and the escape character match themselves), letters A-Z match
    // either case, every other character only itself. `contains` finds the value
    // anywhere, otherwise at the start. The same rows on every database.
    QString LikeCondition(const QString &column, const QString &value, bool contains) const;
    // True when the error the database gave is a unique-key violation.
    virtual bool IsUniqueViolation(const QString &code, const QString &driverText) const = 0;

    // Statements straight on the connection's own client library (see below).
    virtual std::unique_ptr<TWjNativeSession> OpenNative(const QSqlDatabase &db) const = 0;
    // Ordering and summing lists in the database:
    // true when an ascending order puts empty (null) values first (SQLite), false when
    // it puts them last (PostgreSQL); a descending order does the opposite.
    virtual bool NullsSortFirst() const = 0;
    // `column` as ordered and compared by value when it holds numbers (SQLite keeps money
    // as decimal text, which would order as text).
    virtual QString NumericExpr(const QString &column) const { return column; }
    // An aggregate giving the exact sum of `column` in ten-thousandths, as an integer
    // (Currency::FromRaw of it is the sum); null over no rows.
    virtual QString SumRawExpr(const QString &column) const = 0;

    static std::unique_ptr<TWjDialect> ForKind(const QString &dbKind);  // nullptr: unsupported

protected:
    // `column` with A-Z folded to a-z (and nothing else changed).
    virtual QString FoldAsciiCase(const QString &column) const = 0;
    // `column` as "like" compares it when no folding is needed.
    virtual QString LikeColumn(const QString &column) const { return column; }
    // True when the database's "like" already ignores the case of A-Z, and only that.
    virtual bool LikeFoldsAsciiCase() const = 0;
};

// A value bound to a statement of the connection's own client library: null, a 64-bit
// integer, text or a date.
class WJCORE_EXPORT TWjParam
{
public:
    enum Kind : quint8 { Null, Int, Text, Date };
    TWjParam() = default;
    TWjParam(qint64 v) : m_kind(Int), m_int(v) {}
    TWjParam(int v) : m_kind(Int), m_int(v) {}
    TWjParam(const QString &v) : m_kind(v.isNull() ? Null : Text), m_text(v) {}
    TWjParam(const char *v) : TWjParam(QString::fromUtf8(v)) {}
    TWjParam(const QDate &v) : m_kind(v.isValid() ? Date : Null), m_int(v.isValid() ? v.toJulianDay() : 0) {}
    Kind kind() const { return m_kind; }
    qint64 AsInt() const { return m_int; }
    const QString &AsText() const { return m_text; }
    QDate AsDate() const { return QDate::fromJulianDay(m_int); }

private:
    Kind m_kind = Null;
    qint64 m_int = 0;
    QString m_text;
};

// A column that a bulk writer fills, with the kind of value it takes.
struct TWjColumn
{
    const char *name;
    TWjParam::Kind kind;
};
enum class TWjBulkKind { Insert, Update, Delete };

// The connection's own client library (SQLite's C interface, libpq), reached through the
// handle of the connection QtSql holds: statements run inside the same connection and
// transaction as every other. Statements are prepared once per connection and kept
// (keyed by their text); values travel typed, never as formatted text. Used through
// TWjPrepared and TWjBulkWriter (wjprepared.h). Errors raise EWjDbError.
class WJCORE_EXPORT TWjNativeRows
{
public:
    virtual ~TWjNativeRows() = default;
    virtual bool Next() = 0;            // the next row of a select; false at the end
    virtual int Changed() const = 0;    // rows a write changed
    virtual bool IsNull(int c) const = 0;
    virtual qint64 Int(int c) const = 0;      // integer columns; 0 for null
    virtual QString Text(int c) const = 0;    // null QString for null
    virtual QDate Date(int c) const = 0;      // invalid for null
};

class WJCORE_EXPORT TWjNativeWriter
{
public:
    virtual ~TWjNativeWriter() = default;
    // The statement a row runs as (what the statement filter of tests sees).
    virtual const QString &Sql() const = 0;
    // The next value of the row under construction, in column order.
    virtual void Add(const TWjParam &v) = 0;
    virtual void AddInt(qint64 v) = 0;
    // The row is complete: written at once (SQLite) or kept for Flush (server: all
    // rows travel in one statement).
    virtual void EndRow() = 0;
    virtual void Flush() = 0;
};

class WJCORE_EXPORT TWjNativeSession
{
public:
    virtual ~TWjNativeSession() = default;
    // Runs `sql` ('?' placeholders) with `params`; a select's rows are read through
    // the result, forward only.
    virtual std::unique_ptr<TWjNativeRows> Run(const QString &sql, const std::vector<TWjParam> &params) = 0;
    // Insert: every column; Update: the columns set, then the key column; Delete: the
    // key column.
    virtual std::unique_ptr<TWjNativeWriter> Writer(TWjBulkKind kind, const QString &table, const std::vector<TWjColumn> &columns) = 0;
};
