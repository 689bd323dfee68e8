// The finance module's list window driven as an operator does, on the demo database of
// the kind under test: pages chosen by item, the buttons of each page, the detail pane
// and the detail window of who owes what, vouchers from the receivables page.
#include "../goodspkg/windowdriver.h"
#include "bxcwgl.h"
#include "frm_cwzno.h"
#include "frm_qtszgl.h"
#include "frm_qtszmst.h"
#include "frm_receivmst.h"
#include "frm_ysyfkdetail.h"
#include "frmmchild_cw.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbgrid.h"
#include "wjpath.h"
#include "wjsearchbar.h"

#include "wjtestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

class TestFinanceMod : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScriptedPrompter> p;
    std::unique_ptr<WindowDriver> d;
    std::unique_ptr<TfrmMChild_CW> w;

    void item(const QString &caption) { w->edItem->setText(caption); }
    int count(const QString &sql) { return t->db().SelectValue(sql).toInt(); }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>(true, true);
        t->LoginAdmin();
        CurCzy->NavIniPath = WjPath::Prog("sys\\SYS_WJQX.ini");
        p = std::make_unique<ScriptedPrompter>();
        d = std::make_unique<WindowDriver>();
        w = std::make_unique<TfrmMChild_CW>();
    }
    void cleanup()
    {
        w.reset();
        if (d)
            QVERIFY2(d->Missed.isEmpty(), qPrintable(d->Missed.join(',')));
        d.reset();
        p.reset();
        t.reset();
    }

    void pagesFollowTheItem()
    {
        QCOMPARE(w->ShownPage(), QString("财务帐管理"));  // before the first item
        struct Case { const char *item, *page; };
        for (const Case c : {Case{"其他费用支出", "其他收支管理"}, Case{"收款单管理", "应收款管理"}, Case{"应付款管理", "应付款管理"},
                             Case{"财务账管理", "应付款管理"},  // the other written form names no page
                             Case{"财务帐管理", "财务帐管理"}, Case{"其他收支管理", "其他收支管理"}}) {
            item(c.item);
            QCOMPARE(w->Caption(), QString(c.item));
            QCOMPARE(w->ShownPage(), QString(c.page));
        }
        // The receivables page's audit buttons are hidden, its voucher buttons shown.
        QVERIFY(w->ButtonOf("应收款管理", " 审 核 ")->isHidden());
        QVERIFY(!w->ButtonOf("应收款管理", " 新 单 ")->isHidden());
    }

    void otherIncomeAndExpenseByItem()
    {
        item("其他费用支出");
        QString caption;
        d->When<TfrmQtszGl>([&](TfrmQtszGl *f) { caption = f->windowTitle(); });
        w->Click(" 新 单 ");
        QCOMPARE(caption, QString("其他费用支出"));

        // The vouchers with lines under their own item.
        item("其他收支管理");
        bool voucher = false;
        d->When<TfrmQtszMst>([&](TfrmQtszMst *) { voucher = true; });
        w->Click(" 新 单 ");
        QVERIFY(voucher);

        // 审核 and 刷新 read nothing again and change nothing.
        const int reads = w->List()->PagesRead();
        const int row = w->List()->RecNo();
        w->Click(" 审 核 ");
        w->Click("刷新");
        QCOMPARE(w->List()->PagesRead(), reads);
        QCOMPARE(w->List()->RecNo(), row);
        QVERIFY(p->shown.empty());
    }

    void whoOwesWhatAndItsDetail()
    {
        item("应收款管理");
        QVERIFY(!w->List()->IsEmpty());
        const QString client = w->List()->FieldByName("Client_Id").AsString();
        const int open = count("select count(*) from V_Cw_YsYfKDetail where type=1 and KhId=" + client);
        QVERIFY(open > 0);
        QCOMPARE(w->Bar()->Counter()->text(), QString("共〖%1〗").arg(w->List()->RecordCount()));

        // The pane, when ticked, lists the open documents of the current partner.
        QVERIFY(w->Bar()->DetailBox()->isVisibleTo(w->Bar()));
        QVERIFY(!w->DetailPane()->isVisibleTo(w->pnMain));
        w->Bar()->DetailBox()->click();
        QVERIFY(w->DetailPane()->isVisibleTo(w->pnMain));
        QVERIFY(w->DetailStatement().contains("KhId=" + client + " "));
        QCOMPARE(w->DetailList()->RecordCount(), open);

        // 明细: the detail window of that client.
        int rows = -1;
        d->When<TfrmYsYfkDetail>([&](TfrmYsYfkDetail *f) {
            if (auto *g = f->findChild<TWjDBGrid *>())
                rows = g->DataSet()->RecordCount();
        });
        w->Click("明细");
        QCOMPARE(rows, open);
    }

    void vouchersFromTheReceivablesPage()
    {
        item("收款单管理");
        const int before = w->List()->RecordCount();
        QVERIFY(before > 0);
        bool opened = false;
        d->When<TfrmReceivMst>([&](TfrmReceivMst *) { opened = true; });
        w->Click(" 修 改 ");
        QVERIFY(opened);

        const QString id = w->List()->FieldByName("RecMstId").AsString();
        p->answers = {true};
        w->Click(" 删 除 ");
        QCOMPARE(count("select count(*) from tCw_ReceivMst where RecMstId=" + id), 0);
        QCOMPARE(count("select count(*) from tCw_Receivdlt where RecMstId=" + id), 0);
        QCOMPARE(w->List()->RecordCount(), before - 1);
        QCOMPARE(w->Bar()->Counter()->text(), QString("共〖%1〗").arg(before - 1));
    }

    void accountsAndEmptyLists()
    {
        item("财务帐管理");
        bool opened = false;
        d->When<TfrmCwzNo>([&](TfrmCwzNo *) { opened = true; });
        w->Click(" 添 加 ");
        QVERIFY(opened);

        // A search that finds nothing: edit, delete and print do nothing.
        w->Bar()->FieldBox()->setCurrentText("账号名称");
        w->Bar()->ValueBox()->setText("没有这个账户");
        QVERIFY(w->Bar()->Find());
        QVERIFY(w->List()->IsEmpty());
        w->Click(" 修 改 ");
        w->Click(" 删 除 ");
        w->Click(" 打 印 ");
        QVERIFY(p->shown.empty());
        QCOMPARE(d->Pending(), 0);
    }
};

QTEST_MAIN(TestFinanceMod)
#include "test_financemod.moc"
