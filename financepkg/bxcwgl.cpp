/*
 * Routes the finance list window's actions, always on the list query set as WjQuery and the shared
 * connection CurDBAction. Opening a finance window goes through entity, which hands
 * CreateYWDataEntity the list query, a window factory, the action and a caption. Deletes of
 * vouchers and of other income/expense vouchers skip the window: they ask a question, call
 * BxCwLogic, then reread the list. The receivable and payable summary and detail first copy the
 * credit methods into the database, so the views judge what is open by the current options list.
 */
#include "bxcwgl.h"
#include "bxcwlogic.h"
#include "frm_cwzno.h"
#include "frm_fkdmst.h"
#include "frm_qtszgl.h"
#include "frm_qtszmst.h"
#include "frm_receivmst.h"
#include "frm_ysyfkdetail.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjprompter.h"

#include <QComboBox>

TBxCwGl::TBxCwGl(QObject *parent) : TBxCwParent(parent) {}

int TBxCwGl::entity(int action, const QString &caption, const std::function<TWjForm_Jb *()> &create)
{
    // The window is handed over as a factory rather than built here, and the int
    // CreateYWDataEntity returns is what CwzGl, Cw_Qtfysr, Cw_Qtfyzc and the add/edit path of
    // QtszGl return unchanged.
    return TWj_DataEntity_Jb::CreateYWDataEntity(WjQuery(), create, action, caption, WjQuery(), QStringLiteral("0"));
}

int TBxCwGl::CwzGl(int action)
{
    return entity(action, QStringLiteral("财务账管理"), [] { return new TfrmCwzNo; });
}

int TBxCwGl::Cw_Qtfysr(int action)
{
    return entity(action, QStringLiteral("其他费用收入"), [] { return new TfrmQtszGl; });
}

int TBxCwGl::Cw_Qtfyzc(int action)
{
    return entity(action, QStringLiteral("其他费用支出"), [] { return new TfrmQtszGl; });
}

int TBxCwGl::QtszGl(int action)
{
    if (action != TWj_DataEntity_Jb::faDelete)
        return entity(action, QStringLiteral("其他收支管理"), [] { return new TfrmQtszMst; });
    // The voucher goes with its lines (the entity alone would leave them behind).
    TWjQuery *list = WjQuery();
    // With no list, an empty list, or a list without QtszMstId (a list of other rows), there is no
    // voucher to delete, so 0 comes back before any question is asked.
    if (!list || list->IsEmpty() || list->FieldIndex(QStringLiteral("QtszMstId")) < 0)
        return 0;
    if (!Prompter().Question(QStringLiteral("您确定要删除当前记录吗？")))
        return 0;
    const bool done = BxCwLogic::DeleteQtszMst(*CurDBAction, list->FieldByName(QStringLiteral("QtszMstId")).AsString());
    // The list is reread whether or not the delete succeeded, so a voucher already gone elsewhere
    // also leaves the list.
    list->Requery(true);
    return done ? 1 : 0;
}

int TBxCwGl::QtszByItem(const QString &item, int action)
{
    if (item == QStringLiteral("其他费用收入"))
        return Cw_Qtfysr(action);
    if (item == QStringLiteral("其他费用支出"))
        return Cw_Qtfyzc(action);
    // Matching is exact, so an item with extra blanks or any other caption opens nothing and
    // returns 0.
    return 0;
}

QString TBxCwGl::PageOfItem(const QString &item)
{
    if (item == QStringLiteral("其他费用收入") || item == QStringLiteral("其他费用支出"))
        return QStringLiteral("其他收支管理");
    if (item == QStringLiteral("收款单管理"))
        return QStringLiteral("应收款管理");
    if (item == QStringLiteral("付款单管理"))
        return QStringLiteral("应付款管理");
    // For example "付款单管理" gives "应付款管理", while "财务帐管理" comes back unchanged.
    return item;
}

void TBxCwGl::GetAccNoItems(QComboBox *box)
{
    if (!box)
        return;
    // Cleared first, so calling it again replaces the items instead of appending a second copy.
    box->clear();
    box->addItems(BxCwLogic::AccNoItems(*CurDBAction));
}

void TBxCwGl::PrepareYsYfK()
{
    BxCwLogic::SyncCreditMethods(*CurDBAction);
}

bool TBxCwGl::GetYsYfKSum(const QString &type)
{
    TWjQuery *list = WjQuery();
    if (!list)
        return false;
    // The sync runs before SummarySql, so a type other than "1" or "2" raises EWjError only after
    // the table may have changed.
    PrepareYsYfK();
    // The list query itself is replaced by the summary; true means at least one partner has open
    // documents.
    CurDBAction->SelectTable(BxCwLogic::SummarySql(type), *list);
    return !list->IsEmpty();
}

bool TBxCwGl::GetYsYfKDetail(const QString &type)
{
    TWjQuery *list = WjQuery();
    if (!list || !list->Active() || list->IsEmpty())
        return false;
    if (list->FieldByName(QStringLiteral("Client_Id")).AsString().trimmed().isEmpty()) {
        Prompter().Warning(QStringLiteral("当前记录没有对应的往来单位，不能查看应收应付款明细！"));
        return false;
    }
    PrepareYsYfK();
    const bool settled = RunYsYfK_Detail(type, list);
    // Only a settlement rereads the list, so closing the detail without settling leaves the rows
    // and position as they were.
    if (settled)
        list->Requery(true, QStringLiteral("Client_Id"));
    return settled;
}

bool TBxCwGl::isVoucherList(const char *key) const
{
    const TWjQuery *list = WjQuery();
    // The key column tells a voucher list from other lists: the summary has no PayMstId, so
    // Fkd_Edit there returns false without opening a window.
    return list && list->Active() && !list->IsEmpty() && list->FieldIndex(QLatin1String(key)) >= 0;
}

bool TBxCwGl::Fkd_Add() { return RunCwFkd_Add(*this) != 0; }
bool TBxCwGl::Skd_Add() { return RunCwSkd_Add(*this) != 0; }

bool TBxCwGl::Fkd_Edit()
{
    return isVoucherList(BxCwLogic::PayVoucher().key) && RunCwFkd_Edit(*this) != 0;
}

bool TBxCwGl::Skd_Edit()
{
    return isVoucherList(BxCwLogic::ReceiptVoucher().key) && RunCwSkd_Edit(*this) != 0;
}

bool TBxCwGl::Fkd_Del() { return deleteVoucher(true); }
bool TBxCwGl::Skd_Del() { return deleteVoucher(false); }

bool TBxCwGl::deleteVoucher(bool payment)
{
    const BxCwLogic::TVoucherKind &kind = payment ? BxCwLogic::PayVoucher() : BxCwLogic::ReceiptVoucher();
    if (!isVoucherList(kind.key))
        return false;
    TWjQuery *list = WjQuery();
    const QString key = list->FieldByName(QLatin1String(kind.key)).AsString();
    // A list without BillNo still allows the delete; the question then shows an empty number.
    const QString number = list->FieldIndex(QStringLiteral("BillNo")) >= 0 ? list->FieldByName(QStringLiteral("BillNo")).AsString()
                                                                           : QString();
    if (!Prompter().Question(QStringLiteral("您是否确定删除单号为：〖%1〗的%2资料？").arg(number, QString::fromUtf8(kind.name))))
        return false;
    const bool done = BxCwLogic::DeleteVoucher(*CurDBAction, kind, key);
    list->Requery(true);
    // false from DeleteVoucher means no head row had that key, which is why the warning says it
    // was already deleted.
    if (!done)
        Prompter().Warning(QStringLiteral("该%1已被删除！").arg(QString::fromUtf8(kind.name)));
    return done;
}
