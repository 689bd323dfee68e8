// Business rules behind the stock record, delivery and reimbursement windows. No widget
// here: the windows call these, the tests table them.
//
// Stock rows (Yw_KcData): a batch code compares as text, and an empty code and a null
// one are the same batch, so a goods has at most one stock row without a batch.
//   SameBatch(pc)           the condition "coalesce(Pc,'')=<pc>"
//   FindStockRow            the first row (key order) of a goods and batch, but `except`
//   BatchesOf               a goods' batch codes in stock, empty code left out
//   LockGoods               locks goods rows (key order) for the rest of the transaction,
//                           as the stock ledger engine does before it moves their stock
//   OverwriteStockRow       sets a row's quantities; with `merged` (a stored row of the
//                           same goods and batch) that row goes and the sale allocations
//                           that point at it point at the kept row, so un-auditing those
//                           sales gives their stock back to the kept row
//
// Reimbursement (报销): invoice prices = sale prices raised by whole percentage points,
// rounded to the cent half to even, in exact decimal arithmetic.
//   RaisedPrice(price, points)        one price
//   RaiseInvoicePrices(db, sale, pts) every line of the sale, and an operation-log entry
//                                     naming the sale's number and the points, in one
//                                     transaction; the number of lines changed
//
// Deliveries (Yw_Shgl): one delivery record per sale, and only of an audited sale.
//   AuditedSaleByNumber / AuditedSaleByKey   the sale with its client's name, delivery
//                                            address (else address) and phone (found ==
//                                            false: no such sale, or not audited)
//   NumberDelivered / SaleDelivered          another delivery record names the sale
//   DeliveryRefusal                          inside the save's transaction: locks the
//                                            sale's head and says why the record may not
//                                            be stored ("" when it may)
#pragma once
#include "tradepkgglobal.h"
#include "wjcurrency.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDBAction;
class TWjCzy;

namespace WjJxcRule {

// ---- stock rows ----
TRADEPKG_EXPORT QString SameBatch(const QString &pc, const QString &column = QStringLiteral("Pc"));
TRADEPKG_EXPORT qint64 FindStockRow(TDBAction &db, qint64 goods, const QString &pc, qint64 except = 0);
TRADEPKG_EXPORT QStringList BatchesOf(TDBAction &db, qint64 goods);
TRADEPKG_EXPORT void LockGoods(TDBAction &db, QList<qint64> goods);
TRADEPKG_EXPORT void OverwriteStockRow(TDBAction &db, qint64 row, const qint64 quantity[3], qint64 merged = 0);

// ---- reimbursement ----
constexpr int LowestRise = -100;  // a lower rise would make prices negative
TRADEPKG_EXPORT Currency RaisedPrice(const Currency &price, int points);
TRADEPKG_EXPORT int RaiseInvoicePrices(TDBAction &db, const QString &saleKey, int points, TWjCzy *czy);
TRADEPKG_EXPORT QString RaiseLogText(const QString &saleNumber, int points);

// ---- deliveries ----
struct TDeliverySale
{
    bool found = false;
    QString key, number, client, address, phone;
};
TRADEPKG_EXPORT TDeliverySale AuditedSaleByNumber(TDBAction &db, const QString &number);
TRADEPKG_EXPORT TDeliverySale AuditedSaleByKey(TDBAction &db, const QString &saleKey);
TRADEPKG_EXPORT bool NumberDelivered(TDBAction &db, const QString &number, const QString &exceptShgl);
TRADEPKG_EXPORT bool SaleDelivered(TDBAction &db, const QString &saleKey, const QString &exceptShgl);
// `checkAudited`: the record names this sale for the first time (new record, or another
// sale than it had).
TRADEPKG_EXPORT QString DeliveryRefusal(TDBAction &db, const QString &saleKey, const QString &exceptShgl, bool checkAudited);

// The texts of the delivery checks.
inline QString DeliveredText() { return QStringLiteral("对不起，不存在该销售单资料已送货！"); }
inline QString NotAuditedText() { return QStringLiteral("对不起，不存在该销售单资料或该销售单未审核！"); }

} // namespace WjJxcRule
