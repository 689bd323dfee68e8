// Sales reimbursement: the rise of the invoice prices in whole points rounded to the cent
// half to even in exact decimals (a table of prices), the window opened through
// TWjJxc_Bx::Sa_Bx over a list of sales (every line in one transaction, an
// operation-log entry per rise, nothing else of the sale touched), and the printed sale
// with its invoice prices (report "销售管理", saved as PDF and read back).
#include "tradefixture.h"
#include "ujxc_xsbx_bx.h"
#include "wjerror.h"
#include "wjfiledialog.h"
#include "wjjxcrule_bx.h"
#include "wjprint.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QSpinBox>

class TestReimbursement : public TradeWindowTest
{
    Q_OBJECT

    void sales(int row = 1) { listOf("select * from V_Yw_SaHead order by SaHead_Id", "SaHead_Id", row); }
    // Each line's invoice prices "p1/p2/p3", in line order.
    QStringList invoicePrices(int sale = 1)
    {
        TWjQuery q;
        t->db().SelectTable(QStringLiteral("select Sa_Price1_Kd,Sa_Price2_Kd,Sa_Price3_Kd from Yw_SaDetail where SaMain_Id=%1 order by SaDetail_Id").arg(sale), q);
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.Fields(0).AsCurrency().ToString() + "/" + q.Fields(1).AsCurrency().ToString() + "/" + q.Fields(2).AsCurrency().ToString();
        return r;
    }
    QStringList logTexts()
    {
        TWjQuery q;
        t->db().SelectTable("select LOGTEXT from WJ_SYS_LOG where LOGTEXT like '销售单报销%' order by LOG_ID", q);
        return column(&q, "LOGTEXT");
    }
    // The reimbursement window of the list's sale: `script` on it.
    void reimburse(std::function<void(TfrmJxcXsBx_Bx *)> script) { run<TfrmJxcXsBx_Bx>([&] { jxc->Sa_Bx(); }, std::move(script)); }

private slots:
    void initTestCase() { WjPrint::InstallPrintService(); }
    void init()
    {
        WJ_REQUIRE_DB();
        const bool demo = QByteArray(QTest::currentTestFunction()).startsWith("demo");
        start(demo);
        if (demo)
            return;
        // Sale 1 (audited): goods 1 (1箱2包) at (100, 5.5, 0), goods 2 (3条) at 0.125;
        // sale 2 without lines.
        auto &db = t->db();
        db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,ClientId,ClientName,SaFlag) values(1,'XS1','2026-01-10',1,'顺达出租',2)");
        db.ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,ClientId,ClientName,SaFlag) values(2,'XS2','2026-01-11',2,'李建国',1)");
        db.ExecuteSQL("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,Xh_SaDetail,GoodsId_Sa,SaNum1,SaNum2,SaNum3,Sa_Price1,Sa_Price2,Sa_Price3,"
                      "Sa_Price1_Kd,Sa_Price2_Kd,Sa_Price3_Kd,TIn_Price) values(1,1,1,1,1,2,0,100,5.5,0,100,5.5,0,218)");
        db.ExecuteSQL("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,Xh_SaDetail,GoodsId_Sa,SaNum1,Sa_Price1,Sa_Price1_Kd) values(2,1,2,2,3,0.125,0.2)");
    }
    void cleanup()
    {
        WjFileDialog::SetSaveChooser({});
        stop();
    }

    // The rise in exact decimals: (100 + points)% of the sale price, to the cent, an
    // exact half to the even cent; binary floating point would get 2.675 and 1.005 wrong.
    void raisedPrice_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("raised");
        QTest::newRow("half down to even") << "0.125" << 0 << "0.12";
        QTest::newRow("half up to even") << "0.375" << 0 << "0.38";
        QTest::newRow("10 on 5.5") << "5.5" << 10 << "6.05";
        QTest::newRow("10 on 100") << "100" << 10 << "110";
        QTest::newRow("zero price") << "0" << 10 << "0";
        QTest::newRow("2.675") << "2.675" << 0 << "2.68";
        QTest::newRow("1.005") << "1.005" << 0 << "1";
        QTest::newRow("not a half") << "0.1251" << 0 << "0.13";
        QTest::newRow("3 on 1.1") << "1.1" << 3 << "1.13";
        QTest::newRow("15 on 33.33") << "33.33" << 15 << "38.33";
        QTest::newRow("lowered") << "10" << -50 << "5";
        QTest::newRow("lowered to nothing") << "19.99" << -100 << "0";
        QTest::newRow("negative half") << "-0.125" << 0 << "-0.12";
        QTest::newRow("large") << "12345678901.2345" << 7 << "13209876424.32";
        QTest::newRow("below -100") << "10" << -101 << "refused";
        QTest::newRow("beyond a money column") << "99999999999999" << 1 << "refused";
    }
    void raisedPrice()
    {
        QFETCH(QString, price);
        QFETCH(int, points);
        QFETCH(QString, raised);
        Currency c;
        QVERIFY(Currency::TryParse(price, &c));
        QString got;
        try {
            got = WjJxcRule::RaisedPrice(c, points).ToString();
        } catch (const EWjError &) {
            got = "refused";
        }
        QCOMPARE(got, raised);
    }

    // 确定 sets every line's invoice prices from its sale prices and the rise, shows the
    // new invoice amounts, logs the rise with the sale's number; pressing it again gives
    // the same prices, 0 gives the sale prices back. Sale prices, quantities, state and
    // stock stay as they are.
    void riseAppliedToEveryLine()
    {
        const QString stockBefore = stock(1).join(';') + stock(2).join(';');
        sales();
        reimburse([&](TfrmJxcXsBx_Bx *w) {
            QCOMPARE(w->windowTitle(), QString("报销"));
            QCOMPARE(w->Rise()->value(), 0);
            QCOMPARE(w->Rise()->minimum(), -100);
            QCOMPARE(column(w->Lines(), "GoodsName"), QStringList({"火花塞", "轮胎"}));
            QCOMPARE(column(w->Lines(), "SaNum"), QStringList({"1箱2包", "3条"}));
            QCOMPARE(w->Grid()->FooterValue("GoodsName"), QString("合计"));
            QCOMPARE(w->Grid()->FooterValue("T_Price"), QString("111.38"));  // shown to the cent
            QCOMPARE(w->Grid()->FooterValue("T_Price_Kd"), QString("111.60"));
            w->Rise()->setValue(10);
            w->OkButton()->click();
            QCOMPARE(invoicePrices(), QStringList({"110/6.05/0", "0.14/0/0"}));  // 0.1375 -> 0.14
            QCOMPARE(w->Grid()->FooterValue("T_Price_Kd"), QString("122.52"));   // 110 + 12.1 + 0.42
            QCOMPARE(w->Grid()->FooterValue("T_Price"), QString("111.38"));
            w->OkButton()->click();
            QCOMPARE(invoicePrices(), QStringList({"110/6.05/0", "0.14/0/0"}));
            w->Rise()->setValue(0);
            w->OkButton()->click();
            QCOMPARE(invoicePrices(), QStringList({"100/5.5/0", "0.12/0/0"}));
            w->Rise()->setValue(-30);
            w->OkButton()->click();
            QCOMPARE(invoicePrices(), QStringList({"70/3.85/0", "0.09/0/0"}));  // 0.0875 -> 0.09
            w->findChild<QPushButton *>("btnExit")->click();
        });
        QCOMPARE(logTexts(), QStringList({"销售单报销：XS1，开单价按销售价增大10点", "销售单报销：XS1，开单价按销售价增大10点",
                                          "销售单报销：XS1，开单价按销售价增大0点", "销售单报销：XS1，开单价按销售价增大-30点"}));
        QCOMPARE(value("select CZYNAME from WJ_SYS_LOG where LOGTEXT like '销售单报销%' order by LOG_ID"), QString("系统管理员"));
        QCOMPARE(count("Yw_SaDetail where Sa_Price1=100 and Sa_Price2=5.5 and SaNum1=1 and SaNum2=2"), 1);
        QCOMPARE(money("select Sa_Price1 from Yw_SaDetail where SaDetail_Id=2"), QString("0.125"));
        QCOMPARE(value("select SaFlag from Yw_SaHead where SaHead_Id=1"), QString("2"));
        QCOMPARE(stock(1).join(';') + stock(2).join(';'), stockBefore);
    }

    // The lines stand or fall together: a statement failing on the second line leaves
    // the first with its invoice prices and writes no log entry; the error is reported.
    void riseIsOneTransaction()
    {
        sales();
        reimburse([&](TfrmJxcXsBx_Bx *w) {
            w->Rise()->setValue(20);
            t->db().SetStatementFilter([](const QString &sql) { return !sql.endsWith("where SaDetail_Id=2"); });
            p->Clear();
            QVERIFY(!w->ApplyRise());
            t->db().SetStatementFilter({});
            QCOMPARE(p->shown.back().kind, TWjPrompter::Kind::Error);
            QCOMPARE(invoicePrices(), QStringList({"100/5.5/0", "0.2/0/0"}));
            QCOMPARE(logTexts(), QStringList());
            QVERIFY(w->ApplyRise());
            QCOMPARE(invoicePrices(), QStringList({"120/6.6/0", "0.15/0/0"}));
        });
        QCOMPARE(logTexts().size(), 1);
    }

    // A sale without lines: 确定 changes nothing and logs nothing. An empty list opens
    // no window at all.
    void nothingToReimburse()
    {
        sales(2);
        reimburse([&](TfrmJxcXsBx_Bx *w) {
            QCOMPARE(w->Lines()->RecordCount(), 0);
            w->Rise()->setValue(10);
            QVERIFY(w->ApplyRise());
            QCOMPARE(w->Grid()->FooterValue("T_Price_Kd"), QString("0.00"));
        });
        QCOMPARE(logTexts(), QStringList());
        QCOMPARE(invoicePrices(), QStringList({"100/5.5/0", "0.2/0/0"}));

        listOf("select * from V_Yw_SaHead where SaHead_Id=0");
        bool shown = false;
        d->When<TfrmJxcXsBx_Bx>([&](TfrmJxcXsBx_Bx *) { shown = true; }, 500);
        jxc->Sa_Bx();
        QTRY_COMPARE_WITH_TIMEOUT(d->Pending(), 0, 5000);
        QVERIFY(!shown);
        QCOMPARE(d->Missed.size(), 1);
        d->Missed.clear();
    }

    // The demo sale reimbursed by 10 points prints with the report "销售管理": its number,
    // client and lines at the invoice prices, and the invoice total.
    void demoSalePrintsWithInvoicePrices()
    {
        const QString pdf = t->programDir() + "reimbursed.pdf";
        WjFileDialog::SetSaveChooser([pdf](QWidget *, const QString &, const QString &, const QString &, QString *) { return pdf; });
        sales(1);
        QCOMPARE(list->FieldByName("Sa_AutoNum").AsString(), QString("XS202601100001"));
        reimburse([&](TfrmJxcXsBx_Bx *w) {
            w->Rise()->setValue(10);
            QVERIFY(w->ApplyRise());
            d->When<QPrintPreviewDialog>([](QPrintPreviewDialog *dlg) {
                QAction *save = dlg->findChild<QAction *>("actSavePdf");
                QVERIFY(save);
                save->trigger();
            });
            w->PrintButton()->click();
            QVERIFY(!w->isVisible());  // printing closes the window
        });
        const QString text = PdfText(pdf).remove(QLatin1Char(' '));
        QVERIFY2(!text.isEmpty(), qPrintable(pdf));
        // 4 tyres at 572 and 2 oil filters at 38.50 instead of 520 and 35.
        for (const char *s : {"销售单", "销售单号：XS202601100001", "客户名称：顺达出租汽车公司", "轮胎", "机油滤清器", "4条", "572.00",
                              "2288.00", "38.50", "77.00", "合计2365.00", "贰仟叁佰陆拾伍元整"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + "\n" + text));
        for (const char *s : {"520.00", "2080.00", "2150.00"})
            QVERIFY2(!text.contains(QString::fromUtf8(s)), s);
    }
};

QTEST_MAIN(TestReimbursement)
#include "test_reimbursement.moc"
