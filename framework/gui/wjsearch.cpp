/*
 * Binds a set of search widgets to a search definition read from FileName, and runs searches on a
 * data set. It also holds TWjSerGen, a pick dialog that filters a statement by keyword and returns
 * the values of the chosen row. Init stores the widgets (any of them may be null), fills the item
 * list and loads the first item. SelectItem loads a definition and refills the field list, and
 * fieldChanged refills the operators. ExcuteSearch builds the statement and its count statement
 * from the definition, opens the data set, updates the counter and emits Searched.
 * TWjSerGen::Execute runs an unfiltered search before showing the dialog modally.
 */
#include "wjsearch.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjerror.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TWjSearch::TWjSearch(QObject *parent) : QObject(parent) {}

void TWjSearch::Init(QComboBox *source, QComboBox *field, QComboBox *op, QLineEdit *value, QDateEdit *from, QDateEdit *to,
                     QCheckBox *fuzzy, QLabel *counter)
{
    m_source = source;
    m_field = field;
    m_op = op;
    m_value = value;
    m_from = from;
    m_to = to;
    m_fuzzy = fuzzy;
    m_counter = counter;
    if (m_source) {
        m_source->clear();
        m_source->addItems(TWjSearchDef::Items(FileName));
        // Choosing an item in the combo loads its definition.
        connect(m_source, &QComboBox::currentTextChanged, this, [this](const QString &t) { SelectItem(t); });
    }
    if (m_field)
        connect(m_field, &QComboBox::currentIndexChanged, this, [this] { fieldChanged(); });
    if (m_value && !m_value->validator())
        SetTextLimit(m_value, 0);  // nothing a statement could not carry
    if (m_value)
        connect(m_value, &QLineEdit::textEdited, this, [this] {
            // With SearchOnType set, every edit by the user runs a search.
            if (SearchOnType)
                ExcuteSearch();
        });
    // The date range defaults to the last month up to today.
    if (m_from) m_from->setDate(QDate::currentDate().addMonths(-1));
    if (m_to) m_to->setDate(QDate::currentDate());
    // Loading the first item fills the field and operator lists; with no items, nothing is loaded.
    if (m_source && m_source->count() > 0)
        SelectItem(m_source->currentText());
}

bool TWjSearch::SelectItem(const QString &item)
{
    // When the item fails to load, the widgets stay as they were and false is returned.
    if (!m_def.Load(item, FileName))
        return false;
    if (m_source && m_source->currentText() != item) {
        // Blocked so that setting the text does not call SelectItem again through
        // currentTextChanged.
        QSignalBlocker b(m_source);
        m_source->setCurrentText(item);
    }
    if (m_field) {
        // Blocked so that fieldChanged runs once below rather than once for every added field.
        QSignalBlocker b(m_field);
        m_field->clear();
        for (const TWjSearchField &f : m_def.Fields)
            m_field->addItem(f.caption);
    }
    // A Fuzzy value below 0 leaves the box as the user set it; 1 ticks it, and any other value
    // unticks it.
    if (m_fuzzy && m_def.Fuzzy >= 0)
        m_fuzzy->setChecked(m_def.Fuzzy == 1);
    fieldChanged();
    return true;
}

void TWjSearch::fieldChanged()
{
    // Without a field combo the first field is used, and -1 when there are no fields. An index out
    // of range falls back to the Text kind.
    const int i = m_field ? m_field->currentIndex() : (m_def.Fields.isEmpty() ? -1 : 0);
    const auto kind = (i >= 0 && i < m_def.Fields.size()) ? m_def.Fields[i].kind : TWjSearchField::Text;
    if (m_op) {
        m_op->clear();
        m_op->addItems(TWjSearchDef::Operators(kind));
    }
    // A date field shows the from and to edits instead of the value box.
    const bool date = kind == TWjSearchField::Date;
    if (m_value) m_value->setVisible(!date);
    if (m_from) m_from->setVisible(date);
    if (m_to) m_to->setVisible(date);
}

TWjSearchCondition TWjSearch::Condition() const
{
    TWjSearchCondition c;
    c.field = m_field ? m_field->currentIndex() : (m_def.Fields.isEmpty() ? -1 : 0);
    c.op = m_op ? m_op->currentText() : QStringLiteral("=");
    c.value = m_value ? m_value->text() : QString();
    c.fuzzy = m_fuzzy && m_fuzzy->isChecked();
    // Dates are filled in only for date fields; for other fields they keep the condition's
    // defaults.
    if (c.field >= 0 && c.field < m_def.Fields.size() && m_def.Fields[c.field].kind == TWjSearchField::Date) {
        c.from = m_from ? m_from->date() : QDate();
        c.to = m_to ? m_to->date() : QDate();
    }
    return c;
}

bool TWjSearch::ExcuteSearch()
{
    return ExcuteSearch(QList<TWjSearchCondition>{Condition()});
}

bool TWjSearch::OpenAll()
{
    return ExcuteSearch(QList<TWjSearchCondition>{});
}

bool TWjSearch::ExcuteSearch(const QList<TWjSearchCondition> &conditions)
{
    // With no data set or no statement this returns false and shows no message.
    if (!m_ds || m_def.Sql.isEmpty())
        return false;
    QString sql;
    try {
        // An error from either builder shows a warning and leaves the data set as it was.
        sql = m_def.BuildSql(conditions, *m_ds->Connection());
        m_ds->SetCountHint(sql, m_def.CountSql(conditions, *m_ds->Connection()));
    } catch (const EWjError &e) {
        Prompter().Warning(e.Message());
        return false;
    }
    m_ds->Open(sql);
    // The counter shows the record count after the open.
    if (m_counter)
        m_counter->setText(QStringLiteral("共〖%1〗").arg(m_ds->RecordCount()));
    emit Searched();
    return true;
}

// ---- TWjSerGen ----

TWjSerGen::TWjSerGen(const QString &caption, const QString &sql, const QStringList &searchColumns,
                     const QList<QPair<QString, QString>> &columns, QWidget *parent)
    : QDialog(parent), m_sql(sql), m_searchColumns(searchColumns), m_ds(new TWjQuery(this))
{
    setObjectName(QStringLiteral("frmSerGen"));
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edSearch"));
    m_search->setPlaceholderText(QStringLiteral("输入关键字查找"));
    SetTextLimit(m_search, 0);
    lay->addWidget(m_search);
    m_grid = new TWjDBGrid(this);
    m_grid->SetDataSet(m_ds);
    QList<TWjDBGrid::Column> cols;
    for (const auto &c : columns)
        cols << TWjDBGrid::Column{c.first, c.second, 100, true};
    m_grid->SetColumns(cols);
    lay->addWidget(m_grid, 1);
    auto *bb = new QDialogButtonBox(this);
    bb->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    bb->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(bb, &QDialogButtonBox::accepted, this, &TWjSerGen::Pick);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(bb);
    connect(m_search, &QLineEdit::textEdited, this, &TWjSerGen::Search);
    connect(m_search, &QLineEdit::returnPressed, this, &TWjSerGen::Pick);
    connect(m_grid, &TWjDBGrid::RowDoubleClicked, this, &TWjSerGen::Pick);
    resize(560, 420);
}

TWjSerGen::~TWjSerGen() = default;

void TWjSerGen::Search()
{
    const QString v = m_search->text().trimmed();
    QString sql = m_sql;
    // A blank keyword or no search columns leaves the bare statement. Otherwise the statement
    // becomes a subquery, and a row is kept when any search column matches the keyword through the
    // dialect's like condition. For columns code and name, the result is "select * from (sql) s
    // where <code like> or <name like>".
    if (!v.isEmpty() && !m_searchColumns.isEmpty()) {
        QStringList parts;
        for (const QString &c : std::as_const(m_searchColumns))
            parts << m_ds->Connection()->Dialect().LikeCondition(WjSql::Ident(c), v, true);
        sql = QStringLiteral("select * from (%1) s where %2").arg(m_sql, parts.join(QStringLiteral(" or ")));
    }
    m_ds->Open(sql);
}

void TWjSerGen::Pick()
{
    // On an empty result the dialog stays open and Values keeps its previous content.
    if (m_ds->IsEmpty())
        return;
    Values.clear();
    // Values takes only the current row, keyed by field name.
    for (int i = 0; i < m_ds->FieldCount(); ++i)
        Values.insert(m_ds->FieldName(i), m_ds->CurValue(i));
    accept();
}

bool TWjSerGen::Execute()
{
    // The list is filled before the dialog shows, so the first screen lists every row of the
    // statement.
    Search();
    return exec() == QDialog::Accepted;
}
