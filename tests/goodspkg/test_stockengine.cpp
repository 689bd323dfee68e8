// The stock ledger engine on the database under test: purchase, return, sale and
// production posting and un-posting, the stock views' common measure, and the
// round trip audit + un-audit over random documents.
#include "stockfixture.h"
#include "wjerror.h"
#include "wjjxcfun_bx.h"
#include "wjtestsupport.h"

#include <QRandomGenerator>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

// Checks the stock posting engine against a fresh test database for each test function: init
// builds a TestDatabase, a StockFixture over it and a TWjJxcFun_Bx engine, and cleanup drops them
// in reverse order. Each test seeds goods, stock rows, document heads and lines through the
// fixture. It then calls a posting method or its un-posting partner with the head key as text and
// reads the tables and views back. Quantities are three-unit triples, where Goods(a, b) gives a of
// the second unit per first unit and b of the third per second. They are compared either as shown
// text, which catches how a result is carried, or as a single count in the smallest unit, which
// catches only the amount. The Qty metatype registration lets QFETCH carry triples and lists of
// them in data-driven rows.
Q_DECLARE_METATYPE(Qty)

namespace {
// Formats a triple as "(a, b, c)", so a comparison failure prints all three unit counts and the
// test also checks the carried form, not just the total.
QString show(const Qty &q) { return QStringLiteral("(%1, %2, %3)").arg(q[0]).arg(q[1]).arg(q[2]); }
// Gives the ISO form of the current date, matching how the engine's LastIn_Date and LastSa_Date
// read back (after trimming to ten characters).
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
}

class TestStockEngine : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<StockFixture> f;
    std::unique_ptr<TWjJxcFun_Bx> engine;

    // Allocation rows of a sale line, in key order: "stock row: quantity".
    QStringList allocations(int line)
    {
        TWjQuery q;
        // Allocation rows come back in key order, which is the order the engine wrote them, so the
        // expected list also checks the order in which batches were drawn.
        t->db().SelectTable(QStringLiteral("select * from Yw_SaDetail_Kc where SaDel_Id=%1 order by SaDel_Kc_Id").arg(line), q);
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << QStringLiteral("%1:%2").arg(q.FieldByName("Kc_Id").AsString(),
                                             show({q.FieldByName("SaNum1").AsLargeInt(), q.FieldByName("SaNum2").AsLargeInt(), q.FieldByName("SaNum3").AsLargeInt()}));
        return r;
    }
    // Builds one expected allocation entry in the same "row:(a, b, c)" text that allocations()
    // produces.
    QString alloc(int kc, const Qty &q) { return QStringLiteral("%1:%2").arg(kc).arg(show(q)); }

private slots:
    // Skips the test when no test database is configured, before anything is built.
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        f = std::make_unique<StockFixture>(t->db());
        engine = std::make_unique<TWjJxcFun_Bx>();
    }
    void cleanup()
    {
        engine.reset();
        f.reset();
        t.reset();
    }

    void purchaseCreatesBatchThenCarriesIntoIt()
    {
        // With factors (10, 12), one first unit is 10 of the second and 120 of the third, which
        // the carries below rely on.
        const int g = f->Goods(10, 12);
        const int other = f->Stock(g, "B0", "2026-01-01", {1, 0, 0});
        const int in1 = f->Head("In", 1);
        // A new batch code for this goods, so posting has to insert a row rather than find one.
        f->Line("In", in1, g, {0, 14, 15}, "P1", "2027-05-01");
        QVERIFY(engine->SetInDataToKc(QString::number(in1)));

        TWjQuery q;
        t->db().SelectTable("select * from Yw_KcData where Pc='P1'", q);
        QCOMPARE(q.RecordCount(), 1);
        const int p1 = q.FieldByName("KcData_Id").AsInteger();
        QCOMPARE(show(f->StockOf(p1)), show({0, 14, 15}));  // stored as the line has it
        QCOMPARE(q.FieldByName("Yx_Date").AsString(), QString("2027-05-01"));
        QCOMPARE(q.FieldByName("GoodsId_Kc").AsInteger(), g);
        QCOMPARE(f->Value(QString("select LastIn_Date from Jb_Goods where Goods_Id=%1").arg(g)), today());
        QCOMPARE(show(f->StockOf(other)), show({1, 0, 0}));

        // The same goods and batch again: added with carry, expiry overwritten.
        const int in2 = f->Head("In", 1);
        f->Line("In", in2, g, {1, 9, 10}, "P1", "2027-09-30");
        QVERIFY(engine->SetInDataToKc(QString::number(in2)));
        QCOMPARE(f->Count("Yw_KcData"), 2);
        // Worked carry: 25 of the third unit is 2×12+1, so 1 stays and 2 move up; 23+2=25 of the
        // second is 2×10+5, so 5 stays and 1+2=3 first units result.
        QCOMPARE(show(f->StockOf(p1)), show({3, 5, 1}));  // (1, 23, 25) carried
        QCOMPARE(f->Value(QString("select Yx_Date from Yw_KcData where KcData_Id=%1").arg(p1)).left(10), QString("2027-09-30"));

        // Un-posting takes it out again and also writes the line's expiry date.
        QVERIFY(engine->GetInDataFromKc(QString::number(in1)));
        // In smallest units the row held 421 and the first purchase was 183, leaving 238, which is
        // the second purchase (1, 9, 10) alone, though the carried form may differ.
        QCOMPARE(f->Smallest(g, f->StockOf(p1)), f->Smallest(g, {1, 9, 10}));
        // The date is cut to ten characters because the column may read back with a time part.
        QCOMPARE(f->Value(QString("select Yx_Date from Yw_KcData where KcData_Id=%1").arg(p1)).left(10), QString("2027-05-01"));

        // Un-posting a purchase whose batch row was deleted changes nothing for that line.
        t->db().ExecuteSQL(QString("delete from Yw_KcData where KcData_Id=%1").arg(p1));
        // Un-posting still reports success, and it must not recreate the deleted batch, so only
        // the untouched row remains.
        QVERIFY(engine->GetInDataFromKc(QString::number(in2)));
        QCOMPARE(f->Count("Yw_KcData"), 1);
        QCOMPARE(show(f->StockOf(other)), show({1, 0, 0}));
    }

    // An empty batch code and none at all are one batch: purchase lines without code (''
    // or null), a production, a return and a row kept by hand (Pc null) of one goods all
    // use one stock row, and a goods never gets a second row without batch.
    void emptyAndNullBatchAreOneBatch()
    {
        // Forces a line's batch code to the empty string after the fixture created it, so both ''
        // and the fixture's default are exercised.
        auto emptyCode = [&](const char *table, const char *key, int id) {
            t->db().ExecuteSQL(QString("update %1 set Pc='' where %2=%3").arg(table, key).arg(id));
        };
        // Counts a goods' rows with no batch, treating null and '' alike, to check that only one
        // such row exists per goods.
        auto noBatchRows = [&](int goods) { return f->Count(QString("Yw_KcData where GoodsId_Kc=%1 and coalesce(Pc,'')=''").arg(goods)); };

        // A row kept by hand, then a purchase ('' and null), a production and a return.
        const int kept = f->Goods(10, 0);
        const int row = f->Stock(kept, "", "", {5, 0, 0});
        const int in = f->Head("In", 1);
        emptyCode("Yw_InDetail", "InDetail_Id", f->Line("In", in, kept, {2, 0, 0}));
        // This line keeps the fixture's default batch, so the purchase carries one '' line and one
        // null line.
        f->Line("In", in, kept, {1, 0, 0});
        const int sc = f->Head("Sc", 0);
        f->Line("Sc", sc, kept, {0, 5, 0});
        const int th = f->Head("Th", 1);
        emptyCode("Yw_ThDetail", "ThDetail_Id", f->Line("Th", th, kept, {1, 0, 0}));
        QVERIFY(engine->SetInDataToKc(QString::number(in)));
        // 5 already held, plus 2 and 1 from the two purchase lines, all on the one hand-kept row.
        QCOMPARE(show(f->StockOf(row)), show({8, 0, 0}));
        QVERIFY(engine->SetScDataToKc(QString::number(sc)));
        QVERIFY(engine->SetKcDataToTh(QString::number(th)));
        // The production adds (0, 5, 0) and the return to supplier takes 1 first unit: 8-1=7, with
        // 5 of the second unit.
        QCOMPARE(show(f->StockOf(row)), show({7, 5, 0}));
        QCOMPARE(f->Count(QString("Yw_KcData where GoodsId_Kc=%1").arg(kept)), 1);
        QVERIFY(engine->GetThDataFromKc(QString::number(th)));
        QVERIFY(engine->GetScDataFromKc(QString::number(sc)));
        // Un-posting in reverse order has to return the row exactly to the 5 it started with.
        QVERIFY(engine->GetInDataFromKc(QString::number(in)));
        QCOMPARE(show(f->StockOf(row)), show({5, 0, 0}));

        // A production creates the goods' row; a purchase without code adds to it.
        const int made = f->Goods();
        const int sc2 = f->Head("Sc", 0);
        f->Line("Sc", sc2, made, {4, 0, 0});
        QVERIFY(engine->SetScDataToKc(QString::number(sc2)));
        const int in2 = f->Head("In", 1);
        emptyCode("Yw_InDetail", "InDetail_Id", f->Line("In", in2, made, {3, 0, 0}));
        QVERIFY(engine->SetInDataToKc(QString::number(in2)));
        // 4 from the production plus 3 from the purchase land on one row, so no second batchless
        // row was made.
        QCOMPARE(f->Value(QString("select KcNum_Unit1 from Yw_KcData where GoodsId_Kc=%1").arg(made)), QString("7"));

        // A purchase without code creates a row without batch (Pc null), which a
        // production then finds; a sale whose batch row was deleted gives back to it.
        const int bought = f->Goods();
        const int batch = f->Stock(bought, "B1", "2026-01-01", {3, 0, 0});
        const int in3 = f->Head("In", 1);
        emptyCode("Yw_InDetail", "InDetail_Id", f->Line("In", in3, bought, {2, 0, 0}));
        QVERIFY(engine->SetInDataToKc(QString::number(in3)));
        // The dated batch B1 does not match an empty code, so the purchase makes its own batchless
        // row.
        QCOMPARE(f->Count(QString("Yw_KcData where GoodsId_Kc=%1 and Pc is null").arg(bought)), 1);
        const int sc3 = f->Head("Sc", 0);
        f->Line("Sc", sc3, bought, {1, 0, 0});
        QVERIFY(engine->SetScDataToKc(QString::number(sc3)));  // the first row: the batch
        QCOMPARE(show(f->StockOf(batch)), show({4, 0, 0}));
        const int sa = f->Head("Sa", 1);
        f->Line("Sa", sa, bought, {1, 0, 0});
        QVERIFY(engine->UpKcWithSaData(QString::number(sa)));  // from the dated batch
        QCOMPARE(show(f->StockOf(batch)), show({3, 0, 0}));
        t->db().ExecuteSQL(QString("delete from Yw_KcData where KcData_Id=%1").arg(batch));
        QVERIFY(engine->UnDoUpKcWithSaData(QString::number(sa)));
        // The batchless row had 2 and gets the sold 1 back, because the allocated batch row no
        // longer exists.
        QCOMPARE(f->Value(QString("select KcNum_Unit1 from Yw_KcData where GoodsId_Kc=%1").arg(bought)), QString("3"));

        for (const int g : {kept, made, bought})
            QCOMPARE(noBatchRows(g), 1);
        // Stored batch codes are never '', so the engine writes null where a line has an empty
        // code.
        QCOMPARE(f->Count("Yw_KcData where Pc=''"), 0);
        QCOMPARE(f->Count("Yw_KcData"), 3);
    }

    // The worked example: a sale line of 15 packs over two batches of 4 and 12 packs.
    void saleTakesEarliestExpiryFirst()
    {
        // Factor 10 with no third unit: b2 (1, 2, 0) is 12 packs, b1 is 4 and the line (1, 5, 0)
        // is 15.
        const int g = f->Goods(10, 0);
        const int b2 = f->Stock(g, "B2", "2026-06-01", {1, 2, 0});
        const int b1 = f->Stock(g, "B1", "2026-05-01", {0, 4, 0});
        const int sa = f->Head("Sa", 1);
        const int line = f->Line("Sa", sa, g, {1, 5, 0});
        QVERIFY(engine->UpKcWithSaData(QString::number(sa)));
        QCOMPARE(show(f->StockOf(b1)), show({0, 0, 0}));
        QCOMPARE(show(f->StockOf(b2)), show({0, 1, 0}));
        // b1 expires first and gives all 4 packs; the remaining 11 packs, shown as (1, 1, 0), come
        // from b2, leaving 1 pack there.
        QCOMPARE(allocations(line), QStringList({alloc(b1, {0, 4, 0}), alloc(b2, {1, 1, 0})}));
        QCOMPARE(f->Value(QString("select LastSa_Date from Jb_Goods where Goods_Id=%1").arg(g)).left(10), today());

        QVERIFY(engine->UnDoUpKcWithSaData(QString::number(sa)));
        // Only the smallest-unit totals are checked, since un-posting may store the restored
        // amount in a different carried form.
        QCOMPARE(f->Smallest(g, f->StockOf(b1)), 4);
        QCOMPARE(f->Smallest(g, f->StockOf(b2)), 12);
        QCOMPARE(f->Count("Yw_SaDetail_Kc"), 0);
    }

    // Batches (expiry, quantity) of a goods with factors (10, 12), one sale line; the
    // stock left per batch and the allocation rows in key order, by batch index.
    void saleAllocatesOverBatches_data()
    {
        // Dates and stock are parallel lists, one entry per batch, and a batch's index is also its
        // creation order and so its key order.
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QList<Qty>>("stock");
        QTest::addColumn<Qty>("line");
        QTest::addColumn<QList<Qty>>("after");
        QTest::addColumn<QStringList>("expected");  // "batch index:(quantity)"

        // 240 in batch 0 minus 40 for the line leaves 200, which is (1, 6, 8) as 120+72+8; batch 1
        // is untouched.
        QTest::newRow("smaller than the first batch") << QStringList{"2026-01-01", "2026-02-01"} << QList<Qty>{{2, 0, 0}, {5, 0, 0}}
            << Qty{0, 3, 4} << QList<Qty>{{1, 6, 8}, {5, 0, 0}} << QStringList{"0:(0, 3, 4)"};
        // Drawn in expiry order 1, 2, 0: 24 and 30 are taken whole, and the other 66, shown as (0,
        // 5, 6), comes from batch 0, which had 120 and keeps 54.
        QTest::newRow("three batches") << QStringList{"2026-03-01", "2026-01-01", "2026-02-01"} << QList<Qty>{{1, 0, 0}, {0, 2, 0}, {0, 0, 30}}
            << Qty{1, 0, 0} << QList<Qty>{{0, 4, 6}, {0, 0, 0}, {0, 0, 0}}
            << QStringList{"1:(0, 2, 0)", "2:(0, 0, 30)", "0:(0, 5, 6)"};
        // After 12 and 5 are taken, the 103 still owed, shown as (0, 8, 7), is charged again to
        // the last batch, which goes to -103 and gets a second allocation row.
        QTest::newRow("shortage on the last batch") << QStringList{"2026-01-01", "2026-02-01"} << QList<Qty>{{0, 1, 0}, {0, 0, 5}}
            << Qty{1, 0, 0} << QList<Qty>{{0, 0, 0}, {0, -8, -7}}
            << QStringList{"0:(0, 1, 0)", "1:(0, 0, 5)", "1:(0, 8, 7)"};
        // Batch 2 expires first but holds less than nothing and is passed over; dated batch 1
        // gives 120, then the undated batch 0 gives the last 24 and keeps 96.
        QTest::newRow("undated and empty batches skipped") << QStringList{"", "2026-05-01", "2026-04-01"} << QList<Qty>{{1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}
            << Qty{1, 2, 0} << QList<Qty>{{0, 8, 0}, {0, 0, 0}, {-1, 0, 0}}
            << QStringList{"1:(1, 0, 0)", "0:(0, 2, 0)"};
        // With no batch above zero, the whole line of 12 is charged to the row with the lowest
        // key, not the earliest expiry, leaving 0-12, shown as (-1, 9, 0).
        QTest::newRow("no batch holds stock: first row") << QStringList{"2026-02-01", "2026-01-01"} << QList<Qty>{{0, 0, 0}, {-2, 0, 0}}
            << Qty{0, 1, 0} << QList<Qty>{{-1, 9, 0}, {-2, 0, 0}} << QStringList{"0:(0, 1, 0)"};
    }

    void saleAllocatesOverBatches()
    {
        QFETCH(QStringList, dates);
        QFETCH(QList<Qty>, stock);
        QFETCH(Qty, line);
        QFETCH(QList<Qty>, after);
        QFETCH(QStringList, expected);
        const int g = f->Goods(10, 12);
        QList<int> rows;
        // Batches are named B0, B1, …, so their keys follow list order, and the row indexes in
        // expected map to real keys through rows.
        for (int i = 0; i < stock.size(); ++i)
            rows << f->Stock(g, QString("B%1").arg(i), dates[i], stock[i]);
        const int sa = f->Head("Sa", 1);
        const int l = f->Line("Sa", sa, g, line);
        QVERIFY(engine->UpKcWithSaData(QString::number(sa)));
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(show(f->StockOf(rows[i])), show(after[i]));
        QStringList want;
        // Turns each "index:(quantity)" entry into "key:(quantity)" so it can be compared with the
        // allocation rows read back.
        for (const QString &e : expected)
            want << QString::number(rows[e.section(':', 0, 0).toInt()]) + ':' + e.section(':', 1);
        QCOMPARE(allocations(l), want);
        // The allocation rows add up to the line, and un-posting restores every row.
        qint64 total = 0;
        TWjQuery q;
        t->db().SelectTable(QString("select * from Yw_SaDetail_Kc where SaDel_Id=%1").arg(l), q);
        for (q.First(); !q.Eof(); q.Next())
            total += f->Smallest(g, {q.FieldByName("SaNum1").AsLargeInt(), q.FieldByName("SaNum2").AsLargeInt(), q.FieldByName("SaNum3").AsLargeInt()});
        // Summed in smallest units, the allocation rows must equal the line even when a shortage
        // splits one batch over two rows.
        QCOMPARE(total, f->Smallest(g, line));
        QVERIFY(engine->UnDoUpKcWithSaData(QString::number(sa)));
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(f->Smallest(g, f->StockOf(rows[i])), f->Smallest(g, stock[i]));
    }

    void saleOfGoodsWithoutStockCreatesRowHoldingShortage()
    {
        // With factor 6, the line (1, 2, 0) is 8 of the second unit, so the new row holds -8.
        const int g = f->Goods(6, 0);
        const int sa = f->Head("Sa", 1);
        const int l = f->Line("Sa", sa, g, {1, 2, 0});
        const int zero = f->Line("Sa", sa, f->Goods(), {0, 0, 0});  // nothing wanted, nothing recorded
        QVERIFY(engine->UpKcWithSaData(QString::number(sa)));
        TWjQuery q;
        t->db().SelectTable(QString("select * from Yw_KcData where GoodsId_Kc=%1").arg(g), q);
        QCOMPARE(q.RecordCount(), 1);
        QVERIFY(q.FieldByName("Pc").IsNull() && q.FieldByName("Yx_Date").IsNull());
        const int row = q.FieldByName("KcData_Id").AsInteger();
        // The row is created for the sale, without batch or expiry, and carries the whole
        // shortage.
        QCOMPARE(f->Smallest(g, f->StockOf(row)), -8);
        QCOMPARE(allocations(l), QStringList{alloc(row, {1, 2, 0})});
        QVERIFY(allocations(zero).isEmpty());
        QCOMPARE(f->Count("Yw_KcData"), 1);
        QVERIFY(engine->UnDoUpKcWithSaData(QString::number(sa)));
        QCOMPARE(show(f->StockOf(row)), show({0, 0, 0}));
    }

    void saleUnpostRecreatesDeletedRows()
    {
        const int g = f->Goods(10, 0);
        const int b1 = f->Stock(g, "B1", "2026-01-01", {0, 3, 0});
        const int b2 = f->Stock(g, "B2", "2026-02-01", {2, 0, 0});
        const int sa = f->Head("Sa", 1);
        f->Line("Sa", sa, g, {0, 5, 0});
        QVERIFY(engine->UpKcWithSaData(QString::number(sa)));
        // After posting, b1 is emptied (3 packs) and b2 gives 2 of its 20; deleting b1 leaves its
        // 3 with nowhere to go back to.
        t->db().ExecuteSQL(QString("delete from Yw_KcData where KcData_Id=%1").arg(b1));
        QVERIFY(engine->UnDoUpKcWithSaData(QString::number(sa)));
        QCOMPARE(f->Smallest(g, f->StockOf(b2)), 20);
        TWjQuery q;
        t->db().SelectTable(QString("select * from Yw_KcData where KcData_Id not in (%1,%2)").arg(b1).arg(b2), q);
        QCOMPARE(q.RecordCount(), 1);
        QVERIFY(q.FieldByName("Pc").IsNull() && q.FieldByName("Yx_Date").IsNull());
        QCOMPARE(q.FieldByName("GoodsId_Kc").AsInteger(), g);
        // The packs owed to the deleted batch go to a new row without batch or expiry, not to b2,
        // which gets back exactly its own 2.
        QCOMPARE(show(f->StockOf(q.FieldByName("KcData_Id").AsInteger())), show({0, 3, 0}));
        QCOMPARE(f->Count("Yw_SaDetail_Kc"), 0);
    }

    void productionLandsOnFirstStockRow()
    {
        const int bare = f->Goods(10, 0);
        const int batched = f->Goods(10, 0);
        // The later-expiring batch gets the lower key, so the assertions show that production goes
        // to the first row by key rather than by expiry.
        const int first = f->Stock(batched, "Z", "2026-09-01", {1, 0, 0});
        const int second = f->Stock(batched, "A", "2026-01-01", {1, 0, 0});
        const int sc = f->Head("Sc", 0);
        f->Line("Sc", sc, bare, {0, 12, 0});
        f->Line("Sc", sc, bare, {1, 0, 0});
        f->Line("Sc", sc, batched, {0, 9, 0});
        QVERIFY(engine->SetScDataToKc(QString::number(sc)));
        TWjQuery q;
        t->db().SelectTable(QString("select * from Yw_KcData where GoodsId_Kc=%1").arg(bare), q);
        QCOMPARE(q.RecordCount(), 1);  // created by the first line, found by the second
        QVERIFY(q.FieldByName("Pc").IsNull() && q.FieldByName("Yx_Date").IsNull());
        // The first line makes the row with 12 packs, carried to (1, 2, 0), and the second adds 1
        // first unit.
        QCOMPARE(show(f->StockOf(q.FieldByName("KcData_Id").AsInteger())), show({2, 2, 0}));
        QCOMPARE(show(f->StockOf(first)), show({1, 9, 0}));
        QCOMPARE(show(f->StockOf(second)), show({1, 0, 0}));
        // Production does not stamp the goods' last purchase date, unlike a purchase posting.
        QVERIFY(f->Value(QString("select LastIn_Date from Jb_Goods where Goods_Id=%1").arg(bare)).isEmpty());

        QVERIFY(engine->GetScDataFromKc(QString::number(sc)));
        QCOMPARE(f->Smallest(bare, f->StockOf(q.FieldByName("KcData_Id").AsInteger())), 0);
        QCOMPARE(show(f->StockOf(first)), show({1, 0, 0}));
    }

    void returnAndPerBatchSaleMoveTheirBatch()
    {
        const int g = f->Goods(10, 12);
        const int b = f->Stock(g, "B", "2026-01-01", {1, 0, 0});
        const int th = f->Head("Th", 1);
        // A return line naming the existing batch: 120 minus 5 of the third unit leaves 115, which
        // is (0, 9, 7).
        f->Line("Th", th, g, {0, 0, 5}, "B");
        // A return whose batch code matches no row; the assertions below show it neither creates a
        // row nor moves stock.
        f->Line("Th", th, g, {9, 0, 0}, "missing");
        QVERIFY(engine->SetKcDataToTh(QString::number(th)));
        QCOMPARE(show(f->StockOf(b)), show({0, 9, 7}));
        QCOMPARE(f->Count("Yw_KcData"), 1);
        QCOMPARE(f->Value(QString("select Yx_Date from Yw_KcData where KcData_Id=%1").arg(b)).left(10), QString("2026-01-01"));
        QVERIFY(engine->GetThDataFromKc(QString::number(th)));
        // Un-posting the return gives back the 5, restoring 120.
        QCOMPARE(f->Smallest(g, f->StockOf(b)), 120);

        const int sa = f->Head("Sa", 1);
        f->Line("Sa", sa, g, {2, 0, 0}, "B");
        QVERIFY(engine->SetKcDataToSa(QString::number(sa)));
        // The per-batch sale takes 2 first units straight from B, which held 1, and writes no
        // allocation rows.
        QCOMPARE(show(f->StockOf(b)), show({-1, 0, 0}));  // nothing refuses a shortage
        QCOMPARE(f->Count("Yw_SaDetail_Kc"), 0);
        QVERIFY(engine->GetSaDataFromKc(QString::number(sa)));
        QCOMPARE(show(f->StockOf(b)), show({1, 0, 0}));
    }

    void emptyDocumentReturnsFalseAndChangesNothing()
    {
        const int g = f->Goods();
        f->Stock(g, "B", "2026-01-01", {3, 0, 0});
        const auto before = f->Snapshot();
        const QString in = QString::number(f->Head("In", 1)), sa = QString::number(f->Head("Sa", 1));
        const QString th = QString::number(f->Head("Th", 1)), sc = QString::number(f->Head("Sc", 0));
        // A head with no lines makes every posting and un-posting method return false.
        QVERIFY(!engine->SetInDataToKc(in) && !engine->GetInDataFromKc(in));
        QVERIFY(!engine->UpKcWithSaData(sa) && !engine->UnDoUpKcWithSaData(sa));
        QVERIFY(!engine->SetKcDataToSa(sa) && !engine->GetSaDataFromKc(sa));
        QVERIFY(!engine->SetKcDataToTh(th) && !engine->GetThDataFromKc(th));
        QVERIFY(!engine->SetScDataToKc(sc) && !engine->GetScDataFromKc(sc));
        // An unknown head key also returns false rather than throwing.
        QVERIFY(!engine->SetInDataToKc("999999"));
        QCOMPARE(f->Snapshot(), before);
        QVERIFY(!t->db().InTransaction());
        // A key that is not a plain number is rejected with EWjError instead of being used in a
        // query.
        QVERIFY_THROWS_EXCEPTION(EWjError, engine->SetInDataToKc("1 or 1=1"));
    }

    void quantityBeyondColumnRangeChangesNothing()
    {
        const int g = f->Goods();
        // 2147483000 sits 647 below the largest 32-bit signed integer, so adding 1000 cannot be
        // stored.
        const int b = f->Stock(g, "B", "2026-01-01", {2147483000, 0, 0});
        const int in = f->Head("In", 1);
        f->Line("In", in, g, {1, 0, 0}, "other");
        f->Line("In", in, g, {1000, 0, 0}, "B");
        // The failing second line throws, and the first line's new batch "other" is rolled back
        // with it.
        QVERIFY_THROWS_EXCEPTION(EWjError, engine->SetInDataToKc(QString::number(in)));
        // Only the original row is left: the whole document was undone and no transaction stays
        // open.
        QCOMPARE(f->Count("Yw_KcData"), 1);
        QCOMPARE(show(f->StockOf(b)), show({2147483000, 0, 0}));
        QVERIFY(!t->db().InTransaction());
    }

    // Another workstation posts the same goods and commits only later: this posting
    // waits for it and then builds on its figures instead of overwriting them.
    void concurrentPostingsOfOneGoodsBothCount()
    {
        const int g = f->Goods(10, 0);
        const int b = f->Stock(g, "P", "2026-01-01", {0, 0, 0});
        const int mine = f->Head("In", 1), theirs = f->Head("In", 1);
        f->Line("In", mine, g, {1, 0, 0}, "P", "2026-01-01");
        f->Line("In", theirs, g, {2, 0, 0}, "P", "2026-01-01");
        // Released once the other connection has posted without committing, or on failure, so the
        // main thread never blocks forever.
        QSemaphore posted;
        QString error;
        std::unique_ptr<QThread> other(QThread::create([&] {
            try {
                auto second = t->OpenSecond();
                TWjJxcFun_Bx e;
                e.SetConnection(second.get());
                TWjTransaction tr(*second);
                e.SetInDataToKc(QString::number(theirs));
                // From here the other connection holds its uncommitted posting for 300 ms before
                // committing.
                posted.release();
                QThread::msleep(300);
                tr.Commit();
            } catch (const std::exception &ex) {
                error = QString::fromUtf8(ex.what());
                // Releasing here too lets the main thread carry on and report the error through
                // QVERIFY2.
                posted.release();
            }
        }));
        other->start();
        posted.acquire();
        // Runs while the other posting is still uncommitted, so it has to wait for that commit to
        // see the 2 already added.
        QVERIFY(engine->SetInDataToKc(QString::number(mine)));
        other->wait();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // 2 from the other connection plus 1 from this one; 1 alone would mean one posting
        // overwrote the other.
        QCOMPARE(show(f->StockOf(b)), show({3, 0, 0}));
    }

    // TuNum of both views counts in the smallest defined unit, as the engine does, and
    // money in the sales line view is exact.
    void viewsShareTheSmallestUnitMeasure()
    {
        // Covers three units, two units, one unit, and a third unit without a second-unit factor.
        const int g3 = f->Goods(10, 12), g2 = f->Goods(10, 0), g1 = f->Goods(0, 0), gOnly3 = f->Goods(0, 12);
        const int sa = f->Head("Sa", 1);
        for (const int g : {g3, g2, g1, gOnly3}) {
            for (const Qty &q : {Qty{1, 2, 3}, Qty{-1, 0, 5}, Qty{0, 0, 0}}) {
                const int kc = f->Stock(g, "B", "2026-01-01", q);
                const int line = f->Line("Sa", sa, g, q);
                QCOMPARE(f->Value(QString("select TuNum from V_Yw_KcData_Pc where KcData_Id=%1").arg(kc)).toLongLong(), f->Smallest(g, q));
                QCOMPARE(f->Value(QString("select TuNum from V_Yw_SaDetail where SaDetail_Id=%1").arg(line)).toLongLong(), f->Smallest(g, q));
            }
        }
        // The stock view sums a goods' rows: 147-115+0=32, which is (0, 2, 8) with 24+8.
        QCOMPARE(f->Value(QString("select TuNum from V_Yw_KcData where Goods_Id=%1").arg(g3)).toLongLong(), f->Smallest(g3, {0, 2, 8}));

        t->db().ExecuteSQL(QString("update Yw_SaDetail set SaNum1=1,SaNum2=0,SaNum3=0,Sa_Price1=12,Sa_Price2=0.1,Sa_Price3=0,"
                                   "Sa_Price1_Kd=13,Sa_Price2_Kd=0,Sa_Price3_Kd=0 where SaMain_Id=%1").arg(sa));
        // The lowest detail key here is the first line of this head, since it is the only head
        // with lines, so only that line gets 3 of the second unit.
        t->db().ExecuteSQL(QString("update Yw_SaDetail set SaNum2=3 where SaDetail_Id=(select min(SaDetail_Id) from Yw_SaDetail)"));
        TWjQuery q;
        t->db().SelectTable(QString("select * from V_Yw_SaDetail where SaMain_Id=%1 order by SaDetail_Id").arg(sa), q);
        // 12×1 + 0.1×3 = 12.3 exactly, read as currency, so a binary floating-point sum would fail
        // this comparison.
        QCOMPARE(q.FieldByName("T_Price").AsCurrency().ToString(), QString("12.3"));
        QCOMPARE(q.FieldByName("T_Price_Kd").AsCurrency().ToString(), QString("13"));
        QCOMPARE(q.FieldByName("SaNum").AsString(), QString("1箱3包"));
        q.Next();
        QCOMPARE(q.FieldByName("T_Price").AsCurrency().ToString(), QString("12"));
        // Twelve lines on the head (four goods × three quantities): 11×12 + 12.3 = 144.3.
        QCOMPARE(Currency::FromVariant(t->db().SelectValue(QString("select TPrice from V_Yw_SaHead where SaHead_Id=%1").arg(sa))).ToString(),
                 QString("144.3"));
    }

    // The demo data set: goods with one, two and three units, barcodes that name a
    // defined unit, batches with expiry dates that a sale consumes in expiry order.
    void demoDataIsUsable()
    {
        t.reset();
        // Rebuilds the database with the constructor's two flags set and a fixture over it; the
        // engine built in init is reused.
        t = std::make_unique<TestDatabase>(true, true);
        f = std::make_unique<StockFixture>(t->db());
        QVERIFY(f->Count("Jb_Goods where coalesce(Unit2,'')=''") > 0);
        QVERIFY(f->Count("Jb_Goods where Unit2<>'' and coalesce(Unit3,'')='' and uNum1_2>0") > 0);
        QVERIFY(f->Count("Jb_Goods where Unit3<>'' and uNum1_2>0 and uNum2_3>0") > 0);
        // Every barcode must point at an existing goods, and its unit flag 2 or 3 must name a unit
        // the goods defines.
        QCOMPARE(f->Count("Jb_Goods_Tm t left join Jb_Goods g on g.Goods_Id=t.GoodsId where g.Goods_Id is null "
                          "or (t.Unit_Flag=2 and coalesce(g.Unit2,'')='') or (t.Unit_Flag=3 and coalesce(g.Unit3,'')='')"), 0);
        // No goods has two barcodes for the same unit flag.
        QCOMPARE(f->Count("(select GoodsId,Unit_Flag from Jb_Goods_Tm group by GoodsId,Unit_Flag having count(*)>1) x"), 0);
        QVERIFY(f->Count("Jb_Client") > 0 && f->Count("Jb_Gys") > 0 && f->Count("Jb_Worker") > 0);
        QCOMPARE(f->Count("V_Yw_KcData_Pc where Pc is null or Yx_Date is null or TuNum<=0 or GoodsName is null"), 0);

        const int sa = f->Head("Sa", 1);
        const int line = f->Line("Sa", sa, 3, {4, 0, 0});  // the engine oil, in two batches
        QVERIFY(engine->UpKcWithSaData(QString::number(sa)));
        // Goods 3 is drawn from its demo rows 2 then 3, in expiry order, and the two allocations
        // together make up the 4 asked for.
        QCOMPARE(allocations(line), QStringList({alloc(2, {3, 5, 0}), alloc(3, {0, 7, 0})}));
    }

    // Audit then un-audit of random documents over random stock leaves every stock row
    // holding what it held before (counted in its goods' smallest unit); rows the audit
    // created hold zero.
    void postThenUnpostRestoresStock()
    {
        // A fixed seed makes every run build the same goods, stock and documents, so a failure can
        // be repeated.
        QRandomGenerator rng(7011);
        const QStringList dates{"", "2026-01-01", "2026-01-01", "2026-03-01", "2026-07-15"};
        // Factor pairs cover no units, two units, three units, a unit factor of one, and very
        // large factors that make big smallest-unit counts.
        const QList<QPair<int, int>> factors{{0, 0}, {10, 0}, {10, 12}, {1, 1}, {100000, 100000}};
        QList<int> goods;
        for (int i = 0; i < 8; ++i) {
            const auto fac = factors[i % factors.size()];
            goods << f->Goods(fac.first, fac.second);
            const int batches = rng.bounded(4);  // some goods have no stock row
            for (int b = 0; b < batches; ++b)
                f->Stock(goods.last(), QString("P%1").arg(b), dates[rng.bounded(int(dates.size()))],
                         {rng.bounded(-2, 6), rng.bounded(0, 14), rng.bounded(-3, 20)});
        }
        auto qty = [&] { return Qty{rng.bounded(0, 4), rng.bounded(0, 15), rng.bounded(0, 25)}; };
        // Fewer rounds on postgres; the assertions are the same.
        const int rounds = TestDbName() == QLatin1String("postgres") ? 12 : 25;
        for (int round = 0; round < rounds; ++round) {
            for (const QString kind : {"In", "Sa", "Th", "Sc"}) {
                // Taken before the head is created, so any row the audit makes is missing from
                // before and is expected to read 0 afterwards.
                const auto before = f->Snapshot();
                const int head = f->Head(kind, 1);
                const int lines = rng.bounded(1, 6);
                for (int l = 0; l < lines; ++l)
                    f->Line(kind, head, goods[rng.bounded(int(goods.size()))], qty(), QString("P%1").arg(rng.bounded(5)),
                            dates[rng.bounded(int(dates.size()))]);
                const QString key = QString::number(head);
                if (kind == "In") {
                    QVERIFY(engine->SetInDataToKc(key));
                    QVERIFY(engine->GetInDataFromKc(key));
                } else if (kind == "Sa") {
                    QVERIFY(engine->UpKcWithSaData(key));
                    QVERIFY(engine->UnDoUpKcWithSaData(key));
                } else if (kind == "Th") {
                    QVERIFY(engine->SetKcDataToTh(key));
                    QVERIFY(engine->GetThDataFromKc(key));
                } else {
                    QVERIFY(engine->SetScDataToKc(key));
                    QVERIFY(engine->GetScDataFromKc(key));
                }
                const auto after = f->Snapshot();
                for (auto it = after.begin(); it != after.end(); ++it)
                    QVERIFY2(it.value() == before.value(it.key(), 0),
                             qPrintable(QString("%1 round %2: row %3 held %4, now %5").arg(kind).arg(round).arg(it.key())
                                            .arg(before.value(it.key(), 0)).arg(it.value())));
                // Un-posting never deletes stock rows, even those the audit just created.
                QCOMPARE(after.size() >= before.size(), true);
                QCOMPARE(f->Count("Yw_SaDetail_Kc"), 0);
                // Keep some of the stock changes for the next round.
                if (rng.bounded(2)) {
                    if (kind == "In")
                        engine->SetInDataToKc(key);
                    else if (kind == "Sa")
                        engine->UpKcWithSaData(key);
                }
                // A kept sale leaves allocation rows, which would fail the empty-allocation check
                // in the next round, so they are cleared here.
                t->db().ExecuteSQL("delete from Yw_SaDetail_Kc");
            }
        }
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestStockEngine)
#include "test_stockengine.moc"
