// "包含" on the goods texts of an item whose rows are the goods (TextIndex=Jb_Goods):
// the goods text indexes answer it (the embedded database's full-text tables, the
// server's pieces index and counts), and it must give exactly
// the rows the plain "like" gives, in the same order, with the same count: values of
// one, two, three and more characters, quotes, wildcard characters, spaces, letters
// A-Z in either case, letters beyond A-Z (compared as typed), characters outside the
// BMP, empty names; with a second condition, a descending order and a paged list. The
// indexes (and the server's counts) follow every insert, edit and delete of goods,
// one or several at a time. A condition on the type's name, found among the types
// first, gives the same rows too.
#include "wjsearchdef.h"
#include "wjtestsupport.h"

#include <QScopedValueRollback>
#include <QtTest>

class TestTextSearch : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    TDBAction &db() { return t->db(); }

    static TWjSearchDef def(bool indexed, const QString &orderBy = QString())
    {
        TWjSearchDef d;
        d.Item = QStringLiteral("库存资料");
        d.Sql = QStringLiteral("select * from V_Yw_KcData");
        d.OrderBy = orderBy;
        d.TextIndex = indexed ? QStringLiteral("Jb_Goods") : QString();
        for (const char *c : {"GoodsName", "GoodsNo", "PyNo", "Posi", "Depart", "TypeName"})
            d.Fields << TWjSearchField{QString::fromLatin1(c), QString::fromLatin1(c), TWjSearchField::Text};
        return d;
    }
    static TWjSearchCondition cond(int field, const QString &value, const QString &op = QStringLiteral("包含"))
    {
        TWjSearchCondition c;
        c.field = field;
        c.op = op;
        c.value = value;
        return c;
    }

    // The goods keys of a search, read as a list window reads them (paged, small pages),
    // and its count (with the search's own count statement where it has one).
    QStringList keys(const TWjSearchDef &d, const QList<TWjSearchCondition> &cs, int *count = nullptr)
    {
        const QString sql = d.BuildSql(cs, db());
        TWjQuery q;
        q.SetConnection(&db());
        q.SetPaged(QStringLiteral("Goods_Id"), 3);
        q.SetCountHint(sql, d.CountSql(cs, db()));
        q.Open(sql);
        if (count)
            *count = q.RecordCount();
        QStringList r;
        for (int row = 1; row <= q.RecordCount(); ++row) {
            q.SetRecNo(row);
            r << q.FieldByName(QStringLiteral("Goods_Id")).AsString() + QLatin1Char(':') + q.FieldByName(QStringLiteral("GoodsName")).AsString();
        }
        return r;
    }

    void addGoods(int id, const QVariant &name, const QVariant &no, const QVariant &py, const QString &posi = QStringLiteral("A"),
                  const QVariant &depart = QVariant())
    {
        auto lit = [](const QVariant &v) { return v.isNull() ? QStringLiteral("null") : TDBAction::QuotedStr(v.toString()); };
        db().ExecuteSQL(QStringLiteral("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsName,GoodsNo,PyNo,Posi,Depart,Unit1) values(%1,0,%2,%3,%4,%5,%6,'只')")
                            .arg(QString::number(id), lit(name), lit(no), lit(py), lit(posi), lit(depart)));
    }

    void checkIndexIntact()
    {
        if (TestDbName() == QLatin1String("sqlite")) {
            // Compares every index entry with the goods' texts; fails on any difference.
            for (const char *table : {"Jb_Goods_Tri", "Jb_Goods_Gram"})
                db().ExecuteSQL(QStringLiteral("insert into %1(%1, rank) values('integrity-check', 1)").arg(QLatin1String(table)));
            return;
        }
        // The server's counts against the goods counted afresh, piece by piece.
        const QString fresh = QStringLiteral(
            "select c.Wj_Col, p.Wj_Gram, count(*) as Wj_Num from Jb_Goods g "
            "cross join lateral (values (1, g.GoodsName), (2, g.GoodsNo), (3, g.PyNo), (4, g.Depart)) c(Wj_Col, T) "
            "cross join lateral unnest(wj_text_grams(lower((c.T) collate \"C\"))) p(Wj_Gram) group by c.Wj_Col, p.Wj_Gram "
            "union all select 0, '', count(*) from Jb_Goods having count(*) > 0");
        const QString kept = QStringLiteral("select Wj_Col, Wj_Gram, Wj_Num from Jb_Goods_TextNum where Wj_Num <> 0");
        QCOMPARE(db().SelectValue(QStringLiteral("select count(*) from ((select * from (%1) f except select * from (%2) k) "
                                                 "union all (select * from (%2) k except select * from (%1) f)) d")
                                      .arg(fresh, kept))
                     .toInt(),
                 0);
        QVERIFY(db().SelectValue(QStringLiteral("select count(*) from Jb_Goods_TextNum")).toInt() > 0);
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        TWjTransaction tr(db());
        addGoods(1, QStringLiteral("机油滤清器A-100"), QStringLiteral("JY-01"), QStringLiteral("jylqq"), QStringLiteral("A"), QStringLiteral("W712/75"));
        addGoods(2, QStringLiteral("空气滤清器"), QStringLiteral("KQ-02"), QStringLiteral("KQLQQ"), QStringLiteral("B"), QStringLiteral("5W-30 4L"));
        addGoods(3, QStringLiteral("Ab \"C\"滤 x"), QStringLiteral("Q'3"), QStringLiteral("ab c"), QStringLiteral("A"), QStringLiteral("-35℃ 2kg"));
        addGoods(4, QStringLiteral("50%off_x\\y"), QStringLiteral("%_"), QString());
        addGoods(5, QStringLiteral("滤"), QString(), QStringLiteral("l"));
        addGoods(6, QStringLiteral("ÄÖ ärger"), QStringLiteral("ä-1"), QStringLiteral("AE"));
        addGoods(7, QStringLiteral("火花塞😀9"), QStringLiteral("HHS9"), QStringLiteral("hhs"), QStringLiteral("B"), QStringLiteral("205/55R16 \"滤\""));
        addGoods(8, QVariant(), QStringLiteral("N8"), QVariant());
        addGoods(9, QStringLiteral("ABC"), QStringLiteral("abc"), QStringLiteral("ABC"));
        addGoods(10, QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("x"));
        addGoods(11, QStringLiteral("\u212A型 kk"), QStringLiteral("K11"), QStringLiteral("k"));  // Kelvin sign
        addGoods(12, QStringLiteral("滤清器滤清器"), QStringLiteral("LQQ"), QStringLiteral("lqqlqq"));
        db().ExecuteSQL(QStringLiteral("insert into Jb_GoodsType(MeId,ParentId,TypeName) values(1,0,'滤清器'),(2,0,'Oil_滤'),(3,0,null)"));
        db().ExecuteSQL(QStringLiteral("update Jb_Goods set TypeId_Goods=1 where Goods_Id in (1,2,12)"));
        db().ExecuteSQL(QStringLiteral("update Jb_Goods set TypeId_Goods=2 where Goods_Id in (3,9)"));
        db().ExecuteSQL(QStringLiteral("update Jb_Goods set TypeId_Goods=3 where Goods_Id=4"));
        db().ExecuteSQL(QStringLiteral("update Jb_Goods set TypeId_Goods=7 where Goods_Id=5"));  // a type no longer there
        tr.Commit();
    }
    void cleanup() { t.reset(); }

    void sameRowsAsLike_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        const QStringList values{QStringLiteral("滤"), QStringLiteral("滤清"), QStringLiteral("滤清器"), QStringLiteral("清器滤"),
                                 QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("abc"),
                                 QStringLiteral("b \"c"), QStringLiteral("\""), QStringLiteral("\"C\""), QStringLiteral("'"),
                                 QStringLiteral("%"), QStringLiteral("_x"), QStringLiteral("\\"), QStringLiteral("0%o"),
                                 QStringLiteral("ä"), QStringLiteral("Ä"), QStringLiteral("ärg"), QStringLiteral("ÄRG"),
                                 QStringLiteral("😀"), QStringLiteral("😀9"), QStringLiteral("塞😀9"), QStringLiteral("k"),
                                 QStringLiteral("K"), QStringLiteral(" "), QStringLiteral(" x"), QStringLiteral("-1"),
                                 QStringLiteral("99999"), QStringLiteral("x"), QStringLiteral("Q'3"), QStringLiteral("*"),
                                 QStringLiteral("AND"), QStringLiteral("a OR b")};
        const QList<QPair<int, const char *>> fields{{0, "name"}, {1, "number"}, {2, "pinyin"}, {4, "depart"}};
        for (const auto &[f, name] : fields)
            for (const QString &v : values)
                QTest::addRow("%s %s", name, qPrintable(v)) << f << v;
    }
    void sameRowsAsLike()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        const bool server = TestDbName() != QLatin1String("sqlite");
        // On the server also as for a value many goods hold (every value here, with a
        // bound below any count): read in key order, counted through the index.
        for (const auto &[order, bound] : {std::pair{QString(), 20000}, std::pair{QStringLiteral("Goods_Id desc"), 20000},
                                           std::pair{QString(), server ? -1 : 20000}}) {
            const QScopedValueRollback<qint64> keep(TWjSearchDef::GramIndexBound, bound);
            const TWjSearchDef indexed = def(true, order), plain = def(false, order);
            const QList<TWjSearchCondition> cs{cond(field, value)};
            // The indexes answer it: the full-text tables, or the server's pieces index;
            // and they count it.
            QCOMPARE(indexed.BuildSql(cs, db()).contains(server ? QLatin1String("wj_text_grams(") : QLatin1String(" match ")), bound >= 0);
            QVERIFY(!indexed.CountSql(cs, db()).isEmpty());
            int n = -1, m = -1;
            const QStringList got = keys(indexed, cs, &n), want = keys(plain, cs, &m);
            QCOMPARE(got, want);
            QCOMPARE(n, m);
            // "模糊" with "=" is a contains too.
            TWjSearchCondition fuzzy = cond(field, value, QStringLiteral("="));
            fuzzy.fuzzy = true;
            QCOMPARE(keys(indexed, {fuzzy}), want);
        }
    }

    void withOtherConditions()
    {
        const TWjSearchDef indexed = def(true), plain = def(false);
        // The index drives the text; the other conditions and the item's fixed one apply as before.
        const QList<QList<TWjSearchCondition>> cases{
            {cond(0, QStringLiteral("滤")), cond(3, QStringLiteral("B"), QStringLiteral("="))},
            {cond(3, QStringLiteral("A"), QStringLiteral("=")), cond(1, QStringLiteral("-0"))},
            {cond(0, QStringLiteral("滤清器")), cond(2, QStringLiteral("lqq"))},
            {cond(0, QStringLiteral("滤"), QStringLiteral("开头是"))},
            {cond(0, QStringLiteral("滤清器"), QStringLiteral("<>"))},
            {cond(3, QStringLiteral("B"))},  // not an indexed column
        };
        for (const auto &cs : cases) {
            int n = -1, m = -1;
            QCOMPARE(keys(indexed, cs, &n), keys(plain, cs, &m));
            QCOMPARE(n, m);
        }
        TWjSearchDef fixed = indexed, fixedPlain = plain;
        fixed.Where = fixedPlain.Where = QStringLiteral("Posi='B'");
        QCOMPARE(keys(fixed, {cond(0, QStringLiteral("滤"))}), QStringList{QStringLiteral("2:空气滤清器")});
        QCOMPARE(keys(fixed, {cond(0, QStringLiteral("滤"))}), keys(fixedPlain, {cond(0, QStringLiteral("滤"))}));
        QVERIFY(fixed.CountSql({cond(0, QStringLiteral("滤"))}, db()).isEmpty());
    }

    // Goods written before the index existed (the demo goods come with the first
    // steps) are in it once the database is upgraded.
    void goodsBeforeTheIndexAreInIt()
    {
        t.reset();
        t = std::make_unique<TestDatabase>(true, true);
        int n = -1, m = -1;
        const QList<TWjSearchCondition> cs{cond(0, QStringLiteral("机油"))};
        const QStringList got = keys(def(true), cs, &n);
        QCOMPARE(got, keys(def(false), cs, &m));
        QCOMPARE(n, m);
        QVERIFY(n >= 2);
        checkIndexIntact();
    }

    // A condition on the type's name finds the types first; the same rows as looking the
    // name up for every goods, with goods without a type, with an unknown type and with
    // a type without a name.
    void typeNameFoundThroughTheTypes()
    {
        const TWjSearchDef indexed = def(true), plain = def(false);
        const QList<QList<TWjSearchCondition>> cases{
            {cond(5, QStringLiteral("滤"))},
            {cond(5, QStringLiteral("oil_"))},
            {cond(5, QStringLiteral("滤清器"), QStringLiteral("="))},
            {cond(5, QStringLiteral("滤清器"), QStringLiteral("<>"))},
            {cond(5, QStringLiteral("OIL"), QStringLiteral("开头是"))},
            {cond(5, QStringLiteral("%"))},
            {cond(5, QStringLiteral("滤")), cond(0, QStringLiteral("空气"))},
        };
        for (const auto &cs : cases) {
            const QString sql = indexed.BuildSql(cs, db());
            QVERIFY2(sql.contains(QLatin1String("from Jb_GoodsType t")), qPrintable(sql));
            int n = -1, m = -1;
            const QStringList got = keys(indexed, cs, &n);
            QCOMPARE(got, keys(plain, cs, &m));
            QCOMPARE(n, m);
        }
        QCOMPARE(keys(indexed, {cond(5, QStringLiteral("滤"))}).size(), 5);
    }

    void indexFollowsTheGoods()
    {
        const TWjSearchDef indexed = def(true);
        auto find = [&](const QString &v) { return keys(indexed, {cond(0, v)}); };
        {
            TWjTransaction tr(db());
            addGoods(20, QStringLiteral("刹车片Z"), QStringLiteral("SC-20"), QStringLiteral("scp"));
            db().ExecuteSQL(QStringLiteral("update Jb_Goods set GoodsName='雨刮片' where Goods_Id=2"));
            db().ExecuteSQL(QStringLiteral("update Jb_Goods set Posi='C' where Goods_Id=1"));  // a column the index does not hold
            db().ExecuteSQL(QStringLiteral("delete from Jb_Goods where Goods_Id=12"));
            db().ExecuteSQL(QStringLiteral("update Jb_Goods set GoodsName='保险丝' where Goods_Id=8"));  // had none
            db().ExecuteSQL(QStringLiteral("update Jb_Goods set GoodsName=null where Goods_Id=10"));
            // Several goods in one statement, each way.
            db().ExecuteSQL(QStringLiteral("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsName,GoodsNo,PyNo,Depart,Unit1) "
                                           "select Goods_Id + 100, 0, GoodsName || 'Q', GoodsNo, PyNo, Depart, Unit1 from Jb_Goods where Goods_Id in (5, 7)"));
            db().ExecuteSQL(QStringLiteral("delete from Jb_Goods where Goods_Id in (3, 4)"));
            tr.Commit();
        }
        QCOMPARE(find(QStringLiteral("滤q")), QStringList{QStringLiteral("105:滤Q")});
        QCOMPARE(keys(indexed, {cond(0, QStringLiteral("9q"))}), QStringList{QStringLiteral("107:火花塞😀9Q")});
        QCOMPARE(find(QStringLiteral("off")), QStringList{});
        // The whole list and its count (the server's kept number of goods).
        int n = -1, m = -1;
        QCOMPARE(keys(indexed, {}, &n), keys(def(false), {}, &m));
        QCOMPARE(n, m);
        QCOMPARE(indexed.CountSql({}, db()).isEmpty(), TestDbName() == QLatin1String("sqlite"));
        QCOMPARE(find(QStringLiteral("刹车")), QStringList{QStringLiteral("20:刹车片Z")});
        QCOMPARE(find(QStringLiteral("z")), QStringList{QStringLiteral("20:刹车片Z")});
        QCOMPARE(find(QStringLiteral("空气")), QStringList{});
        QCOMPARE(find(QStringLiteral("雨刮片")), QStringList{QStringLiteral("2:雨刮片")});
        QCOMPARE(find(QStringLiteral("滤清器")), QStringList{QStringLiteral("1:机油滤清器A-100")});
        QCOMPARE(find(QStringLiteral("险")), QStringList{QStringLiteral("8:保险丝")});
        QCOMPARE(keys(indexed, {cond(1, QStringLiteral("X"))}), QStringList{QStringLiteral("10:")});
        QCOMPARE(keys(indexed, {cond(1, QStringLiteral("sc-2"))}), QStringList{QStringLiteral("20:刹车片Z")});
        db().ExecuteSQL(QStringLiteral("update Jb_Goods set Depart='5W-40' where Goods_Id=2"));
        QCOMPARE(keys(indexed, {cond(4, QStringLiteral("w-4"))}), QStringList{QStringLiteral("2:雨刮片")});
        QCOMPARE(keys(indexed, {cond(4, QStringLiteral("30"))}), QStringList{});
        // A rolled-back edit leaves the index as the goods are.
        {
            TWjTransaction tr(db());
            db().ExecuteSQL(QStringLiteral("update Jb_Goods set GoodsName='轮胎' where Goods_Id=20"));
        }
        QCOMPARE(find(QStringLiteral("轮胎")), QStringList{});
        QCOMPARE(find(QStringLiteral("刹车片")), QStringList{QStringLiteral("20:刹车片Z")});
        checkIndexIntact();
        if (TestDbName() != QLatin1String("sqlite")) {  // emptied at once, the counts go too
            db().ExecuteSQL(QStringLiteral("truncate table Jb_Goods"));
            QCOMPARE(db().SelectValue(QStringLiteral("select count(*) from Jb_Goods_TextNum")).toInt(), 0);
        }
    }
};

QTEST_MAIN(TestTextSearch)
#include "test_textsearch.moc"
