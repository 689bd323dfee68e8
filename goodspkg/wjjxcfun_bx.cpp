#include "wjjxcfun_bx.h"
#include "calcunitnum.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjprepared.h"

#include <QDate>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <deque>
#include <limits>
#include <vector>

namespace {

struct Triple
{
    qint64 n1 = 0, n2 = 0, n3 = 0;
    bool IsZero() const { return n1 == 0 && n2 == 0 && n3 == 0; }
};

// One row of Yw_KcData as this operation sees it.
struct StockRow
{
    qint64 id = 0;       // KcData_Id; 0 until drawn for a row this operation creates
    qint64 seq = 0;      // the order read (key order where the read orders by KcData_Id), created rows after
    qint64 goods = 0;
    QString pc;          // batch code; null and '' alike mean "no batch"
    bool pcKnown = false; // the batch code was read (or the row is created here)
    QDate yxDate;        // invalid: no expiry date
    Triple qty;
    bool created = false;
    bool changed = false;
    bool dateChanged = false;
};

struct Allocation
{
    qint64 saDelId;
    const StockRow *row;
    Triple qty;
};

void checkColumnRange(const Triple &t)
{
    for (qint64 v : {t.n1, t.n2, t.n3})
        if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
            throw EWjError(QStringLiteral("库存数量超出范围（%1），未做任何修改。").arg(v));
}

Triple qtyAt(const TWjPrepared &q, int c) { return {q.Int(c), q.Int(c + 1), q.Int(c + 2)}; }

// The stock rows of the goods an operation moves: read once, changed in memory in the
// order the lines are worked through, written back at the end.
class StockBook
{
public:
    explicit StockBook(TDBAction &db) : m_db(db) {}

    // Columns Take reads, from its first column on; Pc is read only where batches are
    // looked up by code.
    static constexpr const char *kColumns = "k.KcData_Id,k.GoodsId_Kc,k.Yx_Date,k.KcNum_Unit1,k.KcNum_Unit2,k.KcNum_Unit3";

    // Reads the rows `sql` selects (kColumns, then Pc when `withPc`), in the order given.
    void Load(const QString &sql, qint64 head, bool withPc)
    {
        TWjPrepared q(m_db, sql, {head});
        while (q.Next())
            Take(q, 0, withPc);
    }

    // Adds the stock row in the current record's kColumns (from column `first` on, Pc
    // after them when `withPc`), unless it is null (no such row) or already known.
    void Take(const TWjPrepared &q, int first, bool withPc)
    {
        if (q.IsNull(first))
            return;
        if (StockRow *known = m_byId.value(q.Int(first))) {
            if (withPc && !known->pcKnown) {
                known->pc = q.Text(first + 6);
                known->pcKnown = true;
            }
            return;
        }
        StockRow r;
        r.id = q.Int(first);
        r.seq = ++m_seq;
        r.goods = q.Int(first + 1);
        r.yxDate = q.Date(first + 2);
        r.qty = qtyAt(q, first + 3);
        if (withPc)
            r.pc = q.Text(first + 6);
        r.pcKnown = withPc;
        add(std::move(r));
    }

    // The first row (in key order) of the goods with this batch code; an empty code and
    // a null one are the same batch, so a goods keeps at most one row without batch.
    StockRow *FindBatch(qint64 goods, const QString &pc)
    {
        StockRow *found = nullptr;
        const auto it = m_byGoods.constFind(goods);
        if (it != m_byGoods.cend())
            for (StockRow *r : *it)
                if (r->pcKnown && r->pc == pc && (!found || before(r, found)))  // a null QString equals an empty one
                    found = r;
        return found;
    }
    StockRow *First(qint64 goods)
    {
        const auto it = m_byGoods.constFind(goods);
        return it == m_byGoods.cend() || it->isEmpty() ? nullptr : it->first();
    }
    StockRow *ById(qint64 id) { return m_byId.value(id); }

    // The goods' rows that still hold stock, in the order a sale consumes them: earliest
    // expiry first, rows without an expiry date last, equal dates in key order.
    QVarLengthArray<StockRow *, 8> Batches(qint64 goods, qint64 f12, qint64 f23)
    {
        QVarLengthArray<StockRow *, 8> r;
        const auto it = m_byGoods.constFind(goods);
        if (it == m_byGoods.cend())
            return r;
        for (StockRow *row : *it)
            if (TCalcUnitNum::SmallestUnits(f12, f23, row->qty.n1, row->qty.n2, row->qty.n3) > 0)
                r.append(row);
        std::stable_sort(r.begin(), r.end(), [](const StockRow *a, const StockRow *b) {
            if (a->yxDate.isValid() != b->yxDate.isValid())
                return a->yxDate.isValid();
            return a->yxDate < b->yxDate;
        });
        return r;
    }

    // A row this operation creates; without batch code (`pc` empty) its Pc is null.
    StockRow *Create(qint64 goods, const Triple &qty, const QString &pc = {}, const QDate &date = {})
    {
        checkColumnRange(qty);
        StockRow r;
        r.seq = ++m_seq;
        r.goods = goods;
        r.created = true;
        r.pc = pc.isEmpty() ? QString() : pc;
        r.pcKnown = true;
        r.yxDate = date;
        r.qty = qty;
        return add(std::move(r));
    }

    void Set(StockRow *row, const Triple &qty)
    {
        checkColumnRange(qty);
        row->qty = qty;
        row->changed = true;
    }
    void SetDate(StockRow *row, const QDate &date)
    {
        row->yxDate = date;
        row->dateChanged = true;
    }

    // Draws the keys of the created rows and writes created and changed rows.
    void Write()
    {
        int created = 0, dated = 0, changed = 0;
        for (const StockRow &r : m_rows) {
            created += r.created ? 1 : 0;
            dated += !r.created && r.dateChanged ? 1 : 0;
            changed += !r.created && !r.dateChanged && r.changed ? 1 : 0;
        }
        if (created > 0) {
            qint64 key = m_db.GetTbIdBlock(QStringLiteral("Yw_KcData"), QStringLiteral("KcData_Id"), created);
            TWjBulkWriter w(m_db, TWjBulkKind::Insert, QStringLiteral("Yw_KcData"),
                            {{"KcData_Id", TWjParam::Int}, {"GoodsId_Kc", TWjParam::Int}, {"Pc", TWjParam::Text}, {"Yx_Date", TWjParam::Date},
                             {"KcNum_Unit1", TWjParam::Int}, {"KcNum_Unit2", TWjParam::Int}, {"KcNum_Unit3", TWjParam::Int}});
            for (StockRow &r : m_rows) {
                if (!r.created)
                    continue;
                r.id = key++;
                w.Int(r.id).Int(r.goods).Value(r.pc).Value(r.yxDate).Int(r.qty.n1).Int(r.qty.n2).Int(r.qty.n3);
                w.EndRow();
            }
            w.Flush();
        }
        if (dated > 0) {
            TWjBulkWriter w(m_db, TWjBulkKind::Update, QStringLiteral("Yw_KcData"),
                            {{"Yx_Date", TWjParam::Date}, {"KcNum_Unit1", TWjParam::Int}, {"KcNum_Unit2", TWjParam::Int},
                             {"KcNum_Unit3", TWjParam::Int}, {"KcData_Id", TWjParam::Int}});
            for (const StockRow &r : m_rows) {
                if (r.created || !r.dateChanged)
                    continue;
                w.Value(r.yxDate).Int(r.qty.n1).Int(r.qty.n2).Int(r.qty.n3).Int(r.id);
                w.EndRow();
            }
            w.Flush();
        }
        if (changed > 0) {
            TWjBulkWriter w(m_db, TWjBulkKind::Update, QStringLiteral("Yw_KcData"),
                            {{"KcNum_Unit1", TWjParam::Int}, {"KcNum_Unit2", TWjParam::Int}, {"KcNum_Unit3", TWjParam::Int},
                             {"KcData_Id", TWjParam::Int}});
            for (const StockRow &r : m_rows) {
                if (r.created || r.dateChanged || !r.changed)
                    continue;
                w.Int(r.qty.n1).Int(r.qty.n2).Int(r.qty.n3).Int(r.id);
                w.EndRow();
            }
            w.Flush();
        }
    }

private:
    // Key order: stored rows by KcData_Id, then the rows created here.
    static bool before(const StockRow *a, const StockRow *b)
    {
        if (a->created != b->created)
            return b->created;
        return a->created ? a->seq < b->seq : a->id < b->id;
    }
    StockRow *add(StockRow &&r)
    {
        m_rows.push_back(std::move(r));
        StockRow *p = &m_rows.back();
        m_byGoods[p->goods].append(p);
        if (!p->created)
            m_byId.insert(p->id, p);
        return p;
    }

    TDBAction &m_db;
    std::deque<StockRow> m_rows;  // stable addresses
    QHash<qint64, QVarLengthArray<StockRow *, 4>> m_byGoods;
    QHash<qint64, StockRow *> m_byId;
    qint64 m_seq = 0;
};

// One document line with its goods' unit factors.
struct Line
{
    qint64 xh = 0, key = 0, f12 = 0, f23 = 0, goods = 0;
    Triple qty;
    QString pc;  // batch code (batch workers)
    QDate date;  // expiry date (purchase)
};

// The columns of a detail table the workers read.
struct Detail
{
    const char *table, *headColumn, *goodsColumn, *numPrefix, *xhColumn, *keyColumn;
};

// Reads a document's lines whose goods exists, in line order. On the server the goods
// rows are locked as they are read, in key order: two workstations posting the same goods
// take turns (the second reads the stock after the first committed) and never wait for
// each other crosswise. Where the transaction holds the write lock already, nothing more.
std::vector<Line> readLines(TDBAction &db, const Detail &d, qint64 head, bool withPc, bool withDate)
{
    const QString num = QLatin1String(d.numPrefix);
    QString sql = QStringLiteral("select a.%1,a.%2,b.uNum1_2,b.uNum2_3,a.%3,a.%4,a.%5,a.%6")
                      .arg(QLatin1String(d.xhColumn), QLatin1String(d.keyColumn), QLatin1String(d.goodsColumn), num + QLatin1Char('1'),
                           num + QLatin1Char('2'), num + QLatin1Char('3'));
    if (withPc)
        sql += QStringLiteral(",a.Pc");
    if (withDate)
        sql += QStringLiteral(",a.Yx_Date");
    sql += QStringLiteral(" from %1 a join Jb_Goods b on b.Goods_Id=a.%2 where a.%3=?")
               .arg(QLatin1String(d.table), QLatin1String(d.goodsColumn), QLatin1String(d.headColumn));
    const QString lock = db.Dialect().ForUpdateOf(QStringLiteral("b"));
    if (!lock.isEmpty())
        sql += QStringLiteral(" order by b.Goods_Id") + lock;
    std::vector<Line> lines;
    TWjPrepared q(db, sql, {head});
    while (q.Next()) {
        Line l;
        l.xh = q.Int(0);
        l.key = q.Int(1);
        l.f12 = q.Int(2);
        l.f23 = q.Int(3);
        l.goods = q.Int(4);
        l.qty = qtyAt(q, 5);
        if (withPc)
            l.pc = q.Text(8);
        if (withDate)
            l.date = q.Date(withPc ? 9 : 8);
        lines.push_back(std::move(l));
    }
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.xh != b.xh ? a.xh < b.xh : a.key < b.key; });
    return lines;
}

void stampGoods(TDBAction &db, const char *dateColumn, const QString &goodsOfHead, qint64 head)
{
    TWjPrepared::Execute(db, QStringLiteral("update Jb_Goods set %1=? where Goods_Id in (%2)").arg(QLatin1String(dateColumn), goodsOfHead),
                         {QDate::currentDate(), head});
}

Triple decCalc(TCalcUnitNum &c, qint64 f12, qint64 f23, const Triple &a, const Triple &b)
{
    c.DecCalc(f12, f23, a.n1, a.n2, a.n3, b.n1, b.n2, b.n3);
    return {c.Num1, c.Num2, c.Num3};
}

Triple addCalc(TCalcUnitNum &c, qint64 f12, qint64 f23, const Triple &a, const Triple &b)
{
    c.AddCalc(f12, f23, a.n1, a.n2, a.n3, b.n1, b.n2, b.n3);
    return {c.Num1, c.Num2, c.Num3};
}

__int128 smallest(qint64 f12, qint64 f23, const Triple &t)
{
    return TCalcUnitNum::SmallestUnits(f12, f23, t.n1, t.n2, t.n3);
}

qint64 headKey(const QString &key)
{
    return WjSql::CheckInteger(key).toLongLong();
}

// The detail tables.
const Detail kInDetail{"Yw_InDetail", "InMain_Id", "GoodsId_In", "InNum", "Xh_Indetail", "InDetail_Id"};
const Detail kThDetail{"Yw_ThDetail", "ThMain_Id", "GoodsId_Th", "ThNum", "Xh_Thdetail", "ThDetail_Id"};
const Detail kSaDetail{"Yw_SaDetail", "SaMain_Id", "GoodsId_Sa", "SaNum", "Xh_SaDetail", "SaDetail_Id"};
const Detail kScDetail{"Yw_ScDetail", "ScMain_Id", "GoodsId_Sc", "ScNum", "Xh_Scdetail", "ScDetail_Id"};

// The goods of a document's lines, for "Goods_Id in (...)"; the head key is its parameter.
QString goodsOf(const Detail &d)
{
    return QStringLiteral("select %1 from %2 where %3=?").arg(QLatin1String(d.goodsColumn), QLatin1String(d.table), QLatin1String(d.headColumn));
}

// Purchase (adds on "1", creating missing batches and stamping LastIn_Date; the line's
// expiry date overwrites the batch's both ways), return and per-batch sale (subtract on
// "1"; a missing batch changes nothing).
bool batchWorker(TDBAction &db, const Detail &d, const QString &headId, bool post)
{
    const qint64 head = headKey(headId);
    const bool purchase = (&d == &kInDetail);
    TWjTransaction tr(db);
    const std::vector<Line> lines = readLines(db, d, head, true, purchase);
    if (lines.empty()) {
        tr.Commit();
        return false;
    }
    // The rows the lines look up: goods and batch code, an empty code finding the row
    // without batch (FindBatch takes the first in key order, whatever the order read).
    StockBook book(db);
    book.Load(QStringLiteral("select %1,k.Pc from %2 l join Yw_KcData k on k.GoodsId_Kc=l.%4 and coalesce(k.Pc,'')=coalesce(l.Pc,'') "
                             "where l.%3=?")
                  .arg(QLatin1String(StockBook::kColumns), QLatin1String(d.table), QLatin1String(d.headColumn), QLatin1String(d.goodsColumn)),
              head, true);

    const bool adds = (purchase == post);
    TCalcUnitNum calc;
    for (const Line &l : lines) {
        StockRow *row = book.FindBatch(l.goods, l.pc);
        if (row) {
            book.Set(row, adds ? addCalc(calc, l.f12, l.f23, row->qty, l.qty) : decCalc(calc, l.f12, l.f23, row->qty, l.qty));
            if (purchase)
                book.SetDate(row, l.date);
        } else if (purchase && post) {
            book.Create(l.goods, l.qty, l.pc, l.date);  // stored as the line has it, not carried
        }
    }
    book.Write();
    if (purchase && post)
        stampGoods(db, "LastIn_Date", goodsOf(d), head);
    tr.Commit();
    return true;
}

// Production lines carry no batch: they go to the goods' first stock row.
bool productionWorker(TDBAction &db, const QString &headId, bool post)
{
    const qint64 head = headKey(headId);
    TWjTransaction tr(db);
    const std::vector<Line> lines = readLines(db, kScDetail, head, false, false);
    if (lines.empty()) {
        tr.Commit();
        return false;
    }
    StockBook book(db);
    book.Load(QStringLiteral("select %1 from Yw_KcData k where k.GoodsId_Kc in (%2) order by k.KcData_Id")
                  .arg(QLatin1String(StockBook::kColumns), goodsOf(kScDetail)),
              head, false);
    TCalcUnitNum calc;
    for (const Line &l : lines) {
        StockRow *row = book.First(l.goods);  // whatever its batch
        if (row)
            book.Set(row, post ? addCalc(calc, l.f12, l.f23, row->qty, l.qty) : decCalc(calc, l.f12, l.f23, row->qty, l.qty));
        else if (post)
            book.Create(l.goods, l.qty);
    }
    book.Write();
    tr.Commit();
    return true;
}

} // namespace

TWjJxcFun_Bx::TWjJxcFun_Bx(QObject *parent) : QObject(parent) {}

TDBAction &TWjJxcFun_Bx::db() const
{
    TDBAction *d = m_db ? m_db : CurDBAction;
    if (!d)
        throw EWjError(QStringLiteral("数据访问服务尚未创建。"));
    return *d;
}

bool TWjJxcFun_Bx::ActionOfKcToIn(const QString &inHeadId, const QString &flag)
{
    return batchWorker(db(), kInDetail, inHeadId, flag == QLatin1String("1"));
}

bool TWjJxcFun_Bx::ActionOfKcToTh(const QString &thHeadId, const QString &flag)
{
    return batchWorker(db(), kThDetail, thHeadId, flag == QLatin1String("1"));
}

bool TWjJxcFun_Bx::ActionOfKcToSa(const QString &saHeadId, const QString &flag)
{
    return batchWorker(db(), kSaDetail, saHeadId, flag == QLatin1String("1"));
}

bool TWjJxcFun_Bx::SetScDataToKc(const QString &scHeadId)
{
    return productionWorker(db(), scHeadId, true);
}

bool TWjJxcFun_Bx::GetScDataFromKc(const QString &scHeadId)
{
    return productionWorker(db(), scHeadId, false);
}

bool TWjJxcFun_Bx::UpKcWithSaData(const QString &saHeadId)
{
    TDBAction &d = db();
    const qint64 head = headKey(saHeadId);
    TWjTransaction tr(d);
    const std::vector<Line> lines = readLines(d, kSaDetail, head, false, false);
    if (lines.empty()) {
        tr.Commit();
        return false;
    }
    const QString goods = goodsOf(kSaDetail);
    StockBook book(d);
    book.Load(QStringLiteral("select %1 from Yw_KcData k where k.GoodsId_Kc in (%2) order by k.KcData_Id").arg(QLatin1String(StockBook::kColumns), goods),
              head, false);

    std::vector<Allocation> allocations;
    TCalcUnitNum calc;
    for (const Line &l : lines) {
        const qint64 f12 = l.f12, f23 = l.f23, g = l.goods, line = l.key;
        Triple wanted = l.qty;
        __int128 toAllocate = smallest(f12, f23, wanted);  // t: what is still to allocate
        StockRow *last = nullptr;
        bool covered = false;
        for (StockRow *batch : book.Batches(g, f12, f23)) {
            const __int128 rest = smallest(f12, f23, batch->qty) - (toAllocate < 0 ? -toAllocate : toAllocate);
            if (rest >= 0) {  // this batch covers the rest of the line
                book.Set(batch, decCalc(calc, f12, f23, batch->qty, wanted));
                allocations.push_back({line, batch, wanted});
                covered = true;
                break;
            }
            // The whole batch goes to the line; the rest is wanted from the next one.
            wanted = decCalc(calc, f12, f23, wanted, batch->qty);
            allocations.push_back({line, batch, batch->qty});
            book.Set(batch, {});
            toAllocate = rest;
            last = batch;
        }
        if (covered || wanted.IsZero())
            continue;
        // Shortage: the rest is recorded as negative stock, with an allocation row, so
        // un-posting gives back exactly what was taken.
        if (last) {
            book.Set(last, {-wanted.n1, -wanted.n2, -wanted.n3});
            allocations.push_back({line, last, wanted});
        } else {
            StockRow *first = book.First(g);
            if (first)
                book.Set(first, decCalc(calc, f12, f23, first->qty, wanted));
            else
                first = book.Create(g, decCalc(calc, f12, f23, {}, wanted));
            allocations.push_back({line, first, wanted});
        }
    }
    book.Write();
    if (!allocations.empty()) {
        qint64 id = d.GetTbIdBlock(QStringLiteral("Yw_SaDetail_Kc"), QStringLiteral("SaDel_Kc_Id"), int(allocations.size()));
        TWjBulkWriter w(d, TWjBulkKind::Insert, QStringLiteral("Yw_SaDetail_Kc"),
                        {{"SaDel_Kc_Id", TWjParam::Int}, {"SaDel_Id", TWjParam::Int}, {"Kc_Id", TWjParam::Int},
                         {"SaNum1", TWjParam::Int}, {"SaNum2", TWjParam::Int}, {"SaNum3", TWjParam::Int}});
        for (const Allocation &a : allocations) {
            checkColumnRange(a.qty);
            w.Int(id++).Int(a.saDelId).Int(a.row->id).Int(a.qty.n1).Int(a.qty.n2).Int(a.qty.n3);
            w.EndRow();
        }
        w.Flush();
    }
    stampGoods(d, "LastSa_Date", goods, head);
    tr.Commit();
    return true;
}

bool TWjJxcFun_Bx::UnDoUpKcWithSaData(const QString &saHeadId)
{
    TDBAction &d = db();
    const qint64 head = headKey(saHeadId);
    TWjTransaction tr(d);
    const std::vector<Line> lines = readLines(d, kSaDetail, head, false, false);
    if (lines.empty()) {
        tr.Commit();
        return false;
    }
    const QString goods = goodsOf(kSaDetail);

    // The allocation rows of the document's lines with the stock rows they took from
    // (none where the stock row was deleted since).
    struct Given
    {
        qint64 kcId;
        Triple qty;
    };
    QHash<qint64, QVarLengthArray<Given, 4>> byLine;
    StockBook book(d);
    bool gone = false;
    {
        TWjPrepared rows(d, QStringLiteral("select a.SaDel_Id,a.SaNum1,a.SaNum2,a.SaNum3,a.Kc_Id,%1 "
                                           "from Yw_SaDetail_Kc a left join Yw_KcData k on k.KcData_Id=a.Kc_Id "
                                           "where a.SaDel_Id in (select SaDetail_Id from Yw_SaDetail where SaMain_Id=?) order by a.SaDel_Kc_Id")
                                .arg(QLatin1String(StockBook::kColumns)),
                         {head});
        while (rows.Next()) {
            byLine[rows.Int(0)].append({rows.Int(4), qtyAt(rows, 1)});
            gone = gone || rows.IsNull(5);
            book.Take(rows, 5, false);
        }
    }
    // What a deleted row gave goes back to the goods' row without batch.
    if (gone)
        book.Load(QStringLiteral("select %1,k.Pc from Yw_KcData k where k.GoodsId_Kc in (%2) and coalesce(k.Pc,'')='' order by k.KcData_Id")
                      .arg(QLatin1String(StockBook::kColumns), goods),
                  head, true);

    TCalcUnitNum calc;
    for (const Line &l : lines) {
        const qint64 f12 = l.f12, f23 = l.f23, g = l.goods;
        const auto it = byLine.constFind(l.key);
        if (it == byLine.cend())
            continue;
        for (const Given &given : *it) {
            StockRow *row = book.ById(given.kcId);
            if (!row)
                row = book.FindBatch(g, QString());
            if (row)
                book.Set(row, addCalc(calc, f12, f23, row->qty, given.qty));
            else
                book.Create(g, given.qty);  // recreated without batch
        }
    }
    book.Write();
    // The given-back allocation rows go, those of the processed lines exactly.
    TWjPrepared::Execute(d, QStringLiteral("delete from Yw_SaDetail_Kc where SaDel_Id in (select a.SaDetail_Id from Yw_SaDetail a "
                                           "join Jb_Goods b on b.Goods_Id=a.GoodsId_Sa where a.SaMain_Id=?)"),
                         {head});
    tr.Commit();
    return true;
}

void TWjJxcFun_Bx::FreeAdoQr(TWjQuery *query)
{
    if (!query)
        return;
    query->Close();
    delete query;
}
