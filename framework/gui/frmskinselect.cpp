/*
 * Builds the skin-choice window: a list of the skin store's names on the left and, on the right,
 * sample controls (check box, radio button, editable combo, line edit, toolbar, tabbed 3×3 table)
 * that take on whatever skin is applied. A click previews a skin through TWjSkinStore::Apply.
 * accept and reject then settle the choice through the current operator session, CurCzy, which
 * must be set before the window opens. RunSkinSelect builds the window on the stack and blocks
 * until it closes.
 */
#include "frmskinselect.h"
#include "wjczy.h"
#include "wjskin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

Tfrm_SkinSelect::Tfrm_SkinSelect(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_SkinSelect"));
    setWindowTitle(QStringLiteral("皮肤个性化选择"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;

    auto *left = new QGroupBox(QStringLiteral(" 皮肤列表 "), this);
    auto *leftLay = new QVBoxLayout(left);
    lbSkin = new QListWidget(left);
    lbSkin->setObjectName(QStringLiteral("lbSkin"));
    // Rows are added in store order, so a row number is also the store index passed to Apply and
    // saved by accept.
    for (int i = 0; i < TWjSkinStore::Count(); ++i)
        lbSkin->addItem(TWjSkinStore::Name(i));
    // No row is current at first, so pressing OK without clicking a name stores "-1".
    lbSkin->setCurrentRow(-1);
    leftLay->addWidget(lbSkin);
    top->addWidget(left);

    // Sample controls that show what the skin does to a window.
    auto *right = new QGroupBox(QStringLiteral(" 皮肤显示模式 "), this);
    auto *rl = new QVBoxLayout(right);
    auto *row1 = new QHBoxLayout;
    auto *check = new QCheckBox(QStringLiteral("选择框"), right);
    check->setChecked(true);
    auto *radio = new QRadioButton(QStringLiteral("单选框"), right);
    radio->setChecked(true);
    row1->addWidget(check);
    row1->addWidget(radio);
    rl->addLayout(row1);
    auto *combo = new QComboBox(right);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("列表1"), QStringLiteral("列表2"), QStringLiteral("列表3")});
    combo->setEditText(QStringLiteral("选择"));
    rl->addWidget(combo);
    auto *edit = new QLineEdit(QStringLiteral("编辑框"), right);
    rl->addWidget(edit);
    auto *bar = new QToolBar(right);
    bar->addAction(QStringLiteral("按钮1"));
    bar->addAction(QStringLiteral("按钮2"));
    rl->addWidget(bar);
    auto *pages = new QTabWidget(right);
    auto *grid = new QTableWidget(3, 3, pages);
    pages->addTab(grid, QStringLiteral("标题1"));
    pages->addTab(new QWidget(pages), QStringLiteral("标题2"));
    rl->addWidget(pages, 1);
    top->addWidget(right, 1);
    lay->addLayout(top, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("确定[&M]"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    resize(460, 320);

    // This only previews the skin; nothing is stored until accept.
    connect(lbSkin, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { TWjSkinStore::Apply(lbSkin->row(item)); });
    connect(btnOk, &QPushButton::clicked, this, &Tfrm_SkinSelect::accept);
    connect(btnCancel, &QPushButton::clicked, this, &Tfrm_SkinSelect::reject);
}

void Tfrm_SkinSelect::accept()
{
    const QListWidgetItem *item = lbSkin->currentItem();
    // An item can be current without being selected, so both are checked; a missing item or a
    // cleared selection gives -1.
    const int index = item && item->isSelected() ? lbSkin->row(item) : -1;
    // The row index is stored as text, e.g. the third row is saved as "2".
    CurCzy->SetMySkinId(QString::number(index));
    QDialog::accept();
}

void Tfrm_SkinSelect::reject()
{
    // The stored id is mapped back to a store index and applied again, which undoes any preview
    // from clicks.
    TWjSkinStore::Apply(TWjSkinStore::IndexOfId(CurCzy->GetMySkinId()));
    QDialog::reject();
}

void RunSkinSelect(QWidget *parent)
{
    // exec blocks until accept or reject; the window is destroyed when this function returns.
    Tfrm_SkinSelect w(parent);
    w.exec();
}
