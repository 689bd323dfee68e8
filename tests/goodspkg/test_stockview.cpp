// The stock view V_Yw_KcData gives the rows and columns it gave when it grouped every
// stock row first (its definition of schema step 2, made again beside it): goods with
// one, two or three units, without stock rows, with shortages and empty quantities,
// without a type or number; and a search and a paged first screen read the same rows.
#include "schema.h"
#include "wjtestsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class TestStockView : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    TDBAction &db() { return t->db(); }

    // The step-2 definition of the view, created as V_Yw_KcData_Step2.
    void createStep2View()
    {
        QFile f(QString(":/schema/%1/0002_goods_stock.sql").arg(TestDbName()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        for (const QString &s : ShopSchema::SplitStatements(QString::fromUtf8(f.readAll())))
            if (s.trimmed().startsWith("create view V_Yw_KcData as")) {
                db().ExecuteSQL(QString(s).replace("create view V_Yw_KcData as", "create view V_Yw_KcData_Step2 as"));
                return;
            }
        QFAIL("no step-2 definition of V_Yw_KcData");
    }

    // Every row of a statement, each as its values joined, in order.
    QStringList rows(const QString &sql, QStringList *columns = nullptr)
    {
        TWjQuery q;
        db().SelectTable(sql, q);
        if (columns)
            for (int i = 0; i < q.FieldCount(); ++i)
                *columns << q.FieldName(i).toLower();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList v;
            for (int i = 0; i < q.FieldCount(); ++i)
                v << (q.Fields(i).IsNull() ? QString("<null>") : q.Fields(i).AsString());
            r << v.join('|');
        }
        return r;
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        const QString g = "insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Unit1,uNum1_2,Unit2,uNum2_3,Unit3,LastSa_Price1,Posi) "
                          "values(%1,%2,%3,%4,%5)";
        TWjTransaction tr(db());
        db().ExecuteSQL("insert into Jb_GoodsType(MeId,ParentId,TypeName) values(1,0,'电器')");
        db().ExecuteSQL(g.arg(1).arg(1).arg("'DQ001'", "'火花塞'", "'箱',10,'盒',4,'只',240.5,'A-01'"));
        db().ExecuteSQL(g.arg(2).arg(1).arg("'DQ002'", "'机油'", "'桶',6,'瓶',0,'',88,null"));
        db().ExecuteSQL(g.arg(3).arg(0).arg("null", "'轮胎'", "'条',0,'',0,'',520,''"));
        db().ExecuteSQL(g.arg(4).arg(9).arg("''", "'雨刮'", "'副',0,null,0,null,0,'B'"));  // unknown type, no stock
        const QString k = "insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,Yx_Date,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(%1,%2,%3,%4,%5)";
        db().ExecuteSQL(k.arg(1).arg(1).arg("'P1'", "'2027-01-01'", "2,3,1"));
        db().ExecuteSQL(k.arg(2).arg(1).arg("'P2'", "'2027-06-01'", "-1,0,5"));  // a shortage
        db().ExecuteSQL(k.arg(3).arg(1).arg("null", "null", "0,null,2"));        // production row, empty unit 2
        db().ExecuteSQL(k.arg(4).arg(2).arg("'P1'", "null", "4,1,0"));
        db().ExecuteSQL(k.arg(5).arg(3).arg("''", "null", "null,null,null"));
        db().ExecuteSQL(k.arg(6).arg(77).arg("'P9'", "null", "3,0,0"));         // stock of a goods no longer there
        tr.Commit();
        createStep2View();
    }
    void cleanup() { t.reset(); }

    void sameRowsAsBefore()
    {
        QStringList now, before;
        const QStringList rowsNow = rows("select * from V_Yw_KcData order by Goods_Id", &now);
        const QStringList rowsBefore = rows("select * from V_Yw_KcData_Step2 order by Goods_Id", &before);
        QCOMPARE(now, before);
        QCOMPARE(rowsNow, rowsBefore);
        QCOMPARE(rowsNow.size(), 4);
        // The totals themselves: 火花塞 in three units, TuNum in pieces.
        QCOMPARE(rows("select KcNum_Unit1, KcNum_Unit2, KcNum_Unit3, TuNum from V_Yw_KcData where Goods_Id=1"),
                 QStringList{"1|3|8|60"});  // (1*10+3)*4+8
        QCOMPARE(rows("select KcNum_Unit1, KcNum_Unit2, KcNum_Unit3, TuNum from V_Yw_KcData where Goods_Id=4"),
                 QStringList{"0|0|0|0"});
        // What the lists ask: a search, a paged first screen, a count.
        for (const QString &where : {QString(" where GoodsName like '%火%'"), QString(" where TypeId_Goods in (1)"),
                                     QString(" where cast(TuNum as numeric)>0")})
            QCOMPARE(rows("select * from V_Yw_KcData" + where + " order by Goods_Id"),
                     rows("select * from V_Yw_KcData_Step2" + where + " order by Goods_Id"));
        TWjQuery paged, pagedBefore;
        for (auto [q, view] : {std::pair{&paged, "V_Yw_KcData"}, std::pair{&pagedBefore, "V_Yw_KcData_Step2"}}) {
            q->SetConnection(&db());
            q->SetPaged("Goods_Id", 2);
            q->Open(QString("select * from %1 order by Goods_Id desc").arg(view));
        }
        QCOMPARE(paged.RecordCount(), 4);
        for (int r = 1; r <= 4; ++r) {
            paged.SetRecNo(r);
            pagedBefore.SetRecNo(r);
            QCOMPARE(paged.FieldByName("Goods_Id").AsString(), pagedBefore.FieldByName("Goods_Id").AsString());
            QCOMPARE(paged.FieldByName("TuNum").AsString(), pagedBefore.FieldByName("TuNum").AsString());
        }
    }
};

QTEST_MAIN(TestStockView)
#include "test_stockview.moc"
