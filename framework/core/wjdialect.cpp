#include "wjdialect.h"
#include "wjdbaction.h"
#include "wjerror.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {


// The connection's own handle behind QtSql: sqlite3* or PGconn* (named by the type the
// driver registered, "sqlite3*" or "pg_conn*").
template <typename Handle>
Handle nativeHandle(const QSqlDatabase &db, std::initializer_list<const char *> typeNames)
{
    QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    for (const char *name : typeNames)
        if (v.isValid() && qstrcmp(v.typeName(), name) == 0 && *static_cast<Handle *>(v.data()))
            return *static_cast<Handle *>(v.data());
    throw EWjError(QStringLiteral("数据库连接不可用（%1）。").arg(QLatin1String(v.typeName())));
}

// "YYYY-MM-DD" of a date, without going through the locale or a format string.
QByteArray isoDate(const QDate &d)
{
    int y, m, day;
    d.getDate(&y, &m, &day);
    char b[16];
    const int n = std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, day);
    return QByteArray(b, n);
}

// A date stored as text: "YYYY-MM-DD" (anything after is a time of day).
QDate dateFromText(const char *p, int n)
{
    auto digits = [p](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return -1;
            v = v * 10 + (p[i] - '0');
        }
        return v;
    };
    if (n >= 10 && p[4] == '-' && p[7] == '-') {
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    const QString s = QString::fromUtf8(p, n).trimmed();
    const QDate d = QDate::fromString(s, Qt::ISODate);
    return d.isValid() ? d : QDateTime::fromString(s, Qt::ISODate).date();
}

QString columnList(const std::vector<TWjColumn> &columns, size_t from, size_t to, const char *format)
{
    QStringList parts;
    for (size_t i = from; i < to; ++i)
        parts << QString::fromLatin1(format).arg(QLatin1String(columns[i].name));
    return parts.join(QLatin1Char(','));
}

// ---------------------------------------------------------------- SQLite

class SqliteSession : public TWjNativeSession
{
public:
    explicit SqliteSession(sqlite3 *db) : m_db(db) {}
    ~SqliteSession() override
    {
        for (Cached &c : m_cache)
            sqlite3_finalize(c.stmt);
    }

    std::unique_ptr<TWjNativeRows> Run(const QString &sql, const std::vector<TWjParam> &params) override;
    std::unique_ptr<TWjNativeWriter> Writer(TWjBulkKind kind, const QString &table, const std::vector<TWjColumn> &columns) override;

    // A prepared statement for `sql`: the kept one, or a fresh one while the kept one is
    // in use (`owned` then says the caller finalizes it).
    sqlite3_stmt *Acquire(const QString &sql, bool *owned)
    {
        auto it = m_cache.find(sql);
        if (it != m_cache.end() && !it->busy) {
            it->busy = true;
            *owned = false;
            return it->stmt;
        }
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            Raise(sql);
        if (it == m_cache.end()) {
            m_cache.insert(sql, {s, true});
            *owned = false;
        } else {
            *owned = true;
        }
        return s;
    }
    void Release(const QString &sql, sqlite3_stmt *s, bool owned)
    {
        sqlite3_reset(s);
        if (owned) {
            sqlite3_finalize(s);
            return;
        }
        auto it = m_cache.find(sql);
        if (it != m_cache.end())
            it->busy = false;
    }
    void Bind(sqlite3_stmt *s, int i, const TWjParam &v, const QString &sql)
    {
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case TWjParam::Null: rc = sqlite3_bind_null(s, i); break;
        case TWjParam::Int: rc = sqlite3_bind_int64(s, i, v.AsInt()); break;
        case TWjParam::Text: {
            const QByteArray t = v.AsText().toUtf8();
            rc = sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case TWjParam::Date: {
            const QByteArray t = isoDate(v.AsDate());
            rc = sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            Raise(sql);
    }
    // Steps once: true on a row, false when done; an error raises.
    bool Step(sqlite3_stmt *s, const QString &sql)
    {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
            const int code = sqlite3_extended_errcode(m_db);
            sqlite3_reset(s);
            throw EWjDbError(text, sql, QString::number(code));
        }
        return false;
    }
    [[noreturn]] void Raise(const QString &sql)
    {
        throw EWjDbError(QString::fromUtf8(sqlite3_errmsg(m_db)), sql, QString::number(sqlite3_extended_errcode(m_db)));
    }
    int Changes() const { return sqlite3_changes(m_db); }

private:
    struct Cached
    {
        sqlite3_stmt *stmt;
        bool busy;
    };
    sqlite3 *m_db;
    QHash<QString, Cached> m_cache;
};

class SqliteRows : public TWjNativeRows
{
public:
    SqliteRows(SqliteSession &session, const QString &sql, const std::vector<TWjParam> &params) : m_session(session), m_sql(sql)
    {
        m_stmt = session.Acquire(sql, &m_owned);
        try {
            for (size_t i = 0; i < params.size(); ++i)
                session.Bind(m_stmt, int(i + 1), params[i], sql);
            m_pending = session.Step(m_stmt, sql);
        } catch (...) {
            session.Release(sql, m_stmt, m_owned);
            throw;
        }
        m_changed = m_pending ? 0 : session.Changes();
        m_done = !m_pending;
    }
    ~SqliteRows() override { m_session.Release(m_sql, m_stmt, m_owned); }

    bool Next() override
    {
        if (m_pending) {
            m_pending = false;
            return true;
        }
        if (m_done)
            return false;
        m_done = !m_session.Step(m_stmt, m_sql);
        return !m_done;
    }
    int Changed() const override { return m_changed; }
    bool IsNull(int c) const override { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
    qint64 Int(int c) const override { return sqlite3_column_int64(m_stmt, c); }
    QString Text(int c) const override
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, c)) : QString();
    }
    QDate Date(int c) const override
    {
        if (sqlite3_column_type(m_stmt, c) != SQLITE_TEXT)
            return {};
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
        return dateFromText(p, sqlite3_column_bytes(m_stmt, c));
    }

private:
    SqliteSession &m_session;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_owned = false, m_pending = false, m_done = true;
    int m_changed = 0;
};

// One prepared statement run per row, as the row is complete.
class SqliteWriter : public TWjNativeWriter
{
public:
    SqliteWriter(SqliteSession &session, const QString &sql) : m_session(session), m_sql(sql)
    {
        m_stmt = session.Acquire(sql, &m_owned);
    }
    ~SqliteWriter() override { m_session.Release(m_sql, m_stmt, m_owned); }
    const QString &Sql() const override { return m_sql; }
    void Add(const TWjParam &v) override { m_session.Bind(m_stmt, ++m_next, v, m_sql); }
    void AddInt(qint64 v) override
    {
        if (sqlite3_bind_int64(m_stmt, ++m_next, v) != SQLITE_OK)
            m_session.Raise(m_sql);
    }
    void EndRow() override
    {
        m_next = 0;
        m_session.Step(m_stmt, m_sql);
        sqlite3_reset(m_stmt);
    }
    void Flush() override {}

private:
    SqliteSession &m_session;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_owned = false;
    int m_next = 0;
};

std::unique_ptr<TWjNativeRows> SqliteSession::Run(const QString &sql, const std::vector<TWjParam> &params)
{
    return std::make_unique<SqliteRows>(*this, sql, params);
}

std::unique_ptr<TWjNativeWriter> SqliteSession::Writer(TWjBulkKind kind, const QString &table, const std::vector<TWjColumn> &columns)
{
    QString sql;
    const size_t n = columns.size();
    switch (kind) {
    case TWjBulkKind::Insert:
        sql = QStringLiteral("insert into %1(%2) values(%3)")
                  .arg(table, columnList(columns, 0, n, "%1"), QStringList(qsizetype(n), QStringLiteral("?")).join(QLatin1Char(',')));
        break;
    case TWjBulkKind::Update:
        sql = QStringLiteral("update %1 set %2 where %3=?").arg(table, columnList(columns, 0, n - 1, "%1=?"), QLatin1String(columns[n - 1].name));
        break;
    case TWjBulkKind::Delete:
        sql = QStringLiteral("delete from %1 where %2=?").arg(table, QLatin1String(columns[0].name));
        break;
    }
    return std::make_unique<SqliteWriter>(*this, sql);
}

// ---------------------------------------------------------------- PostgreSQL

// Binary forms of the protocol: network byte order.
void put32(QByteArray &b, quint32 v)
{
    const char c[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    b.append(c, 4);
}
void put64(QByteArray &b, quint64 v)
{
    put32(b, quint32(v >> 32));
    put32(b, quint32(v));
}
quint16 get16(const char *p) { return quint16((quint8(p[0]) << 8) | quint8(p[1])); }
quint32 get32(const char *p) { return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) | quint8(p[3]); }
quint64 get64(const char *p) { return (quint64(get32(p)) << 32) | get32(p + 4); }

enum PgType : Oid { Bool = 16, Int8 = 20, Int2 = 21, Int4 = 23, TextOid = 25, Bpchar = 1042, Varchar = 1043, DateOid = 1082,
                    Timestamp = 1114, TimestampTz = 1184, Numeric = 1700 };
constexpr qint64 kPgEpochJulian = 2451545;  // 2000-01-01, day 0 of the server's dates

Oid typeOf(TWjParam::Kind k)
{
    switch (k) {
    case TWjParam::Int: return Int8;
    case TWjParam::Text: return TextOid;
    case TWjParam::Date: return DateOid;
    case TWjParam::Null: break;
    }
    return 0;
}

const char *arrayType(TWjParam::Kind k)
{
    switch (k) {
    case TWjParam::Text: return "text";
    case TWjParam::Date: return "date";
    default: return "int8";
    }
}

// One value in binary form (the element of an array, or a parameter).
void appendBinary(QByteArray &b, const TWjParam &v)
{
    switch (v.kind()) {
    case TWjParam::Null: break;
    case TWjParam::Int: put64(b, quint64(v.AsInt())); break;
    case TWjParam::Text: b += v.AsText().toUtf8(); break;
    case TWjParam::Date: put32(b, quint32(qint32(v.AsDate().toJulianDay() - kPgEpochJulian))); break;
    }
}

class PgSession : public TWjNativeSession
{
public:
    explicit PgSession(PGconn *c) : m_c(c) {}

    std::unique_ptr<TWjNativeRows> Run(const QString &sql, const std::vector<TWjParam> &params) override;
    std::unique_ptr<TWjNativeWriter> Writer(TWjBulkKind kind, const QString &table, const std::vector<TWjColumn> &columns) override;

    // Runs `sql` ($n placeholders, already in the server's form) with binary values:
    // prepared once per text and parameter types; the result in binary form.
    PGresult *Exec(const QString &sql, const std::vector<Oid> &types, const std::vector<QByteArray> &values, const std::vector<bool> &nulls)
    {
        idle();
        QString key = sql;
        key += QLatin1Char('\x1f');
        for (Oid t : types)
            key += QString::number(t) + QLatin1Char(',');
        auto it = m_names.find(key);
        if (it == m_names.end()) {
            const QByteArray name = "wjn" + QByteArray::number(m_names.size() + 1);
            PGresult *p = PQprepare(m_c, name.constData(), sql.toUtf8().constData(), int(types.size()), types.data());
            check(p, sql);
            PQclear(p);
            it = m_names.insert(key, name);
        }
        std::vector<const char *> ptrs(values.size());
        std::vector<int> lengths(values.size()), formats(values.size(), 1);
        for (size_t i = 0; i < values.size(); ++i) {
            ptrs[i] = nulls[i] ? nullptr : values[i].constData();
            lengths[i] = int(values[i].size());
        }
        PGresult *r = PQexecPrepared(m_c, it->constData(), int(values.size()), ptrs.data(), lengths.data(), formats.data(), 1);
        check(r, sql);
        return r;
    }

private:
    // A statement QtSql left reading (a forward-only result) is read to its end first:
    // the connection runs one statement at a time.
    void idle()
    {
        if (PQtransactionStatus(m_c) == PQTRANS_ACTIVE)
            while (PGresult *r = PQgetResult(m_c))
                PQclear(r);
    }
    void check(PGresult *r, const QString &sql)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK)
            return;
        const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(m_c)).trimmed();
        const QString code = QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
        PQclear(r);
        throw EWjDbError(text, sql, code);
    }

    PGconn *m_c;
    QHash<QString, QByteArray> m_names;
};

class PgRows : public TWjNativeRows
{
public:
    PgRows(PGresult *r, const QString &sql) : m_r(r), m_sql(sql), m_rows(PQntuples(r))
    {
        m_changed = std::atoi(PQcmdTuples(r));
    }
    ~PgRows() override { PQclear(m_r); }
    bool Next() override { return ++m_row < m_rows; }
    int Changed() const override { return m_changed; }
    bool IsNull(int c) const override { return PQgetisnull(m_r, m_row, c); }
    qint64 Int(int c) const override
    {
        if (PQgetisnull(m_r, m_row, c))
            return 0;
        const char *p = PQgetvalue(m_r, m_row, c);
        switch (PQftype(m_r, c)) {
        case Int8: return qint64(get64(p));
        case Int4: return qint32(get32(p));
        case Int2: return qint16(get16(p));
        case Bool: return p[0] ? 1 : 0;
        case Numeric: return numeric(p);
        default: throw wrongType(c);
        }
    }
    QString Text(int c) const override
    {
        if (PQgetisnull(m_r, m_row, c))
            return {};
        switch (PQftype(m_r, c)) {
        case TextOid:
        case Varchar:
        case Bpchar: return QString::fromUtf8(PQgetvalue(m_r, m_row, c), PQgetlength(m_r, m_row, c));
        default: throw wrongType(c);
        }
    }
    QDate Date(int c) const override
    {
        if (PQgetisnull(m_r, m_row, c))
            return {};
        const char *p = PQgetvalue(m_r, m_row, c);
        switch (PQftype(m_r, c)) {
        case DateOid: return QDate::fromJulianDay(kPgEpochJulian + qint32(get32(p)));
        case Timestamp:
        case TimestampTz: {
            const qint64 us = qint64(get64(p)), day = 86400LL * 1000000LL;
            return QDate::fromJulianDay(kPgEpochJulian + (us >= 0 ? us / day : -((-us + day - 1) / day)));
        }
        default: throw wrongType(c);
        }
    }

private:
    // The whole part of a numeric in binary form: base-10000 digits with a weight.
    static qint64 numeric(const char *p)
    {
        const int ndigits = qint16(get16(p)), weight = qint16(get16(p + 2)), sign = get16(p + 4);
        qint64 v = 0;
        for (int i = 0; i <= weight; ++i)
            v = v * 10000 + (i < ndigits ? get16(p + 8 + 2 * i) : 0);
        return sign == 0x4000 ? -v : v;
    }
    EWjError wrongType(int c) const
    {
        return EWjError(QStringLiteral("字段 %1 的类型（%2）不能这样读取：%3")
                            .arg(QString::fromUtf8(PQfname(m_r, c))).arg(PQftype(m_r, c)).arg(m_sql));
    }

    PGresult *m_r;
    QString m_sql;
    int m_rows, m_row = -1, m_changed = 0;
};

// The rows travel in one statement: one binary array per column, unnested by the server.
class PgWriter : public TWjNativeWriter
{
public:
    PgWriter(PgSession &session, const QString &sql, const std::vector<TWjColumn> &columns)
        : m_session(session), m_sql(sql), m_columns(columns), m_bodies(columns.size()), m_hasNull(columns.size(), false)
    {
    }
    const QString &Sql() const override { return m_sql; }
    void Add(const TWjParam &v) override
    {
        QByteArray &b = column();
        if (v.kind() == TWjParam::Null) {
            put32(b, quint32(-1));
            m_hasNull[m_next - 1] = true;
            return;
        }
        if (v.kind() != m_columns[m_next - 1].kind)
            throw EWjError(QStringLiteral("写入 %1 的值类型不符：%2").arg(QLatin1String(m_columns[m_next - 1].name), m_sql));
        QByteArray value;
        appendBinary(value, v);
        put32(b, quint32(value.size()));
        b += value;
    }
    void AddInt(qint64 v) override
    {
        QByteArray &b = column();
        if (m_columns[m_next - 1].kind != TWjParam::Int)
            throw EWjError(QStringLiteral("写入 %1 的值类型不符：%2").arg(QLatin1String(m_columns[m_next - 1].name), m_sql));
        put32(b, 8);
        put64(b, quint64(v));
    }
    void EndRow() override
    {
        if (size_t(m_next) != m_columns.size())
            throw EWjError(QStringLiteral("写入的值个数不符：%1").arg(m_sql));
        m_next = 0;
        ++m_rows;
    }
    void Flush() override
    {
        if (m_rows == 0)
            return;
        std::vector<Oid> types;
        std::vector<QByteArray> values;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            QByteArray a;
            put32(a, 1);  // one dimension
            put32(a, m_hasNull[i] ? 1 : 0);
            put32(a, typeOf(m_columns[i].kind));
            put32(a, quint32(m_rows));
            put32(a, 1);  // lower bound
            a += m_bodies[i];
            values.push_back(std::move(a));
            types.push_back(0);  // from the statement's casts
            m_bodies[i].clear();
            m_hasNull[i] = false;
        }
        m_rows = 0;
        PQclear(m_session.Exec(m_sql, types, values, std::vector<bool>(values.size(), false)));
    }

private:
    QByteArray &column()
    {
        if (size_t(m_next) >= m_columns.size())
            throw EWjError(QStringLiteral("写入的值个数不符：%1").arg(m_sql));
        return m_bodies[m_next++];
    }

    PgSession &m_session;
    QString m_sql;
    std::vector<TWjColumn> m_columns;
    std::vector<QByteArray> m_bodies;
    std::vector<bool> m_hasNull;
    int m_next = 0, m_rows = 0;
};

// '?' placeholders as $1, $2, ... (outside quoted text).
QString numberedPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    bool quoted = false;
    int n = 0;
    for (const QChar c : sql) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char('?') && !quoted)
            out += QLatin1Char('$') + QString::number(++n);
        else
            out += c;
    }
    return out;
}

std::unique_ptr<TWjNativeRows> PgSession::Run(const QString &sql, const std::vector<TWjParam> &params)
{
    std::vector<Oid> types;
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
    for (const TWjParam &p : params) {
        types.push_back(typeOf(p.kind()));
        QByteArray b;
        appendBinary(b, p);
        values.push_back(std::move(b));
        nulls.push_back(p.kind() == TWjParam::Null);
    }
    const QString server = numberedPlaceholders(sql);
    return std::make_unique<PgRows>(Exec(server, types, values, nulls), sql);
}

std::unique_ptr<TWjNativeWriter> PgSession::Writer(TWjBulkKind kind, const QString &table, const std::vector<TWjColumn> &columns)
{
    QStringList arrays, names;
    for (size_t i = 0; i < columns.size(); ++i) {
        arrays << QStringLiteral("$%1::%2[]").arg(i + 1).arg(QLatin1String(arrayType(columns[i].kind)));
        names << QLatin1String(columns[i].name);
    }
    const size_t n = columns.size();
    QString sql;
    switch (kind) {
    case TWjBulkKind::Insert:
        sql = QStringLiteral("insert into %1(%2) select * from unnest(%3)").arg(table, names.join(QLatin1Char(',')), arrays.join(QLatin1Char(',')));
        break;
    case TWjBulkKind::Update: {
        QStringList sets;
        for (size_t i = 0; i + 1 < n; ++i)
            sets << QStringLiteral("%1=v.%1").arg(names[qsizetype(i)]);
        sql = QStringLiteral("update %1 set %2 from unnest(%3) as v(%4) where %1.%5=v.%5")
                  .arg(table, sets.join(QLatin1Char(',')), arrays.join(QLatin1Char(',')), names.join(QLatin1Char(',')), names.last());
        break;
    }
    case TWjBulkKind::Delete:
        sql = QStringLiteral("delete from %1 where %2=any(%3)").arg(table, names[0], arrays[0]);
        break;
    }
    return std::make_unique<PgWriter>(*this, sql, columns);
}


// ---------------------------------------------------------------- the dialects

class SqliteDialect : public TWjDialect
{
public:
    QString Name() const override { return QStringLiteral("sqlite"); }
    QString QtDriver() const override { return QStringLiteral("QSQLITE"); }
    std::unique_ptr<TWjNativeSession> OpenNative(const QSqlDatabase &db) const override
    {
        return std::make_unique<SqliteSession>(nativeHandle<sqlite3 *>(db, {"sqlite3*"}));
    }
    // Take the write lock at once, so two programs on one file never deadlock on upgrade.
    QString BeginSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString Greatest(const QString &a, const QString &b) const override
    { return QStringLiteral("max(%1,%2)").arg(a, b); }
    QString AddDays(const QString &date, const QString &days) const override
    { return QStringLiteral("date(%1,(%2)||' days')").arg(date, days); }
    // SQLite reads a numeric literal as a double, exact to 15 digits; a longer one goes
    // in as text, which a money column (decimal_text) keeps digit for digit.
    QString NumberLiteral(const QString &decimal) const override
    {
        int digits = 0;
        bool leading = true;
        for (const QChar c : decimal) {
            if (!c.isDigit())
                continue;
            if (leading && c == QLatin1Char('0'))
                continue;
            leading = false;
            ++digits;
        }
        return digits > 15 ? TDBAction::QuotedStr(decimal) : decimal;
    }
    QString TableExistsSql(const QString &table) const override
    {
        return QStringLiteral("select count(*) from sqlite_master where type in ('table','view') and lower(name)=lower(%1)")
            .arg(TDBAction::QuotedStr(table));
    }
    QString IndexExistsSql(const QString &index) const override
    {
        return QStringLiteral("select count(*) from sqlite_master where type='index' and lower(name)=lower(%1)")
            .arg(TDBAction::QuotedStr(index));
    }
    bool IsUniqueViolation(const QString &code, const QString &text) const override
    {
        // SQLITE_CONSTRAINT_UNIQUE / _PRIMARYKEY; the plain SQLITE_CONSTRAINT carries its kind in the text.
        return code == QLatin1String("2067") || code == QLatin1String("1555")
               || text.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
    }
    bool NullsSortFirst() const override { return true; }
    QString NumericExpr(const QString &column) const override
    {
        return QStringLiteral("cast(%1 as numeric)").arg(column);
    }
    // Every amount is scaled to an integer before it is added, so the sum is exact: a
    // shop's amounts (below 10^11) times 10^4 stay within a double's exact integers.
    QString SumRawExpr(const QString &column) const override
    {
        return QStringLiteral("sum(cast(round(cast(%1 as real)*10000) as integer))").arg(column);
    }

protected:
    QString FoldAsciiCase(const QString &column) const override { return column; }
    // SQLite's like ignores the case of A-Z only (ICU is not loaded).
    bool LikeFoldsAsciiCase() const override { return true; }
};

class PostgresDialect : public TWjDialect
{
public:
    QString Name() const override { return QStringLiteral("postgres"); }
    QString QtDriver() const override { return QStringLiteral("QPSQL"); }
    std::unique_ptr<TWjNativeSession> OpenNative(const QSqlDatabase &db) const override
    {
        return std::make_unique<PgSession>(nativeHandle<PGconn *>(db, {"PGconn*", "pg_conn*"}));
    }
    QString Greatest(const QString &a, const QString &b) const override
    { return QStringLiteral("greatest(%1,%2)").arg(a, b); }
    QString AddDays(const QString &date, const QString &days) const override
    { return QStringLiteral("(cast(%1 as date)+cast(%2 as integer))").arg(date, days); }
    QString ForUpdate() const override { return QStringLiteral(" for update"); }
    QString ForUpdateOf(const QString &alias) const override { return QStringLiteral(" for update of ") + alias; }
    QString LockTableSql(const QString &table) const override
    {
        return QStringLiteral("lock table %1 in share row exclusive mode").arg(table);
    }
    QString TableExistsSql(const QString &table) const override
    {
        return QStringLiteral("select count(*) from information_schema.tables where table_schema=current_schema() "
                              "and lower(table_name)=lower(%1)").arg(TDBAction::QuotedStr(table));
    }
    QString IndexExistsSql(const QString &index) const override
    {
        return QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and lower(indexname)=lower(%1)")
            .arg(TDBAction::QuotedStr(index));
    }
    bool IsUniqueViolation(const QString &code, const QString &) const override
    {
        return code == QLatin1String("23505");
    }
    bool NullsSortFirst() const override { return false; }
    QString SumRawExpr(const QString &column) const override
    {
        return QStringLiteral("round(sum(%1)::numeric*10000)").arg(column);
    }

protected:
    // lower() under the server's locale would fold other letters too; under the "C"
    // collation it folds exactly A-Z, byte by byte (several times faster than
    // translate(), and what the goods name index IX_Jb_Goods_Name_Lc holds).
    QString FoldAsciiCase(const QString &column) const override
    {
        return QStringLiteral("lower((%1) collate \"C\")").arg(column);
    }
    // Compared byte by byte, so a prefix can use an index under the "C" collation
    // (IX_Jb_Goods_Name_C) whatever the server's locale.
    QString LikeColumn(const QString &column) const override
    {
        return QStringLiteral("(%1) collate \"C\"").arg(column);
    }
    bool LikeFoldsAsciiCase() const override { return false; }
};
} // namespace

QString TWjDialect::DateLiteral(const QDate &d) const
{
    return TDBAction::QuotedStr(d.toString(QStringLiteral("yyyy-MM-dd")));
}

QString TWjDialect::DateTimeLiteral(const QDateTime &dt) const
{
    return TDBAction::QuotedStr(dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

QString TWjDialect::LikeCondition(const QString &column, const QString &value, bool contains) const
{
    QString pattern;
    pattern.reserve(value.size() + 4);
    bool letters = false;
    for (const QChar c : value) {
        letters = letters || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        // A-Z as a-z; other letters (Greek, full-width...) are left as typed.
        pattern += (!LikeFoldsAsciiCase() && c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
    }
    if (contains)
        pattern.prepend(QLatin1Char('%'));
    pattern += QLatin1Char('%');
    // Without a letter A-Z in the value, a letter of the column can only meet a wildcard:
    // the column is compared unfolded (cheaper, and a prefix can use a plain index).
    return QStringLiteral("%1 like %2 escape '\\'").arg(letters ? FoldAsciiCase(column) : LikeColumn(column), TDBAction::QuotedStr(pattern));
}

std::unique_ptr<TWjDialect> TWjDialect::ForKind(const QString &dbKind)
{
    if (dbKind == QLatin1String("ACCESS"))
        return std::make_unique<SqliteDialect>();
    if (dbKind == QLatin1String("SQLSERVER"))
        return std::make_unique<PostgresDialect>();
    return nullptr;
}
