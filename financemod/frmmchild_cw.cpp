/*
 * Builds the finance list window: a module window whose buttons forward their actions to a TBxCwGl
 * helper that is given the window's list query. The constructor registers eight items, each with a
 * key field name, and four button pages. Which page an item shows is decided by
 * TBxCwGl::PageOfItem, through PageFor. Edit and delete actions check HasRows first, so they do
 * nothing on an empty list. Switching to the receivable or payable item runs the helper's
 * preparation before the base class handles the switch.
 */
#include "frmmchild_cw.h"
#include "bxcwgl.h"
#include "wjdataset.h"
#include "wjdbgrid.h"
#include "wjsearchbar.h"

namespace {
// These captions are shared by item registration, page creation and the comparisons in ItemChanged
// and otherIncome, so each one must match in all of those places.
const QString kReceivable = QStringLiteral("应收款管理");
const QString kPayable = QStringLiteral("应付款管理");
const QString kOther = QStringLiteral("其他收支管理");
const QString kAccounts = QStringLiteral("财务帐管理");
} // namespace

TfrmMChild_CW::TfrmMChild_CW(QWidget *parent) : TWjModuleWindow(parent), m_gl(new TBxCwGl(this))
{
    setObjectName(QStringLiteral("frmMChild_CW"));
    // Gives the helper the window's list query, so its actions work on the rows shown.
    m_gl->SetWjQuery(List());
    // Items: search item = caption; the page by TBxCwGl::PageOfItem.
    for (const auto &[item, key] : {std::pair{kReceivable, "Client_Id"}, {kPayable, "Client_Id"},
                                    {QStringLiteral("收款单管理"), "RecMstId"}, {QStringLiteral("付款单管理"), "PayMstId"},
                                    {QStringLiteral("其他费用收入"), "QtszGlId"}, {QStringLiteral("其他费用支出"), "QtszGlId"},
                                    {kOther, "QtszMstId"}, {kAccounts, "CwzglId"}})
        AddItem({item, QString(), QString(), QString(), QString::fromLatin1(key), QString()});

    // Builds the page shared by the receivable and payable items. receivable picks the receipt
    // methods; false picks the payment ones.
    auto partnerPage = [this](bool receivable) -> QList<Button> {
        TBxCwGl *gl = m_gl;
        // Type code for the detail view: 1 for receivable, 2 for payable.
        const QString type = receivable ? QStringLiteral("1") : QStringLiteral("2");
        return {
            {QStringLiteral(" 新 单 "), QString(), [gl, receivable] { receivable ? gl->Skd_Add() : gl->Fkd_Add(); }},
            {QStringLiteral(" 修 改 "), QString(), [this, gl, receivable] {
                 if (HasRows())
                     receivable ? gl->Skd_Edit() : gl->Fkd_Edit();
             }},
            {QStringLiteral(" 删 除 "), QString(), [this, gl, receivable] {
                 if (HasRows())
                     receivable ? gl->Skd_Del() : gl->Fkd_Del();
             }},
            {QStringLiteral(" 审 核 "), QString(), {}, false},
            {QStringLiteral("反审核"), QString(), {}, false},
            {QStringLiteral("明细"), QString(), [gl, type] { gl->GetYsYfKDetail(type); }},
            PrintButton(QStringLiteral(" 打 印 ")),
            {QStringLiteral("刷新"), QString(), {}},
            SumButton(),
        };
    };
    AddPage(kReceivable, partnerPage(true));
    AddPage(kPayable, partnerPage(false));
    // Actions 0, 1 and 2 are new, edit and delete, which otherIncome routes according to the
    // current item.
    AddPage(kOther, {
                        {QStringLiteral(" 新 单 "), QString(), [this] { otherIncome(0); }},
                        {QStringLiteral(" 修 改 "), QString(), [this] { otherIncome(1); }},
                        {QStringLiteral(" 删 除 "), QString(), [this] { otherIncome(2); }},
                        {QStringLiteral(" 审 核 "), QString(), {}},
                        PrintButton(QStringLiteral(" 打 印 ")),
                        {QStringLiteral("刷新"), QString(), {}},
                        SumButton(),
                    });
    AddPage(kAccounts, {
                           {QStringLiteral(" 添 加 "), QString(), [gl = m_gl] { gl->CwzGl(0); }},
                           {QStringLiteral(" 修 改 "), QString(), [this] {
                                if (HasRows())
                                    m_gl->CwzGl(1);
                            }},
                           {QStringLiteral(" 删 除 "), QString(), [this] {
                                if (HasRows())
                                    m_gl->CwzGl(2);
                            }},
                           PrintButton(QStringLiteral(" 打 印 ")),
                           {QStringLiteral("刷新"), QString(), {}},
                           SumButton(),
                       });
    ShowPage(kAccounts);  // until the first item arrives
    Bar()->SetMoreVisible(false);
    ViewItemMenuText = QStringLiteral("显示选项设置");
    Grid()->SetFooterColor(QColor(128, 0, 0));
    DetailGrid()->SetFooterColor(QColor(128, 0, 0));
}

QString TfrmMChild_CW::PageFor(const QString &caption) const
{
    // The page comes from the helper's static mapping, so a new item needs an entry there as well
    // as a page added here.
    return TBxCwGl::PageOfItem(caption);
}

void TfrmMChild_CW::ItemChanged(const QString &caption)
{
    // Who owes what reads the open-document views: the credit methods of the options
    // file go into the database first.
    if (caption == kReceivable || caption == kPayable)
        m_gl->PrepareYsYfK();
    // The base class handles the switch only after the preparation has run.
    TWjModuleWindow::ItemChanged(caption);
}

void TfrmMChild_CW::otherIncome(int action)
{
    // Edit and delete need a row to act on; new (0) runs on an empty list too.
    if (action != 0 && !HasRows())
        return;
    // The vouchers with lines of their own item; income and expense by item; any other
    // caption: nothing.
    if (ItemCaption() == kOther)
        m_gl->QtszGl(action);
    else
        m_gl->QtszByItem(ItemCaption(), action);
}
