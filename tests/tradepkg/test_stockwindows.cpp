// The stock record and stock log windows, opened through TWjJxc_Bx::KcGl / KcLog over a
// plain list of stock rows: the goods chosen through its type, the units, the batch
// look-up (an empty and a null batch are one batch) with its question, the merge of an
// edited row onto a row that already holds its goods and batch, the goods editor behind
// the goods box, and the log's two pages newest first with their sums.
#include "frm_goods_bx.h"
#include "tradefixture.h"
#include "ujxc_kc_add_bx.h"
#include "ujxc_kc_log_bx.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {
const char *const kAsk = "库存已存在该资料，您是否将其更新为当前库存量？";

// A click on the node `name` of a type tree drop-down.
void chooseType(TWjTreeCombo *box, const QString &name)
{
    const auto found = box->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    emit box->Tree()->itemClicked(found.first(), 0);
}
} // namespace

class TestStockWindows : public TradeWindowTest
{
    Q_OBJECT

    void stockList(const QVariant &row = {})
    {
        listOf("select * from V_Yw_KcData_Pc order by KcData_Id", row.isValid() ? "KcData_Id" : QString(), row);
    }
    // Type, goods, batch and quantities as an operator enters them.
    static void enter(TfrmJxcKc_Add_Bx *w, const QString &type, const QString &goods, const QString &pc, const QStringList &num)
    {
        chooseType(w->TypeBox(), type);
        QComboBox *box = w->GoodsBox()->Box();
        const int i = box->findText(goods);
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
        w->Batch()->setCurrentText(pc);
        for (int u = 0; u < 3; ++u)
            w->Quantity(u + 1)->setText(num.value(u, "0"));
    }
    // A stock row added through the window; the questions it asked.
    QStringList added(const QString &type, const QString &goods, const QString &pc, const QStringList &num, bool answer = true)
    {
        stockList();
        p->Clear();
        p->answers = {answer};
        run<TfrmJxcKc_Add_Bx>([&] { jxc->KcGl(0); }, [&](TfrmJxcKc_Add_Bx *w) {
            enter(w, type, goods, pc, num);
            w->Save();
        });
        return p->Texts();
    }
    void goods(int id, int type, const QString &no, const QString &name, const QString &unit)
    {
        t->db().ExecuteSQL(QStringLiteral("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Unit1,uNum1_2,Unit2,uNum2_3,Unit3) "
                                          "values(%1,%2,'%3','%4','%5',0,'',0,'')")
                               .arg(id)
                               .arg(type)
                               .arg(no, name, unit));
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        start();
    }
    void cleanup() { stop(); }

    // A new stock row: nothing to pick before a type is chosen, the units of the goods
    // picked, the goods required, the row stored with its batch, expiry and quantities.
    void addingAStockRow()
    {
        stockList();
        run<TfrmJxcKc_Add_Bx>([&] { jxc->KcGl(0); }, [&](TfrmJxcKc_Add_Bx *w) {
            QCOMPARE(w->windowTitle(), QString("库存档案"));
            QVERIFY(!w->GoodsBox()->Box()->isEnabled());
            QCOMPARE(w->UnitLabel(1)->text(), QString("单位1"));
            QCOMPARE(w->UnitLabel(3)->text(), QString("单位3"));
            QCOMPARE(w->findChild<QLabel *>("lbNote")->text(), QString("注意：请先选择商品分类！"));
            QCOMPARE(w->Batch()->toolTip(), QString("货品产地"));
            p->Clear();
            QVERIFY(!w->Save());
            QCOMPARE(p->Last(), QString("商品资料不能为空！"));
            chooseType(w->TypeBox(), "轮胎");
            QVERIFY(w->GoodsBox()->Box()->isEnabled());
            QCOMPARE(items(w->GoodsBox()->Box()), QStringList{"轮胎(LT0001)"});
            chooseType(w->TypeBox(), "发动机配件");
            QCOMPARE(items(w->GoodsBox()->Box()), QStringList{"火花塞(FD0001)"});
            w->GoodsBox()->Box()->setCurrentIndex(0);
            QCOMPARE(w->UnitLabel(1)->text(), QString("箱"));
            QCOMPARE(w->UnitLabel(2)->text(), QString("包"));
            QCOMPARE(w->UnitLabel(3)->text(), QString("只"));
            QCOMPARE(w->Quantity(1)->text(), QString("1"));
            QCOMPARE(w->Quantity(2)->text(), QString("0"));
            QVERIFY(w->Quantity(3)->isEnabled());
            w->Batch()->setCurrentText("N01");
            w->Expiry()->setDate(QDate(2028, 6, 30));
            w->Quantity(1)->setText("");
            p->Clear();
            QVERIFY(!w->Save());
            QCOMPARE(p->Last(), QString("库存数量不能为空！"));
            w->Quantity(2)->setText("3.5");
            w->Quantity(1)->setText("2");
            p->Clear();
            QVERIFY(!w->Save());
            QVERIFY2(p->Last().startsWith("库存数量2"), qPrintable(p->Last()));
            w->Quantity(2)->setText("3");
            w->Quantity(3)->setText("1");
            p->Clear();
            QVERIFY(w->Save());
            QCOMPARE(p->Texts(), QStringList());
        });
        QCOMPARE(stock(1), QStringList({"H01:5,0,0", "N01:2,3,1"}));
        QCOMPARE(t->db().SelectValue("select Yx_Date from Yw_KcData where Pc='N01'").toDate(), QDate(2028, 6, 30));
        // Without an expiry date the row has none.
        added("轮胎", "轮胎(LT0001)", "T02", {"4"});
        QCOMPARE(count("Yw_KcData where Pc='T02' and Yx_Date is null and KcNum_Unit1=4"), 1);
    }

    // The batch look-up of a new row: the typed batch trimmed, compared as text, an
    // empty batch the same as a null one. A row found is overwritten after the
    // question (nothing inserted); No keeps the window open and changes nothing.
    void existingBatch_data()
    {
        QTest::addColumn<QString>("extra");   // another stock row of goods 1
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("after");
        const QStringList untouched{"H01:5,0,0"};
        QTest::newRow("same batch, yes") << "" << "H01" << true << true << QStringList{"H01:7,1,0"};
        QTest::newRow("same batch, no") << "" << "H01" << false << true << untouched;
        QTest::newRow("typed with blanks") << "" << " H01 " << true << true << QStringList{"H01:7,1,0"};
        QTest::newRow("other letter case") << "" << "h01" << true << false << QStringList{"H01:5,0,0", "h01:7,1,0"};
        QTest::newRow("new batch") << "" << "H09" << true << false << QStringList{"H01:5,0,0", "H09:7,1,0"};
        QTest::newRow("empty finds null") << "null" << "" << true << true << QStringList{"H01:5,0,0", "(null):7,1,0"};
        QTest::newRow("empty finds empty") << "''" << "" << true << true << QStringList{"H01:5,0,0", ":7,1,0"};
        QTest::newRow("blank finds null") << "null" << "  " << true << true << QStringList{"H01:5,0,0", "(null):7,1,0"};
        QTest::newRow("empty, none yet") << "" << "" << true << false << QStringList{"H01:5,0,0", ":7,1,0"};
        // Typed text is found as typed: a place holder or a quote in the batch is no part
        // of the statement.
        QTest::newRow("batch with a place holder") << "'A%3'" << "A%3" << true << true << QStringList{"H01:5,0,0", "A%3:7,1,0"};
        QTest::newRow("batch with quote and marker") << "'O''K -- %1'" << "O'K -- %1" << true << true
                                                     << QStringList{"H01:5,0,0", "O'K -- %1:7,1,0"};
    }
    void existingBatch()
    {
        QFETCH(QString, extra);
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(QStringList, after);
        if (!extra.isEmpty())
            t->db().ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(3,1," + extra + ",1,0,0)");
        bool open = false;
        stockList();
        p->answers = {answer};
        run<TfrmJxcKc_Add_Bx>([&] { jxc->KcGl(0); }, [&](TfrmJxcKc_Add_Bx *w) {
            enter(w, "发动机配件", "火花塞(FD0001)", typed, {"7", "1", "0"});
            p->Clear();
            QCOMPARE(w->Save(), answer);
            open = w->isVisible();
        });
        QCOMPARE(p->Texts(), asked ? QStringList{kAsk} : QStringList());
        QCOMPARE(open, !answer);
        QCOMPARE(stock(1), after);
    }

    // Editing a row onto a goods and batch that another row holds: after the question the
    // other row takes the quantities and the edited row goes, its sale allocations
    // moving over, so one goods and batch keeps one row. The edited row opens with the
    // quantities it holds.
    void editedRowMergesIntoTheRowOfItsBatch()
    {
        auto &db = t->db();
        db.ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,Yx_Date,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(3,1,'N01','2029-01-31',2,4,0)");
        db.ExecuteSQL("insert into Yw_SaDetail_Kc(SaDel_Kc_Id,SaDel_Id,Kc_Id,SaNum1,SaNum2,SaNum3) values(1,9,3,1,0,0)");
        stockList(3);
        run<TfrmJxcKc_Add_Bx>([&] { jxc->KcGl(1); }, [&](TfrmJxcKc_Add_Bx *w) {
            QCOMPARE(w->TypeBox()->currentText(), QString("发动机配件"));
            QCOMPARE(w->GoodsBox()->KeyValue(), QString("1"));
            QCOMPARE(w->GoodsBox()->Text(), QString("火花塞(FD0001)"));
            QCOMPARE(w->Batch()->currentText(), QString("N01"));
            QCOMPARE(w->Expiry()->date(), QDate(2029, 1, 31));
            QCOMPARE(w->UnitLabel(2)->text(), QString("包"));
            QCOMPARE(w->Quantity(1)->text(), QString("2"));  // what the row holds
            QCOMPARE(w->Quantity(2)->text(), QString("4"));
            w->Batch()->setCurrentText("H01");
            w->Quantity(1)->setText("9");
            p->Clear();
            p->answers = {false};
            QVERIFY(!w->Save());
            QCOMPARE(p->Texts(), QStringList{kAsk});
            QCOMPARE(stock(1), QStringList({"H01:5,0,0", "N01:2,4,0"}));
            p->answers = {true};
            QVERIFY(w->Save());
        });
        QCOMPARE(stock(1), QStringList{"H01:9,4,0"});
        QCOMPARE(value("select Kc_Id from Yw_SaDetail_Kc"), QString("1"));
        QCOMPARE(value("select Yx_Date from Yw_KcData where KcData_Id=1").left(10), QString("2027-03-31"));
    }

    // Editing without changing goods or batch saves the row as it is shown; moving a row
    // to a batch nobody holds changes the row itself; a cleared expiry is stored as none.
    void editedRowInPlace()
    {
        stockList(1);
        run<TfrmJxcKc_Add_Bx>([&] { jxc->KcGl(1); }, [&](TfrmJxcKc_Add_Bx *w) {
            QCOMPARE(w->Quantity(1)->text(), QString("5"));
            p->Clear();
            QVERIFY(w->Save());
            QCOMPARE(p->Texts(), QStringList());
        });
        QCOMPARE(stock(1), QStringList{"H01:5,0,0"});
        stockList(1);
        run<TfrmJxcKc_Add_Bx>([&] { jxc->KcGl(1); }, [&](TfrmJxcKc_Add_Bx *w) {
            w->Batch()->setCurrentText("H05");
            w->Quantity(3)->setText("2");
            w->Expiry()->setDate(w->Expiry()->minimumDate());
            QVERIFY(w->Save());
        });
        QCOMPARE(p->Texts(), QStringList());
        QCOMPARE(stock(1), QStringList{"H05:5,0,2"});
        QCOMPARE(count("Yw_KcData where KcData_Id=1 and Yx_Date is null"), 1);
        // The goods changed too: the row goes to the other goods.
        stockList(1);
        run<TfrmJxcKc_Add_Bx>([&] { jxc->KcGl(1); }, [&](TfrmJxcKc_Add_Bx *w) {
            enter(w, "轮胎", "轮胎(LT0001)", "T01", {"3"});
            QCOMPARE(w->UnitLabel(1)->text(), QString("条"));
            QVERIFY(!w->Quantity(2)->isEnabled());
            QVERIFY(w->Save());
        });
        QCOMPARE(p->Texts(), QStringList{kAsk});
        QCOMPARE(stock(1), QStringList());
        QCOMPARE(stock(2), QStringList{"T01:3,0,0"});
    }

    // A goods has at most one stock row without a batch: a purchase without batch code,
    // a hand-kept row without one and a production all land on the same row; a row a
    // production made (batch null) is found by a hand-kept row without batch.
    void emptyBatchIsOneBatch()
    {
        auto &db = t->db();
        goods(3, 2, "LT0002", "备胎", "条");
        goods(4, 2, "LT0003", "内胎", "条");
        db.ExecuteSQL("insert into Yw_InHead(InHead_ID,In_AutoNum,GysId,ClientName,InFlag) values(1,'JH1',1,'博世经销部',1)");
        db.ExecuteSQL("insert into Yw_InDetail(InDetail_Id,InMain_Id,Xh_Indetail,GoodsId_In,Pc,InNum1,InNum2,InNum3) values(1,1,1,3,'',4,0,0)");
        listOf("select * from Yw_InHead");
        jxc->Sh_In();
        QCOMPARE(stock(3), QStringList{"(null):4,0,0"});
        QCOMPARE(added("轮胎", "备胎(LT0002)", "", {"10"}), QStringList{kAsk});
        QCOMPARE(stock(3), QStringList{"(null):10,0,0"});

        db.ExecuteSQL("insert into Yw_ScHead(ScHead_ID,Sc_AutoNum,ScFlag) values(1,'SC1',0)");
        db.ExecuteSQL("insert into Yw_ScDetail(ScDetail_Id,ScMain_Id,Xh_Scdetail,GoodsId_Sc,ScNum1,ScNum2,ScNum3) values(1,1,1,3,2,0,0)");
        db.ExecuteSQL("insert into Yw_ScDetail(ScDetail_Id,ScMain_Id,Xh_Scdetail,GoodsId_Sc,ScNum1,ScNum2,ScNum3) values(2,1,2,4,2,0,0)");
        listOf("select * from Yw_ScHead");
        jxc->Sh_Sc();
        QCOMPARE(stock(3), QStringList{"(null):12,0,0"});
        QCOMPARE(stock(4), QStringList{"(null):2,0,0"});
        QCOMPARE(added("轮胎", "内胎(LT0003)", "", {"5"}), QStringList{kAsk});
        QCOMPARE(stock(4), QStringList{"(null):5,0,0"});
    }

    // The goods box's new and edit buttons run the goods editor; a new goods of another
    // type brings its type along, and the goods box, the units and the quantities follow.
    void goodsEditorBehindTheGoodsBox()
    {
        stockList();
        run<TfrmJxcKc_Add_Bx>([&] { jxc->KcGl(0); }, [&](TfrmJxcKc_Add_Bx *w) {
            chooseType(w->TypeBox(), "轮胎");
            d->When<TfrmGoods_Bx>([](TfrmGoods_Bx *g) {
                g->edGoodsName->setText("机油格");
                chooseType(g->cbType, "发动机配件");
                g->cbUnit[0]->setCurrentText("箱");
                g->cbUnit[1]->setCurrentText("个");
                g->spNum1_2->setValue(20);
                g->btnSave->click();
            });
            w->GoodsBox()->NewButton()->click();
            const QString key = value("select Goods_Id from Jb_Goods where GoodsName='机油格'");
            QVERIFY(!key.isEmpty());
            QCOMPARE(w->TypeBox()->currentText(), QString("发动机配件"));
            QCOMPARE(w->GoodsBox()->KeyValue(), key);
            QCOMPARE(w->UnitLabel(2)->text(), QString("个"));
            QVERIFY(w->Quantity(2)->isEnabled());
            QVERIFY(!w->Quantity(3)->isEnabled());
            d->When<TfrmGoods_Bx>([](TfrmGoods_Bx *g) {
                QCOMPARE(g->edGoodsName->text(), QString("机油格"));
                g->edGoodsName->setText("机油滤芯");
                g->btnSave->click();
            });
            w->GoodsBox()->EditButton()->click();
            QCOMPARE(w->GoodsBox()->KeyValue(), key);
            QVERIFY(w->GoodsBox()->Text().startsWith("机油滤芯"));
            w->Quantity(1)->setText("6");
            QVERIFY(w->Save());
        });
        QCOMPARE(count("Yw_KcData where KcNum_Unit1=6 and GoodsId_Kc=(select Goods_Id from Jb_Goods where GoodsName='机油滤芯')"), 1);
    }

    // The log of the list's goods: purchases and sales, audited or not, newest first,
    // amounts summed; always opened with the run action 0 and drawing no key; a goods
    // without documents shows two empty pages with zero sums.
    void stockLog()
    {
        auto &db = t->db();
        db.ExecuteSQL("insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,GysId,ClientName,InFlag) values(1,'JH1','2026-01-05',1,'博世经销部',2)");
        db.ExecuteSQL("insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,GysId,ClientName,InFlag) values(2,'JH2','2026-01-09',2,'朝阳轮胎',1)");
        db.ExecuteSQL("insert into Yw_InDetail(InDetail_Id,InMain_Id,Xh_Indetail,GoodsId_In,Pc,InNum1,In_Price1,T_Price,Posi) values(1,1,1,1,'H01',2,180,360,'A-01')");
        db.ExecuteSQL("insert into Yw_InDetail(InDetail_Id,InMain_Id,Xh_Indetail,GoodsId_In,Pc,InNum1,InNum2,In_Price1,In_Price2,T_Price) values(2,2,1,1,'H02',1,3,180,19,237)");
        db.ExecuteSQL("insert into Yw_InDetail(InDetail_Id,InMain_Id,Xh_Indetail,GoodsId_In,Pc,InNum1,In_Price1,T_Price) values(3,2,2,2,'T01',1,380,380)");
        db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,ClientId,ClientName,SaFlag) values(1,'XS1','2026-01-10',1,'顺达出租',1)");
        db.ExecuteSQL("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,Xh_SaDetail,GoodsId_Sa,SaNum1,Sa_Price1) values(1,1,1,1,1,240.5)");
        const int keysBefore = count("WJ_SYS_TBID");
        stockList(1);
        run<TfrmJxcKc_Log_Bx>([&] { jxc->KcLog(); }, [&](TfrmJxcKc_Log_Bx *w) {
            QCOMPARE(w->windowTitle(), QString("库存日志"));
            QCOMPARE(w->RunAction(), 0);
            QCOMPARE(w->HeadLabel("GoodsName")->text(), QString("火花塞"));
            QCOMPARE(w->HeadLabel("GoodsNo")->text(), QString("FD0001"));
            QCOMPARE(w->HeadLabel("TypeName")->text(), QString("发动机配件"));
            QCOMPARE(w->HeadLabel("Depart")->text(), QString("铱金"));
            QCOMPARE(w->Pages()->tabText(0), QString(" 进货记录 "));
            QCOMPARE(w->Pages()->tabText(1), QString(" 销售记录 "));
            QCOMPARE(column(w->Purchases(), "In_AutoNum"), QStringList({"JH2", "JH1"}));
            QCOMPARE(column(w->Purchases(), "InNum"), QStringList({"1箱3包", "2箱"}));
            QCOMPARE(column(w->Purchases(), "ClientName"), QStringList({"朝阳轮胎", "博世经销部"}));
            QCOMPARE(w->PurchaseGrid()->FooterValue("In_AutoNum"), QString("合计"));
            QCOMPARE(w->PurchaseGrid()->FooterValue("T_Price"), QString("597.00"));
            QCOMPARE(column(w->Sales(), "Sa_AutoNum"), QStringList{"XS1"});
            QCOMPARE(w->SaleGrid()->FooterValue("Sa_AutoNum"), QString("合计"));
            QCOMPARE(w->SaleGrid()->FooterValue("T_Price"), QString("240.50"));
            w->findChild<QPushButton *>("btnOk")->click();
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(count("WJ_SYS_TBID"), keysBefore);  // a window that only reads draws no key
        QCOMPARE(list->FieldByName("KcData_Id").AsString(), QString("1"));

        db.ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1) values(3,5,'X',1)");
        goods(5, 2, "LT0009", "气门嘴", "个");
        stockList(3);
        run<TfrmJxcKc_Log_Bx>([&] { jxc->KcLog(); }, [&](TfrmJxcKc_Log_Bx *w) {
            QCOMPARE(w->HeadLabel("GoodsName")->text(), QString("气门嘴"));
            QCOMPARE(w->Purchases()->RecordCount(), 0);
            QCOMPARE(w->Sales()->RecordCount(), 0);
            QCOMPARE(w->PurchaseGrid()->FooterValue("T_Price"), QString("0.00"));
            QCOMPARE(w->SaleGrid()->FooterValue("T_Price"), QString("0.00"));
        });
        // An empty list: the window shows nothing, and nothing fails.
        listOf("select * from V_Yw_KcData_Pc where KcData_Id=0");
        run<TfrmJxcKc_Log_Bx>([&] { jxc->KcLog(); }, [&](TfrmJxcKc_Log_Bx *w) {
            QCOMPARE(w->HeadLabel("GoodsName")->text(), QString());
            QCOMPARE(w->Purchases()->RecordCount(), 0);
        });
    }

    // The framework deletes the list's current stock row after its question.
    void deletingAStockRow()
    {
        stockList(2);
        p->Clear();
        jxc->KcGl(2);
        QCOMPARE(p->Texts(), QStringList{"您确定要删除当前记录吗？"});
        QCOMPARE(stock(2), QStringList());
        QCOMPARE(stock(1), QStringList{"H01:5,0,0"});
    }
};

QTEST_MAIN(TestStockWindows)
#include "test_stockwindows.moc"
