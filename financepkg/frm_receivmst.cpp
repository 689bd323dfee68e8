/*
 * Gives the receipt voucher's description to the shared payment and receipt voucher window, and
 * provides the two entry points that open that window for adding or for editing.
 */
#include "frm_receivmst.h"

const TSfkDef &TfrmReceivMst::Definition()
{
    // The function-local static is built once, on the first call, so the reference it returns
    // stays valid. With payInHead false, 本次收款额 is a display-only box.
    static const TSfkDef d{
        .kind = &BxCwLogic::ReceiptVoucher(),
        .title = QStringLiteral("收 款 单"),
        .caption = QStringLiteral("收款单管理"),
        .partnerColumn = QStringLiteral("CCode"),
        .partnerCaption = QStringLiteral("客户编号"),
        .accCaption = QStringLiteral("收款帐号"),
        .chargerCaption = QStringLiteral("收款人"),
        .payCaption = QStringLiteral("本次收款额"),
        .payInHead = false,
        .ableColumn = QStringLiteral("ReceivAble"),
        .ableCaption = QStringLiteral("应收额"),
        .doneColumn = QStringLiteral("Receivabled"),
        .doneCaption = QStringLiteral("已收款"),
        .nowColumn = QStringLiteral("Receiv"),
        .nowCaption = QStringLiteral("本次收款"),
        .lineCaption = QStringLiteral("收款明细"),
    };
    return d;
}

TfrmReceivMst::TfrmReceivMst(TBxCwGl *gl, QWidget *parent) : TfrmSfkMst(Definition(), gl, parent)
{
    setObjectName(QStringLiteral("frmReceivMst"));
}

int RunCwSkd_Add(TBxCwGl &gl)
{
    // The factory captures gl by reference, so it is valid only while gl lives; add and edit
    // differ only in the action passed.
    return RunSfk(gl, TfrmReceivMst::Definition(), TWj_DataEntity_Jb::faAdd, [&gl] { return new TfrmReceivMst(&gl); });
}

int RunCwSkd_Edit(TBxCwGl &gl)
{
    // Edit returns 0 at once when gl's list is missing, closed or empty.
    return RunSfk(gl, TfrmReceivMst::Definition(), TWj_DataEntity_Jb::faEdit, [&gl] { return new TfrmReceivMst(&gl); });
}
