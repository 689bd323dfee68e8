/*
 * Editing windows derived from TWjForm_Jb bind inputs by object name (column plus "W"), combine
 * them with per-column rules into a TSQLControl, check it and write one row, inserting on add and
 * updating on edit. TWj_DataEntity_Jb::Run builds the window from a factory, takes the key from
 * the list's current row or draws a new one, fills the inputs, runs the window, then rereads the
 * list and locates the saved key. The entity lives on Run's stack; the window reads RunAction and
 * KeyValue through m_entity and, without one, counts as adding. A number box given to SetEdit
 * previews a number, which WriteRow takes for good.
 */
#include "wjdataentity.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjprompter.h"
#include "wjservices.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace {
bool isInput(const QWidget *w)
{
    // A TWjLookupCombo counts as an input itself, while BoundInputs skips the inputs inside it.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QCheckBox *>(w)
           || qobject_cast<const TWjLookupCombo *>(w);
}
} // namespace

// ---- TWjForm_Jb ----

TWjForm_Jb::TWjForm_Jb(QWidget *parent) : QDialog(parent) {}

void TWjForm_Jb::showEvent(QShowEvent *e)
{
    // The inputs exist now: their limits count whole characters.
    if (!m_limited) {
        m_limited = true;
        ApplyCharLimits(this);
    }
    QDialog::showEvent(e);
}

int TWjForm_Jb::RunAction() const
{
    return m_entity ? m_entity->RunAction : 0;
}

void TWjForm_Jb::Rule(const QString &column, const QString &caption, int length, bool required, int type)
{
    // Keys are lower-cased, so Rule("WorkName") applies to an input named "WORKNAMEW".
    m_rules.insert(column.toLower(), ColumnRule{caption, length, required, type});
}

QHash<QString, QWidget *> TWjForm_Jb::BoundInputs() const
{
    QHash<QString, QWidget *> r;
    for (QWidget *w : findChildren<QWidget *>()) {
        const QString n = w->objectName();
        if (n.size() < 2 || !n.endsWith(QLatin1Char('W')) || !isInput(w))
            continue;
        // Inputs inside a lookup box belong to the box.
        if (qobject_cast<TWjLookupCombo *>(w->parentWidget()))
            continue;
        r.insert(n.left(n.size() - 1), w);
    }
    return r;
}

QWidget *TWjForm_Jb::Input(const QString &column) const
{
    // Unlike BoundInputs, findChild also finds an input nested inside a lookup box.
    return findChild<QWidget *>(column + QLatin1Char('W'));
}

QString TWjForm_Jb::Value(const QString &column) const
{
    return TSQLControl::InputText(Input(column));
}

void TWjForm_Jb::SetValue(const QString &column, const QString &text)
{
    TSQLControl::SetInputText(Input(column), text);
}

TSQLControl::FieldType TWjForm_Jb::TypeOfInput(const QWidget *input)
{
    // Check boxes give Boolean and QSpinBox gives Integer; QDoubleSpinBox is not a QSpinBox, so it
    // reaches the Number test.
    if (qobject_cast<const QSpinBox *>(input) || qobject_cast<const QCheckBox *>(input))
        return qobject_cast<const QCheckBox *>(input) ? TSQLControl::Boolean : TSQLControl::Integer;
    if (qobject_cast<const TWjNumEdit *>(input) || qobject_cast<const QDoubleSpinBox *>(input))
        return TSQLControl::Number;
    // QDateEdit derives from QDateTimeEdit; without time sections shown it counts as Date.
    if (auto *dt = qobject_cast<const QDateTimeEdit *>(input))
        return dt->displayedSections() & QDateTimeEdit::TimeSections_Mask ? TSQLControl::DateTime : TSQLControl::Date;
    return TSQLControl::Text;
}

TSQLControl TWjForm_Jb::buildControl() const
{
    TSQLControl c(TableName, IsAdd() ? TSQLControl::Insert : TSQLControl::Update);
    const auto inputs = BoundInputs();
    QStringList columns = inputs.keys();
    columns.sort(Qt::CaseInsensitive);  // a stable statement
    for (const QString &col : std::as_const(columns)) {
        QWidget *w = inputs.value(col);
        // A column without a rule takes its caption from its own name, no length limit, not
        // required, and its type from the input.
        const ColumnRule r = m_rules.value(col.toLower());
        const auto type = r.type >= 0 ? TSQLControl::FieldType(r.type) : TypeOfInput(w);
        c.AddField(col, w, type, r.caption.isEmpty() ? col : r.caption, r.length, r.required);
    }
    return c;
}

bool TWjForm_Jb::CheckInputs() const
{
    return buildControl().CheckValue();
}

QString TWjForm_Jb::CheckMessage(QWidget **input) const
{
    return buildControl().Failure(input);
}

bool TWjForm_Jb::Submit()
{
    if (TableName.isEmpty() || KeyField.isEmpty())
        throw EWjError(QStringLiteral("窗口没有设置数据表。"));
    // A failed check returns before WriteRow, so no transaction is opened.
    if (!CheckInputs())
        return false;
    WriteRow();
    return true;
}

void TWjForm_Jb::WriteRow()
{
    if (TableName.isEmpty() || KeyField.isEmpty())
        throw EWjError(QStringLiteral("窗口没有设置数据表。"));
    TDBAction &db = *CurDBAction;
    TSQLControl c = buildControl();
    // The key comes from the entity, or from the key column's input when the window runs without
    // one.
    const QString key = m_entity ? m_entity->KeyValue : Value(KeyField);
    TWjTransaction tr(db);
    // The number is taken inside the row's transaction; a failing statement throws before Commit.
    if (IsAdd() && m_entity && m_entity->m_numberBox && !NumberCode.isEmpty()) {
        TWjBhgl bh;
        bh.SetConnection(&db);
        m_entity->m_numberBox->setText(bh.TakeBH(NumberCode));  // the number is ours now
    }
    if (!IsAdd())
        c.Condition = WjSql::Ident(KeyField) + QLatin1Char('=') + TDBAction::QuotedStr(key);
    // On add the drawn key is inserted as an integer unless an input already carries the key
    // column.
    if (IsAdd() && !BoundInputs().contains(KeyField))
        c.AddValue(KeyField, key, TSQLControl::Integer);
    db.ExecuteSQL(c, true);
    tr.Commit();
}

// ---- TWj_DataEntity_Jb ----

TWj_DataEntity_Jb::TWj_DataEntity_Jb(QObject *parent) : QObject(parent) {}

void TWj_DataEntity_Jb::SetEdit(QLineEdit *numberBox)
{
    // The box is kept even without a window, so WriteRow can still fill it; the preview number is
    // shown only when adding with a NumberCode.
    m_numberBox = numberBox;
    if (!numberBox || !m_form)
        return;
    SetReadOnlyLook(numberBox);
    if (RunAction == faAdd && !m_form->NumberCode.isEmpty()) {
        TWjBhgl bh;
        numberBox->setText(bh.GetBH(m_form->NumberCode));
    }
}

void TWj_DataEntity_Jb::fill(TWjForm_Jb &form)
{
    const auto inputs = form.BoundInputs();
    if (RunAction == faEdit) {
        // The stored row: the list may show only some of its columns.
        TWjQuery row;
        CurDBAction->SelectTable(QStringLiteral("select * from %1 where %2=%3")
                                     .arg(WjSql::Ident(form.TableName), WjSql::Ident(form.KeyField), TDBAction::QuotedStr(KeyValue)),
                                 row);
        // When the table returns no row under KeyValue, the entity's DataSet, the list by default,
        // fills the inputs instead.
        TWjQuery *src = row.IsEmpty() ? DataSet : &row;
        for (auto it = inputs.begin(); it != inputs.end(); ++it) {
            const int col = src ? src->FieldIndex(it.key()) : -1;
            if (col >= 0)
                TSQLControl::SetInputText(it.value(), src->Fields(col).AsString());
        }
    }
    // The key input, when bound, always shows KeyValue, so on add it shows the newly drawn key.
    if (QWidget *k = inputs.value(form.KeyField))
        TSQLControl::SetInputText(k, KeyValue);
}

bool TWj_DataEntity_Jb::deleteCurrent(TWjForm_Jb &form)
{
    // Declining the question returns false and deletes nothing.
    if (!Prompter().Question(QStringLiteral("您确定要删除当前记录吗？")))
        return false;
    CurDBAction->ExecuteSQL(QStringLiteral("delete from %1 where %2=%3")
                                .arg(WjSql::Ident(form.TableName), WjSql::Ident(form.KeyField), TDBAction::QuotedStr(KeyValue)));
    return true;
}

QString TWj_DataEntity_Jb::Run(TWjQuery *list, const FormFactory &create, int action, const QString &caption,
                               TWjQuery *dataSet, const QString &initValue)
{
    TWj_DataEntity_Jb entity;
    entity.WjQuery = list;
    entity.DataSet = dataSet ? dataSet : list;
    entity.Caption = caption;
    entity.RunAction = action;
    entity.InitValue = initValue;
    entity.Czy = CurCzy;
    std::unique_ptr<TWjForm_Jb> form(create());
    form->m_entity = &entity;
    entity.m_form = form.get();
    form->setWindowTitle(caption);

    if (action != faAdd) {
        // Edit or delete with no list, or an empty one, returns "" before the window is shown.
        if (!list || list->IsEmpty())
            return {};
        const int keyCol = list->FieldIndex(form->KeyField);
        if (keyCol < 0)
            throw EWjError(QStringLiteral("列表中没有关键字段 %1。").arg(form->KeyField));
        entity.KeyValue = list->Fields(keyCol).AsString();
    } else if (!form->TableName.isEmpty()) {
        // A window that writes no row of its own (a log, a report) draws no key.
        entity.KeyValue = CurDBAction->GetTbId(form->TableName, form->KeyField);
    }

    bool saved = false;
    if (action == faDelete) {
        saved = entity.deleteCurrent(*form);
    } else {
        entity.fill(*form);
        // FormShow runs after fill, so the window's own setup sees the filled inputs.
        form->FormShow();
        saved = form->exec() == QDialog::Accepted;
    }
    // The list is reread even after a cancel; it is positioned on the key only after an add or
    // edit that was saved.
    if (list && list->Active()) {
        list->Requery(true, form->KeyField);
        if (saved && action != faDelete && !form->KeyField.isEmpty())
            list->Locate(form->KeyField, entity.KeyValue);
    }
    return saved ? entity.KeyValue : QString();
}

int TWj_DataEntity_Jb::CreateYWDataEntity(TWjQuery *list, const FormFactory &create, int action, const QString &caption,
                                          TWjQuery *dataSet, const QString &initValue)
{
    // 1 when Run returned a non-empty key, else 0.
    return Run(list, create, action, caption, dataSet, initValue).isEmpty() ? 0 : 1;
}
