/*
 * Builds the list windows' search bar and its two helper dialogs. TWjSearchBar creates every input
 * itself and hands them to a TWjSearch in one Init call. It turns button clicks, Enter, typing and
 * Down into Find, FindMore or GridWanted. The TWjSearch does the querying; the bar only relays
 * Searched and refreshes its counter each time the dataset opens. TWjSearchMore holds one
 * condition per table row and reads the rows back as TWjSearchCondition values keyed by field
 * index. TWjSearchOrder lets the user reorder an item's fields and returns their column names,
 * which ShowOrderEditor saves before reloading the item.
 */
#include "wjsearchbar.h"
#include "wjdataset.h"
#include "wjdialogs.h"
#include "wjfields.h"
#include "wjinputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Returns the added button so the caller can set its object name. The role decides whether the
// button fires the box's accepted or rejected signal.
QPushButton *dialogButton(QDialogButtonBox *bb, const QString &text, QDialogButtonBox::ButtonRole role)
{
    return bb->addButton(text, role);
}
} // namespace

// m_search is created in the initialiser list so it exists before Init runs at the end of the
// body. The bar is its parent, so it lives exactly as long as the bar.
TWjSearchBar::TWjSearchBar(QWidget *parent) : QWidget(parent), m_search(new TWjSearch(this))
{
    setObjectName(QStringLiteral("pnSearch"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 2, 4, 2);
    lay->setSpacing(4);

    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("cbSearchItem"));
    // The source box is hidden but still needed: TWjSearch takes it as its source list, and
    // SelectItem keeps its text in step with the loaded item.
    m_source->hide();

    m_field = new QComboBox(this);
    m_field->setObjectName(QStringLiteral("cbField"));
    m_field->setToolTip(QStringLiteral("右键菜单可设置查询选项顺序"));
    m_field->setMinimumWidth(110);
    // The custom menu has one entry, which opens the order editor. The menu is a local object and
    // is destroyed when exec returns.
    m_field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_field, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(m_field);
        menu.addAction(QStringLiteral("查询项顺序设置"), this, &TWjSearchBar::ShowOrderEditor);
        menu.exec(m_field->mapToGlobal(at));
    });

    m_op = new QComboBox(this);
    m_op->setObjectName(QStringLiteral("cbOperator"));
    m_op->setMinimumWidth(64);

    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("edValue"));
    m_value->setPlaceholderText(QStringLiteral("检索值输入域（输入关键字）"));
    m_value->setToolTip(QStringLiteral("检索值输入域（输入关键字）"));
    m_value->setMinimumWidth(160);
    // The filter sees keys before the line edit does, so eventFilter can take Down and emit
    // GridWanted.
    m_value->installEventFilter(this);

    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("dtFrom"));
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("dtTo"));
    for (QDateEdit *d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Both date boxes get the filter so that Enter in either one runs Find, as returnPressed
        // does for the value box.
        d->installEventFilter(this);
    }
    m_to_label = new QLabel(QStringLiteral("至"), this);

    m_find = new QPushButton(QStringLiteral("查找"), this);
    m_find->setObjectName(QStringLiteral("btFind"));
    m_more = new QPushButton(QStringLiteral(">>"), this);
    m_more->setObjectName(QStringLiteral("btMore"));
    m_more->setToolTip(QStringLiteral("多条件查找"));
    m_more->setMaximumWidth(36);
    m_detail = new QCheckBox(QStringLiteral("明细资料"), this);
    m_detail->setObjectName(QStringLiteral("ckDetail"));
    m_detail->hide();
    m_fuzzy = new QCheckBox(QStringLiteral("模糊"), this);
    m_fuzzy->setObjectName(QStringLiteral("ckFuzzy"));
    m_counter = new QLabel(QStringLiteral("共〖〗"), this);
    m_counter->setObjectName(QStringLiteral("lbCount"));
    m_counter->setStyleSheet(QStringLiteral("QLabel { color: purple; font-weight: bold; }"));

    lay->addWidget(m_source);
    lay->addWidget(m_field);
    lay->addWidget(m_op);
    lay->addWidget(m_value, 1);
    lay->addWidget(m_from);
    lay->addWidget(m_to_label);
    lay->addWidget(m_to);
    lay->addWidget(m_find);
    lay->addWidget(m_more);
    lay->addWidget(m_detail);
    lay->addWidget(m_fuzzy);
    lay->addStretch();
    lay->addWidget(m_counter);

    // No counter is passed here, so TWjSearch never writes to it; the bar fills it itself in
    // showCount, triggered by AfterOpen.
    m_search->Init(m_source, m_field, m_op, m_value, m_from, m_to, m_fuzzy);
    // The range's "至" goes with the date boxes.
    connect(m_field, &QComboBox::currentIndexChanged, this, [this] { m_to_label->setVisible(m_to->isVisibleTo(this)); });
    // The connection above only reacts to later field changes, so this line sets the label for the
    // state Init left. isVisibleTo is used because the bar itself may not be shown yet.
    m_to_label->setVisible(m_to->isVisibleTo(this));

    connect(m_find, &QPushButton::clicked, this, [this] { Find(); });
    connect(m_more, &QPushButton::clicked, this, [this] { FindMore(); });
    connect(m_value, &QLineEdit::returnPressed, this, [this] { Find(); });
    // textEdited fires only on the user's edits, not on setText. The bar's own SearchOnType flag
    // is checked here, separately from TWjSearch::SearchOnType. A blank or whitespace-only value
    // never searches, so clearing the box leaves the list as it was.
    connect(m_value, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (SearchOnType && !t.trimmed().isEmpty())
            Find();
    });
    // This connects a signal to a signal: every toggle re-emits DetailToggled with the new checked
    // state.
    connect(m_detail, &QCheckBox::toggled, this, &TWjSearchBar::DetailToggled);
}

void TWjSearchBar::SetDataSet(TWjQuery *ds)
{
    // Every connection from the old dataset to the bar is dropped first, so a replaced dataset no
    // longer updates the counter. Passing null detaches the bar without binding anything new.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    m_search->SetDataSet(ds);
    if (ds)
        connect(ds, &TWjQuery::AfterOpen, this, &TWjSearchBar::showCount);
}

void TWjSearchBar::showCount()
{
    // A missing or inactive dataset shows 共〖0〗. Otherwise the label shows RecordCount, for example
    // 共〖25〗.
    m_counter->setText(QStringLiteral("共〖%1〗").arg(m_ds && m_ds->Active() ? m_ds->RecordCount() : 0));
}

bool TWjSearchBar::SelectItem(const QString &item)
{
    const bool ok = m_search->SelectItem(item);
    // The item is loaded first and the source box is moved afterwards. Signals are blocked while
    // its text is set, so no change handlers run for this programmatic change.
    if (ok && m_source->currentText() != item) {
        QSignalBlocker b(m_source);
        m_source->setCurrentText(item);
    }
    // The label follows the date box's hidden flag once the item's fields are loaded, so "至" shows
    // exactly when the range does. This runs even when the item was not found.
    m_to_label->setVisible(!m_to->isHidden());
    return ok;
}

QString TWjSearchBar::CurrentItem() const
{
    return m_search->Def().Item;
}

bool TWjSearchBar::Find()
{
    // Searched is emitted only when the search actually ran. A refused value leaves the list
    // unchanged and emits nothing.
    if (!m_search->ExcuteSearch())
        return false;
    emit Searched();
    return true;
}

bool TWjSearchBar::FindMore()
{
    // With no fields the dialog would have nothing to offer, so it is not opened.
    if (m_search->Def().Fields.isEmpty())
        return false;
    // The dialog keeps a reference to the search's definition, so that definition must stay alive
    // until exec returns.
    TWjSearchMore dlg(m_search->Def(), this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (!m_search->ExcuteSearch(dlg.Conditions()))
        return false;
    emit Searched();
    return true;
}

void TWjSearchBar::ShowOrderEditor()
{
    const QString item = CurrentItem();
    // With no item loaded there are no fields to order.
    if (item.isEmpty())
        return;
    TWjSearchOrder dlg(m_search->Def(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The order is saved under the current item, and SelectItem then reloads that item so the
    // field box shows the new order.
    TWjSearchDef::SaveFieldOrder(item, dlg.Columns());
    SelectItem(item);
}

void TWjSearchBar::SetDetailBoxVisible(bool visible)
{
    m_detail->setVisible(visible);
}

void TWjSearchBar::SetDetailChecked(bool checked)
{
    m_detail->setChecked(checked);
}

bool TWjSearchBar::DetailChecked() const
{
    return m_detail->isChecked();
}

void TWjSearchBar::SetMoreVisible(bool visible)
{
    m_more->setVisible(visible);
}

bool TWjSearchBar::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Down is consumed only in the value box; returning true keeps the line edit from seeing
        // it.
        if (k->key() == Qt::Key_Down && o == m_value) {
            emit GridWanted();
            return true;
        }
        // Enter or Return in either date box runs Find and is consumed. All other events go to the
        // base filter.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (o == m_from || o == m_to)) {
            Find();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- TWjSearchMore ----

TWjSearchMore::TWjSearchMore(const TWjSearchDef &def, QWidget *parent) : QDialog(parent), m_def(def)
{
    setObjectName(QStringLiteral("frmSearchMore"));
    setWindowTitle(QStringLiteral("多条件查找 - ") + def.Item);
    auto *lay = new QVBoxLayout(this);
    // The four columns are field, operator, value or from-date, and to-date. Column 3 holds a
    // widget only on date rows.
    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("tbConditions"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("查询项"), QStringLiteral("条件"), QStringLiteral("检索值（起）"),
                                        QStringLiteral("至")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setColumnWidth(0, 130);
    m_table->setColumnWidth(1, 70);
    m_table->setColumnWidth(2, 170);
    lay->addWidget(m_table, 1);

    auto *row = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("添加条件"), this);
    add->setObjectName(QStringLiteral("btAddCondition"));
    auto *del = new QPushButton(QStringLiteral("删除条件"), this);
    del->setObjectName(QStringLiteral("btDelCondition"));
    m_fuzzy = new QCheckBox(QStringLiteral("模糊"), this);
    m_fuzzy->setObjectName(QStringLiteral("ckFuzzy"));
    // The fuzzy box starts ticked only when the definition's Fuzzy is 1. It applies to every row,
    // not to a single condition.
    m_fuzzy->setChecked(def.Fuzzy == 1);
    row->addWidget(add);
    row->addWidget(del);
    row->addWidget(m_fuzzy);
    row->addStretch();
    lay->addLayout(row);
    connect(add, &QPushButton::clicked, this, &TWjSearchMore::AddCondition);
    connect(del, &QPushButton::clicked, this, &TWjSearchMore::RemoveCondition);

    auto *bb = new QDialogButtonBox(this);
    dialogButton(bb, QStringLiteral("查找"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btFind"));
    dialogButton(bb, QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(bb);
    resize(620, 300);
    // One empty row is added up front, so the dialog opens ready for a first condition.
    AddCondition();
}

void TWjSearchMore::AddCondition()
{
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    auto *field = new QComboBox(m_table);
    // Captions are added in def.Fields order, so a combo index equals a field index; Conditions
    // relies on this.
    for (const TWjSearchField &f : m_def.Fields)
        field->addItem(f.caption);
    m_table->setCellWidget(r, 0, field);
    m_table->setCellWidget(r, 1, new QComboBox(m_table));
    // Row numbers shift when earlier rows are removed. The handler therefore finds its row by
    // searching for its own combo box instead of capturing r.
    connect(field, &QComboBox::currentIndexChanged, this, [this, field] {
        for (int i = 0; i < m_table->rowCount(); ++i)
            if (m_table->cellWidget(i, 0) == field)
                fieldChanged(i);
    });
    // Fills the operator and value cells for the first field, which is already current.
    fieldChanged(r);
}

void TWjSearchMore::RemoveCondition()
{
    // Removes the current row, or the last row when none is current. With an empty table r is -1
    // and nothing is removed.
    const int r = m_table->currentRow() >= 0 ? m_table->currentRow() : m_table->rowCount() - 1;
    if (r >= 0)
        m_table->removeRow(r);
}

void TWjSearchMore::fieldChanged(int row)
{
    auto *field = qobject_cast<QComboBox *>(m_table->cellWidget(row, 0));
    auto *op = qobject_cast<QComboBox *>(m_table->cellWidget(row, 1));
    const int i = field->currentIndex();
    // An index outside the field list, such as -1 from an empty combo, falls back to the Text
    // operators.
    const auto kind = (i >= 0 && i < m_def.Fields.size()) ? m_def.Fields[i].kind : TWjSearchField::Text;
    op->clear();
    op->addItems(TWjSearchDef::Operators(kind));
    // Date fields get a from/to pair, defaulting to one month before today and today.
    if (kind == TWjSearchField::Date) {
        for (int c : {2, 3}) {
            auto *d = new QDateEdit(m_table);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            d->setDate(c == 2 ? QDate::currentDate().addMonths(-1) : QDate::currentDate());
            m_table->setCellWidget(row, c, d);
        }
    } else {
        // Other kinds get a line edit in column 2, which replaces and deletes any earlier widget
        // there, and column 3 is emptied. Switching from a date field to a text field therefore
        // leaves no stale to-date behind.
        auto *value = new QLineEdit(m_table);
        SetTextLimit(value, 0);
        m_table->setCellWidget(row, 2, value);
        m_table->removeCellWidget(row, 3);
    }
}

QList<TWjSearchCondition> TWjSearchMore::Conditions() const
{
    QList<TWjSearchCondition> r;
    for (int i = 0; i < m_table->rowCount(); ++i) {
        TWjSearchCondition c;
        // The field is the combo index, that is, the position in def.Fields.
        c.field = qobject_cast<QComboBox *>(m_table->cellWidget(i, 0))->currentIndex();
        c.op = qobject_cast<QComboBox *>(m_table->cellWidget(i, 1))->currentText();
        c.fuzzy = m_fuzzy->isChecked();
        // The widget type in column 2 decides what is read: a line edit fills value, a date box
        // fills from. Column 3 fills to only on date rows. Conditions come back in row order.
        if (auto *v = qobject_cast<QLineEdit *>(m_table->cellWidget(i, 2)))
            c.value = v->text();
        if (auto *d = qobject_cast<QDateEdit *>(m_table->cellWidget(i, 2)))
            c.from = d->date();
        if (auto *d = qobject_cast<QDateEdit *>(m_table->cellWidget(i, 3)))
            c.to = d->date();
        r << c;
    }
    return r;
}

// ---- TWjSearchOrder ----

TWjSearchOrder::TWjSearchOrder(const TWjSearchDef &def, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchOrder"));
    setWindowTitle(QStringLiteral("查询项顺序设置"));
    auto *lay = new QHBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lsFields"));
    for (const TWjSearchField &f : def.Fields) {
        auto *it = new QListWidgetItem(f.caption, m_list);
        // Each entry shows the caption and carries the column name in UserRole. Columns reads only
        // that role, so captions never reach the saved order.
        it->setData(Qt::UserRole, f.column);
    }
    // The first entry is made current so the move buttons act at once. With no fields currentRow
    // is -1 and Move ignores it.
    m_list->setCurrentRow(0);
    lay->addWidget(m_list, 1);
    auto *side = new QVBoxLayout;
    auto *up = new QPushButton(QStringLiteral("上移"), this);
    up->setObjectName(QStringLiteral("btUp"));
    auto *down = new QPushButton(QStringLiteral("下移"), this);
    down->setObjectName(QStringLiteral("btDown"));
    auto *bb = new QDialogButtonBox(Qt::Vertical, this);
    dialogButton(bb, QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    dialogButton(bb, QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    side->addWidget(bb);
    lay->addLayout(side);
    connect(up, &QPushButton::clicked, this, [this] { Move(m_list->currentRow(), -1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(m_list->currentRow(), 1); });
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(320, 300);
}

void TWjSearchOrder::Move(int row, int delta)
{
    const int to = row + delta;
    // No current row, or a move past either end, is ignored. For example, row 0 with delta -1
    // gives to = -1 and returns.
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    QListWidgetItem *it = m_list->takeItem(row);
    m_list->insertItem(to, it);
    // The moved entry stays current, so repeated clicks keep moving the same field.
    m_list->setCurrentRow(to);
}

QStringList TWjSearchOrder::Columns() const
{
    QStringList r;
    for (int i = 0; i < m_list->count(); ++i)
        r << m_list->item(i)->data(Qt::UserRole).toString();
    return r;
}
