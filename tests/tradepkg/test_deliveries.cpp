// The delivery window, opened through TWjJxc_Bx::GoodsShGl over a plain list of
// delivery records: a typed sales number and its three refusals, 查询 over the audited
// sales without a delivery, the sale's lines on the second page, saving with the
// one-delivery-per-sale check inside the save's transaction (also against a second
// workstation), editing without a check, confirmation and deletion.
#include "tradefixture.h"
#include "ujxc_shgl.h"
#include "wjsearch.h"

#include <QLineEdit>
#include <QTabWidget>

class TestDeliveries : public TradeWindowTest
{
    Q_OBJECT

    void deliveries(const QVariant &row = {}) { listOf("select * from V_Yw_Shgl order by Shgl_ID", row.isValid() ? "Shgl_ID" : QString(), row); }
    // Typing the sales number and leaving the field, as an operator does.
    static void typeNumber(TfrmJxc_Shgl *w, const QString &number)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit *e = w->SaleNumber();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, number);
        QTest::keyClick(e, Qt::Key_Tab);
        QVERIFY(!e->hasFocus());
    }
    // A delivery of sale `sale` stored by another workstation.
    void deliveredElsewhere(TDBAction &db, int id, int sale)
    {
        db.ExecuteSQL(QStringLiteral("insert into Yw_Shgl(Shgl_ID,Sh_AutoNum,SaMainId_Shgl,SaAutoNum_Shgl,ShFlag) values(%1,'SH-%1',%2,'XS%2',1)").arg(id).arg(sale));
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        start();
        // Sales: XS1 audited (client 1), XS2 saved only (client 2), XS3 audited (client 2).
        auto &db = t->db();
        db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,ClientId,ClientName,Lxdh,SaFlag) values(1,'XS1','2026-01-10',1,'顺达出租','0571-3333',2)");
        db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,ClientId,ClientName,Lxdh,SaFlag) values(2,'XS2','2026-01-11',2,'李建国','0571-4444',1)");
        db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,ClientId,ClientName,Lxdh,SaFlag) values(3,'XS3','2026-01-12',2,'李建国','0571-4444',2)");
        db.ExecuteSQL("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,Xh_SaDetail,GoodsId_Sa,SaNum1,SaNum2,SaNum3,Sa_Price1,Sa_Price2) values(1,1,1,1,0,5,0,240,25)");
        db.ExecuteSQL("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,Xh_SaDetail,GoodsId_Sa,SaNum1,Sa_Price1) values(2,1,2,2,2,520)");
        db.ExecuteSQL("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,Xh_SaDetail,GoodsId_Sa,SaNum1,Sa_Price1) values(3,3,1,2,1,520)");
    }
    void cleanup() { stop(); }

    // A typed number of an audited, undelivered sale fills the client's name, delivery
    // address and phone and shows the sale's lines; the record is stored with the sale.
    void typedNumberFillsAndSaves()
    {
        deliveries();
        run<TfrmJxc_Shgl>([&] { jxc->GoodsShGl(0); }, [&](TfrmJxc_Shgl *w) {
            QCOMPARE(w->windowTitle(), QString("送货管理"));
            QCOMPARE(w->Pages()->tabText(0), QString("送货信息"));
            QCOMPARE(w->Pages()->tabText(1), QString("送货明细"));
            QCOMPARE(w->Value("Sh_AutoNum"), "SH" + today("yyyyMMdd") + "0001");
            QCOMPARE(w->Value("Operation"), QString("系统管理员"));
            QCOMPARE(w->Value("Sh_Date"), today());
            QCOMPARE(w->Value("ShFlag"), QString("1"));
            QVERIFY(items(w->findChild<QComboBox *>("Sh_JbrW")).contains("刘师傅"));
            p->Clear();
            typeNumber(w, "XS1");
            QCOMPARE(p->Texts(), QStringList());
            QCOMPARE(w->Value("SaMainId_Shgl"), QString("1"));
            QCOMPARE(w->Value("ClientName"), QString("顺达出租"));
            QCOMPARE(w->Value("Lxdz"), QString("城东车队"));  // the client's delivery address
            QCOMPARE(w->Value("Lxdh"), QString("0571-3333"));
            QCOMPARE(column(w->SaleLines(), "TNum"), QStringList({"0箱5包", "2条"}));
            QCOMPARE(column(w->SaleLines(), "GoodsName"), QStringList({"火花塞", "轮胎"}));
            QCOMPARE(w->LineGrid()->FooterValue("Xh_SaDetail"), QString("2"));
            QCOMPARE(w->LineGrid()->FooterValue("GoodsName"), QString("合计"));
            QCOMPARE(w->LineGrid()->FooterValue("T_Price"), QString("1165.00"));
            w->SetValue("Sh_Jbr", "刘师傅");
            QVERIFY(w->Save());
        });
        QCOMPARE(count("Yw_Shgl where SaMainId_Shgl=1 and SaAutoNum_Shgl='XS1' and ShFlag=1 and ClientName='顺达出租' "
                       "and Lxdz='城东车队' and Sh_Jbr='刘师傅' and Operation='系统管理员'"),
                 1);
        QCOMPARE(value("select Sh_AutoNum from Yw_Shgl"), "SH" + today("yyyyMMdd") + "0001");
        // Without a delivery address the client's address.
        deliveries();
        run<TfrmJxc_Shgl>([&] { jxc->GoodsShGl(0); }, [&](TfrmJxc_Shgl *w) {
            typeNumber(w, "XS3");
            QCOMPARE(w->Value("Lxdz"), QString("文一路66号"));
            QVERIFY(w->Save());
        });
        QCOMPARE(count("Yw_Shgl"), 2);
    }

    // An unaudited or unknown sale and a sale already delivered are refused with their
    // messages, the sale key is cleared and a save says "销售单号不合法！".
    void typedNumberRefusals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("not audited") << "XS2" << "对不起，不存在该销售单资料或该销售单未审核！";
        QTest::newRow("no such sale") << "XS9" << "对不起，不存在该销售单资料或该销售单未审核！";
        QTest::newRow("quote in the number") << "XS'1" << "对不起，不存在该销售单资料或该销售单未审核！";
        QTest::newRow("delivered") << "XS3" << "对不起，不存在该销售单资料已送货！";
    }
    void typedNumberRefusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, message);
        deliveredElsewhere(t->db(), 7, 3);
        deliveries();
        run<TfrmJxc_Shgl>([&] { jxc->GoodsShGl(0); }, [&](TfrmJxc_Shgl *w) {
            typeNumber(w, "XS1");
            QCOMPARE(w->Value("SaMainId_Shgl"), QString("1"));
            p->Clear();
            typeNumber(w, number);
            QCOMPARE(p->Texts(), QStringList{message});
            QCOMPARE(w->Value("SaMainId_Shgl"), QString());
            p->Clear();
            QVERIFY(!w->Save());
            QCOMPARE(p->Texts(), QStringList{"销售单号不合法！"});
            QVERIFY(w->isVisible());
        });
        QCOMPARE(count("Yw_Shgl"), 1);
    }

    // 查询 lists the audited sales that have no delivery; a pick fills the record. A
    // sale delivered by another workstation while the list was up is refused.
    void pickThroughQuery()
    {
        deliveredElsewhere(t->db(), 7, 1);
        deliveries();
        run<TfrmJxc_Shgl>([&] { jxc->GoodsShGl(0); }, [&](TfrmJxc_Shgl *w) {
            d->When<TWjSerGen>([&](TWjSerGen *s) {
                QCOMPARE(s->windowTitle(), QString("销售管理"));
                QCOMPARE(column(s->DataSet(), "Sa_AutoNum"), QStringList{"XS3"});
                QVERIFY(s->DataSet()->Locate("Sa_AutoNum", "XS3"));
                s->Pick();
            });
            QVERIFY(w->PickSale());
            QCOMPARE(w->Value("SaAutoNum_Shgl"), QString("XS3"));
            QCOMPARE(w->Value("SaMainId_Shgl"), QString("3"));
            QCOMPARE(w->Value("ClientName"), QString("李建国"));
            QCOMPARE(w->SaleLines()->RecordCount(), 1);
            QVERIFY(w->Save());
        });
        QCOMPARE(count("Yw_Shgl where SaMainId_Shgl=3"), 1);

        t->db().ExecuteSQL("update Yw_SaHead set SaFlag=2 where SaHead_Id=2");
        deliveries();
        run<TfrmJxc_Shgl>([&] { jxc->GoodsShGl(0); }, [&](TfrmJxc_Shgl *w) {
            d->When<TWjSerGen>([&](TWjSerGen *s) {
                QCOMPARE(column(s->DataSet(), "Sa_AutoNum"), QStringList{"XS2"});
                auto other = t->OpenSecond();
                deliveredElsewhere(*other, 80, 2);
                s->Pick();
            });
            p->Clear();
            QVERIFY(!w->PickSale());
            QCOMPARE(p->Texts(), QStringList{"对不起，不存在该销售单资料已送货！"});
            QCOMPARE(w->Value("SaMainId_Shgl"), QString());
            QVERIFY(!w->Save());
        });
        QCOMPARE(count("Yw_Shgl where SaMainId_Shgl=2"), 1);
    }

    // Two workstations choose the same sale: the second save finds the first one's
    // record inside its transaction and stores nothing; it says so after the rollback.
    void secondWorkstationDeliversFirst()
    {
        deliveries();
        run<TfrmJxc_Shgl>([&] { jxc->GoodsShGl(0); }, [&](TfrmJxc_Shgl *w) {
            typeNumber(w, "XS1");
            auto other = t->OpenSecond();
            deliveredElsewhere(*other, 90, 1);
            p->Clear();
            QVERIFY(!w->Save());
            QCOMPARE(p->Texts(), QStringList{"对不起，不存在该销售单资料已送货！"});
            QVERIFY(!p->shown.back().inTransaction);
            QCOMPARE(w->Value("SaMainId_Shgl"), QString());
            QVERIFY(w->isVisible());
            // A sale un-audited meanwhile is refused the same way.
            typeNumber(w, "XS3");
            other->ExecuteSQL("update Yw_SaHead set SaFlag=1 where SaHead_Id=3");
            p->Clear();
            QVERIFY(!w->Save());
            QCOMPARE(p->Texts(), QStringList{"对不起，不存在该销售单资料或该销售单未审核！"});
        });
        QCOMPARE(count("Yw_Shgl"), 1);
        QCOMPARE(count("Yw_Shgl where Shgl_ID=90"), 1);
        QCOMPARE(value("select CURNO from WJ_SYS_BH where BHCODE='SH_BH'"), QString("0"));  // no number used up
    }

    // Editing a record: its number unchanged runs no check (its own record is no
    // obstacle); another delivered sale's number is refused; confirming it through
    // Sh_Qr leaves it editable; the framework deletes it after its question.
    void editingConfirmingDeleting()
    {
        deliveries();
        run<TfrmJxc_Shgl>([&] { jxc->GoodsShGl(0); }, [&](TfrmJxc_Shgl *w) {
            typeNumber(w, "XS1");
            QVERIFY(w->Save());
        });
        deliveredElsewhere(t->db(), 7, 3);
        const QString id = value("select Shgl_ID from Yw_Shgl where SaMainId_Shgl=1");
        deliveries(id);
        run<TfrmJxc_Shgl>([&] { jxc->GoodsShGl(1); }, [&](TfrmJxc_Shgl *w) {
            QCOMPARE(w->Value("SaAutoNum_Shgl"), QString("XS1"));
            QCOMPARE(w->SaleLines()->RecordCount(), 2);  // the sale's lines at once
            p->Clear();
            typeNumber(w, "XS1");
            QCOMPARE(p->Texts(), QStringList());
            typeNumber(w, "XS3");
            QCOMPARE(p->Texts(), QStringList{"对不起，不存在该销售单资料已送货！"});
            typeNumber(w, "XS1");  // its own sale again, typed: read again, no refusal
            QCOMPARE(w->Value("SaMainId_Shgl"), QString("1"));
            p->Clear();
            w->SetValue("ReMark", "下午送达");
            QVERIFY(w->Save());
            QCOMPARE(p->Texts(), QStringList());
        });
        QCOMPARE(count("Yw_Shgl where SaMainId_Shgl=1 and ReMark='下午送达'"), 1);

        deliveries(id);
        jxc->Sh_Qr();
        QCOMPARE(count("Yw_Shgl where ShFlag=2 and Qrr='系统管理员' and Shgl_ID=" + id), 1);
        deliveries(id);
        run<TfrmJxc_Shgl>([&] { jxc->GoodsShGl(1); }, [&](TfrmJxc_Shgl *w) {
            QVERIFY(w->SaveButton()->isEnabled());
            QVERIFY(w->Save());
        });
        QCOMPARE(value("select ShFlag from Yw_Shgl where Shgl_ID=" + id), QString("2"));
        deliveries(id);
        p->Clear();
        jxc->GoodsShGl(2);
        QCOMPARE(p->Texts(), QStringList{"您确定要删除当前记录吗？"});
        QCOMPARE(count("Yw_Shgl"), 1);
        QCOMPARE(count("Yw_SaHead"), 3);
    }
};

QTEST_MAIN(TestDeliveries)
#include "test_deliveries.moc"
