// The list-window base, driven as an operator drives a module's list: a throw-away
// window over a table of 300 documents and their lines, on the database kind under test.
#include "../goodspkg/windowdriver.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdatasetmodel.h"
#include "wjdbgrid.h"
#include "wjfiledialog.h"
#include "wjinifile.h"
#include "wjmodulekit.h"
#include "wjpath.h"
#include "wjprint.h"
#include "wjsearchbar.h"
#include "wjtestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {
// A module's list window, as short as a real one: two items, two pages.
class TfrmTestList : public TWjModuleWindow
{
public:
    int edits = 0;
    TfrmTestList()
    {
        AddItem({"测试单据", QString(), QString(), "单据管理", "Doc_Id", "修改单据"});
        AddItem({"测试单据_无开", QString(), "测试单据", "单据管理", "Doc_Id", QString()});
        AddItem({"其他项目", QString(), "测试单据", "其他", "Doc_Id", QString()});
        AddPage("单据管理", {{"新增单据", "T_ADD", [this] { add(); }},
                             {"修改单据", "T_EDIT", [this] { ++edits; }},
                             {"删除单据", "T_DEL", [this] { del(); }},
                             {"隐藏", QString(), [this] { edits += 100; }, false},
                             PrintButton(), SumButton(), ExportButton(), RefreshButton()});
        AddPage("其他", {{"其他按钮", QString(), [] {}}});
    }

private:
    void add()
    {
        const QString id = CurDBAction->GetTbId("T_Doc", "Doc_Id");
        CurDBAction->ExecuteSQL(QStringLiteral("insert into T_Doc(Doc_Id,DocNo,Kh_Name,Je,Doc_Date) values(%1,'新单','新客户',1,'2026-03-01')").arg(id));
        // As an editor does: read the list again and stand on the new row.
        List()->Requery(true);
        List()->Locate("Doc_Id", id);
    }
    void del()
    {
        if (!HasRows())
            return;
        CurDBAction->ExecuteSQL("delete from T_Doc where Doc_Id=" + List()->FieldByName("Doc_Id").AsString());
    }
};
} // namespace

class TestListWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScriptedPrompter> p;
    std::unique_ptr<WindowDriver> d;
    std::unique_ptr<TfrmTestList> w;
    Currency total;

    void makeTables()
    {
        const QString money = TestDbName() == "sqlite" ? "decimal_text" : "numeric(18,4)";
        t->db().ExecuteSQL("create table T_Doc (Doc_Id integer not null primary key, DocNo varchar(20), Kh_Name varchar(40), Je "
                           + money + ", Doc_Date date)");
        t->db().ExecuteSQL("create table T_DocLine (Line_Id integer not null primary key, DocId_Line integer, GoodsName varchar(40))");
        TWjTransaction tr(t->db());
        total = Currency();
        for (int i = 1; i <= 300; ++i) {
            const Currency je = Currency::FromRaw(i * 1050 + 1);  // 0.1051, 0.2101, ...: exact sums only
            total += je;
            t->db().ExecuteSQL(QStringLiteral("insert into T_Doc values(%1,'NO%2',%3,%4,%5)")
                                   .arg(i)
                                   .arg(i, 4, 10, QChar('0'))
                                   .arg(TDBAction::QuotedStr(i == 7 ? "O'Brien&Co" : QStringLiteral("客户%1").arg(i % 10)),
                                        je.ToString(), t->db().DateStr(QDate(2026, 1, 1).addDays(i % 60))));
            for (int l = 0; l < i % 3; ++l)
                t->db().ExecuteSQL(QStringLiteral("insert into T_DocLine values(%1,%2,'配件%1')").arg(i * 10 + l).arg(i));
        }
        tr.Commit();
    }

    // The search items and the navigation file's detail settings for the test items.
    void configure()
    {
        TIniFile search(WjPath::Prog(".\\sys\\Mainsearch.ini"));
        search.WriteString("数据库定义", "Item99", "测试单据");
        search.WriteString("测试单据", "SQL", "select * from T_Doc");
        search.WriteString("测试单据", "OrderBy", "Doc_Id desc");
        search.WriteString("测试单据", "Field1", "DocNo,单号,T");
        search.WriteString("测试单据", "Field2", "Kh_Name,客户,T");
        search.WriteString("测试单据", "Field3", "Je,金额,N");
        search.WriteString("测试单据", "Field4", "Doc_Date,日期,D");
        CurCzy->NavIniPath = WjPath::Prog("sys\\SYS_WJQX.ini");
        TIniFile nav(CurCzy->NavIniPath);
        nav.WriteString("能否显示提示板资料", "测试单据", "Y");
        nav.WriteString("能否显示提示板资料", "测试单据_无开", "V");
        nav.WriteString("OUTLOOKSQL_TSB", "测试单据", "select * from T_DocLine where DocId_Line=& or DocId_Line=& order by Line_Id");
        nav.WriteString("MAIN_TSB_FILENAME", "测试单据", "Doc_Id");
        nav.WriteString("OUTLOOKSQL_TSB", "测试单据_无开", "select * from T_Doc where Kh_Name=&");
        nav.WriteString("MAIN_TSB_FILENAME", "测试单据_无开", "Kh_Name");
    }

    int currentId() const { return w->List()->FieldByName("Doc_Id").AsInteger(); }
    QString counter() const { return w->Bar()->Counter()->text(); }

private slots:
    void initTestCase() { WjPrint::InstallPrintService(); }

    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        t->LoginAdmin();
        p = std::make_unique<ScriptedPrompter>();
        d = std::make_unique<WindowDriver>();
        makeTables();
        configure();
        w = std::make_unique<TfrmTestList>();
        w->pnMain->resize(900, 500);
        w->edItem->setText("测试单据");  // what GetItem does
    }
    void cleanup()
    {
        w.reset();
        WjFileDialog::SetSaveChooser({});
        if (d)
            QVERIFY2(d->Missed.isEmpty(), qPrintable(d->Missed.join(',')));
        d.reset();
        p.reset();
        t.reset();
    }

    void itemSwitchOpensTheList()
    {
        QCOMPARE(w->Caption(), QString("测试单据"));
        QCOMPARE(w->ShownPage(), QString("单据管理"));
        QVERIFY(w->List()->Paged());
        QCOMPARE(counter(), QString("共〖300〗"));
        QCOMPARE(currentId(), 300);  // newest first, as configured
        // Without a layout the columns carry the search fields' captions.
        auto *model = w->Grid()->Model();
        QCOMPARE(model->headerData(model->ColumnOfField("DocNo"), Qt::Horizontal).toString(), QString("单号"));
        // Money right-aligned with two decimals.
        const QModelIndex je = model->index(0, model->ColumnOfField("Je"));
        QCOMPARE(model->data(je).toString(), QString("31.50"));
        QVERIFY(model->data(je, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

        w->edItem->setText("其他项目");
        QCOMPARE(w->Caption(), QString("其他项目"));
        QCOMPARE(w->ShownPage(), QString("其他"));
        // A caption without a page leaves the page as it was.
        QVERIFY(!w->ShowPage("没有此页"));
        QCOMPARE(w->ShownPage(), QString("其他"));
    }

    void refusedRightsDoNothing()
    {
        CurCzy->CzyName = "测试员";
        CurCzy->CzyLevel = 3;
        w->Click("新增单据");
        w->Click("修改单据");
        QCOMPARE(w->List()->RecordCount(), 300);
        QCOMPARE(w->edits, 0);
        QVERIFY(p->shown.empty());  // nothing said
        CurCzy->GrantRight("测试员", "T_EDIT", true);
        w->Click("修改单据");
        QCOMPARE(w->edits, 1);
        w->Click("隐藏");  // a hidden button is not there
        QCOMPARE(w->edits, 1);
    }

    void searchOneAndSeveralConditionsAndDates()
    {
        TWjSearchBar *bar = w->Bar();
        bar->FieldBox()->setCurrentText("客户");
        bar->OperatorBox()->setCurrentText("包含");
        bar->ValueBox()->setText("o'brien&");  // quote and sign taken literally, either case
        QTest::keyClick(bar->ValueBox(), Qt::Key_Return);
        QCOMPARE(counter(), QString("共〖1〗"));
        QCOMPARE(currentId(), 7);

        bar->FieldBox()->setCurrentText("日期");
        QVERIFY(!bar->ValueBox()->isVisibleTo(bar) && bar->FromBox()->isVisibleTo(bar));
        bar->FromBox()->setDate(QDate(2026, 1, 2));
        bar->ToBox()->setDate(QDate(2026, 1, 3));  // the whole last day
        QVERIFY(bar->Find());
        QCOMPARE(counter(), QString("共〖10〗"));  // days 1 and 2 of the 60-day cycle

        d->When<TWjSearchMore>([](TWjSearchMore *m) {
            auto *table = m->Table();
            qobject_cast<QComboBox *>(table->cellWidget(0, 0))->setCurrentText("客户");
            qobject_cast<QLineEdit *>(table->cellWidget(0, 2))->setText("客户3");
            m->AddCondition();
            qobject_cast<QComboBox *>(table->cellWidget(1, 0))->setCurrentText("金额");
            qobject_cast<QComboBox *>(table->cellWidget(1, 1))->setCurrentText(">");
            qobject_cast<QLineEdit *>(table->cellWidget(1, 2))->setText("20");
            m->accept();
        });
        QVERIFY(bar->FindMore());
        // 客户3: ids 3, 13, ..., 293; above 20 from id 191 on: 193, 203, ..., 293.
        QCOMPARE(counter(), QString("共〖11〗"));

        // A number that is not one is said and the list stays as it was.
        bar->FieldBox()->setCurrentText("金额");
        bar->ValueBox()->setText("1e999");
        QVERIFY(!bar->Find());
        QCOMPARE(counter(), QString("共〖11〗"));
        QVERIFY(!p->shown.empty());
    }

    // Hostile values typed into the bar of a paged list: each finds exactly the rows that
    // hold it literally, or is refused with the field's message; the list reads its
    // pages as usual (a value such as "1" makes '%1%', which the page statement keeps).
    void searchBarTakesHostileValuesLiterally()
    {
        auto docNosWith = [](const QString &part) {
            int n = 0;
            for (int i = 1; i <= 300; ++i)
                n += QStringLiteral("NO%1").arg(i, 4, 10, QChar('0')).contains(part, Qt::CaseInsensitive) ? 1 : 0;
            return n;
        };
        TWjSearchBar *bar = w->Bar();
        struct Case { QString field, op, typed; int found; QString message; };
        const QString wide = QString::fromUcs4(U"\U00020000");
        const Case cases[] = {
            {"单号", "包含", "1", docNosWith("1"), {}},
            {"单号", "包含", "02", docNosWith("02"), {}},
            {"单号", "开头是", "no02", 100, {}},
            {"单号", "包含", "%1", 0, {}},
            {"单号", "包含", "_0", 0, {}},
            {"单号", "=", "NO0001", 1, {}},
            {"单号", "包含", QString("0") + QChar(0) + "1" + QChar(0xD800), docNosWith("01"), {}},  // typed: what no statement carries is dropped
            {"客户", "包含", "'", 1, {}},
            {"客户", "包含", "\\", 0, {}},
            {"客户", "包含", "-- ", 0, {}},
            {"客户", "包含", "/*", 0, {}},
            {"客户", "包含", "户1" + wide, 0, {}},
            {"客户", "包含", QString(10240, 'x'), 0, {}},
            {"客户", "开头是", "客户%", 0, {}},
            {"金额", "=", "1e3", -1, "金额必须是数字！"},
            {"金额", ">", "99999999999999999999", -1, "金额超出允许的范围（最多14位整数、4位小数）！"},
            {"金额", ">", "31.4", 1, {}},  // only the last: 31.5001
        };
        for (const Case &c : cases) {
            bar->FieldBox()->setCurrentText(c.field);
            bar->OperatorBox()->setCurrentText(c.op);
            bar->ValueBox()->clear();
            QInputMethodEvent typed;
            typed.setCommitString(c.typed);
            QCoreApplication::sendEvent(bar->ValueBox(), &typed);
            p->Clear();
            const QString before = counter();
            QCOMPARE(bar->Find(), c.found >= 0);
            if (c.found < 0) {
                QCOMPARE(p->Texts(), QStringList({c.message}));
                QCOMPARE(counter(), before);
                continue;
            }
            QVERIFY2(p->shown.empty(), qPrintable(c.typed.left(20) + ": " + p->Texts().join(" | ")));
            QVERIFY2(counter() == QStringLiteral("共〖%1〗").arg(c.found), qPrintable(c.typed.left(20) + " -> " + counter()));
            // Every row of the result can be read, the last page too.
            w->List()->Last();
            QCOMPARE(w->List()->RecNo(), c.found);
        }
    }

    void detailPaneFollowsTheRow()
    {
        // "Y": the box is offered, unticked, the pane hidden.
        QVERIFY(w->Bar()->DetailBox()->isVisibleTo(w->Bar()));
        QVERIFY(!w->Bar()->DetailChecked());
        QVERIFY(!w->DetailPane()->isVisibleTo(w->pnMain));
        QVERIFY(!w->DetailList()->Active());

        w->Bar()->DetailBox()->click();
        QVERIFY(w->DetailPane()->isVisibleTo(w->pnMain));
        QVERIFY(w->List()->Locate("Doc_Id", 7));
        QCOMPARE(w->DetailStatement(), QString("select * from T_DocLine where DocId_Line=7 or DocId_Line=7 order by Line_Id"));
        QCOMPARE(w->DetailList()->RecordCount(), 1);
        QCOMPARE(w->DetailList()->FieldByName("GoodsName").AsString(), QString("配件70"));

        // A click in the grid moves the list, and the detail follows.
        const int row = w->List()->RecNo();  // id 7 in a newest-first list
        w->Grid()->View()->selectRow(row - 1 - 2);  // id 9
        QCOMPARE(currentId(), 9);
        QCOMPARE(w->DetailList()->RecordCount(), 0);
        w->Grid()->View()->selectRow(row - 1 - 1);  // id 8
        QCOMPARE(w->DetailList()->RecordCount(), 2);

        // A text value goes in quoted, and its own "&" stays as it is.
        w->edItem->setText("测试单据_无开");  // "V": ticked and shown at once
        QVERIFY(w->Bar()->DetailChecked());
        QVERIFY(w->List()->Locate("Doc_Id", 7));
        QCOMPARE(w->DetailStatement(), QString("select * from T_Doc where Kh_Name='O''Brien&Co'"));
        QCOMPARE(w->DetailList()->RecordCount(), 1);

        // "N" (no entry): no box, no pane.
        w->edItem->setText("其他项目");
        QVERIFY(!w->Bar()->DetailBox()->isVisibleTo(w->Bar()));
        QVERIFY(!w->DetailPane()->isVisibleTo(w->pnMain));
    }

    void titleClickSortsTheWholeList()
    {
        auto *header = w->Grid()->View()->horizontalHeader();
        const int je = w->Grid()->Model()->ColumnOfField("Je");
        emit header->sectionClicked(je);
        QCOMPARE(currentId(), 1);  // the smallest amount, by value
        QCOMPARE(w->List()->RecNo(), 1);
        emit header->sectionClicked(je);
        QCOMPARE(currentId(), 300);
        w->List()->SetRecNo(300);
        QCOMPARE(currentId(), 1);
        QVERIFY(w->List()->PagesRead() <= 4);  // never read whole
    }

    void sumsCoverTheWholeList()
    {
        w->Click("合计信息");
        QDialog *sums = nullptr;
        for (QWidget *tw : QApplication::topLevelWidgets())
            if (tw->objectName() == "frmGridSum" && tw->isVisible())
                sums = qobject_cast<QDialog *>(tw);
        QVERIFY(sums);
        auto *table = sums->findChild<QTableWidget *>("tbSums");
        QStringList got;
        for (int r = 0; r < table->rowCount(); ++r)
            got << table->item(r, 0)->text() + "=" + table->item(r, 1)->text();
        // Amounts and counts; the key is no amount.
        QCOMPARE(got, QStringList({"记录数=300", "金额=" + total.ToFixed(2)}));
        sums->close();
    }

    void rowKeptAfterEveryAction()
    {
        w->Click("新增单据");
        QCOMPARE(currentId(), 301);
        QCOMPARE(counter(), QString("共〖301〗"));
        QVERIFY(w->List()->Locate("Doc_Id", 150));
        const int recNo = w->List()->RecNo();
        w->Click("修改单据");  // the list is read again, the cursor stays
        QCOMPARE(currentId(), 150);
        w->Click("删除单据");  // the row in its place
        QCOMPARE(w->List()->RecNo(), recNo);
        QCOMPARE(currentId(), 149);
        QCOMPARE(counter(), QString("共〖300〗"));
    }

    void doubleClickAndEnterRunTheOpenButton()
    {
        emit w->Grid()->RowDoubleClicked();
        QTest::keyClick(w->Grid()->View(), Qt::Key_Return);
        QCOMPARE(w->edits, 2);
        w->edItem->setText("测试单据_无开");
        emit w->Grid()->RowDoubleClicked();
        QCOMPARE(w->edits, 2);
    }

    void exportsAndPrintsTheWholeList()
    {
        QTemporaryDir out;
        const QString csv = out.path() + "/list.csv";
        WjFileDialog::SetSaveChooser([&](QWidget *, const QString &, const QString &, const QString &, QString *filter) {
            *filter = "CSV 文件 (*.csv)";
            return csv;
        });
        w->Click("导出");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 301);
        QVERIFY(lines[0].contains("单号"));
        QVERIFY(lines[1].startsWith("NO0300,"));  // the key column is not shown

        const QString pdf = out.path() + "/list.pdf";
        WjFileDialog::SetSaveChooser([&](QWidget *, const QString &, const QString &, const QString &, QString *) { return pdf; });
        d->When<QPrintPreviewDialog>([](QPrintPreviewDialog *dlg) { dlg->findChild<QAction *>("actSavePdf")->trigger(); });
        w->Click("打印");
        const QString text = PdfText(pdf).remove(QLatin1Char(' '));
        QVERIFY2(text.contains("测试单据"), qPrintable(text.left(300)));
        QVERIFY(text.contains("单号") && text.contains("客户"));
        QVERIFY(text.contains("NO0300"));
        QVERIFY(text.contains("NO0001"));  // the last row, pages later
        QVERIFY(text.contains("第1页，共") && text.contains("第2页"));
    }
};

QTEST_MAIN(TestListWindow)
#include "test_listwindow.moc"
