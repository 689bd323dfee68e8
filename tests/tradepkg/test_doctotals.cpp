// The document totals the heads keep (the lists sum and order by them): whatever writes
// the lines, in any order, each head's total is the sum of its lines, exactly; the demo
// documents' totals were set from their lines.
#include "wjtestsupport.h"

#include <QRandomGenerator>
#include <QtTest>

// Each test gets its own database in t, made in init and dropped in cleanup, so totals written by
// one test never reach the next.
class TestDocTotals : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // Every sale's and purchase's total against its lines, as text "id:total".
    QStringList mismatches()
    {
        // An empty result means every sale and purchase head agrees with its lines; each
        // disagreement adds one entry of the form "sale id:stored!=computed" or "purchase
        // id:stored!=computed".
        QStringList r;
        TWjQuery q;
        // Heads are read through the view, so the stored total compared is the TPrice the view
        // exposes, which is what the lists show and sort by.
        t->db().SelectTable("select SaHead_Id, TPrice from V_Yw_SaHead order by SaHead_Id", q);
        for (q.First(); !q.Eof(); q.Next()) {
            TWjQuery lines;
            // Sale lines are summed here in C++ over all three units, price times quantity; a line
            // with SaNum1=2 and Sa_Price1=1.5 and the other units 0 adds 3.
            t->db().SelectTable("select * from Yw_SaDetail where SaMain_Id=" + q.FieldByName("SaHead_Id").AsString(), lines);
            Currency sum;
            for (lines.First(); !lines.Eof(); lines.Next())
                for (int u = 1; u <= 3; ++u)
                    sum += lines.FieldByName(QString("Sa_Price%1").arg(u)).AsCurrency() * lines.FieldByName(QString("SaNum%1").arg(u)).AsInteger();
            // Currency values are compared for equality, so the stored total must match the
            // computed sum exactly, with no tolerance for rounding.
            if (q.FieldByName("TPrice").AsCurrency() != sum)
                r << "sale " + q.FieldByName("SaHead_Id").AsString() + ":" + q.FieldByName("TPrice").AsString() + "!=" + sum.ToString();
        }
        t->db().SelectTable("select InHead_ID, TPrice from V_Yw_InHead order by InHead_ID", q);
        for (q.First(); !q.Eof(); q.Next()) {
            // Purchase lines carry their amount in T_Price, so they are summed in SQL; coalesce
            // makes a head without lines compare against 0 instead of a null sum.
            const Currency sum = Currency::FromVariant(t->db().SelectValue(
                "select coalesce(sum(T_Price),0) from Yw_InDetail where InMain_Id=" + q.FieldByName("InHead_ID").AsString()));
            if (q.FieldByName("TPrice").AsCurrency() != sum)
                r << "purchase " + q.FieldByName("InHead_ID").AsString() + ":" + q.FieldByName("TPrice").AsString() + "!=" + sum.ToString();
        }
        return r;
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        // This database holds the demo documents, which the first test checks.
        t = std::make_unique<TestDatabase>(true, true);
    }
    void cleanup() { t.reset(); }

    void demoTotalsComeFromTheirLines()
    {
        // Requires at least one head with a nonzero raw total, so the comparison cannot pass only
        // because every total and every sum is zero.
        QVERIFY(t->db().SelectValue("select count(*) from Yw_SaHead where TPrice_Raw <> 0").toInt() > 0);
        QCOMPARE(mismatches(), QStringList());
    }

    // 400 random writes of lines (insert, price and quantity changes, moves to another
    // document, deletes), some of them before their head exists.
    void linesWrittenAnyWayKeepTheTotals()
    {
        auto &db = t->db();
        // The fixed seed makes the 400 steps the same on every run, so a failure can be replayed
        // exactly.
        QRandomGenerator rnd(1213);
        // The prices include a four-decimal fraction, a value just under 1000 and a negative one,
        // to test exact decimal sums and signs.
        const QStringList prices = {"0.1", "12.5", "0.0001", "999.9999", "3", "-2.25"};
        // New line ids start at 900001, well clear of the demo rows; 899999 is used by the two
        // lines written before their heads.
        int nextLine = 900000;
        QList<int> saleLines, purchaseLines;
        db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,SaFlag) values(900001,1)");
        db.ExecuteSQL("insert into Yw_InHead(InHead_ID,InFlag) values(900001,1)");
        // Lines first, their head after: the head starts from them.
        db.ExecuteSQL("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaNum1,Sa_Price1) values(899999,900003,1,2,'1.5')");
        db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,SaFlag) values(900003,1)");
        db.ExecuteSQL("insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,T_Price) values(899999,900003,1,'7.25')");
        db.ExecuteSQL("insert into Yw_InHead(InHead_ID,InFlag) values(900003,1)");
        db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,SaFlag) values(900002,1)");
        db.ExecuteSQL("insert into Yw_InHead(InHead_ID,InFlag) values(900002,1)");
        // The dialect turns the price text into a numeric literal for the database in use.
        auto price = [&] { return db.Dialect().NumberLiteral(prices[rnd.bounded(int(prices.size()))]); };
        for (int i = 0; i < 400; ++i) {
            const int op = rnd.bounded(5);
            // Every step targets one of the three test heads, 900001 to 900003.
            const int head = 900001 + rnd.bounded(3);
            // While no sale line exists the step is always an insert, so the update, move and
            // delete branches always have a line to pick.
            if (op == 0 || saleLines.isEmpty()) {
                const int id = ++nextLine;
                db.ExecuteSQL(QStringLiteral("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaNum1,SaNum2,SaNum3,Sa_Price1,Sa_Price2,Sa_Price3) "
                                             "values(%1,%2,1,%3,%4,%5,%6,%7,%8)")
                                  .arg(id).arg(head).arg(rnd.bounded(5)).arg(rnd.bounded(5)).arg(rnd.bounded(5))
                                  .arg(price(), price(), price()));
                saleLines << id;
                // The purchase line gets the same id as the sale line, so each later step picked
                // by id changes both tables together.
                db.ExecuteSQL(QStringLiteral("insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,T_Price) values(%1,%2,1,%3)")
                                  .arg(id).arg(head).arg(price()));
                purchaseLines << id;
            } else {
                const int line = saleLines[rnd.bounded(int(saleLines.size()))];
                if (op == 1) {
                    // Only one quantity and one price change, so the total must follow a partial
                    // change of a line.
                    db.ExecuteSQL(QStringLiteral("update Yw_SaDetail set SaNum2=%1, Sa_Price3=%2 where SaDetail_Id=%3").arg(rnd.bounded(9)).arg(price()).arg(line));
                    db.ExecuteSQL(QStringLiteral("update Yw_InDetail set T_Price=%1 where InDetail_Id=%2").arg(price()).arg(line));
                } else if (op == 2) {
                    // Moving a line changes two totals at once: its old head loses the amount and
                    // the new head gains it.
                    db.ExecuteSQL(QStringLiteral("update Yw_SaDetail set SaMain_Id=%1 where SaDetail_Id=%2").arg(head).arg(line));
                    db.ExecuteSQL(QStringLiteral("update Yw_InDetail set InMain_Id=%1 where InDetail_Id=%2").arg(head).arg(line));
                } else if (op == 3) {
                    // A change to a column outside the amount must leave every total as it was.
                    db.ExecuteSQL(QStringLiteral("update Yw_SaDetail set Pc='B%1' where SaDetail_Id=%2").arg(i).arg(line));  // no amount
                } else {
                    db.ExecuteSQL(QStringLiteral("delete from Yw_SaDetail where SaDetail_Id=%1").arg(line));
                    db.ExecuteSQL(QStringLiteral("delete from Yw_InDetail where InDetail_Id=%1").arg(line));
                    saleLines.removeOne(line);
                    purchaseLines.removeOne(line);
                }
            }
        }
        QCOMPARE(mismatches(), QStringList());
        // A document's lines deleted before the head: the head's total is 0.
        db.ExecuteSQL("delete from Yw_SaDetail where SaMain_Id=900002");
        // The raw total is read as an integer, so a head whose lines are all gone must read back
        // as 0.
        QCOMPARE(db.SelectValue("select TPrice_Raw from Yw_SaHead where SaHead_Id=900002").toInt(), 0);
    }
};

// Runs without a widget application, since no window is opened here.
QTEST_GUILESS_MAIN(TestDocTotals)
#include "test_doctotals.moc"
