// TfrmFkdMst ("付款单管理"): the payment voucher, tCw_PayMst and its lines tCw_Paydlt
// (see frmsfkmst.h). The head keeps the amount typed as 本次付款额.
//   RunCwFkd_Add(gl)   a new voucher
//   RunCwFkd_Edit(gl)  the current row of gl's WjQuery, a voucher of the payment list
// Both show the window modally and return 1 when the voucher was stored.
#pragma once
#include "frmsfkmst.h"

class FINANCEPKG_EXPORT TfrmFkdMst : public TfrmSfkMst
{
    Q_OBJECT
public:
    explicit TfrmFkdMst(TBxCwGl *gl, QWidget *parent = nullptr);
    static const TSfkDef &Definition();
};

FINANCEPKG_EXPORT int RunCwFkd_Add(TBxCwGl &gl);
FINANCEPKG_EXPORT int RunCwFkd_Edit(TBxCwGl &gl);
