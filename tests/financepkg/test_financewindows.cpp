// The finance windows driven as an operator does, through TBxCwGl over the lists the
// finance list window shows (the search file's statements): payment and receipt
// vouchers (shared numbering and its re-check, lines, the question, edit with a line
// deleted, the log), entries of other income and expense by item, the voucher of other
// income and expense with its line editor and "保存并继续", the account window, the
// receivable/payable detail settling one or all documents, and the road of a shop's
// finance from other income to a client's settled sales.
#include "../goodspkg/windowdriver.h"
#include "bxcwgl.h"
#include "financefixture.h"
#include "frm_cwzno.h"
#include "frm_fkdmst.h"
#include "frm_qtszdlt_add.h"
#include "frm_qtszgl.h"
#include "frm_qtszmst.h"
#include "frm_receivmst.h"
#include "frm_ysyfkdetail.h"
#include "wjdbgrid.h"
#include "wjsearchdef.h"
#include "wjservices.h"
#include "hostileinput.h"
#include "wjtestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

namespace {
// Typing as a keyboard does (QTest::keyClicks cannot send Chinese text).
void typeInto(QWidget *input, const QString &text)
{
    QLineEdit *e = qobject_cast<QLineEdit *>(input);
    if (auto *cb = qobject_cast<QComboBox *>(input))
        e = cb->lineEdit();
    QVERIFY2(e, "not a text input");
    e->clear();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &press);
    }
}
QPushButton *button(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(QLatin1String(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}
void clickRow(TWjDBGrid *grid, int row)
{
    QTableView *v = grid->View();
    const QRect r = v->visualRect(v->model()->index(row, 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
}
QStringList column(TWjQuery *ds, const QString &field)
{
    QStringList r;
    const int keep = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->FieldByName(field).AsString();
    if (keep > 0)
        ds->SetRecNo(keep);
    return r;
}
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
} // namespace

class TestFinanceWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<FinanceFixture> f;
    std::unique_ptr<ScriptedPrompter> p;
    std::unique_ptr<WindowDriver> d;
    std::unique_ptr<TWjQuery> list;
    std::unique_ptr<TBxCwGl> gl;

    TDBAction &db() { return t->db(); }
    // The list of a finance item, as the list window's search fills it.
    void openList(const QString &item)
    {
        TWjSearchDef def;
        QVERIFY(def.Load(item));
        db().SelectTable(def.BuildSql(TWjSearchCondition{}, db()), *list);
    }
    QString nextNumber(const QString &code)
    {
        TWjBhgl bh;
        bh.SetConnection(&db());
        return bh.GetBH(code);
    }
    QString lastLog() { return f->Value("select LOGTEXT from WJ_SYS_LOG order by LOG_ID desc"); }
    void done()
    {
        QCOMPARE(d->Pending(), 0);
        QCOMPARE(d->Missed, QStringList());
    }
    // 添加[&A] of a voucher and its line dialog.
    void addVoucherLine(TfrmSfkMst *w, const QString &no, const QString &date, const QString &amount)
    {
        d->When<TfrmSfkDlt_Add>([=](TfrmSfkDlt_Add *l) {
            typeInto(l->findChild<QWidget *>("BusinessNoW"), no);
            typeInto(l->DateEdit(), date);
            typeInto(l->findChild<QWidget *>("RctTypeW"), "进货单");
            typeInto(l->findChild<QWidget *>(w->SfkDef().nowColumn + "W"), amount);
            l->SaveButton()->click();
        });
        button(w, "btnAdd")->click();
    }
    // 添加[&A] of the voucher of other income and expense and one line in its editor.
    void addQtszLine(TfrmQtszMst *w, const QString &no, const QString &in, const QString &out)
    {
        d->When<TfrmQtszDlt_Add>([=](TfrmQtszDlt_Add *l) {
            typeInto(l->findChild<QWidget *>("DltNoW"), no);
            typeInto(l->findChild<QWidget *>("SrJeW"), in);
            typeInto(l->findChild<QWidget *>("ZcJeW"), out);
            l->SaveButton()->click();
        });
        button(w, "btnAdd")->click();
    }
    // Two audited sales on credit for 顺达 (2150 and 300), one paid in cash.
    void clientSales()
    {
        f->Sale(11, 1, "顺达出租汽车公司", "2026-01-10", "月结", 2, {{4, "520"}, {2, "35"}});
        f->Sale(12, 1, "顺达出租汽车公司", "2026-01-12", "", 2, {{1, "300"}});
        f->Sale(13, 1, "顺达出租汽车公司", "2026-01-15", "赊欠", 2, {{2, "49.9"}});
        f->Sale(14, 1, "顺达出租汽车公司", "2026-01-16", "现金", 2, {{1, "80"}});
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        t->LoginAdmin();
        f = std::make_unique<FinanceFixture>(db());
        p = std::make_unique<ScriptedPrompter>();
        d = std::make_unique<WindowDriver>();
        list = std::make_unique<TWjQuery>();
        gl = std::make_unique<TBxCwGl>();
        gl->SetWjQuery(list.get());
        f->Client(1, "KH0001", "顺达出租汽车公司");
        f->Client(2, "KH0002", "李建国");
        f->Supplier(1, "GYS0001", "博世汽车配件");
        db().ExecuteSQL("insert into tCw_AccNo(AccNo) values('1202020309001234')");
        db().ExecuteSQL("insert into tCw_AccNo(AccNo) values('3300161783505678')");
        db().ExecuteSQL("insert into tCw_Cwzgl(CwzglId,cName) values(1,'现金账户')");
        db().ExecuteSQL("insert into tCw_Cwzgl(CwzglId,cName) values(2,'工商银行基本户')");
    }
    void cleanup()
    {
        WindowDriver::closeAll();
        if (p)
            QCOMPARE(p->shownInTransaction, 0);  // nothing spoken while a transaction was open
        gl.reset();
        list.reset();
        d.reset();
        p.reset();
        f.reset();
        t.reset();
    }

    // A new payment voucher: number, operator and dates given, accounts offered; lines
    // through the line dialog (a bad date refused); saved after the question naming the
    // number, head and lines together, logged; the list reread on the new voucher.
    void newPaymentVoucher()
    {
        openList("付款单管理");
        const QString number = nextNumber("IN_BH");
        QString key;
        d->When<TfrmFkdMst>([&](TfrmFkdMst *w) {
            QCOMPARE(w->windowTitle(), QString("付款单管理"));
            QCOMPARE(w->ActType(), QString("fAdd"));
            QCOMPARE(w->Value("BillNo"), number);
            QCOMPARE(w->Value("Biller"), t->czy().CzyName);
            QCOMPARE(w->Value("BillDate"), today());
            QCOMPARE(w->Value("CheckDate"), today());
            QCOMPARE(w->Value("Checker"), QString());
            QCOMPARE(w->Value("Pay"), QString("0"));
            QCOMPARE(w->AccBox()->count(), 2);
            QCOMPARE(w->AccBox()->itemText(1), QString("3300161783505678"));
            typeInto(w->Input("ReBillNo"), "PZ-0108");
            typeInto(w->Input("SCode"), "GYS0001");
            w->AccBox()->setCurrentIndex(0);
            typeInto(w->Input("Charger"), "张会计");
            typeInto(w->Input("Pay"), "2500");

            d->When<TfrmSfkDlt_Add>([&](TfrmSfkDlt_Add *l) {
                QCOMPARE(l->windowTitle(), QString("付款明细"));
                typeInto(l->findChild<QWidget *>("BusinessNoW"), "JH202601080001");
                typeInto(l->DateEdit(), "2026-13-45");
                QVERIFY(!l->Save());
                QCOMPARE(p->Last(), QString("业务发生日期不是有效的日期！"));
                QVERIFY(l->isVisible());
                typeInto(l->DateEdit(), "2026-01-08");
                typeInto(l->findChild<QWidget *>("PayW"), "2000");
                l->SaveButton()->click();
            });
            button(w, "btnAdd")->click();
            addVoucherLine(w, "JH202601090002", "", "500.5");
            QCOMPARE(column(w->Lines()->DataSet(), "ItemIndex"), QStringList({"1", "2"}));
            QCOMPARE(w->Grid()->FooterValue("Pay"), QString("2500.50"));
            QCOMPARE(w->Grid()->FooterValue("BusinessNo"), QString("合计"));
            QCOMPARE(f->Value("select count(*) from tCw_Paydlt"), QString("0"));  // nothing before the save

            key = w->HeadKey();
            p->Clear();
            p->answers = {true};
            button(w, "btnSave")->click();
            QCOMPARE(p->Texts(), QStringList({"您是否确定保存单号为：〖" + number + "〗的资料？"}));
        });
        QVERIFY(gl->Fkd_Add());
        done();
        QCOMPARE(f->Rows("select PayMstId,BillNo,ReBillNo,SCode,AccNo,Charger,Pay,Biller,Checker,CheckDate from tCw_PayMst"),
                 QStringList({key + "|" + number + "|PZ-0108|GYS0001|1202020309001234|张会计|2500|" + t->czy().CzyName + "||" + today()}));
        QCOMPARE(f->Rows("select PayMstId,ItemIndex,BusinessNo,BusinessDate,RctType,Pay from tCw_Paydlt order by ItemIndex"),
                 QStringList({key + "|1|JH202601080001|2026-01-08||2000", key + "|2|JH202601090002|null|进货单|500.5"}));
        QCOMPARE(lastLog(), "添加〖付款单〗；单号：〖" + number + "〗");
        QVERIFY(nextNumber("IN_BH") != number);  // used up
        QCOMPARE(list->RecordCount(), 1);
        QCOMPARE(list->FieldByName("PayMstId").AsString(), key);
        QCOMPARE(list->FieldByName("ClientName").AsString(), QString("博世汽车配件"));
    }

    // Hostile text typed into every text input of a payment voucher's head and of its
    // line dialog: stored exactly as each input holds it, or refused with one message
    // and nothing stored; never a raw database error.
    void hostileTextInEveryInputOfAVoucher()
    {
        openList("付款单管理");
        int saved = 0;
        for (const QString &v : Hostile::Texts()) {
            QHash<QString, QString> head, line;
            const QString before = f->Value("select count(*) from tCw_PayMst");
            p->Clear();
            d->When<TfrmFkdMst>([&](TfrmFkdMst *w) {
                head = Hostile::TypeEverywhere(w, v);
                d->When<TfrmSfkDlt_Add>([&](TfrmSfkDlt_Add *l) {
                    line = Hostile::TypeEverywhere(l, v, {"BusinessDate"});
                    typeInto(l->findChild<QWidget *>("PayW"), "10");
                    l->SaveButton()->click();
                });
                button(w, "btnAdd")->click();
                p->answers = {true};
                button(w, "btnSave")->click();
            });
            gl->Fkd_Add();
            done();
            QVERIFY(head.size() >= 3 && line.size() >= 2);
            for (const QString &s : p->Texts())
                QVERIFY2(!s.contains("语句") && !s.contains("数据库操作失败"), qPrintable(s));
            if (f->Value("select count(*) from tCw_PayMst") == before) {
                QCOMPARE(p->shown.size(), size_t(2));  // the question, then the refusal
                QCOMPARE(f->Value("select count(*) from tCw_Paydlt"), QString::number(saved));
                continue;
            }
            ++saved;
            TWjQuery h, l;
            db().SelectTable("select * from tCw_PayMst where PayMstId=(select max(PayMstId) from tCw_PayMst)", h);
            db().SelectTable("select * from tCw_Paydlt where PayMstId=" + h.FieldByName("PayMstId").AsString(), l);
            for (auto it = head.begin(); it != head.end(); ++it)
                QVERIFY2(h.FieldByName(it.key()).AsString() == it.value(), qPrintable(it.key()));
            QCOMPARE(l.RecordCount(), 1);
            for (auto it = line.begin(); it != line.end(); ++it)
                QVERIFY2(l.FieldByName(it.key()).AsString() == it.value(), qPrintable(it.key()));
        }
        QVERIFY(saved >= 3);
    }

    // Payment and receipt vouchers draw one sequence. A number another workstation took
    // while the window was open is replaced at the save: the voucher is stored, shown
    // and logged under the next one, said once stored. A voucher without lines is a
    // head alone.
    void sharedNumbersRecheckedAtSave()
    {
        const QString shown = nextNumber("IN_BH");
        auto other = t->OpenSecond();
        QString taken, stored;
        d->When<TfrmReceivMst>([&](TfrmReceivMst *w) {
            QCOMPARE(w->Value("BillNo"), shown);
            TWjBhgl bh;
            bh.SetConnection(other.get());
            taken = bh.TakeBH("IN_BH");  // another workstation's purchase or voucher
            QCOMPARE(taken, shown);
            typeInto(w->Input("CCode"), "KH0001");
            p->answers = {true};
            button(w, "btnSave")->click();
            stored = w->Value("BillNo");
        });
        QVERIFY(gl->Skd_Add());
        done();
        QVERIFY(stored != shown);
        QCOMPARE(p->Last(), "当前编号已经改为：〖" + stored + "〗");
        QCOMPARE(f->Rows("select BillNo,CCode from tCw_ReceivMst"), QStringList({stored + "|KH0001"}));
        QCOMPARE(f->Value("select count(*) from tCw_Receivdlt"), QString("0"));
        QCOMPARE(lastLog(), "添加〖收款单〗；单号：〖" + stored + "〗");

        // The payment voucher right after takes the next number.
        QString payment;
        d->When<TfrmFkdMst>([&](TfrmFkdMst *w) {
            payment = w->Value("BillNo");
            p->answers = {true};
            button(w, "btnSave")->click();
        });
        QVERIFY(gl->Fkd_Add());
        done();
        QCOMPARE(payment.right(4).toInt(), stored.right(4).toInt() + 1);
        QCOMPARE(payment.left(payment.size() - 4), stored.left(stored.size() - 4));
        QCOMPARE(f->Value("select BillNo from tCw_PayMst"), payment);
    }

    // No keeps the window with everything typed; 退出 then writes nothing and uses up
    // no number.
    void noKeepsTheVoucherAndExitDropsIt()
    {
        const QString number = nextNumber("IN_BH");
        d->When<TfrmFkdMst>([&](TfrmFkdMst *w) {
            typeInto(w->Input("SCode"), "GYS0001");
            addVoucherLine(w, "JH1", "2026-01-08", "10");
            p->answers = {false};
            button(w, "btnSave")->click();
            QVERIFY(w->isVisible());
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), 1);
            QCOMPARE(w->Value("SCode"), QString("GYS0001"));
            w->ExitButton()->click();
        });
        QVERIFY(!gl->Fkd_Add());
        done();
        QCOMPARE(f->Value("select count(*) from tCw_PayMst"), QString("0"));
        QCOMPARE(f->Value("select count(*) from tCw_Paydlt"), QString("0"));
        QCOMPARE(nextNumber("IN_BH"), number);
    }

    // Editing the list's receipt voucher: a line deleted after the question (No keeps
    // it) is gone once saved; the other keeps its place as 1; 本次收款额 stays empty and
    // is written nowhere; the log names the voucher.
    void editReceiptVoucherDeletingALine()
    {
        db().ExecuteSQL("insert into tCw_ReceivMst(RecMstId,BillNo,CCode,Biller,BillDate,CheckDate) "
                        "values(7,'JH202601250001','KH0001','张会计','2026-01-25','2026-01-25')");
        db().ExecuteSQL("insert into tCw_Receivdlt(RecDltId,RecMstId,ItemIndex,BusinessNo,Receiv) values(71,7,1,'XS1',1000)");
        db().ExecuteSQL("insert into tCw_Receivdlt(RecDltId,RecMstId,ItemIndex,BusinessNo,Receiv) values(72,7,2,'XS2',150)");
        openList("收款单管理");
        QVERIFY(!gl->Fkd_Edit());  // not a payment voucher list: nothing opens
        d->When<TfrmReceivMst>([&](TfrmReceivMst *w) {
            QCOMPARE(w->ActType(), QString("fEdit"));
            QCOMPARE(w->Value("BillNo"), QString("JH202601250001"));
            QCOMPARE(w->Value("CCode"), QString("KH0001"));
            QCOMPARE(w->Value("BillDate"), QString("2026-01-25"));
            auto *pay = w->findChild<QLineEdit *>("edPay");
            QVERIFY(pay && pay->isReadOnly() && pay->text().isEmpty());
            QVERIFY(!w->Input("Pay"));
            QCOMPARE(w->Grid()->FooterValue("Receiv"), QString("1150.00"));
            clickRow(w->Grid(), 0);
            p->answers = {false};
            button(w, "btnDel")->click();
            QCOMPARE(p->Last(), QString("您是否确定删除该明细资料？"));
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), 2);
            p->answers = {true};
            button(w, "btnDel")->click();
            QCOMPARE(column(w->Lines()->DataSet(), "BusinessNo"), QStringList({"XS2"}));
            QCOMPARE(w->Grid()->FooterValue("Receiv"), QString("150.00"));
            typeInto(w->Input("Remark"), "改：只收 XS2");
            p->answers = {true};
            button(w, "btnSave")->click();
        });
        QVERIFY(gl->Skd_Edit());
        done();
        QCOMPARE(f->Rows("select RecDltId,RecMstId,ItemIndex,BusinessNo from tCw_Receivdlt"), QStringList({"72|7|1|XS2"}));
        QCOMPARE(f->Rows("select BillNo,Remark from tCw_ReceivMst"), QStringList({"JH202601250001|改：只收 XS2"}));
        QCOMPARE(lastLog(), QString("修改〖收款单〗；单号：〖JH202601250001〗"));
        TWjQuery head;
        db().SelectTable("select * from tCw_ReceivMst", head);
        QCOMPARE(head.FieldIndex("Pay"), -1);
        QCOMPARE(list->FieldByName("TReceiv").AsCurrency().ToString(), QString("150"));  // the list reread
    }

    // Entries of other income and expense: the item decides sType; the number comes
    // with the save; 收支项目 is required (the window stays open); other items open
    // nothing.
    void otherIncomeAndExpenseByItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("sType");
        QTest::newRow("income") << "其他费用收入" << "1";
        QTest::newRow("expense") << "其他费用支出" << "0";
    }
    void otherIncomeAndExpenseByItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, sType);
        openList(item);
        const QString number = nextNumber("QTSZGL_BH");
        d->When<TfrmQtszGl>([&](TfrmQtszGl *w) {
            QCOMPARE(w->windowTitle(), item);
            QCOMPARE(w->Value("SzBh"), number);
            auto *to = qobject_cast<QComboBox *>(w->Input("Jeqx"));
            QCOMPARE(to->findText("工商银行基本户"), 1);
            QCOMPARE(to->currentText(), QString());
            typeInto(w->Input("SzJe"), "320.5");
            QVERIFY(!w->Save());
            QCOMPARE(p->Last(), QString("项目名称不能为空！"));
            QVERIFY(w->isVisible());
            typeInto(w->Input("Szxm"), "废旧轮胎回收");
            typeInto(w->Input("Jeqx"), "现金账户");
            w->SaveButton()->click();
        });
        const int saved = gl->QtszByItem(item, 0);
        QVERIFY2(saved == 1, qPrintable(p->Texts().join('/')));
        done();
        QCOMPARE(f->Rows("select sType,SzBh,Szxm,SzJe,Jeqx,sState from tCw_QtszGl"),
                 QStringList({sType + "|" + number + "|废旧轮胎回收|320.5|现金账户|1"}));
        QCOMPARE(list->RecordCount(), 1);  // the item's list shows it
        QCOMPARE(gl->QtszByItem("其他收支管理", 0), 0);
        QCOMPARE(d->Pending(), 0);
    }

    // The voucher of other income and expense: lines through the editor, several with
    // "保存并继续"; footers in bold red with count and sums, deleted lines left out; the
    // number, head and lines stored together; without lines refused; 退出 stores nothing.
    void otherIncomeVoucherWithLineEditor()
    {
        const QString number = nextNumber("QTSZ_BH");
        d->When<TfrmQtszMst>([&](TfrmQtszMst *w) {
            QCOMPARE(w->windowTitle(), QString("其他收支管理"));
            QCOMPARE(w->Value("SzNo"), number);
            QCOMPARE(w->Value("Kdr"), t->czy().CzyName);
            QCOMPARE(w->Value("Sh_Date"), today());
            QVERIFY(!w->Input("Kd_Date")->isEnabled());

            // Without lines: refused after the question.
            p->answers = {true};
            button(w, "btnSave")->click();
            QCOMPARE(p->Texts().mid(p->Texts().size() - 2),
                     QStringList({"您是否确定保存该其他收支单资料？", "没有进货明细不能保存!"}));

            d->When<TfrmQtszDlt_Add>([&](TfrmQtszDlt_Add *l) {
                QCOMPARE(l->windowTitle(), QString("其他收支"));
                l->ContinueBox()->setChecked(true);
                typeInto(l->findChild<QWidget *>("SrJeW"), "260");
                QVERIFY(!l->Save());
                QCOMPARE(p->Last(), QString("单号不能为空！"));
                typeInto(l->findChild<QWidget *>("DltNoW"), "SJ-01");
                typeInto(l->findChild<QWidget *>("sTypeW"), "服务收入");
                l->SaveButton()->click();
                QVERIFY(l->isVisible());  // open for the next line, emptied
                QCOMPARE(l->findChild<QLineEdit *>("DltNoW")->text(), QString());
                QCOMPARE(l->findChild<QLineEdit *>("SrJeW")->text(), QString());
                QCOMPARE(w->Lines()->DataSet()->RecordCount(), 1);
                typeInto(l->findChild<QWidget *>("DltNoW"), "SJ-02");
                typeInto(l->findChild<QWidget *>("ZcJeW"), "158");
                typeInto(l->findChild<QWidget *>("FpJeW"), "158");
                l->AccountBox()->setCurrentIndex(l->AccountBox()->findText("工商银行基本户"));
                l->ContinueBox()->setChecked(false);
                l->SaveButton()->click();
                QVERIFY(!l->isVisible());
            });
            button(w, "btnAdd")->click();
            addQtszLine(w, "SJ-03", "99", "0");
            TWjDBGrid *g = w->Grid();
            QCOMPARE(g->FooterValue("Xh_QtszDlt"), QString("3"));
            QCOMPARE(g->FooterValue("SrJe"), QString("359.00"));
            clickRow(g, 2);
            button(w, "btnDel")->click();
            QCOMPARE(g->FooterValue("Xh_QtszDlt"), QString("2"));
            QCOMPARE(g->FooterValue("DltNo"), QString("合计"));
            QCOMPARE(g->FooterValue("SrJe"), QString("260.00"));
            QCOMPARE(g->FooterValue("ZcJe"), QString("158.00"));
            QCOMPARE(g->FooterValue("FpJe"), QString("158.00"));
            QCOMPARE(g->FooterColor(), QColor(Qt::red));
            auto *footer = g->findChild<QTableWidget *>("gridFooter");
            QVERIFY(footer->font().bold() || footer->styleSheet().contains("bold"));
            QCOMPARE(footer->item(0, 5)->foreground().color(), QColor(Qt::red));

            typeInto(w->Input("PzNo"), "PZ-0131");
            p->answers = {true};
            button(w, "btnSave")->click();
        });
        QCOMPARE(gl->QtszGl(0), 1);
        done();
        const QString key = f->Value("select QtszMstId from tCw_QtszMst");
        QCOMPARE(f->Rows("select SzNo,PzNo,Kdr from tCw_QtszMst"), QStringList({number + "|PZ-0131|" + t->czy().CzyName}));
        QCOMPARE(f->Rows("select MstId_Dlt,Xh_QtszDlt,DltNo,sType,SrJe,ZcJe,FpJe,CwzId_Qtsz from tCw_QtszDlt order by Xh_QtszDlt"),
                 QStringList({key + "|1|SJ-01|服务收入|260|0|0|null", key + "|2|SJ-02|服务收入|0|158|158|2"}));

        // 退出 after adding lines stores nothing; the voucher's delete takes its lines.
        const QStringList before = f->Rows("select * from tCw_QtszDlt order by 1");
        openList("其他收支管理");
        d->When<TfrmQtszMst>([&](TfrmQtszMst *w) {
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), 2);
            addQtszLine(w, "SJ-09", "1", "0");
            button(w, "btnExit")->click();
        });
        QCOMPARE(gl->QtszGl(1), 0);
        done();
        QCOMPARE(f->Rows("select * from tCw_QtszDlt order by 1"), before);
        p->answers = {true};
        QCOMPARE(gl->QtszGl(2), 1);
        QCOMPARE(f->Value("select count(*) from tCw_QtszMst"), QString("0"));
        QCOMPARE(f->Value("select count(*) from tCw_QtszDlt"), QString("0"));
    }

    // Accounts: name and amounts as typed; a non-number refused.
    void accountWindow()
    {
        openList("财务帐管理");
        d->When<TfrmCwzNo>([&](TfrmCwzNo *w) {
            QCOMPARE(w->windowTitle(), QString("财务账管理"));
            typeInto(w->Input("cName"), "农行一般户");
            typeInto(w->Input("SrPrice"), "1000");
            w->Input("ZcPrice")->setProperty("text", "12a");  // pasted text
            QVERIFY(!w->Save());
            QVERIFY(w->isVisible());
            typeInto(w->Input("ZcPrice"), "250.75");
            typeInto(w->Input("TPrice"), "749.25");
            w->SaveButton()->click();
        });
        QCOMPARE(gl->CwzGl(0), 1);
        done();
        QCOMPARE(f->Rows("select cName,SrPrice,ZcPrice,TPrice from tCw_Cwzgl where CwzglId>2"), QStringList({"农行一般户|1000|250.75|749.25"}));
        QVERIFY(list->Locate("cName", "农行一般户"));
        d->When<TfrmCwzNo>([&](TfrmCwzNo *w) {
            QCOMPARE(w->Value("SrPrice"), QString("1000"));
            typeInto(w->Input("TPrice"), "800");
            w->SaveButton()->click();
        });
        QCOMPARE(gl->CwzGl(1), 1);
        done();
        QCOMPARE(f->Value("select TPrice from tCw_Cwzgl where cName='农行一般户'"), QString("800"));
    }

    // The receivables detail of a client: its open sales newest first with their sum;
    // one document settled, then refusals of methods that settle nothing, then all at
    // once with a method holding a quote. Settled documents leave the detail, and the
    // client, owing nothing more, leaves the list of who owes what.
    void receivablesDetailSettlesOneThenAll()
    {
        clientSales();
        f->Sale(21, 2, "李建国", "2026-01-11", "月结", 2, {{1, "10"}});
        openList("应收款管理");
        QCOMPARE(column(list.get(), "ClientName"), QStringList({"顺达出租汽车公司", "李建国"}));
        QVERIFY(list->Locate("Client_Id", 1));
        d->When<TfrmYsYfkDetail>([&](TfrmYsYfkDetail *w) {
            QCOMPARE(w->windowTitle(), QString("应收应付款明细"));
            QCOMPARE(w->NameLabel()->text(), QString("名称：顺达出租汽车公司"));
            QCOMPARE(column(w->Documents(), "Bh"), QStringList({"XS13", "XS12", "XS11"}));
            QCOMPARE(w->Grid()->FooterValue("TPrice"), QString("2549.80"));
            QCOMPARE(w->Grid()->FooterValue("Bh"), QString("合计"));
            QCOMPARE(w->Grid()->FooterColor(), QColor(Qt::red));
            QCOMPARE(w->MethodBox()->findText("月结"), -1);  // credit methods do not pay
            QVERIFY(w->MethodBox()->findText("现金") >= 0);

            clickRow(w->Grid(), 1);
            w->MethodBox()->setCurrentText("转帐");
            p->answers = {false};
            w->PayCurrentButton()->click();
            QCOMPARE(p->Last(), QString("您是否确定该单据已支付？"));
            QCOMPARE(w->Documents()->RecordCount(), 3);
            p->answers = {true};
            w->PayCurrentButton()->click();
            QCOMPARE(column(w->Documents(), "Bh"), QStringList({"XS13", "XS11"}));
            QCOMPARE(w->Grid()->FooterValue("TPrice"), QString("2249.80"));

            for (const QString &m : {QString(), QString("赊欠")}) {
                p->Clear();
                w->MethodBox()->setCurrentText(m);
                w->PayAllButton()->click();
                QCOMPARE(p->Texts().size(), 1);
                QVERIFY(p->Last().startsWith(m.isEmpty() ? "请选择支付方式" : "“赊欠”是欠款结算方式"));
            }
            QCOMPARE(w->Documents()->RecordCount(), 2);

            typeInto(w->MethodBox(), "老板'签单");
            p->answers = {true};
            w->PayAllButton()->click();
            QCOMPARE(p->Last(), QString("您是否确定全部单据已支付？"));
            QVERIFY(w->Documents()->IsEmpty());
            p->Clear();
            w->PayAllButton()->click();  // nothing left: nothing asked
            w->PayCurrentButton()->click();
            QVERIFY(p->shown.empty());
            w->ExitButton()->click();
        });
        QVERIFY(gl->GetYsYfKDetail("1"));
        done();
        QCOMPARE(f->Rows("select SaHead_Id,PayType from Yw_SaHead where ClientId=1 order by 1"),
                 QStringList({"11|老板'签单", "12|转帐", "13|老板'签单", "14|现金"}));
        QCOMPARE(column(list.get(), "ClientName"), QStringList({"李建国"}));
        QCOMPARE(f->Rows(BxCwLogic::DetailSql("1", "1")), QStringList());
    }

    // The payables detail settles purchases only: a sale with the same key is never
    // written, whatever is settled.
    void payablesDetailNeverTouchesSales()
    {
        f->Sale(5, 1, "顺达出租汽车公司", "2026-01-10", "月结", 2, {{1, "10"}});
        f->Purchase(5, 1, "博世汽车配件", "2026-01-08", "赊欠", 2, "436");
        f->Purchase(6, 1, "博世汽车配件", "2026-01-09", "", 2, "2725");
        openList("应付款管理");
        QCOMPARE(list->RecordCount(), 1);
        QStringList writes;
        db().SetStatementFilter([&writes](const QString &sql) {
            if (sql.startsWith("update"))
                writes << sql;
            return true;
        });
        d->When<TfrmYsYfkDetail>([&](TfrmYsYfkDetail *w) {
            QCOMPARE(w->NameLabel()->text(), QString("名称：博世汽车配件"));
            QCOMPARE(w->Type(), QString("2"));
            QCOMPARE(column(w->Documents(), "Bh"), QStringList({"JH6", "JH5"}));
            w->MethodBox()->setCurrentText("支票");
            p->answers = {true};
            w->PayAllButton()->click();
        });
        QVERIFY(gl->GetYsYfKDetail("2"));
        done();
        db().SetStatementFilter({});
        QCOMPARE(writes.size(), 2);
        for (const QString &w : std::as_const(writes))
            QVERIFY2(w.startsWith("update Yw_InHead set PayType='支票'"), qPrintable(w));
        QCOMPARE(f->Value("select PayType from Yw_SaHead where SaHead_Id=5"), QString("月结"));
        QVERIFY(list->IsEmpty());
    }

    // The demo data: who owes what on both sides, the demo vouchers with their lines,
    // entries of income and expense, accounts and account numbers.
    void demoFinance()
    {
        gl.reset();
        list.reset();
        f.reset();
        t.reset();
        t = std::make_unique<TestDatabase>(true, true);
        t->LoginAdmin();
        f = std::make_unique<FinanceFixture>(db());
        list = std::make_unique<TWjQuery>();
        gl = std::make_unique<TBxCwGl>();
        gl->SetWjQuery(list.get());
        struct Item { const char *item, *column; QStringList rows; };
        const QList<Item> items = {
            {"应收款管理", "ClientName", {"顺达出租汽车公司"}}, {"应付款管理", "ClientName", {"朝阳轮胎批发中心"}},
            {"收款单管理", "ClientName", {"顺达出租汽车公司"}}, {"付款单管理", "ClientName", {"博世汽车配件杭州经销部"}},
            {"其他费用收入", "Szxm", {"废旧轮胎回收"}},        {"其他费用支出", "Szxm", {"水电费", "一月份房租"}},
            {"其他收支管理", "SzNo", {"QT202601310001"}},      {"财务帐管理", "cName", {"现金账户", "工商银行基本户"}},
        };
        for (const Item &i : items) {
            openList(i.item);
            QCOMPARE(column(list.get(), i.column), i.rows);
        }
        openList("应收款管理");
        QCOMPARE(list->FieldByName("OpenJe").AsCurrency().ToString(), QString("2150"));
        openList("应付款管理");
        QCOMPARE(list->FieldByName("OpenJe").AsCurrency().ToString(), QString("3040"));
        openList("其他收支管理");
        d->When<TfrmQtszMst>([&](TfrmQtszMst *w) {
            QCOMPARE(w->Grid()->FooterValue("SrJe"), QString("260.00"));
            QCOMPARE(w->Grid()->FooterValue("ZcJe"), QString("158.00"));
            button(w, "btnExit")->click();
        });
        gl->QtszGl(1);
        openList("收款单管理");
        d->When<TfrmReceivMst>([&](TfrmReceivMst *w) {
            QCOMPARE(w->AccBox()->count(), 2);
            QCOMPARE(w->Value("AccNo"), QString("1202020309001234"));
            QCOMPARE(column(w->Lines()->DataSet(), "BusinessNo"), QStringList({"XS202601100001"}));
            w->ExitButton()->click();
        });
        gl->Skd_Edit();
        done();
    }

    // The road of a shop's finance, as an operator takes it through the finance items:
    // other income and expense, an account, a receipt voucher, who owes what, and a
    // client's outstanding sales settled.
    void road()
    {
        clientSales();
        // 其他费用收入 and 其他费用支出.
        for (const auto &[item, what, amount] : {std::tuple{"其他费用收入", "废旧轮胎回收", "320"}, {"其他费用支出", "一月份房租", "3500"}}) {
            openList(item);
            d->When<TfrmQtszGl>([&](TfrmQtszGl *w) {
                typeInto(w->Input("Szxm"), what);
                typeInto(w->Input("SzJe"), amount);
                w->SaveButton()->click();
            });
            QCOMPARE(gl->QtszByItem(item, 0), 1);
            done();
            QCOMPARE(column(list.get(), "Szxm"), QStringList({what}));
        }
        // 财务帐管理.
        openList("财务帐管理");
        d->When<TfrmCwzNo>([&](TfrmCwzNo *w) {
            typeInto(w->Input("cName"), "农行一般户");
            typeInto(w->Input("SrPrice"), "3000");
            w->SaveButton()->click();
        });
        QCOMPARE(gl->CwzGl(0), 1);
        done();
        QCOMPARE(list->RecordCount(), 3);
        // 收款单管理: 顺达 pays part of its January sales.
        openList("收款单管理");
        d->When<TfrmReceivMst>([&](TfrmReceivMst *w) {
            typeInto(w->Input("CCode"), "KH0001");
            w->AccBox()->setCurrentIndex(1);
            addVoucherLine(w, "XS11", "2026-01-10", "2150");
            p->answers = {true};
            button(w, "btnSave")->click();
        });
        QVERIFY(gl->Skd_Add());
        done();
        QCOMPARE(list->FieldByName("ClientName").AsString(), QString("顺达出租汽车公司"));
        QCOMPARE(list->FieldByName("TReceiv").AsCurrency().ToString(), QString("2150"));
        // 应收款管理: who owes what. The voucher settles nothing by itself.
        openList("应收款管理");
        QCOMPARE(list->RecordCount(), 1);
        QCOMPARE(list->FieldByName("ClientName").AsString(), QString("顺达出租汽车公司"));
        QCOMPARE(list->FieldByName("BillCount").AsInteger(), 3);
        QCOMPARE(list->FieldByName("OpenJe").AsCurrency().ToString(), QString("2549.8"));
        QCOMPARE(list->FieldByName("FirstDate").AsDate(), QDate(2026, 1, 10));
        // 明细: all its sales paid by transfer.
        d->When<TfrmYsYfkDetail>([&](TfrmYsYfkDetail *w) {
            QCOMPARE(w->Documents()->RecordCount(), 3);
            w->MethodBox()->setCurrentText("转帐");
            p->answers = {true};
            w->PayAllButton()->click();
            QVERIFY(w->Documents()->IsEmpty());
            w->ExitButton()->click();
        });
        QVERIFY(gl->GetYsYfKDetail("1"));
        done();
        QVERIFY(list->IsEmpty());  // nobody owes anything
        QCOMPARE(f->Value("select count(*) from Yw_SaHead where PayType='转帐'"), QString("3"));
        QCOMPARE(f->Value("select PayType from Yw_SaHead where SaHead_Id=14"), QString("现金"));
        QCOMPARE(f->Rows("select sType,Szxm,SzJe from tCw_QtszGl order by sType"),
                 QStringList({"0|一月份房租|3500", "1|废旧轮胎回收|320"}));
    }
};

QTEST_MAIN(TestFinanceWindows)
#include "test_financewindows.moc"
