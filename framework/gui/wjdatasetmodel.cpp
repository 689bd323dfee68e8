/*
 * Shows a TWjQuery as a flat table model: the query's reset, fetch and change signals become model
 * resets, row insertions and row updates. Columns are all of the query's fields in order, or a
 * chosen list mapped to fields by name; rows are only those fetched so far, with more fetched when
 * a view asks. Display text formats money, dates and Currency values, numeric columns align right,
 * and a colour callback can paint backgrounds.
 */
#include "wjdatasetmodel.h"
#include "wjfieldkind.h"

TWjDataSetModel::TWjDataSetModel(TWjQuery *ds, QObject *parent) : QAbstractTableModel(parent), m_ds(ds)
{
    connect(ds, &TWjQuery::RowsReset, this, [this] {
        // The kind cache is keyed by field index, so a reset, which may bring other fields, clears
        // it.
        beginResetModel();
        m_kinds.clear();
        endResetModel();
    });
    // The query announces the row range before fetching it, so the view's insertion bracket wraps
    // the fetch.
    connect(ds, &TWjQuery::RowsAboutToBeFetched, this, [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(ds, &TWjQuery::RowsFetched, this, [this] { endInsertRows(); });
    connect(ds, &TWjQuery::DataChanged, this, [this](int row) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void TWjDataSetModel::SetCaption(const QString &field, const QString &caption)
{
    // Captions are keyed lower-case, so Caption finds them whatever the field's case.
    m_captions.insert(field.toLower(), caption);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString TWjDataSetModel::Caption(const QString &field) const
{
    return m_captions.value(field.toLower(), field);
}

void TWjDataSetModel::SetColumns(const QStringList &fields)
{
    beginResetModel();
    // An empty list goes back to showing every field of the query.
    m_columns = fields;
    endResetModel();
}

QStringList TWjDataSetModel::Columns() const
{
    if (!m_columns.isEmpty())
        return m_columns;
    QStringList r;
    for (int i = 0; i < m_ds->FieldCount(); ++i)
        r << m_ds->FieldName(i);
    return r;
}

QString TWjDataSetModel::FieldOfColumn(int column) const
{
    return m_columns.isEmpty() ? m_ds->FieldName(column) : m_columns.value(column);
}

int TWjDataSetModel::ColumnOfField(const QString &field) const
{
    if (m_columns.isEmpty())
        return m_ds->FieldIndex(field);
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TWjDataSetModel::fieldIndex(int column) const
{
    return m_columns.isEmpty() ? column : m_ds->FieldIndex(m_columns.value(column));
}

int TWjDataSetModel::rowCount(const QModelIndex &parent) const
{
    // Only fetched rows count, so a paged list grows as fetchMore brings pages.
    return parent.isValid() ? 0 : m_ds->FetchedCount();
}

bool TWjDataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_ds->HasMore();
}

void TWjDataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        m_ds->FetchMore();
}

int TWjDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (m_columns.isEmpty() ? m_ds->FieldCount() : int(m_columns.size()));
}

QVariant TWjDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::BackgroundRole && m_color) {
        const QColor c = m_color(index.row(), FieldOfColumn(index.column()));
        // An invalid colour leaves the view's default background.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role == Qt::TextAlignmentRole) {
        // Right-aligned when the column's kind is numeric or, failing that, when this cell holds
        // an integer, double or Currency.
        if (WjFieldKind::IsNumeric(Kind(FieldOfColumn(index.column()))))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        const QVariant v = m_ds->Value(index.row(), fieldIndex(index.column()));
        const int t = v.typeId();
        if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == qMetaTypeId<Currency>())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QVariant v = m_ds->Value(index.row(), fieldIndex(index.column()));
        // Money formatting applies to display only; EditRole gets the raw value.
        if (role == Qt::DisplayRole && !v.isNull() && Kind(FieldOfColumn(index.column())) == TWjFieldKind::Money)
            return WjFieldKind::Format(v, TWjFieldKind::Money);  // money with two decimals
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (v.typeId() == qMetaTypeId<Currency>())
            return v.value<Currency>().ToString();
        return v;
    }
    return {};
}

TWjFieldKind TWjDataSetModel::Kind(const QString &field) const
{
    const int fi = m_ds->FieldIndex(field);
    if (fi < 0)
        return TWjFieldKind::Text;
    if (auto it = m_kinds.constFind(fi); it != m_kinds.cend())
        return *it;
    // From the first value in the rows at hand (a paged list's first page).
    TWjFieldKind k = TWjFieldKind::Auto;
    // Up to 50 fetched rows are examined; the first that yields a kind other than Auto decides it.
    const int rows = qMin(m_ds->FetchedCount(), 50);
    for (int r = 0; r < rows && k == TWjFieldKind::Auto; ++r)
        k = WjFieldKind::Guess(field, m_ds->Value(r, fi), m_ds->FieldType(fi));
    // Auto is not cached, so a column with no telling value yet is guessed again after later
    // fetches; a money name is likewise answered without caching.
    if (k != TWjFieldKind::Auto)
        m_kinds.insert(fi, k);
    else if (WjFieldKind::IsMoneyName(field))
        return TWjFieldKind::Money;  // no value yet: an amount by its name (an empty footer shows 0.00)
    return k;
}

QVariant TWjDataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Vertical headers number rows from 1: section 0 shows 1.
    if (o == Qt::Vertical)
        return section + 1;
    return Caption(FieldOfColumn(section));
}
