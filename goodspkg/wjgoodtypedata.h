// The goods type table (Jb_GoodsType) without widgets: goods numbers made from a type,
// and a tree table read in one query. TWjBx_GoodType (wjbx_goodtype.h) offers these to
// the windows and fills its tree view from ReadTree; TWjBx_Bmjg does the same for the
// departments.
//
//   DoOfGoodsNo(flag, key)  flag "0": the next number of the type, NoType followed by
//                           CurNo + 1 in at least three digits (BJ007, BJ1234), nothing
//                           written; any other flag: CurNo + 1 is stored, returns "1".
//                           Both read CurNo afresh (locked when inside a transaction)
//   GetZeroNumber(w, n)     n left-padded with "0" to w characters
//   UpdateGoodsNo(key)      renumbers the type's goods 001, 002, ... in row order and sets
//                           CurNo to their count, in one transaction
//   ReadTree(table, text)   every row of a self-referencing table (MeId, ParentId 0 at the
//                           top), in one query, depth first from the top level with the
//                           siblings in the order the database returns them; each with the
//                           index of its parent in the list (-1 at the top). Rows that do
//                           not hang from the top (a missing parent, a cycle) are left out.
//
// Type keys are validated as integers before they enter a statement.
#pragma once
#include "goodscoreglobal.h"

#include <QList>
#include <QString>

struct TWjTreeRow
{
    qint64 id;
    int parent;  // index of the parent row in the list; -1 at the top level
    QString text;
};

class GOODSCORE_EXPORT TWjGoodTypeData
{
public:
    static QString DoOfGoodsNo(const QString &flag, const QString &typeKey);
    static QString GetZeroNumber(int width, qint64 number);
    static void UpdateGoodsNo(const QString &typeKey);
    static QList<TWjTreeRow> ReadTree(const QString &table, const QString &textField);
};
