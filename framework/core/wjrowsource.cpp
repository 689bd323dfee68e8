/*
 * Reads every row of a list once, front to back, either from the rows a dataset has already
 * fetched or by running its statement again. TWjDataSetRows steps its own row index over the
 * fetched rows and leaves the dataset where it is. TWjSqlRows steps one QSqlQuery: on SQLite that
 * query holds the whole result, and on other databases it holds one batch at a time from a held
 * server cursor. WjRows::Of chooses between the two. Both begin before the first row, so callers
 * must call Next before Value.
 */
#include "wjrowsource.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

// Linear search with a case-insensitive compare; the first match wins.
int TWjRowSource::FieldIndex(const QString &name) const
{
    const QStringList f = Fields();
    for (int i = 0; i < f.size(); ++i)
        if (f[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---- TWjDataSetRows ----

QStringList TWjDataSetRows::Fields() const
{
    QStringList f;
    for (int i = 0; i < m_ds.FieldCount(); ++i)
        f << m_ds.FieldName(i);
    return f;
}

int TWjDataSetRows::FieldType(int column) const { return m_ds.FieldType(column); }

bool TWjDataSetRows::Next()
{
    // m_row starts at -1, so the first call moves to row 0. With 3 fetched rows, rows 0, 1 and 2
    // succeed; the fourth call sees 2+1 >= 3 and returns false without moving.
    if (m_row + 1 >= m_ds.FetchedCount())
        return false;
    ++m_row;
    return true;
}

QVariant TWjDataSetRows::Value(int column) const { return m_ds.Value(m_row, column); }

// ---- TWjSqlRows ----

TWjSqlRows::TWjSqlRows(TDBAction &db, const QString &sql, int batch) : m_db(db), m_batch(qMax(1, batch))
{
    m_q = std::make_unique<QSqlQuery>();
    if (db.Dialect().Name() == QLatin1String("sqlite")) {
        db.RunQuery(sql, *m_q);  // forward-only there: rows are read as they are stepped
    } else {
        // A cursor kept open across transactions: the server holds the result, the
        // program reads it a batch at a time.
        static std::atomic<int> serial{0};
        // The process-wide counter gives each open source its own cursor name ("wj_rows_1", then
        // "wj_rows_2").
        m_cursor = QStringLiteral("wj_rows_%1").arg(++serial);
        db.ExecuteSQL(QStringLiteral("declare %1 no scroll cursor with hold for %2").arg(m_cursor, sql));
        // The first batch is fetched here so that the record read below has field names and types.
        fetch();
    }
    const QSqlRecord rec = m_q->record();
    for (int i = 0; i < rec.count(); ++i) {
        m_fields << rec.fieldName(i);
        m_types << rec.field(i).metaType().id();
    }
}

TWjSqlRows::~TWjSqlRows()
{
    // The query is released before the cursor is closed.
    m_q.reset();
    if (!m_cursor.isEmpty()) {
        try {
            m_db.ExecuteSQL(QStringLiteral("close ") + m_cursor);
        } catch (const std::exception &) {
            // The connection is gone or the transaction failed: the cursor went with it.
        }
    }
}

bool TWjSqlRows::fetch()
{
    m_db.RunQuery(QStringLiteral("fetch forward %1 from %2").arg(m_batch).arg(m_cursor), *m_q);
    return m_q->size() != 0;
}

bool TWjSqlRows::Next()
{
    if (m_done)
        return false;
    if (m_q->next())
        return true;
    // Reading stops on SQLite once its query runs out. It also stops when the last batch was
    // short: with batch 2000, a batch of 1500 means the cursor is exhausted, so no further fetch
    // is sent. It stops, too, when a new fetch is empty.
    if (m_cursor.isEmpty() || m_q->size() < m_batch || !fetch() || !m_q->next()) {
        // m_done stops later calls from fetching again after the end.
        m_done = true;
        m_q->finish();
        return false;
    }
    return true;
}

QVariant TWjSqlRows::Value(int column) const { return m_q->value(column); }

namespace WjRows {

std::unique_ptr<TWjRowSource> Of(TWjQuery &ds)
{
    if (!ds.Active())
        throw EWjError(QStringLiteral("数据集尚未打开。"));
    // The dataset's own rows are used only when it has read its whole result and is not paged.
    if (!ds.HasMore() && !ds.Paged())
        return std::make_unique<TWjDataSetRows>(ds);
    return std::make_unique<TWjSqlRows>(*ds.Connection(), ds.ListSQL());
}

qint64 Count(TWjQuery &ds)
{
    if (!ds.HasMore())
        return ds.FetchedCount();  // a paged list knows its count
    return ds.Connection()->SelectValue(QStringLiteral("select count(*) from (%1) wj_count").arg(ds.SQL), 0).toLongLong();
}

} // namespace WjRows
