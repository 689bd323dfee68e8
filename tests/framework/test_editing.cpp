// The editing-window framework over a small table of its own: name-bound inputs and
// Submit, the data entity's add/edit/delete, the cached line set, grid layouts and
// footers, list search statements, option lists, Enter-as-Tab and pinyin initials.
#include "wjcached.h"
#include "wjdataentity.h"
#include "wjdatasetmodel.h"
#include "wjdbgrid.h"
#include "wjservices.h"
#include <QHeaderView>
#include <QTableView>
#include "wjerror.h"
#include "wjinifile.h"
#include "wjinputs.h"
#include "wjpinyin.h"
#include "wjsearch.h"
#include "wjtestsupport.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {
// A worker-like editing window: name (required, 10 chars), age, wage, start date.
class TfrmPerson : public TWjForm_Jb
{
public:
    // Binds the window to T_Person through Person_Id, and to the numbering row T_PERSON that init
    // inserts. Each input's object name is a T_Person column name followed by W, which pairs the
    // input with that column.
    TfrmPerson()
    {
        TableName = "T_Person";
        KeyField = "Person_Id";
        NumberCode = "T_PERSON";
        auto *f = new QFormLayout(this);
        key = add<QLineEdit>(f, "Person_IdW");
        number = add<QLineEdit>(f, "PersonNoW");
        name = add<QLineEdit>(f, "PersonNameW");
        age = add<QSpinBox>(f, "AgeW");
        age->setRange(0, 200);
        wage = add<TWjNumEdit>(f, "WageW");
        start = add<QDateEdit>(f, "StartDateW");
        start->setDisplayFormat("yyyy-MM-dd");
        // Name is required and at most 10 characters, matching the varchar(10) column. The prompts
        // 姓名不能为空！ and 姓名不能超过10个字符！ checked later come from this rule's caption and length.
        Rule("PersonName", "姓名", 10, true);
        Rule("Wage", "工资");
    }
    // Creates the input as a child of the form and labels its row with the object name, so the
    // test can reach every input by name.
    template <typename T> T *add(QFormLayout *f, const char *name)
    {
        auto *w = new T(this);
        w->setObjectName(name);
        f->addRow(name, w);
        return w;
    }
    // Hands the number input to the entity and records the name text as it stood when the window
    // showed. The edit case compares this against the stored row, before its script overwrites the
    // input.
    void FormShow() override { Entity()->SetEdit(number); shownName = name->text(); }
    QLineEdit *key, *number, *name;
    QSpinBox *age;
    TWjNumEdit *wage;
    QDateEdit *start;
    QString shownName;
};

// Fills the window when it shows and saves it, as a user would.
std::function<void(TfrmPerson *)> g_script;
// Factory given to Run. The zero-delay timer fires only once the event loop runs, after the window
// is up. It plays the script and then rejects a window still visible, so a script that never
// accepts acts as Cancel. The timer is bound to f and is dropped if f goes first.
TWjForm_Jb *makePerson()
{
    auto *f = new TfrmPerson;
    QTimer::singleShot(0, f, [f] {
        if (g_script) g_script(f);
        if (f->isVisible()) f->reject();
    });
    return f;
}

// Line dialog for the cached set: QtyW and NoteW pair with T_Line's Qty and Note columns.
class TfrmLine : public TADOCachedForm
{
public:
    TfrmLine()
    {
        auto *f = new QFormLayout(this);
        qty = new TWjNumEdit(this);
        qty->setObjectName("QtyW");
        text = new QLineEdit(this);
        text->setObjectName("NoteW");
        f->addRow("qty", qty);
        f->addRow("note", text);
    }
    TWjNumEdit *qty;
    QLineEdit *text;
};
} // namespace

// A fresh database and prompter are made in init and dropped in cleanup, so no test sees another's
// rows or messages.
class TestEditing : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> t;
    // Records prompt texts in Texts() and answers questions in the order given by answers.
    std::unique_ptr<ScriptedPrompter> p;

private slots:
    // Skips when no test database is configured. Otherwise builds both tables and a numbering row
    // with prefix YG, a 3-digit sequence and current number 0. The first number is therefore
    // YG001.
    void init()
    {
        WJ_REQUIRE_DB();
        t = std::make_unique<TestDatabase>();
        p = std::make_unique<ScriptedPrompter>();
        t->db().ExecuteSQL("create table T_Person (Person_Id integer primary key, PersonNo varchar(20), "
                           "PersonName varchar(10), Age integer, Wage numeric(18,4), StartDate date)");
        // Money as the shop's tables keep it: exact decimal text on SQLite.
        const QString money = TestDbName() == "sqlite" ? "decimal_text" : "numeric(18,4)";
        // On SQLite, Qty is decimal text, so the grid test's sorting and sums must treat it by
        // value.
        t->db().ExecuteSQL("create table T_Line (Line_Id integer primary key, Head_Id integer, Xh integer, "
                           "Qty " + money + ", Note varchar(20))");
        t->db().ExecuteSQL("insert into WJ_SYS_BH(BHCODE,BHNAME,PREFIX,DATEFMT,SEQLEN,CURDATE,CURNO) values('T_PERSON','人员','YG','',3,'',0)");
    }
    // The script is cleared first so no pending timer plays it against a later test; the prompter
    // goes before the database.
    void cleanup()
    {
        g_script = nullptr;
        p.reset();
        t.reset();
    }

    void entityAddsEditsAndDeletes()
    {
        // The list query is handed to Run so add and delete can be seen moving it.
        TWjQuery list;
        t->db().SelectTable("select Person_Id, PersonName from T_Person order by Person_Id", list);

        // Add: checks first, then the row with a new key and the number drawn for good.
        g_script = [](TfrmPerson *f) {
            QVERIFY(f->IsAdd());
            QCOMPARE(f->number->text(), QString("YG001"));  // the preview
            // Submit fails while the name is empty; its message is the only one the add case
            // expects.
            QVERIFY(!f->Submit());                           // name is required
            f->name->setText("O'Neil 甲");
            f->wage->setText("12.5");
            f->age->setValue(30);
            f->start->setDate(QDate(2026, 3, 1));
            if (f->Submit()) f->accept();
        };
        // Mode 0 adds, 1 edits and 2 deletes the list's current row. Run returns the key on save
        // and an empty string on cancel or a refused delete.
        const QString key = TWj_DataEntity_Jb::Run(&list, makePerson, 0, "员工档案");
        QCOMPARE(p->Texts(), QStringList({"姓名不能为空！"}));
        QVERIFY(!key.isEmpty());
        QCOMPARE(list.RecordCount(), 1);
        QCOMPARE(list.FieldByName("Person_Id").AsString(), key);  // the list stands on the new row
        TWjQuery row;
        t->db().SelectTable("select * from T_Person", row);
        QCOMPARE(row.FieldByName("PersonName").AsString(), QString("O'Neil 甲"));
        QCOMPARE(row.FieldByName("PersonNo").AsString(), QString("YG001"));
        // Wage is numeric(18,4), yet the currency reads back as 12.5 with no trailing zeros.
        QCOMPARE(row.FieldByName("Wage").AsCurrency().ToString(), QString("12.5"));
        QCOMPARE(row.FieldByName("StartDate").AsDate(), QDate(2026, 3, 1));
        // GetBH now gives YG002, which shows that saving consumed YG001 rather than only
        // previewing it.
        QCOMPARE(TWjBhgl().GetBH("T_PERSON"), QString("YG002"));  // used up

        // Edit: the stored row fills the inputs; too long and non-numeric values are refused.
        p->Clear();
        g_script = [](TfrmPerson *f) {
            QCOMPARE(f->shownName, QString("O'Neil 甲"));
            QCOMPARE(f->wage->text(), QString("12.5"));
            // Eleven characters, one over the limit, so Submit refuses.
            f->name->setText("12345678901");
            QVERIFY(!f->Submit());
            f->name->setText("乙");
            if (f->Submit()) f->accept();
        };
        QCOMPARE(TWj_DataEntity_Jb::Run(&list, makePerson, 1, "员工档案"), key);
        QCOMPARE(p->Texts(), QStringList({"姓名不能超过10个字符！"}));
        QCOMPARE(t->db().SelectValue("select PersonName from T_Person").toString(), QString("乙"));
        // Editing keeps the number drawn at add time.
        QCOMPARE(t->db().SelectValue("select PersonNo from T_Person").toString(), QString("YG001"));  // kept

        // Cancel changes nothing; delete asks, No keeps the row, Yes removes it.
        g_script = [](TfrmPerson *f) { f->name->setText("丙"); };
        QVERIFY(TWj_DataEntity_Jb::Run(&list, makePerson, 1, "员工档案").isEmpty());
        QCOMPARE(t->db().SelectValue("select PersonName from T_Person").toString(), QString("乙"));
        // Answers are used in turn: No for the first delete, Yes for the second.
        p->answers = {false, true};
        QVERIFY(TWj_DataEntity_Jb::Run(&list, makePerson, 2, "员工档案").isEmpty());
        QCOMPARE(t->db().SelectValue("select count(*) from T_Person").toInt(), 1);
        QVERIFY(!TWj_DataEntity_Jb::Run(&list, makePerson, 2, "员工档案").isEmpty());
        QCOMPARE(t->db().SelectValue("select count(*) from T_Person").toInt(), 0);
        // The list itself loses the deleted row, not only the table.
        QCOMPARE(list.RecordCount(), 0);
    }

    void cachedLinesWriteInOneBatch()
    {
        t->db().ExecuteSQL("insert into T_Line values(1,7,1,1,'a')");
        t->db().ExecuteSQL("insert into T_Line values(2,7,2,2,'b')");
        // This line belongs to head 8, so Open must load only the two lines whose Head_Id matches
        // MasterValue 7.
        t->db().ExecuteSQL("insert into T_Line values(3,8,1,9,'other head')");
        TADOCachedControl lines;
        lines.LineTable = "T_Line";
        lines.KeyField = "Line_Id";
        lines.MasterField = "Head_Id";
        lines.SerialField = "Xh";
        lines.MasterValue = "7";
        // Shown is not a table column. OnCalcFields fills it for each record, and for new lines
        // too, as the C checked after adding shows.
        lines.CalcFields = {"Shown"};
        lines.OnCalcFields = [](TWjQuery &q) { q.SetValue("Shown", q.FieldByName("Note").AsString().toUpper()); };
        lines.Open();
        TWjQuery *ds = lines.DataSet();
        QCOMPARE(ds->RecordCount(), 2);
        QCOMPARE(ds->FieldByName("Shown").AsString(), QString("A"));
        QVERIFY(!lines.Modified());

        // Add through the dialog; a bad number appends nothing.
        auto addLine = [&](const QString &qty, const QString &note) {
            // AddData shows the dialog from the factory and returns true only when the form was
            // submitted.
            return lines.AddData([&] {
                auto *f = new TfrmLine;
                QTimer::singleShot(0, f, [f, qty, note] {
                    f->qty->setText(qty);
                    f->text->setText(note);
                    // 1.2.3 is not a number, so SubmitForm fails and CloseForm leaves without
                    // appending.
                    if (!f->SubmitForm()) f->CloseForm();
                });
                return f;
            });
        };
        QVERIFY(!addLine("1.2.3", "bad"));
        QCOMPARE(ds->RecordCount(), 2);
        QVERIFY(addLine("", "c"));  // blank counts as 0
        QCOMPARE(ds->RecordCount(), 3);
        // The new line is numbered after the existing 1 and 2.
        QCOMPARE(ds->FieldByName("Xh").AsInteger(), 3);
        QCOMPARE(ds->FieldByName("Shown").AsString(), QString("C"));
        // Edit the first line, delete the second: the numbers close up.
        ds->First();
        QVERIFY(lines.EditData([] {
            auto *f = new TfrmLine;
            QTimer::singleShot(0, f, [f] {
                QCOMPARE(f->text->text(), QString("a"));
                f->qty->setText("5");
                f->SubmitForm();
            });
            return f;
        }));
        ds->Next();
        // Deleting line b closes the gap: line c goes from Xh 3 to 2.
        lines.DelData();
        QCOMPARE(ds->RecordCount(), 2);
        ds->Last();
        QCOMPARE(ds->FieldByName("Xh").AsInteger(), 2);

        // Nothing is in the database until UpdateBatch, which writes it all at once.
        QCOMPARE(t->db().SelectValue("select count(*) from T_Line where Head_Id=7").toInt(), 2);
        {
            // The batch is written inside a transaction committed only after UpdateBatch returns.
            TWjTransaction tr(t->db());
            lines.UpdateBatch();
            tr.Commit();
        }
        TWjQuery r;
        t->db().SelectTable("select Line_Id,Xh,Qty,Note from T_Line where Head_Id=7 order by Xh", r);
        QCOMPARE(r.RecordCount(), 2);
        QCOMPARE(r.FieldByName("Qty").AsCurrency().ToString(), QString("5"));
        r.Next();
        QCOMPARE(r.FieldByName("Note").AsString(), QString("c"));
        QCOMPARE(r.FieldByName("Qty").AsCurrency().ToString(), QString("0"));
        QCOMPARE(r.FieldByName("Xh").AsInteger(), 2);
        // The existing keys go up to 3, so the inserted line must have been given a new key.
        QVERIFY(r.FieldByName("Line_Id").AsInteger() > 3);  // a fresh key
        QCOMPARE(t->db().SelectValue("select count(*) from T_Line where Head_Id=8").toInt(), 1);

        // Cancel drops every change made since.
        lines.DelData();
        QVERIFY(addLine("3", "d"));
        lines.CancelBatch();
        QCOMPARE(ds->RecordCount(), 2);
        QVERIFY(!lines.Modified());
    }

    void failedBatchCanBeSavedAgain()
    {
        TADOCachedControl lines;
        lines.LineTable = "T_Line";
        lines.KeyField = "Line_Id";
        lines.MasterField = "Head_Id";
        lines.SerialField = "Xh";
        lines.MasterValue = "9";
        lines.Open();
        // The line stays only in the cache until UpdateBatch.
        lines.DataSet()->Append();
        lines.DataSet()->SetValue("Note", "x");
        // Refuses every insert into T_Line, so UpdateBatch must throw EWjDbError; QFAIL is reached
        // only if it does not.
        t->db().SetStatementFilter([](const QString &sql) { return !sql.startsWith("insert into T_Line"); });
        try {
            TWjTransaction tr(t->db());
            lines.UpdateBatch();
            tr.Commit();
            QFAIL("the insert was refused");
        } catch (const EWjDbError &) {
        }
        t->db().SetStatementFilter({});
        // Meanwhile another workstation stores a line with the next key.
        auto other = t->OpenSecond();
        const QString taken = other->GetTbId("T_Line", "Line_Id");
        other->ExecuteSQL("insert into T_Line(Line_Id,Head_Id,Xh,Note) values(" + taken + ",5,1,'theirs')");
        {
            TWjTransaction tr(t->db());
            lines.UpdateBatch();
            tr.Commit();
        }
        QCOMPARE(t->db().SelectValue("select count(*) from T_Line").toInt(), 2);
        QCOMPARE(t->db().SelectValue("select Note from T_Line where Head_Id=9").toString(), QString("x"));
    }

    void gridFootersAndLayoutsSurviveRestart()
    {
        t->db().ExecuteSQL("insert into T_Line values(1,7,1,1.25,'a')");
        t->db().ExecuteSQL("insert into T_Line values(2,7,2,2.5,'b')");
        TWjQuery q;
        t->db().SelectTable("select * from T_Line order by Xh", q);
        {
            TWjDBGrid g;
            g.SetDataSet(&q);
            // Each column is field, caption, width and visible.
            g.SetColumns({{"Xh", "序", 40, true}, {"Note", "说明", 120, true}, {"Qty", "数量", 70, true}});
            g.SetFooter("Xh", TWjDBGrid::FooterCount);
            g.SetFooter("Note", TWjDBGrid::FooterText, "合计");
            g.SetFooter("Qty", TWjDBGrid::FooterSum);
            // Count gives 2 rows; the sum is 1.25 + 2.5 = 3.75.
            QCOMPARE(g.FooterValue("Xh"), QString("2"));
            QCOMPARE(g.FooterValue("Note"), QString("合计"));
            QCOMPARE(g.FooterValue("Qty"), QString("3.75"));
            QCOMPARE(g.Model()->headerData(1, Qt::Horizontal).toString(), QString("说明"));
            // Title click: that column's order, then reversed; numbers by value even
            // where the database keeps money as text.
            t->db().ExecuteSQL("insert into T_Line values(3,7,3,10,'c')");
            q.Requery();
            // Clicking Qty sorts by value: 1.25, 2.5, 10 gives a, b, c. Compared as text, 10 would
            // come before 2.5, giving a, c, b.
            g.View()->horizontalHeader()->sectionClicked(2);
            QStringList order;
            for (q.First(); !q.Eof(); q.Next()) order << q.FieldByName("Note").AsString();
            QCOMPARE(order, QStringList({"a", "b", "c"}));
            // A second click reverses the order, so c is first.
            g.View()->horizontalHeader()->sectionClicked(2);
            q.First();
            QCOMPARE(q.FieldByName("Note").AsString(), QString("c"));
            QCOMPARE(g.FooterValue("Qty"), QString("13.75"));
            // The current row is c after First, so 10 becomes 20: 13.75 - 10 + 20 = 23.75, before
            // any save.
            q.SetValue("Qty", QVariant::fromValue(Currency::FromInt(20)));  // an edited cell counts at once
            QCOMPARE(g.FooterValue("Qty"), QString("23.75"));
            // Drops the unsaved cell edit; the third row is then removed so the saved layout is
            // checked against the first two.
            q.CancelUpdates();
            t->db().ExecuteSQL("delete from T_Line where Line_Id=3");
            q.Requery();
            auto cols = g.Columns();
            // The %2 must be kept as typed and not taken as a placeholder.
            cols[1].caption = "备注%2";  // typed by the user: kept as typed
            cols[1].width = 150;
            cols[2].visible = false;
            g.SetColumns(cols);
            // The layout is saved under T_Line before this grid is destroyed.
            g.SaveFmt("T_Line");
        }
        // A new grid (the next start) loads the saved layout.
        TWjDBGrid g2;
        g2.SetDataSet(&q);
        g2.SetColumns({{"Xh", "序", 40, true}, {"Note", "说明", 120, true}, {"Qty", "数量", 70, true}});
        // InitFmt reports that a saved layout was applied. Only two columns remain because Qty was
        // hidden.
        QVERIFY(g2.InitFmt("T_Line"));
        QCOMPARE(g2.Model()->columnCount(), 2);
        QCOMPARE(g2.Model()->headerData(1, Qt::Horizontal).toString(), QString("备注%2"));
        QCOMPARE(g2.View()->columnWidth(1), 150);
        // Either spelling of the folder is accepted.
        QVERIFY(QFile::exists(t->programDir() + "sys/T_Line.fmt") || QFile::exists(t->programDir() + "Sys/T_Line.fmt"));
    }

    void searchQuotesValuesAndChecksNumbers()
    {
        // Removed first so only this test's search definitions are read.
        QFile::remove(t->programDir() + "sys/Mainsearch.ini");
        TIniFile ini(t->programDir() + "sys/Mainsearch.ini");
        ini.WriteString("数据库定义", "Item1", "人员");
        ini.WriteString("人员", "SQL", "select * from T_Person");
        ini.WriteString("人员", "OrderBy", "Person_Id");
        // Each field is column, caption and type: T text, N number, D date.
        ini.WriteString("人员", "Field1", "PersonName,姓名,T");
        ini.WriteString("人员", "Field2", "Age,年龄,N");
        ini.WriteString("人员", "Field3", "StartDate,入职日期,D");
        t->db().ExecuteSQL("insert into T_Person(Person_Id,PersonName,Age,StartDate) values(1,'O''Neil',30,'2026-01-10')");
        t->db().ExecuteSQL("insert into T_Person(Person_Id,PersonName,Age,StartDate) values(2,'张三',45,'2026-02-01')");
        QCOMPARE(TWjSearchDef::Items(), QStringList({"人员"}));
        TWjSearchDef d;
        QVERIFY(d.Load("人员"));
        TWjQuery q;
        // Condition: field index counted from Field1, operator, value, date range and a fuzzy
        // flag, with the row count it must return.
        struct Case { TWjSearchCondition c; int rows; };
        const QList<Case> cases = {
            {{0, "=", "O'Neil", {}, {}, false}, 1},
            {{0, "=", "Nei", {}, {}, true}, 1},          // fuzzy
            {{0, "包含", "'; drop table T_Person; --", {}, {}, false}, 0},
            {{0, "包含", "Nei", {}, {}, false}, 1},
            {{0, "开头是", "O'", {}, {}, false}, 1},
            {{0, "开头是", "Nei", {}, {}, false}, 0},
            {{0, "<>", "O'Neil", {}, {}, false}, 1},
            {{1, ">=", "40", {}, {}, false}, 1},
            {{2, "至", "", QDate(2026, 1, 1), QDate(2026, 1, 31), false}, 1},
            {{2, "至", "", QDate(2026, 2, 1), QDate(2026, 2, 1), false}, 1},  // the last day counts
            {{-1, "", "", {}, {}, false}, 2},
        };
        // Each statement is built against the open database and run. The quote, injection and
        // starts-with cases must match only as literal text; the untouched count below shows the
        // drop text did nothing.
        for (const Case &c : cases) {
            t->db().SelectTable(d.BuildSql(c.c, t->db()), q);
            QCOMPARE(q.RecordCount(), c.rows);
        }
        // Age is a number field, so non-numeric text throws EWjError instead of building SQL.
        QVERIFY_THROWS_EXCEPTION(EWjError, d.BuildSql(TWjSearchCondition{1, "=", "4 or 1=1", {}, {}, false}, t->db()));
        QCOMPARE(t->db().SelectValue("select count(*) from T_Person").toInt(), 2);
    }

    void optionListsEnterMovesAndPinyin()
    {
        TIniFile ini(t->programDir() + "sys/WjOptions.ini");
        // Erasing first means the combo gets exactly these two entries.
        ini.EraseSection("计量单位");  // the shipped list gives way to this test's two entries
        ini.WriteString("计量单位", "1", "个");
        ini.WriteString("计量单位", "2", "箱");
        QWidget form;
        auto *lay = new QVBoxLayout(&form);
        auto *unit = new QComboBox(&form);
        unit->setEditable(true);
        // The tooltip names the option section. The second combo has no tooltip and must keep its
        // own item.
        unit->setToolTip("计量单位");
        auto *other = new QComboBox(&form);
        other->addItem("keep");
        auto *a = new QLineEdit(&form);
        auto *b = new QLineEdit(&form);
        lay->addWidget(unit);
        lay->addWidget(other);
        lay->addWidget(a);
        lay->addWidget(b);
        SetComboboxItems(&form);
        QCOMPARE(unit->count(), 2);
        QCOMPARE(unit->itemText(1), QString("箱"));
        QCOMPARE(other->itemText(0), QString("keep"));

        // Attached to the form, it makes Enter move focus to the next input as Tab would.
        new TDosMove(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QVERIFY(b->hasFocus());

        struct P { const char *text, *py; };
        // Chinese characters give their initials, and letters and digits are kept. Spaces and the
        // slash are dropped, as in LT20555R16, and empty text gives empty.
        for (const P &c : {P{"刹车片", "SCP"}, P{"机油滤清器", "JYLQQ"}, P{"轮胎 205/55R16", "LT20555R16"},
                           P{"火花塞ABC", "HHSABC"}, P{"", ""}})
            QCOMPARE(GetPYText(QString::fromUtf8(c.text)), QString::fromUtf8(c.py));
    }
};

// Builds the application and runs each private slot, with init and cleanup around every test.
QTEST_MAIN(TestEditing)
#include "test_editing.moc"
