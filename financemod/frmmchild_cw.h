// TfrmMChild_CW: the finance module's list window, a declaration on the framework's
// list window (TWjModuleWindow). Its TBxCwGl works on the list and opens the finance
// windows.
//   pages    应收款管理 (also for 收款单管理), 应付款管理 (also for 付款单管理),
//            其他收支管理 (for 其他费用收入, 其他费用支出 and 其他收支管理), 财务帐管理
//            (shown until the first item arrives); an item naming no page leaves the
//            page as it was;
//   lists    who owes what per partner (应收款管理, 应付款管理), the receipt and payment
//            vouchers, other income and expense, the accounts: ".\Sys\MainSearch.ini";
//   buttons  新单/修改/删除 of the first two pages act on the vouchers of the voucher
//            lists; 明细 opens the open documents of the current partner; 新单/修改/
//            删除 of 其他收支管理 by item (收入, 支出, or the vouchers with lines);
//            审核 and 刷新 do nothing; 打印 and 合计信息 everywhere;
//   detail   the "明细资料" box shows the pane with the navigation file's statement.
#pragma once
#include "wjmodulewindow.h"

class TBxCwGl;

class TfrmMChild_CW : public TWjModuleWindow
{
    Q_OBJECT
public:
    explicit TfrmMChild_CW(QWidget *parent = nullptr);
    TBxCwGl *CwGl() const { return m_gl; }

protected:
    DetailMode DetailModeFor(const QString &) const override { return DetailOffered; }
    QString PageFor(const QString &caption) const override;
    void ItemChanged(const QString &caption) override;

private:
    void otherIncome(int action);
    TBxCwGl *m_gl;
};
