/*
 * Runs prepared statements and bulk writers on the connection's native client under TDBAction's
 * rules. Text parameters and the statement are checked before anything reaches the database, and
 * each EWjDbError from the native layer is rethrown as the exception db.failure returns. A bulk
 * writer checks its identifiers and generated SQL once, shows that SQL to the statement filter on
 * every row, and counts a row only after the native writer accepted it.
 */
#include "wjprepared.h"
#include "wjerror.h"

TWjPrepared::TWjPrepared(TDBAction &db, const QString &sql, std::initializer_list<TWjParam> params) : m_db(db)
{
    for (const TWjParam &p : params)
        if (p.kind() == TWjParam::Text)
            TDBAction::CheckText(p.AsText());
    db.checkStatement(sql);
    try {
        // Running the statement at construction means Next only ever reads results.
        m_rows = db.Native().Run(sql, std::vector<TWjParam>(params));
    } catch (const EWjDbError &e) {
        throw db.failure(e);
    }
}

TWjPrepared::~TWjPrepared() = default;

bool TWjPrepared::Next()
{
    try {
        return m_rows->Next();
    } catch (const EWjDbError &e) {
        throw m_db.failure(e);
    }
}

int TWjPrepared::Execute(TDBAction &db, const QString &sql, std::initializer_list<TWjParam> params)
{
    TWjPrepared q(db, sql, params);
    // The rows object is still alive here; it is released when q goes out of scope on return.
    return q.m_rows->Changed();
}

TWjBulkWriter::TWjBulkWriter(TDBAction &db, TWjBulkKind kind, const QString &table, std::initializer_list<TWjColumn> columns)
    : m_db(db)
{
    for (const TWjColumn &c : columns)
        WjSql::Ident(QLatin1String(c.name));
    try {
        m_writer = db.Native().Writer(kind, WjSql::Ident(table), std::vector<TWjColumn>(columns));
    } catch (const EWjDbError &e) {
        throw db.failure(e);
    }
    // The generated statement is checked like any other statement text.
    TDBAction::CheckText(m_writer->Sql());
}

TWjBulkWriter::~TWjBulkWriter() = default;

TWjBulkWriter &TWjBulkWriter::Int(qint64 v)
{
    m_writer->AddInt(v);
    return *this;
}

TWjBulkWriter &TWjBulkWriter::Value(const TWjParam &v)
{
    if (v.kind() == TWjParam::Text)
        TDBAction::CheckText(v.AsText());
    m_writer->Add(v);
    return *this;
}

void TWjBulkWriter::EndRow()
{
    // Each row shows the same statement to the filter, so it sees every row written.
    m_db.filterStatement(m_writer->Sql());
    try {
        m_writer->EndRow();
    } catch (const EWjDbError &e) {
        throw m_db.failure(e);
    }
    // Only rows whose EndRow did not throw are counted.
    ++m_rows;
}

void TWjBulkWriter::Flush()
{
    try {
        m_writer->Flush();
    } catch (const EWjDbError &e) {
        throw m_db.failure(e);
    }
}
