// The return and production windows, opened through TWjJxc_Bx::GoodsThGl / GoodsScGl
// over a plain list of their heads and driven as an operator would: the kind of return
// by the title, lines through the goods search and the line dialogs, the save's
// question and refusals, the stock box, audit and confirmation with their stock moves,
// documents that open locked, and deletion through the entry points.
#include "frmbxpartner.h"
#include "tradefixture.h"
#include "ujxc_sc_add_bx.h"
#include "ujxc_sc_main_bx.h"
#include "ujxc_th_add_bx.h"
#include "ujxc_th_main_bx.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

class TestReturnsProduction : public TradeWindowTest
{
    Q_OBJECT

    // The goods' stock counted in its smallest unit.
    int smallest(int goods) { return t->db().SelectValue(QStringLiteral("select sum(TuNum) from V_Yw_KcData_Pc where GoodsId_Kc=%1").arg(goods)).toInt(); }
    void returns() { listOf("select * from Yw_ThHead order by ThHead_ID"); }
    void productions() { listOf("select * from Yw_ScHead order by ScHead_ID"); }

    // A return of `type` with the given lines saved through the window.
    void savedReturn(const QString &type, const QString &partner, const QList<Pick> &picks, bool keepStock = false)
    {
        returns();
        run<TfrmJxcTh_Main_Bx>([&] { jxc->GoodsThGl(type, 0); }, [&](TfrmJxcTh_Main_Bx *w) {
            pickPartner(w, partner);
            search(w, picks);
            w->KeepStock()->setChecked(keepStock);
            QVERIFY(w->Save());
        });
    }

private slots:
    void init()
    {
        WJ_REQUIRE_DB();
        start();
    }
    void cleanup() { stop(); }

    // The title decides the kind: a sales return lists the clients and stores ThType 1,
    // any other title the suppliers and 0. Both take the returned quantity out of its
    // batch when audited and give it back when un-audited; the quantity shows unit 1
    // always (0箱5包).
    void returnOfEitherKind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("partners");
        QTest::addColumn<QString>("partner");
        QTest::newRow("sales return") << "1" << "销售退货管理" << QStringList{"顺达出租", "李建国"} << "李建国";
        QTest::newRow("purchase return") << "0" << "进货退货管理" << QStringList{"博世经销部", "朝阳轮胎"} << "朝阳轮胎";
    }
    void returnOfEitherKind()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QStringList, partners);
        QFETCH(QString, partner);
        returns();
        run<TfrmJxcTh_Main_Bx>([&] { jxc->GoodsThGl(type, 0); }, [&](TfrmJxcTh_Main_Bx *w) {
            QCOMPARE(w->windowTitle(), title);
            QCOMPARE(w->findChild<QLabel *>("lbTitle")->text(), QString("退 货 开 单"));
            QCOMPARE(items(w->Partner()->Box()), partners);
            bool partnerLabel = false;
            for (QLabel *l : w->findChildren<QLabel *>())
                partnerLabel = partnerLabel || l->text().startsWith("供应商名称");
            QVERIFY(partnerLabel);  // both kinds say 供应商名称
            QCOMPARE(w->Value("Th_AutoNum"), "TH" + today("yyyyMMdd") + "0001");
            QCOMPARE(w->Value("Operation"), QString("系统管理员"));
            QCOMPARE(w->Value("Th_Date"), today());
            QCOMPARE(w->Value("ThFlag"), QString("1"));
            QCOMPARE(w->Value("ThType"), type);
            QVERIFY(!w->findChild<QPushButton *>("btnAdd"));  // lines come from the search
            QVERIFY(items(w->findChild<QComboBox *>("ThYyW")).contains("质量问题"));
            w->SetValue("ThYy", "质量问题");
            // The partner editor of the kind: clients for a sales return, else suppliers.
            d->When<TfrmBxPartner>([&](TfrmBxPartner *e) {
                QCOMPARE(e->windowTitle(), QString(type == "1" ? "客户资料" : "供应商资料"));
                e->SetValue("ClientName", "新往来单位");
                e->SaveButton()->click();
            });
            w->Partner()->NewButton()->click();
            QCOMPARE(w->Partner()->Text(), QString("新往来单位"));
            QCOMPARE(w->Value("KhId"), QString("3"));
            QCOMPARE(count(QString(type == "1" ? "Jb_Client" : "Jb_Gys") + " where ClientName='新往来单位'"), 1);
            pickPartner(w, partner);
            search(w, {{1, {"0", "5", "0"}, {}, "H01"}}, [](TfrmBxSer_Mui_Tv *s) {
                QCOMPARE(s->Kind(), TfrmBxSer_Mui_Tv::Return);
                QCOMPARE(s->SelectedFmt(), QString("多选_退货商品资料"));
            });
            TWjQuery *lines = w->Lines()->DataSet();
            QCOMPARE(column(lines, "TNum"), QStringList{"0箱5包"});
            QCOMPARE(column(lines, "Pc"), QStringList{"H01"});
            QCOMPARE(column(lines, "GoodsName"), QStringList{"火花塞"});
            QCOMPARE(w->Grid()->FooterValue("T_Price"), QString());  // return lines have no footer
            QCOMPARE(w->Grid()->FooterValue("GoodsName"), QString());
            QVERIFY(w->Save());
        });
        QCOMPARE(count(QString("Yw_ThHead where ThType=%1 and ThFlag=1 and UpdateKc_Flag=0 and ClientName='%2' and ThYy='质量问题'").arg(type, partner)), 1);
        QCOMPARE(value("select KhId from Yw_ThHead"), QString("2"));
        QCOMPARE(count("Yw_ThDetail where Pc='H01' and ThNum1=0 and ThNum2=5 and ThNum3=0 and Xh_Thdetail=1"), 1);
        QCOMPARE(smallest(1), 200);

        returns();
        jxc->Sh_Th();
        QCOMPARE(value("select ThFlag from Yw_ThHead"), QString("2"));
        QCOMPARE(smallest(1), 180);
        jxc->UnSh_Th();
        QCOMPARE(value("select ThFlag from Yw_ThHead"), QString("1"));
        QCOMPARE(smallest(1), 200);
    }

    // Refusals store nothing: no lines, no partner. A return saved with the stock box
    // ticked is audited without moving stock, then opens locked with the box disabled;
    // deleting it is refused while audited and takes head and lines once un-audited.
    void returnRefusalsStockBoxAndLock()
    {
        returns();
        run<TfrmJxcTh_Main_Bx>([&] { jxc->GoodsThGl("0", 0); }, [&](TfrmJxcTh_Main_Bx *w) {
            pickPartner(w, "博世经销部");
            p->Clear();
            QVERIFY(!w->Save());
            QCOMPARE(p->Texts(), QStringList({"您是否确定保存该退货单资料？", "没有退货明细不能保存!"}));
            search(w, {{2, {"3"}, {}, "T01"}});
            w->Partner()->Box()->setCurrentIndex(-1);
            p->Clear();
            QVERIFY(!w->Save());
            QCOMPARE(p->Last(), QString("供应商名称不能为空！"));
            p->Clear();
            p->answers = {false};
            pickPartner(w, "博世经销部");
            QVERIFY(!w->Save());  // No to the question
            w->Exit();
        });
        QCOMPARE(count("Yw_ThHead"), 0);
        QCOMPARE(count("Yw_ThDetail"), 0);

        savedReturn("0", "朝阳轮胎", {{2, {"3"}, {}, "T01"}}, true);
        QCOMPARE(count("Yw_ThHead where UpdateKc_Flag=1"), 1);
        returns();
        jxc->Sh_Th();
        QCOMPARE(value("select ThFlag from Yw_ThHead"), QString("2"));
        QCOMPARE(stock(2), QStringList{"T01:8,0,0"});

        returns();
        run<TfrmJxcTh_Main_Bx>([&] { jxc->GoodsThGl("0", 1); }, [&](TfrmJxcTh_Main_Bx *w) {
            QVERIFY(w->IsLocked());
            QVERIFY(w->KeepStock()->isChecked());
            QVERIFY(!w->KeepStock()->isEnabled());
            QVERIFY(!w->SaveButton()->isEnabled());
            QVERIFY(!w->FindAction()->isEnabled());
            QVERIFY(w->IsBlinking());
            QCOMPARE(items(w->Partner()->Box()), QStringList({"博世经销部", "朝阳轮胎"}));
            QCOMPARE(w->Partner()->Text(), QString("朝阳轮胎"));
            QVERIFY(!w->Save());
            w->Exit();
        });
        p->Clear();
        jxc->GoodsThGl("0", 2);
        QCOMPARE(p->Texts(), QStringList{"对不起，该退货单已经审核！不能删除！"});
        jxc->UnSh_Th();
        QCOMPARE(stock(2), QStringList{"T01:8,0,0"});  // the box keeps un-audit away from stock too
        p->Clear();
        jxc->GoodsThGl("0", 2);
        QCOMPARE(p->Texts(), QStringList{"您是否确定删除该退货单资料？"});
        QCOMPARE(count("Yw_ThHead"), 0);
        QCOMPARE(count("Yw_ThDetail"), 0);
    }

    // The return line dialog: the goods' batches in stock (a batch-less row offers no
    // empty entry), the units, whole quantities, the remark's limit.
    void returnLineDialog()
    {
        t->db().ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1) values(3,1,'H02',1)");
        t->db().ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1) values(4,1,null,1)");
        t->db().ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,KcNum_Unit1) values(5,1,'',1)");
        savedReturn("1", "顺达出租", {{1, {"1", "2", "0"}, {}, "H01"}, {2, {"2"}, {}, "T01"}});
        returns();
        run<TfrmJxcTh_Main_Bx>([&] { jxc->GoodsThGl("1", 1); }, [&](TfrmJxcTh_Main_Bx *w) {
            QCOMPARE(w->Value("ThType"), QString("1"));
            QCOMPARE(column(w->Lines()->DataSet(), "TNum"), QStringList({"1箱2包", "2条"}));
            w->Lines()->DataSet()->First();
            QVERIFY(editLine<TfrmJxcTh_Add_Bx>(w, [&](TfrmJxcTh_Add_Bx *f) {
                QCOMPARE(f->windowTitle(), QString("添加退货资料"));
                QCOMPARE(items(f->Batch()), QStringList({"H01", "H02"}));
                QCOMPARE(f->Batch()->currentText(), QString("H01"));
                QCOMPARE(f->UnitLabel(1)->text(), QString("箱"));
                QCOMPARE(f->UnitLabel(3)->text(), QString("只"));
                QVERIFY(f->Quantity(3)->isEnabled());
                f->Quantity(2)->setText("1.5");
                p->Clear();
                QVERIFY(!f->Save());
                QCOMPARE(p->Last(), QString("数量2必须是整数！"));
                f->Quantity(2)->setText("0");
                f->Remark()->setPlainText(QString(101, QChar(u'退')));
                p->Clear();
                QVERIFY(!f->Save());
                QVERIFY(p->Last().startsWith("附加说明"));
                f->Remark()->setPlainText("包装破损");
                f->Batch()->setCurrentText("H02");
            }));
            QCOMPARE(column(w->Lines()->DataSet(), "TNum"), QStringList({"1箱", "2条"}));
            w->Lines()->DataSet()->Last();
            QVERIFY(editLine<TfrmJxcTh_Add_Bx>(w, [&](TfrmJxcTh_Add_Bx *f) {
                QCOMPARE(f->UnitLabel(1)->text(), QString("条"));
                QVERIFY(!f->Quantity(2)->isEnabled());
                QVERIFY(!f->Quantity(3)->isEnabled());
                f->Quantity(1)->setText("0");
            }));
            QCOMPARE(column(w->Lines()->DataSet(), "TNum"), QStringList({"1箱", "0条"}));
            QVERIFY(w->Save());
        });
        QCOMPARE(count("Yw_ThDetail where GoodsId_Th=1 and Pc='H02' and ThNum1=1 and ThNum2=0 and ReMark='包装破损'"), 1);
        QCOMPARE(count("Yw_ThDetail where GoodsId_Th=2 and ThNum1=0"), 1);
    }

    // The production window: a typed number that may stay empty, option lists, lines
    // through the search with 合计 in the line dialog (3 x 12.5 = 37.5), the refusal of
    // a save without lines; confirming adds the goods to stock and writes the
    // confirming operator over the chosen inspector; a confirmed document opens locked,
    // is not deleted, and is deleted with its lines once un-confirmed.
    void productionDocument()
    {
        productions();
        run<TfrmJxcSc_Main_Bx>([&] { jxc->GoodsScGl(0); }, [&](TfrmJxcSc_Main_Bx *w) {
            QCOMPARE(w->windowTitle(), QString("生产管理"));
            QCOMPARE(w->findChild<QLabel *>("lbTitle")->text(), QString("生 产 开 单"));
            QVERIFY(!w->Partner());
            QLineEdit *number = w->findChild<QLineEdit *>("Sc_AutoNumW");
            QVERIFY(number && !number->isReadOnly());
            QCOMPARE(number->text(), QString());
            QCOMPARE(w->Value("ScFlag"), QString("0"));
            QCOMPARE(w->Value("Sc_Date"), today());
            QVERIFY(!w->findChild<QLineEdit *>("OperationW"));
            for (const char *list : {"ScryW", "ScFzrW", "RkPosiW", "QcJbrW", "LsxW"})
                QVERIFY2(w->findChild<QComboBox *>(list)->count() > 0, list);
            w->SetValue("QcJbr", "王敏");
            w->SetValue("Scry", "李强");
            p->Clear();
            QVERIFY(!w->Save());
            QCOMPARE(p->Last(), QString("没有生产单明细不能保存!"));
            search(w, {{2, {"1"}, {"300"}}, {1, {"1", "0", "0"}, {"100"}}}, [](TfrmBxSer_Mui_Tv *s) {
                QCOMPARE(s->Kind(), TfrmBxSer_Mui_Tv::Production);
                QCOMPARE(s->SelectedFmt(), QString("多选_生产资料"));
            });
            w->Lines()->DataSet()->First();
            QVERIFY(editLine<TfrmJxcSc_Add_Bx>(w, [&](TfrmJxcSc_Add_Bx *f) {
                QCOMPARE(f->windowTitle(), QString("添加生产资料"));
                QCOMPARE(f->UnitLabel(1)->text(), QString("条"));
                QVERIFY(!f->Price(2)->isEnabled());
                QVERIFY(!f->Quantity(3)->isEnabled());
                f->Quantity(1)->setText("3");
                f->Price(1)->setText("12.5");
                f->findChild<QPushButton *>("btnCalc")->click();
                QCOMPARE(f->Amount()->text(), QString("37.5"));
                f->Price(1)->setText("abc");
                f->findChild<QPushButton *>("btnCalc")->click();
                QCOMPARE(f->Amount()->text(), QString("37.5"));  // not a number: unchanged
                f->Price(1)->setText("12.5");
            }));
            QCOMPARE(column(w->Lines()->DataSet(), "TNum"), QStringList({"3条", "1箱"}));
            QCOMPARE(w->Grid()->FooterValue("Xh_Scdetail"), QString("2"));
            QCOMPARE(w->Grid()->FooterValue("GoodsName"), QString("合计"));
            QCOMPARE(w->Grid()->FooterValue("T_Price"), QString("137.50"));
            QVERIFY(w->Save());  // the number left empty
        });
        QCOMPARE(count("Yw_ScHead where ScFlag=0 and coalesce(Sc_AutoNum,'')='' and QcJbr='王敏' and Scry='李强'"), 1);
        QCOMPARE(money("select T_Price from Yw_ScDetail where GoodsId_Sc=2"), QString("37.5"));
        QCOMPARE(count("Yw_ScDetail where ScHead_IDW is null and T_Price_Kd is null"), 2);

        productions();
        jxc->Sh_Sc();
        QCOMPARE(value("select QcJbr from Yw_ScHead"), QString("系统管理员"));
        QCOMPARE(value("select ScFlag from Yw_ScHead"), QString("1"));
        QCOMPARE(stock(2), QStringList{"T01:11,0,0"});
        QCOMPARE(smallest(1), 240);

        productions();
        run<TfrmJxcSc_Main_Bx>([&] { jxc->GoodsScGl(1); }, [&](TfrmJxcSc_Main_Bx *w) {
            QVERIFY(w->IsLocked());
            QVERIFY(!w->SaveButton()->isEnabled());
            QVERIFY(!w->LinePanel()->isEnabled());
            QVERIFY(w->IsBlinking());
            QCOMPARE(w->StateLabel()->text(), QString("已完成"));
            QCOMPARE(w->Lines()->DataSet()->RecordCount(), 2);
            w->Exit();
        });
        p->Clear();
        jxc->GoodsScGl(2);
        QCOMPARE(p->Texts(), QStringList{"对不起，该生产单已经质检确认！不能删除！"});
        jxc->UnSh_Sc();
        QCOMPARE(stock(2), QStringList{"T01:8,0,0"});
        p->Clear();
        jxc->GoodsScGl(2);
        QCOMPARE(p->Texts(), QStringList{"您是否确定删除该生产单资料？"});
        QCOMPARE(count("Yw_ScHead"), 0);
        QCOMPARE(count("Yw_ScDetail"), 0);
    }

    // Editing an open production document keeps its typed number and saves changes.
    void productionReopened()
    {
        productions();
        run<TfrmJxcSc_Main_Bx>([&] { jxc->GoodsScGl(0); }, [&](TfrmJxcSc_Main_Bx *w) {
            w->SetValue("Sc_AutoNum", "SC-0007");
            search(w, {{2, {"2"}, {"300"}}});
            QVERIFY(w->Save());
        });
        productions();
        run<TfrmJxcSc_Main_Bx>([&] { jxc->GoodsScGl(1); }, [&](TfrmJxcSc_Main_Bx *w) {
            QVERIFY(!w->IsLocked());
            QCOMPARE(w->Value("Sc_AutoNum"), QString("SC-0007"));
            QCOMPARE(column(w->Lines()->DataSet(), "TNum"), QStringList{"2条"});
            w->SetValue("Bz_InHead", "返工");
            QVERIFY(w->Save());
        });
        QCOMPARE(count("Yw_ScHead where Sc_AutoNum='SC-0007' and Bz_InHead='返工'"), 1);
        QCOMPARE(count("Yw_ScDetail"), 1);
    }
};

QTEST_MAIN(TestReturnsProduction)
#include "test_returnsproduction.moc"
