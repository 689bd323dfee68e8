// TfrmBxSer_Mui_Tv_Pos: the counter's goods search window ("查找资料库"). The goods
// list narrows by goods type (a type and all types below it) or by the list search of
// ".\sys\Mainsearch.ini" (the item named like the caption, its choice hidden); a
// double-click picks a goods, whose units fill the unit choice with each unit's prices;
// "添加[&A]" adds the line straight into the open ticket, which the "已选择列表" beside
// shows. Search panel, type tree, goods list, layouts and the closing buttons are the
// goods package's TfrmBxSer_Base, shared with the documents' search window.
#pragma once
#include "frmbxser_base.h"
#include "wjcurrency.h"
#include "wjsqlcontrol.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPosTicket;
class TWjNumEdit;

class TfrmBxSer_Mui_Tv_Pos : public TfrmBxSer_Base
{
    Q_OBJECT
public:
    // `ticket`: the open ticket the lines go into; `goodsSql` fills the goods list;
    // `formatName` names the selected list's layout; `caption` chooses the search item
    // and the page.
    TfrmBxSer_Mui_Tv_Pos(TPosTicket *ticket, const QString &goodsSql, const QString &formatName, const QString &caption,
                         QWidget *parent = nullptr);

    // Page "库存资料"
    QLabel *lbName;        // "名称:"
    QComboBox *cbUnit;
    TWjNumEdit *edNum;     // "销售数量："
    TWjNumEdit *edPrice;   // "销售单价："
    QLineEdit *edTotal;    // "合计金额："
    QPushButton *btnAdd;   // "添加[&A]"
    QPushButton *btnDel;   // "删除[&D]"

    int UnitFlag() const { return m_unitFlag; }

    void PickGoods() override;    // double-click or Enter on the goods list
    void UnitChosen(int index);
    void RecalcTotal();
    bool AddLine();               // "添加[&A]"
    void DeleteLine();            // "删除[&D]"

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void loadPrices(int unit);
    TPosTicket *m_ticket;
    TSQLControl m_check;
    // The picked goods (the window's hidden fields).
    QLineEdit *edGoodsId;
    QString m_goodsNo;
    Currency m_inPrice;
    QStringList m_unitPrices[2];  // sale, purchase price per listed unit
    int m_unitFlag = 0;
};
