// The counter driven by keys as a cashier works it: scanning, scale labels, line keys,
// payment with its receipt and drawer, holding and recalling, the dialogs, the start.
#include "frmbxser_mui_tv_pos.h"
#include "frmchangenum.h"
#include "frmjg.h"
#include "frmpay.h"
#include "frmposmain.h"
#include "frmsysgq.h"
#include "posconfig.h"
#include "posstartup.h"
#include "posticket.h"
#include "wjfieldkind.h"
#include "wjdataset.h"
#include "wjdbgrid.h"
#include "wjinputs.h"
#include "wjerror.h"
#include "wjinifile.h"
#include "wjport.h"
#include "wjtestsupport.h"
#include "wjtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Operator name that LoginAdmin signs in under; the checks compare it with the operator box, the
// status bar, the stored Operation column and the login log.
const QString kAdmin = QStringLiteral("系统管理员");

// Runs `act` on the modal dialog of type T once it is up; gives up after 5 s. A
// dialog the action leaves open is closed after 3 s, so a failing check cannot hang.
template <class T>
void whenModal(std::function<void(T *)> act, bool *ran)
{
    *ran = false;
    // The timer has no parent because whenModal returns before any dialog exists. It frees itself
    // with deleteLater once a dialog of type T turns up or 5 s pass. Call whenModal before the key
    // that opens the dialog, since that key blocks in the dialog's exec and the polling runs
    // inside its event loop.
    auto *timer = new QTimer;
    // Kept on the heap because the lambda copies the pointer and runs long after this call; it is
    // deleted on the same tick that stops the timer.
    auto *clock = new QElapsedTimer;
    clock->start();
    // Each tick casts the active modal widget to T, so a modal of any other type counts as no
    // dialog and polling goes on.
    QObject::connect(timer, &QTimer::timeout, [=] {
        T *d = qobject_cast<T *>(QApplication::activeModalWidget());
        // Before 5000 ms the tick just returns. After that the timer stops with *ran still false,
        // so the caller's QVERIFY(ran) reports the missing dialog.
        if (!d && clock->elapsed() < 5000)
            return;
        // Stopped before act runs, because act clicks and types, which spins nested event loops
        // where another tick would run act a second time.
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (!d)
            return;
        *ran = true;
        // act usually closes the dialog, and the dialog may then be destroyed; QPointer turns the
        // watchdog into a no-op instead of a call on a freed widget.
        QPointer<T> guard(d);
        // Watchdog: if the dialog is still visible after 3000 ms it is rejected, so the blocking
        // exec returns and the test goes on to its remaining checks.
        QTimer::singleShot(3000, d, [guard] {
            if (guard && guard->isVisible())
                guard->done(QDialog::Rejected);
        });
        // QCOMPARE and QVERIFY inside act return from act only; QTest still records the failure,
        // and the watchdog closes the dialog it left open.
        act(d);
    });
    // Polls every 10 ms.
    timer->start(10);
}

void type(QWidget *w, const QString &text)
{
    // QTest::keyClicks cannot type Chinese; the counter's inputs take Latin text only.
    QTest::keyClicks(w, text);
}

// KeypadModifier is how the counter tells keypad keys from main-keyboard keys, as
// keypadKeysOfTheKeyPanel shows.
void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, k, m);
}
} // namespace

// init gives every test slot a fresh test database, a logged-in administrator and a new prompter;
// cleanup drops them in the reverse order.
class TestPosDesk : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Records every message the code under test shows (shown, Last, Texts) and returns the
    // scripted answers, choices and inputs. Set answers before the key that asks, because the
    // question is answered while that key is being handled.
    std::unique_ptr<ScriptedPrompter> p;

    // Joins by plain concatenation, so every rel is written without a leading separator.
    QString prog(const QString &rel) const { return t->programDir() + rel; }
    // The file that init maps to LPT1, so every drawer pulse and receipt byte lands here.
    QString device() const { return prog("data/lpt1.bin"); }
    // Returns the marker "<missing>" when the device can't be read, so a comparison fails with a
    // visible value instead of matching an empty expected array.
    QByteArray written() const
    {
        QFile f(device());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Takes the first value of the result; text that isn't a number gives 0.
    int count(const QString &sql) { return t->db().SelectValue(sql).toInt(); }
    QString value(const QString &sql) { return t->db().SelectValue(sql).toString(); }

    // The window is shown because key clicks and modal detection need a visible window. It is
    // returned in a unique_ptr so that reset() destroys it mid-test, as the restart in
    // holdThenRecallAfterARestart needs.
    std::unique_ptr<TfrmMain> window()
    {
        auto w = std::make_unique<TfrmMain>();
        w->show();
        return w;
    }
    // The same path a barcode scanner takes: the code typed into the code box, then Enter.
    void scan(TfrmMain *w, const QString &code)
    {
        type(w->edCode, code);
        key(w->edCode, Qt::Key_Return);
    }
    // Reads the ticket's own dataset by row and field name, not the grid, so values come out
    // unformatted (e.g. "2" for Unit_Flag).
    QString line(TfrmMain *w, int row, const QString &field)
    {
        TWjQuery *q = w->Ticket()->Lines();
        return q->Value(row, q->FieldIndex(field)).toString();
    }
    // Reads the grid's display text, formatted as the cashier sees it, e.g. "3瓶" for quantity and
    // unit and "106.50" for the amount.
    QString cell(TfrmMain *w, int row, int col) { return w->dbgLines->View()->model()->index(row, col).data().toString(); }

    // Type 1 has sub-types 2 and 3. Goods 1 has units 箱 (400) and 瓶 (35.5), goods 3 has three
    // units (80, 9, 2.25) and goods 5 has no unit. Barcodes point at one unit each: 6901 to 瓶
    // (flag 2), 6900 to 箱 (flag 1), 7003 to 片 (flag 3), 1234 and 7004 to flag 1, and 9990 to flag
    // 0, which the counter refuses.
    void writeGoods()
    {
        const QStringList sql = {
            "insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType,CurNo) values(1,0,'油品','A',0)",
            "insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType,CurNo) values(2,1,'机油','B',0)",
            "insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType,CurNo) values(3,1,'润滑脂','C',0)",
            "insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType,CurNo) values(4,0,'配件','D',0)",
            "insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Unit1,uNum1_2,Unit2,uNum2_3,Unit3,"
            "LastSa_Price1,LastSa_Price2,LastSa_Price3,LastIn_Price1,LastIn_Price2,LastIn_Price3) "
            "values(1,2,'G001','机油','箱',12,'瓶',0,'',400,35.5,0,300,26.4,0)",
            "insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Unit1,Unit2,Unit3,LastSa_Price1,LastIn_Price1) "
            "values(2,3,'G002','黄油','公斤','','',1.2,0.8)",
            "insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Unit1,uNum1_2,Unit2,uNum2_3,Unit3,"
            "LastSa_Price1,LastSa_Price2,LastSa_Price3,LastIn_Price1,LastIn_Price2,LastIn_Price3) "
            "values(3,4,'G003','刹车片','箱',10,'盒',4,'片',80,9,2.25,60,6.5,1.5)",
            "insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Unit1,Unit2,Unit3,LastSa_Price1,LastIn_Price1) "
            "values(4,4,'G004','火花塞','只','','',2.75,2)",
            "insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Unit1,Unit2,Unit3,LastSa_Price1) "
            "values(5,1,'G005','垫片','','','',3)",
            "insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(1,1,'6901',2)",
            "insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(2,1,'6900',1)",
            "insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(3,2,'1234',1)",
            "insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(4,3,'7003',3)",
            "insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(5,4,'7004',1)",
            "insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(6,4,'9990',0)",
        };
        // Run in list order, types before goods before barcodes.
        for (const QString &s : sql)
            t->db().ExecuteSQL(s);
    }

    // The expected bytes in data/receipt_small.bin follow from this header, layout and footer
    // text; any change here changes the receipt the payment test compares.
    void writePosIni()
    {
        QFile f(prog("sys/Pos.ini"));
        // A failed QVERIFY here returns only from this helper; QTest still marks the test as
        // failed.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[标题]\n店名=维嘉汽车修配\n电话=电话:0571-88886666\n[标题_设置]\n项目符=品名 数量 单价\n"
                               "分栏符=------------------------\n[内容]\n分隔符=\n是否打印单价=否\n"
                               "[页脚_分栏符]\n分栏符=------------------------\n[页脚]\n1=谢谢惠顾，欢迎再来！\n")
                    .toUtf8());
    }

    // drawerSwitch deletes this file for its default row; the other rows write 启用 with "N" or "Y".
    void setDrawer(const QString &v) { TIniFile(PosConfig::SwitchFile()).WriteString("前台销售是否启用钱箱功能", "启用", v); }

    // Pays the open ticket in the payment dialog: `paid` typed, then Enter, Enter.
    bool payWith(TfrmMain *w, const QString &paid, bool print = true)
    {
        // The watcher is set before F5 because F5 opens the payment dialog and blocks until it
        // closes. ran tells the caller whether the dialog ever appeared.
        bool ran = false;
        // Captured by value, so paid and print are copies still valid when the lambda runs inside
        // the dialog's loop.
        whenModal<Tfrm_Pay>([=](Tfrm_Pay *d) {
            if (!print)
                d->chkPrint->setChecked(false);
            type(d->edPaid, paid);
            key(d->edPaid, Qt::Key_Return);
            // The second Enter, on the remark box, is what pays.
            key(d->cbRemark, Qt::Key_Return);
        }, &ran);
        key(w->edCode, Qt::Key_F5);
        return ran;
    }

private slots:
    // Order matters: the administrator must be logged in before goods and settings are written,
    // and the device file must exist before any window can open the drawer.
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        p = std::make_unique<ScriptedPrompter>();
        t->LoginAdmin();
        writeGoods();
        // Ticket numbers without a date part, so the receipt is the same every day.
        t->db().ExecuteSQL("update WJ_SYS_BH set DATEFMT='' where BHCODE='POS_BH'");
        // Opening the device WriteOnly truncates it, so every test starts with an empty device and
        // written() counts only its own bytes; the file closes when dev goes out of scope.
        QDir().mkpath(prog("data"));
        QFile dev(device());
        QVERIFY(dev.open(QIODevice::WriteOnly));
        // Maps the LPT1 port to the device file, relative to the program directory.
        TIniFile(prog("sys/WjOptions.ini")).WriteString("PORT", "LPT1", "data\\lpt1.bin");
        writePosIni();
    }
    // Deferred deletes (whenModal timers, closed dialogs) are run first, so they finish while the
    // prompter and database they may touch still exist; the prompter then goes before the
    // database.
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.reset();
        t.reset();
    }

    void windowShowsItsPanelsAndCaption()
    {
        auto w = window();
        QCOMPARE(w->edCzy->text(), kAdmin);
        // The first number of the day reads XP0001 because init cleared the date format.
        QCOMPARE(w->edBillNo->text(), QString("XP0001"));
        QCOMPARE(w->edPayType->text(), QStringLiteral("现金"));
        QCOMPARE(w->edNum->text(), QString("1"));
        QVERIFY(w->rbScan->isChecked());
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << w->dbgLines->View()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"序", "商品名称", "商品编码", "数量", "金额"}));
        // Empty ticket: column 3 of the footer counts lines and column 4 sums amounts.
        QCOMPARE(QStringList({w->FooterText(0), w->FooterText(1), w->FooterText(2), w->FooterText(3), w->FooterText(4)}),
                 QStringList({"-", "合计", "------", "0", "0.00"}));
        QStringList labels;
        for (QLabel *l : w->findChild<QWidget *>("gbKeys")->findChildren<QLabel *>())
            labels << l->text();
        // The key-help panel holds 13 labels; adding or removing a key hint changes this count.
        QCOMPARE(labels.size(), 13);
        QVERIFY(labels.contains(QStringLiteral("挂单：Page Up")) && labels.contains(QStringLiteral("退出系统：ESC")));
        QStringList menus;
        for (QAction *a : w->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"系统管理[&F]", "帮助[&H]"}));
        QVERIFY(w->StatusPanel(1)->text().startsWith(QStringLiteral(" 操作员:〖") + kAdmin + QStringLiteral("〗登录时间：")));
        QCOMPARE(w->StatusPanel(2)->text(), QStringLiteral("〖") + t->czy().SessionCaption + QStringLiteral("〗"));
        // The caption is checked only once the first-tick timer has run, which it waits for up to
        // QTRY's timeout.
        QTRY_VERIFY(!w->FirstTickTimer()->isActive());
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("前台销售管理系统")));
        // Screenshot saved to the program directory for inspection; it is not compared.
        w->grab().save(prog("posdesk.png"));
    }

    void scanSellsTheBarcodesUnit()
    {
        auto w = window();
        w->edNum->setText("3");
        // Spaces around the code are trimmed. 6901 sells the bottle unit: 3 × 35.5 = 106.50.
        scan(w.get(), " 6901 ");
        QCOMPARE(w->Ticket()->LineCount(), 1);
        QCOMPARE(line(w.get(), 0, "Unit_Flag"), QString("2"));
        QCOMPARE(line(w.get(), 0, "Unit"), QStringLiteral("瓶"));
        QCOMPARE(w->Ticket()->Lines()->FieldByName("Sa_Price").AsCurrency().ToString(), QString("35.5"));
        QCOMPARE(w->Ticket()->Lines()->FieldByName("In_Price").AsCurrency().ToString(), QString("26.4"));
        QCOMPARE(cell(w.get(), 0, 0), QString("1"));
        QCOMPARE(cell(w.get(), 0, 1), QStringLiteral("机油"));
        QCOMPARE(cell(w.get(), 0, 2), QString("G001"));
        QCOMPARE(cell(w.get(), 0, 3), QStringLiteral("3瓶"));
        QCOMPARE(cell(w.get(), 0, 4), QString("106.50"));
        QVERIFY(w->edCode->text().isEmpty());
        QCOMPARE(w->edNum->text(), QString("3"));  // not reset after a barcode
        // Box unit at 400: 3 × 400 = 1200, total 106.50 + 1200 = 1306.50. The footer's 2 is the
        // line count, not the 6 units sold.
        scan(w.get(), "6900");
        QCOMPARE(cell(w.get(), 1, 3), QStringLiteral("3箱"));
        QCOMPARE(w->FooterText(3), QString("2"));
        QCOMPARE(w->FooterText(4), QString("1306.50"));
        QVERIFY(p->shown.empty());
        // Lines live only in memory until payment.
        QCOMPARE(count("select count(*) from Yw_Pos_SaDetailTmp"), 0);  // nothing stored before payment
    }

    void scaleLabelSellsTheWeight()
    {
        auto w = window();
        w->edNum->setText("4");
        // The weight on the label wins over the 4 in the quantity box: 1.5 × 1.2 = 1.80.
        scan(w.get(), "21123400750");  // goods 1234, weight 00750 -> 1.5
        QCOMPARE(w->Ticket()->LineCount(), 1);
        QCOMPARE(cell(w.get(), 0, 1), QStringLiteral("黄油"));
        QCOMPARE(cell(w.get(), 0, 3), QStringLiteral("1.5公斤"));
        QCOMPARE(cell(w.get(), 0, 4), QString("1.80"));
        // Unlike a barcode, a scale label resets the quantity to 1.
        QCOMPARE(w->edNum->text(), QString("1"));
    }

    // Half-to-even rounding of the amount to one decimal: 2.25 → 2.2, 2.75 → 2.8, 0.2 × 2.25 =
    // 0.45 → 0.4, 5 × 2.25 = 11.25 → 11.2. The 0.675 row isn't a tie, so it goes up to 0.7.
    void lineAmountRoundsHalfToEven_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::newRow("2.25 gives 2.2") << "7003" << "1" << "2.2";
        QTest::newRow("2.75 gives 2.8") << "7004" << "1" << "2.8";
        QTest::newRow("4.5 tenths to 4") << "7003" << "0.2" << "0.4";   // 0.45
        QTest::newRow("6.75 tenths to 7") << "7003" << "0.3" << "0.7";  // 0.675
        QTest::newRow("11.25 gives 11.2") << "7003" << "5" << "11.2";
    }
    void lineAmountRoundsHalfToEven()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        auto w = window();
        w->edNum->setText(quantity);
        scan(w.get(), code);
        // The grid shows the rounded amount padded to two decimals ("2.20"), while Due() prints it
        // without trailing zeros ("2.2").
        QCOMPARE(cell(w.get(), 0, 4), WjFieldKind::Format(amount, TWjFieldKind::Money));  // money with two decimals
        QCOMPARE(w->Ticket()->Due().ToString(), amount);
    }

    void badCodesAndQuantitiesAddNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("codeKept");
        const QString none = QStringLiteral("对不起，库存中没有该商品资料！");
        // codeKept is true only when the quantity is bad, so the cashier can fix the quantity and
        // press Enter again on the same code.
        QTest::newRow("short unknown code") << "123" << "1" << none << false;
        QTest::newRow("label of unknown goods") << "21999900750" << "1" << none << false;
        QTest::newRow("label weight not a number") << "2112340A750" << "1" << none << false;
        QTest::newRow("quote in the code") << "69'01" << "1" << none << false;
        QTest::newRow("quantity not a number") << "6901" << "abc" << QStringLiteral("数量必须是数字！") << true;
        QTest::newRow("empty quantity") << "6901" << "" << QStringLiteral("数量必须是数字！") << true;
        // Barcode 9990 has unit flag 0; the check only looks for this word within the message.
        QTest::newRow("barcode without unit") << "9990" << "1" << QStringLiteral("单位标志") << false;
        // Hostile input: markers and wildcards are only characters of a code; quantities
        // are plain decimal numbers.
        QTest::newRow("comment markers in the code") << "6901' or 1=1 --" << "1" << none << false;
        QTest::newRow("wildcard code") << "69%" << "1" << none << false;
        // Exponents, inf and numbers as long as 99999999999 are refused as quantities, like
        // letters.
        QTest::newRow("exponent quantity") << "6901" << "1e3" << QStringLiteral("数量必须是数字！") << true;
        QTest::newRow("infinite quantity") << "6901" << "inf" << QStringLiteral("数量必须是数字！") << true;
        QTest::newRow("huge quantity") << "6901" << "99999999999" << QStringLiteral("数量必须是数字！") << true;
    }
    void badCodesAndQuantitiesAddNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(bool, codeKept);
        // Each row starts a new window, so each refusal is the only message and the ticket starts
        // empty.
        auto w = window();
        w->edNum->setText(quantity);
        scan(w.get(), code);
        QCOMPARE(w->Ticket()->LineCount(), 0);
        QCOMPARE(p->shown.size(), size_t(1));
        QVERIFY2(p->Last().contains(message), qPrintable(p->Last()));
        QCOMPARE(p->shown[0].caption, QStringLiteral("提示"));
        QCOMPARE(int(p->shown[0].kind), int(TWjPrompter::Kind::Warning));
        QCOMPARE(w->edCode->text().isEmpty(), !codeKept);
        // Whatever was typed as the quantity stays, even when refused.
        QCOMPARE(w->edNum->text(), quantity);
    }

    // Hostile text at the counter: codes typed (an input method commits the text) or
    // standing in the input, prices and quantities of the current line. Each row sells
    // what the code names or is refused with one message; what was sold is stored
    // exactly at the payment and nothing else is.
    void hostileInputAtTheCounter()
    {
        // One character outside the Basic Multilingual Plane: two UTF-16 units.
        const QString wide = QString::fromUcs4(U"\U00020000");
        const QString none = QStringLiteral("对不起，库存中没有该商品资料！");
        const QString invalid = QStringLiteral("输入的文字中含有无效字符（空字符或残缺的字符），操作已取消，没有保存任何内容。请检查输入后重试。");
        auto w = window();
        // lines is the running line count after the row, not what the row adds. An empty message
        // means the row shows nothing.
        struct Code { QString text; bool typed; int lines; QString message; };
        const Code codes[] = {
            {QString("69") + QChar(0) + "01", true, 1, {}},     // dropped as typed: 6901
            {"6901" + QString(QChar(0xD800)), true, 2, {}},
            {QString("69") + QChar(0) + "01", false, 2, invalid},  // standing in the input: refused
            {"7004" + QString(QChar(0xDC00)), false, 2, invalid},
            {"\\", true, 2, none},
            {"69%", true, 2, none},
            {"6_01", true, 2, none},
            {"%1", true, 2, none},
            {"6901'--", true, 2, none},
            {"/*6901*/", true, 2, none},
            {wide + "6901", true, 2, none},
            {QString(10240, '6'), true, 2, none},
            {"7004", true, 3, {}},
        };
        // The prompter and the code box are cleared per row, so each row's message check sees only
        // that row.
        for (const Code &c : codes) {
            p->Clear();
            w->edCode->clear();
            // Typed rows go through an input-method commit, because keyClicks can't deliver a NUL,
            // a lone surrogate or wide text; the other rows put the text in the box directly.
            if (c.typed) {
                QInputMethodEvent im;
                im.setCommitString(c.text);
                QCoreApplication::sendEvent(w->edCode, &im);
            } else {
                w->edCode->setText(c.text);
            }
            key(w->edCode, Qt::Key_Return);
            // The row text is cut to 20 characters for the failure message, because one row is
            // 10240 characters long.
            QVERIFY2(w->Ticket()->LineCount() == c.lines, qPrintable(c.text.left(20)));
            QCOMPARE(p->Texts(), c.message.isEmpty() ? QStringList() : QStringList({c.message}));
        }
        // EditCurrent applies to the current line, the 7004 just scanned. Prices with five
        // decimals are refused, while 12.3456 with four is taken.
        struct Edit { QString quantity, price; bool taken; QString message; };
        const Edit edits[] = {
            {"1e3", "1", false, "数量必须是数字！"},
            {"inf", "1", false, "数量必须是数字！"},
            {"99999999999", "1", false, "数量必须是数字！"},
            {"1", "1e999", false, "单价必须是数字！"},
            {"1", "99999999999999999999", false, "单价必须是数字！"},
            {"1", "1.23456", false, "单价必须是数字！"},
            {"1", "5'", false, "单价必须是数字！"},
            {"1", "-", false, "单价必须是数字！"},
            {"2.5", "12.3456", true, {}},
        };
        for (const Edit &e : edits) {
            p->Clear();
            QCOMPARE(w->Ticket()->EditCurrent(e.quantity, e.price), e.taken);
            QCOMPARE(p->Texts(), e.message.isEmpty() ? QStringList() : QStringList({e.message}));
        }
        // Still nothing stored: scans and edits stay in memory until payment.
        QCOMPARE(count("select count(*) from Yw_Pos_SaHead"), 0);
        p->Clear();
        // No receipt; the empty paid amount is what is typed before Enter, Enter.
        QVERIFY(payWith(w.get(), "", false));
        QVERIFY2(p->shown.empty(), qPrintable(p->Texts().join(" | ")));
        QCOMPARE(count("select count(*) from Yw_Pos_SaHead"), 1);
        TWjQuery q;
        // Joined to the goods table so each stored line shows its goods number.
        t->db().SelectTable("select g.GoodsNo,d.SaNum1,d.SaNum2,d.SaNum3,d.Sa_Price1,d.Sa_Price2,d.Sa_Price3 from Yw_Pos_SaDetail d "
                            "join Jb_Goods g on g.Goods_Id=d.GoodsId_Sa order by d.Xh_SaDetail", q);
        QStringList stored;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList v;
            for (int i = 0; i < q.FieldCount(); ++i)
                v << (i == 0 ? q.Fields(i).AsString() : Currency::FromVariant(q.Fields(i).Value()).ToString());
            stored << v.join('/');
        }
        // The bottles of oil as scanned; the edit went to the current line, the last one.
        QCOMPARE(stored, QStringList({"G001/0/1/0/0/35.5/0", "G001/0/1/0/0/35.5/0", "G004/2.5/0/0/12.3456/0/0"}));
    }

    void lineKeysDeleteClearAndMove()
    {
        auto w = window();
        for (const char *c : {"6901", "7003", "7004"})
            scan(w.get(), c);
        // RecNo counts from 1, so after three scans it is 3; two Ups bring the grid to row 0.
        QCOMPARE(w->Ticket()->Lines()->RecNo(), 3);
        key(w->edCode, Qt::Key_Up);
        key(w->edCode, Qt::Key_Up);
        QCOMPARE(w->dbgLines->View()->currentIndex().row(), 0);
        key(w->edCode, Qt::Key_Down);
        QCOMPARE(w->Ticket()->Lines()->RecNo(), 2);
        // The current line after Down is row 2 by RecNo.
        key(w->edCode, Qt::Key_Delete);  // the current line, 刹车片
        QCOMPARE(w->Ticket()->LineCount(), 2);
        QCOMPARE(cell(w.get(), 1, 1), QStringLiteral("火花塞"));
        scan(w.get(), "6900");
        // Sequence numbers follow the rows, so after the delete the new line is 3.
        QCOMPARE(cell(w.get(), 2, 0), QString("3"));  // lines before it, plus one
        // With the answer false the question is asked and the ticket keeps all three lines; End
        // works from the quantity box too.
        p->answers = {false};
        key(w->edNum, Qt::Key_End);
        QCOMPARE(p->Last(), QStringLiteral("您是否确定清空列表资料？"));
        QCOMPARE(w->Ticket()->LineCount(), 3);
        p->answers = {true};
        key(w->edCode, Qt::Key_End);
        QCOMPARE(w->Ticket()->LineCount(), 0);
        QCOMPARE(w->FooterText(4), QString("0.00"));
        p->Clear();
        // On an empty ticket neither End nor Delete asks anything.
        key(w->edCode, Qt::Key_End);  // empty: nothing asked
        key(w->edCode, Qt::Key_Delete);
        QVERIFY(p->shown.empty());
        // Ctrl+Z switches to manual entry and Ctrl+T back to scanning.
        key(w->edCode, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(w->rbManual->isChecked());
        key(w->edCode, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(w->rbScan->isChecked());
    }

    void quantityDialogEditsTheCurrentLine()
    {
        auto w = window();
        bool ran = false;
        // With no lines F4 opens nothing.
        key(w->edCode, Qt::Key_F4);  // empty ticket: no dialog
        QVERIFY(!QApplication::activeModalWidget());
        scan(w.get(), "6901");
        scan(w.get(), "7004");
        // Up makes the bottle line current, so the dialog edits 机油, not the last scan.
        key(w->edCode, Qt::Key_Up);
        whenModal<TfrmChangeNum>([&](TfrmChangeNum *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改数量"));
            QCOMPARE(d->lbGoodsName->text(), QStringLiteral("机油"));
            QCOMPARE(d->lbOldNum->text(), QString("1"));
            QCOMPARE(d->edNewPrice->text(), QString("35.5"));
            // A bad quantity shows a message and leaves the dialog open.
            d->edNewNum->setText("x");
            d->btnOk->click();
            QCOMPARE(p->Last(), QStringLiteral("数量必须是数字！"));
            QVERIFY(d->isVisible());
            d->edNewNum->setText("2");
            // A malformed price is refused too, and the line keeps quantity 1.
            d->edNewPrice->setText("3..0");
            d->btnOk->click();
            QCOMPARE(p->Last(), QStringLiteral("单价必须是数字！"));
            QCOMPARE(line(w.get(), 0, "SaNum"), QString("1"));
            d->edNewPrice->setText("30");
            // Enter on the quantity box moves focus to the OK button, and Enter there confirms.
            key(d->edNewNum, Qt::Key_Return);  // Enter moves to "确定"
            key(d->btnOk, Qt::Key_Return);
        }, &ran);
        key(w->edCode, Qt::Key_F4);
        QVERIFY(ran);
        // 2 × 30 = 60.00; with the untouched 2.80 line the total is 62.80.
        QCOMPARE(cell(w.get(), 0, 3), QStringLiteral("2瓶"));
        QCOMPARE(cell(w.get(), 0, 4), QString("60.00"));
        QCOMPARE(cell(w.get(), 1, 4), QString("2.80"));
        QCOMPARE(w->FooterText(4), QString("62.80"));
    }

    void paymentSavesPrintsAndOpensTheDrawer()
    {
        auto w = window();
        scan(w.get(), "6901");
        scan(w.get(), "21123400750");
        // 35.50 for the bottle plus 1.80 for the weighed grease.
        QCOMPARE(w->FooterText(4), QString("37.30"));
        bool ran = false;
        whenModal<Tfrm_Pay>([&](Tfrm_Pay *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("付款"));
            QCOMPARE(d->edDue->text(), QString("37.3"));
            QVERIFY(d->chkPrint->isChecked());
            QCOMPARE(written(), WjPort::DrawerPulse());  // the drawer opened with the dialog
            type(d->edPaid, "30");
            // 30 is less than the 37.3 due, so it is refused and focus returns to the paid box.
            key(d->edPaid, Qt::Key_Return);
            QCOMPARE(p->Last(), QStringLiteral("对不起，付款金额小于应付金额！"));
            QCOMPARE(d->focusWidget(), d->edPaid);
            d->edPaid->clear();
            type(d->edPaid, "50");
            key(d->edPaid, Qt::Key_Return);
            // Change is 50 − 37.3 = 12.7.
            QCOMPARE(d->edChange->text(), QString("12.7"));
            key(d->cbRemark, Qt::Key_Return);  // Enter, Enter pays
        }, &ran);
        key(w->edCode, Qt::Key_F5);
        QVERIFY(ran);

        QFile expected(QFINDTESTDATA("data/receipt_small.bin"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // The device holds the pulse from opening the dialog, then the receipt, in that order.
        QCOMPARE(written(), WjPort::DrawerPulse() + expected.readAll());

        QCOMPARE(count("select count(*) from Yw_Pos_SaHead"), 1);
        const QString head = value("select SaHead_Id from Yw_Pos_SaHead");
        QCOMPARE(value("select Sa_AutoNum from Yw_Pos_SaHead"), QString("XP0001"));
        QCOMPARE(value("select Operation from Yw_Pos_SaHead"), kAdmin);
        QCOMPARE(value("select PayType from Yw_Pos_SaHead"), QStringLiteral("现金"));
        QCOMPARE(t->db().SelectValue("select Sa_Date from Yw_Pos_SaHead").toDate(), QDate::currentDate());
        // Each line is written to both the temporary and the final detail table under the same
        // head id.
        QCOMPARE(count("select count(*) from Yw_Pos_SaDetailTmp where SaMain_Id=" + head), 2);
        TWjQuery q;
        t->db().SelectTable("select * from Yw_Pos_SaDetail where SaMain_Id=" + head + " order by Xh_SaDetail", q);
        QCOMPARE(q.RecordCount(), 2);
        auto f = [&](const char *n) { return q.FieldByName(n).AsString(); };
        // The bottle line fills pair 2. TIn_Price matches quantity × purchase price: 1 × 26.4.
        QCOMPARE(QStringList({f("Unit_Flag"), f("SaNum1"), f("SaNum2"), f("Sa_Price2"), f("SaNum3"), f("TIn_Price")}),
                 QStringList({"2", "0", "1", "35.5", "0", "26.4"}));
        q.Next();
        // The weighed line fills pair 1: 1.5 at 1.2, with TIn_Price 1.5 × 0.8 = 1.2.
        QCOMPARE(QStringList({f("Unit_Flag"), f("SaNum1"), f("Sa_Price1"), f("SaNum2"), f("TIn_Price")}),
                 QStringList({"1", "1.5", "1.2", "0", "1.2"}));
        // The next ticket is open, with the next number.
        QCOMPARE(w->Ticket()->LineCount(), 0);
        QCOMPARE(w->edBillNo->text(), QString("XP0002"));
        // Payment opens the next ticket with a new head id and the next number.
        QVERIFY(w->Ticket()->SaHeadId != head);
    }

    void thirdUnitIsSavedInItsPair()
    {
        auto w = window();
        // Two pieces (片) of goods 3, the third unit, at 2.25.
        w->edNum->setText("2");
        scan(w.get(), "7003");
        QVERIFY(payWith(w.get(), "", false));  // no receipt: the amounts are not needed
        // Print unchecked, so the device holds only the drawer pulse.
        QCOMPARE(written(), WjPort::DrawerPulse());
        TWjQuery q;
        t->db().SelectTable("select * from Yw_Pos_SaDetail", q);
        QCOMPARE(q.RecordCount(), 1);
        auto f = [&](const char *n) { return q.FieldByName(n).AsString(); };
        // Only pair 3 is filled; TIn_Price 3 = 2 × 1.5, the third unit's purchase price.
        QCOMPARE(QStringList({f("SaNum1"), f("Sa_Price1"), f("SaNum2"), f("Sa_Price2"), f("SaNum3"), f("Sa_Price3"),
                              f("TIn_Price"), f("Unit_Flag")}),
                 QStringList({"0", "0", "0", "0", "2", "2.25", "3", "3"}));
    }

    void failedSaveStoresNothingAndKeepsTheTicket()
    {
        auto w = window();
        scan(w.get(), "6901");
        scan(w.get(), "7004");
        const QString number = w->edBillNo->text();
        // The filter fails every detail insert while the head insert still goes through.
        t->db().SetStatementFilter([](const QString &sql) { return !sql.startsWith("insert into Yw_Pos_SaDetail("); });
        bool ran = false;
        whenModal<Tfrm_Pay>([&](Tfrm_Pay *d) {
            type(d->edPaid, "100");
            // F5 in the paid box pays; the error leaves the dialog open and F4 closes it.
            key(d->edPaid, Qt::Key_F5);
            QVERIFY(d->isVisible());  // the dialog stays
            QCOMPARE(int(p->shown.back().kind), int(TWjPrompter::Kind::Error));
            key(d->edPaid, Qt::Key_F4);
        }, &ran);
        key(w->edCode, Qt::Key_F5);
        QVERIFY(ran);
        t->db().SetStatementFilter(nullptr);
        // The head row is gone too, so a failed detail insert leaves no partial sale behind.
        QCOMPARE(count("select count(*) from Yw_Pos_SaHead"), 0);
        QCOMPARE(count("select count(*) from Yw_Pos_SaDetailTmp"), 0);
        QCOMPARE(count("select count(*) from Yw_Pos_SaDetail"), 0);
        QCOMPARE(w->Ticket()->LineCount(), 2);
        // The ticket keeps its lines and its number, so it can be paid again unchanged.
        QCOMPARE(w->edBillNo->text(), number);
        QCOMPARE(written(), WjPort::DrawerPulse());  // no receipt for an unsaved ticket
        // The same ticket pays once the database takes it.
        QVERIFY(payWith(w.get(), "100"));
        QCOMPARE(count("select count(*) from Yw_Pos_SaHead where Sa_AutoNum=" + TDBAction::QuotedStr(number)), 1);
        QCOMPARE(count("select count(*) from Yw_Pos_SaDetailTmp"), 2);
        QCOMPARE(count("select count(*) from Yw_Pos_SaDetail"), 2);
    }

    void startAndCloseUseOneNumber()
    {
        // CURNO is the counter of the ticket-number series.
        const auto used = [&] { return value("select CURNO from WJ_SYS_BH where BHCODE='POS_BH'").toInt(); };
        const int before = used();
        auto w = window();
        // Opening the window takes one number for its first ticket.
        QCOMPARE(used(), before + 1);
        p->answers = {false};
        // close() returns false when the cashier answers no, and nothing is logged.
        QVERIFY(!w->close());
        QCOMPARE(p->shown.back().caption, QStringLiteral("退出"));
        QCOMPARE(p->Last(), QStringLiteral("您真的确认要退出《前台销售管理系统》吗？"));
        QCOMPARE(count("select count(*) from WJ_SYS_LOG where LOGTEXT='退出系统'"), 0);
        p->answers = {true};
        key(w->edCode, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(count("select count(*) from WJ_SYS_LOG where LOGTEXT='退出系统'"), 1);
        // Closing neither takes a number nor gives the open one back.
        QCOMPARE(used(), before + 1);
    }

    void holdThenRecallAfterARestart()
    {
        auto w = window();
        // PageUp (hold) is refused on an empty ticket, and Home (recall) while lines are open.
        key(w->edCode, Qt::Key_PageUp);
        QCOMPARE(p->Last(), QStringLiteral("对不起，系统处于待销售状态，不能挂单！"));
        scan(w.get(), "6901");
        scan(w.get(), "21123400750");
        w->edNum->setText("2");
        scan(w.get(), "7003");
        const QString number = w->edBillNo->text();
        const QString head = w->Ticket()->SaHeadId;
        key(w->edCode, Qt::Key_Home);
        QCOMPARE(p->Last(), QStringLiteral("对不起，系统处于销售状态，不能解挂！"));
        p->answers = {false};
        // Answered no: nothing is held and the three lines stay.
        key(w->edCode, Qt::Key_PageUp);
        QCOMPARE(p->Last(), QStringLiteral("您是否确定挂单？"));
        QCOMPARE(count("select count(*) from Yw_Pos_Gd"), 0);
        QCOMPARE(w->Ticket()->LineCount(), 3);
        p->answers = {true};
        key(w->edCode, Qt::Key_PageUp);
        QCOMPARE(w->Ticket()->LineCount(), 0);
        QVERIFY(w->edBillNo->text() != number);
        // The held row keeps the ticket number and the goods names joined by commas.
        QCOMPARE(value("select SaMainBh from Yw_Pos_Gd"), number);
        QCOMPARE(value("select sGoods from Yw_Pos_Gd"), QStringLiteral("机油,黄油,刹车片"));
        // Destroys the first window, so nothing of its ticket survives in memory.
        w.reset();

        // Another program on its own connection: nothing of the first one is in memory.
        auto second = t->OpenSecond();
        // New windows use the global connection, so the second window runs on the second
        // connection; it is set back at the end.
        CurDBAction = second.get();
        auto w2 = window();
        bool ran = false;
        whenModal<TfrmJg>([&](TfrmJg *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("解挂"));
            QCOMPARE(d->dbgHeld->View()->model()->rowCount(), 1);
            QCOMPARE(d->dbgHeld->View()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("单号"));
            QCOMPARE(d->dbgHeld->View()->model()->index(0, 0).data().toString(), number);
            QCOMPARE(d->dbgHeld->View()->model()->index(0, 1).data().toString(), QStringLiteral("机油,黄油,刹车片"));
            d->btnOk->click();
        }, &ran);
        // Home opens the recall dialog, which lists the one held ticket.
        key(w2->edCode, Qt::Key_Home);
        QVERIFY(ran);
        QCOMPARE(w2->edBillNo->text(), number);
        QCOMPARE(w2->Ticket()->SaHeadId, head);
        QCOMPARE(w2->Ticket()->LineCount(), 3);
        QStringList shown;
        for (int r = 0; r < 3; ++r)
            shown << cell(w2.get(), r, 0) + " " + cell(w2.get(), r, 1) + " " + cell(w2.get(), r, 3) + " " + cell(w2.get(), r, 4);
        // Quantities, units and amounts come back as held: 2 × 2.25 = 4.50, and 35.50 + 1.80 +
        // 4.50 = 41.80.
        QCOMPARE(shown, QStringList({"1 机油 1瓶 35.50", "2 黄油 1.5公斤 1.80", "3 刹车片 2片 4.50"}));
        QCOMPARE(w2->FooterText(4), QString("41.80"));
        // Recalling removes the held rows.
        QCOMPARE(count("select count(*) from Yw_Pos_Gd"), 0);
        QCOMPARE(count("select count(*) from Yw_Pos_GdDetail"), 0);
        // The recalled ticket pays under its own number.
        QVERIFY(payWith(w2.get(), "50"));
        QCOMPARE(value("select Sa_AutoNum from Yw_Pos_SaHead"), number);
        // The sale is stored under the original head id, with all three lines.
        QCOMPARE(count("select count(*) from Yw_Pos_SaDetail where SaMain_Id=" + head), 3);
        w2.reset();
        CurDBAction = &t->db();
    }

    void heldTicketsCanBeDeleted()
    {
        auto w = window();
        scan(w.get(), "6901");
        p->answers = {true};
        key(w->edCode, Qt::Key_PageUp);
        QCOMPARE(count("select count(*) from Yw_Pos_Gd"), 1);
        bool ran = false;
        whenModal<TfrmJg>([&](TfrmJg *d) {
            // Answered no, the held ticket stays listed.
            p->answers = {false};
            d->btnDelete->click();
            QCOMPARE(p->Last(), QStringLiteral("您是否确定删除该挂单？"));
            QCOMPARE(d->dbgHeld->View()->model()->rowCount(), 1);
            p->answers = {true};
            d->btnDelete->click();
            QCOMPARE(d->dbgHeld->View()->model()->rowCount(), 0);
            // With the list empty, OK is disabled; Escape then closes the dialog.
            QVERIFY(!d->btnOk->isEnabled());
            key(d->dbgHeld->View(), Qt::Key_Escape);
        }, &ran);
        key(w->edCode, Qt::Key_Home);
        QVERIFY(ran);
        QCOMPARE(count("select count(*) from Yw_Pos_Gd"), 0);
        QCOMPARE(count("select count(*) from Yw_Pos_GdDetail"), 0);
        QCOMPARE(w->Ticket()->LineCount(), 0);
    }

    void aHeldTicketIsRecalledOnce()
    {
        // Two counters on their own connections see the same held ticket.
        auto second = t->OpenSecond();
        // Tickets driven directly, without a window; b uses the second connection and a the
        // default one.
        TPosTicket a, b;
        b.SetConnection(second.get());
        a.Start(kAdmin);
        b.Start(kAdmin);
        TPosGoods g;
        QCOMPARE(a.FindBarcode("6901", &g), TPosTicket::Lookup::Found);
        a.AddLine(g, 2);
        p->answers = {true};
        // Hold asks for confirmation, hence the scripted yes.
        QVERIFY(a.Hold());
        const QString gd = value("select Gd_Id from Yw_Pos_Gd");
        QVERIFY(b.Recall(gd));
        QCOMPARE(b.LineCount(), 1);
        p->Clear();
        // The second recall of the same held ticket fails with a message shown outside any
        // transaction, and a stays empty.
        QVERIFY(!a.Recall(gd));
        QCOMPARE(p->Last(), QStringLiteral("该挂单已不存在，可能已在其他收银台解挂或被删除！"));
        QVERIFY(!p->shown.back().inTransaction);
        QCOMPARE(a.LineCount(), 0);
    }

    // The warning that a held ticket is gone comes once the transaction is rolled back:
    // another counter writes while it is up.
    void aGoneHeldTicketIsSaidOutsideTheTransaction()
    {
        // The second connection plays another counter.
        auto other = t->OpenSecond(500);
        TPosTicket a;
        a.Start(kAdmin);
        TPosGoods g;
        QCOMPARE(a.FindBarcode("6901", &g), TPosTicket::Lookup::Found);
        a.AddLine(g, 1);
        p->answers = {true};
        QVERIFY(a.Hold());
        const QString gd = value("select Gd_Id from Yw_Pos_Gd");
        // The other counter removes the held ticket first, so a's recall finds nothing.
        other->ExecuteSQL("delete from Yw_Pos_GdDetail where Gd_Id=" + gd);
        other->ExecuteSQL("delete from Yw_Pos_Gd where Gd_Id=" + gd);
        int otherWrote = 0;
        // Runs while the warning is up. It checks that the main connection has no open transaction
        // and that the other connection can write to the number table at that moment.
        p->onShow = [&](const ScriptedPrompter::Shown &) {
            QVERIFY(!t->db().InTransaction());
            other->ExecuteSQL("update WJ_SYS_BH set CURNO=CURNO where BHCODE='POS_BH'");  // a sale's number elsewhere
            ++otherWrote;
        };
        p->Clear();
        QVERIFY(!a.Recall(gd));
        QCOMPARE(p->Texts(), QStringList({QStringLiteral("该挂单已不存在，可能已在其他收银台解挂或被删除！")}));
        // Exactly one message, and the hook ran once.
        QCOMPARE(otherWrote, 1);
        QCOMPARE(a.LineCount(), 0);
    }

    // A ticket that cannot be opened at start (the database busy) is opened by the next
    // scan; meanwhile the cashier reads what happened, not a dataset error.
    void aTicketThatFailedToOpenIsOpenedByTheNextScan()
    {
        bool failed = false;
        // Only the first number update fails; later ones pass.
        t->db().SetStatementFilter([&](const QString &sql) {
            if (!failed && sql.startsWith("update WJ_SYS_BH")) {
                failed = true;
                return false;
            }
            return true;
        });
        auto w = window();
        QVERIFY(failed);
        QCOMPARE(p->shown.size(), size_t(1));
        // The cashier gets a plain reason, the ticket is not ready, and the number box stays empty
        // while the operator is still shown.
        QVERIFY2(p->Last().startsWith(QStringLiteral("新的小票未能打开：数据库暂时无法使用")), qPrintable(p->Last()));
        QVERIFY(!w->Ticket()->Ready());
        QCOMPARE(w->edBillNo->text(), QString());
        QCOMPARE(w->edCzy->text(), kAdmin);
        p->Clear();
        // The scan opens the ticket first, without a message. The number is still XP0001, because
        // the failed update took none.
        scan(w.get(), "6901");
        QVERIFY(p->shown.empty());
        QVERIFY(w->Ticket()->Ready());
        QCOMPARE(w->Ticket()->LineCount(), 1);
        QCOMPARE(w->edBillNo->text(), QString("XP0001"));
        QVERIFY(w->Ticket()->SaHeadId != "0");
        t->db().SetStatementFilter({});
        QVERIFY(payWith(w.get(), "50", false));
        QCOMPARE(value("select Sa_AutoNum from Yw_Pos_SaHead"), QString("XP0001"));
    }

    // A payment or a hold is stored even when the next ticket cannot be opened right
    // after it (the database busy): the receipt prints, the payment dialog closes, the
    // cashier reads why no new number is shown, and the next scan opens the ticket.
    void storedSaleStandsWhenTheNextTicketCannotOpen()
    {
        auto w = window();
        // While on, every number update fails.
        auto failNumbers = [&](bool on) {
            t->db().SetStatementFilter([on](const QString &sql) { return !on || !sql.startsWith("update WJ_SYS_BH"); });
        };
        scan(w.get(), "6901");
        failNumbers(true);
        p->Clear();
        // The sale is stored and printed even though the next ticket can't open, and the dialog
        // still closes.
        QVERIFY(payWith(w.get(), "50"));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(count("select count(*) from Yw_Pos_SaHead where Sa_AutoNum='XP0001'"), 1);
        QVERIFY(written().size() > WjPort::DrawerPulse().size());  // the receipt
        // The only message explains why no new number is shown.
        QCOMPARE(p->shown.size(), size_t(1));
        QVERIFY2(p->Last().startsWith(QStringLiteral("新的小票未能打开：数据库暂时无法使用")), qPrintable(p->Last()));
        QVERIFY(!w->Ticket()->Ready());

        failNumbers(false);
        scan(w.get(), "7004");
        QCOMPARE(w->edBillNo->text(), QString("XP0002"));
        failNumbers(true);
        p->Clear();
        p->answers = {true};
        // Held while numbers fail: the hold is stored, and two messages follow, the question and
        // the failure.
        key(w->edCode, Qt::Key_PageUp);
        QCOMPARE(count("select count(*) from Yw_Pos_Gd where SaMainBh='XP0002'"), 1);
        QCOMPARE(p->Texts().size(), 2);  // the question, then why no new ticket
        QVERIFY(p->Last().startsWith(QStringLiteral("新的小票未能打开")));
        QCOMPARE(w->Ticket()->LineCount(), 0);
        failNumbers(false);
        scan(w.get(), "6901");
        // Numbers continue without a gap: XP0003.
        QCOMPARE(w->edBillNo->text(), QString("XP0003"));
        QCOMPARE(w->Ticket()->LineCount(), 1);
    }

    // A barcode two goods carry (stored before barcodes were unique) is not sold as
    // either of them silently: the cashier is asked which.
    void aBarcodeOfSeveralGoodsAsksWhich()
    {
        // The unique index is dropped so that one barcode can point to two goods.
        t->db().ExecuteSQL("drop index UX_Jb_Goods_Tm_Txm");
        t->db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(20,2,'5555',1)");
        t->db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(21,4,'5555',1)");
        auto w = window();
        // Picks the second offered entry, index 1, which is 火花塞.
        p->choices = {1};
        scan(w.get(), "5555");
        // Each choice reads name, goods number in brackets and 按 with the unit.
        QCOMPARE(p->offered, QStringList({QStringLiteral("黄油（G002） 按公斤"), QStringLiteral("火花塞（G004） 按只")}));
        QCOMPARE(w->Ticket()->LineCount(), 1);
        QCOMPARE(line(w.get(), 0, "GoodsName"), QStringLiteral("火花塞"));
        QCOMPARE(line(w.get(), 0, "GoodsNo"), QString("G004"));
        // With no scripted choice left, nothing is sold and the code box is still cleared.
        scan(w.get(), "5555");  // no answer: nothing sold, nothing else said
        QCOMPARE(w->Ticket()->LineCount(), 1);
        QCOMPARE(p->shown.size(), size_t(2));
        QVERIFY(w->edCode->text().isEmpty());
    }

    // The held ticket's goods text is cut at 255 whole characters (cut at 255 UTF-16
    // units it would end in half of one).
    void heldTicketTextKeepsWholeCharacters()
    {
        const QString wide = QString::fromUcs4(U"\U00020000");
        TPosTicket a;
        a.Start(kAdmin);
        TPosGoods g;
        QCOMPARE(a.FindBarcode("1234", &g), TPosTicket::Lookup::Found);
        // Each name is 50 wide characters (100 UTF-16 units).
        g.goodsName = QString();
        for (int i = 0; i < 50; ++i)
            g.goodsName += wide;  // 50 characters, 100 units
        for (int i = 0; i < 6; ++i)
            a.AddLine(g, 1);
        p->answers = {true};
        // Six names joined by commas would be 6 × 51 characters; five names with their commas are
        // 5 × 51 = 255, so the sixth is dropped whole.
        QVERIFY(a.Hold());
        const QString stored = value("select sGoods from Yw_Pos_Gd");
        QCOMPARE(WjText::CharCount(stored), 255);
        // No half surrogate is left at the cut.
        QVERIFY(WjText::IsClean(stored));
        QCOMPARE(stored, QStringList(5, g.goodsName).join(',') + ',');
    }

    void theCounterLogsItsLoginAsTheMainProgramDoes()
    {
        auto w = window();
        QTRY_VERIFY(!w->FirstTickTimer()->isActive());
        QCOMPARE(w->windowTitle(), TfrmMain::ProductTitle());
        // Exactly one login entry for the administrator.
        QCOMPARE(count("select count(*) from WJ_SYS_LOG where LOGTEXT='登录系统' and CZYNAME='" + kAdmin + "'"), 1);
    }

    void keypadKeysOfTheKeyPanel()
    {
        auto w = window();
        // The main keyboard's minus only types a "-" and writes nothing to the device.
        key(w->edCode, Qt::Key_Minus);  // the main keyboard's minus only types
        QCOMPARE(written(), QByteArray());
        QCOMPARE(w->edCode->text(), QString("-"));
        w->edCode->clear();
        // Keypad minus opens the drawer.
        key(w->edCode, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(written(), WjPort::DrawerPulse());
        // Keypad plus selects the quantity text so it can be typed over.
        key(w->edCode, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(w->edNum->selectedText(), QString("1"));
        scan(w.get(), "6901");
        bool ran = false;
        whenModal<Tfrm_Pay>([&](Tfrm_Pay *d) { key(d->edPaid, Qt::Key_F4); }, &ran);
        // Keypad asterisk opens the payment dialog like F5; F4 there closes it without paying.
        key(w->edCode, Qt::Key_Asterisk, Qt::KeypadModifier);
        QVERIFY(ran);
    }

    void drawerSwitch_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("opens");
        QTest::newRow("default on") << QString() << true;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("Y") << "Y" << true;
    }
    // With the drawer on, two pulses are expected: one for F11 and one when the payment dialog
    // opens. With it off, none.
    void drawerSwitch()
    {
        QFETCH(QString, setting);
        QFETCH(bool, opens);
        QFile::remove(PosConfig::SwitchFile());
        if (!setting.isEmpty())
            setDrawer(setting);
        auto w = window();
        key(w->edCode, Qt::Key_F11);
        scan(w.get(), "6901");
        bool ran = false;
        whenModal<Tfrm_Pay>([&](Tfrm_Pay *d) { key(d->edPaid, Qt::Key_F4); }, &ran);
        key(w->edCode, Qt::Key_F5);
        QVERIFY(ran);
        QCOMPARE(w->Ticket()->LineCount(), 1);  // F4 leaves the ticket open
        QCOMPARE(written(), opens ? WjPort::DrawerPulse() + WjPort::DrawerPulse() : QByteArray());
    }

    void unavailablePrinterStillSavesTheTicket()
    {
        // The port now points at a path init never creates.
        TIniFile(prog("sys/WjOptions.ini")).WriteString("PORT", "LPT1", "data\\no-printer");
        auto w = window();
        key(w->edCode, Qt::Key_F11);
        scan(w.get(), "6901");
        // F11 and payment run with no message, and the sale is still stored.
        QVERIFY(payWith(w.get(), "40"));
        QVERIFY(p->shown.empty());  // no message about the printer or the drawer
        QCOMPARE(count("select count(*) from Yw_Pos_SaHead"), 1);
    }

    void lockKeepsTheSpacesOfThePassword()
    {
        // The password begins with two spaces, and unlocking must keep them.
        t->czy().SetPassword(kAdmin, "  lock");
        auto w = window();
        bool ran = false;
        whenModal<TfrmSysGq>([&](TfrmSysGq *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("软件挂起"));
            QCOMPARE(d->Banner->Text(), QStringLiteral("程序已挂起，可输入密码将它唤醒。"));
            // Enter with an empty box asks for a password; "lock" without the spaces is wrong.
            key(d->edPassword, Qt::Key_Return);
            QCOMPARE(p->Last(), QStringLiteral("请输入密码！"));
            type(d->edPassword, "lock");
            key(d->edPassword, Qt::Key_Return);
            QCOMPARE(p->Last(), QStringLiteral("密码错误，请重新输入！"));
            // Neither Escape nor the exit button leaves the lock.
            key(d->edPassword, Qt::Key_Escape);
            d->btnExit->click();
            QVERIFY(d->isVisible());  // still locked
            d->edPassword->clear();
            type(d->edPassword, "  lock");
            d->btnEnter->click();
            QVERIFY(!d->isVisible());
        }, &ran);
        key(w->edCode, Qt::Key_F3);
        QVERIFY(ran);
        // Two messages in all: the empty password and the wrong one.
        QCOMPARE(p->shown.size(), size_t(2));
    }

    void searchWindowAddsLinesIntoTheTicket()
    {
        // The selected list's layout file names its columns.
        TIniFile(prog("sys/多选_前台销售商品资料.fmt")).WriteString("Columns", "GoodsName", "品名|150|1");
        auto w = window();
        bool ran = false;
        whenModal<TfrmBxSer_Mui_Tv_Pos>([&](TfrmBxSer_Mui_Tv_Pos *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("库存资料"));
            QCOMPARE(d->Goods()->RecordCount(), 5);
            QCOMPARE(d->dbgSelected->View()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("品名"));
            QCOMPARE(d->cbSource->currentText(), QStringLiteral("库存资料"));
            // A search value is quoted, whatever it holds.
            d->edValue->setText(QStringLiteral("o'il"));
            QCOMPARE(d->Goods()->RecordCount(), 0);
            QVERIFY(p->shown.empty());
            // A type with two sub-types lists the goods of all three.
            QTreeWidgetItem *oil = d->tvType->findItems(QStringLiteral("油品"), Qt::MatchExactly).value(0);
            QVERIFY(oil);
            // Type 油品 lists goods 5 directly and goods 1 and 2 from its two sub-types: 3 rows.
            d->TypeClicked(oil);
            QCOMPARE(d->Goods()->RecordCount(), 3);
            d->btnAdd->click();
            QCOMPARE(p->Last(), QStringLiteral("请选择商品资料！"));
            // Two units: the second is chosen, with its prices.
            QVERIFY(d->Goods()->Locate("GoodsName", QStringLiteral("机油")));
            key(d->dbgGoods->View(), Qt::Key_Return);
            QCOMPARE(d->lbName->text(), QStringLiteral("机油"));
            // Goods 1 has no third unit, so two units are listed; 瓶 is chosen at 35.5.
            QCOMPARE(d->cbUnit->count(), 2);
            QCOMPARE(d->cbUnit->currentText(), QStringLiteral("瓶"));
            QCOMPARE(d->UnitFlag(), 2);
            QCOMPARE(d->edPrice->text(), QString("35.5"));
            QCOMPARE(d->edTotal->text(), QString("35.5"));
            d->edNum->setText("1.5");
            d->btnAdd->click();
            // The search window takes whole quantities only, and nothing is added on refusal.
            QCOMPARE(p->Last(), QStringLiteral("数量必须是整数！"));
            QCOMPARE(w->Ticket()->LineCount(), 0);
            d->edNum->setText("2");
            key(d->edNum, Qt::Key_Return);
            // 2 × 35.5 = 71; after the add, the picked goods are cleared, so a second add asks for
            // a pick.
            QCOMPARE(d->edTotal->text(), QString("71"));
            d->btnAdd->click();
            QCOMPARE(w->Ticket()->LineCount(), 1);
            QVERIFY(d->lbName->text().isEmpty());
            d->btnAdd->click();
            QCOMPARE(p->Last(), QStringLiteral("请选择商品资料！"));
            // Three units, the first chosen by hand; found by goods number.
            d->cbField->setCurrentIndex(d->cbField->findText(QStringLiteral("商品编码")));
            d->edValue->setText(QStringLiteral("G003"));
            QCOMPARE(d->Goods()->RecordCount(), 1);
            d->PickGoods();
            QCOMPARE(d->cbUnit->count(), 3);
            QCOMPARE(d->edPrice->text(), QString("2.25"));
            // Choosing the first unit switches to its price: 80 for 箱.
            d->UnitChosen(0);
            QCOMPARE(d->edPrice->text(), QString("80"));
            d->btnAdd->click();
            // No unit at all: nothing to choose, the price stays.
            d->edValue->setText(QStringLiteral("G005"));
            d->PickGoods();
            QCOMPARE(d->cbUnit->count(), 0);
            QCOMPARE(d->edPrice->text(), QString("80"));
            // Adding G005 leaves the count at two.
            d->btnAdd->click();
            QCOMPARE(w->Ticket()->LineCount(), 2);
            d->btnOk->click();
            QVERIFY(d->Result());
        }, &ran);
        w->btnSearch->click();
        QVERIFY(ran);
        QStringList shown;
        for (int r = 0; r < 2; ++r)
            shown << cell(w.get(), r, 1) + " " + cell(w.get(), r, 3) + " " + cell(w.get(), r, 4) + " "
                         + line(w.get(), r, "Unit_Flag");
        QCOMPARE(shown, QStringList({"机油 2瓶 71.00 2", "刹车片 1箱 80.00 1"}));
        QCOMPARE(w->Ticket()->Lines()->Value(0, w->Ticket()->Lines()->FieldIndex("In_Price")).value<Currency>().ToString(),
                 QString("26.4"));
    }

    void operatorChangeAndPrinterSetting()
    {
        // A second operator with level 3 and password x.
        t->db().ExecuteSQL("insert into WJ_SYS_CZY(CZYNAME,CZYPASSWORD,CZYLEVEL) values('李四','',3)");
        t->czy().SetPassword("李四", "x");
        auto w = window();
        ScriptedSessionUi ui;
        t->czy().SetUi(&ui);
        // The third field marks a cancelled login, so the cashier stays.
        ui.logins.push_back({QString(), QString(), true});
        key(w->edCode, Qt::Key_F6);  // cancelled: the cashier stays
        QCOMPARE(w->edCzy->text(), kAdmin);
        ui.logins.push_back({"李四", "x"});
        key(w->edCode, Qt::Key_F6);
        QCOMPARE(w->edCzy->text(), QStringLiteral("李四"));
        QVERIFY(w->StatusPanel(1)->text().contains(QStringLiteral("〖李四〗")));
        scan(w.get(), "6901");
        QVERIFY(payWith(w.get(), "40"));
        // A sale after the change is stored under the new operator.
        QCOMPARE(value("select Operation from Yw_Pos_SaHead"), QStringLiteral("李四"));
        // "修改密码": the current password first, then the new one.
        QAction *change = w->findChild<QAction *>("actChangePassword");
        // The current password is asked through the prompter; the new one comes from the session
        // UI.
        p->inputs = {"wrong"};
        change->trigger();
        QCOMPARE(p->Last(), QStringLiteral("原密码错误，密码没有修改！"));
        p->inputs = {"x"};
        ui.newPasswords.push_back("y2");
        change->trigger();
        QCOMPARE(p->Last(), QStringLiteral("密码已修改。"));
        QCOMPARE(t->czy().CheckPassword("李四", "y2"), TWjCzy::CheckResult::Ok);
        // Unhooked because ui is a local and goes out of scope at the end of this test.
        t->czy().SetUi(nullptr);

        w->cbPrinter->clear();
        // With no printers listed, the button only explains.
        w->btnPrinterSet->click();
        QCOMPARE(p->Last(), QStringLiteral("没有可选择的打印机，请先在系统中安装打印机！"));
        w->cbPrinter->addItems({"小票机", "激光打印机"});
        w->cbPrinter->setCurrentIndex(1);
        w->btnPrinterSet->click();
        // The chosen printer's name is saved and read back through PosConfig.
        QCOMPARE(PosConfig::PrinterName(), QStringLiteral("激光打印机"));
    }

    void demoDatabaseSellsByBarcodeAndRecalls()
    {
        TestDatabase demo(true, true);  // the current services until the end of the test
        demo.LoginAdmin();
        // The demo's port points at a path with no device.
        TIniFile(demo.programDir() + "sys/WjOptions.ini").WriteString("PORT", "LPT1", "data\\none");
        auto w = window();
        bool ran = false;
        whenModal<TfrmJg>([&](TfrmJg *d) { d->btnOk->click(); }, &ran);
        // Recalls the demo's held ticket, whose lines come back with it.
        key(w->edCode, Qt::Key_Home);
        QVERIFY(ran);
        QCOMPARE(w->edBillNo->text(), QString("XP202601100002"));
        scan(w.get(), "6901234500073");  // 火花塞 by the pack
        QCOMPARE(w->Ticket()->LineCount(), 3);
        QCOMPARE(cell(w.get(), 2, 3), QStringLiteral("1盒"));
        QCOMPARE(w->FooterText(4), QString("560.00"));  // 4 x 65 + 52 + 248
        // 600 covers the 560.00 due.
        QVERIFY(payWith(w.get(), "600"));
        QCOMPARE(demo.db().SelectValue("select count(*) from Yw_Pos_SaDetail where SaMain_Id=2").toInt(), 3);
        w.reset();
        // The whole demo path, from recall to payment, shows no message.
        QVERIFY(p->shown.empty());
    }

    void startPlanFollowsTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("supported");
        // An empty tag plans ACCESS; tag 2 plans ORACLE, which is marked unsupported.
        QTest::newRow("no tag") << "" << "ACCESS" << false << true;
        QTest::newRow("1") << "1" << "SQLSERVER" << true << true;
        QTest::newRow("2") << "2" << "ORACLE" << false << false;
        QTest::newRow("3") << "3" << "ACCESS" << false << true;
    }
    void startPlanFollowsTag()
    {
        QFETCH(QString, tag);
        QFETCH(QString, kind);
        QFETCH(bool, server);
        QFETCH(bool, supported);
        TIniFile(prog("sys/WjOptions.ini")).WriteString("DT", "TAG", tag);
        const TPosStartPlan plan = PlanPosStart(t->programDir());
        QCOMPARE(plan.dbKind, kind);
        QCOMPARE(plan.serverLogin, server);
        QCOMPARE(plan.supported, supported);
        if (supported)
            return;
        // Nobody may sell without a login: the start ends with a clear text.
        TDBAction untouched;
        try {
            // An unsupported kind must throw before any login.
            StartPosSession(plan, t->czy(), untouched);
            QFAIL("an unsupported kind must not start");
        } catch (const EWjError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("不支持所配置的数据库类型“ORACLE”")));
        }
        // The connection was never opened.
        QVERIFY(!untouched.Connected());
    }
};

// Runs each private slot as a test, with init before it and cleanup after it.
QTEST_MAIN(TestPosDesk)
#include "test_posdesk.moc"
