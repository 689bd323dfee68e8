// WjGoodsData: the rules behind the goods list and the goods consolidation (no widgets).
//
//   References()        every column of the database that holds a goods key, with what
//                       its rows are: documents and stock rows (they keep a goods from
//                       being deleted) or rows the goods owns (barcodes, partner prices)
//   UsedBy(db, id)      the captions of the documents and stock rows that refer to the
//                       goods, in the order of References(); empty: it may be deleted
//   DeleteGoods(db, id) deletes the goods with its barcodes and partner prices in one
//                       transaction that checks UsedBy again; "" when deleted, else the
//                       refusal (nothing changed)
//   DuplicatesSql(types)  the names held by more than one goods (GoodsName, ZS), all
//                       goods or those of the given type keys
//   Merge(db, keep, merge)  moves everything that refers to goods `merge` to goods
//                       `keep` and deletes `merge`, in one transaction. Keys are checked
//                       first (empty, not a whole number, the same twice, no such goods:
//                       refused with a sentence naming it). A barcode of `merge` is
//                       dropped only where `keep` already has one for that unit, a
//                       partner price only where `keep` already has one for that
//                       partner; every other row follows the kept goods, and its last
//                       purchase and sale dates become the later of the two. Returns ""
//                       when merged, else the refusal (nothing changed).
#pragma once
#include "goodscoreglobal.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDBAction;

namespace WjGoodsData {

struct Reference
{
    QString table;
    QString column;
    QString caption;  // what a user calls the rows
    bool owned;       // belongs to the goods: goes with it (delete, merge)
};

GOODSCORE_EXPORT const QList<Reference> &References();
GOODSCORE_EXPORT QStringList UsedBy(TDBAction &db, const QString &goodsId);
GOODSCORE_EXPORT QString UsedByMessage(const QStringList &usedBy);
GOODSCORE_EXPORT QString DeleteGoods(TDBAction &db, const QString &goodsId);

GOODSCORE_EXPORT QString DuplicatesSql(const QStringList &typeKeys = {});
// "" when both keys are whole numbers and differ, else the refusal.
GOODSCORE_EXPORT QString CheckKeys(const QString &keep, const QString &merge);
GOODSCORE_EXPORT QString Merge(TDBAction &db, const QString &keep, const QString &merge);

} // namespace WjGoodsData
