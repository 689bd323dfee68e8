// What the window tests of returns, production, stock, deliveries and reimbursement
// share: a fresh database with two goods, suppliers and clients, the document
// component TWjJxc_Bx over a plain list query of a table, and the ways an operator
// drives the windows (the goods search, the partner box, the line dialog).
#pragma once
#include "../goodspkg/windowdriver.h"
#include "frmbxser_mui_tv.h"
#include "ujxc_doc_bx.h"
#include "wjcurrency.h"
#include "wjdataset.h"
#include "wjdbgrid.h"
#include "wjinputs.h"
#include "wjjxc_bx.h"
#include "wjtestsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TradeWindowTest : public QObject
{
protected:
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScriptedPrompter> p;
    std::unique_ptr<WindowDriver> d;
    std::unique_ptr<TWjQuery> list;
    std::unique_ptr<TWjJxc_Bx> jxc;

    // A line the goods search appends: goods, quantities, prices, batch.
    struct Pick {
        int goods;
        QStringList num;
        QStringList price = {};
        QString pc = {};
    };

    static QString today(const char *fmt = "yyyy-MM-dd") { return QDate::currentDate().toString(QString::fromLatin1(fmt)); }
    QString value(const QString &sql) { return t->db().SelectValue(sql).toString(); }
    QString money(const QString &sql) { return Currency::FromVariant(t->db().SelectValue(sql)).ToString(); }
    int count(const QString &from) { return t->db().SelectValue("select count(*) from " + from).toInt(); }
    // A goods' stock rows: "batch:n1,n2,n3" in key order, a null batch shown as "(null)".
    QStringList stock(int goods)
    {
        TWjQuery q;
        t->db().SelectTable(QStringLiteral("select Pc,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3 from Yw_KcData where GoodsId_Kc=%1 order by KcData_Id").arg(goods), q);
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << QStringLiteral("%1:%2,%3,%4")
                     .arg(q.Fields(0).IsNull() ? QStringLiteral("(null)") : q.Fields(0).AsString(), q.Fields(1).AsString(),
                          q.Fields(2).AsString(), q.Fields(3).AsString());
        return r;
    }

    // Goods 1: 箱 of 10 包 of 4 只 (type 1); goods 2: only 条 (type 2). Suppliers 1 and
    // 2, clients 1 and 2. Stock: goods 1 batch H01 5箱, goods 2 batch T01 8条.
    void fixture()
    {
        auto &db = t->db();
        db.ExecuteSQL("insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType,CurNo) values(1,0,'发动机配件','FD',1)");
        db.ExecuteSQL("insert into Jb_GoodsType(MeId,ParentId,TypeName,NoType,CurNo) values(2,0,'轮胎','LT',1)");
        db.ExecuteSQL("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,PyNo,Depart,Unit1,uNum1_2,Unit2,uNum2_3,Unit3,"
                      "LastIn_Price1,LastIn_Price2,LastIn_Price3,LastSa_Price1,LastSa_Price2,LastSa_Price3) "
                      "values(1,1,'FD0001','火花塞','HHS','铱金','箱',10,'包',4,'只',180,19,5,240,25,7)");
        db.ExecuteSQL("insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsNo,GoodsName,PyNo,Depart,Unit1,uNum1_2,Unit2,uNum2_3,Unit3,"
                      "LastIn_Price1,LastSa_Price1) values(2,2,'LT0001','轮胎','LT','205/55R16','条',0,'',0,'',380,520)");
        db.ExecuteSQL("insert into Jb_Gys(Client_Id,ClientNo,ClientName,Lxdh) values(1,'GYS0001','博世经销部','0571-1111')");
        db.ExecuteSQL("insert into Jb_Gys(Client_Id,ClientNo,ClientName,Lxdh) values(2,'GYS0002','朝阳轮胎','0571-2222')");
        db.ExecuteSQL("insert into Jb_Client(Client_Id,ClientNo,ClientName,Lxdz,Lxdh,SendAddr) values(1,'KH0001','顺达出租','城东路18号','0571-3333','城东车队')");
        db.ExecuteSQL("insert into Jb_Client(Client_Id,ClientNo,ClientName,Lxdz,Lxdh) values(2,'KH0002','李建国','文一路66号','0571-4444')");
        db.ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,Yx_Date,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(1,1,'H01','2027-03-31',5,0,0)");
        db.ExecuteSQL("insert into Yw_KcData(KcData_Id,GoodsId_Kc,Pc,Yx_Date,KcNum_Unit1,KcNum_Unit2,KcNum_Unit3) values(2,2,'T01','2030-01-31',8,0,0)");
    }

    void start(bool demo = false)
    {
        t = std::make_unique<TestDatabase>(true, demo);
        t->LoginAdmin();
        p = std::make_unique<ScriptedPrompter>();
        p->defaultAnswer = true;
        d = std::make_unique<WindowDriver>();
        list = std::make_unique<TWjQuery>();
        jxc = std::make_unique<TWjJxc_Bx>();
        jxc->SetWjQuery(list.get());
        if (!demo)
            fixture();
    }
    void stop()
    {
        WindowDriver::closeAll();
        jxc.reset();
        list.reset();
        d.reset();
        p.reset();
        t.reset();
    }

    // The list the component acts on: a plain query of a table, on the row `key`.
    void listOf(const QString &sql, const QString &keyField = {}, const QVariant &key = {})
    {
        t->db().SelectTable(sql, *list);
        if (!keyField.isEmpty())
            QVERIFY(list->Locate(keyField, key));
    }

    // Runs `open` (an entry point of the component) with `script` on the window of type
    // W it shows; fails when it does not show.
    template <class W>
    void run(const std::function<void()> &open, std::function<void(W *)> script)
    {
        d->When<W>(std::move(script));
        open();
        QCOMPARE(d->Pending(), 0);
        QCOMPARE(d->Missed, QStringList());
    }

    // F3 and the goods search: each pick double-clicked, filled in, appended; "确定[&S]".
    void search(TfrmJxcDoc_Bx *w, const QList<Pick> &picks, std::function<void(TfrmBxSer_Mui_Tv *)> check = {})
    {
        d->When<TfrmBxSer_Mui_Tv>([picks, check](TfrmBxSer_Mui_Tv *s) {
            for (const Pick &k : picks) {
                QVERIFY(s->Goods()->Locate("Goods_Id", k.goods));
                s->PickGoods();
                if (check)
                    check(s);
                const bool ret = s->Kind() == TfrmBxSer_Mui_Tv::Return;
                for (int u = 0; u < 3; ++u) {
                    (ret ? s->edThNum : s->edNum)[u]->setText(k.num.value(u, "0"));
                    if (!ret && !k.price.isEmpty())
                        s->edPrice[u]->setText(k.price.value(u, "0"));
                }
                (ret ? s->cbThPc : s->cbPc)->setCurrentText(k.pc);
                if (!ret)
                    s->btnTotal->click();  // 合计
                QVERIFY(s->AddLine());
            }
            s->btnOk->click();
        });
        key(w, Qt::Key_F3);
    }
    // A key pressed in the active window (the shortcut F3).
    static void key(QWidget *w, Qt::Key k)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, k);
    }
    static void pickPartner(TfrmJxcDoc_Bx *w, const QString &name)
    {
        QComboBox *box = w->Partner()->Box();
        const int i = box->findText(name);
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
    }
    static QStringList items(QComboBox *box)
    {
        QStringList r;
        for (int i = 0; i < box->count(); ++i)
            r << box->itemText(i);
        return r;
    }
    // The line dialog on the current line: `edit`, then "保存[&S]"; true when it closed saved.
    template <class L>
    bool editLine(TfrmJxcDoc_Bx *w, std::function<void(L *)> edit)
    {
        bool submitted = false;
        d->When<L>([&](L *f) {
            edit(f);
            if (f->isVisible())
                f->SaveButton()->click();
            submitted = !f->isVisible() && f->result() == QDialog::Accepted;
        });
        emit w->Grid()->RowDoubleClicked();
        return submitted;
    }
    static QStringList column(TWjQuery *ds, const QString &field)
    {
        QStringList r;
        const int keep = ds->RecNo();
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(field).AsString();
        ds->SetRecNo(keep);
        return r;
    }
};
