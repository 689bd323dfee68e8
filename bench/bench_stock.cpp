// Audit and un-audit of a 1000-line sale (every goods with three batches, each line
// taking from all three) and of a 1000-line purchase, through TWjJxc_Bx (question
// answered, head re-read and locked, engine, flag, list reread), on an embedded database
// file and, when WJ_BENCH_PGPORT names a server, on PostgreSQL.
//
// Each figure is set against its floor (stockfloor.h): a plain program doing the same
// reads and writes straight on SQLite's C interface or libpq. "first" is the first
// operation of its kind in a fresh process (statements not prepared yet, caches cold),
// measured in child processes; "repeated" are later runs in one process. Engine and
// floor runs alternate; every figure is a median.
//
// Child mode (run by the benchmark itself):
//   bench_stock --child engine|floor sqlite FILE
//   bench_stock --child engine|floor postgres SCHEMA   (server from WJ_BENCH_PG*)
// prints the four first-in-process times: sale audit, sale un-audit, purchase audit,
// purchase un-audit. For profiling one child by hand, `bench_stock --fixture sqlite FILE`
// (or `postgres SCHEMA`) writes the benchmark's database there.
#include "benchsupport.h"
#include "stockfloor.h"

#include "schema.h"
#include "wjczy.h"
#include "wjdbaction.h"
#include "wjjxc_bx.h"
#include "wjprompter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {
constexpr int kLines = 1000;
using Times = std::array<double, 4>;  // sale audit, sale un-audit, purchase audit, purchase un-audit

void build(TDBAction &db)
{
    TWjTransaction tr(db);
    db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,SaFlag) values(1,'XS1',1)");
    db.ExecuteSQL("insert into Yw_InHead(InHead_ID,In_AutoNum,InFlag) values(1,'JH1',1)");
    for (int i = 1; i <= kLines; ++i) {
        db.ExecuteBound("insert into Jb_Goods(Goods_Id,GoodsName,Unit1,uNum1_2,Unit2,uNum2_3,Unit3) values(?,?,'箱',10,'包',12,'只')",
                        {i, QString("商品%1").arg(i)});
        const QList<QVariantList> rows{{3 * i - 2, i, "P0", "2026-03-01", 0, 3, 0},
                                       {3 * i - 1, i, "P1", "2026-06-01", 0, 4, 0},
                                       {3 * i, i, "P2", "2026-09-01", 5, 0, 0}};
        for (const QVariantList &r : rows)
            db.ExecuteBound("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,Yx_Date,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(?,?,?,?,?,?,?)", r);
        db.ExecuteBound("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,Xh_SaDetail,GoodsId_Sa,SaNum1,SaNum2,SaNum3,Sa_Price1) values(?,1,?,?,1,0,0,12.5)",
                        {i, i, i});
        db.ExecuteBound("insert into Yw_InDetail(InDetail_Id,InMain_Id,Xh_Indetail,GoodsId_In,Pc,Yx_date,InNum1,InNum2,InNum3,In_Price1) "
                        "values(?,1,?,?,'P2','2026-09-01',0,5,6,9.5)",
                        {i, i, i});
    }
    tr.Commit();
}

double timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void check(TDBAction &db, const QString &sql, const QString &want, const char *what)
{
    const QString got = db.SelectValue(sql).toString();
    if (got != want)
        BenchFail(QString("%1: %2 gave %3, expected %4").arg(what, sql, got, want));
}

// What every operation leaves, checked after each: the engine and the floor write the
// same rows.
void checkAudited(TDBAction &db, const char *who)
{
    check(db, "select count(*) from Yw_SaDetail_Kc", QString::number(3 * kLines), who);
    check(db, "select KcNum_Unit1*100+KcNum_Unit2 from Yw_KcData where KcData_Id=3", "407", who);
    check(db, "select SaFlag from Yw_SaHead", "2", who);
}
void checkRestored(TDBAction &db, const char *who)
{
    check(db, "select count(*) from Yw_SaDetail_Kc", "0", who);
    check(db, "select sum(KcNum_Unit1*120+KcNum_Unit2*12+KcNum_Unit3) from Yw_KcData", QString::number(kLines * (36 + 48 + 600)), who);
    check(db, "select SaFlag from Yw_SaHead", "1", who);
    check(db, "select InFlag from Yw_InHead", "1", who);
}

// The four operations through the document component, as the list window calls them.
class Engine
{
public:
    explicit Engine(TDBAction &db) : m_db(db)
    {
        db.SelectTable("select * from Yw_SaHead", m_sales);
        db.SelectTable("select * from Yw_InHead", m_purchases);
    }
    Times Round()
    {
        Times t;
        m_jxc.SetWjQuery(&m_sales);
        t[0] = timed([&] { m_jxc.Sh_Sa(); });
        checkAudited(m_db, "engine sale audit");
        t[1] = timed([&] { m_jxc.UnSh_Sa(); });
        m_jxc.SetWjQuery(&m_purchases);
        t[2] = timed([&] { m_jxc.Sh_In(); });
        check(m_db, "select KcNum_Unit1*100+KcNum_Unit2*10+KcNum_Unit3 from Yw_KcData where KcData_Id=3", "556", "engine purchase audit");
        t[3] = timed([&] { m_jxc.UnSh_In(); });
        checkRestored(m_db, "engine");
        return t;
    }

private:
    TDBAction &m_db;
    TWjQuery m_sales, m_purchases;
    TWjJxc_Bx m_jxc;
};

Times floorRound(StockFloor &floor, TDBAction &db)
{
    Times t;
    t[0] = timed([&] { floor.SaleAudit(1); });
    checkAudited(db, "floor sale audit");
    t[1] = timed([&] { floor.SaleUnaudit(1); });
    t[2] = timed([&] { floor.Purchase(1, true); });
    check(db, "select KcNum_Unit1*100+KcNum_Unit2*10+KcNum_Unit3 from Yw_KcData where KcData_Id=3", "556", "floor purchase audit");
    t[3] = timed([&] { floor.Purchase(1, false); });
    checkRestored(db, "floor");
    return t;
}

std::string pgConninfo()
{
    return QString("host=%1 port=%2 user=%3 dbname=%4")
        .arg(qEnvironmentVariable("WJ_BENCH_PGHOST", "127.0.0.1"), qEnvironmentVariable("WJ_BENCH_PGPORT"),
             qEnvironmentVariable("WJ_BENCH_PGUSER", "postgres"), qEnvironmentVariable("WJ_BENCH_PGDATABASE", "shop_bench"))
        .toStdString();
}

std::unique_ptr<StockFloor> openFloor(const QString &kind, const QString &where)
{
    return kind == "sqlite" ? StockFloor::Sqlite(where.toStdString()) : StockFloor::Postgres(pgConninfo(), where.toStdString());
}

TWjDbConfig childConfig(const QString &kind, const QString &where)
{
    TWjDbConfig c;
    if (kind == "sqlite") {
        c.dbKind = "ACCESS";
        c.file = where;
    } else {
        c.dbKind = "SQLSERVER";
        c.host = qEnvironmentVariable("WJ_BENCH_PGHOST", "127.0.0.1");
        c.port = qEnvironmentVariableIntValue("WJ_BENCH_PGPORT");
        c.user = qEnvironmentVariable("WJ_BENCH_PGUSER", "postgres");
        c.database = qEnvironmentVariable("WJ_BENCH_PGDATABASE", "shop_bench");
    }
    return c;
}

// A child: connect, then time the first operation of each kind.
int child(const QString &who, const QString &kind, const QString &where)
{
    TDBAction db;
    CurDBAction = &db;
    db.Connect(childConfig(kind, where));
    if (kind != "sqlite")
        db.ExecuteSQL("set search_path to " + where);
    Times t;
    if (who == "engine") {
        Engine e(db);
        t = e.Round();
    } else {
        auto floor = openFloor(kind, where);
        t = floorRound(*floor, db);
    }
    std::printf("%.3f %.3f %.3f %.3f\n", t[0], t[1], t[2], t[3]);
    CurDBAction = nullptr;
    return 0;
}

Times runChild(const QString &who, const QString &kind, const QString &where)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {"--child", who, kind, where});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        BenchFail("child " + who + " failed");
    const QStringList v = QString::fromUtf8(p.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    if (v.size() != 4)
        BenchFail("child " + who + " printed nothing");
    return {v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble()};
}

struct Series
{
    std::array<std::vector<double>, 4> v;
    void Add(const Times &t)
    {
        for (int i = 0; i < 4; ++i)
            v[i].push_back(t[i]);
    }
};

void measure(TDBAction &db, const char *label, int firstRuns, int rounds)
{
    build(db);
    const QString kind = label;
    const QString where = kind == "sqlite" ? db.Database().databaseName() : db.SelectValue("select current_schema()").toString();

    Series firstEngine, firstFloor, engine, floor;
    for (int r = 0; r < firstRuns; ++r) {
        firstEngine.Add(runChild("engine", kind, where));
        firstFloor.Add(runChild("floor", kind, where));
    }
    Engine e(db);
    auto f = openFloor(kind, where);
    e.Round();  // the first of this process: not counted
    floorRound(*f, db);
    for (int r = 0; r < rounds; ++r) {
        engine.Add(e.Round());
        floor.Add(floorRound(*f, db));
    }

    const char *ops[] = {"sale audit (3000 rows)", "sale un-audit", "purchase audit", "purchase un-audit"};
    for (int i = 0; i < 4; ++i) {
        const double fe = BenchMedian(firstEngine.v[i]), ff = BenchMedian(firstFloor.v[i]);
        const double re = BenchMedian(engine.v[i]), rf = BenchMedian(floor.v[i]);
        std::printf("%-9s %-23s %8.1f %8.1f %6.2f   %8.1f %8.1f %6.2f\n", label, ops[i], fe, ff, fe / ff, re, rf, re / rf);
    }
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPrompter prompter;
    SetPrompter(&prompter);
    TWjCzy czy;
    czy.CzyName = QStringLiteral("基准测试");
    CurCzy = &czy;

    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == "--child")
        return child(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == "--fixture") {
        TDBAction db;
        CurDBAction = &db;
        db.Connect(childConfig(args[2], args[3]));
        if (args[2] != "sqlite") {
            db.ExecuteSQL("create schema " + args[3]);
            db.ExecuteSQL("set search_path to " + args[3]);
        }
        ShopSchema::Upgrade(db, false);
        build(db);
        return 0;
    }

    std::printf("Stock audit benchmark: %d-line documents, milliseconds, medians; floor: the same reads and writes\n"
                "through the database's own client library (SQLite C interface, libpq)\n", kLines);
    std::printf("%-9s %-23s %8s %8s %6s   %8s %8s %6s\n", "", "", "first", "", "", "repeated", "", "");
    std::printf("%-9s %-23s %8s %8s %6s   %8s %8s %6s\n", "database", "operation", "engine", "floor", "ratio", "engine", "floor", "ratio");

    ForEachBenchDatabase([](TDBAction &db, const char *label) {
        const bool sqlite = std::string(label) == "sqlite";
        measure(db, label, sqlite ? 7 : 5, sqlite ? 15 : 9);
    });
    return 0;
}
