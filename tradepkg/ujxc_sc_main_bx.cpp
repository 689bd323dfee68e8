/*
 * Configures the generic document window for production. Definition maps the head table Yw_ScHead
 * and the line table Yw_ScDetail onto the columns the base works with, sets flag 0 for new and 1
 * for audited, and gives the prompts the base shows. The constructor adds the head fields (most
 * are combos tied to a named list), renames the find action, sets the line grid columns and fills
 * the combos. CreateLineDialog gives the base a TfrmJxcSc_Add_Bx for editing lines.
 */
#include "ujxc_sc_main_bx.h"
#include "ujxc_sc_add_bx.h"
#include "wjdbgrid.h"
#include "wjinputs.h"

#include <QAction>

// Static, so the constructor can pass its result to the base class before any member of this class
// exists.
TJxcDocDef TfrmJxcSc_Main_Bx::Definition()
{
    TJxcDocDef d;
    d.title = QStringLiteral("生 产 开 单");
    d.headTable = QStringLiteral("Yw_ScHead");
    d.keyColumn = QStringLiteral("ScHead_ID");
    d.flagColumn = QStringLiteral("ScFlag");
    d.newFlag = QStringLiteral("0");
    d.auditedFlag = QStringLiteral("1");
    d.dateColumn = QStringLiteral("Sc_Date");
    d.dateCaption = QStringLiteral("生产日期");
    // The same column as the 附加说明 head field below.
    d.remarkColumn = QStringLiteral("Bz_InHead");
    d.lineTable = QStringLiteral("Yw_ScDetail");
    d.lineKey = QStringLiteral("ScDetail_Id");
    d.lineMaster = QStringLiteral("ScMain_Id");
    d.lineSerial = QStringLiteral("Xh_Scdetail");
    d.lineGoods = QStringLiteral("GoodsId_Sc");
    d.lineNum = QStringLiteral("ScNum");
    d.askSave = QStringLiteral("您是否确定保存该生产单资料？");
    d.noLines = QStringLiteral("没有生产单明细不能保存!");
    d.audited = QStringLiteral("对不起，该生产单已经质检确认！");
    return d;
}

TfrmJxcSc_Main_Bx::TfrmJxcSc_Main_Bx(QWidget *parent) : TfrmJxcDoc_Bx(Definition(), parent)
{
    setObjectName(QStringLiteral("frmJxcSc_Main_Bx"));
    // The head has no required field: the number may stay empty.
    using F = TWjFieldDef;
    AddHeadFields({{.column = "Sc_AutoNum", .caption = "生产编号", .length = 30},
                   {.column = "Scry", .caption = "生产人员", .kind = F::Combo, .length = 100, .list = "生产人员"},
                   {.column = "ScFzr", .caption = "班  长", .kind = F::Combo, .length = 30, .list = "班长"},
                   {.column = "RkPosi", .caption = "生产入库", .kind = F::Combo, .length = 30, .list = "生产入库"},
                   {.column = "QcJbr", .caption = "检验人员", .kind = F::Combo, .length = 50, .list = "检验人员"},
                   {.column = "Lsx", .caption = "生产流水线", .kind = F::Combo, .length = 30, .list = "生产流水线"},
                   {.column = "Bz_InHead", .caption = "附加说明", .length = 200, .span = 0}});

    FindAction()->setText(QStringLiteral("查找资料库"));
    SetLineColumns({{QStringLiteral("Xh_Scdetail"), QStringLiteral("序")},
                    {QStringLiteral("GoodsName"), QStringLiteral("商品名称")},
                    {QStringLiteral("GoodsNo"), QStringLiteral("商品编码")},
                    {QStringLiteral("TNum"), QStringLiteral("生产数量")},
                    {QStringLiteral("T_Price"), QStringLiteral("成本价")},
                    {QStringLiteral("Posi"), QStringLiteral("仓位")}},
                   {});
    // Called after AddHeadFields so that the combos it fills already exist.
    SetComboboxItems(this);
}

TADOCachedForm *TfrmJxcSc_Main_Bx::CreateLineDialog()
{
    // Parented to this window, so under Qt ownership it is deleted with the window unless it is
    // deleted sooner.
    return new TfrmJxcSc_Add_Bx(this);
}
