/*
 * Holds the finance rules that touch the database but no window. It reads the credit methods from
 * the options file and mirrors them into tCw_QkPayType. It builds the SQL for the receivable and
 * payable views and writes a settlement method into document heads. It also deletes vouchers with
 * their lines, lists account numbers and renumbers a sequence column. Each change of several
 * statements runs in a TWjTransaction committed only as its last step, so an early return leaves
 * it uncommitted. Values reach SQL only after WjSql::CheckInteger, WjSql::Ident, QuotedStr or
 * CheckType.
 */
#include "bxcwlogic.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjinifile.h"
#include "wjpath.h"
#include "wjtext.h"

namespace BxCwLogic {

namespace {
// Both the stored credit methods and SettleRefusal use this length, so a method the column cannot
// hold is cut when stored and refused when settling.
constexpr int PayTypeLength = 30;  // Yw_SaHead / Yw_InHead.PayType
using Q = TDBAction;
} // namespace

// ---- Open documents ----

QStringList CreditMethods(bool *present)
{
    // The file is read again on each call, so a change to the options file shows without a
    // restart.
    const TIniFile ini(WjPath::Prog(QStringLiteral(".\\sys\\wjoptions.ini")));
    if (present)
        *present = ini.SectionExists(CreditListName());
    QStringList r;
    for (const auto &kv : ini.ReadSectionValues(CreditListName())) {
        const QString m = kv.second.trimmed();
        // Blank values and repeats are dropped and the first order kept: values "A", " A ", ""
        // give ["A"].
        if (!m.isEmpty() && !r.contains(m))
            r << m;
    }
    return r;
}

bool IsCreditMethod(const QString &method, const QStringList &credit)
{
    return credit.contains(method.trimmed());
}

bool SyncCreditMethods(TDBAction &db)
{
    bool present = false;
    QStringList wanted = CreditMethods(&present);
    if (!present)
        return false;
    for (QString &m : wanted)
        m = WjText::LeftChars(m, PayTypeLength);
    wanted << QString();  // no method at all leaves a document open too
    wanted.removeDuplicates();
    // Both sides are sorted, so a table holding the same methods in another order counts as
    // unchanged and no transaction starts.
    wanted.sort();
    const auto stored = [&db] {
        QStringList r = db.GetDbFileValueToItems(QStringLiteral("tCw_QkPayType"), QStringLiteral("QkPayType"), QString());
        r.sort();
        return r;
    };
    if (stored() == wanted)
        return false;
    TWjTransaction tr(db);
    // The table is emptied and refilled with the whole list rather than patched, all inside the
    // one transaction.
    db.ExecuteSQL(QStringLiteral("delete from tCw_QkPayType"));
    for (const QString &m : std::as_const(wanted))
        db.ExecuteSQL(QStringLiteral("insert into tCw_QkPayType(QkPayType) values(%1)").arg(Q::QuotedStr(m)));
    tr.Commit();
    return true;
}

QString CheckType(const QString &type)
{
    const QString t = type.trimmed();
    // The value is trimmed first, so " 2" passes and "2" is what goes into the SQL.
    if (t != QLatin1String("1") && t != QLatin1String("2"))
        throw EWjError(QStringLiteral("应收应付类型“%1”无效（1 应收款，2 应付款）。").arg(type));
    return t;
}

QString DetailSql(const QString &partnerId, const QString &type)
{
    return QStringLiteral("select * from V_Cw_YsYfKDetail where KhId=") + WjSql::CheckInteger(partnerId)
           + QStringLiteral(" and type=") + CheckType(type) + QStringLiteral(" order by mId desc");
}

QString SummarySql(const QString &type)
{
    // The cast sorts the amounts by value rather than as text, so 100 comes before 90; Client_Id
    // orders partners with equal amounts.
    return QStringLiteral("select * from %1 order by cast(OpenJe as numeric) desc, Client_Id")
        .arg(CheckType(type) == QLatin1String("1") ? QStringLiteral("V_Cw_YsKHz") : QStringLiteral("V_Cw_YfKHz"));
}

// ---- Settlement ----

QString SettleRefusal(const QString &method, const QStringList &credit)
{
    const QString m = method.trimmed();
    // The checks run in order, so a credit method longer than 30 characters gets the credit
    // message, not the length one.
    if (m.isEmpty())
        return QStringLiteral("请选择支付方式！");
    if (IsCreditMethod(m, credit))
        return QStringLiteral("“%1”是欠款结算方式，单据仍未结清，请选择实际的支付方式！").arg(m);
    // The length is counted on the method as given, blanks at either end included.
    if (WjText::CharCount(method) > PayTypeLength)
        return QStringLiteral("支付方式不能超过%1个字符！").arg(PayTypeLength);
    return {};
}

int Settle(TDBAction &db, const QString &type, const QStringList &ids, const QString &method)
{
    // No CheckType here: any type other than "1" after trimming, even an invalid one, updates
    // Yw_InHead.
    const bool sale = type.trimmed() == QLatin1String("1");
    const QString head = sale ? QStringLiteral("update Yw_SaHead set PayType=%1 where SaHead_Id=%2")
                              : QStringLiteral("update Yw_InHead set PayType=%1 where InHead_Id=%2");
    const QString quoted = Q::QuotedStr(method);
    int changed = 0;
    TWjTransaction tr(db);
    for (const QString &id : ids)
        changed += db.ExecuteCount(head.arg(quoted, WjSql::CheckInteger(id)));
    tr.Commit();
    return changed;
}

// ---- Vouchers ----

const TVoucherKind &PayVoucher()
{
    // The fields are name, head table, key column, lines table and line key. As a function-local
    // static it lives for the whole process, so callers can keep the reference.
    static const TVoucherKind k{"付款单", "tCw_PayMst", "PayMstId", "tCw_Paydlt", "PayDltId"};
    return k;
}

const TVoucherKind &ReceiptVoucher()
{
    static const TVoucherKind k{"收款单", "tCw_ReceivMst", "RecMstId", "tCw_Receivdlt", "RecDltId"};
    return k;
}

QString LogText(const QString &verb, const TVoucherKind &kind, const QString &number)
{
    // Verb "删除", the payment kind and number "X1" give "删除〖付款单〗；单号：〖X1〗".
    return verb + QStringLiteral("〖") + QString::fromUtf8(kind.name) + QStringLiteral("〗；单号：〖") + number
           + QStringLiteral("〗");
}

bool DeleteVoucher(TDBAction &db, const TVoucherKind &kind, const QString &key)
{
    const QString id = WjSql::CheckInteger(key);
    const QString head = QLatin1String(kind.head), keyCol = QLatin1String(kind.key);
    TWjTransaction tr(db);
    TWjQuery row;
    // The dialect's ForUpdate clause selects the head row for update inside the transaction, and
    // BillNo is read before anything is deleted so the log can name it.
    db.SelectTable(QStringLiteral("select BillNo from %1 where %2=%3").arg(head, keyCol, id) + db.Dialect().ForUpdate(), row);
    // Returning before Commit: nothing has been deleted yet, and the caller reports the voucher as
    // already gone.
    if (row.IsEmpty())
        return false;
    const QString number = row.Fields(0).AsString();
    // Lines before their head.
    db.ExecuteSQL(QStringLiteral("delete from %1 where %2=%3").arg(QLatin1String(kind.lines), keyCol, id));
    db.ExecuteSQL(QStringLiteral("delete from %1 where %2=%3").arg(head, keyCol, id));
    // The log entry is written inside the transaction before the commit, and only when there is a
    // process session.
    if (CurCzy)
        CurCzy->InsertLogData(LogText(QStringLiteral("删除"), kind, number));
    tr.Commit();
    return true;
}

bool DeleteQtszMst(TDBAction &db, const QString &key)
{
    const QString id = WjSql::CheckInteger(key);
    TWjTransaction tr(db);
    db.ExecuteSQL(QStringLiteral("delete from tCw_QtszDlt where MstId_Dlt=") + id);
    // The count of deleted heads tells an existing voucher from one already gone.
    if (db.ExecuteCount(QStringLiteral("delete from tCw_QtszMst where QtszMstId=") + id) == 0)
        return false;  // rolled back: the lines stay with a head another workstation keeps
    tr.Commit();
    return true;
}

// ---- Accounts and numbering ----

QStringList AccNoItems(TDBAction &db)
{
    // The rows come through the connection's shared SerQuery, so they are copied into the list
    // before another GetSerData can replace them.
    db.GetSerData(QStringLiteral("select AccNo from tCw_AccNo"));
    QStringList r;
    TWjQuery *q = db.SerQuery();
    for (q->First(); !q->Eof(); q->Next())
        r << q->Fields(0).AsString();
    return r;
}

void SetDataXl(TDBAction &db, TWjQuery &query, const QString &table, const QString &seqColumn, const QString &keyColumn)
{
    // The template keeps %1 and %2 for each row: table "T", sequence "Xh" and key "Id" give update
    // T set Xh=%1 where Id=%2 (names as Ident writes them), and the third row with key 17 then
    // sets Xh=3 where Id='17'.
    const QString update = QStringLiteral("update %1 set %2=%3 where %4=%5")
                               .arg(WjSql::Ident(table), WjSql::Ident(seqColumn), QStringLiteral("%1"), WjSql::Ident(keyColumn),
                                    QStringLiteral("%2"));
    if (query.Active()) {
        query.Last();
        query.First();
        const int n = query.RecordCount();
        TWjTransaction tr(db);
        for (int i = 1; i <= n; ++i) {
            // Row i of the query gets sequence i, and the key is quoted as text even when the
            // column is numeric.
            db.ExecuteSQL(update.arg(i).arg(Q::QuotedStr(query.FieldByName(keyColumn).AsString())));
            query.Next();
        }
        tr.Commit();
    }
    // The query is closed and opened even when it was not active, so it always ends open and shows
    // the new numbers.
    query.Close();
    query.Open();
}

} // namespace BxCwLogic
