/*
 * The counter's goods search window, which puts sales lines straight into an open TPosTicket. The
 * constructor sets the goods grid columns and builds a page holding the name, unit, quantity,
 * price and total inputs and the add and delete buttons. Beside them sits a grid showing the
 * ticket's own line dataset. It registers the add check on the hidden goods id, quantity and
 * price, then opens the goods list. PickGoods loads the current goods and one sale and one
 * purchase price list per unit; UnitChosen and loadPrices switch prices when the unit changes.
 * AddLine validates, hands a TPosGoods to the ticket and clears the picked goods, and the event
 * filter runs the search on Enter and refreshes the total when quantity or price is left.
 */
#include "frmbxser_mui_tv_pos.h"
#include "posticket.h"
#include "wjapplication.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjinputs.h"
#include "wjprompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

TfrmBxSer_Mui_Tv_Pos::TfrmBxSer_Mui_Tv_Pos(TPosTicket *ticket, const QString &goodsSql, const QString &formatName,
                                           const QString &caption, QWidget *parent)
    : TfrmBxSer_Base(ticket->Db(), caption, formatName, parent), m_ticket(ticket),
      m_check(QStringLiteral("Yw_Pos_SaDetailTmp"), TSQLControl::Insert)
{
    setObjectName(QStringLiteral("frmBxSer_Mui_Tv_Pos"));
    cbSource->hide();  // the search item is the caption's
    dbgGoods->SetColumns({{QStringLiteral("GoodsNo"), QStringLiteral("商品编码"), 90},
                          {QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 160},
                          {QStringLiteral("Depart"), QStringLiteral("商品规格"), 90},
                          {QStringLiteral("Unit1"), QStringLiteral("单位1"), 50},
                          {QStringLiteral("LastSa_Price1"), QStringLiteral("售价1"), 60},
                          {QStringLiteral("Unit2"), QStringLiteral("单位2"), 50},
                          {QStringLiteral("LastSa_Price2"), QStringLiteral("售价2"), 60},
                          {QStringLiteral("Unit3"), QStringLiteral("单位3"), 50},
                          {QStringLiteral("LastSa_Price3"), QStringLiteral("售价3"), 60},
                          {QStringLiteral("KcNum_Unit1"), QStringLiteral("库存1"), 50},
                          {QStringLiteral("KcNum_Unit2"), QStringLiteral("库存2"), 50},
                          {QStringLiteral("KcNum_Unit3"), QStringLiteral("库存3"), 50},
                          {QStringLiteral("Posi"), QStringLiteral("仓位"), 60}});
    // The goods grid's footer shows a count under the goods name column.
    dbgGoods->SetFooter(QStringLiteral("GoodsName"), TWjDBGrid::FooterCount);

    // Page "库存资料", beside the goods: the line's inputs and the ticket's lines.
    auto *page = new QGroupBox(caption, Split());
    page->setObjectName(caption);
    auto *pageLay = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    lbName = new QLabel(page);
    lbName->setObjectName(QStringLiteral("lbName"));
    // A text of "0" in the hidden goods id means nothing is picked. AddLine resets it to "0" after
    // each added line.
    edGoodsId = new QLineEdit(QStringLiteral("0"), page);
    edGoodsId->hide();
    cbUnit = new QComboBox(page);
    cbUnit->setObjectName(QStringLiteral("cbUnit"));
    edNum = new TWjNumEdit(page);
    edNum->setObjectName(QStringLiteral("edNum"));
    edPrice = new TWjNumEdit(page);
    edPrice->setObjectName(QStringLiteral("edPrice"));
    edTotal = new QLineEdit(page);
    edTotal->setObjectName(QStringLiteral("edTotal"));
    edTotal->setReadOnly(true);
    // The total is output only and never takes focus, so Tab goes from quantity to price without
    // stopping on it.
    edTotal->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("名称:"), lbName);
    form->addRow(QStringLiteral("单位："), cbUnit);
    form->addRow(QStringLiteral("销售数量："), edNum);
    form->addRow(QStringLiteral("销售单价："), edPrice);
    form->addRow(QStringLiteral("合计金额："), edTotal);
    pageLay->addLayout(form);
    auto *addDel = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("添加[&A]"), page);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDel = new QPushButton(QStringLiteral("删除[&D]"), page);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    addDel->addWidget(btnAdd);
    addDel->addWidget(btnDel);
    pageLay->addLayout(addDel);
    pageLay->addWidget(new QLabel(QStringLiteral("  已选择列表："), page));
    pageLay->addWidget(dbgSelected, 1);
    // The selected grid shows the ticket's line dataset itself. Lines added or deleted through the
    // ticket appear there without any copying.
    dbgSelected->SetDataSet(ticket->Lines());
    dbgSelected->SetColumns({{QStringLiteral("Xh_SaDetail"), QStringLiteral("序"), 36},
                             {QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 120},
                             {QStringLiteral("TNum"), QStringLiteral("数量"), 70},
                             {QStringLiteral("Sa_Price"), QStringLiteral("单价"), 60},
                             {QStringLiteral("T_Price"), QStringLiteral("金额"), 60}});
    // These are the initial widths in pixels of the splitter's panes, in pane order.
    Split()->setSizes({170, 600, 330});
    resize(1100, 620);

    // The input check of "添加[&A]".
    m_check.AddField(QStringLiteral("GoodsId_Sa"), edGoodsId, TSQLControl::Number, QStringLiteral("商品"));
    // The quantity is checked as an integer, matching AddLine's integer read of edNum.
    m_check.AddField(QStringLiteral("SaNum"), edNum, TSQLControl::Integer, QStringLiteral("数量"), 0, true);
    m_check.AddField(QStringLiteral("Sa_Price"), edPrice, TSQLControl::Number, QStringLiteral("单价"));

    // activated fires only on a user's choice, not on setCurrentIndex in PickGoods, which is why
    // PickGoods loads the prices itself.
    connect(cbUnit, &QComboBox::activated, this, [this](int i) { UnitChosen(i); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { WjRunAction([this] { AddLine(); }); });
    connect(btnDel, &QPushButton::clicked, this, [this] { DeleteLine(); });
    // A double-click on a selected line removes the ticket's current line, as the delete button
    // does.
    connect(dbgSelected, &TWjDBGrid::RowDoubleClicked, this, [this] { DeleteLine(); });

    Open(ticket->Lines(), goodsSql);
    LayoutMenu(dbgSelected, SelectedFmt());
    // Enter in the search value searches; leaving the quantity or price totals.
    for (QWidget *w : {static_cast<QWidget *>(edValue), static_cast<QWidget *>(edNum), static_cast<QWidget *>(edPrice)})
        w->installEventFilter(this);
}

void TfrmBxSer_Mui_Tv_Pos::PickGoods()
{
    // An empty goods list leaves the previous pick and the inputs untouched.
    if (Goods()->IsEmpty())
        return;
    auto f = [this](const QString &name) { return Goods()->FieldByName(name); };
    edGoodsId->setText(f(QStringLiteral("Goods_Id")).AsString());
    lbName->setText(f(QStringLiteral("GoodsName")).AsString());
    m_goodsNo = f(QStringLiteral("GoodsNo")).AsString();
    // The units up to the last one named (unit 3, else 2, else 1); the last is chosen.
    int units = 0;
    // The scan runs from unit 3 down and stops at the first named unit. With only Unit1 named,
    // units is 1. With Unit3 named and Unit2 blank, units is 3 and the middle entry lists a blank
    // name.
    for (int u = 3; u >= 1 && units == 0; --u)
        if (!f(QStringLiteral("Unit%1").arg(u)).AsString().isEmpty())
            units = u;
    cbUnit->clear();
    m_unitPrices[0].clear();
    m_unitPrices[1].clear();
    for (int u = 1; u <= units; ++u) {
        cbUnit->addItem(f(QStringLiteral("Unit%1").arg(u)).AsString());
        // List position i holds the prices of unit i+1, matching combo index i. Both lists are
        // rebuilt together, so they always have units entries.
        m_unitPrices[0] << f(QStringLiteral("LastSa_Price%1").arg(u)).AsCurrency().ToString();
        m_unitPrices[1] << f(QStringLiteral("LastIn_Price%1").arg(u)).AsCurrency().ToString();
    }
    // Zero units leave the flag at 0 and the unit choice empty, and AddLine then refuses the
    // goods.
    m_unitFlag = units;
    if (units > 0) {
        // The last unit is preselected. With units 3, index 2 is chosen and unit 3's prices are
        // loaded.
        cbUnit->setCurrentIndex(units - 1);
        loadPrices(units);
    }
    // The quantity defaults to 1 and is selected, so the cashier's next keystrokes replace it. The
    // total is computed at once.
    edNum->setText(QStringLiteral("1"));
    RecalcTotal();
    edNum->setFocus();
    edNum->selectAll();
}

void TfrmBxSer_Mui_Tv_Pos::loadPrices(int unit)
{
    // value() returns an empty string past the list's end, so a unit with no price entry empties
    // the price instead of failing.
    edPrice->setText(m_unitPrices[0].value(unit - 1));
    Currency::TryParse(m_unitPrices[1].value(unit - 1), &m_inPrice);
}

void TfrmBxSer_Mui_Tv_Pos::UnitChosen(int index)
{
    // This guard rejects -1, which the combo reports for no selection, and anything beyond the
    // list.
    if (index < 0 || index >= cbUnit->count())
        return;
    cbUnit->setCurrentIndex(index);  // the unit name added follows the flag
    // The flag is 1-based: index 0 is unit 1, index 2 is unit 3.
    m_unitFlag = index + 1;
    loadPrices(m_unitFlag);
    RecalcTotal();
}

void TfrmBxSer_Mui_Tv_Pos::RecalcTotal()
{
    double qty = 0;
    Currency price;
    // The total changes only when both inputs parse and the quantity is below 1e8; otherwise the
    // old total stays. A quantity of 2 and a price of 3.5 give price.Mul(2), i.e. 7.
    if (ReadNumber(edNum->text(), &qty) && ReadMoney(edPrice->text(), &price) && std::fabs(qty) < 1e8)
        edTotal->setText(price.Mul(Currency::FromDouble(qty)).ToString());
}

bool TfrmBxSer_Mui_Tv_Pos::AddLine()
{
    if (lbName->text().isEmpty()) {
        Prompter().Warning(QStringLiteral("请选择商品资料！"));
        return false;
    }
    // The total is recomputed first, so it matches the inputs being added.
    RecalcTotal();
    if (!m_check.CheckValue())
        return false;
    // A flag outside 1..3 means PickGoods found no named unit.
    if (m_unitFlag < 1 || m_unitFlag > 3) {
        Prompter().Warning(QStringLiteral("该商品没有定义单位，不能销售！"));
        return false;
    }
    TPosGoods g;
    g.goodsId = edGoodsId->text();
    g.goodsName = lbName->text();
    g.goodsNo = m_goodsNo;
    g.unit = cbUnit->currentText();
    g.unitFlag = m_unitFlag;
    g.saPrice = edPrice->Value(QStringLiteral("单价"));
    g.inPrice = m_inPrice;
    // The quantity passes WjSql::CheckInteger and is widened to double for the ticket. For
    // example, "3" becomes 3.0.
    m_ticket->AddLine(g, double(WjSql::CheckInteger(edNum->text(), QStringLiteral("数量")).toLongLong()));
    // Only the name and goods id are cleared. A second add without a new pick hits the "请选择商品资料"
    // warning, while unit and price stay for the next pick to overwrite.
    lbName->clear();
    edGoodsId->setText(QStringLiteral("0"));
    return true;
}

void TfrmBxSer_Mui_Tv_Pos::DeleteLine()
{
    m_ticket->DeleteCurrent();
}

bool TfrmBxSer_Mui_Tv_Pos::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == edValue && enter) {
            WjRunAction([this] { Find(); });
            // Enter in the search value is consumed here, so it does not also reach the input or a
            // default button.
            return true;
        }
        // Tab and Enter are not consumed, so after the total is refreshed the focus still moves
        // on.
        if ((o == edNum || o == edPrice) && (enter || k->key() == Qt::Key_Tab))
            RecalcTotal();  // leaving the input; the focus then moves on
    } else if (e->type() == QEvent::FocusOut && (o == edNum || o == edPrice)) {
        RecalcTotal();
    }
    // All other events reach the base window's filter.
    return TfrmBxSer_Base::eventFilter(o, e);
}
