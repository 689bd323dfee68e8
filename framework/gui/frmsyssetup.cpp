/*
 * Four settings windows over session objects: option lists (TOptions), parameters (TWjPuFlag),
 * number codes (TWjBhgl) and common phrases (TWjCyy). Each keeps the values it loaded beside the
 * edited ones, either as a dirty flag or as Qt::UserRole data on table items. These decide what
 * Save writes and whether closing should ask. Every write in the first three windows goes through
 * WjTrySay; a false result stops the save at that point and leaves the window open. The helpers
 * below make read-only cells, build the button rows and ask about unsaved changes on close.
 */
#include "frmsyssetup.h"
#include "wjapplication.h"
#include "wjerror.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjprompter.h"
#include "wjservices.h"
#include "wjtext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Columns filled with this only show data; the tables use AllEditTriggers, which would otherwise
// make every cell editable.
QTableWidgetItem *fixed(const QString &text)
{
    auto *it = new QTableWidgetItem(text);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

// Buttons come back in the same order as the (caption, object name) pairs, so callers pick them by
// position.
QList<QPushButton *> buttons(QDialog *d, QBoxLayout *lay, const QList<QPair<QString, QString>> &list)
{
    QList<QPushButton *> b;
    lay->addLayout(AddButtonRow(d, list, &b));
    return b;
}

// Asks what to do with unsaved changes when the window closes: true to close.
bool closeAsked(bool dirty, const std::function<bool()> &save)
{
    // With no changes, the window closes without asking.
    if (!dirty)
        return true;
    // Yes closes only if save() succeeds, so a failed save keeps the window open.
    if (Prompter().Question(QStringLiteral("修改的内容尚未保存，是否保存？")))
        return save();
    // Answering No closes and discards the changes.
    return true;
}
} // namespace

// ---- option lists ----

TfrmOptions::TfrmOptions(TOptions &options, QWidget *parent) : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("选项管理"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("下拉列表的可选内容（双击选项可修改）："), this));
    auto *body = new QHBoxLayout;
    lbLists = new QListWidget(this);
    lbLists->setObjectName(QStringLiteral("lbLists"));
    lbLists->setMaximumWidth(170);
    lbValues = new QListWidget(this);
    lbValues->setObjectName(QStringLiteral("lbValues"));
    body->addWidget(lbLists);
    body->addWidget(lbValues, 1);
    lay->addLayout(body, 1);
    const auto b = buttons(this, lay, {{QStringLiteral("新建列表"), QStringLiteral("btnNewList")}, {QStringLiteral("删除列表"), QStringLiteral("btnDelList")},
                                       {QStringLiteral("增加选项"), QStringLiteral("btnAdd")}, {QStringLiteral("删除选项"), QStringLiteral("btnDel")},
                                       {QStringLiteral("上移"), QStringLiteral("btnUp")}, {QStringLiteral("下移"), QStringLiteral("btnDown")},
                                       {QStringLiteral("保存[&S]"), QStringLiteral("btnSave")}, {QStringLiteral("关闭[&C]"), QStringLiteral("btnClose")}});
    btnNewList = b[0]; btnDelList = b[1]; btnAdd = b[2]; btnDel = b[3]; btnUp = b[4]; btnDown = b[5]; btnSave = b[6]; btnClose = b[7];
    // Each name is one list; selecting it loads that list's values into lbValues.
    lbLists->addItems(m_options.OptionLists());
    // Runs when the current list changes. m_list still names the previous list here, so Save
    // writes the earlier list's edits before ShowList switches to the new one. Declining drops
    // those edits.
    connect(lbLists, &QListWidget::currentTextChanged, this, [this](const QString &list) {
        if (list == m_list)
            return;
        if (m_dirty && Prompter().Question(QStringLiteral("列表“%1”已修改，是否保存？").arg(m_list)))
            Save();
        ShowList(list);
    });
    // Any in-place edit marks the list as changed; ShowList blocks signals, so loading values does
    // not.
    connect(lbValues, &QListWidget::itemChanged, this, [this] { m_dirty = true; });
    connect(btnNewList, &QPushButton::clicked, this, [this] {
        QString name;
        // Cancel or a blank name does nothing; the name is trimmed before it is checked.
        if (!Prompter().Input(QStringLiteral("新建列表"), QStringLiteral("列表名称："), &name, false) || name.trimmed().isEmpty())
            return;
        name = name.trimmed();
        // MatchFixedString compares without case, so "abc" is refused when "ABC" exists. Settings
        // section names are refused with the same message.
        if (!lbLists->findItems(name, Qt::MatchFixedString).isEmpty() || TOptions::IsSettingsSection(name)) {
            Prompter().Warning(QStringLiteral("列表“%1”已存在！").arg(name));
            return;
        }
        lbLists->addItem(name);
        lbLists->setCurrentRow(lbLists->count() - 1);
        // Selecting the row above ran ShowList, which cleared the flag. Setting it again makes
        // closing ask to save, because until then the new list exists only on screen.
        m_dirty = true;
    });
    connect(btnDelList, &QPushButton::clicked, this, [this] {
        if (m_list.isEmpty() || !Prompter().Question(QStringLiteral("您真的要删除列表“%1”及其全部选项吗？").arg(m_list)))
            return;
        // The list is deleted by storing an empty value list for it; if that fails, nothing on
        // screen changes.
        if (!WjTrySay([&] { m_options.SetOptionValues(m_list, {}); }))
            return;
        // The flag and m_list are cleared before the row is removed. Removing the row fires
        // currentTextChanged, and the handler then loads the next list without offering to save
        // the deleted one.
        m_dirty = false;
        m_list.clear();
        delete lbLists->takeItem(lbLists->currentRow());
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        // With no list shown, there is nothing to add to.
        if (m_list.isEmpty())
            return;
        auto *it = new QListWidgetItem(QStringLiteral("新选项"), lbValues);
        it->setFlags(it->flags() | Qt::ItemIsEditable);
        lbValues->setCurrentItem(it);
        // Opens the editor on the new item so its placeholder text can be typed over at once.
        lbValues->editItem(it);
        m_dirty = true;
    });
    connect(btnDel, &QPushButton::clicked, this, [this] {
        if (lbValues->currentRow() >= 0) {
            delete lbValues->takeItem(lbValues->currentRow());
            m_dirty = true;
        }
    });
    connect(btnUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmOptions::Save);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (closeAsked(m_dirty, [this] { return Save(); }))
            accept();
    });
    resize(520, 420);
    if (lbLists->count() > 0)
        lbLists->setCurrentRow(0);
}

void TfrmOptions::ShowList(const QString &list)
{
    m_list = list;
    // Blocking signals keeps the refill from firing itemChanged and marking the list as changed.
    const QSignalBlocker quiet(lbValues);
    lbValues->clear();
    for (const QString &v : m_options.OptionValues(list)) {
        auto *it = new QListWidgetItem(v, lbValues);
        it->setFlags(it->flags() | Qt::ItemIsEditable);
    }
    m_dirty = false;
}

void TfrmOptions::move(int by)
{
    const int r = lbValues->currentRow();
    // Moves past either end and moves with no current row are ignored. With 3 rows, r = 2 and by =
    // 1, r + by = 3 fails the check.
    if (r < 0 || r + by < 0 || r + by >= lbValues->count())
        return;
    // Taking the item out and inserting it again keeps the same item, with its editable flag.
    QListWidgetItem *it = lbValues->takeItem(r);
    lbValues->insertItem(r + by, it);
    lbValues->setCurrentRow(r + by);
    m_dirty = true;
}

bool TfrmOptions::Save()
{
    // With no list shown, there is nothing to save; returning true lets closing go ahead.
    if (m_list.isEmpty())
        return true;
    QStringList values;
    for (int i = 0; i < lbValues->count(); ++i)
        values << lbValues->item(i)->text();
    // The whole list is written in its on-screen order.
    if (!WjTrySay([&] { m_options.SetOptionValues(m_list, values); }))
        return false;
    m_dirty = false;
    // Reloading shows the values as they were just stored.
    ShowList(m_list);
    return true;
}

// ---- parameters ----

TfrmParams::TfrmParams(TWjPuFlag &params, QWidget *parent) : QDialog(parent), m_params(params)
{
    setObjectName(QStringLiteral("frmParams"));
    setWindowTitle(QStringLiteral("参数设置"));
    auto *lay = new QVBoxLayout(this);
    Grid = NewRowTable(this, {QStringLiteral("参数组"), QStringLiteral("参数"), QStringLiteral("值"), QStringLiteral("说明")});
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);  // the values
    lay->addWidget(Grid, 1);
    const auto b = buttons(this, lay, {{QStringLiteral("保存[&S]"), QStringLiteral("btnSave")}, {QStringLiteral("关闭[&C]"), QStringLiteral("btnClose")}});
    btnSave = b[0];
    btnClose = b[1];
    const auto list = m_params.List();
    Grid->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        Grid->setItem(i, 0, fixed(list[i].group));
        Grid->setItem(i, 1, fixed(list[i].name));
        Grid->setItem(i, 2, new QTableWidgetItem(list[i].value));
        // The loaded value is kept in UserRole; a row counts as changed only when its text differs
        // from it.
        Grid->item(i, 2)->setData(Qt::UserRole, list[i].value);
        Grid->setItem(i, 3, fixed(list[i].note));
    }
    Grid->resizeColumnsToContents();
    connect(btnSave, &QPushButton::clicked, this, &TfrmParams::Save);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        bool dirty = false;
        for (int i = 0; i < Grid->rowCount(); ++i)
            dirty = dirty || Grid->item(i, 2)->text() != Grid->item(i, 2)->data(Qt::UserRole).toString();
        if (closeAsked(dirty, [this] { return Save(); }))
            accept();
    });
    resize(720, 380);
}

bool TfrmParams::Save()
{
    for (int i = 0; i < Grid->rowCount(); ++i) {
        QTableWidgetItem *v = Grid->item(i, 2);
        // Unchanged rows are skipped, so only edited values are written.
        if (v->text() == v->data(Qt::UserRole).toString())
            continue;
        // The first invalid value stops the save and selects its cell. Rows above it have already
        // been written.
        if (WjText::CharCount(v->text()) > 255 || !WjText::IsClean(v->text())) {
            Prompter().Warning(QStringLiteral("参数“%1”的值无效或超过255个字！").arg(Grid->item(i, 1)->text()));
            Grid->setCurrentItem(v);
            return false;
        }
        if (!WjTrySay([&] { m_params.WriteValue(Grid->item(i, 0)->text(), Grid->item(i, 1)->text(), v->text()); }))
            return false;
        // After a write, the row's loaded value is updated, so it no longer counts as changed and
        // a later save does not write it again.
        v->setData(Qt::UserRole, v->text());
    }
    return true;
}

// ---- number codes ----

TfrmBhgl::TfrmBhgl(TWjBhgl &bh, QWidget *parent) : QDialog(parent), m_bh(bh)
{
    setObjectName(QStringLiteral("frmBhgl"));
    setWindowTitle(QStringLiteral("编号管理"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("编号 = 前缀 + 日期部分 + 流水号（有日期部分时每天从1开始）。"), this));
    Grid = NewRowTable(this, {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("前缀"), QStringLiteral("日期部分"),
                        QStringLiteral("流水号位数"), QStringLiteral("当前流水号"), QStringLiteral("下一个编号")});
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);  // name, prefix, last number
    lay->addWidget(Grid, 1);
    const auto b = buttons(this, lay, {{QStringLiteral("保存[&S]"), QStringLiteral("btnSave")}, {QStringLiteral("关闭[&C]"), QStringLiteral("btnClose")}});
    btnSave = b[0];
    btnClose = b[1];
    // An edit to a name, prefix or last number recomputes only that row's sample.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) { updateSample(it->row()); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmBhgl::Save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 380);
    Reload();
}

void TfrmBhgl::Reload()
{
    // Signals are blocked while rows are built, so itemChanged cannot call updateSample on
    // half-filled rows.
    const QSignalBlocker quiet(Grid);
    const auto codes = m_bh.Codes();
    Grid->setRowCount(int(codes.size()));
    for (int i = 0; i < codes.size(); ++i) {
        const TWjBhgl::Code &c = codes[i];
        Grid->setItem(i, 0, fixed(c.code));
        // The hidden date is kept on the code cell and passed unchanged to Sample and SaveCode.
        Grid->item(i, 0)->setData(Qt::UserRole, c.curDate);
        Grid->setItem(i, 1, new QTableWidgetItem(c.name));
        Grid->setItem(i, 2, new QTableWidgetItem(c.prefix));
        auto *fmt = new QComboBox(Grid);
        for (const QString &f : TWjBhgl::DateFormats())
            fmt->addItem(f.isEmpty() ? QStringLiteral("（无）") : f, f);
        // A format missing from the list gives -1 from indexOf, which falls back to the first
        // entry.
        fmt->setCurrentIndex(qMax(0, TWjBhgl::DateFormats().indexOf(c.dateFmt)));
        connect(fmt, &QComboBox::currentIndexChanged, this, [this, i] { updateSample(i); });
        Grid->setCellWidget(i, 3, fmt);
        auto *len = new QSpinBox(Grid);
        len->setRange(1, 12);
        // The stored length is clamped to the spin box range; a stored 20 shows as 12, and 12 is
        // what gets saved.
        len->setValue(qBound(1, c.seqLen, 12));
        connect(len, &QSpinBox::valueChanged, this, [this, i] { updateSample(i); });
        Grid->setCellWidget(i, 4, len);
        Grid->setItem(i, 5, new QTableWidgetItem(QString::number(c.curNo)));
        // The loaded last number is kept here for the changed and decreased checks in Save.
        Grid->item(i, 5)->setData(Qt::UserRole, c.curNo);
        Grid->setItem(i, 6, fixed(QString()));
    }
    // Samples are filled in only once every row is complete.
    for (int i = 0; i < Grid->rowCount(); ++i)
        updateSample(i);
    Grid->resizeColumnsToContents();
}

void TfrmBhgl::updateSample(int row)
{
    // This guard covers calls made before a row has its spin box and sample cell.
    if (row < 0 || row >= Grid->rowCount() || !Grid->item(row, 6) || !Grid->cellWidget(row, 4))
        return;
    TWjBhgl::Code c;
    c.prefix = Grid->item(row, 2)->text();
    c.dateFmt = qobject_cast<QComboBox *>(Grid->cellWidget(row, 3))->currentData().toString();
    c.seqLen = qobject_cast<QSpinBox *>(Grid->cellWidget(row, 4))->value();
    c.curDate = Grid->item(row, 0)->data(Qt::UserRole).toString();
    // Text that is not a number becomes 0 for the preview; Save refuses it.
    c.curNo = Grid->item(row, 5)->text().toLongLong();
    // Setting the sample text would fire itemChanged and call this again; the blocker stops that
    // loop.
    const QSignalBlocker quiet(Grid);
    Grid->item(row, 6)->setText(m_bh.Sample(c));
}

bool TfrmBhgl::Save()
{
    for (int i = 0; i < Grid->rowCount(); ++i) {
        TWjBhgl::Code c;
        c.code = Grid->item(i, 0)->text();
        c.curDate = Grid->item(i, 0)->data(Qt::UserRole).toString();
        c.name = Grid->item(i, 1)->text();
        c.prefix = Grid->item(i, 2)->text().trimmed();
        c.dateFmt = qobject_cast<QComboBox *>(Grid->cellWidget(i, 3))->currentData().toString();
        c.seqLen = qobject_cast<QSpinBox *>(Grid->cellWidget(i, 4))->value();
        bool ok = false;
        // The last number must parse as an integer after trimming; "12a", for example, stops the
        // save. Rows above it have already been saved.
        c.curNo = Grid->item(i, 5)->text().trimmed().toLongLong(&ok);
        if (!ok) {
            Prompter().Warning(QStringLiteral("“%1”的当前流水号应是整数！").arg(c.name));
            return false;
        }
        const qint64 was = Grid->item(i, 5)->data(Qt::UserRole).toLongLong();
        // An unchanged last number is not written back: documents may have taken
        // numbers since the window opened.
        c.setCurNo = c.curNo != was;
        // Lowering the number asks for confirmation; declining stops the save with earlier rows
        // already saved.
        if (c.curNo < was
            && !Prompter().Question(QStringLiteral("“%1”的当前流水号改小后，可能产生与已有单据相同的编号。确实要改为 %2 吗？").arg(c.name).arg(c.curNo)))
            return false;
        if (!WjTrySay([&] { m_bh.SaveCode(c); }))
            return false;
    }
    // Reloading refreshes the UserRole originals from what was stored.
    Reload();
    Prompter().Information(QStringLiteral("编号设置已保存。"));
    return true;
}

// ---- common phrases ----

TfrmCyy::TfrmCyy(TWjCyy &cyy, QWidget *parent) : QDialog(parent), m_cyy(cyy)
{
    setObjectName(QStringLiteral("frmCyy"));
    setWindowTitle(QStringLiteral("常用语设置"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("分类："), this));
    cbGroup = new QComboBox(this);
    cbGroup->setObjectName(QStringLiteral("cbGroup"));
    top->addWidget(cbGroup, 1);
    lay->addLayout(top);
    Grid = NewRowTable(this, {QStringLiteral("分类"), QStringLiteral("常用语")});
    lay->addWidget(Grid, 1);
    const auto b = buttons(this, lay, {{QStringLiteral("增加[&A]"), QStringLiteral("btnAdd")}, {QStringLiteral("修改[&E]"), QStringLiteral("btnEdit")},
                                       {QStringLiteral("删除[&D]"), QStringLiteral("btnDelete")}, {QStringLiteral("关闭[&C]"), QStringLiteral("btnClose")}});
    btnAdd = b[0]; btnEdit = b[1]; btnDelete = b[2]; btnClose = b[3];
    // Changing the group filter reloads the table; the first entry, "全部", stands for all groups.
    connect(cbGroup, &QComboBox::currentIndexChanged, this, &TfrmCyy::Reload);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmCyy::AddPhrase);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmCyy::EditPhrase);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TfrmCyy::EditPhrase);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmCyy::DeletePhrase);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    {
        // Blocking signals here keeps filling the filter from calling Reload; Reload is called
        // once at the end of the constructor.
        const QSignalBlocker quiet(cbGroup);
        cbGroup->addItem(QStringLiteral("全部"));
        cbGroup->addItems(m_cyy.Groups());
    }
    resize(480, 400);
    Reload();
}

void TfrmCyy::Reload()
{
    // The first entry passes an empty group to Phrases.
    const QString group = cbGroup->currentIndex() > 0 ? cbGroup->currentText() : QString();
    const auto list = m_cyy.Phrases(group);
    Grid->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        Grid->setItem(i, 0, new QTableWidgetItem(list[i].group));
        // The phrase id is kept on the group cell for EditPhrase and DeletePhrase.
        Grid->item(i, 0)->setData(Qt::UserRole, list[i].id);
        Grid->setItem(i, 1, new QTableWidgetItem(list[i].text));
    }
}

void TfrmCyy::AddPhrase()
{
    TWjCyy::Phrase p;
    p.group = cbGroup->currentIndex() > 0 ? cbGroup->currentText() : QString();
    // With "全部" selected, a group is asked for; cancel or a blank answer adds nothing.
    if (p.group.isEmpty()
        && (!Prompter().Input(QStringLiteral("增加常用语"), QStringLiteral("分类（如“备注”、“退货原因”）："), &p.group, false) || p.group.trimmed().isEmpty()))
        return;
    if (!Prompter().Input(QStringLiteral("增加常用语"), QStringLiteral("常用语："), &p.text, false))
        return;
    if (!WjTrySay([&] { m_cyy.Save(p); }))
        return;
    // A group not yet in the filter is added with signals blocked, so the current filter stays and
    // Reload below refreshes the table.
    if (cbGroup->findText(p.group.trimmed()) < 0) {
        const QSignalBlocker quiet(cbGroup);
        cbGroup->addItem(p.group.trimmed());
    }
    Reload();
}

void TfrmCyy::EditPhrase()
{
    const int r = Grid->currentRow();
    if (r < 0)
        return;
    TWjCyy::Phrase p;
    // The row's id and group go into Save unchanged; only the text can be edited here.
    p.id = Grid->item(r, 0)->data(Qt::UserRole).toLongLong();
    p.group = Grid->item(r, 0)->text();
    p.text = Grid->item(r, 1)->text();
    if (!Prompter().Input(QStringLiteral("修改常用语"), QStringLiteral("常用语："), &p.text, false))
        return;
    if (WjTrySay([&] { m_cyy.Save(p); }))
        Reload();
}

void TfrmCyy::DeletePhrase()
{
    const int r = Grid->currentRow();
    if (r < 0 || !Prompter().Question(QStringLiteral("您真的要删除常用语“%1”吗？").arg(Grid->item(r, 1)->text())))
        return;
    // Deletes by the id stored in the row, then reloads the table.
    m_cyy.Delete(Grid->item(r, 0)->data(Qt::UserRole).toLongLong());
    Reload();
}
