// The return line dialog ("添加退货资料"): the batch the goods go back from (the goods'
// batches in stock offered, blank for the stock without a batch), the quantities per
// unit and a remark.
#pragma once
#include "tradepkgglobal.h"
#include "ujxc_doc_bx.h"

class QComboBox;
class QPlainTextEdit;

class TRADEPKG_EXPORT TfrmJxcTh_Add_Bx : public TfrmJxcLine_Bx
{
    Q_OBJECT
public:
    explicit TfrmJxcTh_Add_Bx(QWidget *parent = nullptr);
    bool Save() override;

    QComboBox *Batch() const { return m_pc; }
    QPlainTextEdit *Remark() const { return m_remark; }

protected:
    void GoodsRead() override;

private:
    QComboBox *m_pc;
    QPlainTextEdit *m_remark;
};
