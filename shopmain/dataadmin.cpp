/*
 * Holds three groups of data maintenance over a TDBAction connection. WjDataDelete counts and
 * deletes documents by date range for each kind in Kinds(), and can empty every business table.
 * WjWarnData builds the SQL and the counts for expiry and stock-level reminders. TWjImport reads a
 * sheet whose first row names the columns, maps columns to fields by caption, and records errors
 * for each row. Load or LoadRows (which run check) must come before Write, which inserts only the
 * rows without errors, in one transaction.
 */
#include "dataadmin.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjpinyin.h"
#include "wjservices.h"
#include "wjsheetreader.h"
#include "wjtext.h"

#include <QHash>
#include <QSet>

namespace {
using Q = TDBAction;
}

// ---- Deleting documents ----

namespace WjDataDelete {

const QList<Kind> &Kinds()
{
    // Each entry holds a caption, head table, key column, date column, flag column, the flag value
    // that means finished, lines table and the lines' column holding the head key. An empty flag
    // column makes every document of that kind count as finished; an empty lines table means the
    // kind has no lines.
    static const QList<Kind> kinds{
        {QStringLiteral("进货单"), QStringLiteral("Yw_InHead"), QStringLiteral("InHead_ID"), QStringLiteral("In_Date"),
         QStringLiteral("InFlag"), 2, QStringLiteral("Yw_InDetail"), QStringLiteral("InMain_Id")},
        {QStringLiteral("销售单"), QStringLiteral("Yw_SaHead"), QStringLiteral("SaHead_Id"), QStringLiteral("Sa_Date"),
         QStringLiteral("SaFlag"), 2, QStringLiteral("Yw_SaDetail"), QStringLiteral("SaMain_Id")},
        {QStringLiteral("退货单"), QStringLiteral("Yw_ThHead"), QStringLiteral("ThHead_ID"), QStringLiteral("Th_Date"),
         QStringLiteral("ThFlag"), 2, QStringLiteral("Yw_ThDetail"), QStringLiteral("ThMain_Id")},
        {QStringLiteral("生产单"), QStringLiteral("Yw_ScHead"), QStringLiteral("ScHead_ID"), QStringLiteral("Sc_Date"),
         QStringLiteral("ScFlag"), 1, QStringLiteral("Yw_ScDetail"), QStringLiteral("ScMain_Id")},
        {QStringLiteral("送货单"), QStringLiteral("Yw_Shgl"), QStringLiteral("Shgl_ID"), QStringLiteral("Sh_Date"),
         QStringLiteral("ShFlag"), 2, QString(), QString()},
        {QStringLiteral("前台销售小票"), QStringLiteral("Yw_Pos_SaHead"), QStringLiteral("SaHead_Id"), QStringLiteral("Sa_Date"),
         QString(), 0, QStringLiteral("Yw_Pos_SaDetail"), QStringLiteral("SaMain_Id")},
        // Finance vouchers: settling wrote the documents' settlement method, which stays.
        {QStringLiteral("付款单"), QStringLiteral("tCw_PayMst"), QStringLiteral("PayMstId"), QStringLiteral("BillDate"),
         QString(), 0, QStringLiteral("tCw_Paydlt"), QStringLiteral("PayMstId")},
        {QStringLiteral("收款单"), QStringLiteral("tCw_ReceivMst"), QStringLiteral("RecMstId"), QStringLiteral("BillDate"),
         QString(), 0, QStringLiteral("tCw_Receivdlt"), QStringLiteral("RecMstId")},
        {QStringLiteral("其他收支单"), QStringLiteral("tCw_QtszMst"), QStringLiteral("QtszMstId"), QStringLiteral("Kd_Date"),
         QString(), 0, QStringLiteral("tCw_QtszDlt"), QStringLiteral("MstId_Dlt")},
        {QStringLiteral("其他收支记录"), QStringLiteral("tCw_QtszGl"), QStringLiteral("QtszGlId"), QStringLiteral("Kd_Date"),
         QString(), 0, QString(), QString()},
    };
    return kinds;
}

namespace {
QString rangeCondition(TDBAction &db, const Kind &k, const QDate &from, const QDate &to)
{
    // Both bounds are inclusive, and the dates are written with the connection's DateStr.
    return QStringLiteral("%1>=%2 and %1<=%3").arg(k.dateColumn, db.DateStr(from), db.DateStr(to));
}

QString finishedCondition(const Kind &k)
{
    // "1=1" keeps the text joinable with " and " for kinds that have no flag.
    return k.flagColumn.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("%1=%2").arg(k.flagColumn).arg(k.finishedFlag);
}

void checkRange(const QDate &from, const QDate &to)
{
    // Both CountRange and DeleteRange refuse invalid or reversed dates before touching the
    // database; a single day (from == to) is allowed.
    if (!from.isValid() || !to.isValid())
        throw EWjError(QStringLiteral("请输入有效的起止日期！"));
    if (from > to)
        throw EWjError(QStringLiteral("起始日期不能晚于截止日期！"));
}
} // namespace

QList<Count> CountRange(TDBAction &db, const QDate &from, const QDate &to)
{
    checkRange(from, to);
    QList<Count> out;
    // One Count per kind, in Kinds() order. A kind whose head table does not exist still appears,
    // with its counts as constructed.
    for (const Kind &k : Kinds()) {
        Count c;
        c.caption = k.caption;
        if (db.TableExists(k.head)) {
            const QString range = rangeCondition(db, k, from, to);
            c.finished = db.SelectValue(QStringLiteral("select count(*) from %1 where %2 and %3").arg(k.head, range, finishedCondition(k))).toInt();
            // The open count includes rows with a null flag. Kinds without a flag get only a
            // finished count.
            if (!k.flagColumn.isEmpty())
                c.open = db.SelectValue(QStringLiteral("select count(*) from %1 where %2 and (%3 is null or %3<>%4)")
                                            .arg(k.head, range, k.flagColumn).arg(k.finishedFlag)).toInt();
        }
        out << c;
    }
    return out;
}

int DeleteRange(TDBAction &db, const QDate &from, const QDate &to, const QStringList &kinds, bool includeOpen)
{
    // Deletes within one transaction and returns the number of head rows deleted over all kinds;
    // line rows are not counted. Any failure rolls back every kind.
    checkRange(from, to);
    int heads = 0;
    TWjTransaction tr(db);
    for (const Kind &k : Kinds()) {
        if (!kinds.contains(k.caption) || !db.TableExists(k.head))
            continue;
        QString cond = rangeCondition(db, k, from, to);
        if (!includeOpen)
            cond += QStringLiteral(" and ") + finishedCondition(k);
        // This is a subquery, not a list of keys, so lines and sales stock rows are deleted by the
        // same condition. Heads are deleted last because the subquery finds nothing once they are
        // gone.
        const QString keys = QStringLiteral("select %1 from %2 where %3").arg(k.key, k.head, cond);
        // Sales have a third level, Yw_SaDetail_Kc, which is reached through the sales lines and
        // so must go before those lines.
        if (k.head == QLatin1String("Yw_SaHead"))
            db.ExecuteSQL(QStringLiteral("delete from Yw_SaDetail_Kc where SaDel_Id in (select SaDetail_Id from Yw_SaDetail where SaMain_Id in (%1))")
                              .arg(keys));
        if (!k.lines.isEmpty())
            db.ExecuteSQL(QStringLiteral("delete from %1 where %2 in (%3)").arg(k.lines, k.lineMaster, keys));
        heads += db.ExecuteCount(QStringLiteral("delete from %1 where %2").arg(k.head, cond));
    }
    tr.Commit();
    return heads;
}

QList<Volume> Volumes(TDBAction &db)
{
    QList<Volume> v{
        {QStringLiteral("商品资料"), QStringLiteral("Jb_Goods")},       {QStringLiteral("客户资料"), QStringLiteral("Jb_Client")},
        {QStringLiteral("供应商资料"), QStringLiteral("Jb_Gys")},       {QStringLiteral("员工资料"), QStringLiteral("Jb_Worker")},
        {QStringLiteral("库存批次"), QStringLiteral("Yw_KcData")},      {QStringLiteral("进货单"), QStringLiteral("Yw_InHead")},
        {QStringLiteral("销售单"), QStringLiteral("Yw_SaHead")},        {QStringLiteral("退货单"), QStringLiteral("Yw_ThHead")},
        {QStringLiteral("生产单"), QStringLiteral("Yw_ScHead")},        {QStringLiteral("送货单"), QStringLiteral("Yw_Shgl")},
        {QStringLiteral("前台销售小票"), QStringLiteral("Yw_Pos_SaHead")}, {QStringLiteral("付款单"), QStringLiteral("tCw_PayMst")},
        {QStringLiteral("收款单"), QStringLiteral("tCw_ReceivMst")},    {QStringLiteral("其他收支单"), QStringLiteral("tCw_QtszMst")},
        {QStringLiteral("财务帐户"), QStringLiteral("tCw_Cwzgl")},
        {QStringLiteral("保险单"), QStringLiteral("tBxMain")},          {QStringLiteral("操作日志"), QStringLiteral("WJ_SYS_LOG")},
    };
    // Tables that do not exist keep the row count a Volume starts with.
    for (Volume &x : v)
        if (db.TableExists(x.table))
            x.rows = db.SelectValue(QStringLiteral("select count(*) from %1").arg(x.table), 0).toInt();
    return v;
}

QStringList BusinessTables()
{
    // Rows that hang off another table come before it, for example Yw_SaDetail_Kc, then
    // Yw_SaDetail, then Yw_SaHead. Goods, clients, suppliers, workers and tCw_Cwzgl are not
    // listed, so ClearBusiness keeps them.
    return {QStringLiteral("Yw_SaDetail_Kc"), QStringLiteral("Yw_InDetail"),    QStringLiteral("Yw_InHead"),
            QStringLiteral("Yw_SaDetail"),    QStringLiteral("Yw_SaHead"),      QStringLiteral("Yw_ThDetail"),
            QStringLiteral("Yw_ThHead"),      QStringLiteral("Yw_ScDetail"),    QStringLiteral("Yw_ScHead"),
            QStringLiteral("Yw_Shgl"),        QStringLiteral("Yw_KcData"),      QStringLiteral("Yw_Pos_SaDetail"),
            QStringLiteral("Yw_Pos_SaDetailTmp"), QStringLiteral("Yw_Pos_SaHead"), QStringLiteral("Yw_Pos_GdDetail"),
            QStringLiteral("Yw_Pos_Gd"),      QStringLiteral("tCw_Paydlt"),     QStringLiteral("tCw_PayMst"),
            QStringLiteral("tCw_Receivdlt"),  QStringLiteral("tCw_ReceivMst"),  QStringLiteral("tCw_QtszDlt"),
            QStringLiteral("tCw_QtszMst"),    QStringLiteral("tCw_QtszGl"),     QStringLiteral("tBxMain_Detail"),
            QStringLiteral("tBxMain")};
}

int ClearBusiness(TDBAction &db)
{
    // Empties each listed table that exists, in one transaction, and returns the total rows
    // deleted across all tables.
    int rows = 0;
    TWjTransaction tr(db);
    for (const QString &t : BusinessTables())
        if (db.TableExists(t))
            rows += db.ExecuteCount(QStringLiteral("delete from %1").arg(t));
    tr.Commit();
    return rows;
}

} // namespace WjDataDelete

// ---- Reminder data ----

namespace WjWarnData {

namespace {
// The count of smallest units in one first unit of the goods `g`.
const QString kUnit1Factor = QStringLiteral("(case when g.uNum1_2>0 then g.uNum1_2 else 1 end)*(case when g.uNum2_3>0 then g.uNum2_3 else 1 end)");

// Selects batches with stock (TuNum>0) whose expiry date is after 1900-01-01 and no later than
// today plus the goods' TipsDay_Num days. Already expired batches are included. Example: with
// TipsDay_Num 7, a batch expiring within the next seven days is listed; a null TipsDay_Num counts
// as 0.
QString expiryFrom(TDBAction &db, const QDate &today)
{
    // Batches without an expiry date (production posting) never expire.
    return QStringLiteral(" from V_Yw_KcData_Pc k join Jb_Goods g on g.Goods_Id=k.GoodsId_Kc"
                          " where k.TuNum>0 and k.Yx_Date is not null and k.Yx_Date>%1 and k.Yx_Date<=%2")
        .arg(db.DateStr(QDate(1900, 1, 1)), db.Dialect().AddDays(db.DateStr(today), QStringLiteral("coalesce(g.TipsDay_Num,0)")));
}

QString levelFrom()
{
    // A limit of 0 or null is off. The limits are in first units and are scaled by kUnit1Factor
    // before the comparison with TuNum. Example: uNum1_2 12 and uNum2_3 10 give a factor of 120,
    // so Bot_Num 5 flags TuNum below 600.
    return QStringLiteral(" from V_Yw_KcData g where (coalesce(g.Bot_Num,0)>0 and g.TuNum<g.Bot_Num*%1)"
                          " or (coalesce(g.Top_Num,0)>0 and g.TuNum>g.Top_Num*%1)").arg(kUnit1Factor);
}
} // namespace

QString ExpirySql(TDBAction &db, const QDate &today)
{
    // Shares expiryFrom with ExpiryCount, so the list and the count always agree. A batch expiring
    // today is 即将过期, not 已过期.
    return QStringLiteral("select k.KcData_Id,g.GoodsNo,g.GoodsName,g.Depart,k.Pc,k.Yx_Date,g.TipsDay_Num,"
                          "k.KcNum_Unit1,g.Unit1,k.KcNum_Unit2,g.Unit2,k.KcNum_Unit3,g.Unit3,"
                          "case when k.Yx_Date<%1 then '已过期' else '即将过期' end as WarnText")
               .arg(db.DateStr(today))
           + expiryFrom(db, today) + QStringLiteral(" order by k.Yx_Date,g.GoodsName,k.KcData_Id");
}

QString StockLevelSql()
{
    // A row that passes the low test is labelled 低于最低库存; any other row reached levelFrom through
    // the high test.
    return QStringLiteral("select g.Goods_Id,g.GoodsNo,g.GoodsName,g.Depart,g.KcNum_Unit1,g.Unit1,g.KcNum_Unit2,g.Unit2,"
                          "g.KcNum_Unit3,g.Unit3,g.Bot_Num,g.Top_Num,"
                          "case when coalesce(g.Bot_Num,0)>0 and g.TuNum<g.Bot_Num*%1 then '低于最低库存' else '高于最高库存' end as WarnText")
               .arg(kUnit1Factor)
           + levelFrom() + QStringLiteral(" order by g.GoodsName,g.Goods_Id");
}

int ExpiryCount(TDBAction &db, const QDate &today)
{
    return db.SelectValue(QStringLiteral("select count(*)") + expiryFrom(db, today), 0).toInt();
}

int StockLevelCount(TDBAction &db)
{
    return db.SelectValue(QStringLiteral("select count(*)") + levelFrom(), 0).toInt();
}

} // namespace WjWarnData

// ---- Import ----

namespace {
using F = TWjImport::Field;

QList<F> fieldsOf(TWjImport::Target t)
{
    // A field is a column, accepted captions (the first is used in messages), maximum length (0
    // means unchecked), required, type and maximum value. Clients and suppliers share one list;
    // clients gain extra fields below.
    if (t == TWjImport::Goods)
        return {
            {QStringLiteral("GoodsNo"), {QStringLiteral("商品编号"), QStringLiteral("自编码"), QStringLiteral("编号")}, 20},
            {QStringLiteral("GoodsName"), {QStringLiteral("商品名称"), QStringLiteral("名称")}, 50, true},
            {QStringLiteral("Depart"), {QStringLiteral("商品规格"), QStringLiteral("规格")}, 50},
            {QStringLiteral("Unit1"), {QStringLiteral("单位"), QStringLiteral("计量单位"), QStringLiteral("单位1")}, 10, true},
            {QStringLiteral("TypeId_Goods"), {QStringLiteral("商品类别"), QStringLiteral("类别"), QStringLiteral("商品类型")}, 50, false, F::TypeName},
            {QStringLiteral("Txm"), {QStringLiteral("条码"), QStringLiteral("条形码")}, 50, false, F::Barcode},
            {QStringLiteral("LastIn_Price1"), {QStringLiteral("进价"), QStringLiteral("进价(默认)")}, 0, false, F::Money},
            {QStringLiteral("LastSa_Price1"), {QStringLiteral("售价")}, 0, false, F::Money},
            {QStringLiteral("LastPf_Price1"), {QStringLiteral("批发价")}, 0, false, F::Money},
            {QStringLiteral("LastJg_Price1"), {QStringLiteral("折扣价"), QStringLiteral("折扣")}, 0, false, F::Money},
            {QStringLiteral("Posi"), {QStringLiteral("仓位"), QStringLiteral("默认仓位")}, 20},
            {QStringLiteral("Top_Num"), {QStringLiteral("最高库存量")}, 0, false, F::Integer, 100000},
            {QStringLiteral("Bot_Num"), {QStringLiteral("最低库存量")}, 0, false, F::Integer, 100000},
            {QStringLiteral("TipsDay_Num"), {QStringLiteral("过期前提示天数"), QStringLiteral("提示天数")}, 0, false, F::Integer, 100000},
            {QStringLiteral("Remark_Goods"), {QStringLiteral("备注"), QStringLiteral("附加说明")}, 1000},
        };
    const bool client = t == TWjImport::Clients;
    QList<F> f{
        {QStringLiteral("ClientNo"), {client ? QStringLiteral("客户编号") : QStringLiteral("供应商编号"), QStringLiteral("编号")}, 20},
        {QStringLiteral("ClientName"), {client ? QStringLiteral("客户名称") : QStringLiteral("供应商名称"), QStringLiteral("名称"),
                                        QStringLiteral("单位名称")}, 100, true},
        {QStringLiteral("SortName"), {QStringLiteral("简称")}, 50},
        {QStringLiteral("Lxdz"), {QStringLiteral("公司地址"), QStringLiteral("地址")}, 100},
        {QStringLiteral("Lxdh"), {QStringLiteral("公司电话"), QStringLiteral("电话")}, 50},
        {QStringLiteral("persion"), {QStringLiteral("联系人")}, 30},
        {QStringLiteral("Per_Lxdh"), {QStringLiteral("联系电话"), QStringLiteral("联系人电话")}, 50},
        {QStringLiteral("Fax_NO"), {QStringLiteral("传真")}, 50},
        {QStringLiteral("PostCode"), {QStringLiteral("邮编"), QStringLiteral("邮政编码")}, 10},
        {QStringLiteral("bank"), {QStringLiteral("开户银行")}, 50},
        {QStringLiteral("accNo"), {QStringLiteral("银行帐号"), QStringLiteral("银行账号"), QStringLiteral("帐号"), QStringLiteral("账号")}, 50},
        {QStringLiteral("Email"), {QStringLiteral("Email"), QStringLiteral("电子邮件"), QStringLiteral("E-mail")}, 50},
        {QStringLiteral("Web"), {QStringLiteral("网址"), QStringLiteral("主页")}, 100},
        {QStringLiteral("Bz_Client"), {QStringLiteral("备注")}, 1000},
    };
    if (client) {
        // Inserted at index 9, which puts SendAddr after PostCode and before bank.
        f.insert(9, {QStringLiteral("SendAddr"), {QStringLiteral("送货地址")}, 100});
        f << F{QStringLiteral("Area"), {QStringLiteral("客户类型")}, 50} << F{QStringLiteral("cType"), {QStringLiteral("所属区域"), QStringLiteral("区域")}, 50};
    }
    return f;
}

QString tableOf(TWjImport::Target t)
{
    return t == TWjImport::Goods ? QStringLiteral("Jb_Goods") : t == TWjImport::Clients ? QStringLiteral("Jb_Client") : QStringLiteral("Jb_Gys");
}

// Header matching ignores spaces (including the ideographic space) and case, treats full-width
// parentheses as ASCII, and drops one trailing full- or half-width colon. Example: " 进价（默认）："
// matches "进价(默认)".
QString normalisedHeader(QString s)
{
    s = s.trimmed();
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    s.replace(QChar(0xFF08), QLatin1Char('('));
    s.replace(QChar(0xFF09), QLatin1Char(')'));
    if (s.endsWith(QChar(0xFF1A)) || s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s.toLower();
}

// The values of `column` among `values` that `table` already holds (looked up in
// batches, so a large file costs a few statements).
QSet<QString> existing(TDBAction &db, const QString &table, const QString &column, const QSet<QString> &values,
                       const QString &where = QString())
{
    // Values are quoted and sent 500 to a statement. `where` is appended after the in-list, so it
    // must begin with its own " and ". Found values are compared as the text AsString returns.
    QSet<QString> found;
    QStringList batch;
    auto flush = [&] {
        if (batch.isEmpty())
            return;
        TWjQuery q;
        db.SelectTable(QStringLiteral("select %1 from %2 where %1 in (%3)%4").arg(column, table, batch.join(QLatin1Char(',')), where), q);
        for (q.First(); !q.Eof(); q.Next())
            found.insert(q.Fields(0).AsString());
        batch.clear();
    };
    for (const QString &v : values) {
        batch << Q::QuotedStr(v);
        if (batch.size() >= 500)
            flush();
    }
    flush();
    return found;
}
} // namespace

TWjImport::TWjImport(TDBAction &db, Target target) : m_db(db), m_target(target), m_fields(fieldsOf(target)) {}

QString TWjImport::TargetCaption(Target t)
{
    return t == Goods ? QStringLiteral("商品资料") : t == Clients ? QStringLiteral("客户资料") : QStringLiteral("供应商资料");
}

int TWjImport::ErrorCount() const
{
    int n = 0;
    for (const Row &r : m_rows)
        n += r.Ok() ? 0 : 1;
    return n;
}

void TWjImport::Load(const QString &file)
{
    LoadRows(WjSheet::ReadFile(file));
}

void TWjImport::LoadRows(const QList<QStringList> &rows)
{
    // Earlier results are cleared first, so a load that throws leaves no rows.
    m_rows.clear();
    m_missing.clear();
    if (rows.isEmpty())
        throw EWjError(QStringLiteral("文件中没有数据。第一行应是列名（如“%1”），以下每行一条资料。").arg(m_fields.value(1).captions.first()));
    // Which file column feeds which field.
    QList<int> source(m_fields.size(), -1);
    const QStringList header = rows.first();
    for (int c = 0; c < header.size(); ++c) {
        // Each file column goes to the first field that has no column yet and has a matching
        // caption. A later column with an already-taken caption is ignored. The goto leaves both
        // inner loops at once.
        const QString h = normalisedHeader(header[c]);
        for (int f = 0; f < m_fields.size(); ++f)
            if (source[f] < 0)
                for (const QString &cap : m_fields[f].captions)
                    if (normalisedHeader(cap) == h) {
                        source[f] = c;
                        goto next;
                    }
    next:;
    }
    QStringList requiredMissing;
    // Every unmapped field is recorded in m_missing, but only a required one stops the load.
    for (int f = 0; f < m_fields.size(); ++f)
        if (source[f] < 0) {
            m_missing << m_fields[f].captions.first();
            if (m_fields[f].required)
                requiredMissing << QStringLiteral("“") + m_fields[f].captions.first() + QStringLiteral("”");
        }
    if (!requiredMissing.isEmpty())
        throw EWjError(QStringLiteral("文件的第一行缺少必需的列 %1。第一行应是列名，以下每行一条资料。").arg(requiredMissing.join(QStringLiteral("、"))));
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList &src = rows[i];
        bool blank = true;
        for (const QString &v : src)
            blank = blank && v.trimmed().isEmpty();
        // Rows whose cells are all blank are skipped.
        if (blank)
            continue;
        Row r;
        // The 1-based sheet row (the header is row 1), so messages point at the row the user sees.
        r.line = i + 1;
        for (int f = 0; f < m_fields.size(); ++f)
            r.values << (source[f] >= 0 ? src.value(source[f]).trimmed() : QString());
        m_rows << r;
    }
    check();
}

void TWjImport::check()
{
    const QString table = tableOf(m_target);
    auto idx = [&](const QString &col) {
        for (int f = 0; f < m_fields.size(); ++f)
            if (m_fields[f].column == col)
                return f;
        return -1;
    };
    // Field checks.
    for (Row &r : m_rows) {
        for (int f = 0; f < m_fields.size(); ++f) {
            // Each cell gets at most one of the first two errors: bad characters are recorded and
            // cleaned, or a required cell is empty, and either one ends that cell's checks. A
            // length error still lets the numeric checks run.
            const Field &fd = m_fields[f];
            QString &v = r.values[f];
            const QString cap = fd.captions.first();
            if (!WjText::IsClean(v)) {
                r.errors << QStringLiteral("“%1”中含有无效字符").arg(cap);
                v = WjText::Clean(v);
                continue;
            }
            if (fd.required && v.isEmpty()) {
                r.errors << QStringLiteral("“%1”不能为空").arg(cap);
                continue;
            }
            if (fd.length > 0 && WjText::CharCount(v) > fd.length)
                r.errors << QStringLiteral("“%1”超过%2个字").arg(cap).arg(fd.length);
            if (v.isEmpty())
                continue;
            try {
                if (fd.type == Field::Money) {
                    // The value is replaced by WjSql's checked text. A failure is recorded as "not
                    // a valid number" rather than thrown, so every row gets checked.
                    v = WjSql::CheckNumber(v, cap);
                    if (v.startsWith(QLatin1Char('-')))
                        r.errors << QStringLiteral("“%1”不能为负数").arg(cap);
                } else if (fd.type == Field::Integer) {
                    v = WjSql::CheckInteger(v, cap);
                    const qint64 n = v.toLongLong();
                    // With a maxValue of 0, only negatives are refused.
                    if (n < 0 || (fd.maxValue > 0 && n > fd.maxValue))
                        r.errors << QStringLiteral("“%1”应在0到%2之间").arg(cap).arg(fd.maxValue);
                }
            } catch (const EWjError &e) {
                r.errors << QStringLiteral("“%1”不是有效的数字").arg(cap);
            }
        }
    }
    // Duplicates, in the file and against what is stored.
    auto unique = [&](int f, const QString &column, const QString &what, const QString &lookupTable) {
        if (f < 0)
            return;
        // A value already stored marks every row that has it. Otherwise the first row holding it
        // is remembered, and each later row is marked with that row's line. Example: "A001" on
        // rows 3 and 5, not stored, marks row 5 with "与第3行重复". Rows that already have errors still
        // take part.
        QHash<QString, int> seen;
        QSet<QString> values;
        for (const Row &r : m_rows)
            if (!r.values[f].isEmpty())
                values.insert(r.values[f]);
        const QSet<QString> stored = existing(m_db, lookupTable, column, values);
        for (Row &r : m_rows) {
            const QString &v = r.values[f];
            if (v.isEmpty())
                continue;
            if (stored.contains(v))
                r.errors << QStringLiteral("%1“%2”已存在").arg(what, v);
            else if (seen.contains(v))
                r.errors << QStringLiteral("%1“%2”与第%3行重复").arg(what, v).arg(seen.value(v));
            else
                seen.insert(v, r.line);
        }
    };
    if (m_target == Goods) {
        unique(idx(QStringLiteral("GoodsNo")), QStringLiteral("GoodsNo"), QStringLiteral("商品编号"), table);
        // Barcodes are checked against Jb_Goods_Tm, the table that Write fills for them.
        unique(idx(QStringLiteral("Txm")), QStringLiteral("Txm"), QStringLiteral("条码"), QStringLiteral("Jb_Goods_Tm"));
        // Goods types by name.
        const int t = idx(QStringLiteral("TypeId_Goods"));
        // Type names must exist in Jb_GoodsType; Write looks their ids up again.
        QSet<QString> names;
        for (const Row &r : m_rows)
            if (!r.values[t].isEmpty())
                names.insert(r.values[t]);
        const QSet<QString> known = existing(m_db, QStringLiteral("Jb_GoodsType"), QStringLiteral("TypeName"), names);
        for (Row &r : m_rows)
            if (!r.values[t].isEmpty() && !known.contains(r.values[t]))
                r.errors << QStringLiteral("没有名为“%1”的商品类别").arg(r.values[t]);
    } else {
        // For Clients and Suppliers both the number and the name must be unique in Jb_Client or
        // Jb_Gys.
        unique(idx(QStringLiteral("ClientNo")), QStringLiteral("ClientNo"), QStringLiteral("编号"), table);
        unique(idx(QStringLiteral("ClientName")), QStringLiteral("ClientName"), QStringLiteral("名称"), table);
    }
}

int TWjImport::Write()
{
    QList<const Row *> ok;
    for (const Row &r : m_rows)
        if (r.Ok())
            ok << &r;
    // No rows without errors means nothing is written and no transaction is opened.
    if (ok.isEmpty())
        return 0;
    const QString table = tableOf(m_target);
    const QString key = m_target == Goods ? QStringLiteral("Goods_Id") : QStringLiteral("Client_Id");
    // The key comes first, then every field's column except Txm in field order, then PyNo and TxNo
    // for goods. writeRows builds its values in the same order for the ? placeholders.
    QStringList columns{key};
    int txm = -1, type = -1, tips = -1;
    for (int f = 0; f < m_fields.size(); ++f) {
        const QString &c = m_fields[f].column;
        if (c == QLatin1String("Txm"))
            txm = f;
        else
            columns << c;
        if (c == QLatin1String("TypeId_Goods"))
            type = f;
        if (c == QLatin1String("TipsDay_Num"))
            tips = f;
    }
    if (m_target == Goods)
        columns << QStringLiteral("PyNo") << QStringLiteral("TxNo");
    QHash<QString, QString> typeIds;
    QString defaultTips = QStringLiteral("10");
    if (m_target == Goods) {
        TWjQuery q;
        m_db.SelectTable(QStringLiteral("select TypeName,MeId from Jb_GoodsType order by MeId"), q);
        // When several types share a name, the one with the lowest MeId wins.
        for (q.First(); !q.Eof(); q.Next())
            if (!typeIds.contains(q.Fields(0).AsString()))
                typeIds.insert(q.Fields(0).AsString(), q.Fields(1).AsString());
        bool isNumber = false;
        const QString p = TWjPuFlag().ReadValue(QStringLiteral("参数设置内容"), QStringLiteral("默认提前提醒天数")).trimmed();
        // The default stays 10 unless the parameter holds a non-negative integer. Example: "7"
        // gives 7, while "-3" or "abc" keep 10.
        if (p.toInt(&isNumber) >= 0 && isNumber)
            defaultTips = QString::number(p.toInt());
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("insert into %1(%2) values(%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // This number series is used only when a client or supplier row has an empty ClientNo.
    const QString numberCode = m_target == Clients ? QStringLiteral("ClientNo") : QStringLiteral("GysNo");
    TWjBhgl bh;
    bh.SetConnection(&m_db);
    try {
        return writeRows(ok, insert, numberCode, txm, type, tips, typeIds, defaultTips, bh);
    } catch (const EWjDbError &e) {
        // The unique barcode index: another workstation stored one of the file's
        // barcodes after the check. Everything was rolled back.
        if (m_db.IsUniqueViolation(e))
            throw EWjError(QStringLiteral("导入时发现有条码已被其他商品使用（可能是其他电脑刚刚录入），资料没有导入。请重新选择文件，检查后再导入。"));
        throw;
    }
}

int TWjImport::writeRows(const QList<const Row *> &ok, const QString &insert, const QString &numberCode, int txm, int type,
                         int tips, const QHash<QString, QString> &typeIds, const QString &defaultTips, TWjBhgl &bh)
{
    const QString table = tableOf(m_target);
    const QString key = m_target == Goods ? QStringLiteral("Goods_Id") : QStringLiteral("Client_Id");
    // Everything happens in one transaction. GetTbIdBlock reserves ok.size() consecutive keys, and
    // barcode keys are reserved only when the Txm field exists.
    TWjTransaction tr(m_db);
    qint64 id = m_db.GetTbIdBlock(table, key, int(ok.size()));
    qint64 tmId = txm >= 0 ? m_db.GetTbIdBlock(QStringLiteral("Jb_Goods_Tm"), QStringLiteral("GoodsTxId"), int(ok.size())) : 0;
    for (const Row *r : ok) {
        QVariantList values{id};
        for (int f = 0; f < m_fields.size(); ++f) {
            if (f == txm)
                continue;
            const Field &fd = m_fields[f];
            QString v = r->values[f];
            // An empty type gives 0. A name no longer in typeIds looks up an empty id, which also
            // gives 0.
            if (f == type)
                values << (v.isEmpty() ? QVariant(0) : QVariant(typeIds.value(v).toLongLong()));
            else if (fd.type == Field::Money || fd.type == Field::Integer) {
                // An empty TipsDay_Num takes the default, and other empty numbers store 0. Money
                // is passed as its checked text.
                if (f == tips && v.isEmpty())
                    v = defaultTips;
                values << (v.isEmpty() ? QVariant(0) : fd.type == Field::Integer ? QVariant(v.toInt()) : QVariant(v));
            } else if (fd.column == QLatin1String("ClientNo") && v.isEmpty())
                values << bh.TakeBH(numberCode);
            else
                values << v;
        }
        if (m_target == Goods) {
            // values[1] is GoodsName, and its pinyin is cut to 20 characters for PyNo.
            values << WjText::LeftChars(GetPYText(r->values[1]), 20);
            const QString code = txm >= 0 ? r->values[txm] : QString();
            // TxNo keeps the barcode only up to 20 characters. Every non-empty barcode also gets
            // its own Jb_Goods_Tm row with Unit_Flag 1.
            values << (WjText::CharCount(code) <= 20 ? code : QString());
            if (!code.isEmpty())
                m_db.ExecuteBound(QStringLiteral("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(?,?,?,1)"),
                                  {tmId++, id, code});
        }
        m_db.ExecuteBound(insert, values);
        // Keys follow the reserved block one row at a time.
        ++id;
    }
    tr.Commit();
    return int(ok.size());
}
