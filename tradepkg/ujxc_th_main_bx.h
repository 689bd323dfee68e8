// The return window ("退 货 开 单"): one Yw_ThHead row and its Yw_ThDetail lines, opened
// by TWjJxc_Bx::GoodsThGl. The title it is opened with decides the kind: "销售退货管理"
// is a sales return (goods back from a client, ThType 1), any other title a purchase
// return (goods back to a supplier, ThType 0). Lines carry a batch and quantities, no
// prices; the quantity always names unit 1 ("0箱5包"). The check box
// "该单据资料不更新库存" (UpdateKc_Flag) keeps the audit from moving stock.
#pragma once
#include "tradepkgglobal.h"
#include "ujxc_doc_bx.h"

class QCheckBox;

class TRADEPKG_EXPORT TfrmJxcTh_Main_Bx : public TfrmJxcDoc_Bx
{
    Q_OBJECT
public:
    explicit TfrmJxcTh_Main_Bx(QWidget *parent = nullptr);
    static TJxcDocDef Definition();
    static QString SalesReturnTitle() { return QStringLiteral("销售退货管理"); }

    void FormShow() override;
    bool IsSalesReturn() const;
    QCheckBox *KeepStock() const { return m_keepStock; }

protected:
    TADOCachedForm *CreateLineDialog() override;
    QString SearchSql() const override { return QStringLiteral("select * from V_Jb_Goods"); }
    QString SearchCaption() const override { return QStringLiteral("退货资料"); }
    QString SearchListName() const override { return QStringLiteral("退货商品资料"); }
    void CalcLine(TWjQuery &line, const Goods &goods) override;
    int RunPartnerEditor(int action) override;

private:
    QCheckBox *m_keepStock;
};
