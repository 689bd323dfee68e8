// The basic-data module as the shell runs it (libBaseMod.so through its exports) and as
// an operator works it: the item switch and 设置默认商品, the partner and worker editors
// by button, Enter and double-click, the delete refusals, rights refused in silence, a
// search from a source that is no item, history and partner prices by partner kind,
// print and export, and the goods list with its editor, delete refusal and the
// consolidation window.
#include "../goodspkg/windowdriver.h"
#include "frm_goods_bx.h"
#include "frmgoods_kh.h"
#include "frmgoodsdatazl.h"
#include "frmkh_hisyw.h"
#include "wjdataentity.h"
#include "wjdatasetmodel.h"
#include "wjdbgrid.h"
#include "wjfiledialog.h"
#include "wjinputs.h"
#include "wjmodulewindow.h"
#include "wjprint.h"
#include "wjprofun.h"
#include "wjsearchbar.h"
#include "wjtestsupport.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// Feeds the text one QChar at a time as key press events whose key code is unknown, so the
// receiving widget acts on the event's text alone. No release events are sent, and sendEvent
// delivers each event synchronously, so the text is in place when the call returns.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Counts the dialogs that show while it lives and closes each at once.
class DialogWatch : public QObject
{
public:
    // Class names of the dialogs in the order they appeared, duplicates kept; tests compare it
    // with an empty list or one expected class.
    QStringList shown;
    // Filtering on the application object sees the Show event of every object in the program,
    // including dialogs opened inside the module library.
    DialogWatch() { qApp->installEventFilter(this); }
    ~DialogWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only top-level QDialogs count; a dialog embedded in another widget is not a window and
        // is ignored.
        if (e->type() == QEvent::Show)
            if (auto *d = qobject_cast<QDialog *>(o); d && d->isWindow()) {
                shown << QString::fromLatin1(d->metaObject()->className());
                // The reject is posted with the dialog as context, so it runs on the next
                // event-loop turn, after the dialog is up and a modal exec() is running, and it is
                // dropped if the dialog is destroyed first.
                QTimer::singleShot(0, d, &QDialog::reject);
            }
        // Returning false lets the Show event reach the dialog unchanged.
        return false;
    }
};


using ShowFn = std::intptr_t (*)(std::intptr_t, QWidget *);
using FreeFn = std::intptr_t (*)(std::intptr_t);
using ItemFn = void (*)(const char *);
} // namespace

// The module library is loaded once per run. Each test function gets a fresh database, prompter,
// window driver, host panel and module window from init(), and cleanup() releases them.
class TestBaseMod : public QObject
{
    Q_OBJECT
    QLibrary lib;
    // Resolved exports of the library; initTestCase stops the run if any is missing.
    ShowFn show = nullptr;
    FreeFn free = nullptr;
    ItemFn getItem = nullptr;
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScriptedPrompter> p;
    // Handlers registered with When<T> act on the next window of that type; cleanup fails when its
    // Missed list is not empty.
    std::unique_ptr<WindowDriver> d;
    // The host the module docks its pnMain into, as the shell's work panel would be.
    std::unique_ptr<QWidget> panel;
    // Handle returned by the show export; cleanup frees the window only when it is above 0.
    std::intptr_t ref = 0;
    TWjModuleWindow *w = nullptr;

    TDBAction &db() { return t->db(); }
    // `from` is appended after "select count(*) from", so it may carry a where clause, as in
    // "Jb_Goods where Goods_Id=3".
    int count(const QString &from) { return db().SelectValue("select count(*) from " + from).toInt(); }
    QString value(const QString &sql) { return db().SelectValue(sql).toString(); }
    // The UTF-8 buffer lives only for the call, so the export must not keep the pointer.
    void item(const QString &caption) { getItem(caption.toUtf8().constData()); }
    QString counter() const { return w->Bar()->Counter()->text(); }
    QString current(const QString &field) const { return w->List()->FieldByName(field).AsString(); }
    // Returns an empty string when the field has no column, which the tests use to check that a
    // field is hidden or absent from the current layout.
    QString header(const QString &field) const
    {
        auto *m = w->Grid()->Model();
        const int c = m->ColumnOfField(field);
        return c < 0 ? QString() : m->headerData(c, Qt::Horizontal).toString();
    }
    // Reads the displayed text, so formatting shows (240.5 reads "240.50"). RecNo is 1-based and
    // model rows are 0-based: RecNo 1 reads row 0.
    QString cell(const QString &field) const
    {
        auto *m = w->Grid()->Model();
        return m->data(m->index(w->List()->RecNo() - 1, m->ColumnOfField(field))).toString();
    }
    // Clicks the centre of the current row's first cell, then double-clicks it, as a real double
    // click is preceded by a click.
    void doubleClickCurrent()
    {
        QTableView *v = w->Grid()->View();
        const QPoint at = v->visualRect(v->model()->index(w->List()->RecNo() - 1, 0)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    }

    // Client 1 and supplier 1 share id 1, so deleteRefusals can check that business rows keyed by
    // 1 count only for the partner kind they belong to.
    void partners()
    {
        db().ExecuteSQL("insert into Jb_Client(Client_Id,ClientNo,ClientName,Lxdh) values(1,'KH0001','顺达出租','0571-1')");
        db().ExecuteSQL("insert into Jb_Client(Client_Id,ClientNo,ClientName) values(2,'KH0002','李建国')");
        db().ExecuteSQL("insert into Jb_Gys(Client_Id,ClientNo,ClientName) values(1,'GYS0001','博世经销部')");
        db().ExecuteSQL("insert into Jb_Worker(WORK_ID,ZGBH,ZGNAME) values(1,'YG0001','张师傅')");
    }
    // Goods 1 with stock 5箱3盒, 2 without stock but with a barcode and a partner price,
    // 3 bought and in stock.
    void goodsData()
    {
        // CurNo 3 with prefix DQ: goodsList expects the next goods added to this type to get
        // "DQ004".
        db().ExecuteSQL("insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType,CurNo) values(1,0,'电器','DQ',3)");
        // Units: 1 箱 = 10 盒, 1 盒 = 4 只. arg(1) fills %1 first; the three-argument arg then fills
        // the lowest remaining markers %2, %3, %4, so quoted strings are passed for the text
        // columns.
        const QString g = "insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,Unit1,uNum1_2,Unit2,uNum2_3,Unit3,LastSa_Price1) "
                          "values(%1,1,%2,%3,'箱',10,'盒',4,'只',%4)";
        db().ExecuteSQL(g.arg(1).arg("'DQ001'", "'火花塞'", "240.5"));
        db().ExecuteSQL(g.arg(2).arg("'DQ002'", "'机油'", "88"));
        db().ExecuteSQL(g.arg(3).arg("'DQ003'", "'轮胎'", "520"));
        // Goods 1 has batch P1 of 5 箱 1 盒 and batch P2 of 2 盒; the list's KcText sums them to
        // "5箱3盒".
        db().ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(1,1,'P1',5,1,0)");
        db().ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(2,1,'P2',0,2,0)");
        // Goods 3 has stock, and the purchase below adds a document row, so its delete is refused
        // naming both 进货单 and 库存资料.
        db().ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(3,3,'P1',2,0,0)");
        db().ExecuteSQL("insert into Yw_InHead(InHead_ID,In_AutoNum,InFlag) values(1,'JH1',2)");
        db().ExecuteSQL("insert into Yw_InDetail(InDetail_Id,InMain_Id,Xh_Indetail,GoodsId_In,InNum1) values(1,1,1,3,2)");
        // Goods 2 has no stock (KcText "0"), but a barcode and a partner price; goodsList checks
        // that both go when goods 2 is deleted.
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(1,2,'6901',1)");
        db().ExecuteSQL("insert into Jb_Goods_Kh(Jb_Goods_Kh_Id,GoodsId_Kh,ObjType,ObjId) values(1,2,1,1)");
    }

private slots:
    void initTestCase()
    {
        WjPrint::InstallPrintService();
        // WJ_PROGRAM_DIR gives the folder holding libBaseMod.so; a load failure stops the run with
        // the loader's error text.
        lib.setFileName(qEnvironmentVariable("WJ_PROGRAM_DIR") + "/libBaseMod.so");
        QVERIFY2(lib.load(), qPrintable(lib.errorString()));
        show = reinterpret_cast<ShowFn>(lib.resolve("SHOWRUNBXJXC_JB"));
        free = reinterpret_cast<FreeFn>(lib.resolve("FREERUNBXJXC_JB"));
        getItem = reinterpret_cast<ItemFn>(lib.resolve("GetItem"));
        QVERIFY(show && free && getItem);
    }

    void init()
    {
        WJ_REQUIRE_DB();
        // Each test starts on its own database with the admin logged in; refusedRightsAreSilent
        // narrows the operator afterwards.
        t = std::make_unique<TestDatabase>();
        t->LoginAdmin();
        p = std::make_unique<ScriptedPrompter>();
        d = std::make_unique<WindowDriver>();
        panel = std::make_unique<QWidget>();
        panel->resize(1000, 600);
        // The show export takes the application handle and the host widget and returns the module
        // window's address as the handle.
        ref = show(TWjPro_Fun::AppHandle(), panel.get());
        QVERIFY(ref > 0);
        w = reinterpret_cast<TWjModuleWindow *>(ref);
        // The module's pnMain is reparented into the panel while its own window stays hidden; the
        // panel is then shown and sized, so grid rows have geometry for clicks.
        QCOMPARE(w->pnMain->parentWidget(), panel.get());
        QVERIFY(!w->isVisible());
        panel->show();
    }
    void cleanup()
    {
        // Resets the save chooser so a later test cannot write to a removed temporary folder.
        WjFileDialog::SetSaveChooser({});
        if (ref > 0) {
            // Freeing a live handle is expected to return -2 and freeing 0 to return 0.
            QCOMPARE(free(ref), std::intptr_t(-2));
            QCOMPARE(free(0), std::intptr_t(0));
            // Deferred deletions run now, so the module window is gone before the panel and the
            // database are released.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ref = 0;
        w = nullptr;
        panel.reset();
        // Any handler left unused or window left unhandled is reported by name.
        if (d)
            QVERIFY2(d->Missed.isEmpty(), qPrintable(d->Missed.join(',')));
        d.reset();
        p.reset();
        t.reset();
    }

    // GetItem switches the window: caption, page, layout, list; 设置默认商品 only for
    // clients and suppliers.
    void itemSwitch()
    {
        partners();
        goodsData();
        // The button is fetched once and checked across switches: the same object is enabled for
        // clients and suppliers and disabled for workers.
        QToolButton *defaultGoods = w->ButtonOf("基础资料", "设置默认商品");
        QVERIFY(defaultGoods);
        item("客户档案");
        QCOMPARE(w->Caption(), QString("客户档案"));
        QCOMPARE(w->ShownPage(), QString("基础资料"));
        QVERIFY(defaultGoods->isEnabled());
        QVERIFY(w->List()->Paged());
        QCOMPARE(counter(), QString("共〖2〗"));
        // Client 2 was inserted last, so it is the current record when the list opens.
        QCOMPARE(current("ClientName"), QString("李建国"));  // newest first
        QCOMPARE(header("ClientName"), QString("客户名称"));
        QCOMPARE(header("Client_Id"), QString());  // kept, not shown
        QCOMPARE(w->Bar()->SourceBox()->currentText(), QString("客户档案"));

        item("员工档案");
        QCOMPARE(w->Caption(), QString("员工档案"));
        QVERIFY(!defaultGoods->isEnabled());
        QCOMPARE(header("ZGNAME"), QString("姓名"));
        QCOMPARE(counter(), QString("共〖1〗"));
        item("供应商档案");
        QVERIFY(defaultGoods->isEnabled());
        QCOMPARE(current("ClientName"), QString("博世经销部"));

        item("商品档案");
        QCOMPARE(w->ShownPage(), QString("商品档案"));
        QCOMPARE(counter(), QString("共〖3〗"));
        // The goods layout replaces the partner layout completely; no partner column remains.
        QCOMPARE(header("ClientName"), QString());  // nothing of the previous item's layout
        for (const auto &[field, caption] : {std::pair{"TypeName", "商品类型"}, {"GoodsNo", "自编码"}, {"GoodsName", "商品名称"},
                                             {"Depart", "商品规格"}, {"Unit1", "单位1"}, {"LastSa_Price1", "售价1"}, {"KcText", "库存"}})
            QCOMPARE(header(field), QString::fromUtf8(caption));
        QVERIFY(w->List()->Locate("Goods_Id", 1));
        QCOMPARE(cell("KcText"), QString("5箱3盒"));
        QCOMPARE(cell("TypeName"), QString("电器"));
        // The grid shows two decimals, while the export in printAndExport writes the plain number
        // 240.5.
        QCOMPARE(cell("LastSa_Price1"), QString("240.50"));
        QVERIFY(w->List()->Locate("Goods_Id", 2));
        QCOMPARE(cell("KcText"), QString("0"));
    }

    void partnerEditors_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("clients") << "客户档案" << "Jb_Client" << "Client_Id" << "ClientName";
        QTest::newRow("suppliers") << "供应商档案" << "Jb_Gys" << "Client_Id" << "ClientName";
        QTest::newRow("workers") << "员工档案" << "Jb_Worker" << "WORK_ID" << "ZGNAME";
    }
    // 添加 adds and stands on the new row; Enter and double-click edit the current row;
    // 删除 asks and deletes a partner without business.
    void partnerEditors()
    {
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, name);
        partners();
        item(caption);
        const int before = count(table);
        // Handlers are registered before the click, since the editor is modal and the click
        // returns only after it closes.
        d->When<TWjForm_Jb>([&](TWjForm_Jb *f) {
            QVERIFY(f->IsAdd());
            typeText(f->Input(name), "新档案");
            f->findChild<QPushButton *>("btnSave")->click();
        });
        w->Click("添加");
        QCOMPARE(count(table), before + 1);
        QCOMPARE(current(name), QString("新档案"));
        QCOMPARE(counter(), QString("共〖%1〗").arg(before + 1));

        d->When<TWjForm_Jb>([&](TWjForm_Jb *f) {
            QCOMPARE(f->Value(name), QString("新档案"));
            f->SetValue(name, "改过的档案");
            f->findChild<QPushButton *>("btnSave")->click();
        });
        // The grid needs focus for Return to reach it and open the editor.
        w->Grid()->View()->setFocus();
        QTest::keyClick(w->Grid()->View(), Qt::Key_Return);
        QCOMPARE(value(QString("select %1 from %2 where %3=%4").arg(name, table, key, current(key))), QString("改过的档案"));
        QCOMPARE(current(name), QString("改过的档案"));

        bool edited = false;
        // This handler only reads the value; the double-click must open the editor on the current
        // row.
        d->When<TWjForm_Jb>([&](TWjForm_Jb *f) { edited = f->Value(name) == "改过的档案"; });
        doubleClickCurrent();
        QVERIFY(edited);

        // The prompter answers yes to the delete confirmation.
        p->answers = {true};
        w->Click("删除");
        QCOMPARE(p->Texts(), QStringList{"您确定要删除当前记录吗？"});
        QCOMPARE(count(table), before);
        QCOMPARE(counter(), QString("共〖%1〗").arg(before));
        // Every registered handler has been used.
        QCOMPARE(d->Pending(), 0);
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("refusal");
        const QString client = "该客户已发生往来业务，不能删除";
        const QString supplier = "该供应商已发生往来业务，不能删除";
        QTest::newRow("client with a sale") << "客户档案" << "insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId) values(1,'XS1',1)" << client;
        QTest::newRow("client with a sales return") << "客户档案" << "insert into Yw_ThHead(ThHead_ID,Th_AutoNum,ThType,KhId) values(1,'TH1',1,1)" << client;
        // A return with ThType 0 is a purchase return, so KhId 1 means supplier 1, not client 1,
        // and the client stays deletable.
        QTest::newRow("client, purchase return of supplier 1") << "客户档案" << "insert into Yw_ThHead(ThHead_ID,Th_AutoNum,ThType,KhId) values(1,'TH1',0,1)" << "";
        QTest::newRow("client, purchase of supplier 1") << "客户档案" << "insert into Yw_InHead(InHead_ID,In_AutoNum,GysId) values(1,'JH1',1)" << "";
        QTest::newRow("supplier with a purchase") << "供应商档案" << "insert into Yw_InHead(InHead_ID,In_AutoNum,GysId) values(1,'JH1',1)" << supplier;
        QTest::newRow("supplier with a purchase return") << "供应商档案" << "insert into Yw_ThHead(ThHead_ID,Th_AutoNum,ThType,KhId) values(1,'TH1',0,1)" << supplier;
        QTest::newRow("supplier, sale of client 1") << "供应商档案" << "insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId) values(1,'XS1',1)" << "";
        // Workers are never refused by partner business.
        QTest::newRow("worker") << "员工档案" << "insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId) values(1,'XS1',1)" << "";
    }
    // A partner with business stays, with the refusal and no question; others go after it.
    void deleteRefusals()
    {
        QFETCH(QString, caption);
        QFETCH(QString, business);
        QFETCH(QString, refusal);
        partners();
        db().ExecuteSQL(business);
        item(caption);
        // The table and key follow the caption given by the data row.
        const QString table = caption == "客户档案" ? "Jb_Client" : caption == "供应商档案" ? "Jb_Gys" : "Jb_Worker";
        const QString key = table == "Jb_Worker" ? "WORK_ID" : "Client_Id";
        QVERIFY(w->List()->Locate(key, 1));
        const int before = count(table);
        p->answers = {true};
        w->Click("删除");
        // An empty refusal means the partner can be deleted after the confirmation.
        if (refusal.isEmpty()) {
            QCOMPARE(p->Texts(), QStringList{"您确定要删除当前记录吗？"});
            QCOMPARE(count(table), before - 1);
        } else {
            QCOMPARE(p->Texts(), QStringList{refusal});
            QCOMPARE(p->shown[0].caption, QString("提示"));
            QCOMPARE(count(table), before);
            // After a refusal the list stays on the record the delete was tried on.
            QCOMPARE(current(key), QString("1"));
        }
    }

    // Without the item's right no button does anything, and nothing is said; the right
    // of one item does not open another.
    void refusedRightsAreSilent()
    {
        partners();
        goodsData();
        CurCzy->CzyName = "测试员";
        // A level-3 operator holding only the supplier right JB_GYSDA.
        CurCzy->CzyLevel = 3;
        CurCzy->GrantRight("测试员", "JB_GYSDA", true);
        {
            DialogWatch watch;
            item("客户档案");
            QCOMPARE(counter(), QString("共〖2〗"));  // the list itself is open to all
            for (const char *b : {"添加", "修改", "删除", "历史", "设置默认商品"})
                w->Click(QString::fromUtf8(b));
            // Return on the grid, like a click on 修改, must stay silent too.
            QTest::keyClick(w->Grid()->View(), Qt::Key_Return);
            item("商品档案");
            for (const char *b : {"添加", "修改", "删除", "商品资料整理"})
                w->Click(QString::fromUtf8(b));
            QCOMPARE(watch.shown, QStringList());
            QVERIFY(p->shown.empty());
            QCOMPARE(count("Jb_Client"), 2);
            QCOMPARE(count("Jb_Goods"), 3);

            item("供应商档案");
            w->Click("修改");
            // The supplier right opens the supplier editor, which the watch closes at once.
            QCOMPARE(watch.shown, QStringList{"TfrmBxGys"});
        }
        CurCzy->GrantRight("测试员", "JB_KHDA", true);
        DialogWatch watch;
        item("客户档案");
        w->Click("添加");
        QCOMPARE(watch.shown, QStringList{"TfrmBxClient"});
    }

    // The caption follows the search source; a source that is no item leaves every
    // button without effect until the next item switch.
    void searchSourceNotAnItem()
    {
        partners();
        // A sale of client 1, so the 应收款管理 source has one row to list.
        db().ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,ClientName,SaFlag,PayType) values(1,'XS1',1,'顺达出租',2,'')");
        item("客户档案");
        TWjSearchBar *bar = w->Bar();
        bar->FieldBox()->setCurrentText("客户名称");
        bar->OperatorBox()->setCurrentText("包含");
        bar->ValueBox()->setText("顺达");
        // Return in the value box runs the search.
        QTest::keyClick(bar->ValueBox(), Qt::Key_Return);
        QCOMPARE(w->Caption(), QString("客户档案"));
        QCOMPARE(counter(), QString("共〖1〗"));

        QVERIFY(bar->SelectItem("应收款管理"));
        // An empty value makes Find list the whole source.
        bar->ValueBox()->clear();
        QVERIFY(bar->Find());
        QCOMPARE(w->Caption(), QString("应收款管理"));
        QCOMPARE(counter(), QString("共〖1〗"));
        {
            DialogWatch watch;
            for (const char *b : {"添加", "修改", "删除", "历史", "设置默认商品"})
                w->Click(QString::fromUtf8(b));
            QCOMPARE(watch.shown, QStringList());
            QVERIFY(p->shown.empty());
        }
        // Buttons stay dead until an item switch; switching through another item restores them.
        item("员工档案");  // the next item switch
        item("客户档案");
        DialogWatch watch;
        w->Click("添加");
        QCOMPARE(watch.shown, QStringList{"TfrmBxClient"});
    }

    // 历史 and 设置默认商品 by the partner kind of the item; nothing for workers.
    void historyAndDefaultGoods()
    {
        partners();
        // SaFlag 1 and InFlag 1 make one document per partner kind; the history window must list
        // only the one for the item's kind.
        db().ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,ClientId,SaFlag) values(1,'XS1',1,1)");
        db().ExecuteSQL("insert into Yw_InHead(InHead_ID,In_AutoNum,GysId,InFlag) values(1,'JH1',1,1)");
        for (const auto &[caption, number, title] :
             {std::tuple{"客户档案", "XS1", "客户商品定义"}, std::tuple{"供应商档案", "JH1", "供应商商品定义"}}) {
            item(QString::fromUtf8(caption));
            QVERIFY(w->List()->Locate("Client_Id", 1));
            QString listed, entity;
            d->When<TfrmKh_HisYw>([&](TfrmKh_HisYw *h) {
                // A number is recorded only when exactly one document is listed.
                listed = h->List()->RecordCount() == 1 ? h->List()->FieldByName("Bh").AsString() : QString();
            });
            w->Click("历史");
            QCOMPARE(listed, QString::fromUtf8(number));
            d->When<TfrmGoods_Kh>([&](TfrmGoods_Kh *k) { entity = k->EntityTitle(); });
            w->Click("设置默认商品");
            QCOMPARE(entity, QString::fromUtf8(title));
        }
        item("员工档案");
        DialogWatch watch;
        w->Click("历史");
        w->Click("设置默认商品");
        QCOMPARE(watch.shown, QStringList());
        QCOMPARE(d->Pending(), 0);
    }

    // 打印 of an empty list does nothing; 导出 writes what the list shows, read back
    // from the workbook; 打印 of the goods list shows its rows.
    void printAndExport()
    {
        // No partners are inserted, so the client list is empty.
        item("客户档案");
        {
            DialogWatch watch;
            w->Click("打印");
            QCOMPARE(watch.shown, QStringList());
            QVERIFY(p->shown.empty());
        }
        goodsData();
        item("商品档案");
        QTemporaryDir out;
        const QString xlsx = out.path() + "/商品.xlsx";
        // The chooser returns a fixed path, so no file dialog opens.
        WjFileDialog::SetSaveChooser([&](QWidget *, const QString &, const QString &, const QString &, QString *) { return xlsx; });
        w->Click("导出");
        QCOMPARE(p->Texts(), QStringList{QString("已导出 3 行资料到：\n%1").arg(xlsx)});
        const QMap<QString, QString> cells = XlsxCells(xlsx);
        QCOMPARE(cells.value("A1"), QString("商品类型"));
        QCOMPARE(cells.value("C1"), QString("商品名称"));
        QCOMPARE(cells.value("M1"), QString("库存"));
        // Rows 2 to 4 hold goods 3, 2 and 1, newest first, so row 4 is goods 1.
        QCOMPARE(cells.value("C4"), QString("火花塞"));  // newest first: 3, 2, 1
        QCOMPARE(cells.value("I4"), QString("240.5"));  // a number
        QCOMPARE(cells.value("M4"), QString("5箱3盒"));

        bool previewed = false;
        d->When<QPrintPreviewDialog>([&](QPrintPreviewDialog *) { previewed = true; });
        w->Click("打印");
        QVERIFY(previewed);
    }

    // The goods list: add and edit through the goods editor, delete refused while
    // documents or stock rows hold the goods, otherwise the goods goes with its barcode
    // and partner price.
    void goodsList()
    {
        goodsData();
        item("商品档案");
        d->When<TfrmGoods_Bx>([&](TfrmGoods_Bx *f) {
            typeText(f->edGoodsName, "刹车片");
            // The popup is opened so its type tree is laid out and can be clicked.
            f->cbType->showPopup();
            QTreeWidget *tree = f->cbType->Tree();
            const auto found = tree->findItems("电器", Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found[0]).center());
            typeText(f->cbUnit[0]->lineEdit(), "副");
            f->btnSave->click();
        });
        w->Click("添加");
        QCOMPARE(count("Jb_Goods"), 4);
        QCOMPARE(current("GoodsName"), QString("刹车片"));
        // The new number comes from the type's prefix DQ and counter 3.
        QCOMPARE(current("GoodsNo"), QString("DQ004"));
        QCOMPARE(cell("TypeName"), QString("电器"));
        QCOMPARE(counter(), QString("共〖4〗"));

        d->When<TfrmGoods_Bx>([&](TfrmGoods_Bx *f) {
            QCOMPARE(f->edGoodsName->text(), QString("刹车片"));
            // Cleared first because typeText appends to what the box holds.
            f->edSaPrice[0]->clear();
            typeText(f->edSaPrice[0], "35");
            f->btnSave->click();
        });
        doubleClickCurrent();
        QCOMPARE(cell("LastSa_Price1"), QString("35.00"));
        QCOMPARE(current("GoodsName"), QString("刹车片"));

        QVERIFY(w->List()->Locate("Goods_Id", 3));
        p->answers = {true};
        w->Click("删除");
        QCOMPARE(p->Texts(), QStringList{"该商品已用于进货单、库存资料，不能删除！"});
        QCOMPARE(count("Jb_Goods where Goods_Id=3"), 1);

        // Clears the recorded prompts so the next comparison sees only this delete.
        p->Clear();
        QVERIFY(w->List()->Locate("Goods_Id", 2));
        p->answers = {true};
        w->Click("删除");
        QCOMPARE(p->Texts(), QStringList{"您确定要删除当前记录吗？"});
        QCOMPARE(count("Jb_Goods where Goods_Id=2"), 0);
        QCOMPARE(count("Jb_Goods_Tm where GoodsId=2"), 0);
        QCOMPARE(count("Jb_Goods_Kh where GoodsId_Kh=2"), 0);
        QCOMPARE(counter(), QString("共〖3〗"));
        QCOMPARE(d->Pending(), 0);
    }

    // 商品资料整理 opens the consolidation window; the list is read again after it.
    void consolidationFromTheGoodsList()
    {
        goodsData();
        // Gives goods 2 the same name as goods 1, making a duplicate pair.
        db().ExecuteSQL("update Jb_Goods set GoodsName='火花塞' where Goods_Id=2");
        item("商品档案");
        d->When<TfrmGoodsDataZl>([&](TfrmGoodsDataZl *z) {
            QVERIFY(z->Duplicates()->Locate("GoodsName", "火花塞"));
            // Keeps goods 1 and merges goods 2 into it.
            typeText(z->edKeep, "1");
            typeText(z->edMerge, "2");
            p->answers = {true};
            z->btnMerge->click();
            z->btnClose->click();
        });
        w->Click("商品资料整理");
        QCOMPARE(count("Jb_Goods"), 2);
        // Goods 1 had no barcode, so the one found here is goods 2's barcode, moved by the merge.
        QCOMPARE(count("Jb_Goods_Tm where GoodsId=1"), 1);
        QCOMPARE(counter(), QString("共〖2〗"));
        QVERIFY(!w->List()->Locate("Goods_Id", 2));
    }
};

QTEST_MAIN(TestBaseMod)
#include "test_basemod.moc"
