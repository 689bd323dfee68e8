/*
 * Reads the rows of a SQL statement in one of two ways. Without a paged key, Open runs the
 * statement once and keeps its rows in memory, reading further rows in chunks only as the cursor,
 * a view or a count needs them; the open query stays listed with its connection until its last row
 * is read or the query is closed. In that way, edits are tracked per row (Inserted, Modified with
 * the original values, a list of deleted rows) and written by ApplyUpdates. With a key set through
 * SetPaged, the list is read only: rows come page by page with limit/offset in the statement's own
 * order plus the key, only the most recently used pages are kept, and a row is found by counting
 * the rows that precede it. TWjField reads and converts one column of the current row, and every
 * cursor move ends in AfterScroll.
 */
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjfieldkind.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <list>
#include <map>

namespace {
// Numbers are kept as exact text; binary doubles (SQLite REAL) in their shortest form.
QVariant normalise(const QVariant &v, QMetaType::Type fieldType)
{
    // A null stays an invalid QVariant, so IsNull, textOf and the literal builders all see it as
    // empty.
    if (v.isNull())
        return QVariant();
    switch (v.typeId()) {
    // A whole double under 9e15 becomes an integer; below 2^53 every integer is exact in a double.
    // For example, 12.0 becomes qlonglong 12, while 12.5 becomes the text "12.5".
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
            return QVariant(qlonglong(d));
        // The shortest form reads back as the same double, so 0.1 stays "0.1" instead of a long
        // binary expansion.
        return QVariant(QString::number(d, 'g', QLocale::FloatingPointShortest));
    }
    case QMetaType::QString:
        // This applies only when the column is declared as a double but its value arrives as text.
        if (fieldType == QMetaType::Double) {
            // PostgreSQL numeric as text: drop trailing zeros ("12.5000" -> "12.5").
            QString s = v.toString();
            // Text without a point, such as "100", and exponent forms are left as they are;
            // without this check the trimming would turn "100" into "1".
            if (s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
                while (s.endsWith(QLatin1Char('0'))) s.chop(1);
                // For example, "12.000" is trimmed to "12." and then to "12".
                if (s.endsWith(QLatin1Char('.'))) s.chop(1);
            }
            return s;
        }
        return v;
    default:
        return v;
    }
}

// Gives the one text form that AsString, Locate, keyLiteral and the change check of ApplyUpdates
// compare with, so equal values read through different types match.
QString textOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at midnight prints as its date alone, so it matches the text of the same day
        // held as a QDate.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        if (v.typeId() == qMetaTypeId<Currency>())
            return v.value<Currency>().ToString();
        return v.toString();
    }
}
// The statement split at its last top-level "order by": the part before and the terms.
void splitOrder(const QString &sql, QString *base, QStringList *terms)
{
    // `at` keeps the last match found at parenthesis depth 0 outside quotes, so an order by inside
    // a subquery or a window is never taken.
    int depth = 0, at = -1;
    bool quoted = false;
    const QString low = sql.toLower();
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A doubled quote inside a literal toggles twice, which leaves the state unchanged.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (depth == 0 && c.isSpace() && low.mid(i + 1, 5) == QLatin1String("order")) {
                int j = i + 6;
                while (j < sql.size() && sql[j].isSpace())
                    ++j;
                // This needs at least one space between "order" and "by", and whitespace after
                // "by". "order  by x" matches, but "orderby x", and an "order by" that ends the
                // text, do not.
                if (j > i + 6 && low.mid(j, 2) == QLatin1String("by") && j + 2 < sql.size() && sql[j + 2].isSpace())
                    at = i;
            }
        }
    }
    terms->clear();
    if (at < 0) {
        *base = sql.trimmed();
        return;
    }
    *base = sql.left(at).trimmed();
    // The terms start just after the first "by" that follows the matched "order".
    QString tail = sql.mid(low.indexOf(QLatin1String("by"), at + 6) + 2);
    depth = 0;
    QString cur;
    for (const QChar c : tail) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        // A comma inside parentheses, as in a cast or a function call, stays part of its term. For
        // example, "a, cast(b as numeric) desc" gives two terms.
        if (c == QLatin1Char(',') && depth == 0) {
            *terms << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    // A trailing comma leaves no empty term behind.
    if (!cur.trimmed().isEmpty())
        *terms << cur.trimmed();
}
} // namespace

// A paged list: its statement, its order and the pages read.
struct TWjQuery::PagedState
{
    struct Term {
        QString column;        // an output column of the statement
        bool numeric = false;  // ordered by value
        bool desc = false;
    };
    QString sql;               // the statement as given
    QString base;              // the statement without its order
    QList<Term> order;         // the order before the key
    // The direction of the key, which always ends the order and so decides between rows that are
    // equal in every term.
    bool keyDesc = false;
    // The key's column index, set by pagedOpen once the first page has told the columns.
    int keyCol = -1;
    // The number of rows in the list: the size of a short first page, or else a count query.
    qint64 total = 0;
    // Page number mapped to its rows. Only the pages named in lru are kept, at most MaxPages of
    // them.
    std::map<int, QVector<QVector<QVariant>>> pages;
    std::list<int> lru;        // most recently used first

    // "h.In_Date desc", "cast(Je as numeric)": a column of the list and its direction.
    static Term ParseTerm(const QString &text)
    {
        // Accepts an optional "cast(" paired with "as numeric)", an optional "alias." qualifier,
        // one name, and asc/desc. The name is captured without its qualifier.
        static const QRegularExpression re(
            QStringLiteral("^(?:cast\\s*\\(\\s*)?(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)(\\s+as\\s+numeric\\s*\\))?"
                           "(?:\\s+(asc|desc))?$"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(text.trimmed());
        const bool cast = text.trimmed().startsWith(QLatin1String("cast"), Qt::CaseInsensitive);
        // A cast needs its closing "as numeric)", and that tail needs its "cast(". For example,
        // "cast(Je as numeric) desc" gives Je, numeric and descending, while "Je as numeric)" is
        // refused.
        if (!m.hasMatch() || cast != !m.captured(2).isEmpty())
            throw EWjError(QStringLiteral("列表的排序“%1”只能是列名（可加 asc、desc）。").arg(text));
        Term t;
        t.column = m.captured(1);
        t.numeric = cast;
        t.desc = m.captured(3).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        return t;
    }
};

// ---- TWjField ----

QString TWjField::FieldName() const { return m_ds->FieldName(m_col); }
// Reads the dataset's current row; in a paged list this may load that row's page.
QVariant TWjField::Value() const { return m_ds->CurValue(m_col); }
bool TWjField::IsNull() const { return Value().isNull(); }
QString TWjField::AsString() const { return textOf(Value()); }

// A null or blank value gives 0. Otherwise the variant is converted, then its text, then an amount
// whose fraction is zero, such as "12.00", which gives 12; anything else raises EWjError.
qint64 TWjField::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    qint64 r = v.toLongLong(&ok);
    if (ok)
        return r;
    const QString s = textOf(v).trimmed();
    if (s.isEmpty())
        return 0;
    r = s.toLongLong(&ok);
    if (ok)
        return r;
    Currency c;
    if (Currency::TryParse(s, &c) && c.Raw() % Currency::Scale == 0)
        return c.Raw() / Currency::Scale;
    throw EWjError(QStringLiteral("“%1”不是有效的整数（字段 %2）").arg(s, FieldName()));
}

int TWjField::AsInteger() const { return int(AsLargeInt()); }

// Parses through textOf, so a normalised numeric text and a Currency convert alike. Blank text
// gives 0, and text that is not a number raises.
double TWjField::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = textOf(v).toDouble(&ok);
    if (ok)
        return d;
    if (textOf(v).trimmed().isEmpty())
        return 0;
    throw EWjError(QStringLiteral("“%1”不是有效的数字（字段 %2）").arg(textOf(v), FieldName()));
}

// A Currency is returned as it is. Other values are parsed from their text, blank gives an empty
// amount, and unparsable text raises.
Currency TWjField::AsCurrency() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>();
    Currency c;
    const QString s = textOf(v);
    if (s.trimmed().isEmpty())
        return {};
    if (!Currency::TryParse(s, &c))
        throw EWjError(QStringLiteral("“%1”不是有效的金额（字段 %2）").arg(s, FieldName()));
    return c;
}

// Tries the fixed formats in order, then ISO with milliseconds. When nothing matches, it returns
// an invalid QDateTime instead of raising.
QDateTime TWjField::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    for (const char *fmt : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(fmt));
        if (dt.isValid())
            return dt;
    }
    const QDateTime iso = QDateTime::fromString(s, Qt::ISODateWithMs);
    return iso;
}

QDate TWjField::AsDate() const { return AsDateTime().date(); }

// Null and blank give false, as do "0", "false" and "f" in any case. Any other text, such as "1",
// "T" or "-1", gives true.
bool TWjField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = textOf(v).trimmed().toLower();
    return !(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("false") || s == QLatin1String("f"));
}

// ---- TWjQuery ----

TWjQuery::TWjQuery(QObject *parent) : QObject(parent) {}

// Uses the dataset's own connection, otherwise the process-wide CurDBAction.
TDBAction *TWjQuery::Connection() const
{
    return m_db ? m_db : CurDBAction;
}

// Unregisters a half-read query so that the connection's list of open queries keeps no pointer to
// this object.
TWjQuery::~TWjQuery()
{
    dropPending();
}

// Unregisters from the connection recorded at fill (m_lazyDb), not from Connection(), which may
// point elsewhere by now.
void TWjQuery::dropPending()
{
    if (!m_pending)
        return;
    m_pending.reset();
    if (m_lazyDb)
        m_lazyDb->m_lazy.remove(this);
    m_lazyDb = nullptr;
}

// Takes the names and types of the columns from the result, empties the cache, keeps the query
// open for later reads, and reads the first chunk.
void TWjQuery::fill(std::unique_ptr<QSqlQuery> q)
{
    dropPending();
    const QSqlRecord rec = q->record();
    m_fields.clear();
    m_types.clear();
    for (int i = 0; i < rec.count(); ++i) {
        m_fields << rec.fieldName(i);
        m_types << QMetaType::Type(rec.field(i).metaType().id());
    }
    m_calc = QVector<bool>(m_fields.size(), false);
    m_rows.clear();
    m_deleted.clear();
    m_pending = std::move(q);
    m_lazyDb = Connection();
    m_lazyDb->m_lazy.insert(this);
    // The first rows arrive with the reset that Open announces.
    const QSignalBlocker quiet(this);
    FetchMore(FetchChunk);
}

// Reads up to `rows` more rows. When the result runs out, the query is dropped, so later calls and
// FetchAll end at once.
void TWjQuery::FetchMore(int rows)
{
    if (!m_pending)
        return;
    const int n = int(m_fields.size());
    QVector<Row> got;
    // The capacity is capped, so FetchAll's request for 1<<20 rows does not allocate that much
    // space in advance.
    got.reserve(qMin(rows, 4096));
    bool done = false;
    while (int(got.size()) < rows) {
        if (!m_pending->next()) {
            done = true;
            break;
        }
        Row r;
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            r.values[i] = normalise(m_pending->value(i), m_types.value(i));
        // Ids rise in reading order. Bookmarks point to rows by id, and CancelUpdates restores the
        // read order by sorting on it.
        r.id = m_nextId++;
        got.append(std::move(r));
    }
    if (done)
        dropPending();
    if (got.isEmpty())
        return;
    // Display columns added after Open get their empty cells.
    const int width = int(m_calc.size());
    for (Row &r : got)
        r.values.resize(width);
    const int first = int(m_rows.size());
    emit RowsAboutToBeFetched(first, first + int(got.size()) - 1);
    m_rows.append(std::move(got));
    // For example, a view reads rows 100 onwards while the cursor stands on row 99 with eof set:
    // eof is cleared, so Next can move on.
    if (m_eof && m_cur == first - 1 && first > 0)
        m_eof = false;  // more rows after the one the cursor stood on
    emit RowsFetched();
}

// Reads in chunks until dropPending has released the query.
void TWjQuery::FetchAll()
{
    while (m_pending)
        FetchMore(1 << 20);
}

// In memory this reads every remaining row first. A paged list answers with its counted total.
int TWjQuery::RecordCount() const
{
    if (m_paged)
        return int(m_paged->total);
    const_cast<TWjQuery *>(this)->FetchAll();
    return int(m_rows.size());
}

bool TWjQuery::IsEmpty() const
{
    return m_paged ? m_paged->total == 0 : m_rows.isEmpty();
}

// A paged list reports its total, since any of its rows can be loaded on demand.
int TWjQuery::FetchedCount() const
{
    return m_paged ? int(m_paged->total) : int(m_rows.size());
}

// Raises when there is no connection. A paged key chooses the paged way; otherwise the statement
// runs once and its first chunk is read.
void TWjQuery::Open()
{
    TDBAction *db = Connection();
    if (!db)
        throw EWjError(QStringLiteral("数据集没有绑定数据库连接。"));
    if (!m_pagedKey.isEmpty()) {
        m_paged.reset();
        pagedOpen();
        return;
    }
    m_paged.reset();
    auto q = std::make_unique<QSqlQuery>();
    db->RunQuery(SQL, *q);
    fill(std::move(q));
    m_active = true;
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit RowsReset();
    emit AfterOpen();
    scrolled();
}

// RowsReset is sent only when something was open or held, so closing an already closed dataset
// stays silent.
void TWjQuery::Close()
{
    dropPending();
    const bool was = m_active || !m_rows.isEmpty() || m_paged;
    m_paged.reset();
    m_active = false;
    m_rows.clear();
    m_deleted.clear();
    m_fields.clear();
    m_calc.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    if (was)
        emit RowsReset();
}

// Keeps the current row's record number and the value of keyField, reopens, and puts the cursor
// back on the row with that value. When that row is gone, the cursor goes to the same record
// number, capped at the new count: row 7 of a list cut to 5 rows becomes row 5.
void TWjQuery::Requery(bool keepPosition, const QString &keyField)
{
    QVariant key;
    const int recNo = RecNo();
    const int keyCol = keyField.isEmpty() ? -1 : FieldIndex(keyField);
    if (keepPosition && keyCol >= 0 && m_cur >= 0)
        key = CurValue(keyCol);
    if (m_paged && m_active) {
        // Same statement and order; the cursor goes back to its row, found by its key.
        const int pk = FieldIndex(m_pagedKey);
        QString keep;
        if (keepPosition && m_cur >= 0 && pk >= 0)
            keep = keyLiteral(CurValue(pk));
        pagedOpen(keep, keepPosition ? recNo : 0);
        // A keyField other than the paged key is found again with Locate after the reopen.
        if (keepPosition && keyCol >= 0 && keyCol != pk && key.isValid() && !Locate(keyField, key))
            SetRecNo(qMin(recNo, RecordCount()));
        return;
    }
    Open();
    if (!keepPosition)
        return;
    if (keyCol >= 0 && key.isValid()) {
        if (!Locate(keyField, key))
            SetRecNo(qMin(recNo, RecordCount()));
    } else {
        SetRecNo(qMin(recNo, RecordCount()));
    }
}

void TWjQuery::scrolled()
{
    emit AfterScroll();
}

// The record number is 1-based. Rows are read until it is reached, then it is clamped: with 120
// rows in all, SetRecNo(500) stands on row 120 and SetRecNo(0) on row 1.
void TWjQuery::SetRecNo(int recNo)
{
    if (m_paged) {
        pagedMoveTo(recNo - 1);
        return;
    }
    while (recNo > m_rows.size() && m_pending)
        FetchMore();
    if (m_rows.isEmpty()) {
        m_cur = -1;
        m_bof = m_eof = true;
        return;
    }
    m_cur = qBound(0, recNo - 1, int(m_rows.size()) - 1);
    m_bof = m_eof = false;
    scrolled();
}

void TWjQuery::First()
{
    if (m_paged) {
        pagedMoveTo(0);
        // pagedMoveTo clears bof, so it is set again afterwards.
        m_bof = true;
        return;
    }
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    scrolled();
}

void TWjQuery::Last()
{
    if (m_paged) {
        pagedMoveTo(int(m_paged->total) - 1);
        return;
    }
    FetchAll();
    m_cur = int(m_rows.size()) - 1;
    // After these steps eof holds only for an empty list, and bof likewise; with rows the cursor
    // stands on the last one.
    m_eof = true;
    m_bof = m_rows.isEmpty();
    if (!m_rows.isEmpty())
        m_eof = false;
    scrolled();
}

// At the end the cursor stays on the last row and only eof is set. In memory, the next chunk is
// read before the end is decided.
void TWjQuery::Next()
{
    if (m_paged) {
        m_bof = false;
        if (m_cur + 1 < m_paged->total)
            pagedMoveTo(m_cur + 1);
        else
            m_eof = true;
        return;
    }
    m_bof = false;
    if (m_cur + 1 >= m_rows.size())
        FetchMore();
    if (m_cur + 1 < m_rows.size()) {
        ++m_cur;
        scrolled();
    } else {
        m_eof = true;
    }
}

void TWjQuery::Prior()
{
    if (m_paged) {
        m_eof = false;
        if (m_cur > 0)
            pagedMoveTo(m_cur - 1);
        else
            m_bof = true;
        return;
    }
    m_eof = false;
    if (m_cur > 0) {
        --m_cur;
        scrolled();
    } else {
        m_bof = true;
    }
}

// PartialKey matches a prefix (a LIKE condition in a paged list) and CaseInsensitive ignores case.
// In memory, rows are read only until the wanted one turns up; in a paged list the database finds
// the row and its position is counted.
bool TWjQuery::Locate(const QString &field, const QVariant &value, int options)
{
    const int col = FieldIndex(field);
    if (col < 0)
        throw EWjError(QStringLiteral("数据集中没有字段 %1").arg(field));
    if (m_paged) {
        const QString want = textOf(value);
        // The row the cursor stands on is the usual answer (after an edit).
        if (m_cur >= 0 && options == 0 && textOf(CurValue(col)) == want)
            return true;
        QString keyLit;
        // The key column with no options names its row directly, so the query for the first match
        // is skipped.
        if (col == m_paged->keyCol && options == 0) {
            keyLit = keyLiteral(value);
        } else {
            TDBAction *db = Connection();
            const QString c = QStringLiteral("wj_l.") + WjSql::Ident(FieldName(col));
            const QString cond = (options & PartialKey) ? db->Dialect().LikeCondition(c, want, false)
                                 : (options & CaseInsensitive) ? QStringLiteral("lower(%1)=lower(%2)").arg(c, TDBAction::QuotedStr(want))
                                                               : c + QLatin1Char('=') + TDBAction::QuotedStr(want);
            // "limit 1" in the list's order gives the first matching row as the list shows it.
            const QVariant k = db->SelectValue(QStringLiteral("select wj_l.%1 from (%2) wj_l where %3 order by %4 limit 1")
                                                   .arg(WjSql::Ident(m_pagedKey), m_paged->base, cond, pagedOrder(QStringLiteral("wj_l"))));
            if (!k.isValid() || k.isNull())
                return false;
            keyLit = keyLiteral(k);
        }
        const PagedAnchor a = pagedAnchor(keyLit);
        if (!a.found)
            return false;
        const int pos = pagedCountBefore(a);
        // Reads the target's page outward from the row, using the keyset predicates. This happens
        // only when those predicates exist, the row is past the first page, and its page is not
        // held. If that read fails, pagedMoveTo loads the page by offset.
        if (!a.before.isEmpty() && pos >= m_pageSize && m_paged->pages.find(pos / m_pageSize) == m_paged->pages.end())
            pagedLoadAround(pos, keyLit, a);
        pagedMoveTo(pos);
        return true;
    }
    const QString want = textOf(value);
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Reads further rows only until the wanted one turns up.
    for (int i = 0; i < m_rows.size() || (m_pending && (FetchMore(), i < m_rows.size())); ++i) {
        const QString have = textOf(m_rows[i].values[col]);
        const bool hit = (options & PartialKey) ? have.startsWith(want, cs) : have.compare(want, cs) == 0;
        if (hit) {
            m_cur = i;
            m_bof = m_eof = false;
            scrolled();
            return true;
        }
    }
    return false;
}

// A paged list replaces its order with this one term (none when sorting by the key), drops its
// pages, and moves to the top. In memory the rows are sorted in place and the cursor keeps its
// row.
void TWjQuery::SortBy(const QString &field, bool descending)
{
    const int col = FieldIndex(field);
    if (col < 0)
        throw EWjError(QStringLiteral("数据集中没有字段 %1").arg(field));
    if (m_paged) {
        // By the database: numbers by value, then the key; the cursor goes to the top.
        PagedState::Term t;
        t.column = FieldName(col);
        t.desc = descending;
        // An amount the list also carries exactly as an integer (<field>_Raw, in
        // ten-thousandths) is ordered by that column, which an index can answer.
        const int raw = FieldIndex(t.column + QStringLiteral("_Raw"));
        // What the column holds, from its first value in the rows at hand.
        TWjFieldKind kind = TWjFieldKind::Auto;
        // The column's kind is guessed from the rows of the current page; the first value that
        // gives a kind other than Auto decides.
        const int page = qMax(0, m_cur) / m_pageSize;
        for (int r = page * m_pageSize; r < qMin<qint64>(m_paged->total, (page + 1) * qint64(m_pageSize)) && kind == TWjFieldKind::Auto; ++r)
            kind = WjFieldKind::Guess(t.column, Value(r, col), FieldType(col));
        t.numeric = WjFieldKind::IsNumeric(kind);
        // The _Raw column already orders by value as an integer, so no numeric cast is put around
        // it.
        if (raw >= 0) {
            t.column = FieldName(raw);
            t.numeric = false;
        }
        if (col == m_paged->keyCol) {
            m_paged->order.clear();
            m_paged->keyDesc = descending;
        } else {
            m_paged->order = {t};
            // The key takes the term's direction, as pagedOpen does when no key term is given.
            m_paged->keyDesc = descending;
        }
        // Every cached page belongs to the old order and is dropped.
        m_paged->pages.clear();
        m_paged->lru.clear();
        m_cur = m_paged->total > 0 ? 0 : -1;
        if (m_cur == 0)
            pagedRow(0);
        m_bof = true;
        m_eof = m_paged->total == 0;
        emit RowsReset();
        scrolled();
        return;
    }
    FetchAll();
    const Bookmark keep = GetBookmark();
    // A column sorts as numbers when every value in it is one.
    bool numeric = true;
    for (const Row &r : std::as_const(m_rows)) {
        const QVariant &v = r.values[col];
        if (v.isNull() || textOf(v).isEmpty())
            continue;
        Currency c;
        if (!Currency::TryParse(textOf(v), &c)) {
            numeric = false;
            break;
        }
    }
    auto less = [&](const Row &a, const Row &b) {
        const QVariant &va = a.values[col], &vb = b.values[col];
        const QString ta = textOf(va), tb = textOf(vb);
        // Empty values count as the smallest: first in ascending order, last in descending. Two
        // empty values are equal, and the stable sort keeps their order.
        if (ta.isEmpty() || tb.isEmpty())
            return ta.isEmpty() && !tb.isEmpty();
        if (numeric)
            return Currency::FromVariant(va) < Currency::FromVariant(vb);
        return QString::localeAwareCompare(ta, tb) < 0;
    };
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) {
        return descending ? less(b, a) : less(a, b);
    });
    // Puts the cursor back on the row it stood on before the sort, found by its id.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == keep)
            m_cur = i;
    emit RowsReset();
    scrolled();
}

// In memory this is the row's id, or 0 without a current row. In a paged list it is the 1-based
// position, which points elsewhere once the order or the rows change.
TWjQuery::Bookmark TWjQuery::GetBookmark() const
{
    if (m_paged)
        return m_cur + 1;  // a place in the list, valid until it is read again
    return m_cur >= 0 ? m_rows[m_cur].id : 0;
}

bool TWjQuery::BookmarkValid(Bookmark b) const
{
    if (m_paged)
        return b >= 1 && b <= m_paged->total;
    // Any id may belong to a row not yet read, so every row is read before the search.
    const_cast<TWjQuery *>(this)->FetchAll();
    for (const Row &r : m_rows)
        if (r.id == b)
            return true;
    return false;
}

void TWjQuery::GotoBookmark(Bookmark b)
{
    if (m_paged) {
        if (!BookmarkValid(b))
            throw EWjError(QStringLiteral("书签所指的记录已不存在。"));
        pagedMoveTo(int(b) - 1);
        return;
    }
    FetchAll();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == b) {
            m_cur = i;
            m_bof = m_eof = false;
            scrolled();
            return;
        }
    throw EWjError(QStringLiteral("书签所指的记录已不存在。"));
}

// The comparison ignores case, and the first matching name wins.
int TWjQuery::FieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TWjField TWjQuery::FieldByName(const QString &name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw EWjError(QStringLiteral("数据集中没有字段 %1").arg(name));
    return TWjField(this, i);
}

// Out-of-range rows or columns give an invalid QVariant. In a paged list, a page that fails to
// load also gives one, after a warning.
QVariant TWjQuery::Value(int row, int col) const
{
    if (m_paged) {
        const QVector<QVariant> *r = pagedRow(row);
        return r ? r->value(col) : QVariant();
    }
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_rows[row].values.size())
        return QVariant();
    return m_rows[row].values[col];
}

QVariant TWjQuery::CurValue(int col) const
{
    return Value(m_cur, col);
}

int TWjQuery::checkCurrent() const
{
    if (m_cur < 0)
        throw EWjError(QStringLiteral("数据集中没有当前记录。"));
    return m_cur;
}

// Needs an open dataset, not a paged one. Every remaining row is read first, so the new row stays
// last. Its values are all null and it is marked Inserted.
void TWjQuery::Append()
{
    refuseInPaged();
    if (!m_active)
        throw EWjError(QStringLiteral("数据集未打开。"));
    FetchAll();
    Row r;
    r.values.resize(m_fields.size());
    r.status = RowStatus::Inserted;
    r.id = m_nextId++;
    m_rows.append(r);
    m_cur = int(m_rows.size()) - 1;
    m_bof = m_eof = false;
    emit RowsReset();
    scrolled();
}

void TWjQuery::SetValue(const QString &field, const QVariant &value)
{
    refuseInPaged();
    const int row = checkCurrent();
    const int col = FieldIndex(field);
    if (col < 0)
        throw EWjError(QStringLiteral("数据集中没有字段 %1").arg(field));
    Row &r = m_rows[row];
    // The first change to an unchanged row saves its original values, which ApplyUpdates compares
    // against and uses to find the row by key. Writing a calculated column leaves the row
    // unchanged.
    if (r.status == RowStatus::Unmodified && !m_calc[col]) {
        r.original = r.values;
        r.status = RowStatus::Modified;
    }
    r.values[col] = value;
    emit DataChanged(row);
}

// An inserted row simply disappears. Any other row is kept for deletion with its original values,
// so the delete finds it by the key as it was stored. The cursor stays at the same index, or moves
// to the new last row.
void TWjQuery::Delete()
{
    refuseInPaged();
    const int row = checkCurrent();
    Row r = m_rows.takeAt(row);
    if (r.status != RowStatus::Inserted) {
        if (r.status == RowStatus::Modified)
            r.values = r.original;
        m_deleted.append(r);
    }
    if (m_rows.isEmpty()) {
        m_cur = -1;
        m_bof = m_eof = true;
    } else {
        m_cur = qMin(row, int(m_rows.size()) - 1);
        m_bof = m_eof = false;
    }
    emit RowsReset();
    scrolled();
}

bool TWjQuery::UpdatesPending() const
{
    if (!m_deleted.isEmpty())
        return true;
    for (const Row &r : m_rows)
        if (r.status != RowStatus::Unmodified)
            return true;
    return false;
}

// Every row is read first. The new column is null in every row and in every deleted row, and it is
// added to the originals of changed rows, so that column indexes still line up. A name already
// present is left alone.
void TWjQuery::AddCalcField(const QString &name)
{
    refuseInPaged();
    FetchAll();
    if (FieldIndex(name) >= 0)
        return;
    m_fields << name;
    m_calc << true;
    for (Row &r : m_rows) {
        r.values.append(QVariant());
        if (!r.original.isEmpty())
            r.original.append(QVariant());
    }
    for (Row &r : m_deleted)
        r.values.append(QVariant());
    emit RowsReset();
}

// Within one transaction, deleted rows are removed by key, inserted rows are inserted with every
// chosen column, and changed rows are updated by their original key. The chosen columns are those
// listed, or all non-calculated ones when the list is empty.
void TWjQuery::ApplyUpdates(const QString &table, const QString &keyField, const QStringList &columns)
{
    refuseInPaged();
    FetchAll();
    TDBAction *db = Connection();
    const int keyCol = FieldIndex(keyField);
    if (!db || keyCol < 0)
        throw EWjError(QStringLiteral("无法保存：数据集没有连接或没有关键字段 %1").arg(keyField));
    QVector<int> cols;
    for (int i = 0; i < m_fields.size(); ++i)
        if (!m_calc[i] && (columns.isEmpty() || columns.contains(m_fields[i], Qt::CaseInsensitive)))
            cols << i;

    // Integers and doubles are written bare, booleans as 1/0, dates through the connection's
    // formats, amounts as the dialect's number literal, and everything else as quoted text.
    auto literal = [db](const QVariant &v) -> QString {
        if (v.isNull() || !v.isValid())
            return QStringLiteral("null");
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
            return QString::number(v.toLongLong());
        case QMetaType::Double:
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::QDate:
            return db->DateStr(v.toDate());
        case QMetaType::QDateTime:
            return db->DateTimeStr(v.toDateTime());
        default:
            if (v.typeId() == qMetaTypeId<Currency>())
                return db->Dialect().NumberLiteral(v.value<Currency>().ToString());
            return TDBAction::QuotedStr(v.toString());
        }
    };
    const QString t = WjSql::Ident(table);
    const QString k = WjSql::Ident(keyField);

    TWjTransaction tr(*db);
    for (const Row &r : std::as_const(m_deleted))
        db->ExecuteSQL(QStringLiteral("delete from %1 where %2=%3").arg(t, k, literal(r.values[keyCol])));
    for (const Row &r : std::as_const(m_rows)) {
        if (r.status == RowStatus::Inserted) {
            QStringList names, values;
            for (int c : cols) {
                names << WjSql::Ident(m_fields[c]);
                values << literal(r.values[c]);
            }
            db->ExecuteSQL(QStringLiteral("insert into %1(%2) values(%3)").arg(t, names.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
        } else if (r.status == RowStatus::Modified) {
            QStringList sets;
            // The key column is never set. Values are compared by textOf, so 12 and "12" count as
            // unchanged.
            for (int c : cols)
                if (c != keyCol && textOf(r.values[c]) != textOf(r.original.value(c)))
                    sets << WjSql::Ident(m_fields[c]) + QLatin1Char('=') + literal(r.values[c]);
            // A row edited and then set back to its original values sends no statement.
            if (!sets.isEmpty())
                db->ExecuteSQL(QStringLiteral("update %1 set %2 where %3=%4")
                                   .arg(t, sets.join(QLatin1Char(',')), k, literal(r.original.value(keyCol))));
        }
    }
    // The cache is clean once the changes are stored for good: when a caller's transaction
    // around this one commits. Should that one roll back, the changes stay for another try.
    QPointer<TWjQuery> self(this);
    // The QPointer keeps the commit callback from touching a dataset destroyed in the meantime.
    db->OnCommit([self] {
        if (!self)
            return;
        self->m_deleted.clear();
        for (Row &r : self->m_rows) {
            r.status = RowStatus::Unmodified;
            r.original.clear();
        }
    });
    tr.Commit();
}

// Inserted rows are dropped, changed rows get their original values back, and deleted rows return.
// Sorting by id restores the reading order, so an earlier SortBy is lost, and the cursor goes to
// the first row.
void TWjQuery::CancelUpdates()
{
    QVector<Row> kept;
    for (Row &r : m_rows) {
        if (r.status == RowStatus::Inserted)
            continue;
        if (r.status == RowStatus::Modified) {
            r.values = r.original;
            r.original.clear();
            r.status = RowStatus::Unmodified;
        }
        kept.append(r);
    }
    for (Row &r : m_deleted) {
        r.status = RowStatus::Unmodified;
        kept.append(r);
    }
    std::sort(kept.begin(), kept.end(), [](const Row &a, const Row &b) { return a.id < b.id; });
    m_rows = kept;
    m_deleted.clear();
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit RowsReset();
    scrolled();
}

// ---- paged lists ----

void TWjQuery::SetPaged(const QString &keyField, int pageSize)
{
    // The key is kept as WjSql::Ident gives it and used in statements exactly so. An empty key
    // turns paging off at the next Open, and the page size is at least 1.
    m_pagedKey = keyField.isEmpty() ? QString() : WjSql::Ident(keyField);
    m_pageSize = qMax(1, pageSize);
}

int TWjQuery::PagesHeld() const
{
    return m_paged ? int(m_paged->pages.size()) : 0;
}

void TWjQuery::refuseInPaged() const
{
    if (m_paged)
        throw EWjError(QStringLiteral("列表只能查看，不能在其中直接修改。"));
}

// Text that parses as an integer stays bare, and anything else is quoted: 42 gives "42", while A-7
// gives "'A-7'". The result also serves to compare keys as text.
QString TWjQuery::keyLiteral(const QVariant &v) const
{
    const QString t = textOf(v);
    bool ok = false;
    t.toLongLong(&ok);
    return ok ? t : TDBAction::QuotedStr(t);
}

QString TWjQuery::pagedOrder(const QString &alias, bool reversed) const
{
    // Reversed, every term turns round, nulls included (both databases place them by
    // the direction), so the rows come in exactly the opposite order.
    const TWjDialect &d = Connection()->Dialect();
    QStringList parts;
    for (const PagedState::Term &t : std::as_const(m_paged->order)) {
        const QString c = alias + QLatin1Char('.') + WjSql::Ident(t.column);
        // The order terms come first, numeric terms through the dialect's numeric expression, and
        // the key always comes last.
        parts << (t.numeric ? d.NumericExpr(c) : c) + (t.desc != reversed ? QStringLiteral(" desc") : QString());
    }
    parts << alias + QLatin1Char('.') + m_pagedKey + (m_paged->keyDesc != reversed ? QStringLiteral(" desc") : QString());
    return parts.join(QStringLiteral(","));
}

// For example, page 3 of 100 rows reads with limit 100 offset 300.
QString TWjQuery::pagedPageSql(qint64 offset, int rows) const
{
    // One substitution: the statement may hold typed text such as '%1%' of a search,
    // which a second .arg() would take for a place of its own.
    return QStringLiteral("select * from (%1) wj_l order by %2 limit %3 offset %4")
        .arg(m_paged->base, pagedOrder(QStringLiteral("wj_l")), QString::number(rows), QString::number(offset));
}

QString TWjQuery::ListSQL() const
{
    if (!m_paged)
        return SQL;
    return QStringLiteral("select * from (%1) wj_l order by %2").arg(m_paged->base, pagedOrder(QStringLiteral("wj_l")));
}

// The first read of a list sets its columns and their types. Rows are normalised like those read
// in memory, and finish() frees the result.
void TWjQuery::pagedRead(QSqlQuery &q, QVector<QVector<QVariant>> &rows) const
{
    auto *self = const_cast<TWjQuery *>(this);
    if (m_fields.isEmpty()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            self->m_fields << rec.fieldName(i);
            self->m_types << QMetaType::Type(rec.field(i).metaType().id());
        }
        self->m_calc = QVector<bool>(m_fields.size(), false);
    }
    const int n = int(m_fields.size());
    while (q.next()) {
        QVector<QVariant> r(n);
        for (int i = 0; i < n; ++i)
            r[i] = normalise(q.value(i), m_types.value(i));
        rows.append(std::move(r));
    }
    q.finish();
}

// The stored page becomes the most recently used one. Pages beyond MaxPages are removed from the
// least recently used end.
void TWjQuery::pagedStore(int page, QVector<QVector<QVariant>> rows) const
{
    PagedState &p = *m_paged;
    ++const_cast<TWjQuery *>(this)->m_pagesRead;
    p.pages[page] = std::move(rows);
    p.lru.remove(page);
    p.lru.push_front(page);
    // Only the most recently used pages stay.
    while (int(p.lru.size()) > MaxPages) {
        p.pages.erase(p.lru.back());
        p.lru.pop_back();
    }
}

void TWjQuery::pagedLoad(int page) const
{
    QSqlQuery q;
    Connection()->RunQuery(pagedPageSql(qint64(page) * m_pageSize, m_pageSize), q);
    QVector<QVector<QVariant>> rows;
    rows.reserve(m_pageSize);
    pagedRead(q, rows);
    pagedStore(page, std::move(rows));
}

// The page holding row `index`, which is the row `keyLit`, read from that row outwards
// along the index (the rows before it backwards, then the rest) instead of skipping
// every row before the page. False when the two reads do not give the page whole (the
// page reaches rows without a value in the order's column, or the list changed
// meanwhile): the caller then reads the page by its place.
bool TWjQuery::pagedLoadAround(int index, const QString &keyLit, const PagedAnchor &a) const
{
    const PagedState &p = *m_paged;
    const int page = index / m_pageSize;
    const int before = index - page * m_pageSize;
    // For example, with pages of 100 rows, index 250 and a total of 260: page 2, before 50, from
    // min(50, 10) = 10. Fifty rows are read backwards from the row, then ten from it on.
    const int from = int(qMin<qint64>(m_pageSize - before, p.total - index));
    TDBAction *db = Connection();
    QVector<QVector<QVariant>> rows;
    rows.reserve(m_pageSize);
    if (before > 0) {
        QSqlQuery q;
        db->RunQuery(QStringLiteral("select * from (%1) wj_a where %2 order by %3 limit %4")
                         .arg(p.base, a.before, pagedOrder(QStringLiteral("wj_a"), true), QString::number(before)),
                     q);
        pagedRead(q, rows);
        // Fewer rows than asked for means the reverse read ran short (rows without a value, or a
        // changed list), so the page is not kept.
        if (rows.size() != before)
            return false;
        // The reversed read returns the nearest row first; reversing puts the rows back in list
        // order.
        std::reverse(rows.begin(), rows.end());
    }
    QSqlQuery q;
    db->RunQuery(QStringLiteral("select * from (%1) wj_a where %2 order by %3 limit %4")
                     .arg(p.base, a.from, pagedOrder(QStringLiteral("wj_a")), QString::number(from)),
                 q);
    pagedRead(q, rows);
    // The page must be whole, and its row at `before` must be the wanted key.
    if (rows.size() != before + from || keyLiteral(rows[before].value(p.keyCol)) != keyLit)
        return false;
    pagedStore(page, std::move(rows));
    return true;
}

// The pointer points into a cached page and holds only until that page is evicted or the list is
// read again.
const QVector<QVariant> *TWjQuery::pagedRow(int row) const
{
    if (!m_paged || row < 0 || row >= m_paged->total)
        return nullptr;
    const int page = row / m_pageSize;
    auto it = m_paged->pages.find(page);
    if (it == m_paged->pages.end()) {
        try {
            pagedLoad(page);
        } catch (const std::exception &e) {
            // A grid painting a row must not fail; the cursor's own reads report errors.
            qWarning("%s", e.what());
            return nullptr;
        }
        it = m_paged->pages.find(page);
    } else if (m_paged->lru.front() != page) {
        m_paged->lru.remove(page);
        m_paged->lru.push_front(page);
    }
    const int i = row % m_pageSize;
    // A page shorter than expected, because the list shrank after it was counted, gives nullptr
    // for its missing rows.
    return i < it->second.size() ? &it->second[i] : nullptr;
}

void TWjQuery::pagedMoveTo(int index)
{
    if (m_paged->total == 0) {
        m_cur = -1;
        m_bof = m_eof = true;
        return;
    }
    // The index is clamped into the list. A missing page is loaded here, and its errors propagate
    // to the caller.
    m_cur = qBound(0, index, int(m_paged->total) - 1);
    const int page = m_cur / m_pageSize;
    if (m_paged->pages.find(page) == m_paged->pages.end())
        pagedLoad(page);  // errors of an explicit move are the caller's
    m_bof = m_eof = false;
    scrolled();
}

// Reads the row of `keyLit` for its values in the order's columns, then builds conditions on them.
// pred selects every row that comes before it in the list, for counting. before and from select
// the rows before it and from it on, for reads outward from the row; these are set only for a
// key-only order or a single-column order.
TWjQuery::PagedAnchor TWjQuery::pagedAnchor(const QString &keyLit) const
{
    PagedAnchor a;
    TDBAction *db = Connection();
    const TWjDialect &d = db->Dialect();
    const QString key = m_pagedKey;
    const QString &base = m_paged->base;
    const QList<PagedState::Term> &order = m_paged->order;
    // The wanted row's values of the order.
    QStringList cols;
    for (const PagedState::Term &t : order)
        cols << QStringLiteral("wj_x.") + WjSql::Ident(t.column);
    cols << QStringLiteral("wj_x.") + key;
    QSqlQuery q;
    db->RunQuery(QStringLiteral("select %1 from (%2) wj_x where wj_x.%3=%4").arg(cols.join(QLatin1Char(',')), base, key, keyLit), q);
    // An unknown key leaves the anchor with found false and every condition empty.
    if (!q.next())
        return a;
    a.found = true;
    QVector<QVariant> v;
    for (int i = 0; i < order.size(); ++i)
        v << normalise(q.value(i), QMetaType::Type(q.record().field(i).metaType().id()));
    q.finish();

    // A value as a literal of the statement.
    auto literal = [&](const QVariant &x, bool numeric) -> QString {
        if (x.typeId() == QMetaType::QDate)
            return db->DateStr(x.toDate());
        if (x.typeId() == QMetaType::QDateTime)
            return db->DateTimeStr(x.toDateTime());
        if (x.typeId() == QMetaType::LongLong || x.typeId() == QMetaType::Int)
            return QString::number(x.toLongLong());
        Currency c;
        if (numeric && Currency::TryParse(textOf(x), &c))
            return d.NumberLiteral(c.ToString());
        return TDBAction::QuotedStr(textOf(x));
    };
    const bool keyDesc = m_paged->keyDesc;
    if (order.isEmpty()) {
        // For example, with an ascending key and 42: before and pred are "wj_a.K<42" and from is
        // "wj_a.K>=42".
        a.pred = a.before = QStringLiteral("wj_a.%1%2%3").arg(key, keyDesc ? QStringLiteral(">") : QStringLiteral("<"), keyLit);
        a.from = QStringLiteral("wj_a.%1%2%3").arg(key, keyDesc ? QStringLiteral("<=") : QStringLiteral(">="), keyLit);
    } else if (order.size() == 1 && !order[0].numeric && order[0].desc == keyDesc && !v[0].isNull()) {
        // One column in the key's direction: a row-value comparison an index on the
        // column answers; rows without a value come before it where nulls lead.
        const PagedState::Term &t = order[0];
        // In ascending order nulls go where the database puts them by default; a descending term
        // puts them on the other side.
        const bool nullsFirst = t.desc ? !d.NullsSortFirst() : d.NullsSortFirst();
        const QString row = QStringLiteral("(wj_a.%1,wj_a.%2)").arg(WjSql::Ident(t.column), key);
        const QString at = QStringLiteral("(%1,%2)").arg(literal(v[0], false), keyLit);
        a.before = row + (t.desc ? QStringLiteral(">") : QStringLiteral("<")) + at;
        a.from = row + (t.desc ? QStringLiteral("<=") : QStringLiteral(">=")) + at;
        // The keyset conditions leave out rows without a value, while pred counts them when they
        // come first. A page reaching such rows therefore makes pagedLoadAround come up short.
        a.pred = nullsFirst ? QStringLiteral("(wj_a.%1 is null or %2)").arg(WjSql::Ident(t.column), a.before) : a.before;
    } else {
        // Earlier in the first term that differs, null values first or last as the
        // database orders them.
        QString pred = QStringLiteral("wj_a.%1%2%3").arg(key, keyDesc ? QStringLiteral(">") : QStringLiteral("<"), keyLit);
        // Built from the last term outward: a row comes earlier if it is earlier in term i, or
        // equal there and earlier in the later terms; the innermost test is on the key. With one
        // term A and an ascending key: "(A<a or (A=a and (K<k))))".
        for (int i = int(order.size()) - 1; i >= 0; --i) {
            const PagedState::Term &t = order[i];
            const QString col = QStringLiteral("wj_a.") + WjSql::Ident(t.column);
            const QString c = t.numeric ? d.NumericExpr(col) : col;
            const bool nullsFirst = t.desc ? !d.NullsSortFirst() : d.NullsSortFirst();
            QString before, same;
            if (v[i].isNull()) {
                // Where nulls lead, no row comes before a null by this term (1=0); where they
                // trail, every non-null row does.
                before = nullsFirst ? QStringLiteral("1=0") : QStringLiteral("%1 is not null").arg(col);
                same = QStringLiteral("%1 is null").arg(col);
            } else {
                const QString lit = t.numeric ? d.NumericExpr(literal(v[i], true)) : literal(v[i], false);
                before = QStringLiteral("%1%2%3").arg(c, t.desc ? QStringLiteral(">") : QStringLiteral("<"), lit);
                if (nullsFirst)
                    before = QStringLiteral("%1 is null or %2").arg(col, before);
                same = QStringLiteral("%1=%2").arg(c, lit);
            }
            pred = QStringLiteral("(%1 or (%2 and (%3)))").arg(before, same, pred);
        }
        a.pred = pred;
    }
    return a;
}

// The count of rows that precede the anchor is the row's 0-based index in the list.
int TWjQuery::pagedCountBefore(const PagedAnchor &a) const
{
    return int(Connection()->SelectValue(QStringLiteral("select count(*) from (%1) wj_a where %2").arg(m_paged->base, a.pred), 0).toLongLong());
}

// Gives -1 when the key is not in the list.
int TWjQuery::pagedPosition(const QString &keyLit) const
{
    const PagedAnchor a = pagedAnchor(keyLit);
    return a.found ? pagedCountBefore(a) : -1;
}

// The count statement is used only while the list's statement equals `sql`. An empty countSql
// clears the hint.
void TWjQuery::SetCountHint(const QString &sql, const QString &countSql)
{
    m_countFor = countSql.isEmpty() ? QString() : sql;
    m_countSql = countSql;
}

// The same statement keeps its parsed order, including one set by SortBy; any other statement has
// its order parsed anew. The cached pages and the columns are then dropped and the first page is
// read.
void TWjQuery::pagedOpen(const QString &keepKey, int keepRecNo)
{
    dropPending();
    TDBAction *db = Connection();
    if (m_paged && m_paged->sql != SQL)
        m_paged.reset();  // another statement: its own order
    if (!m_paged) {
        m_paged = std::make_unique<PagedState>();
        m_paged->sql = SQL;
        QStringList terms;
        splitOrder(SQL, &m_paged->base, &terms);
        bool keyGiven = false;
        for (const QString &t : std::as_const(terms)) {
            const PagedState::Term term = PagedState::ParseTerm(t);
            if (term.column.compare(m_pagedKey, Qt::CaseInsensitive) == 0) {
                keyGiven = true;
                m_paged->keyDesc = term.desc;
                break;  // the key orders every row: later terms change nothing
            }
            m_paged->order << term;
        }
        // Rows alike in the given order keep the order's direction among themselves.
        if (!keyGiven && !m_paged->order.isEmpty())
            m_paged->keyDesc = m_paged->order.first().desc;
    }
    PagedState &p = *m_paged;
    p.pages.clear();
    p.lru.clear();
    m_rows.clear();
    m_deleted.clear();
    m_fields.clear();
    m_types.clear();
    m_calc.clear();
    m_pagesRead = 0;
    // The first page tells the columns, and the count when it is the only one.
    p.total = m_pageSize;  // lets the first page load
    pagedLoad(0);
    const qint64 first = p.pages[0].size();
    const bool hinted = !m_countSql.isEmpty() && m_countFor == p.sql;
    // For example, pages of 100 rows and 37 rows read: the total is 37, with no count query.
    p.total = first < m_pageSize ? first
              : hinted           ? db->SelectValue(m_countSql, 0).toLongLong()
                                 : db->SelectValue(QStringLiteral("select count(*) from (%1) wj_l").arg(p.base), 0).toLongLong();
    p.keyCol = FieldIndex(m_pagedKey);
    if (p.keyCol < 0)
        throw EWjError(QStringLiteral("列表中没有关键字段 %1。").arg(m_pagedKey));
    m_active = true;
    int pos = p.total > 0 ? 0 : -1;
    if (!keepKey.isEmpty() && p.total > 0) {
        // Usually the row kept its place (an edit, an audit) or is the first (an add).
        const int old = qBound(0, keepRecNo - 1, int(p.total) - 1);
        const QVector<QVariant> *top = pagedRow(0);
        PagedAnchor a;
        // The anchor also counts the row's place and, for a simple order, lets its page be read
        // outward from the row.
        if (old >= m_pageSize)  // below the first page: counted and read from the row where the order allows
            a = pagedAnchor(keepKey);
        if (top && keyLiteral(top->value(p.keyCol)) == keepKey) {
            pos = 0;
        } else if (!a.before.isEmpty()) {
            pos = pagedCountBefore(a);
            if (pos >= m_pageSize)
                pagedLoadAround(pos, keepKey, a);
        } else if (old >= m_pageSize && !a.found) {
            pos = -1;
        } else {
            const QVector<QVariant> *r = pagedRow(old);
            // Within the first page, the row is looked for at its old index; otherwise its place
            // is counted.
            pos = r && keyLiteral(r->value(p.keyCol)) == keepKey ? old : a.found ? pagedCountBefore(a) : pagedPosition(keepKey);
        }
        if (pos < 0)  // gone: the row now in its place
            pos = old;
    }
    m_cur = pos;
    if (pos >= 0)
        pagedRow(pos);
    // bof holds on the first row and on an empty list, and eof only on an empty list.
    m_bof = pos <= 0;
    m_eof = p.total == 0;
    emit RowsReset();
    emit AfterOpen();
    scrolled();
}

// Gives one amount per named field, in the given order, and raises for an unknown field. A fully
// read in-memory list is summed from its rows, skipping values that ToCurrency rejects. Otherwise
// the database sums the whole statement, without its order in a paged list.
QList<Currency> TWjQuery::Sums(const QStringList &fields) const
{
    QList<Currency> r;
    if (fields.isEmpty())
        return r;
    QVector<int> cols;
    for (const QString &f : fields) {
        const int c = FieldIndex(f);
        if (c < 0)
            throw EWjError(QStringLiteral("数据集中没有字段 %1").arg(f));
        cols << c;
    }
    if (!m_paged && !m_pending) {
        for (int c : std::as_const(cols)) {
            Currency sum;
            for (const Row &row : m_rows) {
                Currency v;
                if (WjFieldKind::ToCurrency(row.values.value(c), &v))
                    sum += v;
            }
            r << sum;
        }
        return r;
    }
    TDBAction *db = Connection();
    QStringList exprs;
    for (int c : std::as_const(cols)) {
        // An amount the list carries exactly as an integer (<field>_Raw) is summed there.
        const int raw = FieldIndex(FieldName(c) + QStringLiteral("_Raw"));
        // Other amounts are summed through the dialect's raw-sum expression, which, like the _Raw
        // column, gives the total in ten-thousandths.
        exprs << (raw >= 0 ? QStringLiteral("sum(wj_l.%1)").arg(WjSql::Ident(FieldName(raw)))
                           : db->Dialect().SumRawExpr(QStringLiteral("wj_l.") + WjSql::Ident(FieldName(c))));
    }
    QSqlQuery q;
    db->RunQuery(QStringLiteral("select %1 from (%2) wj_l").arg(exprs.join(QLatin1Char(',')), m_paged ? m_paged->base : SQL), q);
    const bool row = q.next();
    for (int i = 0; i < cols.size(); ++i) {
        const QVariant v = row ? q.value(i) : QVariant();
        // The raw sum is a whole number of ten-thousandths (PostgreSQL hands it over as
        // numeric text, possibly with a zero fraction).
        QString t = v.isNull() ? QString() : v.toString();
        // For example, "123450000.0000" is cut to "123450000" before it is parsed. A null or
        // unreadable sum gives a default Currency.
        if (const int dot = t.indexOf(QLatin1Char('.')); dot >= 0)
            t.truncate(dot);
        bool ok = false;
        const qint64 raw = t.toLongLong(&ok);
        r << (ok ? Currency::FromRaw(raw) : Currency());
    }
    return r;
}
