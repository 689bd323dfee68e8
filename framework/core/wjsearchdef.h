// List searches as ".\sys\Mainsearch.ini" defines them (the file documents its format):
//   [数据库定义]  Item1..ItemN = search item names, in order
//   [<item>]     SQL = the list statement; Where = a fixed condition (optional);
//                OrderBy = the order (optional);
//                Field1..FieldN = column,caption,kind  (kind T text, N number, D date)
//                Fuzzy = 1: "模糊" is ticked when the item is chosen (optional)
//                TextIndex = Jb_Goods: the rows are the goods, one each, keyed by
//                Goods_Id, TypeName their type's name; "包含" on a goods name,
//                number, pinyin code or 规格 (Depart) is then answered by the goods
//                text indexes (the embedded database's full-text tables, the server's
//                pieces index and counts), and a condition on TypeName finds the
//                types first (optional)
// The order in which a user wants the fields offered is kept apart, per item, in
// ".\Sys\SearchOrder.ini" ([<item>] Order = column,column,...); Load applies it.
// BuildSql turns one condition into the statement: text values are quoted, numbers
// validated, dates written as date literals of the connected database. For text,
// "包含" and "开头是" (and "=" with fuzzy) take the value literally, '%', '_' and '\'
// included, and letters A-Z match either case, on every database; "=" and "<>"
// compare exactly.
#pragma once
#include "wjglobal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TDBAction;

struct WJCORE_EXPORT TWjSearchField
{
    enum Kind { Text, Number, Date };
    QString column;
    QString caption;
    Kind kind = Text;
};

struct WJCORE_EXPORT TWjSearchCondition
{
    int field = -1;           // index into Fields; -1: no condition
    QString op;               // one of Operators(kind)
    QString value;
    QDate from, to;           // date range (inclusive)
    bool fuzzy = false;       // text "=" matches anywhere in the column
};

class WJCORE_EXPORT TWjSearchDef
{
public:
    static QString DefaultFile() { return QStringLiteral(".\\sys\\Mainsearch.ini"); }
    // Names of the search items of the file.
    static QStringList Items(const QString &fileName = DefaultFile());
    // false when the item is not in the file.
    bool Load(const QString &item, const QString &fileName = DefaultFile());

    QString Item;
    QString Sql;
    QString Where;
    QString OrderBy;
    QString TextIndex;
    int Fuzzy = -1;  // the item's default for fuzzy matching: 1, 0, or -1 when it gives none
    QList<TWjSearchField> Fields;

    // The user's order of the item's fields (columns), kept for the next Load.
    static QString OrderFile() { return QStringLiteral(".\\Sys\\SearchOrder.ini"); }
    static void SaveFieldOrder(const QString &item, const QStringList &columns);

    // On the server, "包含" on a goods text goes through the pieces index when at most
    // this many goods may hold the value; above it the goods are read in key order.
    static inline qint64 GramIndexBound = 20000;

    static QStringList Operators(TWjSearchField::Kind kind);
    // The statement for the condition (raises EWjError for a number that is not one).
    QString BuildSql(const TWjSearchCondition &c, const TDBAction &db) const;
    // Several conditions joined with "and".
    QString BuildSql(const QList<TWjSearchCondition> &cs, const TDBAction &db) const;
    // A cheaper statement counting the rows of BuildSql(cs), or empty when there is none.
    QString CountSql(const QList<TWjSearchCondition> &cs, const TDBAction &db) const;

private:
    bool goodsRows() const;  // TextIndex=Jb_Goods
    // The goods text (0..3) a "包含" condition searches, or -1 when the text indexes
    // do not hold it.
    int goodsText(const TWjSearchCondition &c) const;
    bool textMatch(const TWjSearchCondition &c, const TDBAction &db, QString *table, QString *match) const;
    QString condition(const TWjSearchCondition &c, const TDBAction &db) const;
};
