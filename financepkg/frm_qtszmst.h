// TfrmQtszMst ("其他收支管理"): a voucher of other income and expense, tCw_QtszMst with
// its lines tCw_QtszDlt, on the framework's document window. The number (单号) comes
// from QTSZ_BH when the voucher is stored; a new voucher has the operator as 开单人 and
// today as 开单日期 and 审核日期. Lines through TfrmQtszDlt_Add (添加, 修改, 删除); the
// footer, in bold red, counts them and sums 收入, 支出 and 发票金额. 保存[&S] asks
// "您是否确定保存该其他收支单资料？", refuses a voucher without lines, and stores head and
// lines in one transaction; 退出[&C] drops every change.
#pragma once
#include "financepkgglobal.h"
#include "wjdocform.h"

class FINANCEPKG_EXPORT TfrmQtszMst : public TWjDocForm
{
    Q_OBJECT
public:
    explicit TfrmQtszMst(QWidget *parent = nullptr);
    static TWjDocDef Definition();
    void FormShow() override;

protected:
    TADOCachedForm *CreateLineDialog() override;
};
