/*
 * Implements the rule functions as SQL over a TDBAction, in three groups: stock rows in Yw_KcData,
 * invoice price raising for reimbursement, and delivery checks on Yw_Shgl. Batch conditions go
 * through SameBatch, so a null Pc and an empty one match alike. OverwriteStockRow and
 * RaiseInvoicePrices open their own TWjTransaction and commit at the end. LockGoods and
 * DeliveryRefusal only take row locks, which last as long as the caller's transaction.
 */
#include "wjjxcrule_bx.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"

#include <algorithm>

namespace WjJxcRule {

// ---- stock rows ----

QString SameBatch(const QString &pc, const QString &column)
{
    // For pc "A1" this gives coalesce(Pc,'')='A1', and for an empty pc it matches rows whose Pc is
    // null or empty.
    return QStringLiteral("coalesce(%1,'')=%2").arg(WjSql::Ident(column), TDBAction::QuotedStr(pc));
}

qint64 FindStockRow(TDBAction &db, qint64 goods, const QString &pc, qint64 except)
{
    return db.SelectValue(QStringLiteral("select KcData_Id from Yw_KcData where GoodsId_Kc=%1 and %2 and KcData_Id<>%3 order by KcData_Id")
                              .arg(QString::number(goods), SameBatch(pc), QString::number(except)),
                          0)
        .toLongLong();
}

QStringList BatchesOf(TDBAction &db, qint64 goods)
{
    QStringList r;
    TWjQuery q;
    // Grouping on coalesce(Pc,'') lists null and empty Pc once, as the empty code, which the loop
    // then drops. order by 1 sorts the codes as text.
    db.SelectTable(QStringLiteral("select coalesce(Pc,'') as Pc from Yw_KcData where GoodsId_Kc=%1 group by coalesce(Pc,'') order by 1").arg(goods), q);
    for (q.First(); !q.Eof(); q.Next())
        if (const QString pc = q.Fields(0).AsString(); !pc.isEmpty())
            r << pc;
    return r;
}

void LockGoods(TDBAction &db, QList<qint64> goods)
{
    const QString forUpdate = db.Dialect().ForUpdate();
    // An empty list would leave an invalid "in ()" clause, so nothing is sent.
    if (forUpdate.isEmpty() || goods.isEmpty())
        return;  // the embedded database's write transaction is exclusive already
    // Sorting the copy taken by value locks rows in one fixed order, so two transactions locking
    // overlapping goods cannot wait on each other in a cycle.
    std::sort(goods.begin(), goods.end());
    QStringList keys;
    for (qint64 g : goods)
        keys << QString::number(g);
    db.ExecuteSQL(QStringLiteral("select Goods_Id from Jb_Goods where Goods_Id in (%1) order by Goods_Id").arg(keys.join(QLatin1Char(',')))
                  + forUpdate);
}

void OverwriteStockRow(TDBAction &db, qint64 row, const qint64 quantity[3], qint64 merged)
{
    TWjTransaction tr(db);
    db.ExecuteSQL(QStringLiteral("update Yw_KcData set KcNum_Unit1=%1,KcNum_Unit2=%2,KcNum_Unit3=%3 where KcData_Id=%4")
                      .arg(quantity[0])
                      .arg(quantity[1])
                      .arg(quantity[2])
                      .arg(row),
                  true);
    // A merged key of 0 or equal to row keeps every row. Otherwise the allocations move to row
    // before merged is deleted, so none is left pointing at a deleted row.
    if (merged > 0 && merged != row) {
        db.ExecuteSQL(QStringLiteral("update Yw_SaDetail_Kc set Kc_Id=%1 where Kc_Id=%2").arg(row).arg(merged), true);
        db.ExecuteSQL(QStringLiteral("delete from Yw_KcData where KcData_Id=%1").arg(merged), true);
    }
    tr.Commit();
}

// ---- reimbursement ----

Currency RaisedPrice(const Currency &price, int points)
{
    if (points < LowestRise)
        throw EWjError(QStringLiteral("增大的点数不能小于%1！").arg(LowestRise));
    // price x (100 + points) / 100, in millionths, then to the cent: an exact half goes
    // to the even cent.
    __int128 v = __int128(price.Raw()) * (100 + points);
    // Rounding works on the magnitude and restores the sign afterwards, so -0.025 rounds to -0.02
    // just as 0.025 rounds to 0.02.
    const bool negative = v < 0;
    if (negative)
        v = -v;
    __int128 cents = v / 10000;
    const __int128 rest = v % 10000;
    // For example, price 12.345 is raw 123450, and 10 points give v 13579500, cents 1357 and rest
    // 9500, so the result is 1358, that is 13.58. Price 0.05 with 10 points gives rest 5000 and
    // odd cents 5, so the result is 6.
    if (rest > 5000 || (rest == 5000 && (cents & 1)))
        ++cents;
    if (negative)
        cents = -cents;
    // What a money column holds: 14 digits before the point.
    constexpr __int128 limit = __int128(100000000000000LL) * 100;
    // The limit is 10^16 cents, i.e. 10^14 whole units. Any value below it also keeps cents × 100
    // within the int64 raw value.
    if (cents >= limit || cents <= -limit)
        throw EWjError(QStringLiteral("开单价超出金额的范围，请减小增大的点数！"));
    return Currency::FromRaw(std::int64_t(cents) * 100);
}

QString RaiseLogText(const QString &saleNumber, int points)
{
    return QStringLiteral("销售单报销：%1，开单价按销售价增大%2点").arg(saleNumber).arg(points);
}

int RaiseInvoicePrices(TDBAction &db, const QString &saleKey, int points, TWjCzy *czy)
{
    const QString key = WjSql::CheckInteger(saleKey, QStringLiteral("销售单"));
    TWjTransaction tr(db);
    TWjQuery head;
    // Locking the head row makes two raises of the same sale run one after the other. The number
    // read here names the sale in the log entry.
    db.SelectTable(QStringLiteral("select Sa_AutoNum from Yw_SaHead where SaHead_Id=") + key + db.Dialect().ForUpdate(), head);
    TWjQuery lines;
    db.SelectTable(QStringLiteral("select SaDetail_Id,Sa_Price1,Sa_Price2,Sa_Price3 from Yw_SaDetail where SaMain_Id=%1 order by SaDetail_Id").arg(key),
                   lines);
    int changed = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        QString price[3];
        for (int u = 0; u < 3; ++u)
            price[u] = db.Dialect().NumberLiteral(RaisedPrice(lines.Fields(u + 1).AsCurrency(), points).ToString());
        db.ExecuteSQL(QStringLiteral("update Yw_SaDetail set Sa_Price1_Kd=%1,Sa_Price2_Kd=%2,Sa_Price3_Kd=%3 where SaDetail_Id=%4")
                          .arg(price[0], price[1], price[2], lines.Fields(0).AsString()),
                      true);
        ++changed;
    }
    // The printed amounts now differ from what was charged: the log says who raised
    // which sale's invoice prices, and by how much.
    if (changed > 0 && czy)
        czy->InsertLogData(RaiseLogText(head.IsEmpty() ? key : head.Fields(0).AsString(), points));
    // The price updates and the log entry commit together. A sale without lines changes nothing,
    // writes no log and returns 0.
    tr.Commit();
    return changed;
}

// ---- deliveries ----

namespace {
TDeliverySale saleOf(TDBAction &db, const QString &condition)
{
    TDeliverySale s;
    TWjQuery q;
    // The client's delivery address (else its address) and phone; a sale whose client
    // is gone keeps the name and phone it was made with.
    db.SelectTable(QStringLiteral("select a.SaHead_Id,a.Sa_AutoNum,coalesce(b.ClientName,a.ClientName) as ClientName,"
                                  "coalesce(nullif(b.SendAddr,''),b.Lxdz) as Lxdz,"
                                  "coalesce(b.Lxdh,a.Lxdh) as Lxdh from Yw_SaHead a left join Jb_Client b on b.Client_Id=a.ClientId "
                                  "where %1 and a.SaFlag=2 order by a.SaHead_Id")
                       .arg(condition),
                   q);
    // No row means the sale is unknown or its SaFlag is not 2. In that case found stays false and
    // every text stays empty.
    if (q.IsEmpty())
        return s;
    // If the condition matches several sales, for example two sharing a number, only the first in
    // key order is used.
    s.found = true;
    s.key = q.Fields(0).AsString();
    s.number = q.Fields(1).AsString();
    s.client = q.Fields(2).AsString();
    s.address = q.Fields(3).AsString();
    s.phone = q.Fields(4).AsString();
    return s;
}

QString except(const QString &shgl)
{
    // A blank record key becomes 0, giving Shgl_ID<>0 for a record not yet stored. Any other key
    // must pass CheckInteger.
    return shgl.trimmed().isEmpty() ? QStringLiteral("0") : WjSql::CheckInteger(shgl);
}
} // namespace

TDeliverySale AuditedSaleByNumber(TDBAction &db, const QString &number)
{
    return saleOf(db, QStringLiteral("a.Sa_AutoNum=") + TDBAction::QuotedStr(number));
}

TDeliverySale AuditedSaleByKey(TDBAction &db, const QString &saleKey)
{
    return saleOf(db, QStringLiteral("a.SaHead_Id=") + WjSql::CheckInteger(saleKey, QStringLiteral("销售单")));
}

bool NumberDelivered(TDBAction &db, const QString &number, const QString &exceptShgl)
{
    // Counts by sale number through the view, leaving out the record being edited.
    return db.SelectValue(QStringLiteral("select count(*) from V_Yw_Shgl where Sa_AutoNum=%1 and Shgl_ID<>%2")
                              .arg(TDBAction::QuotedStr(number), except(exceptShgl)),
                          0)
               .toLongLong()
           > 0;
}

bool SaleDelivered(TDBAction &db, const QString &saleKey, const QString &exceptShgl)
{
    return db.SelectValue(QStringLiteral("select count(*) from Yw_Shgl where SaMainId_Shgl=%1 and Shgl_ID<>%2")
                              .arg(WjSql::CheckInteger(saleKey, QStringLiteral("销售单号")), except(exceptShgl)),
                          0)
               .toLongLong()
           > 0;
}

QString DeliveryRefusal(TDBAction &db, const QString &saleKey, const QString &exceptShgl, bool checkAudited)
{
    // The sale's head stays locked until the transaction ends: a second workstation
    // recording a delivery of the same sale waits here and then sees this one.
    TWjQuery head;
    db.SelectTable(QStringLiteral("select SaFlag from Yw_SaHead where SaHead_Id=%1").arg(WjSql::CheckInteger(saleKey, QStringLiteral("销售单号")))
                       + db.Dialect().ForUpdate(),
                   head);
    // A missing head, or a flag other than 2 after trimming, is refused only when checkAudited is
    // set.
    if (checkAudited && (head.IsEmpty() || head.Fields(0).AsString().trimmed() != QLatin1String("2")))
        return NotAuditedText();
    if (SaleDelivered(db, saleKey, exceptShgl))
        return DeliveredText();
    // An empty text means the record may be stored.
    return {};
}

} // namespace WjJxcRule
