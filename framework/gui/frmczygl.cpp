/*
 * Four dialogs built over one TWjCzy. TfrmCzyEdit collects an operator's name, level and note,
 * plus a password when adding. TfrmCzyGl lists the operators and runs add, edit, delete and
 * password reset through TWjCzy, reloading the grid after each success. TfrmQxGl shows the rights
 * as a tree of areas and saves the ticked codes of the selected operator. TfrmLogView queries the
 * log by date range and operator. Errors from TWjCzy calls are shown by WjTrySay, and the add and
 * edit loops reopen the same dialog so the user's input survives a failure.
 */
#include "frmczygl.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjapplication.h"
#include "wjerror.h"
#include "wjexport.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjdialogs.h"
#include "wjprompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---- one operator ----

TfrmCzyEdit::TfrmCzyEdit(bool adding, QWidget *parent) : QDialog(parent), m_adding(adding)
{
    setObjectName(QStringLiteral("frmCzyEdit"));
    setWindowTitle(adding ? QStringLiteral("增加操作员") : QStringLiteral("修改操作员"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    SetTextLimit(edName, 50);
    // The name cannot be changed when editing, because EditOperator passes the name captured
    // before the dialog as the key of the operator to update.
    edName->setReadOnly(!adding);
    seLevel = new QSpinBox(this);
    seLevel->setObjectName(QStringLiteral("seLevel"));
    // The level runs from 0 to 9; the label tells the user that 0 means all rights.
    seLevel->setRange(0, 9);
    seLevel->setValue(1);
    edNote = new QLineEdit(this);
    edNote->setObjectName(QStringLiteral("edNote"));
    SetTextLimit(edNote, 200);
    form->addRow(QStringLiteral("操作员名称："), edName);
    form->addRow(QStringLiteral("级别（0为全部权限）："), seLevel);
    form->addRow(QStringLiteral("说明："), edNote);
    edPassword1 = new QLineEdit(this);
    edPassword1->setObjectName(QStringLiteral("edPassword1"));
    edPassword2 = new QLineEdit(this);
    edPassword2->setObjectName(QStringLiteral("edPassword2"));
    for (QLineEdit *e : {edPassword1, edPassword2}) {
        e->setEchoMode(QLineEdit::Password);
        SetTextLimit(e, 0);
    }
    // The password fields are only laid out when adding; an existing operator's password changes
    // through ResetPassword instead.
    if (adding) {
        form->addRow(QStringLiteral("密码："), edPassword1);
        form->addRow(QStringLiteral("确认密码："), edPassword2);
    } else {
        edPassword1->hide();
        edPassword2->hide();
    }
    lay->addLayout(form);
    QList<QPushButton *> b;
    lay->addLayout(AddButtonRow(this, {{QStringLiteral("确定[&O]"), QStringLiteral("btnOk")}, {QStringLiteral("取消[&C]"), QStringLiteral("btnCancel")}}, &b));
    // AddButtonRow fills b in the order the buttons are given, so b[0] is OK and b[1] is Cancel.
    btnOk = b[0];
    connect(b[0], &QPushButton::clicked, this, &TfrmCzyEdit::accept);
    connect(b[1], &QPushButton::clicked, this, &TfrmCzyEdit::reject);
    new TDosMove(this);
    setMinimumWidth(340);
}

// Returning without calling QDialog::accept keeps the dialog open with the user's input, so the
// user can correct it.
void TfrmCzyEdit::accept()
{
    if (edName->text().trimmed().isEmpty()) {
        Prompter().Warning(QStringLiteral("操作员名称不能为空！"));
        edName->setFocus();
        return;
    }
    if (m_adding && !CheckNewPassword(edPassword1, edPassword2))
        return;
    QDialog::accept();
}

// ---- operators ----

TfrmCzyGl::TfrmCzyGl(TWjCzy &czy, QWidget *parent) : QDialog(parent), m_czy(czy)
{
    setObjectName(QStringLiteral("frmCzyGl"));
    setWindowTitle(QStringLiteral("操作员管理"));
    auto *lay = new QHBoxLayout(this);
    Grid = new QTableWidget(0, 3, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("操作员"), QStringLiteral("级别"), QStringLiteral("说明")});
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->hide();
    lay->addWidget(Grid, 1);
    auto *col = new QVBoxLayout;
    btnAdd = NewButton(this, QStringLiteral("增加[&A]"), QStringLiteral("btnAdd"));
    btnEdit = NewButton(this, QStringLiteral("修改[&E]"), QStringLiteral("btnEdit"));
    btnDelete = NewButton(this, QStringLiteral("删除[&D]"), QStringLiteral("btnDelete"));
    btnPassword = NewButton(this, QStringLiteral("重设密码[&P]"), QStringLiteral("btnPassword"));
    btnClose = NewButton(this, QStringLiteral("关闭[&C]"), QStringLiteral("btnClose"));
    for (QPushButton *b : {btnAdd, btnEdit, btnDelete, btnPassword})
        col->addWidget(b);
    col->addStretch(1);
    col->addWidget(btnClose);
    lay->addLayout(col);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmCzyGl::AddOperator);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmCzyGl::EditOperator);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TfrmCzyGl::EditOperator);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmCzyGl::DeleteOperator);
    connect(btnPassword, &QPushButton::clicked, this, &TfrmCzyGl::ResetPassword);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 320);
    Reload();
}

// The grid is rebuilt from OperatorList. The operator that was current before is selected again,
// and the first row is selected if that operator is gone.
void TfrmCzyGl::Reload()
{
    // The name is read before the rows are replaced, because the new items remove the old
    // selection's text.
    const QString keep = CurrentName();
    const auto list = m_czy.OperatorList();
    Grid->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        Grid->setItem(i, 0, new QTableWidgetItem(list[i].name));
        Grid->setItem(i, 1, new QTableWidgetItem(QString::number(list[i].level)));
        Grid->setItem(i, 2, new QTableWidgetItem(list[i].note));
        if (list[i].name == keep)
            Grid->selectRow(i);
    }
    if (Grid->currentRow() < 0 && !list.isEmpty())
        Grid->selectRow(0);
}

QString TfrmCzyGl::CurrentName() const
{
    const int r = Grid->currentRow();
    return r >= 0 && Grid->item(r, 0) ? Grid->item(r, 0)->text() : QString();
}

void TfrmCzyGl::AddOperator()
{
    TfrmCzyEdit d(true, this);
    // Each failed AddOperator shows its error and reopens the same dialog, so the typed values
    // remain. The loop ends only on success or on cancel.
    for (;;) {
        if (d.exec() != QDialog::Accepted)
            return;
        if (WjTrySay([&] { m_czy.AddOperator(d.edName->text(), d.seLevel->value(), d.edNote->text(), d.edPassword1->text()); }))
            break;
    }
    Reload();
    // The new operator is found by its trimmed name, because the name check in the edit dialog
    // also trims.
    for (int i = 0; i < Grid->rowCount(); ++i)
        if (Grid->item(i, 0)->text() == d.edName->text().trimmed())
            Grid->selectRow(i);
}

void TfrmCzyGl::EditOperator()
{
    const QString name = CurrentName();
    if (name.isEmpty())
        return;
    TfrmCzyEdit d(false, this);
    d.edName->setText(name);
    // Level and note are taken from the grid row, so the dialog shows what the last Reload loaded.
    d.seLevel->setValue(Grid->item(Grid->currentRow(), 1)->text().toInt());
    d.edNote->setText(Grid->item(Grid->currentRow(), 2)->text());
    for (;;) {
        if (d.exec() != QDialog::Accepted)
            return;
        // The original name is passed, and only the level and note are updated.
        if (WjTrySay([&] { m_czy.UpdateOperator(name, d.seLevel->value(), d.edNote->text()); }))
            break;
    }
    Reload();
}

void TfrmCzyGl::DeleteOperator()
{
    const QString name = CurrentName();
    if (name.isEmpty())
        return;
    if (!Prompter().Question(QStringLiteral("您真的要删除操作员“%1”吗？该操作员的权限将一并删除。").arg(name)))
        return;
    if (WjTrySay([&] { m_czy.DeleteOperator(name); }))
        Reload();
}

void TfrmCzyGl::ResetPassword()
{
    const QString name = CurrentName();
    // Without a Ui() object nothing can ask for the new password, so the button does nothing.
    if (name.isEmpty() || !m_czy.Ui())
        return;
    QString pw;
    if (!m_czy.Ui()->AskNewPassword(name, QStringLiteral("请为操作员“%1”设置新密码。").arg(name), &pw))
        return;
    if (WjTrySay([&] { m_czy.ResetPassword(name, pw); }))
        Prompter().Information(QStringLiteral("操作员“%1”的密码已重新设置。").arg(name));
}

// ---- rights ----

TfrmQxGl::TfrmQxGl(TWjCzy &czy, QWidget *parent) : QDialog(parent), m_czy(czy)
{
    setObjectName(QStringLiteral("frmQxGl"));
    setWindowTitle(QStringLiteral("权限管理"));
    auto *lay = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    lbCzy = new QListWidget(this);
    lbCzy->setObjectName(QStringLiteral("lbCzy"));
    lbCzy->setMaximumWidth(160);
    tvQx = new QTreeWidget(this);
    tvQx->setObjectName(QStringLiteral("tvQx"));
    tvQx->setHeaderLabels({QStringLiteral("权限"), QStringLiteral("代码")});
    body->addWidget(lbCzy);
    body->addWidget(tvQx, 1);
    lay->addLayout(body, 1);
    QList<QPushButton *> b;
    lay->addLayout(AddButtonRow(this, {{QStringLiteral("全选"), QStringLiteral("btnAll")}, {QStringLiteral("全不选"), QStringLiteral("btnNone")},
                                       {QStringLiteral("保存[&S]"), QStringLiteral("btnSave")}, {QStringLiteral("关闭[&C]"), QStringLiteral("btnClose")}}, &b));
    btnAll = b[0];
    btnNone = b[1];
    btnSave = b[2];
    btnClose = b[3];

    // Areas in the order of their first right.
    QTreeWidgetItem *area = nullptr;
    // A new area node starts whenever a right's group differs from the text of the previous area
    // node.
    for (const TWjCzy::Right &r : m_czy.RightList()) {
        if (!area || area->text(0) != r.group) {
            area = new QTreeWidgetItem(tvQx, {r.group.isEmpty() ? QStringLiteral("其他") : r.group});
            // With auto-tristate the area's check state follows its children, and ticking an area
            // ticks all of them; setAll relies on this.
            area->setFlags(area->flags() | Qt::ItemIsAutoTristate | Qt::ItemIsUserCheckable);
            area->setExpanded(true);
        }
        auto *item = new QTreeWidgetItem(area, {r.name, r.code});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    tvQx->resizeColumnToContents(0);
    for (const TWjCzy::Operator &o : m_czy.OperatorList()) {
        auto *it = new QListWidgetItem(o.name, lbCzy);
        // The level is kept on the item so that ShowOperator can recognise level 0 without asking
        // the database.
        it->setData(Qt::UserRole, o.level);
    }
    // Every tick change marks the rights as unsaved. ShowOperator blocks signals while it loads,
    // so loading does not mark them.
    connect(tvQx, &QTreeWidget::itemChanged, this, [this] { m_dirty = true; });
    connect(lbCzy, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        // m_shown still names the operator being left, so the question and Save apply to that
        // operator before the new one is shown.
        if (m_dirty && !m_shown.isEmpty() && Prompter().Question(QStringLiteral("操作员“%1”的权限已修改，是否保存？").arg(m_shown)))
            Save();
        ShowOperator(name);
    });
    connect(btnAll, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(btnNone, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmQxGl::Save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(560, 460);
    // This comes after the connections so that selecting row 0 fires currentTextChanged and loads
    // the first operator's rights.
    if (lbCzy->count() > 0)
        lbCzy->setCurrentRow(0);
}

void TfrmQxGl::setAll(bool on)
{
    for (int i = 0; i < tvQx->topLevelItemCount(); ++i)
        tvQx->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void TfrmQxGl::ShowOperator(const QString &name)
{
    m_shown = name;
    const QList<QListWidgetItem *> found = lbCzy->findItems(name, Qt::MatchExactly);
    // Level 0 holds every right without rows: shown all ticked, not to be changed.
    const bool all = !found.isEmpty() && found.first()->data(Qt::UserRole).toInt() == 0;
    const QStringList held = all ? QStringList() : m_czy.OperatorRights(name);
    const QSignalBlocker quiet(tvQx);
    for (int i = 0; i < tvQx->topLevelItemCount(); ++i) {
        QTreeWidgetItem *area = tvQx->topLevelItem(i);
        for (int j = 0; j < area->childCount(); ++j)
            area->child(j)->setCheckState(0, all || held.contains(area->child(j)->text(1)) ? Qt::Checked : Qt::Unchecked);
    }
    // The tree is also disabled when no operator is shown. Save checks isEnabled, so it does
    // nothing in both of these cases.
    tvQx->setEnabled(!all && !name.isEmpty());
    btnAll->setEnabled(!all);
    btnNone->setEnabled(!all);
    btnSave->setEnabled(!all);
    tvQx->viewport()->update();
    m_dirty = false;
}

QStringList TfrmQxGl::CheckedCodes() const
{
    QStringList r;
    for (int i = 0; i < tvQx->topLevelItemCount(); ++i) {
        QTreeWidgetItem *area = tvQx->topLevelItem(i);
        for (int j = 0; j < area->childCount(); ++j)
            if (area->child(j)->checkState(0) == Qt::Checked)
                r << area->child(j)->text(1);
    }
    return r;
}

void TfrmQxGl::Save()
{
    if (m_shown.isEmpty() || !tvQx->isEnabled())
        return;
    // m_dirty is cleared only when the store succeeds, so a failed save still prompts when the
    // user switches operator.
    if (WjTrySay([&] { m_czy.SetOperatorRights(m_shown, CheckedCodes()); })) {
        m_dirty = false;
        Prompter().Information(QStringLiteral("操作员“%1”的权限已保存。").arg(m_shown));
    }
}

// ---- log ----

TfrmLogView::TfrmLogView(TWjCzy &czy, QWidget *parent) : QDialog(parent), m_czy(czy)
{
    setObjectName(QStringLiteral("frmLogView"));
    setWindowTitle(QStringLiteral("日志管理"));
    m_query = new TWjQuery(this);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    // The log opens on the last seven days up to today.
    deFrom = new QDateEdit(QDate::currentDate().addDays(-7), this);
    deTo = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit *d : {deFrom, deTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    deFrom->setObjectName(QStringLiteral("deFrom"));
    deTo->setObjectName(QStringLiteral("deTo"));
    cbCzy = new QComboBox(this);
    cbCzy->setObjectName(QStringLiteral("cbCzy"));
    // Index 0 means every operator; Find turns it into an empty name.
    cbCzy->addItem(QStringLiteral("全部操作员"));
    for (const TWjCzy::Operator &o : m_czy.OperatorList())
        cbCzy->addItem(o.name);
    btnQuery = NewButton(this, QStringLiteral("查询[&Q]"), QStringLiteral("btnQuery"));
    btnExport = NewButton(this, QStringLiteral("导出[&E]"), QStringLiteral("btnExport"));
    btnClose = NewButton(this, QStringLiteral("关闭[&C]"), QStringLiteral("btnClose"));
    top->addWidget(new QLabel(QStringLiteral("日期从"), this));
    top->addWidget(deFrom);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(deTo);
    top->addWidget(new QLabel(QStringLiteral("操作员"), this));
    top->addWidget(cbCzy);
    top->addWidget(btnQuery);
    top->addStretch(1);
    top->addWidget(btnExport);
    top->addWidget(btnClose);
    lay->addLayout(top);
    Grid = new TWjDBGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetDataSet(m_query);
    Grid->SetColumns({{QStringLiteral("LOGTIME"), QStringLiteral("时间"), 150},
                      {QStringLiteral("CZYNAME"), QStringLiteral("操作员"), 100},
                      {QStringLiteral("LOGTEXT"), QStringLiteral("操作内容"), 320},
                      {QStringLiteral("COMPUTER"), QStringLiteral("电脑"), 120},
                      {QStringLiteral("LOG_ID"), QStringLiteral("序号"), 60, false}});
    lay->addWidget(Grid, 1);
    connect(btnQuery, &QPushButton::clicked, this, &TfrmLogView::Find);
    connect(btnExport, &QPushButton::clicked, this, [this] {
        // Export only works once a query has been opened.
        if (m_query->Active())
            WjExport::ExportGrid(this, Grid);
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(820, 520);
    // The constructor runs the first query with the default range and all operators.
    Find();
}

TfrmLogView::~TfrmLogView() = default;

void TfrmLogView::Find()
{
    // An inverted range keeps the previous result on screen.
    if (deFrom->date() > deTo->date()) {
        Prompter().Warning(QStringLiteral("起始日期不能晚于截止日期！"));
        return;
    }
    const QString who = cbCzy->currentIndex() > 0 ? cbCzy->currentText() : QString();
    const QString sql = m_czy.LogSql(deFrom->date(), deTo->date(), who);
    m_query->Open(sql);
    // Counted by the database: the grid reads a long log only as far as it is scrolled.
    const int n = CurDBAction->SelectValue(QStringLiteral("select count(*) from (%1) x").arg(sql), 0).toInt();
    Grid->SetFooter(QStringLiteral("LOGTIME"), TWjDBGrid::FooterText, QStringLiteral("共 %1 条").arg(n));
    Grid->RefreshFooter();
}
