/*
 * Sets up the return window on the shared document frame TfrmJxcDoc_Bx. Definition supplies the
 * head and line tables, columns and texts, and the constructor adds the return reason, remark,
 * hidden ThType, stock check box and line columns. FormShow asks IsSalesReturn, which reads the
 * title, and switches the partner table and ThType before the frame's own FormShow runs.
 * RunPartnerEditor makes the same client-or-supplier choice, CalcLine builds each line's shown
 * quantity, and CreateLineDialog supplies the line dialog.
 */
#include "ujxc_th_main_bx.h"
#include "ujxc_th_add_bx.h"
#include "wjbx_jbdata.h"
#include "wjdataset.h"
#include "wjdbgrid.h"
#include "wjinputs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

TJxcDocDef TfrmJxcTh_Main_Bx::Definition()
{
    TJxcDocDef d;
    d.title = QStringLiteral("退 货 开 单");
    d.headTable = QStringLiteral("Yw_ThHead");
    d.keyColumn = QStringLiteral("ThHead_ID");
    d.numberColumn = QStringLiteral("Th_AutoNum");
    d.numberCode = QStringLiteral("TH_BH");
    d.flagColumn = QStringLiteral("ThFlag");
    d.auditedFlag = QStringLiteral("2");
    d.dateColumn = QStringLiteral("Th_Date");
    d.dateCaption = QStringLiteral("退货日期");
    d.numberCaption = QStringLiteral("退货单号");
    d.makerCaption = QStringLiteral("开单人");
    d.remarkColumn = QStringLiteral("Bz_ThHead");
    d.lineTable = QStringLiteral("Yw_ThDetail");
    d.lineKey = QStringLiteral("ThDetail_Id");
    d.lineMaster = QStringLiteral("ThMain_Id");
    d.lineSerial = QStringLiteral("Xh_Thdetail");
    d.lineGoods = QStringLiteral("GoodsId_Th");
    d.lineNum = QStringLiteral("ThNum");
    d.partnerTable = QStringLiteral("Jb_Gys");  // clients for a sales return (FormShow)
    d.partnerKeyColumn = QStringLiteral("KhId");
    d.partnerCaption = QStringLiteral("供应商名称");  // both kinds say so
    d.askSave = QStringLiteral("您是否确定保存该退货单资料？");
    d.noLines = QStringLiteral("没有退货明细不能保存!");
    d.audited = QStringLiteral("对不起，该退货单已经审核！");
    return d;
}

TfrmJxcTh_Main_Bx::TfrmJxcTh_Main_Bx(QWidget *parent) : TfrmJxcDoc_Bx(Definition(), parent)
{
    setObjectName(QStringLiteral("frmJxcTh_Main_Bx"));
    AddHeadFields({{.column = "ThYy", .caption = "退货原因", .kind = TWjFieldDef::Combo, .length = 50, .list = "退货原因"},
                   {.column = "Bz_ThHead", .caption = "附加说明", .length = 200, .span = 0}});
    // ThType starts at 0. The window is built by the frame before it gets its caption, so FormShow
    // sets the real kind later.
    AddHidden(QStringLiteral("ThType"), QStringLiteral("0"), TSQLControl::Integer);

    // The stock box sits with the line buttons: it locks with them.
    m_keepStock = new QCheckBox(QStringLiteral("该单据资料不更新库存"), LinePanel());
    m_keepStock->setObjectName(QStringLiteral("UpdateKc_FlagW"));
    // Inserting at count() - 1 puts the box before the row's last item rather than after it.
    LineButtons()->insertWidget(LineButtons()->count() - 1, m_keepStock);
    Rule(QStringLiteral("UpdateKc_Flag"), QStringLiteral("该单据资料不更新库存"), 0, false, TSQLControl::Boolean);

    FindAction()->setText(QStringLiteral("查找资料库"));
    SetLineColumns({{QStringLiteral("Xh_Thdetail"), QStringLiteral("序")},
                    {QStringLiteral("GoodsName"), QStringLiteral("商品名称")},
                    {QStringLiteral("GoodsNo"), QStringLiteral("商品编码")},
                    {QStringLiteral("Depart"), QStringLiteral("规格")},
                    {QStringLiteral("Pc"), QStringLiteral("批次")},
                    {QStringLiteral("TNum"), QStringLiteral("数量")}},
                   {});
    // Return lines have no amounts: no footer at all.
    for (const char *f : {"Xh_Thdetail", "GoodsName", "T_Price"})
        Grid()->SetFooter(QLatin1String(f), TWjDBGrid::NoFooter);
    SetComboboxItems(this);
}

bool TfrmJxcTh_Main_Bx::IsSalesReturn() const
{
    // Only an exact match with SalesReturnTitle makes a sales return. Any other title, an empty
    // one included, is a purchase return.
    return windowTitle() == SalesReturnTitle();
}

void TfrmJxcTh_Main_Bx::FormShow()
{
    // Both are set before the frame's FormShow, so it runs with the partner table and ThType of
    // this kind already in place.
    SetPartnerTable(IsSalesReturn() ? QStringLiteral("Jb_Client") : QStringLiteral("Jb_Gys"));
    SetValue(QStringLiteral("ThType"), IsSalesReturn() ? QStringLiteral("1") : QStringLiteral("0"));
    TfrmJxcDoc_Bx::FormShow();
}

void TfrmJxcTh_Main_Bx::CalcLine(TWjQuery &line, const Goods &goods)
{
    QString num[3];
    // ThNum1 to ThNum3 hold the amount in each of the three units. QuantityText joins them with
    // the goods' unit data into the text stored in TNum, the grid's 数量 column.
    for (int u = 0; u < 3; ++u)
        num[u] = line.FieldByName(QStringLiteral("ThNum%1").arg(u + 1)).AsString();
    line.SetValue(QStringLiteral("TNum"), QuantityText(num, goods.unit, true));
}

TADOCachedForm *TfrmJxcTh_Main_Bx::CreateLineDialog()
{
    return new TfrmJxcTh_Add_Bx(this);
}

int TfrmJxcTh_Main_Bx::RunPartnerEditor(int action)
{
    TWjBx_JbData jb;
    jb.SetWjQuery(Partners());
    // The same Partners() query is edited as clients or as suppliers, matching the table FormShow
    // chose.
    return IsSalesReturn() ? jb.ClientGl(action) : jb.GysGl(action);
}
