/*
 * The module window for purchases, sales, stock, deliveries, returns and production. The
 * constructor registers each list item with its key field and, where one is named, its edit
 * action, then gives each item a page of buttons, each pairing a right code with a call into one
 * shared TWjJxc_Bx component. That component works on the window's own list query, so every action
 * acts on the row current in that list. The stock batch list sits under the stock item, and
 * ItemChanged turns the stock edit and delete buttons on only while that batch list is shown.
 */
#include "frmmchild_jxcyw.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjjxc_bx.h"

#include <QComboBox>
#include <QToolButton>

namespace {
// These captions are used both when building the items and pages and when ItemChanged looks
// buttons up by caption, so a caption changed in one place only would make ButtonOf find nothing.
const QString kBatches = QStringLiteral("库存资料_批次");
const QString kStock = QStringLiteral("库存资料");
const QString kEditStock = QStringLiteral("修改库存资料");
const QString kDelStock = QStringLiteral("删除库存资料");
} // namespace

TfrmMChild_JXCYW::TfrmMChild_JXCYW(QWidget *parent) : TWjModuleWindow(parent), m_jxc(new TWjJxc_Bx(this))
{
    setObjectName(QStringLiteral("frmMChild_JXCYW"));
    // Hands the component the list it reads its current key from; the button lambdas capture only
    // the raw pointer j, which lives as long as this window because the window is its parent.
    m_jxc->SetWjQuery(List());
    TWjJxc_Bx *j = m_jxc;
    const QString none;

    AddItem({QStringLiteral("进货管理"), none, none, none, QStringLiteral("InHead_ID"), QStringLiteral("修改进货单")});
    AddItem({QStringLiteral("销售管理"), none, none, none, QStringLiteral("SaHead_Id"), QStringLiteral("修改销售单")});
    AddItem({kStock, none, none, none, QStringLiteral("Goods_Id"), none});
    // The batch list is registered under the stock item, keyed by KcData_Id and naming the stock
    // edit action, while the stock item itself is keyed by Goods_Id.
    AddItem({kBatches, none, none, kStock, QStringLiteral("KcData_Id"), kEditStock});
    AddItem({QStringLiteral("送货管理"), none, none, none, QStringLiteral("Shgl_ID"), none});
    AddItem({QStringLiteral("退货管理"), none, none, none, QStringLiteral("ThHead_ID"), none});
    AddItem({QStringLiteral("生产管理"), none, none, none, QStringLiteral("ScHead_ID"), QStringLiteral("修改生产开单")});

    // Shared placeholders that carry no right code and no action.
    const Button log{QStringLiteral("日志"), none, {}};
    const Button noRefresh{QStringLiteral("刷新"), none, {}};
    AddPage(QStringLiteral("进货管理"), {
        {QStringLiteral("进货开单"), QStringLiteral("IN_ADD"), [j] { j->GoodsInGl(0); }},
        {QStringLiteral("修改进货单"), QStringLiteral("IN_EDIT"), [j] { j->GoodsInGl(1); }},
        {QStringLiteral("删除进货单"), QStringLiteral("IN_DEL"), [j] { j->Del_In(); }},
        {QStringLiteral("清空查询资料"), QStringLiteral("IN_DEL"), [j] { j->Del_In_Ser(); }},
        {QStringLiteral("审核进货单"), QStringLiteral("IN_SH"), [j] { j->Sh_In(); }},
        {QStringLiteral("反审核"), QStringLiteral("IN_SH"), [j] { j->UnSh_In(); }},
        PrintButton(), log, noRefresh, SumButton(), ExportButton()});
    AddPage(QStringLiteral("销售管理"), {
        {QStringLiteral("销售开单"), QStringLiteral("XS_ADD"), [j] { j->GoodsSaGl(0); }},
        {QStringLiteral("修改销售单"), QStringLiteral("XS_EDIT"), [j] { j->GoodsSaGl(1); }},
        {QStringLiteral("删除销售单"), QStringLiteral("XS_DEL"), [j] { j->Del_Sa(); }},
        {QStringLiteral("清空查询资料"), QStringLiteral("XS_DEL"), [j] { j->Del_Sa_Ser(); }},
        {QStringLiteral("审核销售单"), QStringLiteral("XS_SH"), [j] { j->Sh_Sa(); }},
        {QStringLiteral("反审核"), QStringLiteral("XS_SH"), [j] { j->UnSh_Sa(); }},
        {QStringLiteral("报销"), QStringLiteral("XS_EDIT"), [j] { j->Sa_Bx(); }},
        PrintButton(), log, RefreshButton(), SumButton(), ExportButton()});
    // KcGl takes 0 to add, 1 to edit and 2 to delete the current stock row.
    AddPage(kStock, {
        {QStringLiteral("添加库存资料"), QStringLiteral("KC_ADD"), [j] { j->KcGl(0); }},
        {kEditStock, QStringLiteral("KC_EDIT"), [j] { j->KcGl(1); }},
        {kDelStock, QStringLiteral("KC_DEL"), [j] { j->KcGl(2); }},
        {QStringLiteral("出入存明细"), QStringLiteral("KC_INSA"), [j] { j->KcLog(); }, true, QString(), false},
        PrintButton(), log, RefreshButton(), SumButton(), ExportButton()});
    AddPage(QStringLiteral("送货管理"), {
        {QStringLiteral("送货开单"), QStringLiteral("SH_ADD"), [j] { j->GoodsShGl(0); }},
        {QStringLiteral("修改送货单"), QStringLiteral("SH_EDIT"), [j] { j->GoodsShGl(1); }},
        {QStringLiteral("删除送货单"), QStringLiteral("SH_DEL"), [j] { j->GoodsShGl(2); }},
        {QStringLiteral("确认送货单"), QStringLiteral("SH_QR"), [j] { j->Sh_Qr(); }},
        PrintButton(), log, noRefresh, ExportButton()});
    AddPage(QStringLiteral("退货管理"), {
        {QStringLiteral("销售退货"), QStringLiteral("TH_SAADD"), [j] { j->GoodsThGl(QStringLiteral("1"), 0); }},
        {QStringLiteral("进货退货"), QStringLiteral("TH_INADD"), [j] { j->GoodsThGl(QStringLiteral("0"), 0); }},
        {QStringLiteral("修改退货单"), QStringLiteral("TH_EDIT"), [this, j] {
             // ThType is read from the current row, so an empty list must skip the call; the value
             // picks sales or purchase returns, matching the "1" and "0" passed by the two
             // new-return buttons.
             if (HasRows())
                 j->GoodsThGl(List()->FieldByName(QStringLiteral("ThType")).AsString(), 1);
         }},
        {QStringLiteral("删除退货单"), QStringLiteral("TH_DEL"), [j] { j->Del_Th(); }},
        {QStringLiteral("审核退货单"), QStringLiteral("TH_SH"), [j] { j->Sh_Th(); }},
        {QStringLiteral("反审核"), QStringLiteral("TH_SH"), [j] { j->UnSh_Th(); }},
        PrintButton(), log, noRefresh, ExportButton()});
    // Production: only the new document asks for a right.
    AddPage(QStringLiteral("生产管理"), {
        {QStringLiteral("生产开单"), QStringLiteral("Sc_ADD"), [j] { j->GoodsScGl(0); }},
        {QStringLiteral("修改生产开单"), none, [j] { j->GoodsScGl(1); }},
        {QStringLiteral("删除生产开单"), none, [j] { j->Del_Sc(); }},
        {QStringLiteral("审核生产单"), none, [j] { j->Sh_Sc(); }},
        {QStringLiteral("反审核"), none, [j] { j->UnSh_Sc(); }},
        PrintButton(), log, noRefresh, ExportButton()});
    DetailViewMenuText = QStringLiteral("显示项目");

    m_depart = new QComboBox(this);
    m_depart->setObjectName(QStringLiteral("cbDepart"));
    m_depart->hide();
    // Without a connected database action the department box is left empty rather than queried.
    if (CurDBAction && CurDBAction->Connected())
        m_depart->addItems(CurDBAction->GetDbFileValueToItems(QStringLiteral("Jb_Bmjg"), QStringLiteral("BmjgName"),
                                                              QStringLiteral(" order by ParentId")));
}

void TfrmMChild_JXCYW::ItemChanged(const QString &caption)
{
    // The base handling runs first, then the stock buttons are set; both stay disabled on the
    // plain stock list.
    TWjModuleWindow::ItemChanged(caption);
    // Stock rows are edited and deleted from the batch list only.
    for (const QString &b : {kEditStock, kDelStock})
        if (QToolButton *t = ButtonOf(kStock, b))
            t->setEnabled(caption == kBatches);
}
