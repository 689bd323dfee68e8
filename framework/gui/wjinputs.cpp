/*
 * Implements the input pieces of the editing windows. TDosMove is an event filter that turns Enter
 * in line inputs, combos and spin boxes into a Tab-style move. TWjNumEdit restricts typing to
 * decimals and parses them as Currency. TWjTreeCombo replaces its list with a tree popup and keeps
 * the picked node as its single item. TWjLookupCombo fills (key, text) rows from a query and
 * resolves typed text when the box is left. The layout helpers build buttons that are not
 * auto-default, and SetComboboxItems fills combos from the lists that GetOptionList reads.
 */
#include "wjinputs.h"
#include <QTableWidget>
#include "wjfields.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjinifile.h"
#include "wjpath.h"
#include "wjtext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---- TDosMove ----

TDosMove::TDosMove(QWidget *form) : QObject(form), m_form(form)
{
    // The form itself is filtered too, so that its ChildAdded events reach eventFilter, which then
    // hooks widgets added later.
    form->installEventFilter(this);
    for (QWidget *w : form->findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool TDosMove::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        // Every watched widget reports its own new children, so inputs added later at any depth
        // also get the filter.
        if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            w->installEventFilter(this);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    // Only plain Enter or keypad Enter is handled; any other modifier, such as Ctrl+Enter, keeps
    // the default behaviour.
    if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) || ke->modifiers() & ~Qt::KeypadModifier)
        return false;
    QWidget *w = qobject_cast<QWidget *>(watched);
    // Buttons keep Enter so that it presses them, and text and plain-text edits keep it for new
    // lines.
    if (!w || qobject_cast<QAbstractButton *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        return false;
    // While a combo's list is open, Enter picks the entry instead of moving on.
    if (auto *cb = qobject_cast<QComboBox *>(w); cb && cb->view() && cb->view()->isVisible())
        return false;
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
        QWidget *win = w->window();
        QWidget *next = w->nextInFocusChain();
        // Walks the focus chain to the next enabled, visible widget of the same window that takes
        // Tab focus; reaching w again ends the loop when none qualifies.
        while (next && next != w && (!next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus)
                                     || next->window() != win))
            next = next->nextInFocusChain();
        if (next && next != w)
            next->setFocus(Qt::TabFocusReason);
        // The key is consumed even when no target exists, so Enter in these inputs never reaches a
        // default button.
        return true;
    }
    return false;
}

// ---- TWjNumEdit ----

TWjNumEdit::TWjNumEdit(QWidget *parent, bool allowNegative) : QLineEdit(parent)
{
    // Up to 14 integer digits and 4 decimals, such as "-12345.6789"; partial text like "-" or "."
    // also matches, which is why IsValid and Value parse again.
    const QString re = allowNegative ? QStringLiteral("^-?\\d{0,14}(\\.\\d{0,4})?$") : QStringLiteral("^\\d{0,14}(\\.\\d{0,4})?$");
    setValidator(new QRegularExpressionValidator(QRegularExpression(re), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool TWjNumEdit::IsValid() const
{
    Currency c;
    // Blank counts as valid, in line with Value treating blank as 0.
    return text().trimmed().isEmpty() || Currency::TryParse(text(), &c);
}

Currency TWjNumEdit::Value(const QString &caption) const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return {};
    Currency c;
    if (!Currency::TryParse(t, &c))
        throw EWjError(caption.isEmpty() ? QStringLiteral("“%1”不是有效的数字！").arg(t)
                                         : QStringLiteral("%1必须是数字！").arg(caption));
    return c;
}

// ---- TWjTreeCombo ----

TWjTreeCombo::TWjTreeCombo(QWidget *parent) : QComboBox(parent)
{
    m_tree = new QTreeWidget(this);
    // As a Popup window, the tree floats over other widgets and closes on a click outside it.
    m_tree->setWindowFlags(Qt::Popup);
    m_tree->setHeaderHidden(true);
    m_tree->hide();
    // Both a click and an activation (Enter or a double click) pick, so the tree can be used from
    // the keyboard too.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { pick(it); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *it) { pick(it); });
}

void TWjTreeCombo::showPopup()
{
    m_tree->setMinimumWidth(qMax(width(), 200));
    m_tree->resize(qMax(width(), 200), 260);
    // Placed just below the box in screen coordinates, at least 200 pixels wide.
    m_tree->move(mapToGlobal(QPoint(0, height())));
    m_tree->expandAll();
    m_tree->show();
    m_tree->setFocus();
}

void TWjTreeCombo::hidePopup()
{
    m_tree->hide();
    QComboBox::hidePopup();
}

void TWjTreeCombo::pick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    // The combo keeps exactly one item, the picked node, so its current text and data are the
    // node's.
    clear();
    addItem(item->text(0), item->data(0, Qt::UserRole));
    setCurrentIndex(0);
    hidePopup();
    // Emitted after the popup has closed, carrying the node's UserRole data.
    emit TreeClicked(item->data(0, Qt::UserRole));
}

bool TWjTreeCombo::SelectData(const QVariant &value)
{
    QTreeWidgetItemIterator it(m_tree);
    while (*it) {
        // Values are compared as strings, so an integer 5 matches a node that holds "5".
        if ((*it)->data(0, Qt::UserRole).toString() == value.toString()) {
            m_tree->setCurrentItem(*it);
            clear();
            addItem((*it)->text(0), (*it)->data(0, Qt::UserRole));
            setCurrentIndex(0);
            return true;
        }
        ++it;
    }
    return false;
}

// ---- TWjLookupCombo ----

TWjLookupCombo::TWjLookupCombo(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("cbLookup"));
    m_box->setEditable(true);
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_new = new QToolButton(this);
    m_new->setObjectName(QStringLiteral("btnNew"));
    m_new->setText(QStringLiteral("新"));
    m_new->setToolTip(QStringLiteral("新增"));
    m_edit = new QToolButton(this);
    m_edit->setObjectName(QStringLiteral("btnEdit"));
    m_edit->setText(QStringLiteral("改"));
    m_edit->setToolTip(QStringLiteral("修改"));
    lay->addWidget(m_box, 1);
    lay->addWidget(m_new);
    lay->addWidget(m_edit);
    setFocusProxy(m_box);
    // Typing offers the entries that contain the text, whatever the case of A-Z.
    m_box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_box->completer()->setFilterMode(Qt::MatchContains);
    m_box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // A limit of 0 sets no length limit but still drops NUL characters and lone surrogates from
    // what the user types.
    SetTextLimit(m_box->lineEdit(), 0);
    connect(m_new, &QToolButton::clicked, this, &TWjLookupCombo::NewClicked);
    connect(m_edit, &QToolButton::clicked, this, &TWjLookupCombo::EditClicked);
    // Emits on every index change, including changes made by SetKeyValue and Fill's restore.
    connect(m_box, &QComboBox::currentIndexChanged, this, [this] { emit KeyChanged(KeyValue()); });
    // textEdited fires only for user typing, so text set by the program never triggers
    // settleTyped's lookup.
    connect(m_box->lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(m_box->lineEdit(), &QLineEdit::editingFinished, this, &TWjLookupCombo::settleTyped);
}

void TWjLookupCombo::settleTyped()
{
    if (!m_typed)
        return;
    m_typed = false;
    const QString typed = m_box->currentText().trimmed();
    // An exact name in any case wins; otherwise a single entry containing the text is taken. For
    // example, "bei" with "Beijing" and "Hebei" matches both, so the box is cleared.
    int found = typed.isEmpty() ? -1 : m_box->findText(typed, Qt::MatchFixedString);
    if (found < 0 && !typed.isEmpty()) {
        for (int i = 0; i < m_box->count(); ++i) {
            if (!m_box->itemText(i).contains(typed, Qt::CaseInsensitive))
                continue;
            if (found >= 0) {  // more than one: the user must say which
                found = -1;
                break;
            }
            found = i;
        }
    }
    // Signals are blocked so that currentIndexChanged adds no second KeyChanged; the one emit
    // below reports the settled key.
    const QSignalBlocker block(m_box);
    m_box->setCurrentIndex(found);
    m_box->setEditText(found >= 0 ? m_box->itemText(found) : QString());
    emit KeyChanged(KeyValue());
}

void TWjLookupCombo::Fill(const QString &sql)
{
    // The picked key survives the refill and is picked again if the new rows still contain it.
    const QString keep = KeyValue();
    TWjQuery q;
    CurDBAction->SelectTable(sql, q);
    QSignalBlocker block(m_box);
    m_box->clear();
    for (q.First(); !q.Eof(); q.Next())
        m_box->addItem(q.Fields(q.FieldCount() > 1 ? 1 : 0).AsString(), q.Fields(0).AsString());
    m_box->setCurrentIndex(-1);
    if (!keep.isEmpty())
        SetKeyValue(keep);
}

QString TWjLookupCombo::KeyValue() const
{
    const int i = m_box->currentIndex();
    // Text edited away from the picked entry's text means nothing is picked, so the key is "".
    if (i < 0 || m_box->itemText(i) != m_box->currentText())
        return {};
    return m_box->itemData(i).toString();
}

QString TWjLookupCombo::Text() const { return m_box->currentText(); }

bool TWjLookupCombo::SetKeyValue(const QString &key)
{
    m_typed = false;
    const int i = m_box->findData(key);
    m_box->setCurrentIndex(i);
    return i >= 0;
}

void TWjLookupCombo::SetReadOnly(bool ro)
{
    m_box->setEnabled(!ro);
    m_new->setEnabled(!ro);
    m_edit->setEnabled(!ro);
}

// ---- button row ----

QHBoxLayout *AddButtonRow(QWidget *form, const QList<QPair<QString, QString>> &buttons, QList<QPushButton *> *made)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const auto &b : buttons) {
        auto *btn = new QPushButton(b.first, form);
        btn->setObjectName(b.second);
        // Not auto-default, so Enter in the dialog does not press it.
        btn->setAutoDefault(false);
        row->addWidget(btn);
        if (made)
            made->append(btn);
    }
    return row;
}

QHBoxLayout *LayOutEditor(QWidget *form, QLayout *body, QPushButton **save, QPushButton **cancel)
{
    QList<QPushButton *> made;
    auto *row = AddButtonRow(form, {{QStringLiteral("保存[&S]"), QStringLiteral("btnSave")},
                                    {QStringLiteral("取消[&C]"), QStringLiteral("btnCancel")}}, &made);
    *save = made[0];
    *cancel = made[1];
    // The form gets a new vertical layout, body above and buttons below, so it should have no
    // layout yet, because Qt refuses a second one.
    auto *lay = new QVBoxLayout(form);
    lay->addLayout(body);
    lay->addLayout(row);
    // Parented to the form, so the filter lives exactly as long as the form.
    new TDosMove(form);
    return row;
}

QPushButton *NewButton(QWidget *parent, const QString &caption, const QString &objectName)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QTableWidget *NewRowTable(QWidget *parent, const QStringList &captions)
{
    auto *t = new QTableWidget(0, int(captions.size()), parent);
    t->setObjectName(QStringLiteral("Grid"));
    t->setHorizontalHeaderLabels(captions);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->hide();
    return t;
}

// ---- option lists ----

QStringList GetOptionList(const QString &listName)
{
    const TIniFile ini(WjPath::Prog(QStringLiteral(".\\sys\\wjoptions.ini")));
    QStringList r;
    // Entries follow the section's key order; blank values are skipped and the others are trimmed.
    for (const auto &kv : ini.ReadSectionValues(listName))
        if (!kv.second.trimmed().isEmpty())
            r << kv.second.trimmed();
    return r;
}

void SetComboboxItems(QWidget *form)
{
    for (QComboBox *cb : form->findChildren<QComboBox *>()) {
        // The tool tip carries the option list's name, such as "性别"; tree combos are skipped
        // because their items come from the tree.
        const QString list = cb->toolTip().trimmed();
        if (list.isEmpty() || qobject_cast<TWjTreeCombo *>(cb))
            continue;
        const QStringList items = GetOptionList(list);
        // A missing or empty list leaves the combo's items as they were.
        if (items.isEmpty())
            continue;
        // The current text survives the refill: an editable combo keeps even text that is not in
        // the list, while a fixed one selects the text or falls back to the first entry.
        const QString keep = cb->currentText();
        cb->clear();
        cb->addItems(items);
        if (cb->isEditable())
            cb->setCurrentText(keep);
        else
            cb->setCurrentIndex(qMax(0, items.indexOf(keep)));
    }
}
