/*
 * Lists goods names that occur more than once, with ZS giving the count, and merges one goods into
 * another. Moving through the list shows in the memo the ID and number of every goods with the
 * current name. Picking a type in the tree combo collects that type and every type below it, which
 * 重新整理 uses to limit the list. 整理 checks the two typed IDs, asks for confirmation and hands them
 * to WjGoodsData::Merge, then reloads the list with the query last used.
 */
#include "frmgoodsdatazl.h"
#include "wjapplication.h"
#include "wjbx_goodtype.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjgoodsdata.h"
#include "wjinputs.h"
#include "wjprompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

TfrmGoodsDataZl::TfrmGoodsDataZl(QWidget *parent)
    : QDialog(parent), m_dups(new TWjQuery(this)), m_types(new TWjBx_GoodType(this))
{
    setObjectName(QStringLiteral("frmGoodsDataZl"));
    setWindowTitle(QStringLiteral("商品定义"));

    m_grid = new TWjDBGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgDups"));
    m_grid->SetDataSet(m_dups);
    m_grid->SetColumns({{QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 200, true},
                        {QStringLiteral("ZS"), QStringLiteral("重复数量"), 70, true}});

    cbType = new TWjTreeCombo(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    // The type loader fills the combo's own tree; GetTreeData loads it at the end of the
    // constructor.
    m_types->WjTvTmp = cbType->Tree();
    mmGoods = new QPlainTextEdit(this);
    mmGoods->setObjectName(QStringLiteral("mmGoods"));
    mmGoods->setReadOnly(true);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("选中右边商品后请重新选择类型："), this));
    right->addWidget(cbType);
    auto *hint = new QLabel(QStringLiteral("以下内容为该商品重复选择的类型，在重新选择的类型中必须为其中的一种："), this);
    hint->setWordWrap(true);
    right->addWidget(hint);
    right->addWidget(mmGoods, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(m_grid, 3);
    top->addLayout(right, 2);

    edKeep = new QLineEdit(this);
    edKeep->setObjectName(QStringLiteral("edKeep"));
    edMerge = new QLineEdit(this);
    edMerge->setObjectName(QStringLiteral("edMerge"));
    auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnMerge = button(QStringLiteral("整理"), "btnMerge");
    btnByType = button(QStringLiteral("重新整理"), "btnByType");
    btnClose = button(QStringLiteral("退出[&C]"), "btnClose");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("保留商品ID："), this));
    bottom->addWidget(edKeep);
    bottom->addWidget(new QLabel(QStringLiteral("合并商品ID："), this));
    bottom->addWidget(edMerge);
    bottom->addStretch();
    bottom->addWidget(btnMerge);
    bottom->addWidget(btnByType);
    bottom->addWidget(btnClose);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addLayout(bottom);

    // Both signals refresh the memo. They are connected before the first reload, so the first
    // row's goods already show when the window opens.
    connect(m_dups, &TWjQuery::AfterScroll, this, &TfrmGoodsDataZl::showGoods);
    connect(m_dups, &TWjQuery::AfterOpen, this, &TfrmGoodsDataZl::showGoods);
    connect(cbType, &TWjTreeCombo::TreeClicked, this, [this] { TypePicked(); });
    connect(btnMerge, &QPushButton::clicked, this, [this] { WjRunAction([this] { Merge(); }); });
    connect(btnByType, &QPushButton::clicked, this, [this] { WjRunAction([this] { ListByType(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    m_dups->SetConnection(CurDBAction);
    // Starts with the unfiltered duplicate query. ListByType replaces it, and reload always runs
    // whichever query is current, including the reload after a merge.
    m_sql = WjGoodsData::DuplicatesSql();
    reload();
    m_types->GetTreeData();
    resize(760, 460);
}

void TfrmGoodsDataZl::reload()
{
    CurDBAction->SelectTable(m_sql, *m_dups);
}

void TfrmGoodsDataZl::showGoods()
{
    mmGoods->clear();
    // The memo stays empty on a closed or empty list, or while no row is current.
    if (!m_dups->Active() || m_dups->IsEmpty() || m_dups->RecNo() < 1)
        return;
    TWjQuery goods;
    // Matches the exact name through QuotedStr, ordered by ID; e.g. two goods with the name give
    // two lines of the form "ID:12  No:A01".
    CurDBAction->SelectTable(QStringLiteral("select Goods_Id, GoodsNo from Jb_Goods where GoodsName=%1 order by Goods_Id")
                                 .arg(TDBAction::QuotedStr(m_dups->FieldByName(QStringLiteral("GoodsName")).AsString())),
                             goods);
    QStringList lines;
    for (goods.First(); !goods.Eof(); goods.Next())
        lines << QStringLiteral("ID:%1  No:%2").arg(goods.Fields(0).AsString(), goods.Fields(1).AsString());
    mmGoods->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmGoodsDataZl::TypePicked()
{
    m_typeKeys.clear();
    QTreeWidgetItem *picked = cbType->Tree()->currentItem();
    // Walks depth-first: first the picked type's key, then each child together with its own
    // children. Every key is taken from the item's UserRole data.
    std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *it) {
        m_typeKeys << it->data(0, Qt::UserRole).toString();
        for (int i = 0; i < it->childCount(); ++i)
            collect(it->child(i));
    };
    // With no current item, or when GetTvId gives "0", the key list stays empty and 重新整理 refuses
    // with 请选择商品类型！.
    if (picked && m_types->GetTvId() != QLatin1String("0"))
        collect(picked);
}

bool TfrmGoodsDataZl::ListByType()
{
    if (m_typeKeys.isEmpty()) {
        Prompter().Warning(QStringLiteral("请选择商品类型！"));
        cbType->setFocus();
        return false;
    }
    // From here on the list stays limited to these types until another 重新整理 or until the window
    // closes.
    m_sql = WjGoodsData::DuplicatesSql(m_typeKeys);
    reload();
    return true;
}

bool TfrmGoodsDataZl::Merge()
{
    const QString keep = edKeep->text().trimmed();
    const QString merge = edMerge->text().trimmed();
    // CheckKeys returns the refusal text, which is empty when both IDs pass. Focus goes to the
    // kept-ID input when the text names 保留的商品ID, otherwise to the merged-ID input.
    if (const QString refusal = WjGoodsData::CheckKeys(keep, merge); !refusal.isEmpty()) {
        Prompter().Warning(refusal);
        (refusal.contains(QStringLiteral("保留的商品ID")) ? edKeep : edMerge)->setFocus();
        return false;
    }
    // %1 is the goods merged away and %2 the goods kept. Answering no returns before anything is
    // merged.
    if (!Prompter().Question(QStringLiteral("确定将商品（ID:%1）并入商品（ID:%2）吗？\n合并后商品（ID:%1）的单据、库存、条码和商品定义都归入商品（ID:%2），"
                                            "商品（ID:%1）将被删除。")
                                 .arg(merge, keep)))
        return false;
    // Merge also reports failure as text. On failure both IDs stay in their inputs.
    if (const QString refusal = WjGoodsData::Merge(*CurDBAction, keep, merge); !refusal.isEmpty()) {
        Prompter().Warning(refusal);
        return false;
    }
    // Only the merged ID is cleared, so further goods can be merged into the same kept ID.
    edMerge->clear();
    reload();
    return true;
}

void RunGoods_DataZl(QWidget *parent)
{
    // Runs modally, and the dialog's result is not used.
    TfrmGoodsDataZl w(parent);
    w.exec();
}
