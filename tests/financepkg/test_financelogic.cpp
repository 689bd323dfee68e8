// The finance rules and components on the database under test: which documents are
// open (audited, settlement method empty or a credit method of the options file), who
// owes what per partner, settlement in one transaction with any method text, the
// components' bindings, renumbering, account numbers, voucher delete with its lines,
// the operations that take no action, and the finance list statements of the search
// file with the row contract of the receivable and payable pages.
#include "bxcwgl.h"
#include "bxcwlogic.h"
#include "financefixture.h"
#include "wjerror.h"
#include "wjsearchdef.h"
#include "wjtestsupport.h"

#include <QComboBox>
#include <QtTest>

class TestFinanceLogic : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<FinanceFixture> f;
    std::unique_ptr<ScriptedPrompter> p;

    TDBAction &db() { return t->db(); }
    QStringList openIds(const QString &partner, const QString &type)
    {
        QStringList r;
        for (const QString &row : f->Rows(BxCwLogic::DetailSql(partner, type)))
            r << row.section('|', 2, 2);
        return r;
    }
    // Everything settlement and voucher operations may touch.
    QStringList snapshot()
    {
        QStringList s;
        for (const char *sql : {"select SaHead_Id,PayType from Yw_SaHead order by 1", "select InHead_ID,PayType from Yw_InHead order by 1",
                                "select * from tCw_PayMst order by 1", "select * from tCw_Paydlt order by 1",
                                "select * from tCw_ReceivMst order by 1", "select * from tCw_Receivdlt order by 1",
                                "select * from tCw_QtszGl order by 1", "select * from tCw_QtszMst order by 1",
                                "select * from tCw_QtszDlt order by 1", "select * from tCw_Cwzgl order by 1",
                                "select count(*) from WJ_SYS_LOG"})
            s << f->Rows(QLatin1String(sql)) << "--";
        return s;
    }
    void voucher(const BxCwLogic::TVoucherKind &k, int id, const QString &no, int lines)
    {
        db().ExecuteSQL(QString("insert into %1(%2,BillNo) values(%3,'%4')").arg(k.head, k.key).arg(id).arg(no));
        for (int i = 1; i <= lines; ++i)
            db().ExecuteSQL(QString("insert into %1(%2,%3,ItemIndex,BusinessNo) values(%4,%5,%6,'B%6')")
                                .arg(k.lines, k.lineKey, k.key)
                                .arg(id * 100 + i)
                                .arg(id)
                                .arg(i));
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        t->czy().CzyName = QStringLiteral("张会计");
        f = std::make_unique<FinanceFixture>(db());
        p = std::make_unique<ScriptedPrompter>();
        f->Client(1, "KH0001", "顺达出租汽车公司");
        f->Client(2, "KH0002", "李建国");
        f->Supplier(1, "GYS0001", "博世汽车配件");
        f->Supplier(2, "GYS0002", "朝阳轮胎");
    }
    void cleanup()
    {
        if (p)
            QCOMPARE(p->shownInTransaction, 0);
        p.reset();
        f.reset();
        t.reset();
    }

    // Audited documents whose method is empty or a credit method are open, whatever
    // blanks surround it; saved documents and paid ones are not. Newest first, with the
    // document's total in exact money.
    void openDocumentsFollowTheRule()
    {
        f->Sale(1, 1, "顺达出租汽车公司", "2026-01-05", "", 2, {{3, "12.5"}, {2, "0.35"}}, true);  // null
        f->Sale(2, 1, "顺达出租汽车公司", "2026-01-06", "", 2, {{1, "100"}});
        f->Sale(3, 1, "顺达出租汽车公司", "2026-01-07", " 月结 ", 2, {{1, "200"}});
        f->Sale(4, 1, "顺达出租汽车公司", "2026-01-08", "赊欠", 2, {{1, "300"}});
        f->Sale(5, 1, "顺达出租汽车公司", "2026-01-09", "现金", 2, {{1, "400"}});
        f->Sale(6, 1, "顺达出租汽车公司", "2026-01-10", "月结", 1, {{1, "500"}});
        f->Sale(7, 1, "顺达出租汽车公司", "2026-01-11", "欠款", 2, {});
        f->Sale(8, 2, "李建国", "2026-01-12", "月结", 2, {{1, "9.99"}});
        f->Purchase(1, 1, "博世汽车配件", "2026-01-03", "赊欠", 2, "1234.5678");
        f->Purchase(2, 1, "博世汽车配件", "2026-01-04", "转帐", 2, "10");
        f->Purchase(3, 1, "博世汽车配件", "2026-01-04", "", 1, "10");

        QCOMPARE(openIds("1", "1"), QStringList({"7", "4", "3", "2", "1"}));
        QCOMPARE(f->Rows(BxCwLogic::DetailSql("1", "1")).last(), QString("1|1|1|XS1|38.2|2026-01-05|顺达出租汽车公司"));
        QCOMPARE(f->Rows(BxCwLogic::DetailSql("1", "1")).first(), QString("1|1|7|XS7|0|2026-01-11|顺达出租汽车公司"));
        QCOMPARE(openIds("2", "1"), QStringList({"8"}));
        QCOMPARE(f->Rows(BxCwLogic::DetailSql("1", "2")), QStringList({"1|2|1|JH1|1234.5678|2026-01-03|博世汽车配件"}));
        QCOMPARE(openIds("2", "2"), QStringList());
        // The detail statement takes only a partner key and a known type.
        QVERIFY_THROWS_EXCEPTION(EWjError, BxCwLogic::DetailSql("1 or 1=1", "1"));
        QVERIFY_THROWS_EXCEPTION(EWjError, BxCwLogic::DetailSql("1", "3"));
    }

    // The credit methods are the options file's list: the views follow it once the
    // finance package has read it; a file without the list leaves them as they were.
    void creditMethodsComeFromTheOptionsFile()
    {
        f->Sale(1, 1, "顺达出租汽车公司", "2026-01-05", "月结", 2, {{1, "10"}});
        f->Sale(2, 1, "顺达出租汽车公司", "2026-01-06", "挂账", 2, {{1, "20"}});
        QVERIFY(!BxCwLogic::SyncCreditMethods(db()));  // the shipped list is the seeded one
        QCOMPARE(openIds("1", "1"), QStringList({"1"}));

        FinanceFixture::SetCreditMethods(t->programDir(), {"挂账", " 赊欠 "});
        QCOMPARE(BxCwLogic::CreditMethods(), QStringList({"挂账", "赊欠"}));
        TBxCwGl gl;
        gl.PrepareYsYfK();
        QCOMPARE(openIds("1", "1"), QStringList({"2"}));
        QVERIFY(!BxCwLogic::SyncCreditMethods(db()));  // nothing to do the second time

        FinanceFixture::SetCreditMethods(t->programDir(), {});
        bool present = true;
        QCOMPARE(BxCwLogic::CreditMethods(&present), QStringList());
        QVERIFY(!present);
        QVERIFY(!BxCwLogic::SyncCreditMethods(db()));
        QCOMPARE(openIds("1", "1"), QStringList({"2"}));
    }

    // Who owes what: one row per partner with its open documents' count, total and
    // oldest date, the largest total first; a partner deleted meanwhile keeps the name
    // its documents have; clients and suppliers apart.
    void summaryPerPartner()
    {
        f->Sale(1, 1, "顺达出租汽车公司", "2026-01-05", "月结", 2, {{2, "100.05"}});
        f->Sale(2, 1, "顺达出租汽车公司", "2026-01-02", "", 2, {{1, "99.9"}});
        f->Sale(3, 1, "顺达出租汽车公司", "2026-01-01", "现金", 2, {{1, "5000"}});
        f->Sale(4, 2, "李建国", "2026-01-07", "赊欠", 2, {{1, "1000"}});
        f->Sale(5, 9, "老客户（已删除）", "2026-01-09", "赊欠", 2, {{1, "50"}});
        f->Purchase(1, 2, "朝阳轮胎", "2026-01-04", "赊欠", 2, "3040");
        QCOMPARE(f->Rows("select Client_Id,ClientNo,ClientName,BillCount,OpenJe,FirstDate,LastDate from V_Cw_YsKHz "
                         "order by cast(OpenJe as numeric) desc"),
                 QStringList({"2|KH0002|李建国|1|1000|2026-01-07|2026-01-07",
                              "1|KH0001|顺达出租汽车公司|2|300|2026-01-02|2026-01-05",
                              "9|null|老客户（已删除）|1|50|2026-01-09|2026-01-09"}));
        TWjQuery list;
        TBxCwGl gl;
        gl.SetWjQuery(&list);
        QVERIFY(gl.GetYsYfKSum("2"));
        QCOMPARE(list.RecordCount(), 1);
        QCOMPARE(list.FieldByName("ClientName").AsString(), QString("朝阳轮胎"));
        QCOMPARE(list.FieldByName("Client_Id").AsString(), QString("2"));
        QCOMPARE(Currency::FromVariant(list.FieldByName("OpenJe").Value()).ToString(), QString("3040"));
        QVERIFY(gl.GetYsYfKSum("1"));
        QCOMPARE(list.FieldByName("ClientName").AsString(), QString("李建国"));
    }

    // Settlement: the method as typed, quotes and all, into the documents named, all
    // or nothing; type "2" writes purchases only (a sale with the same key stays).
    void settlementWritesOnlyItsDocuments()
    {
        f->Sale(1, 1, "顺达出租汽车公司", "2026-01-05", "月结", 2, {{1, "10"}});
        f->Sale(2, 1, "顺达出租汽车公司", "2026-01-06", "月结", 2, {{1, "20"}});
        f->Purchase(1, 1, "博世汽车配件", "2026-01-03", "赊欠", 2, "30");
        f->Purchase(2, 1, "博世汽车配件", "2026-01-03", "赊欠", 2, "40");

        QCOMPARE(BxCwLogic::Settle(db(), "2", {"1", "2"}, "老板'签单"), 2);
        QCOMPARE(f->Rows("select InHead_ID,PayType from Yw_InHead order by 1"), QStringList({"1|老板'签单", "2|老板'签单"}));
        QCOMPARE(f->Rows("select SaHead_Id,PayType from Yw_SaHead order by 1"), QStringList({"1|月结", "2|月结"}));
        QCOMPARE(openIds("1", "2"), QStringList());

        QCOMPARE(BxCwLogic::Settle(db(), "1", {"2"}, "现金"), 1);
        QCOMPARE(openIds("1", "1"), QStringList({"1"}));

        // A statement that fails leaves every document as it was.
        const QStringList before = snapshot();
        db().SetStatementFilter([](const QString &sql) { return !sql.contains("SaHead_Id=1"); });
        QVERIFY_THROWS_EXCEPTION(EWjDbError, BxCwLogic::Settle(db(), "1", {"2", "1"}, "支票"));
        db().SetStatementFilter({});
        QCOMPARE(snapshot(), before);
        QVERIFY_THROWS_EXCEPTION(EWjError, BxCwLogic::Settle(db(), "1", {"1; delete from Yw_SaHead"}, "现金"));
        QCOMPARE(snapshot(), before);
    }

    void settlementRefusesMethodsThatLeaveDocumentsOpen()
    {
        const QStringList credit = BxCwLogic::CreditMethods();
        struct Case { QString method; bool refused; };
        const QList<Case> cases = {
            {"", true}, {"   ", true}, {"月结", true}, {" 赊欠 ", true}, {"欠款", true}, {QString(31, QChar(0x4E00)), true},
            {"现金", false}, {"老板'签单", false}, {QString(30, QChar(0x4E00)), false},
        };
        for (const Case &c : cases)
            QCOMPARE(!BxCwLogic::SettleRefusal(c.method, credit).isEmpty(), c.refused);
    }

    // Binding: an operator binds the list to the shared connection, none detaches it;
    // without an operator a new list keeps its connection.
    void componentBindings()
    {
        auto second = t->OpenSecond();
        TWjQuery a, b;
        a.SetConnection(second.get());
        TBxCwGl gl;
        gl.SetWjQuery(&a);
        QCOMPARE(a.Connection(), second.get());
        gl.SetWjCzy(&t->czy());
        QCOMPARE(a.Connection(), &db());
        b.SetConnection(second.get());
        gl.SetWjQuery(&b);
        QCOMPARE(b.Connection(), &db());
        b.SetConnection(second.get());
        gl.SetWjQuery(&b);  // the same query: nothing happens
        QCOMPARE(b.Connection(), second.get());
        gl.SetWjCzy(nullptr);
        QCOMPARE(b.Connection(), &db());  // detached: no connection of its own
        QCOMPARE(gl.WjCzy(), nullptr);
        gl.SetWjQuery(nullptr);
        QCOMPARE(gl.WjQuery(), nullptr);
    }

    // SetDataXl numbers the rows 1..n in the query's order and reopens it; over an
    // empty query it writes nothing; a failing statement undoes the ones before it.
    void setDataXlRenumbersInOneTransaction()
    {
        voucher(BxCwLogic::PayVoucher(), 1, "P1", 3);
        TWjQuery q;
        db().SelectTable("select * from tCw_Paydlt where PayMstId=1 order by PayDltId desc", q);
        QStringList statements;
        db().SetStatementFilter([&statements](const QString &sql) {
            if (sql.startsWith("update"))
                statements << sql;
            return true;
        });
        TBxCwGl gl;
        gl.SetDataXl(q, "tCw_Paydlt", "ItemIndex", "PayDltId");
        QCOMPARE(statements.size(), 3);
        QCOMPARE(f->Rows("select PayDltId,ItemIndex from tCw_Paydlt order by 1"), QStringList({"101|3", "102|2", "103|1"}));
        QVERIFY(q.Active());
        QCOMPARE(q.FieldByName("ItemIndex").AsInteger(), 1);  // reopened: the new numbers

        statements.clear();
        TWjQuery empty;
        db().SelectTable("select * from tCw_Paydlt where PayMstId=9", empty);
        gl.SetDataXl(empty, "tCw_Paydlt", "ItemIndex", "PayDltId");
        QCOMPARE(statements.size(), 0);
        QVERIFY(empty.Active());

        db().SelectTable("select * from tCw_Paydlt order by PayDltId", q);
        db().SetStatementFilter([](const QString &sql) { return !sql.contains("'102'"); });
        QVERIFY_THROWS_EXCEPTION(EWjDbError, gl.SetDataXl(q, "tCw_Paydlt", "ItemIndex", "PayDltId"));
        db().SetStatementFilter({});
        QCOMPARE(f->Rows("select PayDltId,ItemIndex from tCw_Paydlt order by 1"), QStringList({"101|3", "102|2", "103|1"}));
    }

    void accountNumbersReplaceTheBoxItems()
    {
        QComboBox box;
        box.addItems({"old1", "old2"});
        TBxCwGl gl;
        gl.GetAccNoItems(&box);
        QCOMPARE(box.count(), 0);
        for (const char *no : {"6222001", "1202020309001234", "3300"})
            db().ExecuteSQL(QString("insert into tCw_AccNo(AccNo) values('%1')").arg(no));
        box.addItem("old");
        gl.GetAccNoItems(&box);
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        QCOMPARE(items, QStringList({"6222001", "1202020309001234", "3300"}));
    }

    // Operations without an action change nothing and say nothing, on any list.
    void operationsWithoutActionDoNothing()
    {
        voucher(BxCwLogic::PayVoucher(), 1, "P1", 1);
        voucher(BxCwLogic::ReceiptVoucher(), 1, "R1", 1);
        TWjQuery list;
        db().SelectTable("select * from V_Cw_PayMst", list);
        TBxCwGl gl;
        gl.SetWjQuery(&list);
        const QStringList before = snapshot();
        gl.Fkd_Sh();
        gl.Fkd_UnSh();
        gl.Skd_Sh();
        gl.Skd_UnSh();
        gl.Qtsz(0);
        gl.Qtsz(1);
        gl.Qtsz(2);
        gl.Qtsz_Sh();
        gl.Qtsz_UnSh();
        QCOMPARE(gl.QtszByItem("其他收支管理", 0), 0);
        QVERIFY(!gl.Skd_Edit());  // a payment list holds no receipt voucher
        QVERIFY(!gl.Skd_Del());
        QCOMPARE(snapshot(), before);
        QVERIFY(p->shown.empty());
        // An empty list: no detail, no question.
        db().SelectTable("select * from V_Cw_YsKHz", list);
        QVERIFY(list.IsEmpty());
        QVERIFY(!gl.GetYsYfKDetail("1"));
        QVERIFY(p->shown.empty());
    }

    // The toolbar page of each finance item: the two kinds of other income and expense
    // share one, the voucher items sit on the receivable and payable pages.
    void pageOfItem()
    {
        const QList<QPair<QString, QString>> cases = {
            {"其他费用收入", "其他收支管理"}, {"其他费用支出", "其他收支管理"}, {"其他收支管理", "其他收支管理"},
            {"收款单管理", "应收款管理"},     {"付款单管理", "应付款管理"},     {"应收款管理", "应收款管理"},
            {"财务帐管理", "财务帐管理"},     {"财务账管理", "财务账管理"},
        };
        for (const auto &[item, page] : cases)
            QCOMPARE(TBxCwGl::PageOfItem(item), page);
    }

    // A voucher goes with its lines after the question; No, or a voucher deleted
    // meanwhile, changes nothing; a failing statement undoes the lines' delete.
    void voucherDeleteTakesItsLines()
    {
        voucher(BxCwLogic::ReceiptVoucher(), 1, "JH202601010001", 2);
        voucher(BxCwLogic::ReceiptVoucher(), 2, "JH202601010002", 1);
        TWjQuery list;
        db().SelectTable("select * from V_Cw_ReceivMst order by RecMstId", list);
        TBxCwGl gl;
        gl.SetWjQuery(&list);

        p->answers = {false};
        QVERIFY(!gl.Skd_Del());
        QCOMPARE(p->Last(), QString("您是否确定删除单号为：〖JH202601010001〗的收款单资料？"));
        QCOMPARE(f->Value("select count(*) from tCw_Receivdlt"), QString("3"));

        const QStringList before = snapshot();
        db().SetStatementFilter([](const QString &sql) { return !sql.startsWith("delete from tCw_ReceivMst"); });
        p->answers = {true};
        QVERIFY_THROWS_EXCEPTION(EWjDbError, gl.Skd_Del());
        db().SetStatementFilter({});
        QCOMPARE(snapshot(), before);

        p->answers = {true};
        QVERIFY(gl.Skd_Del());
        QCOMPARE(f->Rows("select RecMstId from tCw_ReceivMst"), QStringList({"2"}));
        QCOMPARE(f->Rows("select RecDltId from tCw_Receivdlt"), QStringList({"201"}));
        QCOMPARE(f->Value("select LOGTEXT from WJ_SYS_LOG order by LOG_ID desc"), QString("删除〖收款单〗；单号：〖JH202601010001〗"));
        QCOMPARE(list.RecordCount(), 1);  // the list reread

        // Deleted by another workstation meanwhile.
        db().ExecuteSQL("delete from tCw_ReceivMst where RecMstId=2");
        p->Clear();
        p->answers = {true};
        QVERIFY(!gl.Skd_Del());
        QCOMPARE(p->Last(), QString("该收款单已被删除！"));
        QCOMPARE(f->Rows("select RecDltId from tCw_Receivdlt"), QStringList({"201"}));
    }

    // Every finance item of the search file runs on this database; the receivable and
    // payable lists (summaries and vouchers) carry Client_Id and ClientName; amounts
    // are searched as numbers.
    void financeListStatementsKeepTheRowContract()
    {
        f->Sale(1, 1, "顺达出租汽车公司", "2026-01-05", "月结", 2, {{1, "950"}});
        f->Sale(2, 2, "李建国", "2026-01-05", "月结", 2, {{1, "1000.5"}});
        f->Purchase(1, 2, "朝阳轮胎", "2026-01-04", "赊欠", 2, "3040");
        db().ExecuteSQL("insert into tCw_ReceivMst(RecMstId,BillNo,CCode) values(1,'R1','KH0002')");
        db().ExecuteSQL("insert into tCw_PayMst(PayMstId,BillNo,SCode) values(1,'P1','GYS0009')");
        const QStringList items = TWjSearchDef::Items();
        const QStringList finance = {"应收款管理", "应付款管理", "收款单管理", "付款单管理", "其他费用收入", "其他费用支出", "其他收支管理", "财务帐管理"};
        for (const QString &item : finance) {
            QVERIFY2(items.contains(item), qPrintable(item));
            TWjSearchDef d;
            QVERIFY(d.Load(item));
            QVERIFY(!d.Fields.isEmpty());
            TWjQuery q;
            db().SelectTable(d.BuildSql(TWjSearchCondition{}, db()), q);
            for (const TWjSearchField &fd : std::as_const(d.Fields))
                QVERIFY2(q.FieldIndex(fd.column) >= 0, qPrintable(item + ":" + fd.column));
            if (finance.indexOf(item) < 4) {
                QVERIFY2(q.FieldIndex("Client_Id") >= 0 && q.FieldIndex("ClientName") >= 0, qPrintable(item));
                QVERIFY2(!q.IsEmpty(), qPrintable(item));
            }
        }
        auto rows = [this](const QString &item, const TWjSearchCondition &c) {
            TWjSearchDef d;
            d.Load(item);
            QStringList r;
            TWjQuery q;
            db().SelectTable(d.BuildSql(c, db()), q);
            for (q.First(); !q.Eof(); q.Next())
                r << q.FieldByName("ClientName").AsString();
            return r;
        };
        QCOMPARE(rows("应收款管理", {}), QStringList({"李建国", "顺达出租汽车公司"}));
        QCOMPARE(rows("应收款管理", TWjSearchCondition{3, ">", "999", {}, {}, false}), QStringList({"李建国"}));
        QCOMPARE(rows("应收款管理", TWjSearchCondition{0, "包含", "顺达", {}, {}, false}), QStringList({"顺达出租汽车公司"}));
        QCOMPARE(rows("应付款管理", {}), QStringList({"朝阳轮胎"}));
        QCOMPARE(rows("收款单管理", {}), QStringList({"李建国"}));
        QCOMPARE(rows("付款单管理", {}), QStringList({""}));  // a code that names no supplier
    }
};

QTEST_MAIN(TestFinanceLogic)
#include "test_financelogic.moc"
