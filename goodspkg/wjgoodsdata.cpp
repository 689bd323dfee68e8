/*
 * Holds the goods rules that span several tables: which columns refer to a goods, whether it may
 * be deleted, and how two goods of one name become one. References() drives the rest: UsedBy walks
 * its non-owned entries, DeleteGoods removes the owned ones, Merge repoints all of them.
 * DeleteGoods and Merge each run in a TWjTransaction and return a refusal sentence for the cases
 * they check.
 */
#include "wjgoodsdata.h"
#include "wjdbaction.h"
#include "wjerror.h"

namespace WjGoodsData {

namespace {
// Returns the checked key or fills *refusal; on a refusal the result is "", so callers test
// refusal, not the result. A blank entry gets "请输入…！", a non-integer the EWjError's message;
// refusal must not be null.
QString normalisedKey(const QString &text, const QString &caption, QString *refusal)
{
    if (text.trimmed().isEmpty()) {
        *refusal = QStringLiteral("请输入%1！").arg(caption);
        return {};
    }
    try {
        return WjSql::CheckInteger(text, caption);
    } catch (const EWjError &e) {
        *refusal = e.Message();
        return {};
    }
}

// False when the select yields no row, since SelectValue then gives its default 0.
bool hasRow(TDBAction &db, const QString &table, const QString &column, const QString &key)
{
    // The first row is enough; every goods column has an index.
    return db.SelectValue(QStringLiteral("select 1 from %1 where %2=%3 limit 1").arg(table, column, key), 0).toInt() == 1;
}
} // namespace

const QList<Reference> &References()
{
    // Built once on first use; its order is the order of the captions UsedBy returns.
    static const QList<Reference> refs{
        {QStringLiteral("Yw_InDetail"), QStringLiteral("GoodsId_In"), QStringLiteral("进货单"), false},
        {QStringLiteral("Yw_SaDetail"), QStringLiteral("GoodsId_Sa"), QStringLiteral("销售单"), false},
        {QStringLiteral("Yw_ThDetail"), QStringLiteral("GoodsId_Th"), QStringLiteral("退货单"), false},
        {QStringLiteral("Yw_ScDetail"), QStringLiteral("GoodsId_Sc"), QStringLiteral("生产单"), false},
        {QStringLiteral("Yw_KcData"), QStringLiteral("GoodsId_Kc"), QStringLiteral("库存资料"), false},
        {QStringLiteral("Yw_Pos_SaDetail"), QStringLiteral("GoodsId_Sa"), QStringLiteral("前台销售单"), false},
        {QStringLiteral("Yw_Pos_SaDetailTmp"), QStringLiteral("GoodsId_Sa"), QStringLiteral("前台未结小票"), false},
        {QStringLiteral("Yw_Pos_GdDetail"), QStringLiteral("GoodsId_Sa"), QStringLiteral("前台挂单"), false},
        {QStringLiteral("Jb_Goods_Tm"), QStringLiteral("GoodsId"), QStringLiteral("条形码"), true},
        {QStringLiteral("Jb_Goods_Kh"), QStringLiteral("GoodsId_Kh"), QStringLiteral("客户/供应商商品定义"), true},
    };
    return refs;
}

QStringList UsedBy(TDBAction &db, const QString &goodsId)
{
    const QString key = WjSql::CheckInteger(goodsId, QStringLiteral("商品"));
    QStringList r;
    for (const Reference &ref : References())
        if (!ref.owned && hasRow(db, ref.table, ref.column, key))
            r << ref.caption;
    return r;
}

QString UsedByMessage(const QStringList &usedBy)
{
    return QStringLiteral("该商品已用于%1，不能删除！").arg(usedBy.join(QStringLiteral("、")));
}

QString DeleteGoods(TDBAction &db, const QString &goodsId)
{
    const QString key = WjSql::CheckInteger(goodsId, QStringLiteral("商品"));
    // Any return before Commit leaves the transaction uncommitted; a goods already gone returns ""
    // just as a deleted one does.
    TWjTransaction tr(db);
    // The goods row first: no posting of this goods runs meanwhile, and a goods another
    // workstation deleted already is not looked at again.
    if (db.ExecuteCount(QStringLiteral("delete from Jb_Goods where Goods_Id=") + key) == 0)
        return {};
    const QStringList used = UsedBy(db, key);
    if (!used.isEmpty())
        return UsedByMessage(used);  // rolled back
    // Only owned rows are removed here; any document or stock row would have stopped the deletion
    // above.
    for (const Reference &ref : References())
        if (ref.owned)
            db.ExecuteSQL(QStringLiteral("delete from %1 where %2=%3").arg(ref.table, ref.column, key));
    tr.Commit();
    return {};
}

QString DuplicatesSql(const QStringList &typeKeys)
{
    // An empty key list leaves the where out, so every goods is grouped. Example: keys "3", "7"
    // give " where TypeId_Goods in (3,7)"; a non-integer key throws.
    QString where;
    if (!typeKeys.isEmpty()) {
        QStringList keys;
        for (const QString &k : typeKeys)
            keys << WjSql::CheckInteger(k, QStringLiteral("商品类型"));
        where = QStringLiteral(" where TypeId_Goods in (%1)").arg(keys.join(QLatin1Char(',')));
    }
    return QStringLiteral("select GoodsName, count(*) as ZS from Jb_Goods%1 group by GoodsName having count(*)>1 order by GoodsName")
        .arg(where);
}

QString CheckKeys(const QString &keep, const QString &merge)
{
    QString refusal;
    // Keep is checked first, so when both keys are bad only its refusal is shown.
    const QString k = normalisedKey(keep, QStringLiteral("保留的商品ID"), &refusal);
    if (!refusal.isEmpty())
        return refusal;
    const QString m = normalisedKey(merge, QStringLiteral("合并的商品ID"), &refusal);
    if (!refusal.isEmpty())
        return refusal;
    if (k == m)
        return QStringLiteral("保留的商品与合并的商品不能是同一个商品！");
    return {};
}

QString Merge(TDBAction &db, const QString &keep, const QString &merge)
{
    if (const QString refusal = CheckKeys(keep, merge); !refusal.isEmpty())
        return refusal;
    const QString k = WjSql::CheckInteger(keep);
    const QString m = WjSql::CheckInteger(merge);

    TWjTransaction tr(db);
    // Both goods locked, in key order, before anything moves; neither may be gone.
    TWjQuery found;
    // Locking in Goods_Id order makes two merges of the same pair take their locks in the same
    // order. A key missing from the result returns before Commit.
    db.SelectTable(QStringLiteral("select Goods_Id from Jb_Goods where Goods_Id in (%1,%2) order by Goods_Id%3")
                       .arg(k, m, db.Dialect().ForUpdate()),
                   found);
    QStringList present;
    for (found.First(); !found.Eof(); found.Next())
        present << found.Fields(0).AsString();
    for (const QString &key : {k, m})
        if (!present.contains(key))
            return QStringLiteral("没有ID为%1的商品！").arg(key);

    // What the kept goods has already stays; the merged goods' duplicates go.
    db.ExecuteSQL(QStringLiteral("delete from Jb_Goods_Tm where GoodsId=%1 and Unit_Flag in "
                                 "(select t.Unit_Flag from Jb_Goods_Tm t where t.GoodsId=%2)")
                      .arg(m, k));
    // A partner price of the merged goods goes where the kept goods has one for the same ObjType
    // and ObjId. Both duplicate deletions run before the repointing below, so the kept goods is
    // not left with two barcodes for one Unit_Flag or two prices for one partner.
    db.ExecuteSQL(QStringLiteral("delete from Jb_Goods_Kh where GoodsId_Kh=%1 and exists (select 1 from Jb_Goods_Kh h "
                                 "where h.GoodsId_Kh=%2 and h.ObjType=Jb_Goods_Kh.ObjType and h.ObjId=Jb_Goods_Kh.ObjId)")
                      .arg(m, k));
    // Every entry is repointed, owned or not, so the merged goods' remaining barcodes and prices
    // move along with its documents.
    for (const Reference &ref : References())
        db.ExecuteSQL(QStringLiteral("update %1 set %2=%3 where %2=%4").arg(ref.table, ref.column, k, m));
    // Runs while the merged row still exists, since the subqueries read its dates; max keeps the
    // later of each pair.
    db.ExecuteSQL(QStringLiteral("update Jb_Goods set LastIn_Date=(select max(d.LastIn_Date) from Jb_Goods d where d.Goods_Id in (%1,%2)), "
                                 "LastSa_Date=(select max(d.LastSa_Date) from Jb_Goods d where d.Goods_Id in (%1,%2)) where Goods_Id=%1")
                      .arg(k, m));
    db.ExecuteSQL(QStringLiteral("delete from Jb_Goods where Goods_Id=") + m);
    tr.Commit();
    return {};
}

} // namespace WjGoodsData
