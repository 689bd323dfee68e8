// TWjQuery: the framework's dataset, standing in for an ADO query.
//
// Open() runs its SQL through the bound TDBAction and holds the result in memory,
// fetched as it is needed: Open reads the first rows, the rest follow when the cursor,
// a grid or RecordCount/Last/Locate reach them. It offers a current record, First/Next/Prior/Last with Bof/Eof, RecordCount,
// FieldByName(...).AsString/AsInteger/AsFloat/AsCurrency/AsDateTime, Locate, bookmarks,
// and Requery that can keep the position. Numeric values are held as exact decimal
// text, so AsCurrency never goes through binary floating point.
//
// Rows may also be edited in memory (cached updates): Append, SetValue, Delete mark
// rows inserted, modified or deleted; ApplyUpdates writes them to one table in one
// transaction, CancelUpdates discards them.
//
// Paged lists (SetPaged(keyField), for list windows over tables of any size): the
// dataset never holds the whole result. Open counts the rows in the database and reads
// the page the cursor stands on; further pages are read (limit/offset) as the cursor or
// a grid reaches them, and only the most recently used ones are kept. Ordering
// (SortBy), sums (Sums) and finding a row (Locate, Requery keeping the position) are
// done by the database: a row is found by counting the rows ordered before it. The
// order always ends with the key, so every row has one place. An amount the list also
// carries as an exact integer column <field>_Raw (ten-thousandths) is ordered and summed
// by that column, which an index answers. Paged lists are read only (no cached updates).
#pragma once
#include "wjcurrency.h"
#include "wjglobal.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class TDBAction;
class TWjQuery;

// A column of the current record (cheap to copy; valid while the dataset lives).
class WJCORE_EXPORT TWjField
{
public:
    TWjField(const TWjQuery *ds, int column) : m_ds(ds), m_col(column) {}
    QString FieldName() const;
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    bool AsBoolean() const;

private:
    const TWjQuery *m_ds;
    int m_col;
};

class WJCORE_EXPORT TWjQuery : public QObject
{
    Q_OBJECT
public:
    enum class RowStatus { Unmodified, Modified, Inserted };
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };
    using Bookmark = qint64;  // a row's identity, stable across edits (not across Requery)

    explicit TWjQuery(QObject *parent = nullptr);
    ~TWjQuery() override;

    // Binding: the data access service stands for the connection.
    void SetConnection(TDBAction *db) { m_db = db; }
    TDBAction *Connection() const;

    QString SQL;  // the statement Open() runs

    void Open();
    void Open(const QString &sql) { SQL = sql; Open(); }
    void Close();
    bool Active() const { return m_active; }
    // Runs the statement again; with keepPosition the cursor returns to the row with the
    // same values in `keyField` (or the same record number when no key is given).
    void Requery(bool keepPosition = true, const QString &keyField = QString());

    // Paged list mode (see above): `keyField` names the column that identifies a row;
    // empty turns it off. Takes effect at the next Open.
    void SetPaged(const QString &keyField, int pageSize = DefaultPageSize);
    // A paged list of `sql` counts its rows with `countSql` instead of counting the
    // statement's result (a caller that knows a cheaper count of the same rows); empty
    // forgets it. Holds for every open of that statement.
    void SetCountHint(const QString &sql, const QString &countSql);
    bool Paged() const { return m_paged != nullptr; }
    QString PagedKey() const { return m_pagedKey; }
    static constexpr int DefaultPageSize = 200;
    static constexpr int MaxPages = 40;  // pages kept in memory at most
    // The statement with the order in force (after SortBy of a paged list, its order).
    QString ListSQL() const;
    // Pages read from the database since Open (for tests and benchmarks).
    int PagesRead() const { return m_pagesRead; }
    int PagesHeld() const;

    // Navigation
    int RecordCount() const;  // fetches the whole result (a paged list counts it in the database)
    bool IsEmpty() const;
    // Rows that can be reached without reading further (a paged list: every row, each
    // page read when it is reached), whether more are waiting, and reading them.
    int FetchedCount() const;
    bool HasMore() const { return m_pending != nullptr; }
    void FetchMore(int rows = FetchChunk);
    void FetchAll();
    static constexpr int FetchChunk = 400;
    int RecNo() const { return m_cur + 1; }  // 1-based, 0 when empty
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool Locate(const QString &field, const QVariant &value, int options = 0);
    // Orders the rows in memory by a field: numbers (also numbers held as text) by value,
    // dates by date, other text as the locale sorts it; empty values first. The current
    // record stays the same row. A paged list is ordered by the database (numbers by
    // value) and the cursor goes to its first row.
    void SortBy(const QString &field, bool descending = false);
    // Sums of the fields over the whole result, exact (a paged list or one not read to
    // its end sums in the database). Values that are not numbers count as 0.
    QList<Currency> Sums(const QStringList &fields) const;
    Bookmark GetBookmark() const;
    bool BookmarkValid(Bookmark b) const;
    void GotoBookmark(Bookmark b);

    // Fields
    int FieldCount() const { return int(m_fields.size()); }
    QString FieldName(int i) const { return m_fields.value(i); }
    int FieldType(int i) const { return m_types.value(i, QMetaType::UnknownType); }  // the driver's QMetaType id
    int FieldIndex(const QString &name) const;  // -1 when missing, case-insensitive
    TWjField FieldByName(const QString &name) const;  // raises EWjError when missing
    TWjField Fields(int i) const { return TWjField(this, i); }
    QVariant Value(int row, int col) const;  // for models: any row
    QVariant CurValue(int col) const;

    // Cached updates
    void Append();  // a new empty row becomes current
    void SetValue(const QString &field, const QVariant &value);
    void Delete();  // the current row
    bool UpdatesPending() const;
    RowStatus Status(int row) const { return m_rows.at(row).status; }
    int DeletedCount() const { return int(m_deleted.size()); }
    // Writes inserted, modified and deleted rows to `table`, keyed by `keyField`, in one
    // transaction; only the columns in `columns` (all fields when empty) are written.
    // On failure nothing is stored and the cached changes stay for another try.
    void ApplyUpdates(const QString &table, const QString &keyField, const QStringList &columns = {});
    void CancelUpdates();
    // Adds a column held only in memory (display columns); it is never written.
    void AddCalcField(const QString &name);

signals:
    void AfterOpen();
    void AfterScroll();
    void DataChanged(int row);        // a value of the row changed
    void RowsReset();                 // opened, closed, requeried, rows added or removed
    void RowsAboutToBeFetched(int first, int last);  // more rows of the result arrive
    void RowsFetched();

private:
    struct Row {
        QVector<QVariant> values;
        QVector<QVariant> original;
        RowStatus status = RowStatus::Unmodified;
        Bookmark id = 0;
    };
    friend class TWjField;
    void scrolled();
    void fill(std::unique_ptr<class QSqlQuery> q);
    void dropPending();
    int checkCurrent() const;
    friend class TDBAction;

    TDBAction *m_db = nullptr;
    QStringList m_fields;
    QVector<bool> m_calc;
    QVector<Row> m_rows;
    QVector<Row> m_deleted;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_active = false;
    Bookmark m_nextId = 1;
    std::unique_ptr<class QSqlQuery> m_pending;  // the rest of the result, not read yet
    QVector<QMetaType::Type> m_types;
    TDBAction *m_lazyDb = nullptr;  // the connection m_pending reads from

    // Paged list mode.
    struct PagedState;
    std::unique_ptr<PagedState> m_paged;
    QString m_pagedKey;
    QString m_countFor, m_countSql;  // SetCountHint
    int m_pageSize = DefaultPageSize;
    int m_pagesRead = 0;
    void pagedOpen(const QString &keepKey = QString(), int keepRecNo = 0);
    const QVector<QVariant> *pagedRow(int row) const;  // loads the page; nullptr when out of range
    void pagedLoad(int page) const;
    void pagedRead(class QSqlQuery &q, QVector<QVector<QVariant>> &rows) const;  // appends q's rows
    void pagedStore(int page, QVector<QVector<QVariant>> rows) const;
    QString pagedPageSql(qint64 offset, int rows) const;
    QString pagedOrder(const QString &alias, bool reversed = false) const;
    // A row of the list by key: the rows before it in the list's order (`pred`, for the
    // count) and, where the order is the key or one column in the key's direction with a
    // value in that row, the same as comparisons an index walks from the row (`before`,
    // `from`) to read its page without skipping the rows before it.
    struct PagedAnchor {
        bool found = false;
        QString pred, before, from;
    };
    PagedAnchor pagedAnchor(const QString &keyLiteral) const;
    int pagedCountBefore(const PagedAnchor &a) const;
    int pagedPosition(const QString &keyLiteral) const;  // -1 when the key is not in the list
    bool pagedLoadAround(int index, const QString &keyLiteral, const PagedAnchor &a) const;
    QString keyLiteral(const QVariant &v) const;
    void pagedMoveTo(int index);
    void refuseInPaged() const;
};
