// The main window's system menu: the menus and their right checks, the lock and the
// idle lock, the skin window, help, the session's management, and a backup taken in
// the running program restored through the menu.
#include "../goodspkg/windowdriver.h"
#include "frmczygl.h"
#include "wjdialogs.h"
#include "frmdataadmin.h"
#include "frmmain.h"
#include "frmskinselect.h"
#include "frmsysgq.h"
#include "shopstartup.h"
#include "wjdbgrid.h"
#include "wjerror.h"
#include "wjfiledialog.h"
#include "wjservices.h"
#include "wjskin.h"
#include "wjtestsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {
// The admin's operator name, used for passwords, rights and the operator left after a restore.
const QString kAdmin = QStringLiteral("系统管理员");
}

// Tests the main window's system menu through a test database, a scripted prompter and a window
// driver that acts on windows as they open.
class TestSystemMenu : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScriptedPrompter> p;
    // When<T> registers a handler for the next window of type T; cleanup closes all windows and
    // fails if the driver's Missed list is not empty.
    std::unique_ptr<WindowDriver> driver;

    std::unique_ptr<TfrmMain> makeMain()
    {
        t->czy().NavIniPath = NavIniPathOf(t->czy());
        return std::make_unique<TfrmMain>();
    }
    // Inserts a level-3 operator 店员 with an empty password, grants it the listed rights and makes
    // it the current operator, so that menu right checks apply to it.
    void operatorOfLevel3(const QStringList &rights)
    {
        t->db().ExecuteSQL("insert into WJ_SYS_CZY(CZYNAME,CZYPASSWORD,CZYLEVEL) values('店员','',3)");
        for (const QString &r : rights)
            t->czy().GrantRight("店员", r, true);
        t->czy().BecomeOperator("店员");
    }
    // Goods id, name and last sale price of each row in id order, with ';' after each row; used to
    // compare the data at backup time with the data after a restore.
    QString digest()
    {
        TWjQuery q;
        t->db().SelectTable("select Goods_Id,GoodsName,LastSa_Price1 from Jb_Goods order by Goods_Id", q);
        QString s;
        for (q.First(); !q.Eof(); q.Next())
            s += q.Fields(0).AsString() + q.Fields(1).AsString() + q.Fields(2).AsString() + ';';
        return s;
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        p = std::make_unique<ScriptedPrompter>();
        driver = std::make_unique<WindowDriver>();
        t->LoginAdmin();
    }
    // Static hooks (save and open choosers, help viewer) are reset, so later tests get the
    // defaults.
    void cleanup()
    {
        WindowDriver::closeAll();
        QVERIFY2(driver->Missed.isEmpty(), qPrintable(driver->Missed.join(',')));
        driver.reset();
        WjFileDialog::SetSaveChooser({});
        WjFileDialog::SetOpenChooser({});
        TfrmMain::SetHelpViewer({});
        p.reset();
        t.reset();
    }

    // Lists the top menus and their entries in order, with "-" for a separator, and requires that
    // no entry has a shortcut.
    void menusInTheirOrder()
    {
        auto w = makeMain();
        QStringList titles;
        QList<QStringList> entries;
        for (QAction *top : w->menuBar()->actions()) {
            titles << top->text();
            QStringList e;
            for (QAction *a : top->menu()->actions()) {
                e << (a->isSeparator() ? QStringLiteral("-") : a->text());
                QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
            }
            entries << e;
        }
        QCOMPARE(titles, QStringList({"文件[&F]", "系统管理[&S]", "帮助[&H]"}));
        QCOMPARE(entries[0], QStringList({"更换操作员", "软件挂起", "-", "管理工具", "数据删除", "-", "提醒资料", "-", "打印设置", "-", "退出系统"}));
        QCOMPARE(entries[1], QStringList({"编号管理", "选项管理", "常用语设置", "参数设置", "-", "操作员管理", "修改密码", "权限管理", "-",
                                          "皮肤个性化设置", "-", "数据管理", "导入数据[&I]", "-", "资料备份", "资料恢复", "-", "日志管理", "-",
                                          "打印格式编辑器"}));
        QCOMPARE(entries[2], QStringList({"快速入门", "帮助", "关于", "-", "系统升级"}));
        // The quick start entry is hidden and the print setup entry is disabled.
        QVERIFY(!w->MenuAction("快速入门")->isVisible());
        QVERIFY(!w->MenuAction("打印设置")->isEnabled());
    }

    // Level 0 uses the admin with no grants; level-3 rows grant only the listed rights, so the
    // restore row is refused even with SYS_BACKUP.
    void rightChecks_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("level 0, backup") << 0 << QStringList() << "资料备份" << true;
        QTest::newRow("level 3 without the right") << 3 << QStringList({"SYS_RES"}) << "资料备份" << false;
        QTest::newRow("level 3 with the right") << 3 << QStringList({"SYS_BACKUP"}) << "资料备份" << true;
        QTest::newRow("restore") << 3 << QStringList({"SYS_BACKUP"}) << "资料恢复" << false;
        QTest::newRow("import") << 3 << QStringList() << "导入数据[&I]" << false;
        QTest::newRow("log") << 3 << QStringList() << "日志管理" << false;
        QTest::newRow("operators") << 3 << QStringList() << "操作员管理" << false;
        QTest::newRow("rights need SYS_CZY") << 3 << QStringList() << "权限管理" << false;
        QTest::newRow("options") << 3 << QStringList() << "选项管理" << false;
        QTest::newRow("phrases") << 3 << QStringList() << "常用语设置" << false;
        QTest::newRow("parameters") << 3 << QStringList() << "参数设置" << false;
        QTest::newRow("data") << 3 << QStringList() << "数据管理" << false;
        QTest::newRow("numbering") << 3 << QStringList() << "编号管理" << false;
    }
    void rightChecks()
    {
        QFETCH(int, level);
        QFETCH(QStringList, rights);
        QFETCH(QString, entry);
        QFETCH(bool, allowed);
        if (level)
            operatorOfLevel3(rights);
        auto w = makeMain();
        // The numbering is unbound first, so the 编号管理 row can see the menu bind it again.
        w->Bhgl()->SetConnection(nullptr);
        int chooser = 0;
        // Counts each file chooser call and cancels it with an empty name: an allowed backup calls
        // it once, a refusal never.
        auto cancel = [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
            ++chooser;
            return QString();
        };
        WjFileDialog::SetSaveChooser(cancel);
        WjFileDialog::SetOpenChooser(cancel);
        QStringList rightLookups;
        // Records the statements that read the rights table and lets every statement run.
        t->db().SetStatementFilter([&](const QString &sql) {
            if (sql.contains("WJ_SYS_CZYQX"))
                rightLookups << sql;
            return true;
        });
        p->Clear();
        QAction *a = w->MenuAction(entry);
        QVERIFY(a);
        // Allowed entries other than backup and restore open a dialog, which the driver rejects so
        // that trigger returns; backup and restore end at the cancelling chooser instead.
        if (allowed && entry != "资料备份" && entry != "资料恢复")
            driver->When<QDialog>([](QDialog *d) { d->reject(); });
        a->trigger();
        t->db().SetStatementFilter({});
        if (allowed) {
            QVERIFY2(p->shown.empty(), qPrintable(p->Last()));
            if (entry == "资料备份")
                QCOMPARE(chooser, 1);
        } else {
            // A refusal is one warning with caption 提示 and no chooser call, and the rights table
            // is read for it.
            QCOMPARE(p->Texts(), QStringList({QStringLiteral("对不起，您没有权限进行该操作！")}));
            QCOMPARE(p->shown.back().kind, TWjPrompter::Kind::Warning);
            QCOMPARE(p->shown.back().caption, QStringLiteral("提示"));
            QCOMPARE(chooser, 0);
            QVERIFY(!rightLookups.isEmpty());
        }
        // Level 0 never reads the rights table.
        if (level == 0)
            QVERIFY2(rightLookups.isEmpty(), qPrintable(rightLookups.join('\n')));
        // "编号管理" binds the numbering before its check, refused or not.
        if (entry == "编号管理")
            QCOMPARE(w->Bhgl()->Connection(), &t->db());
    }

    void lockKeepsSpacesAndShowsTheWorkPage()
    {
        // The stored password keeps a leading, an inner and a trailing space.
        t->czy().SetPassword(kAdmin, " a b ");
        auto w = makeMain();
        QCOMPARE(w->CurrentPage(), QString("nbHelp"));
        QString pageWhileLocked;
        driver->When<TfrmSysGq>([&](TfrmSysGq *lock) {
            pageWhileLocked = w->CurrentPage();
            lock->edPassword->setText("xyz");
            // The edit masks each typed character with '#'.
            QCOMPARE(lock->edPassword->displayText(), QString("###"));
            // "   " gives 请输入密码！, "a b" and " a b" are wrong, and only the exact " a b " unlocks:
            // three messages in all.
            for (const char *typed : {"   ", "a b", " a b", " a b "}) {
                lock->edPassword->setText(QString::fromUtf8(typed));
                lock->TryEnter();
            }
        });
        w->MenuAction("软件挂起")->trigger();
        QCOMPARE(pageWhileLocked, QString("nbPic"));
        QCOMPARE(p->Texts(), QStringList({"请输入密码！", "密码错误，请重新输入！", "密码错误，请重新输入！"}));
        QCOMPARE(w->CurrentPage(), QString("nbYw"));
        QVERIFY(!w->Locked());
    }

    void idleLockFiresAndInputRestartsIt()
    {
        auto w = makeMain();
        w->show();
        // Showing the window starts the idle timer at the stored parameter's 60000 ms; it is then
        // set to 400 ms so the test runs fast.
        QVERIFY(w->IdleTimer()->isActive());  // started when shown (the parameter: 10 units)
        QCOMPARE(w->IdleTimer()->interval(), 60000);
        w->SetIdleInterval(400);
        bool locked = false;
        driver->When<TfrmSysGq>([&](TfrmSysGq *lock) {
            locked = true;
            QCOMPARE(w->CurrentPage(), QString("nbPic"));
            lock->edPassword->setText("admin");
            lock->TryEnter();
        });
        // Input keeps it from firing: a mouse move or a key press every 100 ms.
        QElapsedTimer busy;
        busy.start();
        int i = 0;
        // For 1200 ms a mouse move or key press comes every 100 ms, which keeps restarting the 400
        // ms timer, so no lock may happen.
        while (busy.elapsed() < 1200) {
            if (i++ % 2) {
                QMouseEvent move(QEvent::MouseMove, QPointF(10 + i, 10), QPointF(10 + i, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(w->centralWidget(), &move);
            } else {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
                QApplication::sendEvent(w->centralWidget(), &key);
            }
            QTest::qWait(100);
            QVERIFY(!locked);
        }
        // Left alone, the program locks; after unlocking the count starts again.
        QTRY_VERIFY_WITH_TIMEOUT(locked, 3000);
        QTRY_VERIFY(!w->Locked());
        QCOMPARE(w->CurrentPage(), QString("nbYw"));
        QVERIFY(w->IdleTimer()->isActive());
        // 0 switches it off.
        w->SetIdleInterval(IdleLockInterval("0"));
        QVERIFY(!w->IdleTimer()->isActive());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(w->centralWidget(), &key);
        QVERIFY(!w->IdleTimer()->isActive());
    }

    void skinWindowPreviewsStoresAndRestores()
    {
        // The stored skin is 4 and applied before the window is made.
        t->czy().SetMySkinId("4");
        TWjSkinStore::Apply(4);
        auto w = makeMain();
        // A click previews; cancel brings the stored skin back.
        driver->When<Tfrm_SkinSelect>([&](Tfrm_SkinSelect *s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("皮肤个性化选择"));
            // The list has 11 entries, indices 0 to 10, each stored as its index.
            QCOMPARE(s->lbSkin->count(), 11);
            QCOMPARE(s->lbSkin->item(0)->text(), QStringLiteral("默认模式0"));
            QCOMPARE(s->lbSkin->item(10)->text(), QStringLiteral("模式10"));
            s->lbSkin->setCurrentRow(7);
            emit s->lbSkin->itemClicked(s->lbSkin->item(7));
            // A click applies the skin as a preview; Cancel restores the stored 4 and keeps "4".
            QCOMPARE(TWjSkinStore::Current(), 7);
            s->btnCancel->click();
        });
        w->MenuAction("皮肤个性化设置")->trigger();
        QCOMPARE(TWjSkinStore::Current(), 4);
        QCOMPARE(t->czy().GetMySkinId(), QString("4"));
        // Nothing selected: "-1".
        driver->When<Tfrm_SkinSelect>([](Tfrm_SkinSelect *s) { s->btnOk->click(); });
        w->MenuAction("皮肤个性化设置")->trigger();
        QCOMPARE(t->czy().GetMySkinId(), QString("-1"));
        // A name picked: its index, and the skin stays.
        driver->When<Tfrm_SkinSelect>([](Tfrm_SkinSelect *s) {
            s->lbSkin->setCurrentRow(2);
            emit s->lbSkin->itemClicked(s->lbSkin->item(2));
            s->btnOk->click();
        });
        w->MenuAction("皮肤个性化设置")->trigger();
        QCOMPARE(t->czy().GetMySkinId(), QString("2"));
        QCOMPARE(TWjSkinStore::Current(), 2);
        // Puts the process-wide skin back to 0 for later tests.
        TWjSkinStore::Apply(0);
    }

    void helpShowsTheFileOrThePage()
    {
        auto w = makeMain();
        w->ShowPage("nbYw");
        w->MenuAction("帮助")->trigger();
        // Without WjHelp.chm, Help shows the help page.
        QCOMPARE(w->CurrentPage(), QString("nbHelp"));  // no help file
        QFile chm(t->programDir() + "WjHelp.chm");
        QVERIFY(chm.open(QIODevice::WriteOnly));
        chm.close();
        QStringList shown;
        // With an empty WjHelp.chm present, the viewer gets the cleaned file path and a topic of
        // that path plus "::/HelpContent\\index.htm", and the page stays.
        TfrmMain::SetHelpViewer([&](const QString &file, const QString &topic) { shown << file << topic; });
        w->ShowPage("nbYw");
        w->MenuAction("帮助")->trigger();
        QCOMPARE(shown.value(0), QDir::cleanPath(t->programDir() + "WjHelp.chm"));
        QCOMPARE(shown.value(1), shown.value(0) + "::/HelpContent\\index.htm");
        QCOMPARE(w->CurrentPage(), QString("nbYw"));
        // Without a viewer the error says so and the program goes on.
        TfrmMain::SetHelpViewer([](const QString &, const QString &) {
            throw EWjError(QStringLiteral("HHCtrl.OCX not installed!\r HTMLHELP cannot displayed!"));
        });
        w->MenuAction("帮助")->trigger();
        QCOMPARE(p->shown.back().kind, TWjPrompter::Kind::Error);
        QCOMPARE(p->Last(), QStringLiteral("HHCtrl.OCX not installed!\r HTMLHELP cannot displayed!"));
        // About and upgrade name the version.
        w->MenuAction("关于")->trigger();
        QVERIFY(p->Last().contains(TWjSoft::Version()));
        w->MenuAction("系统升级")->trigger();
        QVERIFY(p->Last().contains(QStringLiteral("安装新版本")));
    }

    void backupTakenInTheProgramRestoresTheSameData()
    {
        // One goods row at price 12.5; a second connection opened on the same database checks the
        // restore from outside.
        t->db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsName,Unit1,LastSa_Price1) values(1,'刹车片','套','12.5')");
        std::unique_ptr<TDBAction> other = t->OpenSecond();  // the counter, on the same database
        auto w = makeMain();
        const QString file = t->programDir() + "备份/店里.wjbak";
        WjFileDialog::SetSaveChooser([&](QWidget *, const QString &, const QString &, const QString &, QString *) { return file; });
        w->MenuAction("资料备份")->trigger();
        // The message shows the file with native separators.
        QCOMPARE(p->Last(), QStringLiteral("数据已备份到“%1”。").arg(QDir::toNativeSeparators(file)));
        const QString atBackup = digest();

        t->db().ExecuteSQL("update Jb_Goods set LastSa_Price1='99' where Goods_Id=1");
        t->db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsName,Unit1) values(2,'之后的','个')");
        WjFileDialog::SetOpenChooser([&](QWidget *, const QString &, const QString &, const QString &, QString *) { return file; });
        // After the changes, a No to the restore question leaves the data as it is.
        p->answers = {false};  // No: nothing changes
        w->MenuAction("资料恢复")->trigger();
        QVERIFY(digest() != atBackup);
        p->answers = {true};
        w->MenuAction("资料恢复")->trigger();
        QVERIFY2(p->Last().startsWith(QStringLiteral("数据已恢复。")), qPrintable(p->Last()));
        QCOMPARE(digest(), atBackup);
        // The second connection sees the restored price, the operator is still admin, one restore
        // log row is written, and the picture page shows.
        QCOMPARE(other->SelectValue("select LastSa_Price1 from Jb_Goods where Goods_Id=1").toDouble(), 12.5);
        QCOMPARE(t->czy().CzyName, kAdmin);
        QCOMPARE(t->db().SelectValue("select count(*) from WJ_SYS_LOG where LOGTEXT like '资料恢复：%'").toInt(), 1);
        QCOMPARE(w->CurrentPage(), QString("nbPic"));
    }

    void reminderDataAfterStartWhenAsked()
    {
        // With this option set to "1", the reminder window opens after the window is made, not
        // during it, so QTRY waits for it.
        TWjPuFlag().WriteValue("选项参数设置", "登录时是否提示提醒资料", "1");
        bool shown = false;
        driver->When<TfrmWarnData>([&](TfrmWarnData *) { shown = true; });
        auto w = makeMain();
        QTRY_VERIFY(shown);
        QTRY_VERIFY(!w->FirstTickTimer()->isActive());
    }

    void operatorRulesAndRights()
    {
        operatorOfLevel3({"SYS_CZY"});
        TWjCzy &c = t->czy();
        // True only when f throws an EWjError whose message contains text; no throw or another
        // text counts as false.
        auto refused = [&](const std::function<void()> &f, const QString &text) {
            try {
                f();
            } catch (const EWjError &e) {
                return e.Message().contains(text);
            }
            return false;
        };
        // The current operator is 店员 (level 3, with SYS_CZY): it cannot add, change or delete
        // level-0 operators, delete itself or add a name that exists.
        QVERIFY(refused([&] { c.AddOperator("老板", 0, "", "x"); }, "只有0级操作员"));
        QVERIFY(refused([&] { c.UpdateOperator(kAdmin, 3, ""); }, "0级操作员"));
        QVERIFY(refused([&] { c.DeleteOperator("店员"); }, "不能删除当前登录的操作员"));
        QVERIFY(refused([&] { c.DeleteOperator(kAdmin); }, "0级操作员"));
        QVERIFY(refused([&] { c.AddOperator("店员", 2, "", "x"); }, "已存在"));
        // The name is trimmed: the operator is then checked as "学徒".
        c.AddOperator(" 学徒 ", 5, "新来的", "pw");
        QCOMPARE(c.CheckPassword("学徒", "pw"), TWjCzy::CheckResult::Ok);
        c.BecomeOperator(kAdmin);
        QVERIFY(refused([&] { c.DeleteOperator(kAdmin); }, "不能删除当前登录的操作员"));
        c.BecomeOperator("店员");
        QVERIFY(refused([&] { c.UpdateOperator(kAdmin, 0, "x"); }, "只有0级操作员才能修改0级操作员"));

        // The rights window: an operator's rights ticked and saved in one go.
        driver->When<TfrmQxGl>([&](TfrmQxGl *q) {
            QCOMPARE(q->lbCzy->item(0)->text(), kAdmin);
            QVERIFY(!q->tvQx->isEnabled());  // level 0 holds everything
            const QList<QListWidgetItem *> found = q->lbCzy->findItems("学徒", Qt::MatchExactly);
            q->lbCzy->setCurrentItem(found.value(0));
            QVERIFY(q->tvQx->isEnabled());
            for (QTreeWidgetItemIterator it(q->tvQx); *it; ++it)
                if ((*it)->text(1) == "IN_ADD" || (*it)->text(1) == "XS_SH")
                    (*it)->setCheckState(0, Qt::Checked);
            q->btnSave->click();
        });
        // The dialog session UI makes QxManager open the real rights window, which the driver
        // handles.
        TWjDialogSessionUi ui;
        c.SetUi(&ui);
        c.QxManager();
        c.SetUi(nullptr);
        QCOMPARE(c.OperatorRights("学徒"), QStringList({"IN_ADD", "XS_SH"}));
        c.BecomeOperator("学徒");
        QVERIFY(c.CheckRight("XS_SH"));
        QVERIFY(!c.CheckRight("XS_DEL"));
    }

    void changePasswordChecksTheOldOne()
    {
        ScriptedSessionUi ui;
        t->czy().SetUi(&ui);
        // The old password comes from the prompter's input: a wrong one returns false and leaves
        // the password as it was.
        p->inputs = {"wrong"};
        QVERIFY(!t->czy().ChangePassWord());
        QCOMPARE(p->Last(), QStringLiteral("原密码错误，密码没有修改！"));
        p->inputs = {"admin"};
        // The new password comes from the session UI, with its leading space kept.
        ui.newPasswords = {" new pw"};
        QVERIFY(t->czy().ChangePassWord());
        QCOMPARE(t->czy().CheckPassword(kAdmin, " new pw"), TWjCzy::CheckResult::Ok);
        t->czy().SetUi(nullptr);
    }

    void logViewerFiltersByDateAndOperator()
    {
        // One row is logged by the admin and one by 店员 today; a third row, by 店员 and a year old,
        // is inserted directly.
        t->czy().InsertLogData("甲的操作");
        operatorOfLevel3({"SYS_LOG"});
        t->czy().InsertLogData("店员的操作");
        // DateTimeStr gives the SQL text for that date and time.
        t->db().ExecuteSQL(QString("insert into WJ_SYS_LOG(LOG_ID,CZYNAME,LOGTIME,LOGTEXT) values(900,'店员',%1,'去年的')")
                               .arg(t->db().DateTimeStr(QDateTime(QDate::currentDate().addYears(-1), QTime(9, 0)))));
        TfrmLogView v(t->czy());
        // The default range leaves out last year's row: 2 of 3.
        QCOMPARE(v.Grid->FooterValue("LOGTIME"), QStringLiteral("共 2 条"));
        QCOMPARE(v.Query()->RecordCount(), 2);
        // Only 店员's row of today matches; moving the start date back two years brings in 店员's old
        // row, for 2 rows.
        v.cbCzy->setCurrentText("店员");
        v.Find();
        QCOMPARE(v.Query()->RecordCount(), 1);
        QCOMPARE(v.Query()->FieldByName("LOGTEXT").AsString(), QStringLiteral("店员的操作"));
        v.deFrom->setDate(QDate::currentDate().addYears(-2));
        v.Find();
        QCOMPARE(v.Query()->RecordCount(), 2);
    }
};

QTEST_MAIN(TestSystemMenu)
#include "test_systemmenu.moc"
