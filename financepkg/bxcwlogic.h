// The finance rules, without windows (WjCore only):
//   open documents  CreditMethods / SyncCreditMethods: the list [欠款结算方式] of the
//                   options file, copied into tCw_QkPayType for the views that decide
//                   what is still open (schema step 9 states the rule); DetailSql and
//                   SummarySql read them
//   settlement      SettleRefusal (a method that would leave the documents open),
//                   Settle (the documents' PayType, all in one transaction)
//   vouchers        the payment and receipt kinds, LogText, DeleteVoucher (lines and
//                   head together), DeleteQtszMst (the same for other income/expense)
//   accounts        AccNoItems
//   numbering       SetDataXl (a sequence column renumbered 1..n in one transaction)
// Refusals come back as text, for the caller to say once no transaction is open.
#pragma once
#include "financepkgglobal.h"

#include <QString>
#include <QStringList>

class TDBAction;
class TWjQuery;

namespace BxCwLogic {

// ---- Open documents ----

// The options list that names the credit methods.
inline QString CreditListName() { return QStringLiteral("欠款结算方式"); }
// The credit methods of the options file (blanks at either end dropped); `present`
// tells whether the file has the list at all.
FINANCEPKG_EXPORT QStringList CreditMethods(bool *present = nullptr);
// tCw_QkPayType takes the options file's list when it differs (one transaction). A file
// without the list leaves the table as it is. Returns true when it changed the table.
FINANCEPKG_EXPORT bool SyncCreditMethods(TDBAction &db);
FINANCEPKG_EXPORT bool IsCreditMethod(const QString &method, const QStringList &credit);

// "1" receivables (sales, clients), "2" payables (purchases, suppliers); raises EWjError
// for anything else.
FINANCEPKG_EXPORT QString CheckType(const QString &type);
// The open documents of one partner, newest first.
FINANCEPKG_EXPORT QString DetailSql(const QString &partnerId, const QString &type);
// One row per partner with open documents: Client_Id, ClientNo, ClientName, Lxdh,
// BillCount, OpenJe, FirstDate, LastDate; the largest open amount first.
FINANCEPKG_EXPORT QString SummarySql(const QString &type);

// ---- Settlement ----

// Why `method` cannot settle documents ("" when it can): empty, a credit method (the
// documents would stay open), or longer than the column.
FINANCEPKG_EXPORT QString SettleRefusal(const QString &method, const QStringList &credit);
// Writes `method` into PayType of the documents `ids` (type "1": Yw_SaHead, any other:
// Yw_InHead), all in one transaction. Returns the number of documents changed.
FINANCEPKG_EXPORT int Settle(TDBAction &db, const QString &type, const QStringList &ids, const QString &method);

// ---- Vouchers ----

struct TVoucherKind
{
    const char *name;      // "付款单" / "收款单", as the log names it
    const char *head, *key, *lines, *lineKey;
};
FINANCEPKG_EXPORT const TVoucherKind &PayVoucher();
FINANCEPKG_EXPORT const TVoucherKind &ReceiptVoucher();
// "添加〖付款单〗；单号：〖JH...〗" and the same with 修改 and 删除.
FINANCEPKG_EXPORT QString LogText(const QString &verb, const TVoucherKind &kind, const QString &number);
// The voucher and its lines, in one transaction, with the log entry "删除〖...〗".
// false when no voucher has that key (deleted meanwhile): nothing changed.
FINANCEPKG_EXPORT bool DeleteVoucher(TDBAction &db, const TVoucherKind &kind, const QString &key);
// A voucher of other income and expense and its lines, in one transaction.
FINANCEPKG_EXPORT bool DeleteQtszMst(TDBAction &db, const QString &key);

// ---- Accounts and numbering ----

// Every AccNo of tCw_AccNo, in the order the table gives them.
FINANCEPKG_EXPORT QStringList AccNoItems(TDBAction &db);
// Renumbers `seqColumn` of `table` 1..n in the row order of `query`, matching rows by
// `keyColumn`, in one transaction; then reopens the query.
FINANCEPKG_EXPORT void SetDataXl(TDBAction &db, TWjQuery &query, const QString &table, const QString &seqColumn,
                                 const QString &keyColumn);

} // namespace BxCwLogic
