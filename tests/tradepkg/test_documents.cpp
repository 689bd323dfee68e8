// The purchase and sales windows, opened through TWjJxc_Bx::GoodsInGl / GoodsSaGl over
// a list query and driven as a user would: lines through the goods search (F3), the
// line dialogs, the partner lookup, saving with its question and checks, cancel,
// audited documents locked, head and lines written in one transaction (a failing
// statement stores nothing), the sales window's client goods, serial, cost column,
// vehicle switch and cash drawer.
#include "../goodspkg/windowdriver.h"
#include "frmbxpartner.h"
#include "frmbxser_mui_tv.h"
#include "wjbx_jbdata.h"
#include "ujxc_in_add_bx.h"
#include "ujxc_in_main_bx.h"
#include "ujxc_xs_add_bx.h"
#include "ujxc_xs_main_bx.h"
#include "wjdbgrid.h"
#include "wjerror.h"
#include "wjinifile.h"
#include "wjinputs.h"
#include "wjjxc_bx.h"
#include "wjservices.h"
#include "wjtestsupport.h"

#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
// The default format is the one the date fields show; "yyyyMMdd" builds the expected document
// numbers, such as JH followed by the date and 0001.
QString today(const char *fmt = "yyyy-MM-dd") { return QDate::currentDate().toString(QString::fromLatin1(fmt)); }

// A line the goods search appends: goods, quantities, prices (sale lines: sale prices),
// batch and expiry (purchase lines).
struct Pick {
    // Goods_Id located in the search grid; num and price hold up to three entries, one per unit,
    // and search fills missing entries with "0", while an empty price list leaves the prices the
    // search offers.
    int goods;
    QStringList num;
    QStringList price;
    QString pc;
    QDate expiry;
};
} // namespace

// Each test runs on a fresh database with the administrator logged in, a prompter that answers
// every question yes unless answers are queued, a driver that runs scripts on windows as they
// appear, the two list queries and the component the entry points belong to.
class TestDocuments : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScriptedPrompter> p;
    std::unique_ptr<WindowDriver> d;
    std::unique_ptr<TWjQuery> inList, saList;
    std::unique_ptr<TWjJxc_Bx> jxc;

    // value gives the first column of the query as text; money gives the same as Currency text, so
    // 430.0000 compares as "430".
    QString value(const QString &sql) { return t->db().SelectValue(sql).toString(); }
    QString money(const QString &sql) { return Currency::FromVariant(t->db().SelectValue(sql)).ToString(); }
    // Callers pass the part after "from", for example "Yw_InHead where InFlag=1".
    int count(const QString &from) { return t->db().SelectValue("select count(*) from " + from).toInt(); }

    // Goods 1: 箱 of 10 包 of 4 只; goods 2: only 条. Supplier 1 and 2, clients 1 and 2.
    void fixture()
    {
        // Goods 1 has three units (1 箱 = 10 包, 1 包 = 4 只) and last purchase prices 180, 19 and 5
        // per unit, which the tests use to work out amounts and costs.
        auto &db = t->db();
        db.ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,PyNo,Depart,Unit1,uNum1_2,Unit2,uNum2_3,Unit3,"
                      "LastIn_Price1,LastIn_Price2,LastIn_Price3,LastSa_Price1,LastSa_Price2,LastSa_Price3,"
                      "LastPf_Price1,LastPf_Price2,LastPf_Price3,LastJg_Price1,LastJg_Price2,LastJg_Price3) "
                      "values(1,'FD0001','火花塞','HHS','铱金','箱',10,'包',4,'只',180,19,5,240,25,7,220,23,6,230,24,6.5)");
        // Goods 2 has only its first unit (uNum1_2 of 0, no Unit2), so its line dialogs disable
        // units 2 and 3.
        db.ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,PyNo,Depart,Unit1,uNum1_2,Unit2,uNum2_3,Unit3,"
                      "LastIn_Price1,LastSa_Price1,LastPf_Price1,LastJg_Price1) values(2,'LT0001','轮胎','LT','205/55R16','条',0,'',0,'',380,520,480,500)");
        db.ExecuteSQL("insert into Jb_Gys(Client_Id,ClientNo,ClientName,Lxdh) values(1,'GYS0001','博世经销部','0571-1111')");
        db.ExecuteSQL("insert into Jb_Gys(Client_Id,ClientNo,ClientName,Lxdh) values(2,'GYS0002','朝阳轮胎','0571-2222')");
        db.ExecuteSQL("insert into Jb_Client(Client_Id,ClientNo,ClientName,Lxdh) values(1,'KH0001','顺达出租','0571-3333')");
        db.ExecuteSQL("insert into Jb_Client(Client_Id,ClientNo,ClientName,Lxdh) values(2,'KH0002','李建国','0571-4444')");
        // The only stock row: batch H01 of goods 1 with 1 箱 and its expiry, used by the batch
        // lookup in the line dialog and as the earliest batch when a sale is allocated.
        db.ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,Yx_Date,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(1,1,'H01','2027-03-31',1,0,0)");
    }

    // Points the shared component at list before each action, because its actions work on that
    // list's current record.
    TWjJxc_Bx &component(TWjQuery &list)
    {
        jxc->SetWjQuery(&list);
        return *jxc;
    }
    // Refreshes both lists from their views; needed after rows are written directly by SQL so the
    // component sees them.
    void reread()
    {
        t->db().SelectTable("select * from V_Yw_InHead order by InHead_ID", *inList);
        t->db().SelectTable("select * from V_Yw_SaHead order by SaHead_Id", *saList);
    }

    // Opens the purchase (sale) window for a new document (action 0) or the list's
    // current one (1) and runs `script` on it.
    template <class W>
    void open(int action, std::function<void(W *)> script)
    {
        // The script is registered before the entry point is called, since the window is opened
        // and driven within that call; afterwards no script may still be waiting and no expected
        // window may have been missed.
        d->When<W>(script);
        // The window type chooses the entry point: purchase windows go through GoodsInGl over
        // inList, sale windows through GoodsSaGl over saList.
        if constexpr (std::is_same_v<W, TfrmJxcIn_Main_Bx>)
            component(*inList).GoodsInGl(action);
        else
            component(*saList).GoodsSaGl(action);
        QCOMPARE(d->Pending(), 0);
        QCOMPARE(d->Missed, QStringList());
    }

    // F3 and the goods search: each pick double-clicked, filled in and appended, then "确定[&S]".
    void search(TfrmJxcDoc_Bx *w, const QList<Pick> &picks, std::function<void(TfrmBxSer_Mui_Tv *)> check = {})
    {
        // picks and check are copied into the script because it runs later, once the search window
        // appears.
        d->When<TfrmBxSer_Mui_Tv>([picks, check](TfrmBxSer_Mui_Tv *s) {
            for (const Pick &k : picks) {
                QVERIFY(s->Goods()->Locate("Goods_Id", k.goods));
                s->PickGoods();
                if (check)
                    check(s);
                // One search window serves both kinds; in sale mode the quantity and sale price
                // edits are the sale ones, and the invoice price gets the same value as the sale
                // price.
                const bool sale = s->Kind() == TfrmBxSer_Mui_Tv::Sale;
                for (int u = 0; u < 3; ++u) {
                    (sale ? s->edSaNum : s->edNum)[u]->setText(k.num.value(u, "0"));
                    if (!k.price.isEmpty()) {
                        (sale ? s->edSaPrice : s->edPrice)[u]->setText(k.price.value(u, "0"));
                        if (sale)
                            s->edKdPrice[u]->setText(k.price.value(u, "0"));
                    }
                }
                // Batch and expiry exist only in purchase mode; an invalid expiry leaves the date
                // the window already shows.
                if (!sale) {
                    s->cbPc->setCurrentText(k.pc);
                    if (k.expiry.isValid())
                        s->dtYx->setDate(k.expiry);
                }
                // Each line must be accepted before the next pick; the OK button then closes the
                // search and hands its lines to the document.
                QVERIFY(s->AddLine());
            }
            s->btnOk->click();
        });
        // F3 is the document window's shortcut for the goods search.
        key(w, Qt::Key_F3);
    }
    // A key pressed in the active window (the shortcuts F3, F11).
    static void key(QWidget *w, Qt::Key k)
    {
        // Shortcuts reach only the active window, so it is activated and the test waits until it
        // is active before the key goes in.
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, k);
    }
    void pickPartner(TfrmJxcDoc_Bx *w, const QString &name)
    {
        QComboBox *box = w->Partner()->Box();
        // findText needs the exact name; a name missing from the box fails the test here instead
        // of leaving the partner unset.
        const int i = box->findText(name);
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
    }
    // The line dialog on the current line: `edit`, then "保存[&S]".
    template <class L>
    bool editLine(TfrmJxcDoc_Bx *w, std::function<void(L *)> edit)
    {
        // True only when the dialog closed as Accepted; a dialog still open after refused input,
        // or closed by the script through CloseForm, gives false.
        bool submitted = false;
        d->When<L>([&](L *f) {
            edit(f);
            // The edit may already have closed the dialog, so save is clicked only while it is
            // still visible.
            if (f->isVisible())
                f->SaveButton()->click();
            submitted = !f->isVisible() && f->result() == QDialog::Accepted;
        });
        // A double click opens the line dialog on the current line, so callers move to the line
        // first.
        emit w->Grid()->RowDoubleClicked();
        return submitted;
    }
    QStringList column(TWjQuery *ds, const QString &field)
    {
        QStringList r;
        // The record position is put back afterwards, so the caller's current line is unchanged.
        const int keep = ds->RecNo();
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(field).AsString();
        ds->SetRecNo(keep);
        return r;
    }
    // A purchase of supplier 1 with the given lines, saved through the window.
    void savedPurchase(const QList<Pick> &picks)
    {
        // Used by tests that only need a stored, unaudited purchase of supplier 1 to work on.
        open<TfrmJxcIn_Main_Bx>(0, [&](TfrmJxcIn_Main_Bx *w) {
            pickPartner(w, "博世经销部");
            search(w, picks);
            QVERIFY(w->Save());
        });
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        // The logged-in administrator is the 系统管理员 the tests expect in Operation, Shr and Qrr.
        t->LoginAdmin();
        p = std::make_unique<ScriptedPrompter>();
        // Questions are answered yes unless a test queues answers; a queued answer is used once,
        // then the default applies again.
        p->defaultAnswer = true;
        d = std::make_unique<WindowDriver>();
        inList = std::make_unique<TWjQuery>();
        saList = std::make_unique<TWjQuery>();
        jxc = std::make_unique<TWjJxc_Bx>();
        fixture();
        reread();
    }
    void cleanup()
    {
        // Windows left open by a failed script are closed first; the objects are then destroyed in
        // reverse order of creation.
        WindowDriver::closeAll();
        jxc.reset();
        inList.reset();
        saList.reset();
        d.reset();
        p.reset();
        t.reset();
    }

    // A new purchase: head fields, supplier pick, two lines of the three-unit goods
    // through F3, a line edited in the dialog, saved with its question. It moves no
    // stock; reopened it shows its lines and saves its changes.
    void purchaseSavedAndReopened()
    {
        // On a fresh database the first purchase number is JH, today's date and 0001.
        const QString firstNo = "JH" + today("yyyyMMdd") + "0001";
        open<TfrmJxcIn_Main_Bx>(0, [&](TfrmJxcIn_Main_Bx *w) {
            QCOMPARE(w->windowTitle(), QString("进货管理"));
            QCOMPARE(w->findChild<QLabel *>("lbTitle")->text(), QString("进 货 开 单"));
            QCOMPARE(w->Value("In_AutoNum"), firstNo);
            QCOMPARE(w->Value("Operation"), QString("系统管理员"));
            QCOMPARE(w->Value("In_Date"), today());
            QCOMPARE(w->Value("InFlag"), QString("1"));
            QVERIFY(!w->StateLabel()->isVisible());
            QVERIFY(!w->findChild<QPushButton *>("btnAdd"));  // lines come from the search only
            QCOMPARE(w->findChild<QPushButton *>("btnFindKc")->text(), QString("查找资料库"));
            QVERIFY(w->findChild<QComboBox *>("PayTypeW")->count() > 0);
            w->SetValue("PayType", "月结");
            pickPartner(w, "博世经销部");
            QCOMPARE(w->Value("GysId"), QString("1"));
            QCOMPARE(w->Value("Lxdh"), QString("0571-1111"));
            QCOMPARE(w->Value("ClientName"), QString("博世经销部"));
            // Two lines of goods 1: 2箱3包 at 180 and 19 gives 360 + 57 = 417, and 1箱 at 180 gives
            // 180.
            search(w, {{1, {"2", "3", "0"}, {"180", "19", "5"}, "H01", {}}, {1, {"1", "0", "0"}, {"180", "0", "0"}, "N02", QDate(2028, 6, 30)}},
                   [](TfrmBxSer_Mui_Tv *s) {
                       QCOMPARE(s->Kind(), TfrmBxSer_Mui_Tv::Purchase);
                       QCOMPARE(s->SelectedFmt(), QString("多选_进货商品资料"));
                   });
            TWjQuery *lines = w->Lines()->DataSet();
            QCOMPARE(column(lines, "TNum"), QStringList({"2箱3包", "1箱"}));
            QCOMPARE(column(lines, "GoodsName"), QStringList({"火花塞", "火花塞"}));
            QCOMPARE(w->Grid()->FooterValue("Xh_Indetail"), QString("2"));
            QCOMPARE(w->Grid()->FooterValue("GoodsName"), QString("合计"));
            QCOMPARE(w->Grid()->FooterValue("T_Price"), QString("597.00"));  // 2*180+3*19 + 180
            // The quantity column shows the combined text, such as 2箱3包, under one header.
            QCOMPARE(w->Grid()->View()->model()->headerData(4, Qt::Horizontal).toString(), QString("数量"));

            // The second line in the dialog: a known batch brings its expiry; 合计 gives 13.
            lines->Last();
            QVERIFY((editLine<TfrmJxcIn_Add_Bx>(w, [](TfrmJxcIn_Add_Bx *f) {
                QCOMPARE(f->windowTitle(), QString("添加进货资料"));
                QCOMPARE(f->findChild<QLineEdit *>("edGoodsName")->text(), QString("火花塞"));
                QCOMPARE(f->UnitLabel(2)->text(), QString("包"));
                QCOMPARE(f->Batch()->count(), 1);  // the batches in stock
                QCOMPARE(f->Batch()->itemText(0), QString("H01"));
                QCOMPARE(f->Amount()->text(), QString("180"));
                f->Batch()->setCurrentText("H01");
                // Leaving the batch field looks the batch up in stock: H01 brings its stored
                // expiry into the date edit.
                f->BatchLeft();
                QCOMPARE(f->Expiry()->date(), QDate(2027, 3, 31));
                f->Quantity(1)->setText("1");
                f->Quantity(2)->setText("2");
                // With 1箱2包 at 10, 1.5 and 0 the calculation gives 1 × 10 + 2 × 1.5 = 13.
                f->Price(1)->setText("10");
                f->Price(2)->setText("1.5");
                f->Price(3)->setText("0");
                f->findChild<QPushButton *>("btnCalc")->click();
                QCOMPARE(f->Amount()->text(), QString("13"));
                f->Location()->setCurrentText("B-02");
            })));
            QCOMPARE(column(lines, "TNum"), QStringList({"2箱3包", "1箱2包"}));
            // The footer follows the edited line: 417 + 13 = 430.
            QCOMPARE(w->Grid()->FooterValue("T_Price"), QString("430.00"));
            QCOMPARE(count("Yw_InHead"), 0);  // nothing stored before saving
            // The first save question is answered No; the second save falls back to the default
            // Yes.
            p->answers = {false};
            QVERIFY(!w->Save());              // "No" stores nothing
            QVERIFY(w->isVisible());
            QVERIFY(w->Save());
        });
        QCOMPARE(p->Texts(), QStringList({"您是否确定保存该进货单资料？", "您是否确定保存该进货单资料？"}));
        QCOMPARE(count("Yw_InHead where InFlag=1 and GysId=1 and PayType='月结' and Lxdh='0571-1111'"), 1);
        QCOMPARE(value("select In_AutoNum from Yw_InHead"), firstNo);
        QCOMPARE(value("select ClientName from Yw_InHead"), QString("博世经销部"));
        const QString head = value("select InHead_ID from Yw_InHead");
        // After saving, the list is positioned on the new head, which the later list actions
        // depend on.
        QCOMPARE(inList->FieldByName("InHead_ID").AsString(), head);  // the list stands on it
        TWjQuery stored;
        t->db().SelectTable("select * from Yw_InDetail order by Xh_Indetail", stored);
        QCOMPARE(column(&stored, "InMain_Id"), QStringList({head, head}));
        QCOMPARE(column(&stored, "Xh_Indetail"), QStringList({"1", "2"}));
        // The second line's batch N02 was replaced by H01 in the dialog, so both stored lines
        // carry H01.
        QCOMPARE(column(&stored, "Pc"), QStringList({"H01", "H01"}));
        QCOMPARE(column(&stored, "Posi").last(), QString("B-02"));
        QCOMPARE(money("select T_Price from Yw_InDetail where Xh_Indetail=2"), QString("13"));
        QCOMPARE(value("select InNum2 from Yw_InDetail where Xh_Indetail=1"), QString("3"));
        QCOMPARE(money("select TPrice from V_Yw_InHead"), QString("430"));
        // Saving alone moves no stock; stock changes only when a document is audited.
        QCOMPARE(value("select KcNum_Unit1 from Yw_KcData"), QString("1"));  // no stock moved
        QCOMPARE(count("Yw_KcData"), 1);

        // Reopened: the stored head and lines; a line deleted, the date changed, saved.
        open<TfrmJxcIn_Main_Bx>(1, [&](TfrmJxcIn_Main_Bx *w) {
            QVERIFY(!w->IsAdd());
            QCOMPARE(w->Value("In_AutoNum"), firstNo);
            QCOMPARE(w->Partner()->Text(), QString("博世经销部"));
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), 2);
            w->Lines()->DataSet()->First();
            // Deleting the first line leaves one, which is renumbered to 1 when saved.
            w->findChild<QPushButton *>("btnDel")->click();
            w->findChild<QDateEdit *>("In_DateW")->setDate(QDate(2026, 2, 3));
            QVERIFY(w->Save());
        });
        QCOMPARE(count("Yw_InDetail"), 1);
        QCOMPARE(value("select Xh_Indetail from Yw_InDetail"), QString("1"));
        // Only the first ten characters are compared, since the stored value may carry a time
        // part.
        QCOMPARE(QDate::fromString(value("select In_Date from Yw_InHead").left(10), "yyyy-MM-dd"), QDate(2026, 2, 3));
        QCOMPARE(value("select In_AutoNum from Yw_InHead"), firstNo);
        // The next number is 0002: the first save used 0001 and saving the reopened document used
        // no new number.
        QCOMPARE(TWjBhgl().GetBH("IN_BH"), "JH" + today("yyyyMMdd") + "0002");
    }

    // Nothing is stored by a save refused for want of lines or supplier, nor by cancel.
    void refusedSavesAndCancelStoreNothing()
    {
        open<TfrmJxcIn_Main_Bx>(0, [&](TfrmJxcIn_Main_Bx *w) {
            // The supplier is checked before the lines, so an empty document reports the missing
            // supplier first.
            QVERIFY(!w->Save());
            QCOMPARE(p->Last(), QString("供应商名称不能为空！"));
            pickPartner(w, "朝阳轮胎");
            QVERIFY(!w->Save());
            QCOMPARE(p->Last(), QString("没有进货明细不能保存!"));
            QCOMPARE(p->shown.back().caption, QString("提示"));
            search(w, {{2, {"4"}, {"380"}, "T1", {}}});
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), 1);
            w->ExitButton()->click();
        });
        QCOMPARE(count("Yw_InHead"), 0);
        QCOMPARE(count("Yw_InDetail"), 0);
        // Cancelling a new document draws no number: the next one is still 0001.
        QCOMPARE(TWjBhgl().GetBH("IN_BH"), "JH" + today("yyyyMMdd") + "0001");  // no number used up

        // Cancel on an existing purchase keeps its lines as they were.
        savedPurchase({{2, {"4"}, {"380"}, "T1", {}}});
        open<TfrmJxcIn_Main_Bx>(1, [&](TfrmJxcIn_Main_Bx *w) {
            // On the existing purchase a line is added and its first line deleted, then the window
            // is cancelled; the stored lines must remain the single T1 line.
            search(w, {{2, {"1"}, {"380"}, "T2", {}}});
            w->Lines()->DataSet()->First();
            w->DeleteLine();
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), 1);
            w->ExitButton()->click();
        });
        TWjQuery stored;
        t->db().SelectTable("select Pc from Yw_InDetail", stored);
        QCOMPARE(column(&stored, "Pc"), QStringList({"T1"}));
    }

    // An audited document opens locked: no line buttons, no save, "已完成" blinking;
    // cancel still closes. The audited sale still opens the drawer (F11).
    void auditedDocumentsOpenLocked()
    {
        savedPurchase({{2, {"4"}, {"380"}, "T1", {}}});
        // Audits the list's current purchase; InFlag 2 is what the windows treat as audited and
        // locked.
        component(*inList).Sh_In();
        QCOMPARE(inList->FieldByName("InFlag").AsString(), QString("2"));
        // The drawer device is an empty file in the program directory; WjOptions.ini names it as
        // the LPT1 port, and F11 later writes into it.
        const QString drawer = t->programDir() + "drawer.bin";
        QFile(drawer).open(QIODevice::WriteOnly);
        TIniFile(t->programDir() + "sys/WjOptions.ini").WriteString("PORT", "LPT1", "drawer.bin");
        open<TfrmJxcIn_Main_Bx>(1, [&](TfrmJxcIn_Main_Bx *w) {
            QVERIFY(w->IsLocked());
            QVERIFY(!w->SaveButton()->isEnabled());
            QVERIFY(!w->LinePanel()->isEnabled());
            QVERIFY(w->IsBlinking());
            QVERIFY(w->StateLabel()->isVisible());
            // Waiting for the label to hide and show again, each within two seconds, shows that it
            // blinks instead of staying on.
            QTRY_VERIFY_WITH_TIMEOUT(!w->StateLabel()->isVisible(), 2000);  // it blinks
            QTRY_VERIFY_WITH_TIMEOUT(w->StateLabel()->isVisible(), 2000);
            QVERIFY(!w->Save());
            QVERIFY(!w->FindKc());
            // The line-dialog script is given 300 ms and must not run; its timeout counts as one
            // missed window, which is cleared so open's final check passes.
            d->When<TfrmJxcIn_Add_Bx>([](TfrmJxcIn_Add_Bx *) { QFAIL("no line dialog on an audited document"); }, 300);
            emit w->Grid()->RowDoubleClicked();
            QTest::qWait(400);
            QCOMPARE(d->Missed.size(), 1);
            d->Missed.clear();
            // Deleting a line on a locked document does nothing: the line count stays 1.
            w->DeleteLine();
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), 1);
            QVERIFY(w->ExitButton()->isEnabled());
            w->ExitButton()->click();
        });
        QCOMPARE(count("Yw_InDetail"), 1);

        // A sale written directly with SaFlag 2 opens as audited; reread makes it the sale list's
        // current row.
        t->db().ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,ClientName,SaFlag) values(40,'XS1',1,'顺达出租',2)");
        reread();
        open<TfrmJxcXs_Main_Bx>(1, [&](TfrmJxcXs_Main_Bx *w) {
            QVERIFY(w->IsLocked() && w->IsBlinking());
            QVERIFY(!w->PriceRadio(2)->isEnabled());
            QVERIFY(!w->ClientGoodsButton()->isEnabled());
            QVERIFY(!w->SaveButton()->isEnabled());
            QVERIFY(w->CashboxButton()->isEnabled());
            // The drawer still opens from a locked sale; the file must then hold exactly the pulse
            // bytes written.
            key(w, Qt::Key_F11);
        });
        QFile f(drawer);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\x1b\x70\x00\x3c\xff", 5));
    }

    // The line dialogs refuse what is not a number (a quantity must be whole) with a
    // message naming the input, and change nothing in the line; units the goods lacks
    // are disabled; a goods without stock offers no batch and takes a new one.
    void lineDialogInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // A number beyond the 32-bit range is refused the same way as letters or a fraction.
        QTest::newRow("purchase quantity letters") << "In" << "InNum1W" << "abc" << "数量1必须是整数！";
        QTest::newRow("purchase quantity fraction") << "In" << "InNum1W" << "2.5" << "数量1必须是整数！";
        QTest::newRow("purchase quantity too large") << "In" << "InNum1W" << "3000000000" << "数量1必须是整数！";
        QTest::newRow("purchase price") << "In" << "In_Price1W" << "1.2.3" << "进价11必须是数字！";
        QTest::newRow("purchase amount") << "In" << "T_PriceW" << "十三" << "合计金额必须是数字！";
        QTest::newRow("sale quantity") << "Sa" << "SaNum1W" << "x1" << "数量1必须是整数！";
        QTest::newRow("sale price") << "Sa" << "Sa_Price1W" << "5元" << "销售价1必须是数字！";
        QTest::newRow("sale invoice price") << "Sa" << "Sa_Price1_KdW" << "--5" << "开单价1必须是数字！";
    }
    void lineDialogInput()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // One script serves both window types through their common base; goods 2 has a single unit
        // and no stock.
        auto script = [&](TfrmJxcDoc_Bx *w) {
            pickPartner(w, kind == "In" ? "朝阳轮胎" : "顺达出租");
            search(w, {{2, {"4"}, {"380"}, QString(), {}}});
            TWjQuery *lines = w->Lines()->DataSet();
            // The field name follows the kind: InNum1 for purchases, SaNum1 for sales.
            const QString before = lines->FieldByName(kind + "Num1").AsString();
            auto edit = [&](TfrmJxcLine_Bx *f) {
                QVERIFY(!f->Quantity(2)->isEnabled() && !f->Quantity(3)->isEnabled());
                QCOMPARE(f->UnitLabel(1)->text(), QString("条"));
                // The dialog type decides which unit inputs must be disabled: purchase price 2, or
                // sale and invoice price 3.
                if (auto *in = qobject_cast<TfrmJxcIn_Add_Bx *>(f)) {
                    QVERIFY(!in->Price(2)->isEnabled());
                    QCOMPARE(in->Batch()->count(), 0);
                } else {
                    auto *sa = qobject_cast<TfrmJxcAddXszl_Bx *>(f);
                    QVERIFY(!sa->Price(3)->isEnabled() && !sa->InvoicePrice(3)->isEnabled());
                }
                // The input is found by its object name; refused text must keep the dialog open
                // with a warning naming the input.
                qobject_cast<QLineEdit *>(f->findChild<QWidget *>(input))->setText(text);
                f->SaveButton()->click();
                QVERIFY(f->isVisible());
                QCOMPARE(p->Last(), message);
                QCOMPARE(p->shown.back().kind, TWjPrompter::Kind::Warning);
                // Closing without saving leaves the line as it was, which the next two checks
                // confirm.
                f->CloseForm();
            };
            if (kind == "In")
                editLine<TfrmJxcIn_Add_Bx>(w, edit);
            else
                editLine<TfrmJxcAddXszl_Bx>(w, edit);
            QCOMPARE(lines->FieldByName(kind + "Num1").AsString(), before);
            QCOMPARE(lines->RecordCount(), 1);
            // A new batch code is typed for the goods without stock, and kept.
            if (kind == "In") {
                // Goods 2 has no stock, so no batch is offered; a typed code is accepted and
                // stored on the line.
                QVERIFY((editLine<TfrmJxcIn_Add_Bx>(w, [](TfrmJxcIn_Add_Bx *f) { f->Batch()->setCurrentText("NEW-01"); })));
                QCOMPARE(lines->FieldByName("Pc").AsString(), QString("NEW-01"));
            }
            QVERIFY(w->Save());
        };
        if (kind == "In")
            open<TfrmJxcIn_Main_Bx>(0, script);
        else
            open<TfrmJxcXs_Main_Bx>(0, script);
        // The saved line keeps the quantity 4 from the search, not the refused input.
        QCOMPARE(count(kind == "In" ? "Yw_InDetail where InNum1=4" : "Yw_SaDetail where SaNum1=4"), 1);
    }

    // Head and lines are written in one transaction: when a statement of the save
    // fails, nothing is stored (not the head, not the number or serial), the error is
    // reported and the window stays open with its lines; saving again stores it once.
    void saveIsOneTransaction_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("failing");
        // failing is the start of the statement to refuse; each row makes a different step of the
        // save fail.
        QTest::newRow("new purchase, lines fail") << "In" << false << "insert into Yw_InDetail";
        QTest::newRow("edited purchase, lines fail") << "In" << true << "insert into Yw_InDetail";
        QTest::newRow("edited purchase, line update fails") << "In" << true << "update Yw_InDetail";
        QTest::newRow("new sale, lines fail") << "Sa" << false << "insert into Yw_SaDetail";
        QTest::newRow("edited sale, head fails") << "Sa" << true << "update Yw_SaHead";
    }
    void saveIsOneTransaction()
    {
        QFETCH(QString, kind);
        QFETCH(bool, existing);
        QFETCH(QString, failing);
        const bool in = kind == "In";
        if (existing) {
            if (in) {
                savedPurchase({{2, {"4"}, {"380"}, "T1", {}}});
            } else {
                open<TfrmJxcXs_Main_Bx>(0, [&](TfrmJxcXs_Main_Bx *w) {
                    pickPartner(w, "顺达出租");
                    search(w, {{2, {"4"}, {"520"}, QString(), {}}});
                    QVERIFY(w->Save());
                });
            }
        }
        // The snapshot joins counts, key head fields and the three number counters, so comparing
        // it before and after proves the failed save committed nothing, counters included.
        auto snapshot = [&] {
            QStringList s;
            for (const char *sql : {"select count(*)||'/'||coalesce(max(GysId),0)||'/'||coalesce(max(PayType),'') from Yw_InHead",
                                    "select count(*)||'/'||coalesce(sum(InNum1),0) from Yw_InDetail",
                                    "select count(*)||'/'||coalesce(max(Sa_Lsh),'')||'/'||coalesce(max(Bz_SaHead),'') from Yw_SaHead",
                                    "select count(*)||'/'||coalesce(sum(SaNum1),0) from Yw_SaDetail",
                                    "select CURNO from WJ_SYS_BH where BHCODE='IN_BH'", "select CURNO from WJ_SYS_BH where BHCODE='SA_BH'",
                                    "select CURNO from WJ_SYS_BH where BHCODE='SA_LSH'"})
                s << value(sql);
            return s;
        };
        const QStringList before = snapshot();
        auto script = [&](TfrmJxcDoc_Bx *w) {
            if (!existing)
                pickPartner(w, in ? "朝阳轮胎" : "李建国");
            search(w, {{2, {"1"}, {"380"}, "T2", {}}});
            if (existing) {
                w->Lines()->DataSet()->First();
                // The first quantity field of the window's line table gets 7 (InNum1 or SaNum1),
                // which the final check finds stored once.
                w->Lines()->DataSet()->SetValue(w->Def().lineNum + "1", 7);
                w->SetValue(in ? "PayType" : "Bz_SaHead", "改过");
            }
            const int lines = w->Lines()->DataSet()->RecordCount();
            // Statements whose text starts with failing, in any case, are refused by the filter,
            // so the save fails at that step; the filter is removed right after so the retry runs
            // normally.
            t->db().SetStatementFilter([failing](const QString &sql) { return !sql.startsWith(failing, Qt::CaseInsensitive); });
            p->Clear();
            QVERIFY(!w->Save());
            t->db().SetStatementFilter({});
            QCOMPARE(p->shown.back().kind, TWjPrompter::Kind::Error);
            QVERIFY(w->isVisible());
            // The window keeps all its lines, including the unsaved one, so the retry stores them.
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), lines);
            QCOMPARE(snapshot(), before);
            QVERIFY(w->Save());
        };
        if (in)
            open<TfrmJxcIn_Main_Bx>(existing ? 1 : 0, script);
        else
            open<TfrmJxcXs_Main_Bx>(existing ? 1 : 0, script);
        // The successful retry changed the database: one head, and one line for a new document or
        // two for an edited one.
        QVERIFY(snapshot() != before);
        QCOMPARE(count(in ? "Yw_InHead" : "Yw_SaHead"), 1);
        QCOMPARE(count(in ? "Yw_InDetail" : "Yw_SaDetail"), existing ? 2 : 1);
        const QString head = value(in ? "select InHead_ID from Yw_InHead" : "select SaHead_Id from Yw_SaHead");
        QCOMPARE(count(QString(in ? "Yw_InDetail where InMain_Id=%1" : "Yw_SaDetail where SaMain_Id=%1").arg(head)), existing ? 2 : 1);
        // The serial is 0001 because the failed attempt drew none.
        if (!in)
            QCOMPARE(value("select Sa_Lsh from Yw_SaHead"), today("yyyyMMdd") + "0001");
        if (existing)
            QCOMPARE(count(in ? "Yw_InDetail where InNum1=7" : "Yw_SaDetail where SaNum1=7"), 1);
    }

    // The delete action of the entry points deletes like Del_In / Del_Sa: refused for an
    // audited document, otherwise lines and head after the question.
    void entryPointsDelete()
    {
        // Two purchases are saved; the list then stands on the second one (quantity 5), which is
        // the one audited.
        savedPurchase({{2, {"4"}, {"380"}, "T1", {}}});
        savedPurchase({{2, {"5"}, {"380"}, "T1", {}}});
        component(*inList).Sh_In();
        p->Clear();
        // Deleting the audited purchase is refused with its message and returns 0.
        QCOMPARE(component(*inList).GoodsInGl(2), 0);
        QCOMPARE(p->Texts(), QStringList({"对不起，该进货单已经审核！不能删除！"}));
        // Moving to the unaudited purchase lets the delete go ahead after its question, answered
        // yes by default.
        QVERIFY(inList->Locate("InFlag", 1));
        p->Clear();
        component(*inList).GoodsInGl(2);
        QCOMPARE(p->Texts(), QStringList({"您是否确定删除该进货单资料？"}));
        QCOMPARE(count("Yw_InHead"), 1);
        QCOMPARE(count("Yw_InDetail where InNum1=4"), 0);
        QCOMPARE(count("Yw_InDetail"), 1);
        // An unaudited sale with one line is deleted with both its head and its line.
        t->db().ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,SaFlag) values(40,'XS1',1)");
        t->db().ExecuteSQL("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaNum1) values(41,40,2,1)");
        reread();
        component(*saList).GoodsSaGl(2);
        QCOMPARE(count("Yw_SaHead") + count("Yw_SaDetail"), 0);
    }

    // A document another workstation audited while it was open is not overwritten.
    void saveRefusedWhenAuditedMeanwhile()
    {
        savedPurchase({{2, {"4"}, {"380"}, "T1", {}}});
        open<TfrmJxcIn_Main_Bx>(1, [&](TfrmJxcIn_Main_Bx *w) {
            search(w, {{2, {"9"}, {"380"}, "T9", {}}});
            // A second connection plays another workstation; it audits the purchase while the
            // window has unsaved changes.
            auto other = t->OpenSecond();
            other->ExecuteSQL("update Yw_InHead set InFlag=2");
            p->Clear();
            QVERIFY(!w->Save());
            QCOMPARE(p->Last(), QString("对不起，该进货单已经审核！"));
            // The refusal is shown only after the save's transaction has rolled back.
            QVERIFY(!p->shown.back().inTransaction);  // spoken after the rollback
            w->Exit();
        });
        QCOMPARE(count("Yw_InDetail"), 1);
    }

    // The refusal of a save inside its transaction is shown once the transaction is
    // rolled back: another workstation writes the same document while it is up.
    void auditedMeanwhileIsSaidAfterTheRollback()
    {
        savedPurchase({{2, {"4"}, {"380"}, "T1", {}}});
        open<TfrmJxcIn_Main_Bx>(1, [&](TfrmJxcIn_Main_Bx *w) {
            search(w, {{2, {"9"}, {"380"}, "T9", {}}});
            auto other = t->OpenSecond(500);
            other->ExecuteSQL("update Yw_InHead set InFlag=2");
            int otherWrote = 0;
            // The hook runs at every prompt except questions; the other connection then writes the
            // head that the save read, and this write can only go through once the save's
            // transaction no longer holds that row.
            p->onShow = [&](const ScriptedPrompter::Shown &s) {
                if (s.kind == TWjPrompter::Kind::Question)
                    return;
                other->ExecuteSQL("update Yw_InHead set Bz_InHead='另一台电脑'");  // the row the save read, locked
                ++otherWrote;
            };
            p->Clear();
            QVERIFY(!w->Save());
            p->onShow = {};
            QCOMPARE(p->Last(), QString("对不起，该进货单已经审核！"));
            // Exactly one prompt that is not a question was shown during the save: the refusal.
            QCOMPARE(otherWrote, 1);
            w->Exit();
        });
        QCOMPARE(value("select Bz_InHead from Yw_InHead"), QStringLiteral("另一台电脑"));
        QCOMPARE(count("Yw_InDetail"), 1);
    }

    // The supplier box takes only suppliers of its list: typing finds them; a name that
    // is none of them is cleared on leaving the box and never saved as supplier 0.
    void supplierBoxTakesOnlyListedSuppliers()
    {
        // Key events carrying text reach the line edit as typing does, so the completer reacts;
        // Escape drops the offered names and Return leaves the box.
        auto typeAndLeave = [](TfrmJxcDoc_Bx *w, const QString &text) {
            QLineEdit *e = w->Partner()->Box()->lineEdit();
            w->activateWindow();  // the window active, as the user's
            QApplication::setActiveWindow(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            e->setFocus();
            e->selectAll();
            for (const QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(e, &press);
            }
            QWidget *offered = w->Partner()->Box()->completer()->popup();
            if (offered->isVisible())
                QTest::keyClick(offered, Qt::Key_Escape);  // the offered names are not taken
            QTest::keyClick(e, Qt::Key_Return);  // Enter moves on: the box is left
        };
        open<TfrmJxcIn_Main_Bx>(0, [&](TfrmJxcIn_Main_Bx *w) {
            search(w, {{2, {"4"}, {"380"}, "T1", {}}});
            struct Case { QString typed, shown, key, phone; };
            // An exact name, or text contained in one listed name only, is taken; text matching
            // none of them, including a longer form of a listed name, is cleared.
            const Case cases[] = {
                {"不存在的供应商", "", "", ""},
                {"博世", "博世经销部", "1", "0571-1111"},     // the only one that contains it
                {"a", "", "", ""},
                {"朝阳轮胎", "朝阳轮胎", "2", "0571-2222"},
                {"朝阳轮胎二厂", "", "", ""},
            };
            for (const Case &c : cases) {
                typeAndLeave(w, c.typed);
                QCOMPARE(w->Partner()->Text(), c.shown);
                QCOMPARE(w->Partner()->KeyValue(), c.key);
                QCOMPARE(w->Value("GysId"), c.key);
                QCOMPARE(w->Value("ClientName"), c.shown);
                if (!c.key.isEmpty())
                    QCOMPARE(w->Value("Lxdh"), c.phone);
            }
            p->Clear();
            // The last case left the box empty, so saving is refused for a missing supplier.
            QVERIFY(!w->Save());
            QCOMPARE(p->Last(), QString("供应商名称不能为空！"));
            // Typing offers the suppliers that contain the text; one is taken from the list.
            QLineEdit *e = w->Partner()->Box()->lineEdit();
            e->setFocus();
            for (const QChar c : QStringLiteral("经销")) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(e, &press);
            }
            auto *offered = w->Partner()->Box()->completer()->popup();
            QVERIFY(offered->isVisible());
            // Only one supplier contains the typed text, so the completer offers one row.
            QCOMPARE(offered->model()->rowCount(), 1);
            // Down selects the offered row and Return takes it, which sets the key and the name.
            QTest::keyClick(offered, Qt::Key_Down);
            QTest::keyClick(offered, Qt::Key_Return);
            QCOMPARE(w->Value("GysId"), QString("1"));
            QCOMPARE(w->Value("ClientName"), QString("博世经销部"));
            typeAndLeave(w, "轮胎");
            QCOMPARE(w->Value("GysId"), QString("2"));
            QVERIFY(w->Save());
        });
        QCOMPARE(count("Yw_InHead"), 1);
        QCOMPARE(count("Yw_InHead where GysId=2 and ClientName='朝阳轮胎'"), 1);
        QCOMPARE(count("Yw_InHead where GysId=0 or GysId is null"), 0);
    }

    // The supplier lookup's new and edit buttons run the supplier editor; the chosen
    // supplier's key, name and phone go into the document.
    void partnerLookupNewAndEdit()
    {
        open<TfrmJxcIn_Main_Bx>(0, [&](TfrmJxcIn_Main_Bx *w) {
            // The new button opens the supplier editor; the saved supplier becomes the document's
            // partner with its new key and phone.
            d->When<TfrmBxGys>([](TfrmBxGys *g) {
                g->SetValue("ClientName", "新供应商");
                g->SetValue("Lxdh", "0571-9999");
                g->SaveButton()->click();
            });
            w->Partner()->NewButton()->click();
            const QString key = value("select Client_Id from Jb_Gys where ClientName='新供应商'");
            QVERIFY(!key.isEmpty());
            QCOMPARE(w->Value("GysId"), key);
            QCOMPARE(w->Partner()->Text(), QString("新供应商"));
            QCOMPARE(w->Value("Lxdh"), QString("0571-9999"));
            // The edit button opens the same supplier; the changed name and phone flow back into
            // the document, and the partner list now has three rows.
            d->When<TfrmBxGys>([](TfrmBxGys *g) {
                QCOMPARE(g->Value("ClientName"), QString("新供应商"));
                g->SetValue("ClientName", "新供应商二");
                g->SetValue("Lxdh", "0571-8888");
                g->SaveButton()->click();
            });
            w->Partner()->EditButton()->click();
            QCOMPARE(w->Value("GysId"), key);
            QCOMPARE(w->Value("ClientName"), QString("新供应商二"));
            QCOMPARE(w->Value("Lxdh"), QString("0571-8888"));
            QCOMPARE(w->Partners()->RecordCount(), 3);
            w->Exit();
        });
        QCOMPARE(count("Jb_Gys where ClientNo='GYS0001' and ClientName='新供应商二'"), 1);
    }

    // The client's agreed goods: the question when lines exist, "请选择客户资料！"
    // without a client, one line (1, 0, 0) per agreed goods at its agreed prices.
    void clientAgreedGoods()
    {
        auto &db = t->db();
        db.ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,Unit1,LastIn_Price1) values(3,'YP0001','机油','桶',150)");
        // Rows with ObjType 1 and ObjId 1 are client 1's agreed goods at agreed sale and invoice
        // prices; rows 4 and 5 belong to others and must add nothing.
        db.ExecuteSQL("insert into Jb_Goods_Kh(Jb_Goods_Kh_Id,GoodsId_Kh,ObjType,ObjId,dPrice1,dPrice1_Kd) values(1,1,1,1,235,240)");
        db.ExecuteSQL("insert into Jb_Goods_Kh(Jb_Goods_Kh_Id,GoodsId_Kh,ObjType,ObjId,dPrice1,dPrice1_Kd) values(2,2,1,1,510.5,520)");
        db.ExecuteSQL("insert into Jb_Goods_Kh(Jb_Goods_Kh_Id,GoodsId_Kh,ObjType,ObjId,dPrice1,dPrice1_Kd) values(3,3,1,1,199,199)");
        db.ExecuteSQL("insert into Jb_Goods_Kh(Jb_Goods_Kh_Id,GoodsId_Kh,ObjType,ObjId,dPrice1) values(4,3,0,1,99)");  // supplier 1's
        db.ExecuteSQL("insert into Jb_Goods_Kh(Jb_Goods_Kh_Id,GoodsId_Kh,ObjType,ObjId,dPrice1) values(5,3,1,2,98)");  // client 2's
        open<TfrmJxcXs_Main_Bx>(0, [&](TfrmJxcXs_Main_Bx *w) {
            // Without a client, only the client message is shown and no line is added.
            w->ClientGoodsButton()->click();
            QCOMPARE(p->Texts(), QStringList({"请选择客户资料！"}));
            search(w, {{2, {"1"}, {"520"}, QString(), {}}});
            p->Clear();
            w->ClientGoodsButton()->click();  // lines exist: asked first
            QCOMPARE(p->Texts(), QStringList({"已存在明细资料，您是否继续添加？", "请选择客户资料！"}));
            pickPartner(w, "顺达出租");
            p->Clear();
            // With a client chosen, No to the question about existing lines adds nothing; the next
            // click, answered yes, adds the three agreed goods.
            p->answers = {false};
            w->ClientGoodsButton()->click();
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), 1);
            w->ClientGoodsButton()->click();
            TWjQuery *lines = w->Lines()->DataSet();
            QCOMPARE(lines->RecordCount(), 4);
            // The first line is the one from the search, so it is skipped.
            lines->First();
            lines->Next();
            QStringList shown;
            for (; !lines->Eof(); lines->Next())
                shown << lines->FieldByName("GoodsId_Sa").AsString() + ":" + lines->FieldByName("TNum").AsString() + ":"
                             + lines->FieldByName("T_Price").AsCurrency().ToString() + ":" + lines->FieldByName("TIn_Price").AsCurrency().ToString();
            shown.sort();
            // Each agreed goods is one line of one first unit: amount at dPrice1 and cost at its
            // last purchase price, for example 1箱 at 235 with cost 180.
            QCOMPARE(shown, QStringList({"1:1箱:235:180", "2:1条:510.5:380", "3:1桶:199:150"}));
            QVERIFY(w->Save());
        });
        QCOMPARE(count("Yw_SaDetail where SaNum1=1 and SaNum2=0 and SaNum3=0"), 4);
        QCOMPARE(money("select Sa_Price1_Kd from Yw_SaDetail where GoodsId_Sa=1"), QString("240"));
        // The sale's total is 520 + 235 + 510.5 + 199 = 1464.5.
        QCOMPARE(money("select TPrice from V_Yw_SaHead"), QString("1464.5"));
    }

    // A sale's line amounts (金额 at sale prices, T_Price_Kd at invoice prices), the
    // cost from the default purchase prices, blank inputs saved as 0; the price kind
    // chooses the prices the search offers; the serial is drawn at the first save only.
    void saleAmountsSerialAndPriceKind()
    {
        const QString serial = today("yyyyMMdd") + "0001";
        // Only level 1 shows the cost column, as costColumnByLevel checks.
        t->czy().CzyLevel = 1;  // sees the cost column
        open<TfrmJxcXs_Main_Bx>(0, [&](TfrmJxcXs_Main_Bx *w) {
            QCOMPARE(w->windowTitle(), QString("销售管理"));
            QCOMPARE(w->findChild<QLabel *>("lbTitle")->text(), QString("销 售 开 单"));
            QCOMPARE(w->Value("Sa_Lsh"), QString("0"));
            QCOMPARE(w->Value("SaFlag"), QString("1"));
            QCOMPARE(w->PriceKind(), QString("1"));
            // Price kind 2 makes the search offer wholesale prices, so goods 1 comes up at 220.
            w->PriceRadio(2)->click();
            QCOMPARE(w->PriceKind(), QString("2"));
            // An empty price list keeps the offered prices, which the dialog then overrides.
            search(w, {{1, {"2", "1", "0"}, {}, QString(), {}}}, [](TfrmBxSer_Mui_Tv *s) {
                QCOMPARE(s->Kind(), TfrmBxSer_Mui_Tv::Sale);
                QCOMPARE(s->SelectedFmt(), QString("多选_销售商品资料"));
                QCOMPARE(s->edSaPrice[0]->text(), QString("220"));  // wholesale
            });
            QVERIFY((editLine<TfrmJxcAddXszl_Bx>(w, [](TfrmJxcAddXszl_Bx *f) {
                QCOMPARE(f->windowTitle(), QString("添加销售资料"));
                f->Price(1)->setText("50");
                f->Price(2)->setText("6");
                // Blank and space-only inputs are taken as 0, both for prices and for the third
                // quantity.
                f->Price(3)->setText("");
                f->InvoicePrice(1)->setText("55");
                f->InvoicePrice(2)->setText("7");
                f->InvoicePrice(3)->setText(" ");
                f->Quantity(3)->setText("");
            })));
            TWjQuery *lines = w->Lines()->DataSet();
            QCOMPARE(lines->FieldByName("TNum").AsString(), QString("2箱1包"));
            // The amount is 2 × 50 + 1 × 6 = 106 at sale prices, and 2 × 55 + 1 × 7 = 117 at
            // invoice prices.
            QCOMPARE(lines->FieldByName("T_Price").AsCurrency().ToString(), QString("106"));
            QCOMPARE(lines->FieldByName("T_Price_Kd").AsCurrency().ToString(), QString("117"));
            QCOMPARE(lines->FieldByName("TIn_Price").AsCurrency().ToString(), QString("379"));  // 2*180 + 19
            QCOMPARE(lines->FieldByName("Sa_Price3").AsCurrency().ToString(), QString("0"));
            QCOMPARE(w->Grid()->FooterValue("T_Price"), QString("106.00"));
            QCOMPARE(w->Grid()->FooterValue("TIn_Price"), QString("379.00"));
            pickPartner(w, "顺达出租");
            QCOMPARE(w->Value("Lxdh"), QString("0571-3333"));
            w->SetValue("Fp_Type", "普通发票");
            QVERIFY(w->Save());
        });
        // The serial shows 0 in a new sale and is drawn when the sale is first saved.
        QCOMPARE(value("select Sa_Lsh from Yw_SaHead"), serial);
        QCOMPARE(value("select Fp_Type from Yw_SaHead"), QString("普通发票"));
        QCOMPARE(value("select Sa_AutoNum from Yw_SaHead"), "XS" + today("yyyyMMdd") + "0001");
        QCOMPARE(money("select T_Price from V_Yw_SaDetail"), QString("106"));
        QCOMPARE(money("select T_Price_Kd from V_Yw_SaDetail"), QString("117"));
        QCOMPARE(value("select SaNum3 from Yw_SaDetail"), QString("0"));
        const QString counter = value("select CURNO from WJ_SYS_BH where BHCODE='SA_LSH'");

        // Saving the reopened sale keeps its serial and leaves the serial counter as it was.
        open<TfrmJxcXs_Main_Bx>(1, [&](TfrmJxcXs_Main_Bx *w) {
            QCOMPARE(w->Value("Sa_Lsh"), serial);
            QCOMPARE(w->Lines()->DataSet()->FieldByName("T_Price").AsCurrency().ToString(), QString("106"));
            w->SetValue("Bz_SaHead", "再存");
            QVERIFY(w->Save());
        });
        QCOMPARE(value("select Sa_Lsh from Yw_SaHead"), serial);
        QCOMPARE(value("select CURNO from WJ_SYS_BH where BHCODE='SA_LSH'"), counter);

        // A sale without lines is saved, with the next serial.
        open<TfrmJxcXs_Main_Bx>(0, [&](TfrmJxcXs_Main_Bx *w) {
            pickPartner(w, "李建国");
            QVERIFY(w->Save());
        });
        QCOMPARE(value("select Sa_Lsh from Yw_SaHead where ClientId=2"), today("yyyyMMdd") + "0002");
    }

    void costColumnByLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("visible");
        QTest::newRow("level 0") << 0 << false;
        QTest::newRow("level 1") << 1 << true;
        QTest::newRow("level 2") << 2 << false;
    }
    void costColumnByLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, visible);
        t->czy().CzyLevel = level;
        open<TfrmJxcXs_Main_Bx>(0, [&](TfrmJxcXs_Main_Bx *w) {
            QCOMPARE(w->CostColumnVisible(), visible);
            QStringList headers;
            // Collects the headers of the visible columns only, so a hidden cost column does not
            // count.
            for (int c = 0; c < w->Grid()->View()->model()->columnCount(); ++c)
                if (!w->Grid()->View()->isColumnHidden(c))
                    headers << w->Grid()->View()->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(headers.contains("进货金额"), visible);
            QVERIFY(headers.contains("金额"));
        });
    }

    void vehicleSwitch_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("visible");
        QTest::newRow("Y") << "Y" << true;
        QTest::newRow("N") << "N" << false;
        // Without the setting the vehicle fields are shown.
        QTest::newRow("missing") << QString() << true;
    }
    void vehicleSwitch()
    {
        QFETCH(QString, setting);
        QFETCH(bool, visible);
        const QString file = t->programDir() + "sys/Sys_Wj.ini";
        // The settings file is removed first, so each row starts without a value left by the
        // previous one.
        QFile::remove(file);
        if (!setting.isEmpty())
            TIniFile(file).WriteString("销售显示配送信息", "显示", setting);
        open<TfrmJxcXs_Main_Bx>(0, [&](TfrmJxcXs_Main_Bx *w) {
            QCOMPARE(w->Vehicle()->isVisible(), visible);
            QCOMPARE(w->VehicleLabel()->isVisible(), visible);
            QCOMPARE(w->VehicleLabel()->text(), QString("配送车辆"));
        });
    }

    // F11 writes the drawer pulse to the receipt printer's device; a device that cannot
    // be opened is reported and changes nothing else.
    void cashDrawer()
    {
        // The device file does not exist yet, so the first attempt fails with an error naming the
        // port.
        const QString device = t->programDir() + "lp0";
        TIniFile(t->programDir() + "sys/WjOptions.ini").WriteString("PORT", "LPT1", "lp0");
        open<TfrmJxcXs_Main_Bx>(0, [&](TfrmJxcXs_Main_Bx *w) {
            pickPartner(w, "顺达出租");
            QVERIFY(!w->OpenCashbox());  // no such device
            QCOMPARE(p->shown.back().kind, TWjPrompter::Kind::Error);
            QVERIFY2(p->Last().contains("LPT1"), qPrintable(p->Last()));
            QVERIFY(w->isVisible());
            // With the device created, two clicks write the pulse twice, 10 bytes in all.
            QFile(device).open(QIODevice::WriteOnly);
            w->CashboxButton()->click();
            w->CashboxButton()->click();
            QVERIFY(w->Save());
        });
        QFile f(device);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\x1b\x70\x00\x3c\xff\x1b\x70\x00\x3c\xff", 10));
        QCOMPARE(count("Yw_SaHead"), 1);
    }

    // The demo documents: the audited ones carry the stock moves and allocations their
    // audits made (un-auditing gives back exactly that), the others audit cleanly; the
    // windows show them; partner numbers continue after the demo partners.
    void demoDocumentsAreConsistent()
    {
        // Rebuilt on a database holding the demo documents; the lists and the component are made
        // again so they use the new connection.
        jxc.reset();
        inList.reset();
        saList.reset();
        t.reset();
        t = std::make_unique<TestDatabase>(true, true);
        t->LoginAdmin();
        inList = std::make_unique<TWjQuery>();
        saList = std::make_unique<TWjQuery>();
        jxc = std::make_unique<TWjJxc_Bx>();
        reread();
        // kc gives a batch's stock as "unit1,unit2,unit3" quantities.
        auto kc = [&](const char *pc) {
            return value(QString("select KcNum_Unit1||','||KcNum_Unit2||','||KcNum_Unit3 from Yw_KcData where Pc='%1'").arg(pc));
        };
        QCOMPARE(count("Yw_InHead where InFlag=2"), 1);
        QCOMPARE(count("Yw_SaHead where SaFlag=2"), 1);
        QCOMPARE(kc("T2601"), QString("4,0,0"));
        QCOMPARE(kc("L2401"), QString("44,0,0"));

        QVERIFY(saList->Locate("SaFlag", 1));
        open<TfrmJxcXs_Main_Bx>(1, [&](TfrmJxcXs_Main_Bx *w) {
            QVERIFY(!w->IsLocked());
            QCOMPARE(column(w->Lines()->DataSet(), "TNum"), QStringList({"1箱", "3桶"}));
            QCOMPARE(w->Partner()->Text(), QString("宏运物流有限公司"));
        });
        QVERIFY(saList->Locate("SaFlag", 2));
        open<TfrmJxcXs_Main_Bx>(1, [&](TfrmJxcXs_Main_Bx *w) { QVERIFY(w->IsLocked()); });

        QVERIFY(saList->Locate("SaFlag", 2));
        // Un-auditing the audited sale removes its allocations and returns its quantities: T2601
        // goes from 4 to 8 and L2401 from 44 to 46.
        component(*saList).UnSh_Sa();
        QCOMPARE(count("Yw_SaDetail_Kc"), 0);
        QCOMPARE(kc("T2601"), QString("8,0,0"));
        QCOMPARE(kc("L2401"), QString("46,0,0"));
        QVERIFY(inList->Locate("InFlag", 2));
        // Un-auditing the audited purchase takes back what it received, leaving T2601 at 0.
        component(*inList).UnSh_In();
        QCOMPARE(kc("T2601"), QString("0,0,0"));
        QCOMPARE(count("Yw_InHead where InFlag=2"), 0);

        QVERIFY(inList->Locate("InHead_ID", 2));
        component(*inList).Sh_In();
        QCOMPARE(value("select KcNum_Unit1||','||KcNum_Unit2 from Yw_KcData where Pc='H2601'"), QString("1,5"));
        QVERIFY(saList->Locate("SaHead_Id", 2));
        component(*saList).Sh_Sa();
        // Auditing the demo sale allocates the oil from its earliest batch.
        QCOMPARE(count("Yw_SaDetail_Kc a join Yw_KcData k on k.KcData_Id=a.Kc_Id where k.Pc='M2311'"), 1);  // the oil's earliest batch
        QCOMPARE(count("Yw_SaHead where SaFlag=2"), 1);

        TWjQuery clients;
        t->db().SelectTable("select * from Jb_Client", clients);
        TWjBx_JbData jb;
        jb.SetWjQuery(&clients);
        // A new client's number continues after the demo clients, so it is KH0004.
        d->When<TfrmBxClient>([](TfrmBxClient *f) { QCOMPARE(f->Value("ClientNo"), QString("KH0004")); });
        jb.ClientGl(0);
        QCOMPARE(d->Pending(), 0);
    }

    // The road of one purchase: a supplier added from the purchase window, a purchase of
    // two batches of a three-unit goods saved and audited, a sale of the goods saved and
    // audited from the earliest-expiry batch first; the list views at each step; then
    // both un-audited, which restores the stock.
    void roadOfOnePurchase()
    {
        // Lists goods 1's stock per batch as "batch:unit1,unit2,unit3", in batch order.
        auto stock = [&] {
            TWjQuery q;
            t->db().SelectTable("select Pc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3 from Yw_KcData where GoodsId_Kc=1 order by Pc", q);
            QStringList r;
            for (q.First(); !q.Eof(); q.Next())
                r << QString("%1:%2,%3,%4").arg(q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString());
            return r;
        };
        QCOMPARE(stock(), QStringList({"H01:1,0,0"}));
        open<TfrmJxcIn_Main_Bx>(0, [&](TfrmJxcIn_Main_Bx *w) {
            d->When<TfrmBxGys>([](TfrmBxGys *g) {
                g->SetValue("ClientName", "华东火花塞总代");
                g->SetValue("Lxdh", "021-5555");
                g->SaveButton()->click();
            });
            w->Partner()->NewButton()->click();
            QCOMPARE(w->Value("ClientName"), QString("华东火花塞总代"));
            // Two batches: P-LATE with 2箱5包 and P-EARLY with 1箱2包3只, each with its own expiry.
            search(w, {{1, {"2", "5", "0"}, {"180", "19", "5"}, "P-LATE", QDate(2029, 1, 31)},
                       {1, {"1", "2", "3"}, {"180", "19", "5"}, "P-EARLY", QDate(2027, 6, 30)}});
            QVERIFY(w->Save());
        });
        reread();
        QCOMPARE(inList->RecordCount(), 1);
        QCOMPARE(inList->FieldByName("ClientName").AsString(), QString("华东火花塞总代"));
        QCOMPARE(inList->FieldByName("InFlag").AsString(), QString("1"));
        // The total is 2 × 180 + 5 × 19 = 455 plus 180 + 2 × 19 + 3 × 5 = 233, giving 688.
        QCOMPARE(inList->FieldByName("TPrice").AsCurrency().ToString(), QString("688"));  // 360+95 + 180+38+15
        QCOMPARE(stock(), QStringList({"H01:1,0,0"}));

        component(*inList).Sh_In();
        QCOMPARE(inList->FieldByName("InFlag").AsString(), QString("2"));
        QCOMPARE(inList->FieldByName("Shr").AsString(), QString("系统管理员"));
        // Auditing adds one stock row per batch with the purchased quantities and expiry; saving
        // alone did not.
        QCOMPARE(stock(), QStringList({"H01:1,0,0", "P-EARLY:1,2,3", "P-LATE:2,5,0"}));
        QCOMPARE(value("select Yx_Date from Yw_KcData where Pc='P-EARLY'").left(10), QString("2027-06-30"));

        // Sell 3箱: H01 (2027-03-31) first, then P-EARLY (2027-06-30), the rest from P-LATE.
        open<TfrmJxcXs_Main_Bx>(0, [&](TfrmJxcXs_Main_Bx *w) {
            pickPartner(w, "顺达出租");
            // 3箱 at 240 gives the sale total of 720.
            search(w, {{1, {"3", "0", "0"}, {"240", "25", "7"}, QString(), {}}});
            QVERIFY(w->Save());
        });
        reread();
        QCOMPARE(saList->FieldByName("TPrice").AsCurrency().ToString(), QString("720"));
        QCOMPARE(saList->FieldByName("SaFlag").AsString(), QString("1"));
        QCOMPARE(count("Yw_SaDetail_Kc"), 0);
        component(*saList).Sh_Sa();
        QCOMPARE(saList->FieldByName("SaFlag").AsString(), QString("2"));
        TWjQuery alloc;
        t->db().SelectTable("select k.Pc,a.SaNum1,a.SaNum2,a.SaNum3 from Yw_SaDetail_Kc a join Yw_KcData k on k.KcData_Id=a.Kc_Id "
                            "order by k.Yx_Date",
                            alloc);
        QStringList taken;
        for (alloc.First(); !alloc.Eof(); alloc.Next())
            taken << QString("%1:%2,%3,%4").arg(alloc.Fields(0).AsString(), alloc.Fields(1).AsString(), alloc.Fields(2).AsString(),
                                                 alloc.Fields(3).AsString());
        // Allocations are ordered by expiry: all of H01 first, then P-EARLY, then the rest from
        // P-LATE, three rows in all.
        QCOMPARE(taken.first(), QString("H01:1,0,0"));
        QCOMPARE(taken.value(1).left(8), QString("P-EARLY:"));
        QCOMPARE(taken.size(), 3);
        // 40 + 51 + 100 只 in stock, 120 sold: 71 left, all of it in P-LATE.
        QCOMPARE(value("select sum(TuNum) from V_Yw_KcData_Pc where GoodsId_Kc=1"), QString("71"));
        QCOMPARE(value("select TuNum from V_Yw_KcData_Pc where Pc='H01'"), QString("0"));
        QCOMPARE(value("select TuNum from V_Yw_KcData_Pc where Pc='P-EARLY'"), QString("0"));

        // The audited sale reopens locked; un-auditing both gives the stock back.
        open<TfrmJxcXs_Main_Bx>(1, [&](TfrmJxcXs_Main_Bx *w) { QVERIFY(w->IsLocked()); });
        // Un-auditing the sale removes its allocations and brings every batch back to what the
        // purchase audit left.
        component(*saList).UnSh_Sa();
        QCOMPARE(count("Yw_SaDetail_Kc"), 0);
        QCOMPARE(stock(), QStringList({"H01:1,0,0", "P-EARLY:1,2,3", "P-LATE:2,5,0"}));
        component(*inList).UnSh_In();
        QCOMPARE(inList->FieldByName("InFlag").AsString(), QString("1"));
        // After the purchase is un-audited only H01's 40 只 remain.
        QCOMPARE(value("select sum(TuNum) from V_Yw_KcData_Pc where GoodsId_Kc=1"), QString("40"));
        // Un-audited, the purchase is editable again.
        open<TfrmJxcIn_Main_Bx>(1, [&](TfrmJxcIn_Main_Bx *w) {
            QVERIFY(!w->IsLocked());
            QVERIFY(w->SaveButton()->isEnabled());
        });
    }
};

// Needs a full application object, since the tests open windows and send key events to them.
QTEST_MAIN(TestDocuments)
#include "test_documents.moc"
