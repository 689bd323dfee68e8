// Statements for the hot paths that move thousands of rows (the stock ledger engine):
// prepared once per connection on the connection's own client library and reused,
// values bound and read typed (no text formatting of numbers), results read forward
// only, rows of one shape written in bulk. They run in the same connection and
// transaction as every other statement of TDBAction and pass the same checks (clean
// text, the tests' statement filter: a bulk writer shows it each row); failures raise
// EWjDbError as ExecuteSQL does.
//
//   TWjPrepared q(db, "select a,b from T where c=? and d=?", {key, text});
//   while (q.Next()) use(q.Int(0), q.Text(1));
//   TWjPrepared::Execute(db, "delete from T where c=?", {key});
//
//   TWjBulkWriter w(db, TWjBulkKind::Update, "T", {{"a", TWjParam::Int}, {"id", TWjParam::Int}});
//   for (...) { w.Int(a).Int(id); w.EndRow(); }
//   w.Flush();   // the rows not written yet (the server gets them all in one statement)
#pragma once
#include "wjdbaction.h"
#include "wjdialect.h"

#include <QDate>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

class WJCORE_EXPORT TWjPrepared
{
public:
    TWjPrepared(TDBAction &db, const QString &sql, std::initializer_list<TWjParam> params = {});
    ~TWjPrepared();
    TWjPrepared(const TWjPrepared &) = delete;
    TWjPrepared &operator=(const TWjPrepared &) = delete;

    bool Next();
    bool IsNull(int c) const { return m_rows->IsNull(c); }
    qint64 Int(int c) const { return m_rows->Int(c); }
    QString Text(int c) const { return m_rows->Text(c); }
    QDate Date(int c) const { return m_rows->Date(c); }

    // Runs a statement that returns no rows; the number of rows it changed.
    static int Execute(TDBAction &db, const QString &sql, std::initializer_list<TWjParam> params = {});

private:
    TDBAction &m_db;
    std::unique_ptr<TWjNativeRows> m_rows;
};

class WJCORE_EXPORT TWjBulkWriter
{
public:
    // Insert: the columns written; Update: the columns set, then the key column;
    // Delete: the key column.
    TWjBulkWriter(TDBAction &db, TWjBulkKind kind, const QString &table, std::initializer_list<TWjColumn> columns);
    ~TWjBulkWriter();
    TWjBulkWriter(const TWjBulkWriter &) = delete;
    TWjBulkWriter &operator=(const TWjBulkWriter &) = delete;

    // The row's values, in column order.
    TWjBulkWriter &Int(qint64 v);
    TWjBulkWriter &Value(const TWjParam &v);
    void EndRow();
    void Flush();
    int Rows() const { return m_rows; }

private:
    TDBAction &m_db;
    std::unique_ptr<TWjNativeWriter> m_writer;
    int m_rows = 0;
};
