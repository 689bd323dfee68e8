// TBxCwGl: the finance component the finance list window carries, WjQuery set to its
// list query. Every finance window is reached through it:
//   CwzGl(action)        accounts (TfrmCwzNo), entity caption "财务账管理"
//   Cw_Qtfysr(action)    other expense income (TfrmQtszGl), "其他费用收入", sType 1
//   Cw_Qtfyzc(action)    other expense spending (TfrmQtszGl), "其他费用支出", sType 0
//   QtszGl(action)       vouchers of other income and expense (TfrmQtszMst), "其他收支管理";
//                        delete removes the voucher with its lines
//   QtszByItem(item, action)  the 其他收支管理 page's buttons: Cw_Qtfysr for the item
//                        "其他费用收入", Cw_Qtfyzc for "其他费用支出", nothing for any other
//   GetAccNoItems(box)   the account numbers of tCw_AccNo into a combo box
//   GetYsYfKSum(type)    the list query opened on who owes what (type "1" clients'
//                        receivables, "2" payables to suppliers), one row per partner
//   GetYsYfKDetail(type) the open documents of the current row's partner (Client_Id,
//                        ClientName) in TfrmYsYfkDetail; the list is read again after a
//                        settlement, so a partner settled in full leaves it
//   Fkd_Add/Fkd_Edit/Fkd_Del, Skd_Add/Skd_Edit/Skd_Del  payment and receipt vouchers:
//                        a new one; the list's current voucher (a row of the voucher
//                        list, with PayMstId / RecMstId; other rows: nothing); delete after
//                        a question, with its lines, in one transaction
//   Fkd_Sh, Fkd_UnSh, Skd_Sh, Skd_UnSh, Qtsz, Qtsz_Sh, Qtsz_UnSh  take no action
// Window operations run with the run action 0 add, 1 edit, 2 delete and return 1 when
// something was stored or deleted, else 0.
#pragma once
#include "bxcwparent.h"

#include <QString>
#include <functional>

class QComboBox;
class TWjForm_Jb;

class FINANCEPKG_EXPORT TBxCwGl : public TBxCwParent
{
    Q_OBJECT
public:
    explicit TBxCwGl(QObject *parent = nullptr);

    int CwzGl(int action);
    int Cw_Qtfysr(int action);
    int Cw_Qtfyzc(int action);
    int QtszGl(int action);
    int QtszByItem(const QString &item, int action);

    void GetAccNoItems(QComboBox *box);

    // The credit methods of the options file into the database (see BxCwLogic); the
    // summary and detail do it themselves, a list that reads the views directly calls
    // it before its search.
    void PrepareYsYfK();
    bool GetYsYfKSum(const QString &type);
    bool GetYsYfKDetail(const QString &type);

    bool Fkd_Add();
    bool Fkd_Edit();
    bool Fkd_Del();
    void Fkd_Sh() {}
    void Fkd_UnSh() {}
    bool Skd_Add();
    bool Skd_Edit();
    bool Skd_Del();
    void Skd_Sh() {}
    void Skd_UnSh() {}
    void Qtsz(int action) {}
    void Qtsz_Sh() {}
    void Qtsz_UnSh() {}

    // The toolbar page of a navigation item: "其他收支管理" for 其他费用收入 and
    // 其他费用支出, "应收款管理" for 收款单管理, "应付款管理" for 付款单管理, else the
    // item itself.
    static QString PageOfItem(const QString &item);

private:
    int entity(int action, const QString &caption, const std::function<TWjForm_Jb *()> &create);
    bool isVoucherList(const char *key) const;
    bool deleteVoucher(bool payment);
};
