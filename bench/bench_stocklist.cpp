// The stock view V_Yw_KcData, behind the stock list (库存资料), the goods list (商品档案)
// and the sale page of the goods search window, with 1,000,000 goods (every goods one
// stock batch, every second goods a second one) on an embedded database file and, when
// WJ_BENCH_PGPORT names a server, on PostgreSQL:
//   - the first screen of the paged list as the list windows read it (TWjQuery): its
//     first page and the row count (the list's own count: on the server the kept
//     number of goods), for the stock list and the goods list statements;
//   - a search keystroke: "包含" and "开头是" on the goods name (and "包含" on the
//     type's name), common and rare values, the statement and its count built by the
//     search bar's own rules ("包含" goes through the goods text indexes: the full-text
//     tables on the embedded database, the pieces index and counts on the server; a
//     value of four characters or more is counted through the index and its "like");
//     the count alone;
//     the goods search window reads its list the same way (paged by Goods_Id);
//   - the same first screen and keystroke over the view of schema step 2, which grouped
//     every stock row of the shop first, and a whole-result read of it (as the search
//     window read before it was paged: on SQLite the statement's first rows, on
//     PostgreSQL its whole result, as the driver takes it).
// Each figure is the median of several runs beside its floor: the very statements the
// dataset ran, run straight on the driver's own interface (the SQLite C API, libpq) and
// every value of their rows read as text. ratio = figure / floor.
#include "benchsupport.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjsearchdef.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {
constexpr int kGoods = 1000000;

const char *const kWords[10] = {"刹车片", "机油滤清器", "空气滤清器", "火花塞", "雨刮片", "轮胎", "减震器", "发电机皮带", "大灯灯泡", "蓄电池"};

// 1,000,000 goods and 1,500,000 stock rows, written by the database itself.
void fill(TDBAction &db)
{
    TWjTransaction tr(db);
    db.ExecuteSQL("create table Bench_Digit (d integer not null primary key)");
    for (int i = 0; i < 10; ++i)
        db.ExecuteSQL(QString("insert into Bench_Digit(d) values(%1)").arg(i));
    db.ExecuteSQL("create table Bench_Word (Id integer not null primary key, Word varchar(20))");
    for (int i = 0; i < 10; ++i)
        db.ExecuteSQL(QString("insert into Bench_Word(Id,Word) values(%1,%2)").arg(i).arg(TDBAction::QuotedStr(QString::fromUtf8(kWords[i]))));
    for (int t = 1; t <= 5; ++t)
        db.ExecuteSQL(QString("insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType,CurNo) values(%1,0,'类别%1','T%1',0)").arg(t));
    db.ExecuteSQL("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,PyNo,Depart,Unit1,uNum1_2,Unit2,uNum2_3,Unit3,"
                  "LastIn_Price1,LastIn_Price2,LastIn_Price3,LastSa_Price1,LastSa_Price2,LastSa_Price3,Posi) "
                  "select s.n + 1, s.n % 5 + 1, 'G' || (s.n + 1), w.Word || (s.n + 1), 'PY' || (s.n + 1), '原厂件', '箱', 10, '盒', 4, '只', "
                  "180, 19, 4.8, 240, 25, 6.5, 'A-01' "
                  "from (select a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 10000 * f.d + 100000 * g.d as n "
                  "      from Bench_Digit a, Bench_Digit b, Bench_Digit c, Bench_Digit e, Bench_Digit f, Bench_Digit g) s "
                  "join Bench_Word w on w.Id = s.n % 10");
    db.ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) "
                  "select Goods_Id, Goods_Id, 'P1', 5, 1, 0 from Jb_Goods");
    db.ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) "
                  "select 2000000 + Goods_Id, Goods_Id, 'P2', 2, 0, 3 from Jb_Goods where Goods_Id % 2 = 0");
    tr.Commit();
    db.ExecuteSQL(db.Dialect().Name() == QLatin1String("postgres") ? "vacuum analyze" : "analyze");
    if (db.Dialect().Name() != QLatin1String("postgres"))
        db.ExecuteSQL("pragma wal_checkpoint(truncate)");
}

// The view as schema step 2 defined it, beside the current one.
void createStep2View(TDBAction &db)
{
    QFile f(QString(":/schema/%1/0002_goods_stock.sql").arg(db.Dialect().Name()));
    if (!f.open(QIODevice::ReadOnly))
        BenchFail("no step 2 in the schema resources");
    for (const QString &s : ShopSchema::SplitStatements(QString::fromUtf8(f.readAll())))
        if (s.trimmed().startsWith("create view V_Yw_KcData as")) {
            db.ExecuteSQL(QString(s).replace("create view V_Yw_KcData as", "create view V_Yw_KcData_Step2 as"));
            return;
        }
    BenchFail("no step-2 definition of V_Yw_KcData");
}

// The statements run straight on the driver's own interface, every value read as text.
class Floor
{
public:
    explicit Floor(TDBAction &db)
    {
        const QVariant h = db.Database().driver()->handle();
        if (qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_lite = *static_cast<sqlite3 *const *>(h.data());
        else if (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0)
            m_pg = *static_cast<PGconn *const *>(h.data());
        else
            BenchFail(QString("no driver handle (%1)").arg(h.typeName()));
    }
    // Rows read; with `maxRows` only that many (SQLite: the statement stepped that far).
    qint64 Run(const QString &sql, qint64 maxRows = -1) const
    {
        qint64 rows = 0, bytes = 0;
        if (m_lite) {
            const QByteArray text = sql.toUtf8();
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(m_lite, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
                BenchFail(QString("floor: %1: %2").arg(sql, sqlite3_errmsg(m_lite)));
            const int n = sqlite3_column_count(st);
            while ((maxRows < 0 || rows < maxRows) && sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                for (int i = 0; i < n; ++i)
                    bytes += sqlite3_column_bytes(st, i) + (sqlite3_column_text(st, i) ? 1 : 0);
            }
            sqlite3_finalize(st);
        } else {
            const QByteArray text = sql.toUtf8();
            PGresult *r = PQexec(m_pg, text.constData());
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                BenchFail(QString("floor: %1: %2").arg(sql, PQresultErrorMessage(r)));
            rows = PQntuples(r);
            for (int row = 0; row < rows; ++row)
                for (int i = 0; i < PQnfields(r); ++i)
                    bytes += qstrlen(PQgetvalue(r, row, i));
            PQclear(r);
        }
        return bytes >= 0 ? rows : -1;
    }

private:
    sqlite3 *m_lite = nullptr;
    PGconn *m_pg = nullptr;
};

struct Line
{
    std::vector<double> ms, floor;
    qint64 rows = 0;
};

void print(const char *label, const QString &what, const Line &l)
{
    const double a = BenchMedian(l.ms), f = BenchMedian(l.floor);
    std::printf("%-9s %-56s %9.1f %9.1f %6.2f %9lld\n", label, qPrintable(what), a, f, f > 0 ? a / f : 0.0, l.rows);
    std::fflush(stdout);
}

// Opens `sql` as a paged list keyed by Goods_Id, reads the rows a screen shows, and
// runs the same statements on the floor.
Line pagedScreen(TDBAction &db, const Floor &floor, const QString &sql, int rounds, const QString &countSql = QString())
{
    Line l;
    for (int r = 0; r < rounds; ++r) {
        TWjQuery q;
        q.SetConnection(&db);
        q.SetPaged("Goods_Id");
        q.SetCountHint(sql, countSql);  // as the search bar opens its list
        QStringList run;
        QElapsedTimer t;
        {
            BenchRecorder rec(db);
            t.start();
            q.Open(sql);
            for (int row = 1; row <= qMin(30, q.RecordCount()); ++row) {
                q.SetRecNo(row);
                for (int c = 0; c < q.FieldCount(); ++c)
                    q.Fields(c).AsString();
            }
            l.ms.push_back(BenchMs(t));
            run = rec.statements;
        }
        l.rows = q.RecordCount();
        t.restart();
        for (const QString &s : run)
            floor.Run(s);
        l.floor.push_back(BenchMs(t));
    }
    return l;
}

// The count of a list alone (the search's own count where it has one).
Line count(TDBAction &db, const Floor &floor, const QString &sql, int rounds, const QString &hint = QString())
{
    Line l;
    const QString countSql = !hint.isEmpty() ? hint : QString("select count(*) from (%1) wj_l").arg(sql);
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        l.rows = db.SelectValue(countSql).toLongLong();
        l.ms.push_back(BenchMs(t));
        t.restart();
        floor.Run(countSql);
        l.floor.push_back(BenchMs(t));
    }
    return l;
}

// A dataset that is not paged, as the search window read before. On SQLite it reads the
// first rows of the statement as they are shown; on PostgreSQL the driver takes the
// whole result at once, and so does the floor there.
Line firstRows(TDBAction &db, const Floor &floor, const QString &sql, int rounds)
{
    Line l;
    const bool whole = db.Dialect().Name() == QLatin1String("postgres");
    for (int r = 0; r < rounds; ++r) {
        TWjQuery q;
        QElapsedTimer t;
        t.start();
        db.SelectTable(sql, q);
        for (q.First(); !q.Eof() && q.RecNo() <= 30; q.Next())
            for (int c = 0; c < q.FieldCount(); ++c)
                q.Fields(c).AsString();
        l.ms.push_back(BenchMs(t));
        l.rows = q.FetchedCount();
        t.restart();
        floor.Run(sql, whole ? -1 : l.rows);
        l.floor.push_back(BenchMs(t));
    }
    return l;
}

void measure(TDBAction &db, const char *label)
{
    QElapsedTimer t;
    t.start();
    fill(db);
    createStep2View(db);
    std::printf("%-9s %d goods, %d stock rows written in %.1f s\n", label, kGoods, kGoods + kGoods / 2, t.elapsed() / 1000.0);
    const int rounds = 7;
    const Floor floor(db);

    // The search items as the list windows and the search window have them.
    TWjSearchDef stock, goods;
    if (!stock.Load(QStringLiteral("库存资料")) || !goods.Load(QStringLiteral("商品档案")))
        BenchFail("search items missing from Mainsearch.ini");
    auto fieldCondition = [&](const TWjSearchDef &def, const QString &column, const QString &op, const QString &value) {
        TWjSearchCondition c;
        for (int i = 0; i < def.Fields.size(); ++i)
            if (def.Fields[i].column == column)
                c.field = i;
        c.op = op;
        c.value = value;
        return c;
    };
    auto nameCondition = [&](const TWjSearchDef &def, const QString &op, const QString &value) {
        return fieldCondition(def, QStringLiteral("GoodsName"), op, value);
    };
    auto condition = [&](const TWjSearchDef &def, const QString &op, const QString &value) {
        return def.BuildSql(nameCondition(def, op, value), db);
    };
    // The whole lists as the list windows open them, with their own counts.
    const QString all = stock.BuildSql(QList<TWjSearchCondition>{}, db), allCount = stock.CountSql({}, db);
    print(label, "stock list: first screen (page + count)", pagedScreen(db, floor, all, rounds, allCount));
    print(label, "goods list (商品档案): first screen",
          pagedScreen(db, floor, goods.BuildSql(QList<TWjSearchCondition>{}, db), rounds, goods.CountSql({}, db)));
    print(label, "count of the whole list", count(db, floor, all, rounds, allCount));
    print(label, "count of the whole list, read from the goods", count(db, floor, all, rounds));
    const QList<QPair<QString, QString>> keys{{QStringLiteral("包含"), QStringLiteral("滤")},
                                              {QStringLiteral("包含"), QStringLiteral("9")},
                                              {QStringLiteral("包含"), QStringLiteral("滤清器")},
                                              {QStringLiteral("包含"), QStringLiteral("机油滤清")},
                                              {QStringLiteral("包含"), QStringLiteral("99999")},
                                              {QStringLiteral("开头是"), QStringLiteral("火花")},
                                              {QStringLiteral("开头是"), QStringLiteral("火花塞9999")}};
    for (const auto &[op, value] : keys) {
        const QString sql = condition(stock, op, value);
        const QString countSql = stock.CountSql({nameCondition(stock, op, value)}, db);
        print(label, QString("keystroke %1 \"%2\": first screen (page + count)").arg(op, value), pagedScreen(db, floor, sql, rounds, countSql));
        print(label, QString("keystroke %1 \"%2\": count alone").arg(op, value), count(db, floor, sql, rounds, countSql));
    }
    {
        // The type's name (商品类别): a fifth of the goods are of the matching type.
        const TWjSearchCondition c = fieldCondition(stock, QStringLiteral("TypeName"), QStringLiteral("包含"), QStringLiteral("别1"));
        const QString sql = stock.BuildSql(c, db);
        print(label, "keystroke 包含 \"别1\" on the type: first screen (page + count)", pagedScreen(db, floor, sql, rounds));
    }
    const QString before = QString(all).replace("V_Yw_KcData", "V_Yw_KcData_Step2");
    print(label, "step-2 view: stock list first screen", pagedScreen(db, floor, before, 3));
    print(label, "step-2 view: whole result read (search window unpaged)", firstRows(db, floor, before, 1));
    TWjSearchDef plain = stock;  // the view of step 2 had the name scanned, no text index
    plain.TextIndex.clear();
    const QString beforeKey = QString(condition(plain, QStringLiteral("包含"), QStringLiteral("滤"))).replace("V_Yw_KcData", "V_Yw_KcData_Step2");
    print(label, "step-2 view: keystroke 包含 \"滤\" first screen", pagedScreen(db, floor, beforeKey, 3));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPrompter prompter;
    SetPrompter(&prompter);
    QTemporaryDir dir;
    BenchProgramDir(dir, QStringLiteral(WJ_SOURCE_DIR), {QStringLiteral("WjOptions.ini"), QStringLiteral("Mainsearch.ini")});
    TWjCzy czy;
    czy.CzyName = QStringLiteral("基准测试");
    CurCzy = &czy;

    std::printf("Stock view with %d goods: median of several runs, milliseconds; floor = the same statements on the "
                "SQLite C API / libpq\n",
                kGoods);
    std::printf("%-9s %-56s %9s %9s %6s %9s\n", "database", "operation", "list", "floor", "ratio", "rows");
    try {
        ForEachBenchDatabase([](TDBAction &db, const char *label) { measure(db, label); });
    } catch (const std::exception &e) {
        BenchFail(QString::fromUtf8(e.what()));
    }
    return 0;
}
