// The goods package's business logic without a window: the goods editor's rules as
// tables (unit check, barcodes as stored, barcode conflicts), goods numbers and the type
// tree read in one query.
#include "goodsrules.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjgoodtypedata.h"
#include "wjtestsupport.h"

#include <QtTest>

using Three = TGoodsRules::Three;
// Registers the three-unit value with Qt's type system so that it can be a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(Three)

class TestGoodsCore : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;

    // Valid only between init and cleanup, because cleanup resets t and each init builds a fresh
    // test database.
    TDBAction &db() { return t->db(); }
    void addType(int id, int parent, const QString &name, const QString &prefix, int curNo)
    {
        // The name and prefix are pasted between single quotes as they stand, so callers pass none
        // that contains a quote.
        db().ExecuteSQL(QString("insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType,CurNo) values(%1,%2,'%3','%4',%5)")
                            .arg(id).arg(parent).arg(name, prefix).arg(curNo));
    }
    void addGoods(int id, int type, const QString &name, const QString &no = QString())
    {
        // A goods added without a number is stored with an empty GoodsNo rather than null; goods
        // 12 is one, and its barcode refusal therefore shows no bracketed number.
        db().ExecuteSQL(QString("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsName,GoodsNo,Unit1) values(%1,%2,'%3','%4','个')")
                            .arg(id).arg(type).arg(name, no));
    }
    // The tree as "name<parent name" lines, in list order.
    static QStringList shape(const QList<TWjTreeRow> &rows)
    {
        QStringList r;
        for (const TWjTreeRow &row : rows)
            r << row.text + (row.parent < 0 ? QString() : "<" + rows[row.parent].text);
        return r;
    }

private slots:
    // The unit check without a database: units as typed, the two factors, the refusal.
    void unitCheck_data()
    {
        QTest::addColumn<Three>("units");
        QTest::addColumn<int>("f12");
        QTest::addColumn<int>("f23");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("one unit") << Three{"个", "", ""} << 0 << 0 << "";
        // With only unit 1 named, the factors are not checked, so 5 and 3 pass as well as 0 and 0.
        QTest::newRow("one unit, factors typed") << Three{"个", "", ""} << 5 << 3 << "";
        QTest::newRow("two units, unit 3 empty") << Three{"箱", "包", ""} << 10 << 0 << "";
        QTest::newRow("three units") << Three{"箱", "盒", "片"} << 10 << 4 << "";
        QTest::newRow("names with blanks") << Three{" 箱", "包 ", " 片 "} << 10 << 4 << "";
        QTest::newRow("unit 2 missing") << Three{"箱", "", "只"} << 10 << 4 << "单位名称2不能为空！";
        QTest::newRow("unit 2 blank") << Three{"箱", "  ", "只"} << 10 << 4 << "单位名称2不能为空！";
        QTest::newRow("unit 3 as unit 1") << Three{"只", "包", "只"} << 10 << 4 << "单位名称不能相同！";
        QTest::newRow("unit 3 as unit 2") << Three{"箱", "包", " 包"} << 10 << 4 << "单位名称不能相同！";
        // Names are compared after trimming, so "箱 " counts as the same unit as "箱".
        QTest::newRow("unit 2 as unit 1") << Three{"箱", "箱 ", ""} << 10 << 0 << "单位1与单位2名称不能相同！";
        // The 1-2 factor is still checked when unit 3 is empty, while the 2-3 factor is not
        // (compare the row with unit 3 empty and factor 0 above).
        QTest::newRow("factor 1-2 zero, unit 3 empty") << Three{"箱", "包", ""} << 0 << 0 << "请正确设置<等于单位2数量>的值！";
        QTest::newRow("factor 1-2 negative") << Three{"箱", "包", "只"} << -1 << 4 << "请正确设置<等于单位2数量>的值！";
        QTest::newRow("factor 2-3 zero") << Three{"箱", "包", "只"} << 10 << 0 << "请正确设置<等于单位3数量>的值！";
        // Every name is equal and both factors are zero, yet the name refusal comes back, so the
        // name checks run before the factor checks and only the first refusal is returned.
        QTest::newRow("names first, factors after") << Three{"箱", "箱", "箱"} << 0 << 0 << "单位1与单位2名称不能相同！";
    }
    void unitCheck()
    {
        QFETCH(Three, units);
        QFETCH(int, f12);
        QFETCH(int, f23);
        QFETCH(QString, refusal);
        // An empty string means the setup is accepted.
        QCOMPARE(TGoodsRules::CheckJldwSetup(units, f12, f23), refusal);
    }

    void barcodesToStore_data()
    {
        QTest::addColumn<Three>("units");
        QTest::addColumn<Three>("codes");
        QTest::addColumn<Three>("stored");
        QTest::newRow("all named") << Three{"箱", "包", "只"} << Three{"6901", " 6902", "6903 "} << Three{"6901", "6902", "6903"};
        QTest::newRow("unit 3 unnamed") << Three{"箱", "包", ""} << Three{"6901", "6902", "6903"} << Three{"6901", "6902", ""};
        // A code is kept only where its unit has a name after trimming; here unit 2's name is
        // blank, so its "6902" is dropped.
        QTest::newRow("blank unit name") << Three{"个", " ", ""} << Three{"6901", "6902", ""} << Three{"6901", "", ""};
        QTest::newRow("no codes") << Three{"箱", "包", "只"} << Three{"", "  ", ""} << Three{"", "", ""};
    }
    void barcodesToStore()
    {
        QFETCH(Three, units);
        QFETCH(Three, codes);
        QFETCH(Three, stored);
        QCOMPARE(TGoodsRules::BarcodesToStore(units, codes), stored);
    }

    // Another unit of the same goods, or another goods, with the same code is refused;
    // the goods' own stored codes are not.
    void barcodeConflicts_data()
    {
        QTest::addColumn<Three>("codes");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("unit");
        QTest::newRow("free codes") << Three{"7001", "7002", ""} << "" << -1;
        // "6910" already belongs to goods 10, the goods being checked, so it is not a conflict.
        QTest::newRow("its own code again") << Three{"6910", "", ""} << "" << -1;
        QTest::newRow("two units, one code") << Three{"7001", "7001", ""} << "单位1条码与单位2条码相同，一个条码只能对应一个单位！" << 1;
        QTest::newRow("units 1 and 3") << Three{"7001", "", "7001"} << "单位1条码与单位3条码相同，一个条码只能对应一个单位！" << 2;
        QTest::newRow("another goods") << Three{"", "6901", ""} << "单位2条码“6901”已被商品“刹车盘”（G11）使用，一个条码只能对应一个商品！" << 1;
        // The reported unit is zero-based: a conflict on unit 1 gives 0, and one on unit 2 gives
        // 1.
        QTest::newRow("another goods without number") << Three{"6920", "", ""} << "单位1条码“6920”已被商品“机油”使用，一个条码只能对应一个商品！" << 0;
        // A code containing a quote is looked up as plain text; it matches nothing and does not
        // break the statement.
        QTest::newRow("quote in the code") << Three{"69'01", "", ""} << "" << -1;
    }
    void barcodeConflicts()
    {
        QFETCH(Three, codes);
        QFETCH(QString, refusal);
        QFETCH(int, unit);
        addGoods(10, 0, "刹车片", "G10");
        addGoods(11, 0, "刹车盘", "G11");
        addGoods(12, 0, "机油");
        // The stored codes are goods 10's own code "6910", goods 11's "6901" and goods 12's
        // "6920", the last one on unit 2.
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(1,10,'6910',1)");
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(2,11,'6901',1)");
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(3,12,'6920',2)");
        int at = -1;
        QCOMPARE(TGoodsRules::BarcodeConflict("10", codes, &at), refusal);
        // at is checked only on a refusal; for accepted codes the test makes no claim about it.
        if (!refusal.isEmpty())
            QCOMPARE(at, unit);
        // A goods key that is not a plain number is refused with an exception before any lookup is
        // made.
        QVERIFY_THROWS_EXCEPTION(EWjError, TGoodsRules::BarcodeConflict("10 or 1=1", codes, &at));
    }

    void goodsNumbers()
    {
        addType(1, 0, "刹车系统", "A", 0);
        addType(2, 1, "刹车片", "SCP", 0);
        // CurNo 999 means the next number would be 1000, which needs more than the usual three
        // digits.
        addType(3, 0, "油品", "YP", 999);
        addType(5, 0, "空类型", "K", 0);
        // Preview, then commit: A001, then A002; 999 gives four digits; no such type: 001.
        QCOMPARE(TWjGoodTypeData::DoOfGoodsNo("0", "1"), QString("A001"));
        QCOMPARE(TWjGoodTypeData::DoOfGoodsNo("0", "1"), QString("A001"));  // a preview uses nothing up
        // Passing "1" stores the advanced counter and returns "1" instead of a number; the CurNo
        // of 1 and the next preview of A002 show the counter moved on.
        QCOMPARE(TWjGoodTypeData::DoOfGoodsNo("1", "1"), QString("1"));
        QCOMPARE(db().SelectValue("select CurNo from Jb_GoodsType where MeId=1").toInt(), 1);
        QCOMPARE(TWjGoodTypeData::DoOfGoodsNo("0", "1"), QString("A002"));
        // 999 + 1 gives 1000; three-digit padding never shortens, so the result is YP1000.
        QCOMPARE(TWjGoodTypeData::DoOfGoodsNo("0", "3"), QString("YP1000"));
        // An unknown type has no prefix and a counter of 0, so the result is the bare 001.
        QCOMPARE(TWjGoodTypeData::DoOfGoodsNo("0", "99"), QString("001"));
        QCOMPARE(TWjGoodTypeData::DoOfGoodsNo("1", "99"), QString("1"));
        QCOMPARE(TWjGoodTypeData::GetZeroNumber(3, 7), QString("007"));
        // Padding only adds zeros; 1234 is wider than 3 and is returned whole.
        QCOMPARE(TWjGoodTypeData::GetZeroNumber(3, 1234), QString("1234"));
        QVERIFY_THROWS_EXCEPTION(EWjError, TWjGoodTypeData::DoOfGoodsNo("0", "1 or 1=1"));

        // Renumbering: the type's goods in row order, CurNo their count; no goods: 0.
        addGoods(13, 2, "树脂刹车片", "X9");
        addGoods(14, 2, "半金属刹车片");
        // The existing numbers X9, empty and SCP777 are all replaced in row order: 13, 14, 15
        // become SCP001, SCP002, SCP003.
        addGoods(15, 2, "陶瓷刹车片", "SCP777");
        TWjGoodTypeData::UpdateGoodsNo("2");
        QStringList numbers;
        for (int id : {13, 14, 15})
            numbers << db().SelectValue(QString("select GoodsNo from Jb_Goods where Goods_Id=%1").arg(id)).toString();
        QCOMPARE(numbers, QStringList({"SCP001", "SCP002", "SCP003"}));
        QCOMPARE(db().SelectValue("select CurNo from Jb_GoodsType where MeId=2").toInt(), 3);
        // A type with no goods has its counter reset to 0.
        TWjGoodTypeData::UpdateGoodsNo("5");
        QCOMPARE(db().SelectValue("select CurNo from Jb_GoodsType where MeId=5").toInt(), 0);
    }

    // The whole tree in one statement, depth first, siblings as the database returns
    // them; rows hanging from nothing or from their own descendant are left out.
    void typeTreeInOneQuery()
    {
        // An empty table gives an empty list, not an error.
        QVERIFY(TWjGoodTypeData::ReadTree("Jb_GoodsType", "TypeName").isEmpty());
        addType(1, 0, "刹车系统", "A", 0);
        addType(2, 1, "刹车片", "SCP", 0);
        addType(3, 0, "油品", "YP", 0);
        addType(4, 2, "前刹车片", "Q", 0);
        addType(5, 1, "刹车盘", "P", 0);
        addType(6, 3, "机油", "J", 0);
        addType(7, 99, "无主类型", "W", 0);   // its parent does not exist
        addType(8, 9, "环甲", "H", 0);        // 8 and 9 hang from each other
        addType(9, 8, "环乙", "H", 0);
        int statements = 0;
        // The filter counts every statement and returns true so that each one still runs; it is
        // cleared before the checks so that later statements are not counted.
        db().SetStatementFilter([&](const QString &) { ++statements; return true; });
        const QList<TWjTreeRow> rows = TWjGoodTypeData::ReadTree("Jb_GoodsType", "TypeName");
        db().SetStatementFilter({});
        QCOMPARE(statements, 1);
        QStringList got = shape(rows);
        // Siblings keep the database's order, which is the key order here on both databases.
        QCOMPARE(got, QStringList({"刹车系统", "刹车片<刹车系统", "前刹车片<刹车片", "刹车盘<刹车系统", "油品", "机油<油品"}));
        // id carries the type's MeId: row 2 is 前刹车片, with MeId 4.
        QCOMPARE(rows[2].id, 4);
        // A table name that is not a bare identifier is refused with an exception rather than run.
        QVERIFY_THROWS_EXCEPTION(EWjError, TWjGoodTypeData::ReadTree("Jb_GoodsType;drop", "TypeName"));

        // The department tree, from its own table.
        db().ExecuteSQL("insert into Jb_Bmjg(MeId,ParentId,BmjgName) values(1,0,'配件部')");
        db().ExecuteSQL("insert into Jb_Bmjg(MeId,ParentId,BmjgName) values(2,1,'仓库')");
        // ReadTree takes the table and the name column, so the department table reads with the
        // same parent rule.
        QCOMPARE(shape(TWjGoodTypeData::ReadTree("Jb_Bmjg", "BmjgName")), QStringList({"配件部", "仓库<配件部"}));
    }

    void init()
    {
        // The skip check runs before any database is built.
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
    }
    void cleanup() { t.reset(); }
};

// No widget is used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestGoodsCore)
#include "test_goodscore.moc"
