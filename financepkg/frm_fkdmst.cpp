/*
 * Gives the payment voucher its tables, columns and captions as one TSfkDef, which the shared
 * TfrmSfkMst window and RunSfk use. Adding and editing differ only in the action passed to RunSfk.
 */
#include "frm_fkdmst.h"

const TSfkDef &TfrmFkdMst::Definition()
{
    // A function-local static, so the definition the window and RunSfk keep a reference to lasts
    // for the whole process.
    static const TSfkDef d{
        .kind = &BxCwLogic::PayVoucher(),
        .title = QStringLiteral("付 款 单"),
        .caption = QStringLiteral("付款单管理"),
        .partnerColumn = QStringLiteral("SCode"),
        .partnerCaption = QStringLiteral("供方编号"),
        .accCaption = QStringLiteral("付款帐号"),
        .chargerCaption = QStringLiteral("付款人"),
        .payCaption = QStringLiteral("本次付款额"),
        .payInHead = true,
        .ableColumn = QStringLiteral("PayAble"),
        .ableCaption = QStringLiteral("应付额"),
        .doneColumn = QStringLiteral("Payabled"),
        .doneCaption = QStringLiteral("已付款"),
        .nowColumn = QStringLiteral("Pay"),
        .nowCaption = QStringLiteral("本次付款"),
        .lineCaption = QStringLiteral("付款明细"),
    };
    return d;
}

TfrmFkdMst::TfrmFkdMst(TBxCwGl *gl, QWidget *parent) : TfrmSfkMst(Definition(), gl, parent)
{
    setObjectName(QStringLiteral("frmFkdMst"));
}

int RunCwFkd_Add(TBxCwGl &gl)
{
    // gl is captured by reference, so each window RunSfk builds works with the same component and
    // its list query.
    return RunSfk(gl, TfrmFkdMst::Definition(), TWj_DataEntity_Jb::faAdd, [&gl] { return new TfrmFkdMst(&gl); });
}

int RunCwFkd_Edit(TBxCwGl &gl)
{
    return RunSfk(gl, TfrmFkdMst::Definition(), TWj_DataEntity_Jb::faEdit, [&gl] { return new TfrmFkdMst(&gl); });
}
