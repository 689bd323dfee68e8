// Goods consolidation and goods delete: the merge rule as a table of keys it refuses,
// a merge that leaves no row of any table pointing at the merged goods (barcodes and
// partner prices of the merged goods dropped only where the kept goods has its own),
// the merge as one transaction, the delete refused while documents or stock rows
// refer to the goods, and the consolidation window driven as an operator does.
#include "frmgoodsdatazl.h"
#include "windowdriver.h"
#include "wjbx_goods.h"
#include "wjdbgrid.h"
#include "wjerror.h"
#include "wjgoodsdata.h"
#include "wjinputs.h"
#include "wjtestsupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// A row pointing at goods %2, key %1, for every document and stock table.
const QMap<QString, QString> &documentRows()
{
    static const QMap<QString, QString> rows{
        {"Yw_InDetail", "insert into Yw_InDetail(InDetail_Id,InMain_Id,Xh_Indetail,GoodsId_In,InNum1) values(%1,1,1,%2,1)"},
        {"Yw_SaDetail", "insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,Xh_SaDetail,GoodsId_Sa,SaNum1) values(%1,1,1,%2,1)"},
        {"Yw_ThDetail", "insert into Yw_ThDetail(ThDetail_Id,ThMain_Id,GoodsId_Th,ThNum1) values(%1,1,%2,1)"},
        {"Yw_ScDetail", "insert into Yw_ScDetail(ScDetail_Id,ScMain_Id,GoodsId_Sc,ScNum1) values(%1,1,%2,1)"},
        {"Yw_KcData", "insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1) values(%1,%2,'P1',5)"},
        {"Yw_Pos_SaDetail", "insert into Yw_Pos_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa) values(%1,1,%2)"},
        {"Yw_Pos_SaDetailTmp", "insert into Yw_Pos_SaDetailTmp(SaDetail_Id,SaMain_Id,GoodsId_Sa) values(%1,1,%2)"},
        {"Yw_Pos_GdDetail", "insert into Yw_Pos_GdDetail(SaDetail_Id,Gd_Id,GoodsId_Sa) values(%1,1,%2)"},
    };
    return rows;
}

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
} // namespace

class TestGoodsDataZl : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScriptedPrompter> p;
    std::unique_ptr<WindowDriver> d;

    TDBAction &db() { return t->db(); }
    int count(const QString &from) { return db().SelectValue("select count(*) from " + from).toInt(); }
    QString value(const QString &sql) { return db().SelectValue(sql).toString(); }

    void goods(int id, const QString &name, int type = 0, const QString &no = QString())
    {
        db().ExecuteSQL(QString("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Unit1) values(%1,%2,%3,%4,'只')")
                            .arg(id)
                            .arg(type)
                            .arg(TDBAction::QuotedStr(no.isEmpty() ? QString("G%1").arg(id) : no), TDBAction::QuotedStr(name)));
    }

    // Goods 1 (kept), 2 (merged) and 3 (untouched), each with one row in every document
    // and stock table; barcodes and partner prices that overlap on unit 1 and client 5.
    void mergeFixture()
    {
        TWjTransaction tr(db());
        goods(1, "火花塞");
        goods(2, "火花塞");
        goods(3, "轮胎");
        db().ExecuteSQL("update Jb_Goods set LastIn_Date='2026-01-05' where Goods_Id=1");
        db().ExecuteSQL("update Jb_Goods set LastIn_Date='2026-03-01', LastSa_Date='2026-02-02' where Goods_Id=2");
        int key = 100;
        for (const QString &sql : documentRows())
            for (int g = 1; g <= 3; ++g)
                db().ExecuteSQL(sql.arg(++key).arg(g));
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(1,1,'K1',1)");
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(2,2,'M1',1)");
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(3,2,'M2',2)");
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(4,3,'O1',1)");
        const QString price = "insert into Jb_Goods_Kh(Jb_Goods_Kh_Id,GoodsId_Kh,ObjType,ObjId,dPrice1) values(%1,%2,%3,%4,%5)";
        db().ExecuteSQL(price.arg(1).arg(1).arg(1).arg(5).arg(10));   // kept goods, client 5
        db().ExecuteSQL(price.arg(2).arg(2).arg(1).arg(5).arg(20));   // merged goods, client 5: dropped
        db().ExecuteSQL(price.arg(3).arg(2).arg(1).arg(6).arg(30));   // client 6: moves
        db().ExecuteSQL(price.arg(4).arg(2).arg(0).arg(5).arg(40));   // supplier 5: moves
        db().ExecuteSQL(price.arg(5).arg(3).arg(1).arg(5).arg(50));   // another goods
        tr.Commit();
    }

    // Every row of every goods reference, as "table:column=goods" counts.
    QStringList snapshot()
    {
        QStringList s;
        for (const WjGoodsData::Reference &r : WjGoodsData::References())
            for (int g = 1; g <= 3; ++g)
                s << QString("%1:%2=%3").arg(r.table).arg(g).arg(count(QString("%1 where %2=%3").arg(r.table, r.column).arg(g)));
        s << QString("goods=%1").arg(count("Jb_Goods"));
        return s;
    }

    // The columns of the database's tables that hold a goods key, as "table.column", lower case.
    QStringList goodsColumnsOfSchema()
    {
        TWjQuery q;
        if (TestDbName() == "sqlite") {
            db().SelectTable("select m.name, c.name from sqlite_master m, pragma_table_info(m.name) c "
                             "where m.type='table' and lower(c.name) like 'goodsid%'",
                             q);
        } else {
            db().SelectTable("select c.table_name, c.column_name from information_schema.columns c join information_schema.tables t "
                             "on t.table_schema=c.table_schema and t.table_name=c.table_name "
                             "where c.table_schema=current_schema() and t.table_type='BASE TABLE' and lower(c.column_name) like 'goodsid%'",
                             q);
        }
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << (q.Fields(0).AsString() + "." + q.Fields(1).AsString()).toLower();
        r.sort();
        return r;
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        t->LoginAdmin();
        p = std::make_unique<ScriptedPrompter>();
        d = std::make_unique<WindowDriver>();
    }
    void cleanup()
    {
        if (d)
            QVERIFY2(d->Missed.isEmpty(), qPrintable(d->Missed.join(',')));
        d.reset();
        p.reset();
        t.reset();
    }

    void mergeRefusesBadKeys_data()
    {
        QTest::addColumn<QString>("keep");
        QTest::addColumn<QString>("merge");
        QTest::addColumn<QString>("message");
        QTest::newRow("keep empty") << " " << "2" << "请输入保留的商品ID！";
        QTest::newRow("merge empty") << "1" << "" << "请输入合并的商品ID！";
        QTest::newRow("keep not a number") << "一" << "2" << "保留的商品ID必须是整数！";
        QTest::newRow("merge with decimals") << "1" << "2.5" << "合并的商品ID必须是整数！";
        QTest::newRow("merge with a statement") << "1" << "2 or 1=1" << "合并的商品ID必须是整数！";
        QTest::newRow("merge too large") << "1" << "99999999999" << "合并的商品ID超出允许的范围（-2147483648 到 2147483647）！";
        QTest::newRow("the same goods") << "1" << "01" << "保留的商品与合并的商品不能是同一个商品！";
        QTest::newRow("merge unknown") << "1" << "99" << "没有ID为99的商品！";
        QTest::newRow("keep unknown") << "99" << "2" << "没有ID为99的商品！";
    }
    // A refused merge says why and changes nothing.
    void mergeRefusesBadKeys()
    {
        QFETCH(QString, keep);
        QFETCH(QString, merge);
        QFETCH(QString, message);
        mergeFixture();
        const QStringList before = snapshot();
        QCOMPARE(WjGoodsData::Merge(db(), keep, merge), message);
        QCOMPARE(snapshot(), before);
        QVERIFY(!db().InTransaction());
    }

    // After the merge no row of any table points at the merged goods; documents and
    // stock rows follow the kept goods; the kept goods' own barcode and partner price
    // stay, the merged goods' others move; dates become the later ones.
    void mergeLeavesNoDanglingReference()
    {
        // The rule knows every goods column the schema has, and the fixture fills each.
        QStringList known;
        for (const WjGoodsData::Reference &r : WjGoodsData::References()) {
            known << (r.table + "." + r.column).toLower();
            QVERIFY2(r.owned || documentRows().contains(r.table), qPrintable(r.table));
        }
        known.sort();
        QCOMPARE(known, goodsColumnsOfSchema());

        mergeFixture();
        QCOMPARE(WjGoodsData::Merge(db(), "1", "2"), QString());
        QCOMPARE(count("Jb_Goods where Goods_Id=2"), 0);
        QCOMPARE(count("Jb_Goods"), 2);
        for (const WjGoodsData::Reference &r : WjGoodsData::References()) {
            const QString from = r.table + " where " + r.column;
            QCOMPARE(count(from + "=2"), 0);
            QCOMPARE(count(from + " not in (select Goods_Id from Jb_Goods)"), 0);
            QCOMPARE(count(from + "=3"), 1);
            if (!r.owned)
                QVERIFY2(count(from + "=1") == 2, qPrintable(r.table));
        }
        QCOMPARE(value("select count(*) from Jb_Goods_Tm where GoodsId=1 and Txm='K1' and Unit_Flag=1"), QString("1"));
        QCOMPARE(value("select count(*) from Jb_Goods_Tm where GoodsId=1 and Txm='M2' and Unit_Flag=2"), QString("1"));
        QCOMPARE(count("Jb_Goods_Tm where Txm='M1'"), 0);
        TWjQuery prices;
        db().SelectTable("select ObjType, ObjId, dPrice1 from Jb_Goods_Kh where GoodsId_Kh=1 order by ObjType, ObjId", prices);
        QStringList rows;
        for (prices.First(); !prices.Eof(); prices.Next())
            rows << QString("%1/%2/%3").arg(prices.Fields(0).AsString(), prices.Fields(1).AsString(),
                                             prices.Fields(2).AsCurrency().ToString());
        QCOMPARE(rows, QStringList({"0/5/40", "1/5/10", "1/6/30"}));
        QCOMPARE(QDate::fromString(value("select LastIn_Date from Jb_Goods where Goods_Id=1").left(10), Qt::ISODate), QDate(2026, 3, 1));
        QCOMPARE(QDate::fromString(value("select LastSa_Date from Jb_Goods where Goods_Id=1").left(10), Qt::ISODate), QDate(2026, 2, 2));
    }

    // A statement failing half-way leaves everything as it was.
    void mergeIsOneTransaction()
    {
        mergeFixture();
        const QStringList before = snapshot();
        db().SetStatementFilter([](const QString &sql) { return !sql.startsWith("delete from Jb_Goods where Goods_Id="); });
        QVERIFY_THROWS_EXCEPTION(EWjDbError, WjGoodsData::Merge(db(), "1", "2"));
        db().SetStatementFilter({});
        QCOMPARE(snapshot(), before);
    }

    void deleteRefusedWhileUsed_data()
    {
        QTest::addColumn<QString>("table");
        for (auto it = documentRows().begin(); it != documentRows().end(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    // A goods any document or stock row refers to is not deleted, and the refusal names
    // what refers to it; one referred to by nothing goes with its barcodes and prices.
    void deleteRefusedWhileUsed()
    {
        QFETCH(QString, table);
        goods(1, "火花塞");
        goods(2, "机油");
        db().ExecuteSQL(documentRows().value(table).arg(1).arg(1));
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(1,1,'T1',1)");
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(2,2,'T2',1)");
        db().ExecuteSQL("insert into Jb_Goods_Kh(Jb_Goods_Kh_Id,GoodsId_Kh,ObjType,ObjId) values(1,2,1,5)");
        QString caption;
        for (const WjGoodsData::Reference &r : WjGoodsData::References())
            if (r.table == table)
                caption = r.caption;
        QCOMPARE(WjGoodsData::UsedBy(db(), "1"), QStringList{caption});
        QCOMPARE(WjGoodsData::DeleteGoods(db(), "1"), QString("该商品已用于%1，不能删除！").arg(caption));
        QCOMPARE(count("Jb_Goods where Goods_Id=1"), 1);
        QCOMPARE(count("Jb_Goods_Tm where GoodsId=1"), 1);

        QVERIFY(WjGoodsData::UsedBy(db(), "2").isEmpty());
        QCOMPARE(WjGoodsData::DeleteGoods(db(), "2"), QString());
        QCOMPARE(count("Jb_Goods where Goods_Id=2"), 0);
        QCOMPARE(count("Jb_Goods_Tm where GoodsId=2"), 0);
        QCOMPARE(count("Jb_Goods_Kh where GoodsId_Kh=2"), 0);
    }

    // The window: repeated names and their goods, the type filter, a refused key, a
    // declined question, then the merge; the list is read again.
    void consolidationWindow()
    {
        db().ExecuteSQL("insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType) values(1,0,'电器','DQ')");
        db().ExecuteSQL("insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType) values(2,1,'点火','DH')");
        db().ExecuteSQL("insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType) values(3,0,'滤清器','LQ')");
        goods(1, "火花塞", 2, "FD01");
        goods(2, "火花塞", 2, "FD02");
        goods(3, "机油滤清器", 3);
        goods(4, "机油滤清器", 3);
        goods(5, "雨刮", 1);
        goods(6, "轮胎", 1);
        goods(7, "轮胎", 3);
        db().ExecuteSQL(documentRows().value("Yw_SaDetail").arg(1).arg(2));

        auto names = [](TfrmGoodsDataZl *w) {
            QStringList r;
            TWjQuery *l = w->Duplicates();
            for (l->First(); !l->Eof(); l->Next())
                r << l->FieldByName("GoodsName").AsString() + "×" + l->FieldByName("ZS").AsString();
            r.sort();
            return r;
        };
        d->When<TfrmGoodsDataZl>([&](TfrmGoodsDataZl *w) {
            QCOMPARE(w->windowTitle(), QString("商品定义"));
            QStringList all{"火花塞×2", "机油滤清器×2", "轮胎×2"};
            all.sort();
            QCOMPARE(names(w), all);
            QVERIFY(w->Duplicates()->Locate("GoodsName", "火花塞"));
            QCOMPARE(w->mmGoods->toPlainText(), QString("ID:1  No:FD01\nID:2  No:FD02"));

            w->btnByType->click();  // no type picked yet
            QCOMPARE(p->Texts(), QStringList{"请选择商品类型！"});
            w->cbType->showPopup();
            const auto found = w->cbType->Tree()->findItems("电器", Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            QTest::mouseClick(w->cbType->Tree()->viewport(), Qt::LeftButton, {}, w->cbType->Tree()->visualItemRect(found[0]).center());
            w->btnByType->click();
            QCOMPARE(names(w), QStringList({"火花塞×2"}));  // 轮胎 repeats across types only

            p->Clear();
            typeText(w->edKeep, "1");
            typeText(w->edMerge, "1");
            w->btnMerge->click();
            QCOMPARE(p->Texts(), QStringList{"保留的商品与合并的商品不能是同一个商品！"});
            w->edMerge->clear();
            typeText(w->edMerge, "2");
            p->Clear();
            p->answers = {false};
            w->btnMerge->click();
            QCOMPARE(p->shown.size(), size_t(1));
            QVERIFY(p->shown[0].text.contains("ID:2"));
            QCOMPARE(count("Jb_Goods where Goods_Id=2"), 1);
            p->answers = {true};
            w->btnMerge->click();
            QCOMPARE(count("Jb_Goods where Goods_Id=2"), 0);
            QCOMPARE(count("Yw_SaDetail where GoodsId_Sa=1"), 1);
            QVERIFY(w->edMerge->text().isEmpty());
            QVERIFY(names(w).isEmpty());  // the type's list, read again
            QVERIFY(w->mmGoods->toPlainText().isEmpty());
            w->btnClose->click();
        });
        TWjBx_Goods goods;
        goods.DoGoodsDataZl();
        QCOMPARE(d->Pending(), 0);
    }
};

QTEST_MAIN(TestGoodsDataZl)
#include "test_goodsdatazl.moc"
