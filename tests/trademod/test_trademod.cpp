// The business module's list window driven as an operator does, on the demo database of
// the kind under test: every business list statement against the rows the windows need,
// the stock items' buttons, the production buttons without rights, a return edited by
// its kind, refused rights said by nobody, 日志 and 刷新, the export read back; and the
// road of one purchase from the navigation item of ShopMain to the audited stock.
#include "../goodspkg/windowdriver.h"
#include "frmbxser_mui_tv.h"
#include "frmmain.h"
#include "frmmchild_jxcyw.h"
#include "ujxc_in_main_bx.h"
#include "ujxc_sc_main_bx.h"
#include "ujxc_th_main_bx.h"
#include "ujxc_kc_add_bx.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbgrid.h"
#include "wjfiledialog.h"
#include "wjinputs.h"
#include "wjpath.h"
#include "wjsearchbar.h"
#include "wjsearchdef.h"
#include "wjtestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QSignalSpy>
#include <QtTest>

namespace {
} // namespace

class TestTradeMod : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScriptedPrompter> p;
    std::unique_ptr<WindowDriver> d;
    std::unique_ptr<TfrmMChild_JXCYW> w;

    void item(const QString &caption) { w->edItem->setText(caption); }
    int count(const QString &sql) { return t->db().SelectValue(sql).toInt(); }
    void asClerk()  // an operator of level 3 without any right
    {
        CurCzy->CzyName = "店员";
        CurCzy->CzyLevel = 3;
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>(true, true);
        t->LoginAdmin();
        CurCzy->NavIniPath = WjPath::Prog("sys\\SYS_WJQX.ini");
        p = std::make_unique<ScriptedPrompter>();
        d = std::make_unique<WindowDriver>();
        w = std::make_unique<TfrmMChild_JXCYW>();
        w->pnMain->resize(1000, 600);
    }
    void cleanup()
    {
        w.reset();
        WjFileDialog::SetSaveChooser({});
        WindowDriver::closeAll();
        if (d)
            QVERIFY2(d->Missed.isEmpty(), qPrintable(d->Missed.join(',')));
        if (p)
            QCOMPARE(p->shownInTransaction, 0);
        d.reset();
        p.reset();
        t.reset();
    }

    // Every business item's list opens paged, holds the demo rows and the columns its
    // windows read from the current row.
    void listsCarryWhatTheWindowsRead_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("purchases") << "进货管理" << QStringList{"InHead_ID", "InFlag", "In_AutoNum", "GysId", "TPrice", "InFlagText"};
        QTest::newRow("sales") << "销售管理" << QStringList{"SaHead_Id", "SaFlag", "Sa_AutoNum", "ClientId", "TPrice", "SaFlagText"};
        QTest::newRow("returns") << "退货管理" << QStringList{"ThHead_ID", "ThFlag", "UpdateKc_Flag", "ThType", "ThTypeText"};
        QTest::newRow("production") << "生产管理" << QStringList{"ScHead_ID", "ScFlag", "TPrice"};
        QTest::newRow("deliveries") << "送货管理" << QStringList{"Shgl_ID", "ShFlag", "SaMainId_Shgl"};
        QTest::newRow("stock") << "库存资料" << QStringList{"Goods_Id", "GoodsName", "GoodsNo", "TypeName", "Depart"};
        QTest::newRow("batches") << "库存资料_批次" << QStringList{"KcData_Id", "GoodsId_Kc", "GoodsName", "GoodsNo", "TypeName", "Depart", "Pc", "KcNum"};
    }
    void listsCarryWhatTheWindowsRead()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, columns);
        this->item(item);
        QCOMPARE(w->Caption(), item);
        QVERIFY(w->List()->Paged());
        QVERIFY2(!w->List()->IsEmpty(), qPrintable(item));
        for (const QString &c : columns)
            QVERIFY2(w->List()->FieldIndex(c) >= 0, qPrintable(item + ": " + c));
        QCOMPARE(w->Bar()->Counter()->text(), QString("共〖%1〗").arg(w->List()->RecordCount()));
        // The shipped layout gives every shown column a Chinese caption.
        for (const TWjDBGrid::Column &c : w->Grid()->Columns())
            if (c.visible)
                QVERIFY2(c.caption != c.field, qPrintable(item + ": " + c.field));
        // The detail pane's statement runs for the current row where the item has one.
        if (w->Bar()->DetailBox()->isVisibleTo(w->Bar())) {
            w->Bar()->DetailBox()->setChecked(true);
            QVERIFY2(w->DetailList()->Active(), qPrintable(item));
        }
    }

    void stockItemsAndTheirButtons()
    {
        item("库存资料_批次");
        QCOMPARE(w->ShownPage(), QString("库存资料"));
        QVERIFY(w->ButtonOf("库存资料", "修改库存资料")->isEnabled());
        QVERIFY(w->ButtonOf("库存资料", "删除库存资料")->isEnabled());
        bool opened = false;
        d->When<TfrmJxcKc_Add_Bx>([&](TfrmJxcKc_Add_Bx *) { opened = true; });
        emit w->Grid()->RowDoubleClicked();  // as 修改库存资料
        QVERIFY(opened);

        item("库存资料");
        QCOMPARE(w->ShownPage(), QString("库存资料"));
        QVERIFY(!w->ButtonOf("库存资料", "修改库存资料")->isEnabled());
        QVERIFY(!w->ButtonOf("库存资料", "删除库存资料")->isEnabled());
        emit w->Grid()->RowDoubleClicked();  // nothing
        w->Click("修改库存资料");
        QCOMPARE(d->Pending(), 0);
    }

    void doubleClickOpensOnlyWhereItShould()
    {
        for (const char *i : {"送货管理", "退货管理"}) {
            item(i);
            emit w->Grid()->RowDoubleClicked();
            QTest::keyClick(w->Grid()->View(), Qt::Key_Return);
        }
        QTest::qWait(50);
        for (QWidget *tw : QApplication::topLevelWidgets())
            QVERIFY2(!(qobject_cast<QDialog *>(tw) && tw->isVisible()), qPrintable(tw->objectName()));
    }

    void productionNeedsARightOnlyForANewDocument()
    {
        asClerk();
        item("生产管理");
        QVERIFY(!w->List()->IsEmpty());
        w->Click("生产开单");  // refused: nothing opens, nothing is said
        QCOMPARE(d->Pending(), 0);
        bool opened = false;
        d->When<TfrmJxcSc_Main_Bx>([&](TfrmJxcSc_Main_Bx *) { opened = true; });
        w->Click("修改生产开单");
        QVERIFY(opened);
        QVERIFY(p->shown.empty());

        // Purchases: every button asks for its right and says nothing when refused.
        item("进货管理");
        const int before = count("select count(*) from Yw_InHead");
        for (const char *b : {"进货开单", "修改进货单", "删除进货单", "清空查询资料", "审核进货单", "反审核"})
            w->Click(b);
        QCOMPARE(count("select count(*) from Yw_InHead"), before);
        QVERIFY(p->shown.empty());
        QCOMPARE(d->Pending(), 0);
    }

    void returnEditedByItsKind()
    {
        item("退货管理");
        auto &db = t->db();
        db.ExecuteSQL("insert into Yw_ThHead(ThHead_ID,Th_AutoNum,ThType,ThFlag,UpdateKc_Flag) values(9001,'TH-SA',1,1,0)");
        db.ExecuteSQL("insert into Yw_ThHead(ThHead_ID,Th_AutoNum,ThType,ThFlag,UpdateKc_Flag) values(9002,'TH-IN',0,1,0)");
        w->Reread();
        for (const auto &[id, title] : {std::pair{9001, "销售退货管理"}, std::pair{9002, "进货退货管理"}}) {
            QVERIFY(w->List()->Locate("ThHead_ID", id));
            QString shown;
            d->When<TfrmJxcTh_Main_Bx>([&](TfrmJxcTh_Main_Bx *f) { shown = f->windowTitle(); });
            w->Click("修改退货单");
            QCOMPARE(shown, QString(title));
            QCOMPARE(w->List()->FieldByName("ThHead_ID").AsInteger(), id);  // back on its row
        }
    }

    void logAndRefreshWhereTheyDoNothing()
    {
        for (const char *i : {"进货管理", "送货管理", "退货管理", "生产管理"}) {
            item(i);
            QSignalSpy reads(w->List(), &TWjQuery::AfterOpen);
            w->Click("日志");
            w->Click("刷新");
            QCOMPARE(reads.count(), 0);
        }
        // 刷新 reads the sales list again.
        item("销售管理");
        QSignalSpy reads(w->List(), &TWjQuery::AfterOpen);
        w->Click("刷新");
        QCOMPARE(reads.count(), 1);
        QVERIFY(p->shown.empty());
    }

    void exportReadBack()
    {
        item("销售管理");
        QTemporaryDir out;
        const QString xlsx = out.path() + "/sales.xlsx";
        WjFileDialog::SetSaveChooser([&](QWidget *, const QString &, const QString &, const QString &, QString *) { return xlsx; });
        w->Click("导出");
        const QMap<QString, QString> cells = XlsxCells(xlsx);
        QCOMPARE(cells.value("A1"), QString("销售单号"));
        QCOMPARE(cells.value("A2"), w->List()->FieldByName("Sa_AutoNum").AsString());  // newest first, as listed
        QVERIFY(cells.contains(QString("A%1").arg(w->List()->RecordCount() + 1)));
    }

    // The road of one purchase: the navigation item, 进货开单, a supplier and two lines
    // through the goods search, the save, 审核进货单, and the stock in 库存资料.
    void roadOfOnePurchase()
    {
        w.reset();
        // The plug-in as it lies in the program folder.
        QVERIFY(QFile::link(qEnvironmentVariable("WJ_PROGRAM_DIR") + "/libTradeMod.so", t->programDir() + "libTradeMod.so"));
        TfrmMain main;
        main.show();
        main.OpenItem("进货管理");
        TWjModuleWindow *list = nullptr;
        for (QWidget *tw : QApplication::topLevelWidgets())
            if (tw->objectName() == "frmMChild_JXCYW")
                list = qobject_cast<TWjModuleWindow *>(tw);
        QVERIFY(list);
        QVERIFY(list->pnMain->isVisible());  // docked in the work panel
        QCOMPARE(list->Caption(), QString("进货管理"));
        const int purchases = list->List()->RecordCount();
        auto stockOf = [&](int goods) {
            return count(QString("select coalesce(sum(TuNum),0) from V_Yw_KcData_Pc where GoodsId_Kc=%1").arg(goods));
        };
        const int spark = stockOf(5), filters = stockOf(1);

        d->When<TfrmJxcIn_Main_Bx>([&](TfrmJxcIn_Main_Bx *f) {
            QComboBox *box = f->Partner()->Box();
            box->setCurrentIndex(box->findText("博世汽车配件杭州经销部"));
            d->When<TfrmBxSer_Mui_Tv>([](TfrmBxSer_Mui_Tv *s) {
                for (const auto &[goods, num] : {std::pair{5, "2"}, std::pair{1, "10"}}) {
                    QVERIFY(s->Goods()->Locate("Goods_Id", goods));
                    s->PickGoods();
                    s->edNum[0]->setText(num);
                    s->edPrice[0]->setText("30");
                    s->cbPc->setCurrentText("ROAD1");
                    QVERIFY(s->AddLine());
                }
                s->btnOk->click();
            });
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f));
            QTest::keyClick(f, Qt::Key_F3);
            QCOMPARE(f->Lines()->DataSet()->RecordCount(), 2);
            p->answers = {true};
            QVERIFY(f->Save());
        });
        list->Click("进货开单");
        QCOMPARE(list->List()->RecordCount(), purchases + 1);
        QCOMPARE(list->List()->RecNo(), 1);  // the new purchase, at the top
        QCOMPARE(list->List()->FieldByName("InFlagText").AsString(), QString("未审核"));
        QCOMPARE(list->List()->FieldByName("TPrice").AsCurrency().ToString(), QString("360"));
        QCOMPARE(stockOf(5), spark);

        p->answers = {true};
        list->Click("审核进货单");
        QCOMPARE(list->List()->FieldByName("InFlagText").AsString(), QString("已审核"));
        // 2 箱 of 火花塞 (10 盒 of 10 只 each) and 10 个 of 机油滤清器 arrived.
        QCOMPARE(stockOf(5), spark + 2 * count("select uNum1_2*uNum2_3 from Jb_Goods where Goods_Id=5"));
        QCOMPARE(stockOf(1), filters + 10);

        main.OpenItem("库存资料_批次");
        QCOMPARE(list->Caption(), QString("库存资料_批次"));
        list->Bar()->FieldBox()->setCurrentText("批次");
        list->Bar()->ValueBox()->setText("ROAD1");
        QVERIFY(list->Bar()->Find());
        QCOMPARE(list->Bar()->Counter()->text(), QString("共〖2〗"));
    }
};

QTEST_MAIN(TestTradeMod)
#include "test_trademod.moc"
