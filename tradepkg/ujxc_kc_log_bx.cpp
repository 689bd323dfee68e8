/*
 * Shows, read-only, the purchase and sale detail lines of one goods under a header that names it.
 * The constructor builds a header of caption and value labels from kHead, two grids fed by m_in
 * and m_sa whose footers show 合计 and a T_Price sum, and an OK button that accepts. FormShow takes
 * the goods key from the calling list's current row, fills the header from that row or else from
 * V_Jb_Goods, then loads both queries newest first and refreshes the footers. HeadLabel finds each
 * header value by the object name the constructor gave it.
 */
#include "ujxc_kc_log_bx.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjinputs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The goods the header names: column and caption.
const char *const kHead[][2] = {{"GoodsName", "货物名称："}, {"GoodsNo", "货物编号："}, {"TypeName", "分类："}, {"Depart", "规格："}};
}

TfrmJxcKc_Log_Bx::TfrmJxcKc_Log_Bx(QWidget *parent) : TWjForm_Jb(parent), m_in(new TWjQuery(this)), m_sa(new TWjQuery(this))
{
    setObjectName(QStringLiteral("frmJxcKc_Log_Bx"));
    setWindowTitle(QStringLiteral("库存明细"));
    // No TableName: the window writes nothing and the entity draws no key for it.

    auto *head = new QGridLayout;
    // i counts kHead entries, two per grid row: the caption goes to column 0 or 2 and its value to
    // the next column, so the third entry (TypeName, i = 2) lands in row 1, columns 0 and 1.
    int i = 0;
    for (const auto &h : kHead) {
        head->addWidget(new QLabel(QString::fromUtf8(h[1]), this), i / 2, (i % 2) * 2, Qt::AlignRight);
        auto *value = new QLabel(this);
        // The name is "lb" plus the column, e.g. lbGoodsName; HeadLabel looks it up by this name,
        // so FormShow finds no label if the two ever differ.
        value->setObjectName(QStringLiteral("lb") + QLatin1String(h[0]));
        value->setMinimumWidth(200);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        head->addWidget(value, i / 2, (i % 2) * 2 + 1);
        ++i;
    }

    // The 合计 caption goes under whichever column is listed first, and the sum footer assumes each
    // column list has a T_Price field, as both lists below do.
    auto grid = [this](const char *name, TWjQuery *ds, const QList<TWjDBGrid::Column> &columns) {
        auto *g = new TWjDBGrid(this);
        g->setObjectName(QLatin1String(name));
        g->SetDataSet(ds);
        g->SetColumns(columns);
        g->SetFooter(columns.first().field, TWjDBGrid::FooterText, QStringLiteral("合计"));
        g->SetFooter(QStringLiteral("T_Price"), TWjDBGrid::FooterSum);
        return g;
    };
    m_inGrid = grid("dbgIn", m_in,
                    {{QStringLiteral("In_AutoNum"), QStringLiteral("进货单号"), 130},
                     {QStringLiteral("ClientName"), QStringLiteral("供应商"), 160},
                     {QStringLiteral("In_Date"), QStringLiteral("进货日期"), 90},
                     {QStringLiteral("InNum"), QStringLiteral("数量"), 90},
                     {QStringLiteral("T_Price"), QStringLiteral("金额"), 90},
                     {QStringLiteral("Posi"), QStringLiteral("仓位"), 70}});
    m_saGrid = grid("dbgSa", m_sa,
                    {{QStringLiteral("Sa_AutoNum"), QStringLiteral("销售单号"), 130},
                     {QStringLiteral("ClientName"), QStringLiteral("客户"), 160},
                     {QStringLiteral("Sa_Date"), QStringLiteral("销售日期"), 90},
                     {QStringLiteral("SaNum"), QStringLiteral("数量"), 90},
                     {QStringLiteral("T_Price"), QStringLiteral("金额"), 90}});
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcLog"));
    m_pages->addTab(m_inGrid, QStringLiteral(" 进货记录 "));
    m_pages->addTab(m_saGrid, QStringLiteral(" 销售记录 "));

    QList<QPushButton *> made;
    auto *buttons = AddButtonRow(this, {{QStringLiteral("确定[&M]"), QStringLiteral("btnOk")}}, &made);
    m_ok = made[0];
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(m_pages, 1);
    lay->addLayout(buttons);
    resize(720, 460);
}

QLabel *TfrmJxcKc_Log_Bx::HeadLabel(const QString &column) const
{
    return findChild<QLabel *>(QStringLiteral("lb") + column);
}

void TfrmJxcKc_Log_Bx::FormShow()
{
    // The list's current row: a stock row (GoodsId_Kc) or a goods row (Goods_Id).
    const TWjQuery *list = Entity() ? Entity()->DataSet : nullptr;
    if (list && !list->IsEmpty()) {
        // A stock list's GoodsId_Kc wins over a goods list's Goods_Id; if the list has neither
        // column, m_goodsId keeps the value it already held.
        const int col = list->FieldIndex(QStringLiteral("GoodsId_Kc")) >= 0 ? list->FieldIndex(QStringLiteral("GoodsId_Kc"))
                                                                             : list->FieldIndex(QStringLiteral("Goods_Id"));
        if (col >= 0)
            m_goodsId = list->Fields(col).AsString().trimmed();
    }
    // An empty id becomes 0 so the SQL stays well formed; any other id goes through
    // WjSql::CheckInteger before it is placed into the three statements below.
    const QString key = m_goodsId.isEmpty() ? QStringLiteral("0") : WjSql::CheckInteger(m_goodsId, QStringLiteral("商品"));
    TWjQuery goods;
    CurDBAction->SelectTable(QStringLiteral("select GoodsName,GoodsNo,TypeName,Depart from V_Jb_Goods where Goods_Id=") + key, goods);
    for (const auto &h : kHead) {
        const QString column = QLatin1String(h[0]);
        QString text;
        // Each header text comes from the list row when that row has the column, otherwise from
        // the V_Jb_Goods read; with neither, the label is cleared.
        if (list && !list->IsEmpty() && list->FieldIndex(column) >= 0)
            text = list->FieldByName(column).AsString();
        else if (!goods.IsEmpty())
            text = goods.FieldByName(column).AsString();
        HeadLabel(column)->setText(text);
    }
    // Descending detail ids put the newest lines first on both pages.
    CurDBAction->SelectTable(QStringLiteral("select * from V_Yw_InDetail where GoodsId_In=%1 order by InDetail_Id desc").arg(key), *m_in);
    CurDBAction->SelectTable(QStringLiteral("select * from V_Yw_SaDetail where GoodsId_Sa=%1 order by SaDetail_Id desc").arg(key), *m_sa);
    // The footer sums depend on the rows just loaded, so they are recomputed after every load.
    m_inGrid->RefreshFooter();
    m_saGrid->RefreshFooter();
}
