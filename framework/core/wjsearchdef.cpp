#include "wjsearchdef.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjinifile.h"
#include "wjpath.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The goods texts the text indexes hold: the goods' column, its column in the embedded
// database's index, its number in the server's counts (Jb_Goods_TextNum.Wj_Col).
struct GoodsTextColumn
{
    QLatin1String column, indexed;
    int num;
};
constexpr GoodsTextColumn kGoodsText[] = {{QLatin1String("GoodsName"), QLatin1String("Wj_Name"), 1},
                                          {QLatin1String("GoodsNo"), QLatin1String("Wj_No"), 2},
                                          {QLatin1String("PyNo"), QLatin1String("Wj_Py"), 3},
                                          {QLatin1String("Depart"), QLatin1String("Wj_Depart"), 4}};

// What a text condition asks, read from its operator in this order.
enum class TextOp { Different, Prefix, Contains, Equal };
TextOp textOp(const TWjSearchCondition &c)
{
    if (c.op == QLatin1String("<>"))
        return TextOp::Different;
    if (c.op == QStringLiteral("开头是"))
        return TextOp::Prefix;
    if (c.op == QStringLiteral("包含") || c.fuzzy)
        return TextOp::Contains;
    return TextOp::Equal;
}

// A text condition on `col`: the value is literal (no wildcards of its own); for a
// prefix or contains, A-Z match either case.
QString textCondition(const QString &col, const TWjSearchCondition &c, const TDBAction &db)
{
    switch (textOp(c)) {
    case TextOp::Different:
        return col + QStringLiteral("<>") + TDBAction::QuotedStr(c.value);
    case TextOp::Prefix:
        return db.Dialect().LikeCondition(col, c.value, false);
    case TextOp::Contains:
        return db.Dialect().LikeCondition(col, c.value, true);
    case TextOp::Equal:
        break;
    }
    return col + QLatin1Char('=') + TDBAction::QuotedStr(c.value);
}

QString asciiLower(const QString &v)
{
    QString r = v;
    for (QChar &c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return r;
}

bool isServer(const TDBAction &db)
{
    return db.Dialect().Name() == QLatin1String("postgres");
}

// The value as the indexes take it: A-Z folded, in characters (code points).
QList<uint> indexedValue(const TWjSearchCondition &c)
{
    return asciiLower(c.value).toUcs4();
}

// The pieces of the value the server's pieces index (wj_text_grams) looks up: the value
// itself up to three characters, else every distinct three-character piece of it.
QStringList gramsOf(const TWjSearchCondition &c)
{
    const QList<uint> v = indexedValue(c);
    const auto piece = [&](qsizetype from, qsizetype n) { return QString::fromUcs4(reinterpret_cast<const char32_t *>(v.constData() + from), n); };
    if (v.size() <= 3)
        return {piece(0, v.size())};
    QStringList grams;
    for (qsizetype i = 0; i + 3 <= v.size(); ++i)
        if (!grams.contains(piece(i, 3)))
            grams << piece(i, 3);
    return grams;
}

QString quotedList(QStringList values)
{
    for (QString &v : values)
        v = TDBAction::QuotedStr(v);
    return values.join(QLatin1Char(','));
}

// The goods the pieces index finds for the value, "like" deciding.
QString gramCondition(const QString &col, const TWjSearchCondition &c, const TDBAction &db)
{
    // The expression as the indexes IX_Jb_Goods_Grams_* hold it.
    return QStringLiteral("wj_text_grams(lower((%1) collate \"C\")) @> array[%2] and %3")
        .arg(col, quotedList(gramsOf(c)), textCondition(col, c, db));
}

// The kept number of goods holding `gram` in the text numbered `num` (0 with '': all goods).
QString keptCountSql(int num, const QString &gram)
{
    return QStringLiteral("select coalesce(sum(Wj_Num), 0) from Jb_Goods_TextNum where Wj_Col = %1 and Wj_Gram = %2")
        .arg(QString::number(num), TDBAction::QuotedStr(gram));
}

// How many goods at most hold the value in the text numbered `num`: the fewest that
// hold one of its pieces (exact for a value of up to three characters).
qint64 gramBound(int num, const QStringList &grams, const TDBAction &db)
{
    QSqlQuery q(db.Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select count(*), coalesce(min(Wj_Num), 0) from Jb_Goods_TextNum where Wj_Col = %1 and Wj_Gram in (%2)")
                    .arg(QString::number(num), quotedList(grams)))
        || !q.next())
        return 0;
    return q.value(0).toLongLong() < grams.size() ? 0 : q.value(1).toLongLong();
}
} // namespace

QStringList TWjSearchDef::Items(const QString &fileName)
{
    const TIniFile ini(WjPath::Prog(fileName));
    QStringList r;
    for (const auto &kv : ini.ReadSectionValues(QStringLiteral("数据库定义")))
        if (!kv.second.trimmed().isEmpty())
            r << kv.second.trimmed();
    return r;
}

bool TWjSearchDef::Load(const QString &item, const QString &fileName)
{
    const TIniFile ini(WjPath::Prog(fileName));
    if (!ini.SectionExists(item))
        return false;
    Item = item;
    Sql = ini.ReadString(item, QStringLiteral("SQL"));
    Where = ini.ReadString(item, QStringLiteral("Where"));
    OrderBy = ini.ReadString(item, QStringLiteral("OrderBy"));
    TextIndex = ini.ReadString(item, QStringLiteral("TextIndex")).trimmed();
    Fuzzy = ini.ValueExists(item, QStringLiteral("Fuzzy")) ? (ini.ReadString(item, QStringLiteral("Fuzzy")).trimmed() == QLatin1String("1") ? 1 : 0) : -1;
    Fields.clear();
    for (const auto &kv : ini.ReadSectionValues(item)) {
        if (!kv.first.startsWith(QLatin1String("Field"), Qt::CaseInsensitive))
            continue;
        const QStringList p = kv.second.split(QLatin1Char(','));
        TWjSearchField f;
        f.column = p.value(0).trimmed();
        f.caption = p.value(1, f.column).trimmed();
        const QString k = p.value(2, QStringLiteral("T")).trimmed().toUpper();
        f.kind = k == QLatin1String("N") ? TWjSearchField::Number : k == QLatin1String("D") ? TWjSearchField::Date : TWjSearchField::Text;
        if (!f.column.isEmpty())
            Fields << f;
    }
    // The user's order first; fields it does not name keep their place after them.
    const TIniFile order(WjPath::Prog(OrderFile()));
    const QStringList wanted = order.ReadString(item, QStringLiteral("Order")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!wanted.isEmpty()) {
        QList<TWjSearchField> sorted;
        for (const QString &w : wanted)
            for (int i = 0; i < Fields.size(); ++i)
                if (Fields[i].column.compare(w.trimmed(), Qt::CaseInsensitive) == 0) {
                    sorted << Fields.takeAt(i);
                    break;
                }
        Fields = sorted + Fields;
    }
    return !Sql.isEmpty();
}

void TWjSearchDef::SaveFieldOrder(const QString &item, const QStringList &columns)
{
    TIniFile order(WjPath::Prog(OrderFile()));
    order.WriteString(item, QStringLiteral("Order"), columns.join(QLatin1Char(',')));
}

QStringList TWjSearchDef::Operators(TWjSearchField::Kind kind)
{
    switch (kind) {
    case TWjSearchField::Text:
        return {QStringLiteral("="), QStringLiteral("包含"), QStringLiteral("开头是"), QStringLiteral("<>")};
    case TWjSearchField::Number:
        return {QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<>")};
    case TWjSearchField::Date:
        return {QStringLiteral("至")};
    }
    return {};
}

QString TWjSearchDef::condition(const TWjSearchCondition &c, const TDBAction &db) const
{
    if (c.field < 0 || c.field >= Fields.size())
        return {};
    const TWjSearchField &f = Fields[c.field];
    // The column comes from the file; it may be qualified ("h.In_Date") but is never user text.
    const QString col = f.column;
    switch (f.kind) {
    case TWjSearchField::Date: {
        QStringList parts;
        if (c.from.isValid())
            parts << col + QStringLiteral(">=") + db.DateStr(c.from);
        if (c.to.isValid())  // the whole last day, whether the column holds a time or not
            parts << col + QStringLiteral("<") + db.DateStr(c.to.addDays(1));
        return parts.join(QStringLiteral(" and "));
    }
    case TWjSearchField::Number: {
        if (c.value.trimmed().isEmpty())
            return {};
        const QString op = Operators(TWjSearchField::Number).contains(c.op) ? c.op : QStringLiteral("=");
        // Compared as numbers also where the column holds exact decimal text (SQLite's
        // money columns and computed amounts), which would otherwise compare as text.
        return QStringLiteral("cast(%1 as numeric)").arg(col) + op + WjSql::CheckNumber(c.value, f.caption);
    }
    case TWjSearchField::Text: {
        if (c.value.isEmpty())
            return {};
        // The goods' type name comes from the type table: the few types that match are
        // found there and the goods by their type key (an index), instead of the name
        // being looked up for every goods. Every condition here is false on an empty
        // name, as the type's absence gives, so the rows are the same.
        if (goodsRows() && col.compare(QLatin1String("TypeName"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("TypeId_Goods in (select t.MeId from Jb_GoodsType t where %1)")
                .arg(textCondition(QStringLiteral("t.TypeName"), c, db));
        // On the server the pieces index finds the goods of a value few goods hold. A
        // value many hold is found sooner by reading the goods in key order (a list's
        // first screen is its first goods); the planner cannot tell the two apart, as
        // it takes the pieces and the "like" for independent conditions.
        if (const int t = isServer(db) ? goodsText(c) : -1; t >= 0 && gramBound(kGoodsText[t].num, gramsOf(c), db) <= GramIndexBound)
            return gramCondition(col, c, db);
        return textCondition(col, c, db);
    }
    }
    return {};
}

bool TWjSearchDef::goodsRows() const
{
    return TextIndex.compare(QLatin1String("Jb_Goods"), Qt::CaseInsensitive) == 0;
}

int TWjSearchDef::goodsText(const TWjSearchCondition &c) const
{
    if (!goodsRows() || c.field < 0 || c.field >= Fields.size() || Fields[c.field].kind != TWjSearchField::Text
        || c.value.isEmpty() || textOp(c) != TextOp::Contains)
        return -1;
    for (int i = 0; i < int(std::size(kGoodsText)); ++i)
        if (Fields[c.field].column.compare(kGoodsText[i].column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TWjSearchDef::textMatch(const TWjSearchCondition &c, const TDBAction &db, QString *table, QString *match) const
{
    const int t = db.Dialect().Name() == QLatin1String("sqlite") ? goodsText(c) : -1;
    if (t < 0)
        return false;
    // A-Z folded as the index holds the texts. Three characters or more: the phrase of
    // the value's trigrams; fewer: the one word (hex of the UTF-8) of the gram index.
    const QString v = asciiLower(c.value);
    if (indexedValue(c).size() >= 3) {
        *table = QStringLiteral("Jb_Goods_Tri");
        *match = QStringLiteral("%1 : \"%2\"").arg(kGoodsText[t].indexed, QString(v).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    } else {
        *table = QStringLiteral("Jb_Goods_Gram");
        *match = QStringLiteral("%1 : \"%2\"").arg(kGoodsText[t].indexed, QString::fromLatin1(v.toUtf8().toHex().toUpper()));
    }
    return true;
}

QString TWjSearchDef::BuildSql(const QList<TWjSearchCondition> &cs, const TDBAction &db) const
{
    // The first condition the goods text index answers drives the statement: its rows
    // come from the index in key order, joined to the item's own statement.
    int indexed = -1;
    QString table, match;
    for (int i = 0; i < cs.size() && indexed < 0; ++i)
        if (textMatch(cs[i], db, &table, &match))
            indexed = i;
    QStringList columns;
    if (indexed >= 0) {
        // The item's columns, its key taken from the index (so the key order is the
        // index's own and no row is sorted).
        QSqlQuery q(db.Database());
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("select * from (%1) wj_c limit 0").arg(Sql))) {
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                if (rec.fieldName(i).compare(QLatin1String("Goods_Id"), Qt::CaseInsensitive) != 0)
                    columns << QStringLiteral("wj_g.") + WjSql::Ident(rec.fieldName(i));
        }
        if (columns.isEmpty())
            indexed = -1;
    }
    QStringList parts;
    if (indexed >= 0)
        parts << QStringLiteral("wj_t.%1 match %2").arg(table, TDBAction::QuotedStr(match));
    if (!Where.trimmed().isEmpty())
        parts << QLatin1Char('(') + Where + QLatin1Char(')');
    for (int i = 0; i < cs.size(); ++i) {
        if (i == indexed)
            continue;
        const QString p = condition(cs[i], db);
        if (!p.isEmpty())
            parts << QLatin1Char('(') + p + QLatin1Char(')');
    }
    QString sql = Sql;
    if (indexed >= 0)
        sql = QStringLiteral("select wj_t.rowid as Goods_Id, %1 from %2 wj_t join (%3) wj_g on wj_g.Goods_Id = wj_t.rowid")
                  .arg(columns.join(QLatin1Char(',')), table, Sql);
    if (!parts.isEmpty())
        sql += (indexed < 0 && Sql.contains(QLatin1String(" where "), Qt::CaseInsensitive) ? QStringLiteral(" and ") : QStringLiteral(" where "))
               + parts.join(QStringLiteral(" and "));
    if (!OrderBy.trimmed().isEmpty())
        sql += QStringLiteral(" order by ") + OrderBy;
    return sql;
}

QString TWjSearchDef::CountSql(const QList<TWjSearchCondition> &cs, const TDBAction &db) const
{
    // The indexes alone count the rows when their condition is the only one: the item's
    // rows are the goods, one each.
    int given = 0;
    for (const TWjSearchCondition &c : cs)
        if (!condition(c, db).isEmpty())
            ++given;
    if (given > 1 || !Where.trimmed().isEmpty() || Sql.contains(QLatin1String(" where "), Qt::CaseInsensitive))
        return {};
    // The server keeps the number of goods: a whole list's count without reading them.
    if (given == 0)
        return isServer(db) && goodsRows() ? keptCountSql(0, QString()) : QString();
    QString table, match;
    for (const TWjSearchCondition &c : cs) {
        if (textMatch(c, db, &table, &match))
            return QStringLiteral("select count(*) from %1 where %1 match %2").arg(table, TDBAction::QuotedStr(match));
        // The server counts the goods holding a value of up to three characters, and
        // counts a longer value's goods through the pieces index.
        const int t = isServer(db) ? goodsText(c) : -1;
        if (t >= 0 && indexedValue(c).size() <= 3)
            return keptCountSql(kGoodsText[t].num, gramsOf(c).constFirst());
        if (t >= 0)
            return QStringLiteral("select count(*) from Jb_Goods where ") + gramCondition(Fields[c.field].column, c, db);
    }
    return {};
}

QString TWjSearchDef::BuildSql(const TWjSearchCondition &c, const TDBAction &db) const
{
    return BuildSql(QList<TWjSearchCondition>{c}, db);
}
