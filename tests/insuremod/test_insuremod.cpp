// The insurance module's list window driven as an operator does, on the kind under
// test: the lines and remarks of the current policy below the list, deleting a policy
// with its lines only when it is really gone, the search at each keystroke and the
// caption it leaves, the layout kept on a mouse release, an edit that comes back to its
// policy, and the road of a policy from the vehicle to the printed list.
#include "../goodspkg/windowdriver.h"
#include "frmbx_main.h"
#include "frmbxxm_add.h"
#include "frmcardata.h"
#include "frmcardata_add.h"
#include "frmmchild_bx.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbgrid.h"
#include "wjfiledialog.h"
#include "wjinputs.h"
#include "wjpath.h"
#include "wjprint.h"
#include "wjsearch.h"
#include "wjsearchbar.h"
#include "wjsergenmui.h"
#include "wjtestsupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

namespace {
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
// Clears the widget and types into it: a line edit directly, a combo box through its own line
// edit. Any other widget, or a combo box without a line edit, leaves e null and fails the
// QVERIFY2, which returns from this helper only.
void typeInto(QWidget *input, const QString &text)
{
    QLineEdit *e = qobject_cast<QLineEdit *>(input);
    // The combo box check comes second and replaces the cast result, so a combo box's text goes
    // through cb->lineEdit().
    if (auto *cb = qobject_cast<QComboBox *>(input))
        e = cb->lineEdit();
    QVERIFY2(e, "not a text input");
    e->clear();
    typeText(e, text);
}
} // namespace

class TestInsureMod : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Answers the questions the window asks; cleanup requires that none was shown while a
    // transaction was open.
    std::unique_ptr<ScriptedPrompter> p;
    // Runs the scripts registered with When on the windows a click opens; cleanup requires its
    // Missed list to be empty.
    std::unique_ptr<WindowDriver> d;
    // Created in init only after the policies are inserted, so its first load already sees all
    // five.
    std::unique_ptr<TfrmMChild_Bx> w;

    // The argument follows "from" as it is, so it may carry a where clause, as the delete test
    // uses it.
    int count(const QString &from) { return t->db().SelectValue("select count(*) from " + from).toInt(); }
    // The key of the list's current row, used to see where the cursor lands after a load, a
    // delete, a search or an edit.
    QString currentId() const { return w->List()->FieldByName("BxMain_Id").AsString(); }

    // Five policies; the fourth has no lines.
    void policies()
    {
        auto &db = t->db();
        for (int i = 1; i <= 5; ++i) {
            // Policy i gets number PD00i, plate 浙A-0000i, remark 说明i and both Jzbf and BxfHj of
            // i*100, so policy 3 has PD003 and 300.
            db.ExecuteSQL(QStringLiteral("insert into tBxMain(BxMain_Id,BxdBh,RegiCode,BbxR,Fjsm,Jzbf,BxfHj) "
                                         "values(%1,'PD00%1','浙A-0000%1','车主%1','说明%1',%2,%2)")
                              .arg(i)
                              .arg(i * 100));
            if (i != 4)
                for (int l = 1; l <= 2; ++l)
                    db.ExecuteSQL(QStringLiteral("insert into tBxMain_Detail(BxMain_DetailId,BxMain_Id,Xh_BxDetail,BxType,BxJe,Bxf) "
                                                 "values(%1,%2,%3,'险种%2-%3',1000,%4)")
                                      .arg(i * 10 + l)
                                      .arg(i)
                                      .arg(l)
                                      .arg(i * 50));
        }
    }

    // Sends the print of one button to a PDF: the save chooser is pointed at print.pdf, the
    // preview's script triggers its save-as-PDF action, and the text comes back with spaces
    // removed so checks do not depend on layout spacing.
    QString printToPdf(const QString &button)
    {
        const QString pdf = t->programDir() + "print.pdf";
        // Removing the old file first keeps an earlier print from passing as this one.
        QFile::remove(pdf);
        WjFileDialog::SetSaveChooser([pdf](QWidget *, const QString &, const QString &, const QString &, QString *) { return pdf; });
        d->When<QPrintPreviewDialog>([](QPrintPreviewDialog *dlg) { dlg->findChild<QAction *>("actSavePdf")->trigger(); });
        w->Click(button);
        // Restores the default chooser so later save dialogs are not sent to this file.
        WjFileDialog::SetSaveChooser({});
        return PdfText(pdf).remove(QLatin1Char(' '));
    }

private slots:
    // Installed once for the whole test case, before any init runs.
    void initTestCase() { WjPrint::InstallPrintService(); }

    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        t->LoginAdmin();
        p = std::make_unique<ScriptedPrompter>();
        d = std::make_unique<WindowDriver>();
        policies();
        w = std::make_unique<TfrmMChild_Bx>();
        // Gives the panel room for the list and the detail pane that the first test requires to be
        // visible.
        w->pnMain->resize(900, 600);
        // The caption checked later is this search item's text.
        w->edItem->setText("保险单管理");
    }
    void cleanup()
    {
        // The window goes first and every other open window is closed before the checks.
        w.reset();
        WindowDriver::closeAll();
        // Each check is guarded because init may have stopped before creating the object.
        if (d)
            QVERIFY2(d->Missed.isEmpty(), qPrintable(d->Missed.join(',')));
        if (p)
            QCOMPARE(p->shownInTransaction, 0);
        d.reset();
        p.reset();
        t.reset();
    }

    void linesAndRemarksFollowTheRow()
    {
        QCOMPARE(w->Caption(), QString("保险单管理"));
        // The counter shows the row count inside 共〖〗, here the five policies.
        QCOMPARE(w->Bar()->Counter()->text(), QString("共〖5〗"));
        QCOMPARE(currentId(), QString("5"));  // newest first
        QVERIFY(w->DetailPane()->isVisibleTo(w->pnMain));
        // For each located policy the line list and the remark memo must follow the current row;
        // policy 4 checks the empty case.
        for (const char *id : {"2", "4", "1"}) {
            QVERIFY(w->List()->Locate("BxMain_Id", id));
            TWjQuery *lines = w->DetailList();
            QCOMPARE(lines->RecordCount(), QString(id) == "4" ? 0 : 2);  // a policy without lines: empty
            if (QString(id) != "4")
                QCOMPARE(lines->FieldByName("BxType").AsString(), QString("险种%1-1").arg(id));
            QCOMPARE(w->RemarkMemo()->toPlainText(), QString("说明%1").arg(id));
        }
    }

    void deleteRemovesThatPolicyAndItsLinesOnly()
    {
        QVERIFY(w->List()->Locate("BxMain_Id", 3));
        // Declined: nothing goes.
        p->answers = {false};
        w->Click("删除保险单");
        QCOMPARE(count("tBxMain"), 5);
        // Still 8 lines: four policies with two lines each, policy 4 having none.
        QCOMPARE(count("tBxMain_Detail"), 8);
        // Confirmed: the third of five with its lines; every other policy keeps its own.
        p->answers = {true};
        w->Click("删除保险单");
        QCOMPARE(count("tBxMain where BxMain_Id=3"), 0);
        QCOMPARE(count("tBxMain_Detail where BxMain_Id=3"), 0);
        for (int id : {1, 2, 5})
            QCOMPARE(count(QString("tBxMain_Detail where BxMain_Id=%1").arg(id)), 2);
        QCOMPARE(w->Bar()->Counter()->text(), QString("共〖4〗"));
        // In the newest-first order 5,4,3,2,1 the row after 3 is 2.
        QCOMPARE(currentId(), QString("2"));  // the row now in its place
    }

    void searchAtEachKeystrokeAndTheLayoutItKeeps()
    {
        TWjSearchBar *bar = w->Bar();
        // Field and operator are chosen by their visible text.
        bar->FieldBox()->setCurrentText("车牌号码");
        bar->OperatorBox()->setCurrentText("开头是");
        // Typed in lower case while the stored plate has "A"; the search runs at each keystroke
        // and its final result is the single policy 3.
        typeText(bar->ValueBox(), "浙a-00003");
        QCOMPARE(bar->Counter()->text(), QString("共〖1〗"));
        QCOMPARE(currentId(), QString("3"));
        // Clearing the box does not search.
        bar->ValueBox()->selectAll();
        QTest::keyClick(bar->ValueBox(), Qt::Key_Backspace);
        QCOMPARE(bar->Counter()->text(), QString("共〖1〗"));
        QCOMPARE(w->Caption(), QString("保险单管理"));  // the search item

        // A mouse release over the list keeps its columns under the caption's name.
        QFile::remove(TWjDBGrid::FmtPath(w->Caption()));
        // A changed column width gives the grid something to keep.
        w->Grid()->View()->setColumnWidth(1, 177);
        QTest::mouseRelease(w->Grid()->View()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(QFile::exists(TWjDBGrid::FmtPath("保险单管理")));
        QVERIFY(QFile(TWjDBGrid::FmtPath("保险单管理")).open(QIODevice::ReadOnly));
    }

    void editComesBackToItsPolicy()
    {
        QVERIFY(w->List()->Locate("BxMain_Id", 2));
        // Answers yes to the save question the edit window asks.
        p->defaultAnswer = true;
        // The script checks the window opened on policy 2's data, changes the insured person and
        // saves.
        d->When<TfrmBx_Main>([&](TfrmBx_Main *f) {
            QCOMPARE(f->Value("BxdBh"), QString("PD002"));
            typeInto(f->Input("BbxR"), "新车主");
            QVERIFY(f->Save());
        });
        w->Click("修改保险单");
        // After the reload the cursor is back on the edited policy, and the list shows the new
        // name.
        QCOMPARE(currentId(), QString("2"));
        QCOMPARE(w->List()->FieldByName("BbxR").AsString(), QString("新车主"));
        // Double-click does the same; on an empty list nothing opens.
        d->When<TfrmBx_Main>([](TfrmBx_Main *f) { QCOMPARE(f->Value("BxdBh"), QString("PD002")); });
        emit w->Grid()->RowDoubleClicked();
        QCOMPARE(d->Pending(), 0);
    }

    // A vehicle recorded, a policy with three covered risks and a discount sold to it,
    // found again by its plate, printed as a policy and in the list.
    void roadOfAPolicy()
    {
        auto &db = t->db();
        // The items the F3 pick offers, in id order.
        db.ExecuteSQL("insert into tBxSetup(BxSetupId,BxType,BxJe,Bxf) values(1,'交强险',122000,950)");
        db.ExecuteSQL("insert into tBxSetup(BxSetupId,BxType,BxJe,Bxf) values(2,'车损险',150000,2380.5)");
        db.ExecuteSQL("insert into tBxSetup(BxSetupId,BxType,BxJe,Bxf) values(3,'三者险',1000000,1120)");
        p->defaultAnswer = true;

        // The vehicle list's script registers the editor's script before clicking add, then closes
        // the list.
        d->When<TfrmCarData>([&](TfrmCarData *l) {
            d->When<TfrmCarData_Add>([&](TfrmCarData_Add *f) {
                typeInto(f->Input("RegiCode"), "浙B-88888");
                typeInto(f->Input("Factry"), "别克君越");
                typeInto(f->Input("MasterName"), "宏达汽修");
                f->SaveButton()->click();
            });
            l->findChild<QPushButton *>("btnAdd")->click();
            l->findChild<QPushButton *>("btnClose")->click();
        });
        w->Click("车辆档案");
        QCOMPARE(count("Jb_CarData where RegiCode='浙B-88888'"), 1);

        d->When<TfrmBx_Main>([&](TfrmBx_Main *f) {
            typeInto(f->Input("BxdBh"), "PDROAD01");
            // A partial plate; the lookup script picks the only vehicle it offers, and the make
            // filled in proves the new vehicle was found.
            typeInto(f->Input("RegiCode"), "浙B-8");
            d->When<TWjSerGen>([](TWjSerGen *s) { s->Pick(); });
            QVERIFY(f->FindCar());
            QCOMPARE(f->Value("Factry"), QString("别克君越"));
            typeInto(f->Input("BbxR"), "宏达汽修");
            // All three items become lines; the window must be active for the F3 key to reach its
            // focus widget, or the window itself when nothing has focus.
            d->When<TWjSerGen_Mui>([](TWjSerGen_Mui *m) {
                m->SelectRows({0, 1, 2});
                m->OkButton()->click();
            });
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f));
            QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_F3);
            f->RateBox()->setValue(10);
            // 950+2380.5+1120 = 4450.5; 10 % of it is 445.05, leaving 4005.45.
            QCOMPARE(f->Value("Jzbf") + "/" + f->Value("YhJe") + "/" + f->Value("BxfHj"), QString("4450.5/445.05/4005.45"));
            QVERIFY(f->Save());
        });
        w->Click("添加新保险单");
        QCOMPARE(count("tBxMain where BxdBh='PDROAD01'"), 1);
        QCOMPARE(count("tBxMain_Detail d join tBxMain m on m.BxMain_Id=d.BxMain_Id where m.BxdBh='PDROAD01'"), 3);

        w->Bar()->FieldBox()->setCurrentText("车牌号码");
        w->Bar()->OperatorBox()->setCurrentText("包含");
        // A contains-search on 88888 finds the new policy alone among the six, and its three lines
        // show below.
        typeText(w->Bar()->ValueBox(), "88888");
        QCOMPARE(w->Bar()->Counter()->text(), QString("共〖1〗"));
        QCOMPARE(w->DetailList()->RecordCount(), 3);

        const QString policy = printToPdf("打印保险单");
        for (const char *s : {"保险单号：PDROAD01", "车牌号码：浙B-88888", "交强险", "车损险", "三者险", "合计金额：4005.45"})
            QVERIFY2(policy.contains(QString::fromUtf8(s)), s);
        // The list print button's text carries its spaces.
        const QString listed = printToPdf(" 打印 ");
        QVERIFY2(listed.contains("PDROAD01"), qPrintable(listed.left(400)));
        QVERIFY(!listed.contains("PD001"));  // the list as searched
    }
};

QTEST_MAIN(TestInsureMod)
#include "test_insuremod.moc"
