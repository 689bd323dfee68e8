// Paged lists, on the database kind under test: the rows come in the order the database
// gives (also across pages and after pages are dropped), a row is found where that order
// puts it, the cursor keeps its row when the list is read again, sums are exact, and the
// list is never read whole.
#include "wjerror.h"
#include "wjtestsupport.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <optional>

namespace {
struct ListRow {
    int id;
    std::optional<QString> name;
    std::optional<Currency> je;
    std::optional<int> qty;
    std::optional<QDate> dt;
};

QString lit(const std::optional<QString> &v) { return v ? TDBAction::QuotedStr(*v) : QStringLiteral("null"); }
} // namespace

class TestPagedList : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    QList<ListRow> rows;
    static constexpr int PageSize = 20;

    // 1500 rows: duplicated and empty values, nulls, quotes, Chinese, money whose text
    // order differs from its value order, keys in no particular order.
    void makeList()
    {
        const QString money = TestDbName() == "sqlite" ? "decimal_text" : "numeric(18,4)";
        t->db().ExecuteSQL("create table T_List (Id integer not null primary key, Name varchar(30), Je " + money
                           + ", Qty integer, Dt date)");
        QRandomGenerator rnd(20261213);
        const QStringList names = {"甲", "乙", "O'Brien", "", "a%_b", "Zeta", "zeta", "配件"};
        const QStringList amounts = {"9.5", "10", "100.25", "-3", "0.1", "1234567.8901", "0"};
        QList<int> ids;
        for (int i = 0; i < 1500; ++i)
            ids << 1 + i * 7919 % 100003;
        std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
        TWjTransaction tr(t->db());
        for (int id : ids) {
            ListRow r{id, {}, {}, {}, {}};
            if (rnd.bounded(10) > 0)
                r.name = names[rnd.bounded(int(names.size()))];
            if (rnd.bounded(10) > 0) {
                Currency c;
                Currency::TryParse(amounts[rnd.bounded(int(amounts.size()))], &c);
                r.je = c;
            }
            if (rnd.bounded(10) > 0)
                r.qty = int(rnd.bounded(200)) - 100;
            if (rnd.bounded(10) > 0)
                r.dt = QDate(2026, 1, 1).addDays(rnd.bounded(30));
            rows << r;
            t->db().ExecuteSQL(QStringLiteral("insert into T_List values(%1,%2,%3,%4,%5)")
                                   .arg(id)
                                   .arg(lit(r.name), r.je ? t->db().Dialect().NumberLiteral(r.je->ToString()) : "null",
                                        r.qty ? QString::number(*r.qty) : "null", r.dt ? t->db().DateStr(*r.dt) : "null"));
        }
        tr.Commit();
    }

    // The order the database gives: the column (nulls first in an ascending order on
    // SQLite, last on PostgreSQL), then the key in the same direction.
    QList<int> expectedOrder(const QString &column, bool desc) const
    {
        const bool nullsSmall = TestDbName() == "sqlite";
        auto cmp = [&](const ListRow &a, const ListRow &b) -> int {  // ascending, nulls per database
            auto three = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
            auto withNulls = [&](const auto &x, const auto &y, auto compare) {
                if (!x && !y) return 0;
                if (!x) return nullsSmall ? -1 : 1;
                if (!y) return nullsSmall ? 1 : -1;
                return compare(*x, *y);
            };
            if (column == "Name")
                return withNulls(a.name, b.name, [&](const QString &x, const QString &y) { return three(x.toUtf8(), y.toUtf8()); });
            if (column == "Je")
                return withNulls(a.je, b.je, [&](Currency x, Currency y) { return three(x, y); });
            if (column == "Qty")
                return withNulls(a.qty, b.qty, [&](int x, int y) { return three(x, y); });
            if (column == "Dt")
                return withNulls(a.dt, b.dt, [&](QDate x, QDate y) { return three(x, y); });
            return 0;
        };
        QList<ListRow> sorted = rows;
        std::sort(sorted.begin(), sorted.end(), [&](const ListRow &a, const ListRow &b) {
            int c = cmp(a, b);
            if (c == 0)
                c = a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
            return desc ? c > 0 : c < 0;
        });
        QList<int> ids;
        for (const ListRow &r : sorted)
            ids << r.id;
        return ids;
    }

    // Every row of the page the cursor is on, as the order puts them.
    static void checkPage(TWjQuery &q, const QList<int> &want)
    {
        const int idCol = q.FieldIndex("Id");
        const int first = (q.RecNo() - 1) / PageSize * PageSize;
        for (int i = first; i < qMin(first + PageSize, int(want.size())); ++i)
            QCOMPARE(q.Value(i, idCol).toInt(), want[i]);
    }

    void openPaged(TWjQuery &q, const QString &sql = "select * from T_List")
    {
        q.SetConnection(&t->db());
        q.SetPaged("Id", PageSize);
        q.Open(sql);
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        rows.clear();
        makeList();
    }
    void cleanup() { t.reset(); }

    void openReadsOnlyTheFirstPage()
    {
        TWjQuery q;
        openPaged(q);
        QCOMPARE(q.RecordCount(), 1500);
        QCOMPARE(q.PagesRead(), 1);
        QCOMPARE(q.RecNo(), 1);
        QVERIFY(q.Bof() && !q.Eof());
        q.SetRecNo(1000);  // a jump reads the page there, not the ones before it
        QCOMPARE(q.PagesRead(), 2);
        QCOMPARE(q.FieldByName("Id").AsInteger(), expectedOrder("", false).at(999));
        q.Last();
        QCOMPARE(q.RecNo(), 1500);
        QCOMPARE(q.PagesRead(), 3);
    }

    void orderAndPlaces_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("desc");
        QTest::newRow("text with nulls and duplicates") << "Name" << false;
        QTest::newRow("text descending") << "Name" << true;
        QTest::newRow("money by value") << "Je" << false;
        QTest::newRow("money descending") << "Je" << true;
        QTest::newRow("integer") << "Qty" << false;
        QTest::newRow("date descending") << "Dt" << true;
        QTest::newRow("key descending") << "Id" << true;
    }
    void orderAndPlaces()
    {
        QFETCH(QString, column);
        QFETCH(bool, desc);
        TWjQuery q;
        openPaged(q);
        q.SortBy(column, desc);
        const QList<int> want = expectedOrder(column == "Id" ? "" : column, desc);
        QCOMPARE(q.RecNo(), 1);

        QList<int> got;
        for (q.First(); !q.Eof(); q.Next())
            got << q.FieldByName("Id").AsInteger();
        QCOMPARE(got, want);
        QVERIFY(q.PagesHeld() <= TWjQuery::MaxPages);  // 75 pages went by, a bounded number kept

        // Every 37th row, found by its key where the order puts it.
        for (int i = 3; i < want.size(); i += 37) {
            QVERIFY(q.Locate("Id", want[i]));
            QCOMPARE(q.RecNo(), i + 1);
            checkPage(q, want);
        }
        // From a fresh list, where no page but the first is held: the row's page is read
        // around it, also where the page reaches rows without a value.
        QList<int> places;
        for (int i = PageSize + 5; i < want.size(); i += 97)
            places << i;
        // A row with a value on the page where rows without one begin or end.
        auto isNull = [&](int id) {
            for (const ListRow &r : std::as_const(rows))
                if (r.id == id)
                    return column == "Name" ? !r.name : column == "Je" ? !r.je : column == "Qty" ? !r.qty : column == "Dt" ? !r.dt : false;
            return false;
        };
        for (int i = PageSize; i + 1 < want.size(); ++i)
            if (isNull(want[i]) != isNull(want[i + 1])) {
                const int j = isNull(want[i]) ? i + 1 : i;
                if (j / PageSize == i / PageSize && j >= PageSize)
                    places << j;
            }
        for (int i : std::as_const(places)) {
            TWjQuery f;
            openPaged(f);
            f.SortBy(column, desc);
            QVERIFY(f.Locate("Id", want[i]));
            QCOMPARE(f.RecNo(), i + 1);
            checkPage(f, want);
            QCOMPARE(f.PagesRead(), 3);  // the first page, sorted, and the row's page
        }
        QVERIFY(!q.Locate("Id", 999999));
        // Found by another column: the first row in the order holding the value.
        for (const QString name : {"O'Brien", "a%_b", "配件"}) {
            int first = -1;
            for (int i = 0; i < want.size() && first < 0; ++i)
                for (const ListRow &r : std::as_const(rows))
                    if (r.id == want[i] && r.name && *r.name == name)
                        first = i;
            QVERIFY(q.Locate("Name", name));
            QCOMPARE(q.RecNo(), first + 1);
        }
        QVERIFY(!q.Locate("Name", "不存在"));

        // The export and the prints read the same order.
        TWjQuery all;
        all.SetConnection(&t->db());
        all.Open(q.ListSQL());
        QCOMPARE(all.RecordCount(), want.size());
        all.SetRecNo(777);
        QCOMPARE(all.FieldByName("Id").AsInteger(), want[776]);
    }

    void requeryKeepsTheRow()
    {
        TWjQuery q;
        openPaged(q, "select * from T_List order by Id desc");
        const QList<int> order = expectedOrder("", true);
        q.SetRecNo(500);
        QCOMPARE(q.FieldByName("Id").AsInteger(), order[499]);

        // Rows added before it and removed before it: still on its row.
        t->db().ExecuteSQL("insert into T_List(Id,Name) values(200001,'新')");
        t->db().ExecuteSQL(QStringLiteral("delete from T_List where Id in (%1,%2,%3)").arg(order[10]).arg(order[20]).arg(order[30]));
        q.Requery(true);
        QCOMPARE(q.FieldByName("Id").AsInteger(), order[499]);
        QCOMPARE(q.RecNo(), 500 + 1 - 3);
        QCOMPARE(q.RecordCount(), 1500 + 1 - 3);
        QList<int> now = order;
        now.removeAt(30), now.removeAt(20), now.removeAt(10);
        now.prepend(200001);
        checkPage(q, now);

        // Its own row removed: the row now in its place.
        const int next = order[500];
        t->db().ExecuteSQL(QStringLiteral("delete from T_List where Id=%1").arg(order[499]));
        q.Requery(true);
        QCOMPARE(q.RecNo(), 498);
        QCOMPARE(q.FieldByName("Id").AsInteger(), next);

        // The new row, found by key as an editor does after saving it.
        QVERIFY(q.Locate("Id", 200001));
        QCOMPARE(q.RecNo(), 1);
        q.Requery(false);
        QCOMPARE(q.RecNo(), 1);
    }

    void sumsAreExact()
    {
        TWjQuery q;
        openPaged(q);
        Currency je, qty;
        for (const ListRow &r : std::as_const(rows)) {
            if (r.je)
                je += *r.je;
            if (r.qty)
                qty += Currency::FromInt(*r.qty);
        }
        const QList<Currency> sums = q.Sums({"Je", "Qty"});
        QCOMPARE(sums.at(0), je);
        QCOMPARE(sums.at(1), qty);
        QCOMPARE(q.PagesRead(), 1);  // summed by the database

        // A search that finds nothing sums to 0.
        openPaged(q, "select * from T_List where Id<0");
        QVERIFY(q.IsEmpty());
        QCOMPARE(q.Sums({"Je"}).at(0), Currency());
        QCOMPARE(q.RecNo(), 0);
        QVERIFY(q.Bof() && q.Eof());
    }

    // An amount kept also as an exact integer (<field>_Raw) is ordered and summed by it.
    void rawCompanionOrdersAndSums()
    {
        t->db().ExecuteSQL("create table T_Amt (Id integer not null primary key, Amt varchar(20), Amt_Raw integer)");
        const QStringList amounts = {"9.5", "10", "100.25", "-3", "0.0001"};
        for (int i = 0; i < amounts.size(); ++i) {
            Currency c;
            Currency::TryParse(amounts[i], &c);
            t->db().ExecuteSQL(QStringLiteral("insert into T_Amt values(%1,'%2',%3)").arg(i + 1).arg(amounts[i]).arg(c.Raw()));
        }
        TWjQuery q;
        openPaged(q, "select * from T_Amt");
        q.SortBy("Amt", true);
        QVERIFY(q.ListSQL().contains("Amt_Raw desc", Qt::CaseInsensitive));
        QStringList got;
        for (q.First(); !q.Eof(); q.Next())
            got << q.FieldByName("Amt").AsString();
        QCOMPARE(got, QStringList({"100.25", "10", "9.5", "0.0001", "-3"}));
        QVERIFY(q.Locate("Id", 1));
        QCOMPARE(q.RecNo(), 3);
        QCOMPARE(q.Sums({"Amt"}).at(0).ToString(), QString("116.7501"));
    }

    void pagedListsAreReadOnly()
    {
        TWjQuery q;
        openPaged(q);
        QVERIFY_THROWS_EXCEPTION(EWjError, q.SetValue("Name", "x"));
        QVERIFY_THROWS_EXCEPTION(EWjError, q.Append());
        QVERIFY_THROWS_EXCEPTION(EWjError, q.Delete());
        QCOMPARE(t->db().SelectValue("select count(*) from T_List").toInt(), 1500);

        // An order the list cannot keep by page is refused with a clear message.
        q.Close();
        QVERIFY_THROWS_EXCEPTION(EWjError, q.Open("select * from T_List order by Qty * 2"));
        // A list without its key column likewise.
        q.SetPaged("No_Such_Id", PageSize);
        QVERIFY_THROWS_EXCEPTION(EWjError, q.Open("select * from T_List"));
    }
};

QTEST_GUILESS_MAIN(TestPagedList)
#include "test_pagedlist.moc"
