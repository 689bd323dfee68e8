// The setup services and their windows: option lists, parameters, number codes,
// common phrases, and the operator editor's password check.
#include "frmczygl.h"
#include "frmsyssetup.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjinifile.h"
#include "wjpath.h"
#include "wjservices.h"
#include "wjtestsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

// Each test gets a fresh database and prompter and logs in as the administrator.
class TestSysSetup : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScriptedPrompter> p;

    // Runs f and returns the message of the EWjError it throws, or an empty string if it throws
    // nothing. Any other exception passes through.
    template <typename F>
    QString refusal(F &&f)
    {
        try {
            f();
        } catch (const EWjError &e) {
            return e.Message();
        }
        return QString();
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        p = std::make_unique<ScriptedPrompter>();
        t->LoginAdmin();
    }
    void cleanup()
    {
        p.reset();
        t.reset();
    }

    // A new operator's password, typed twice: empty or different is refused with its
    // message, the input to mend focused (the confirmation emptied); equal is taken.
    void newOperatorPasswordIsTypedTwice()
    {
        // A null message means no prompt is expected, so the prompter's last text must be empty.
        struct Case { const char *first, *second, *message; bool taken; };
        const Case cases[] = {{"", "", "密码不能为空！", false},
                              {"abc", "abd", "两次输入的密码不一致，请重新输入！", false},
                              {"abc", "abc", nullptr, true}};
        for (const Case &c : cases) {
            TfrmCzyEdit e(true);
            e.show();
            QTest::keyClicks(e.edName, QStringLiteral("tester"));
            QTest::keyClicks(e.edPassword1, QString::fromUtf8(c.first));
            QTest::keyClicks(e.edPassword2, QString::fromUtf8(c.second));
            // Clears earlier texts so that Last reflects only this click.
            p->Clear();
            e.btnOk->click();
            QCOMPARE(e.result() == QDialog::Accepted, c.taken);
            QCOMPARE(e.isVisible(), !c.taken);
            QCOMPARE(p->Last(), c.message ? QString::fromUtf8(c.message) : QString());
            if (!c.taken)
                QCOMPARE(e.focusWidget(), *c.first ? e.edPassword2 : e.edPassword1);
            // Only a mismatch empties the confirmation. The empty case leaves "" anyway, and the
            // accepted case keeps "abc".
            QCOMPARE(e.edPassword2->text(), QString::fromUtf8(*c.first && !c.taken ? "" : c.second));
        }
    }

    void optionListsLeaveTheSettingsAlone()
    {
        TOptions o;
        const QStringList lists = o.OptionLists();
        QVERIFY(lists.contains(QStringLiteral("结算方式")));
        // The DT and DB sections of the same file are not offered as option lists.
        QVERIFY(!lists.contains("DT") && !lists.contains("DB"));
        // Values are trimmed and empty ones dropped, so " 微信 ", "", "现金" are saved as 微信, 现金.
        o.SetOptionValues(QStringLiteral("结算方式"), {" 微信 ", "", "现金"});
        QCOMPARE(o.OptionValues(QStringLiteral("结算方式")), QStringList({"微信", "现金"}));
        QVERIFY(refusal([&] { o.SetOptionValues("DB", {"x"}); }).contains(QStringLiteral("系统设置")));
        // A value containing a line break is refused.
        QVERIFY(!refusal([&] { o.SetOptionValues(QStringLiteral("结算方式"), {"a\nb"}); }).isEmpty());
        // The database settings in the same file are untouched.
        const TIniFile ini(WjPath::Prog(".\\sys\\WjOptions.ini"));
        QCOMPARE(ini.ReadString("DB", "File"), QString("data\\shop.db"));

        // The window: a value added and moved up, saved.
        TfrmOptions w(o);
        w.lbLists->setCurrentItem(w.lbLists->findItems(QStringLiteral("性别"), Qt::MatchExactly).value(0));
        // 性别 starts with two values. The added one goes to index 2 and moving it up puts it at
        // index 1, which gives 男, 未知, 女.
        QCOMPARE(w.lbValues->count(), 2);
        w.btnAdd->click();
        w.lbValues->item(2)->setText(QStringLiteral("未知"));
        w.btnUp->click();
        QVERIFY(w.Save());
        QCOMPARE(o.OptionValues(QStringLiteral("性别")), QStringList({"男", "未知", "女"}));
    }

    void parametersKeepTheirNotes()
    {
        TWjPuFlag f;
        // Writing over an existing parameter keeps its note. Writing to an unknown group creates
        // both the group and the parameter.
        f.WriteValue("参数设置内容", "程序自动挂起时间(分钟)", "5");
        f.WriteValue("新组", "新参数", "x");
        const auto list = f.List();
        bool found = false;
        for (const auto &pr : list)
            if (pr.name == QStringLiteral("程序自动挂起时间(分钟)")) {
                found = true;
                QCOMPARE(pr.value, QString("5"));
                QVERIFY(pr.note.contains(QStringLiteral("6秒")));
            }
        QVERIFY(found);
        QCOMPARE(f.ReadValue("新组", "新参数"), QString("x"));
        // The window writes only what changed.
        TfrmParams w(f);
        int row = -1;
        for (int i = 0; i < w.Grid->rowCount(); ++i)
            if (w.Grid->item(i, 1)->text() == QStringLiteral("默认提前提醒天数"))
                row = i;
        QVERIFY(row >= 0);
        // In the grid, column 1 holds the parameter's name and column 2 holds its value.
        w.Grid->item(row, 2)->setText("20");
        QVERIFY(w.Save());
        QCOMPARE(f.ReadValue("参数设置内容", "默认提前提醒天数"), QString("20"));
    }

    void numberCodesAreCheckedAndPreviewed()
    {
        TWjBhgl bh;
        // Today is fixed so that the date part of each number is known: JH, then 20260506, then a
        // four-digit sequence 0001.
        bh.Today = QDate(2026, 5, 6);
        TWjBhgl::Code c;
        for (const auto &x : bh.Codes())
            if (x.code == "IN_BH")
                c = x;
        QCOMPARE(c.prefix, QString("JH"));
        QCOMPARE(bh.Sample(c), QString("JH202605060001"));
        c.prefix = "CG";
        c.dateFmt = "yyMM";
        c.seqLen = 3;
        bh.SaveCode(c);
        // After the change, the format is CG, then yyMM (2605), then three digits. GetBH shows the
        // next number and TakeBH takes it, so the two agree once and curNo then becomes 1.
        QCOMPARE(bh.GetBH("IN_BH"), QString("CG2605001"));
        QCOMPARE(bh.TakeBH("IN_BH"), QString("CG2605001"));
        // Reads the codes again so that c carries the curNo stored after TakeBH.
        c = bh.Codes().value(0);
        for (const auto &x : bh.Codes())
            if (x.code == "IN_BH")
                c = x;
        QCOMPARE(c.curNo, qint64(1));
        // Each invalid field is refused with a message naming it: a prefix with a space, a date
        // format "dd", a sequence length of 13, or a blank name.
        QVERIFY(refusal([&] { auto d = c; d.prefix = "A B"; bh.SaveCode(d); }).contains(QStringLiteral("前缀")));
        QVERIFY(refusal([&] { auto d = c; d.dateFmt = "dd"; bh.SaveCode(d); }).contains(QStringLiteral("日期格式")));
        QVERIFY(refusal([&] { auto d = c; d.seqLen = 13; bh.SaveCode(d); }).contains(QStringLiteral("位数")));
        QVERIFY(refusal([&] { auto d = c; d.name = " "; bh.SaveCode(d); }).contains(QStringLiteral("名称")));

        // Lowering the last number in the window asks first; No changes nothing.
        TfrmBhgl w(bh);
        int row = -1;
        for (int i = 0; i < w.Grid->rowCount(); ++i)
            if (w.Grid->item(i, 0)->text() == "IN_BH")
                row = i;
        // Column 5 is the last number. Setting it to 0, below the stored 1, raises a question, and
        // No makes Save return false with nothing changed.
        w.Grid->item(row, 5)->setText("0");
        p->answers = {false};
        QVERIFY(!w.Save());
        QCOMPARE(bh.GetBH("IN_BH"), QString("CG2605002"));
        QVERIFY(p->Last().contains(QStringLiteral("相同的编号")));
        // A number taken while the window is open is not given back by saving it.
        w.Grid->item(row, 5)->setText("1");
        QCOMPARE(bh.TakeBH("IN_BH"), QString("CG2605002"));
        w.Grid->item(row, 1)->setText(QStringLiteral("采购单号"));
        QVERIFY(w.Save());
        QCOMPARE(bh.GetBH("IN_BH"), QString("CG2605003"));
        for (const auto &x : bh.Codes())
            if (x.code == "IN_BH")
                QCOMPARE(x.name, QStringLiteral("采购单号"));
    }

    void phrasesByGroup()
    {
        TWjCyy c;
        QVERIFY(c.Groups().contains(QStringLiteral("备注")));
        // An id of 0 creates the phrase and trims its text. The two refusals that follow check a
        // duplicate text in the same group and a blank text.
        const qint64 id = c.Save({0, QStringLiteral("备注"), QStringLiteral(" 急件 "), 0});
        QVERIFY(refusal([&] { c.Save({0, QStringLiteral("备注"), QStringLiteral("急件"), 0}); }).contains(QStringLiteral("已有")));
        QVERIFY(refusal([&] { c.Save({0, QStringLiteral("备注"), QStringLiteral("  "), 0}); }).contains(QStringLiteral("不能为空")));
        const auto list = c.Phrases(QStringLiteral("备注"));
        QCOMPARE(list.last().text, QStringLiteral("急件"));
        // Passing the existing id updates that phrase instead of adding another one.
        c.Save({id, QStringLiteral("备注"), QStringLiteral("加急"), 0});
        QCOMPARE(c.Phrases(QStringLiteral("备注")).last().text, QStringLiteral("加急"));
        c.Delete(id);
        QCOMPARE(c.Phrases(QStringLiteral("备注")).size(), list.size() - 1);
        // The window lists a group's phrases and adds one through the prompter.
        TfrmCyy w(c);
        w.cbGroup->setCurrentText(QStringLiteral("退货原因"));
        // The test data holds two 退货原因 phrases. AddPhrase takes the new text from the prompter's
        // input.
        QCOMPARE(w.Grid->rowCount(), 2);
        p->inputs = {QStringLiteral("包装破损")};
        w.AddPhrase();
        QCOMPARE(w.Grid->rowCount(), 3);
    }
};

QTEST_MAIN(TestSysSetup)
#include "test_syssetup.moc"
