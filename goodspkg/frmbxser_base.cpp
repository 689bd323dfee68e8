/*
 * Builds the part shared by the goods search windows: a search row, a splitter with the type tree
 * on the left and the goods list on the right, a selected-lines grid that a subclass places, and a
 * bottom row ending in OK and Cancel. The constructor only lays out widgets and connects signals.
 * A subclass adds its inputs through the protected layouts and then calls Open, which loads the
 * option lists, the type tree, the search setup, the grid layouts and finally the goods query.
 * Find, a type click and the key filter all act on the goods dataset m_goods, while picking a
 * goods is left to the subclass's PickGoods.
 */
#include "frmbxser_base.h"
#include "wjapplication.h"
#include "wjbx_goodtype.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjsearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace {
template <typename T> T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

TfrmBxSer_Base::TfrmBxSer_Base(TDBAction &db, const QString &caption, const QString &listName, QWidget *parent)
    : QDialog(parent), m_db(db), m_listName(listName), m_goods(new TWjQuery(this)), m_search(new TWjSearch(this)),
      m_types(new TWjBx_GoodType(this))
{
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);

    auto *search = new QHBoxLayout;
    cbSource = named<QComboBox>(this, "cbSource");
    cbField = named<QComboBox>(this, "cbField");
    cbOper = named<QComboBox>(this, "cbOper");
    edValue = named<QLineEdit>(this, "edValue");
    edValue->setToolTip(QStringLiteral("检索值输入域（输入关键字）"));
    edValue->setPlaceholderText(QStringLiteral("检索值输入域（输入关键字）"));
    edFrom = named<QDateEdit>(this, "edFrom");
    edTo = named<QDateEdit>(this, "edTo");
    for (QDateEdit *d : {edFrom, edTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_to = new QLabel(QStringLiteral("至"), this);
    chkFuzzy = named<QCheckBox>(this, "chkFuzzy");
    chkFuzzy->setText(QStringLiteral("模糊"));
    chkFuzzy->setChecked(true);
    btnFind = named<QPushButton>(this, "btnFind");
    btnFind->setText(QStringLiteral("查找"));
    for (QWidget *w : std::initializer_list<QWidget *>{cbSource, cbField, cbOper})
        search->addWidget(w);
    search->addWidget(edValue, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{edFrom, m_to, edTo, chkFuzzy, btnFind})
        search->addWidget(w);
    lay->addLayout(search);

    m_split = new QSplitter(this);
    tvType = named<QTreeWidget>(m_split, "tvType");
    tvType->setHeaderHidden(true);
    m_types->WjTvTmp = tvType;
    m_right = new QWidget(m_split);
    m_rightLayout = new QVBoxLayout(m_right);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    dbgGoods = named<TWjDBGrid>(m_right, "dbgGoods");
    // Both goods views hold one row per goods: the list reads its pages by that key,
    // so a search answers with its first screen however many goods match.
    m_goods->SetPaged(QStringLiteral("Goods_Id"));
    dbgGoods->SetDataSet(m_goods);
    m_rightLayout->addWidget(dbgGoods, 3);
    // Parented to the dialog rather than to a layout, so it is destroyed with the window even if a
    // subclass never places it.
    dbgSelected = new TWjDBGrid(this);  // placed by the window
    dbgSelected->setObjectName(QStringLiteral("dbgSelected"));
    dbgSelected->setToolTip(QStringLiteral("双击记录可以将已选择资料删除"));
    dbgSelected->SetSortable(false);
    // Only the right pane (index 1) stretches, so resizing the window widens the goods list and
    // leaves the type tree's width as set.
    m_split->setStretchFactor(1, 1);
    lay->addWidget(m_split, 1);

    m_bottom = new QHBoxLayout;
    btnOk = named<QPushButton>(this, "btnOk");
    btnOk->setText(QStringLiteral("确定[&S]"));
    btnCancel = named<QPushButton>(this, "btnCancel");
    btnCancel->setText(QStringLiteral("取消[&C]"));
    m_bottom->addStretch(1);
    // m_bottom is nested in an outer row that ends with OK and Cancel. Anything a subclass inserts
    // into m_bottom therefore stays to the left of those two buttons.
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(m_bottom, 1);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    lay->addLayout(bottom);

    connect(btnFind, &QPushButton::clicked, this, [this] { WjRunAction([this] { Find(); }); });
    // Each non-blank change of the value reruns the search, so typing five characters can run five
    // searches. Clearing the value runs none.
    connect(edValue, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!t.trimmed().isEmpty())
            WjRunAction([this] { Find(); });
    });
    connect(tvType, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { TypeClicked(it); });
    connect(dbgGoods, &TWjDBGrid::RowDoubleClicked, this, [this] { WjRunAction([this] { PickGoods(); }); });
    connect(cbField, &QComboBox::currentIndexChanged, this, [this] { m_to->setVisible(!edFrom->isHidden()); });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // OK reports a result only when the goods list has rows, but it closes the dialog with
        // accept either way.
        m_result = !m_goods->IsEmpty();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_result = false;
        reject();
    });
}

QString TfrmBxSer_Base::GoodsFmt() const
{
    return windowTitle() + QStringLiteral("_查");
}

QString TfrmBxSer_Base::SelectedFmt() const
{
    return QStringLiteral("多选_") + m_listName;
}

QString TfrmBxSer_Base::TypeView() const
{
    return QStringLiteral("V_Yw_KcData");
}

void TfrmBxSer_Base::LayoutMenu(TWjDBGrid *grid, const QString &fmt)
{
    // The menu is offered only to a current operator whose CzyLevel is 2 or lower. With no
    // operator, or at level 3 and above, the grid keeps its default context menu.
    if (!CurCzy || CurCzy->CzyLevel > 2)
        return;
    // The menu is owned by the grid. The lambda captures this grid and its layout name, so each
    // grid's "设置..." edits its own layout.
    auto *menu = new QMenu(grid);
    menu->addAction(QStringLiteral("设置..."), this, [grid, fmt] { grid->RunFmtTool(fmt); });
    grid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point argument is in the view's coordinates, so the popup uses the global cursor
    // position instead.
    connect(grid->View(), &QWidget::customContextMenuRequested, menu, [menu](const QPoint &) { menu->popup(QCursor::pos()); });
}

void TfrmBxSer_Base::Open(TWjQuery *selected, const QString &goodsSql)
{
    // Enter moves on; the window's own keys (Down in the search value, Enter on the goods
    // list) are seen first, since filters installed later run first.
    new TDosMove(this);
    edValue->installEventFilter(this);
    dbgGoods->View()->installEventFilter(this);
    // Turning off auto-default on every button keeps Enter in an input from being taken as a click
    // on OK or another button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // The caption is read before any search can replace it. SelectItem and GoodsFmt both use the
    // caption as it is at opening.
    const QString caption = windowTitle();
    if (CurCzy)
        CurCzy->SetMyIme(this);
    SetComboboxItems(this);
    ApplyCharLimits(this);  // limits in whole characters
    m_types->GetTreeData();
    tvType->expandAll();
    m_search->Init(cbSource, cbField, cbOper, edValue, edFrom, edTo, chkFuzzy);
    m_search->SetDataSet(m_goods);
    LayoutMenu(dbgGoods, GoodsFmt());
    m_search->SelectItem(caption);
    m_to->setVisible(!edFrom->isHidden());
    dbgSelected->SetDataSet(selected);
    // Each grid loads its own layout. A std::exception from one InitFmt is caught for that grid
    // alone, so the other grid and the rest of Open still run.
    for (const auto &[grid, name] : {std::pair{dbgGoods, GoodsFmt()}, std::pair{dbgSelected, SelectedFmt()}}) {
        try {
            grid->InitFmt(name);
        } catch (const std::exception &) {
            // An unreadable layout: the built-in columns stay.
        }
    }
    // The goods query runs last, once the search is bound to m_goods and both grids have their
    // layouts. Errors from SelectTable are not caught here and leave Open.
    m_db.SelectTable(goodsSql, *m_goods);
    edValue->setFocus();
}

void TfrmBxSer_Base::Find()
{
    // A blank search item leaves the caption as it is. Otherwise the caption becomes that item,
    // which later changes what GoodsFmt and a subclass's TypeView read.
    if (!cbSource->currentText().isEmpty())
        setWindowTitle(cbSource->currentText());
    m_search->ExcuteSearch();
}

void TfrmBxSer_Base::TypeClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QStringList keys;
    // Collects keys depth first, each parent before its children. A type T with children A (having
    // child A1) and B gives "T,A,A1,B", which becomes the in(...) list of the query.
    std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *it) {
        keys << it->data(0, Qt::UserRole).toString();
        for (int i = 0; i < it->childCount(); ++i)
            collect(it->child(i));
    };
    collect(item);
    m_typeKeys = keys.join(QLatin1Char(','));
    m_typeId = item->data(0, Qt::UserRole).toString();
    // A top-level type has no parent item, so its parent id is "0".
    m_parentType = item->parent() ? item->parent()->data(0, Qt::UserRole).toString() : QStringLiteral("0");
    try {
        m_db.SelectTable(QStringLiteral("select * from %1 where TypeId_Goods in(%2)").arg(TypeView(), m_typeKeys), *m_goods);
    } catch (const std::exception &) {
        // The list stays as it was.
    }
}

bool TfrmBxSer_Base::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Returning true consumes the key: the value input never sees Down, and focus goes to the
        // goods view instead.
        if (o == edValue && k->key() == Qt::Key_Down) {
            dbgGoods->View()->setFocus();
            return true;
        }
        // Both Return and keypad Enter pick the current goods. The event is consumed, so TDosMove
        // does not also move the focus.
        if (o == dbgGoods->View() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            WjRunAction([this] { PickGoods(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
