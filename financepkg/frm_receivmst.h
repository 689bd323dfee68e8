// TfrmReceivMst ("收款单管理"): the receipt voucher, tCw_ReceivMst and its lines
// tCw_Receivdlt (see frmsfkmst.h). The head keeps no amount: 本次收款额 stays empty.
//   RunCwSkd_Add(gl)   a new voucher
//   RunCwSkd_Edit(gl)  the current row of gl's WjQuery, a voucher of the receipt list
// Both show the window modally and return 1 when the voucher was stored.
#pragma once
#include "frmsfkmst.h"

class FINANCEPKG_EXPORT TfrmReceivMst : public TfrmSfkMst
{
    Q_OBJECT
public:
    explicit TfrmReceivMst(TBxCwGl *gl, QWidget *parent = nullptr);
    static const TSfkDef &Definition();
};

FINANCEPKG_EXPORT int RunCwSkd_Add(TBxCwGl &gl);
FINANCEPKG_EXPORT int RunCwSkd_Edit(TBxCwGl &gl);
