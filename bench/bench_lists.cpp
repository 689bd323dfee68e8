// The list windows at a shop's real size: 1,000,000 sales documents and 1,000,000
// goods behind paged lists, on an embedded database file and, when WJ_BENCH_PGPORT
// names a server, on PostgreSQL. Each step as the list window runs it: opening an item
// to its first screen (count and first page), a search, a title-click sort, the sums of
// 合计信息, and the reread and reposition after an add, an edit in the middle, a delete
// and an audit. Each is set against its floor: the same statements sent through the
// database's own C interface (sqlite3 / libpq) in the same run, and the ratio printed.
// Peak memory: the resident high-water mark over all steps.
#include "benchsupport.h"

#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjsearchdef.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {
int kRows = 1000000;
constexpr int kRuns = 7;

// The statements the floor runs, through the connection's own handle (inside the same
// connection as the dataset: same file, same settings, same server session).
class Floor
{
public:
    explicit Floor(TDBAction &db) : m_db(db)
    {
        const QVariant h = db.Database().driver()->handle();
        if (qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_lite = *static_cast<sqlite3 *const *>(h.data());
        else if (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0)
            m_pg = *static_cast<PGconn *const *>(h.data());
        else
            BenchFail(QStringLiteral("no handle of the database's own interface"));
    }
    // Runs the statement and reads every row and column of its result.
    void Run(const QString &sql)
    {
        const QByteArray s = sql.toUtf8();
        if (m_lite) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(m_lite, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK)
                BenchFail(QStringLiteral("floor: ") + QString::fromUtf8(sqlite3_errmsg(m_lite)) + " " + sql);
            const int n = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < n; ++i)
                    sqlite3_column_text(st, i);
            sqlite3_finalize(st);
        } else {
            PGresult *r = PQexec(m_pg, s.constData());
            if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
                BenchFail(QStringLiteral("floor: ") + QString::fromUtf8(PQerrorMessage(m_pg)) + " " + sql);
            for (int row = 0; row < PQntuples(r); ++row)
                for (int c = 0; c < PQnfields(r); ++c)
                    PQgetvalue(r, row, c);
            PQclear(r);
        }
    }

private:
    TDBAction &m_db;
    sqlite3 *m_lite = nullptr;
    PGconn *m_pg = nullptr;
};

qint64 peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void fill(TDBAction &db)
{
    const bool lite = db.Dialect().Name() == QLatin1String("sqlite");
    const QString series = lite ? QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < %1) ")
                                : QStringLiteral("with n(i) as (select generate_series(1, %1)) ");
    TWjTransaction tr(db);
    db.ExecuteSQL(QStringLiteral("insert into Jb_Client(Client_Id,ClientNo,ClientName) ") + series.arg(500)
                  + QStringLiteral("select i, 'KH' || i, '客户' || i from n"));
    db.ExecuteSQL(QStringLiteral("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,Operation,PayType,ClientId,ClientName,SaFlag) ")
                  + series.arg(kRows)
                  + QStringLiteral("select i, 'XS' || (20260000000000 + i), %1, '收银员', "
                                   "case i % 3 when 0 then '现金' when 1 then '赊欠' else '转账' end, 1 + i % 500, '客户' || (1 + i % 500), 1 + i % 2 from n")
                        .arg(lite ? QStringLiteral("date('2026-01-01', '+' || (i % 365) || ' days')")
                                  : QStringLiteral("date '2026-01-01' + (i % 365)")));
    // Amounts as the lines would give them (the lines themselves are not listed).
    db.ExecuteSQL(lite ? QStringLiteral("update Yw_SaHead set TPrice_Raw = (SaHead_Id * 7919) % 100000000")
                       : QStringLiteral("update Yw_SaHead set TPrice_Raw = (SaHead_Id::bigint * 7919) % 100000000"));
    db.ExecuteSQL(QStringLiteral("insert into Jb_GoodsType(MeId,TypeName,ParentId) values(1,'配件',0)"));
    db.ExecuteSQL(QStringLiteral("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Depart,Unit1,LastSa_Price1) ") + series.arg(kRows)
                  + QStringLiteral("select i, 1, 'G' || i, '配件' || (i % 50000) || '号', '规格' || (i % 7), '个', %1 from n")
                        .arg(lite ? QStringLiteral("(i % 1000) || '.5'") : QStringLiteral("(i % 1000) + 0.5")));
    tr.Commit();
    // The server's tables as its autovacuum keeps them: statistics and the visibility map
    // (which lets a count walk the index alone).
    if (!lite)
        db.ExecuteSQL(QStringLiteral("vacuum analyze"));
}

struct Step {
    QString name;
    std::function<void()> engine;
    QStringList floor;  // the statements the engine runs, for the floor; empty: as recorded
};

void report(const char *label, const Step &s, Floor &floor)
{
    std::vector<double> e, f;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        QStringList run = s.floor;
        {
            BenchRecorder rec(*CurDBAction);
            t.start();
            s.engine();
            e.push_back(BenchMs(t));
            if (run.isEmpty())
                run = rec.statements;
        }
        t.restart();
        for (const QString &sql : std::as_const(run))
            floor.Run(sql);
        f.push_back(BenchMs(t));
    }
    const double em = BenchMedian(e), fm = BenchMedian(f);
    std::printf("%-9s %-34s %9.1f ms   floor %8.1f ms   ratio %5.2f\n", label, qPrintable(s.name), em, fm, fm > 0 ? em / fm : 0.0);
    std::fflush(stdout);
}

void run(TDBAction &db, const char *label)
{
    QElapsedTimer filling;
    filling.start();
    fill(db);
    std::printf("%-9s filled %d sales documents and %d goods in %.1f s\n", label, kRows, kRows, BenchMs(filling) / 1000);
    Floor floor(db);

    // The sales list as its window reads it: newest first, keyed by SaHead_Id.
    const QString sales = QStringLiteral("select * from V_Yw_SaHead order by SaHead_Id desc");
    const QString base = QStringLiteral("select * from V_Yw_SaHead");
    TWjQuery list;
    list.SetConnection(&db);
    list.SetPaged(QStringLiteral("SaHead_Id"));
    const int page = TWjQuery::DefaultPageSize;
    auto pageSql = [&](const QString &order, qint64 offset) {
        return QStringLiteral("select * from (%1) wj_l order by %2 limit %3 offset %4").arg(base, order).arg(page).arg(offset);
    };

    report(label, {QStringLiteral("sales: open to first screen"), [&] { list.Open(sales); },
                   {pageSql(QStringLiteral("wj_l.SaHead_Id desc"), 0), QStringLiteral("select count(*) from (%1) wj_l").arg(base)}},
           floor);
    const QString like = db.Dialect().LikeCondition(QStringLiteral("ClientName"), QStringLiteral("客户12"), true);
    const QString searched = base + QStringLiteral(" where (") + like + QStringLiteral(")");
    report(label, {QStringLiteral("sales: search client contains"), [&] { list.Open(searched + QStringLiteral(" order by SaHead_Id desc")); },
                   {QStringLiteral("select * from (%1) wj_l order by wj_l.SaHead_Id desc limit %2 offset 0").arg(searched).arg(page),
                    QStringLiteral("select count(*) from (%1) wj_l").arg(searched)}},
           floor);
    list.Open(sales);
    report(label, {QStringLiteral("sales: sort by date (title click)"), [&] { list.SortBy(QStringLiteral("Sa_Date"), true); },
                   {pageSql(QStringLiteral("wj_l.Sa_Date desc,wj_l.SaHead_Id desc"), 0)}},
           floor);
    const QString amount = db.Dialect().NumericExpr(QStringLiteral("wj_l.TPrice"));
    report(label, {QStringLiteral("sales: sort by amount (title click)"), [&] { list.SortBy(QStringLiteral("TPrice"), true); },
                   {pageSql(amount + QStringLiteral(" desc,wj_l.SaHead_Id desc"), 0)}},
           floor);
    list.Open(sales);
    report(label, {QStringLiteral("sales: 合计信息 (sum of amounts)"), [&] { list.Sums({QStringLiteral("TPrice")}); },
                   {QStringLiteral("select %1 from (%2) wj_l").arg(db.Dialect().SumRawExpr(QStringLiteral("wj_l.TPrice")), base)}},
           floor);

    // Reread and reposition. An add: the new document, found again as its editor does.
    int added = kRows + 1000;
    report(label, {QStringLiteral("sales: reread after an add"), [&] {
                       const int id = ++added;
                       db.ExecuteSQL(QStringLiteral("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,SaFlag) values(%1,'NEW',1)").arg(id));
                       list.Requery(true);
                       if (!list.Locate(QStringLiteral("SaHead_Id"), id) || list.RecNo() != 1)
                           BenchFail(QStringLiteral("the new document was not found at the top"));
                   },
                   {QStringLiteral("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,SaFlag) values(%1,'NEWF',1)").arg(kRows + 5000000),
                    pageSql(QStringLiteral("wj_l.SaHead_Id desc"), 0), QStringLiteral("select count(*) from (%1) wj_l").arg(base),
                    QStringLiteral("delete from Yw_SaHead where SaHead_Id=%1").arg(kRows + 5000000)}},
           floor);
    // An edit or audit of a document half-way down: it keeps its place.
    list.SetRecNo(kRows / 2);
    const QString middle = list.FieldByName(QStringLiteral("SaHead_Id")).AsString();
    report(label, {QStringLiteral("sales: reread after an audit (middle)"), [&] {
                       db.ExecuteSQL(QStringLiteral("update Yw_SaHead set SaFlag=3-SaFlag where SaHead_Id=") + middle);
                       list.Requery(true);
                       if (list.FieldByName(QStringLiteral("SaHead_Id")).AsString() != middle)
                           BenchFail(QStringLiteral("the audited document lost its place"));
                   },
                   {}},  // the statements it runs, recorded
           floor);
    // A sort that moves the edited row: found by counting the rows before it.
    list.SortBy(QStringLiteral("Sa_Date"), true);
    const int place = kRows * 3 / 10;
    list.SetRecNo(place);
    const QString moved = list.FieldByName(QStringLiteral("SaHead_Id")).AsString();
    report(label, {QStringLiteral("sales: reposition by key (date order)"), [&] {
                       list.SetRecNo(1);
                       if (!list.Locate(QStringLiteral("SaHead_Id"), moved) || list.RecNo() != place)
                           BenchFail(QStringLiteral("the document was not found in its place"));
                   },
                   {}},  // the statements it runs, recorded
           floor);
    // A delete: the row in its place.
    list.Open(sales);
    list.SetRecNo(1000);
    report(label, {QStringLiteral("sales: reread after a delete"), [&] {
                       db.ExecuteSQL(QStringLiteral("delete from Yw_SaHead where SaHead_Id=") + list.FieldByName(QStringLiteral("SaHead_Id")).AsString());
                       list.Requery(true);
                       if (list.RecNo() != 1000)
                           BenchFail(QStringLiteral("the cursor left the deleted row's place"));
                   },
                   {pageSql(QStringLiteral("wj_l.SaHead_Id desc"), 0), QStringLiteral("select count(*) from (%1) wj_l").arg(base),
                    pageSql(QStringLiteral("wj_l.SaHead_Id desc"), 800)}},
           floor);

    // The goods list.
    const QString goods = QStringLiteral("select * from V_Jb_Goods");
    TWjQuery g;
    g.SetConnection(&db);
    g.SetPaged(QStringLiteral("Goods_Id"));
    report(label, {QStringLiteral("goods: open to first screen"), [&] { g.Open(goods); },
                   {QStringLiteral("select * from (%1) wj_l order by wj_l.Goods_Id limit %2 offset 0").arg(goods).arg(page),
                    QStringLiteral("select count(*) from (%1) wj_l").arg(goods)}},
           floor);
    const QString named = goods + QStringLiteral(" where ") + db.Dialect().LikeCondition(QStringLiteral("GoodsName"), QStringLiteral("配件123"), false);
    report(label, {QStringLiteral("goods: search name starts with"), [&] { g.Open(named); },
                   {QStringLiteral("select * from (%1) wj_l order by wj_l.Goods_Id limit %2 offset 0").arg(named).arg(page),
                    QStringLiteral("select count(*) from (%1) wj_l").arg(named)}},
           floor);
    g.Open(goods);
    report(label, {QStringLiteral("goods: sort by name (title click)"), [&] { g.SortBy(QStringLiteral("GoodsName")); },
                   {QStringLiteral("select * from (%1) wj_l order by wj_l.GoodsName,wj_l.Goods_Id limit %2 offset 0").arg(goods).arg(page)}},
           floor);
    report(label, {QStringLiteral("goods: 合计信息 (sum of prices)"), [&] { g.Sums({QStringLiteral("LastSa_Price1")}); },
                   {QStringLiteral("select %1 from (%2) wj_l").arg(db.Dialect().SumRawExpr(QStringLiteral("wj_l.LastSa_Price1")), goods)}},
           floor);
    std::printf("%-9s peak memory %lld MB (the lists keep at most %d pages of %d rows)\n", label, peakKb() / 1024,
                TWjQuery::MaxPages, TWjQuery::DefaultPageSize);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("WJ_BENCH_LIST_ROWS"))
        kRows = qEnvironmentVariableIntValue("WJ_BENCH_LIST_ROWS");
    BenchPrompter prompter;
    SetPrompter(&prompter);
    std::printf("List windows at 1,000,000 rows: engine against the same statements through the database's C interface\n");
    ForEachBenchDatabase(run);
    return 0;
}
