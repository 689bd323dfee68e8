// The production line dialog ("添加生产资料"): quantities and cost prices per unit, the
// amount (合计: quantity x cost price over the units, exact) and a remark. What the
// amount field shows is stored.
#pragma once
#include "tradepkgglobal.h"
#include "ujxc_doc_bx.h"

class QPlainTextEdit;
class TWjNumEdit;

class TRADEPKG_EXPORT TfrmJxcSc_Add_Bx : public TfrmJxcLine_Bx
{
    Q_OBJECT
public:
    explicit TfrmJxcSc_Add_Bx(QWidget *parent = nullptr);

    void CalcAmount();  // "合计"
    bool Save() override;

    TWjNumEdit *Price(int unit) const { return m_price[unit - 1]; }
    TWjNumEdit *Amount() const { return m_amount; }
    QPlainTextEdit *Remark() const { return m_remark; }

protected:
    void GoodsRead() override { CalcAmount(); }

private:
    TWjNumEdit *m_price[3];
    TWjNumEdit *m_amount;
    QPlainTextEdit *m_remark;
};
