/*
 * Describes the voucher of other income and expense to the framework's generic document window.
 * Definition names the head and line tables, the key, number, maker and date columns, and the
 * messages. It is static so that it can be called while the base class is being constructed. The
 * constructor adds the remaining head fields and lays out the line grid with its footer. FormShow
 * fills the audit date on a new voucher, and CreateLineDialog supplies the editor for each line.
 */
#include "frm_qtszmst.h"
#include "frm_qtszdlt_add.h"
#include "wjdbgrid.h"

#include <QDate>

TWjDocDef TfrmQtszMst::Definition()
{
    TWjDocDef d;
    d.title = QStringLiteral("其他收支管理");
    d.headTable = QStringLiteral("tCw_QtszMst");
    d.keyColumn = QStringLiteral("QtszMstId");
    d.numberColumn = QStringLiteral("SzNo");
    d.numberCaption = QStringLiteral("单号");
    d.numberCode = QStringLiteral("QTSZ_BH");
    d.makerColumn = QStringLiteral("Kdr");
    d.makerCaption = QStringLiteral("开单人");
    d.dateColumn = QStringLiteral("Kd_Date");
    d.dateCaption = QStringLiteral("开单日期");
    d.lineTable = QStringLiteral("tCw_QtszDlt");
    d.lineKey = QStringLiteral("QtszDltId");
    // Each line points to its voucher through MstId_Dlt, while the voucher's own key is QtszMstId.
    d.lineMaster = QStringLiteral("MstId_Dlt");
    d.lineSerial = QStringLiteral("Xh_QtszDlt");
    d.lineAddButton = true;
    d.askSave = QStringLiteral("您是否确定保存该其他收支单资料？");
    d.noLines = QStringLiteral("没有进货明细不能保存!");
    d.exitCaption = QStringLiteral("退出[&C]");
    return d;
}

TfrmQtszMst::TfrmQtszMst(QWidget *parent) : TWjDocForm(Definition(), parent)
{
    setObjectName(QStringLiteral("frmQtszMst"));
    using F = TWjFieldDef;
    AddHeadFields({
        {.column = "PzNo", .caption = "凭证号", .length = 16},
        {.column = "Shr", .caption = "审 核 人", .kind = F::Display, .length = 50},
        {.column = "Sh_Date", .caption = "审核日期", .kind = F::Date},
        {.column = "Remark", .caption = "备 注", .length = 60, .span = 0, .newRow = true},
    });
    // Kd_Date is the definition's date column, not one of the fields added just above; both dates
    // only get the read-only look here.
    SetReadOnlyLook(Input(QStringLiteral("Kd_Date")));
    SetReadOnlyLook(Input(QStringLiteral("Sh_Date")));

    SetGridColumns({{QStringLiteral("Xh_QtszDlt"), QStringLiteral("序")},
                    {QStringLiteral("DltNo"), QStringLiteral("单号")},
                    {QStringLiteral("Remark"), QStringLiteral("摘要")},
                    {QStringLiteral("sType"), QStringLiteral("分类")},
                    {QStringLiteral("Jbr"), QStringLiteral("经手人")},
                    {QStringLiteral("SrJe"), QStringLiteral("收入")},
                    {QStringLiteral("ZcJe"), QStringLiteral("支出")},
                    {QStringLiteral("FpJe"), QStringLiteral("发票金额")},
                    {QStringLiteral("ZpNo"), QStringLiteral("支票号")}});
    TWjDBGrid *g = Grid();
    // Text footers fill the columns that hold no numbers, so the footer row reads 合计 followed by
    // the three sums below.
    g->SetFooter(QStringLiteral("DltNo"), TWjDBGrid::FooterText, QStringLiteral("合计"));
    g->SetFooter(QStringLiteral("Remark"), TWjDBGrid::FooterText, QStringLiteral("---"));
    g->SetFooter(QStringLiteral("sType"), TWjDBGrid::FooterText, QStringLiteral("------"));
    g->SetFooter(QStringLiteral("Jbr"), TWjDBGrid::FooterText, QStringLiteral("---"));
    // Only 收入, 支出 and 发票金额 are summed; every other footer is fixed text.
    for (const char *sum : {"SrJe", "ZcJe", "FpJe"})
        g->SetFooter(QLatin1String(sum), TWjDBGrid::FooterSum);
    g->SetFooter(QStringLiteral("ZpNo"), TWjDBGrid::FooterText, QStringLiteral("------"));
    g->SetFooterColor(Qt::red);
}

void TfrmQtszMst::FormShow()
{
    TWjDocForm::FormShow();
    // This runs after the base FormShow, so the date is set on top of whatever the base fills in;
    // on edit, the stored 审核日期 is left as read.
    if (IsAdd())
        SetValue(QStringLiteral("Sh_Date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TADOCachedForm *TfrmQtszMst::CreateLineDialog()
{
    // Each call makes a fresh editor parented to this window, so Qt deletes it together with the
    // window at the latest.
    return new TfrmQtszDlt_Add(this);
}
