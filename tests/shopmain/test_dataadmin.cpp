// The data administration behind the system menu: deleting the documents of a date
// range, the reminder data, and the import of goods and partners from XLSX or CSV.
#include "dataadmin.h"
#include "frmdataadmin.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjerror.h"
#include "wjservices.h"
#include "wjsheetreader.h"
#include "wjtestsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStringEncoder>
#include <QTabWidget>
#include <QtTest>
#include <xlsxwriter.h>

// Each test slot gets a fresh TestDatabase logged in as admin and a fresh ScriptedPrompter from
// init(), and cleanup() drops both, so no rows, answers or shown messages carry over between
// tests.
class TestDataAdmin : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // The prompter stands in for the user's dialogs: tests preset its answers (yes/no replies, in
    // order) and inputs (typed text), then read back what was shown and the last message.
    std::unique_ptr<ScriptedPrompter> p;
    TDBAction &db() { return t->db(); }
    // Reads only the first value of the query as an integer, so it is meant for single-value
    // queries such as count(*).
    int count(const QString &sql) { return db().SelectValue(sql).toInt(); }
    // Snapshot of every stock batch as one pipe-separated string, ordered by id, so comparing two
    // snapshots catches any change in goods, batch code or any of the three unit quantities.
    QString stock()
    {
        TWjQuery q;
        db().SelectTable("select KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3 from Yw_KcData order by KcData_Id", q);
        QString s;
        for (q.First(); !q.Eof(); q.Next())
            for (int i = 0; i < q.FieldCount(); ++i)
                s += q.Fields(i).AsString() + '|';
        return s;
    }
    // Writes the bytes into the program directory and returns the full path, which the import
    // tests hand to Load.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString f = t->programDir() + name;
        QFile out(f);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return f;
    }

    // Documents of 2025 and 2026; purchases and sales posted to stock.
    void documents()
    {
        // One stock batch of 8; the document rows below never change it, so the tests can check
        // that deleting them leaves stock alone.
        db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsName,Unit1) values(1,'刹车片','套')");
        db().ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1) values(1,1,'P1',8)");
        // Purchase 1 has InFlag 2 and purchase 2 has InFlag 1. The counts below treat the first as
        // finished and the second as open. Purchase 3 is dated 2026, outside the range the tests
        // delete.
        db().ExecuteSQL("insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,InFlag) values(1,'JH1','2025-03-01',2)");
        db().ExecuteSQL("insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,Pc,InNum1) values(1,1,1,'P1',10)");
        db().ExecuteSQL("insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,InFlag) values(2,'JH2','2025-12-31',1)");
        db().ExecuteSQL("insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InNum1) values(2,2,1,5)");
        db().ExecuteSQL("insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,InFlag) values(3,'JH3','2026-01-01',2)");
        db().ExecuteSQL("insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InNum1) values(3,3,1,1)");
        db().ExecuteSQL("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,SaFlag) values(1,'XS1','2025-06-01',2)");
        db().ExecuteSQL("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaNum1) values(1,1,1,2)");
        // Links sale detail 1 to stock batch 1, so deleting the sale must also remove this link
        // row.
        db().ExecuteSQL("insert into Yw_SaDetail_Kc(SaDel_Kc_Id,SaDel_Id,Kc_Id,SaNum1) values(1,1,1,2)");
        db().ExecuteSQL("insert into Yw_Pos_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date) values(1,'XP1','2025-07-07')");
        db().ExecuteSQL("insert into Yw_Pos_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaNum1) values(1,1,1,1)");
        // The receipt's detail refers to sale XS1 by number, which gives the range delete a
        // finance document to count and remove.
        db().ExecuteSQL("insert into tCw_ReceivMst(RecMstId,BillNo,BillDate) values(1,'SK1','2025-08-01')");
        db().ExecuteSQL("insert into tCw_Receivdlt(RecDltId,RecMstId,BusinessNo) values(1,1,'XS1')");
        // An account row that clearing the business data must keep.
        db().ExecuteSQL("insert into tCw_Cwzgl(CwzglId,cName) values(1,'现金')");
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

    // The indices follow the captions checked here: 0 is purchases, 1 sales, 5 counter tickets and
    // 7 receipts.
    void deleteRangeTakesFinishedDocumentsAndLeavesStock()
    {
        documents();
        const QString kc = stock();
        const QDate from(2025, 1, 1), to(2025, 12, 31);
        const auto counts = WjDataDelete::CountRange(db(), from, to);
        QCOMPARE(counts[0].caption, QStringLiteral("进货单"));
        QCOMPARE(counts[0].finished, 1);
        QCOMPARE(counts[0].open, 1);
        QCOMPARE(counts[1].finished, 1);
        QCOMPARE(counts[5].finished, 1);  // counter tickets are always finished

        // Only 2 rows go: finished purchase 1 and sale 1. Open purchase 2 is dated inside the
        // range but stays because the last argument is false.
        QCOMPARE(WjDataDelete::DeleteRange(db(), from, to, {"进货单", "销售单"}, false), 2);
        // Three purchases minus one deleted leaves 2: the open one and the 2026 one.
        QCOMPARE(count("select count(*) from Yw_InHead"), 2);      // the open one and the 2026 one
        QCOMPARE(count("select count(*) from Yw_InDetail where InMain_Id=1"), 0);
        QCOMPARE(count("select count(*) from Yw_InDetail"), 2);
        QCOMPARE(count("select count(*) from Yw_SaDetail"), 0);
        QCOMPARE(count("select count(*) from Yw_SaDetail_Kc"), 0);
        QCOMPARE(count("select count(*) from Yw_Pos_SaHead"), 1);  // not chosen
        QCOMPARE(stock(), kc);

        // counts was taken before any delete, so it still describes the original data.
        QCOMPARE(counts[7].caption, QStringLiteral("收款单"));
        QCOMPARE(counts[7].finished, 1);
        // With true the open purchase is also taken. That gives 3: purchase 2, the counter ticket
        // and the receipt. The 2026 purchase is the only head left.
        QCOMPARE(WjDataDelete::DeleteRange(db(), from, to, {"进货单", "前台销售小票", "收款单"}, true), 3);
        QCOMPARE(count("select count(*) from tCw_Receivdlt"), 0);
        QCOMPARE(count("select count(*) from Yw_InHead"), 1);
        QCOMPARE(count("select count(*) from Yw_Pos_SaDetail"), 0);
        QCOMPARE(stock(), kc);
    }

    void deleteRangeIsOneTransaction()
    {
        documents();
        // The sales delete fails after the purchase was deleted: nothing stays deleted.
        db().SetStatementFilter([](const QString &sql) { return !sql.startsWith("delete from Yw_SaHead"); });
        QVERIFY_THROWS_EXCEPTION(EWjError, WjDataDelete::DeleteRange(db(), QDate(2025, 1, 1), QDate(2025, 12, 31), {"进货单", "销售单"}, true));
        db().SetStatementFilter({});
        // All three purchase heads and the stock link are still there, which shows the earlier
        // purchase delete was undone.
        QCOMPARE(count("select count(*) from Yw_InHead"), 3);
        QCOMPARE(count("select count(*) from Yw_SaDetail_Kc"), 1);
        // A start date after the end date is refused with an exception.
        QVERIFY_THROWS_EXCEPTION(EWjError, WjDataDelete::DeleteRange(db(), QDate(2026, 1, 1), QDate(2025, 1, 1), {"进货单"}, true));
    }

    void deleteWindowAsksTwiceAndSaysWhatWasDeleted()
    {
        documents();
        TfrmDataDelete w;
        w.deFrom->setDate(QDate(2025, 1, 1));
        w.deTo->setDate(QDate(2025, 12, 31));
        // The first question is answered yes and the second no, so DeleteNow returns false and
        // nothing is removed.
        p->answers = {true, false};  // the second question: No
        QVERIFY(!w.DeleteNow());
        QCOMPARE(count("select count(*) from Yw_InHead"), 3);
        // The window counts only finished documents: 1 purchase + 1 sale + 1 counter ticket + 1
        // receipt = 4. Open purchase 2 is left out.
        QVERIFY2(p->shown[0].text.contains(QStringLiteral("共 4 张")), qPrintable(p->shown[0].text));
        QVERIFY(p->shown[0].text.contains(QStringLiteral("库存数量不会改变")));
        p->Clear();
        p->answers = {true, true};
        QVERIFY(w.DeleteNow());
        QCOMPARE(p->Last(), QStringLiteral("已删除 4 张单据。"));
        // Each confirmed delete writes exactly one log line that begins with the date range.
        QCOMPARE(count("select count(*) from WJ_SYS_LOG where LOGTEXT like '数据删除：2025-01-01 至 2025-12-31%'"), 1);
    }

    void clearingBusinessDataKeepsBasicData()
    {
        documents();
        db().ExecuteSQL("insert into Jb_Client(Client_Id,ClientName) values(1,'顺达')");
        TfrmDataManage w;
        p->answers = {true};
        // The single yes answers the first question. The typed text is then checked against the
        // confirmation word, and a wrong word stops the clear with a message.
        p->inputs = {QStringLiteral("清")};  // not the confirmation word: nothing cleared
        QVERIFY(!w.ClearNow());
        QCOMPARE(p->Last(), QStringLiteral("输入不正确，数据没有清空。"));
        QCOMPARE(count("select count(*) from Yw_InHead"), 3);
        p->answers = {true};
        p->inputs = {QStringLiteral("清空")};
        QVERIFY(w.ClearNow());
        // Every business table that exists in this database must be empty. Tables missing from the
        // database are skipped.
        for (const QString &table : WjDataDelete::BusinessTables())
            if (db().TableExists(table))
                QVERIFY2(count("select count(*) from " + table) == 0, qPrintable(table));
        // Goods, clients, the admin operator and the accounts are basic data and survive the
        // clear.
        QCOMPARE(count("select count(*) from Jb_Goods"), 1);
        QCOMPARE(count("select count(*) from Jb_Client"), 1);
        QCOMPARE(count("select count(*) from WJ_SYS_CZY"), 1);
        QCOMPARE(count("select count(*) from tCw_Cwzgl"), 1);  // the accounts stay
    }

    void toolsCheckAndCompactTheDatabase()
    {
        documents();
        TfrmSysTool w;
        // The info label names the single-user or networked edition depending on the database the
        // tests run on.
        QVERIFY(w.lbInfo->text().contains(TestDbName() == "sqlite" ? QStringLiteral("单机版") : QStringLiteral("网络版")));
        w.Check();
        QCOMPARE(p->Last(), QStringLiteral("数据库检查完毕，没有发现问题。"));
        w.Compact();
        QCOMPARE(p->Last(), QStringLiteral("数据库整理完毕。"));
        // Compacting must not lose rows.
        QCOMPARE(count("select count(*) from Yw_InHead"), 3);
    }

    void reminderDataFindsExpiringBatchesAndLevels()
    {
        // A fixed today makes the day counts exact, for example 2026-03-15 is 5 days ahead.
        const QDate today(2026, 3, 10);
        // Goods 1: warned 10 days before expiry. Goods 2: minimum 5 (has 3). Goods 3: boxes
        // of 10 packs, minimum 1 box, has 8 packs. Goods 4: maximum 10 (has 11). Goods 5:
        // minimum 2, has 2: fine.
        db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,Unit1,TipsDay_Num) values(1,'G1','防冻液','桶',10)");
        db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,Unit1,Bot_Num) values(2,'G2','火花塞','只',5)");
        db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,Unit1,Unit2,uNum1_2,Bot_Num) values(3,'G3','保险丝','箱','包',10,1)");
        db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,Unit1,Top_Num) values(4,'G4','雨刮','副',10)");
        db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,Unit1,Bot_Num) values(5,'G5','滤芯','个',2)");
        // An empty date becomes SQL null, i.e. a batch with no expiry date.
        auto kc = [&](int id, int goods, const QString &pc, const QString &date, int n1, int n2 = 0) {
            db().ExecuteSQL(QString("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,Yx_Date,KcNum_Unit1,KcNum_Unit2) values(%1,%2,'%3',%4,%5,%6)")
                                .arg(id).arg(goods).arg(pc, date.isEmpty() ? QString("null") : "'" + date + "'").arg(n1).arg(n2));
        };
        kc(1, 1, "A", "2026-03-15", 4);   // expires in 5 days: warned
        kc(2, 1, "B", "2026-04-30", 4);   // 51 days: not yet
        kc(3, 1, "C", "2026-03-01", 0);   // expired but none left: nothing to warn
        kc(4, 1, "D", "", 4);             // no expiry date
        kc(5, 2, "", "", 3);
        kc(6, 3, "", "", 0, 8);
        kc(7, 4, "", "", 11);
        kc(8, 5, "", "", 2);
        kc(9, 1, "E", "2026-03-09", 1);   // expired yesterday, still on hand
        // Two batches qualify. A expires in 5 days, within its 10-day warning. E expired but still
        // has 1 on hand. B is 51 days out, C is empty and D has no date.
        QCOMPARE(WjWarnData::ExpiryCount(db(), today), 2);
        TWjQuery q;
        db().SelectTable(WjWarnData::ExpirySql(db(), today), q);
        QCOMPARE(q.RecordCount(), 2);
        // The expected order puts expired batch E before the soon-to-expire batch A.
        q.First();
        QCOMPARE(q.FieldByName("Pc").AsString(), QString("E"));
        QCOMPARE(q.FieldByName("WarnText").AsString(), QStringLiteral("已过期"));
        q.Next();
        QCOMPARE(q.FieldByName("Pc").AsString(), QString("A"));
        QCOMPARE(q.FieldByName("WarnText").AsString(), QStringLiteral("即将过期"));

        // Three goods qualify. G2 has 3 < 5, G3 has 8 packs < 1 box of 10 packs, and G4 has 11 >
        // 10. G5 has exactly its minimum of 2, which is not below it.
        QCOMPARE(WjWarnData::StockLevelCount(db()), 3);
        db().SelectTable(WjWarnData::StockLevelSql(), q);
        QStringList found;
        for (q.First(); !q.Eof(); q.Next())
            found << q.FieldByName("GoodsNo").AsString() + ':' + q.FieldByName("WarnText").AsString();
        found.sort();
        QCOMPARE(found, QStringList({"G2:低于最低库存", "G3:低于最低库存", "G4:高于最高库存"}));

        // The window takes today as a parameter, so its counts match the query results above.
        TfrmWarnData w(nullptr, today);
        QCOMPARE(w.ExpiryCount(), 2);
        QCOMPARE(w.LevelCount(), 3);
        QVERIFY(w.lbSummary->text().contains(QStringLiteral("2 个批次即将过期或已过期，3 种商品")));
        QCOMPARE(w.Pages->tabText(0), QStringLiteral("过期提醒（2）"));
        QCOMPARE(w.gridLevel->FooterValue("WarnText"), QStringLiteral("共 3 条"));
    }

    void csvImportChecksEveryRowAndStoresTheGoodOnes()
    {
        db().ExecuteSQL("insert into Jb_GoodsType(MeId,ParentId,TypeName) values(7,0,'制动系统')");
        db().ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsNo,GoodsName,Unit1) values(1,'OLD1','旧商品','个')");
        db().ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(1,1,'690000000001',1)");
        // The stored default of 15 warning days fills TipsDay_Num, because the file has no such
        // column.
        TWjPuFlag().WriteValue("参数设置内容", "默认提前提醒天数", "15");
        const QByteArray csv =
            "\xEF\xBB\xBF" "商品名称,单位,售价,条码,商品类别,最低库存量,备注\r\n"
            "刹车片,套,12.5,690000000009,制动系统,3,\"前轮, 原厂\"\r\n"
            ",个,1,,,,\r\n"
            "机油,桶,12a,,,,\r\n"
            "滤芯,个,8,690000000001,,,\r\n"
            "火花塞,只,20,690000000010,没有的类别,,\r\n"
            "轮胎,条,300,690000000009,,,\r\n"
            ",,,,,,\r\n"
            "雨刮,副,35,,,200000,\r\n";
        TWjImport imp(db(), TWjImport::Goods);
        imp.Load(writeFile("goods.csv", csv));
        QCOMPARE(imp.Rows().size(), 7);  // the blank row is skipped
        QStringList errors;
        for (const auto &r : imp.Rows())
            if (!r.Ok())
                errors << QString::number(r.line) + ":" + r.errors.join(";");
        QCOMPARE(errors, QStringList({"3:“商品名称”不能为空", "4:“售价”不是有效的数字", "5:条码“690000000001”已存在",
                                      "6:没有名为“没有的类别”的商品类别", "7:条码“690000000009”与第2行重复",
                                      "9:“最低库存量”应在0到100000之间"}));
        // An absent optional column is only reported and does not make any row fail.
        QVERIFY(imp.MissingColumns().contains(QStringLiteral("进价")));
        QCOMPARE(imp.Write(), 1);
        TWjQuery q;
        db().SelectTable("select * from Jb_Goods where GoodsName='刹车片'", q);
        QCOMPARE(q.FieldByName("LastSa_Price1").AsString(), QString("12.5"));
        QCOMPARE(q.FieldByName("TypeId_Goods").AsInteger(), 7);
        QCOMPARE(q.FieldByName("Bot_Num").AsInteger(), 3);
        QCOMPARE(q.FieldByName("TipsDay_Num").AsInteger(), 15);
        // The PyNo code is filled from the goods name, giving SCP for this name.
        QCOMPARE(q.FieldByName("PyNo").AsString(), QString("SCP"));
        // The quoted field keeps its comma as part of one value.
        QCOMPARE(q.FieldByName("Remark_Goods").AsString(), QStringLiteral("前轮, 原厂"));
        QCOMPARE(db().SelectValue("select Txm from Jb_Goods_Tm where GoodsId=" + q.FieldByName("Goods_Id").AsString()).toString(),
                 QString("690000000009"));
    }

    // Load finds no errors. A second connection then takes barcode 222 before Write, so Write
    // fails and rolls back the whole import, including row 甲.
    void importRacingAnotherWorkstationStoresNothing()
    {
        TWjImport imp(db(), TWjImport::Goods);
        imp.Load(writeFile("g.csv", "商品名称,单位,条码\n甲,个,111\n乙,个,222\n"));
        QCOMPARE(imp.ErrorCount(), 0);
        // Meanwhile another workstation stores barcode 222.
        std::unique_ptr<TDBAction> other = t->OpenSecond();
        other->ExecuteSQL("insert into Jb_Goods(Goods_Id,GoodsName,Unit1) values(900,'别人的','个')");
        other->ExecuteSQL("insert into Jb_Goods_Tm(GoodsTxId,GoodsId,Txm,Unit_Flag) values(900,900,'222',1)");
        try {
            imp.Write();
            QFAIL("stored");
        } catch (const EWjError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("资料没有导入")), qPrintable(e.Message()));
        }
        // The single goods row and barcode left are the other workstation's.
        QCOMPARE(count("select count(*) from Jb_Goods"), 1);
        QCOMPARE(count("select count(*) from Jb_Goods_Tm"), 1);
    }

    // Column C is never written, so the reader must fill the gap with an empty string. The phone
    // is stored as a number and must come back without decimals or an exponent.
    void xlsxImportReadsStringsAndNumbers()
    {
        const QString f = t->programDir() + "clients.xlsx";
        lxw_workbook *wb = workbook_new(f.toLocal8Bit().constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "客户");
        worksheet_write_string(ws, 0, 0, "客户名称", nullptr);
        worksheet_write_string(ws, 0, 1, "电话", nullptr);
        worksheet_write_string(ws, 0, 3, "所属区域", nullptr);  // column C left empty
        worksheet_write_string(ws, 1, 0, "顺达出租", nullptr);
        worksheet_write_number(ws, 1, 1, 13800138000.0, nullptr);
        worksheet_write_string(ws, 1, 3, "城东", nullptr);
        worksheet_write_string(ws, 2, 0, "顺达出租", nullptr);   // twice in the file
        worksheet_write_string(ws, 4, 0, "远方物流", nullptr);   // after an empty row
        QCOMPARE(int(workbook_close(wb)), 0);

        const QList<QStringList> rows = WjSheet::ReadFile(f);
        QCOMPARE(rows.value(1), QStringList({"顺达出租", "13800138000", "", "城东"}));
        // ReadFile returns 5 rows, counting the empty one. The import below skips it and keeps 3.
        QCOMPARE(rows.size(), 5);

        TWjImport imp(db(), TWjImport::Clients);
        imp.Load(f);
        QCOMPARE(imp.Rows().size(), 3);
        QCOMPARE(imp.ErrorCount(), 1);
        QCOMPARE(imp.Rows()[1].errors.value(0), QStringLiteral("名称“顺达出租”与第2行重复"));
        // Two distinct clients are stored: 顺达出租 once and 远方物流.
        QCOMPARE(imp.Write(), 2);
        QCOMPARE(db().SelectValue("select Lxdh from Jb_Client where ClientName='顺达出租'").toString(), QString("13800138000"));
        QCOMPARE(db().SelectValue("select cType from Jb_Client where ClientName='顺达出租'").toString(), QStringLiteral("城东"));
        // An empty number takes the next client number.
        QCOMPARE(count("select count(distinct ClientNo) from Jb_Client where ClientNo like 'KH%'"), 2);
        // Stored names are refused on the next import.
        imp.Load(f);
        // All three rows now fail. Two names are already stored, and the repeated row fails as
        // well.
        QCOMPARE(imp.ErrorCount(), 3);
    }

    // Each case gives file content and a text the error message must contain. The file always ends
    // in .dat, so Load has to tell the cases apart by content rather than by extension.
    void filesThatCannotBeImportedSayWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "文件中没有数据";
        QTest::newRow("no name column") << QByteArray("编号,电话\n1,2\n") << "缺少必需的列 “供应商名称”";
        QTest::newRow("old excel") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << "旧版 Excel";
        QTest::newRow("broken xlsx") << QByteArray("PK\x03\x04garbage", 11) << "不是 Excel 工作簿";
    }
    // Every case must make Load throw. Reaching QFAIL means the file was accepted.
    void filesThatCannotBeImportedSayWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TWjImport imp(db(), TWjImport::Suppliers);
        try {
            imp.Load(writeFile("x.dat", bytes));
            QFAIL("accepted");
        } catch (const EWjError &e) {
            QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
        }
    }

    void gb18030CsvAndTheImportWindow()
    {
        // The CSV is encoded as GB18030 and uses semicolons as separators, so Load must detect
        // both the encoding and the delimiter.
        QStringEncoder gb("GB18030");
        const QByteArray csv = gb.encode(QStringLiteral("供应商名称;联系人\n宏达配件;张三\n宏达配件;李四\n"));
        TfrmDataImport w;
        // Index 2 selects supplier data, which matches the Jb_Gys table and the log text checked
        // below.
        w.cbTarget->setCurrentIndex(2);
        QVERIFY(w.LoadFile(writeFile("gys.csv", csv)));
        QCOMPARE(w.lbErrors->count(), 1);
        QCOMPARE(w.lbErrors->item(0)->text(), QStringLiteral("第3行：名称“宏达配件”与第2行重复"));
        p->answers = {false};  // cancelled at the question: nothing stored
        // Answering no to the confirmation stores nothing and returns 0.
        QCOMPARE(w.ImportNow(), 0);
        QCOMPARE(count("select count(*) from Jb_Gys"), 0);
        p->answers = {true};
        // Only the first row is stored, because the second repeats its name. That is why the
        // contact read back is 张三.
        QCOMPARE(w.ImportNow(), 1);
        QCOMPARE(db().SelectValue("select persion from Jb_Gys").toString(), QStringLiteral("张三"));
        QCOMPARE(count("select count(*) from WJ_SYS_LOG where LOGTEXT='导入数据：供应商资料 1 条'"), 1);
    }
};

// Generates main(), which runs every private slot as a test with init and cleanup around each.
QTEST_MAIN(TestDataAdmin)
#include "test_dataadmin.moc"
