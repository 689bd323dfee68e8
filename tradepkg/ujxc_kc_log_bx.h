// The stock log window: the purchase lines (page " 进货记录 ") and the sales lines
// (page " 销售记录 ") of the stock list's current goods, audited or not, newest first,
// with the amounts summed under each page. Opened by TWjJxc_Bx::KcLog; it only reads.
#pragma once
#include "tradepkgglobal.h"
#include "wjdataentity.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TWjDBGrid;
class TWjQuery;

class TRADEPKG_EXPORT TfrmJxcKc_Log_Bx : public TWjForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmJxcKc_Log_Bx(QWidget *parent = nullptr);
    void FormShow() override;

    QString GoodsId() const { return m_goodsId; }
    TWjQuery *Purchases() const { return m_in; }
    TWjQuery *Sales() const { return m_sa; }
    TWjDBGrid *PurchaseGrid() const { return m_inGrid; }
    TWjDBGrid *SaleGrid() const { return m_saGrid; }
    QTabWidget *Pages() const { return m_pages; }
    QLabel *HeadLabel(const QString &column) const;

private:
    QString m_goodsId;
    TWjQuery *m_in, *m_sa;
    TWjDBGrid *m_inGrid, *m_saGrid;
    QTabWidget *m_pages;
    QPushButton *m_ok;
};
