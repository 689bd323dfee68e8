/*
 * Builds the basic-data list window from one static table of four items: clients, suppliers,
 * workers and goods. Each item sits on a toolbar page with its buttons. Every handler first finds
 * the acting item from the window caption and the operator's right. It then dispatches by the
 * item's kind to the partner editor m_jb or the goods editor m_goods, which both work on the
 * window's list. Deleting has extra guards: a business query for clients and suppliers, and a
 * usage check plus confirmation for goods.
 */
#include "frmmchild_jb.h"
#include "wjbx_goods.h"
#include "wjbx_jbdata.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjgoodsdata.h"
#include "wjprompter.h"

#include <QToolButton>

namespace {
const QString kClients = QStringLiteral("客户档案");
const QString kSuppliers = QStringLiteral("供应商档案");
const QString kWorkers = QStringLiteral("员工档案");
const QString kGoods = QStringLiteral("商品档案");
const QString kPartnerPage = QStringLiteral("基础资料");
const QString kDefaultGoods = QStringLiteral("设置默认商品");
} // namespace

// One row of the item table. The caption is matched against Caption() by acting(), and the right
// is tested for the operator. The key names the list field holding the current row's id, and
// business carries %1 for that id or is empty.
struct TfrmMChild_Jb::JbItem
{
    enum Kind { Client, Supplier, Worker, Goods };
    QString caption;
    QString right;
    QString key;
    Kind kind;
    // A partner with business is kept: the statement finding one row of it, the refusal.
    QString business;
    QString refusal;
};

// The items, their rights and keys, and what keeps a partner from being deleted (its
// documents, returns included).
const QList<TfrmMChild_Jb::JbItem> &TfrmMChild_Jb::Items()
{
    // A function-local static, built on the first call, so the returned reference stays valid for
    // the program's life.
    static const QList<JbItem> items{
        {kClients, QStringLiteral("JB_KHDA"), QStringLiteral("Client_Id"), JbItem::Client,
         QStringLiteral("select 1 from Yw_SaHead where ClientId=%1 union all select 1 from Yw_ThHead where ThType=1 and KhId=%1"),
         QStringLiteral("该客户已发生往来业务，不能删除")},
        {kSuppliers, QStringLiteral("JB_GYSDA"), QStringLiteral("Client_Id"), JbItem::Supplier,
         QStringLiteral("select 1 from Yw_InHead where GysId=%1 union all select 1 from Yw_ThHead where ThType=0 and KhId=%1"),
         QStringLiteral("该供应商已发生往来业务，不能删除")},
        {kWorkers, QStringLiteral("JB_YGDA"), QStringLiteral("WORK_ID"), JbItem::Worker, {}, {}},
        {kGoods, QStringLiteral("JB_SPDA"), QStringLiteral("Goods_Id"), JbItem::Goods, {}, {}},
    };
    return items;
}

TfrmMChild_Jb::TfrmMChild_Jb(QWidget *parent)
    : TWjModuleWindow(parent), m_jb(new TWjBx_JbData(this)), m_goods(new TWjBx_Goods(this))
{
    setObjectName(QStringLiteral("frmMChild_Jb"));
    const QString edit = QStringLiteral("修改");
    for (const JbItem &i : Items())
        AddItem({i.caption, QString(), i.caption, i.kind == JbItem::Goods ? kGoods : kPartnerPage, i.key, edit});
    // A button whose action tests its own right (by the caption); `reread`: the list is
    // read again afterwards (the editors read it themselves).
    auto act = [](const QString &caption, std::function<void()> action, bool reread = true) {
        Button b;
        b.caption = caption;
        b.action = std::move(action);
        b.reread = reread;
        return b;
    };
    AddPage(kPartnerPage, {act(QStringLiteral("添加"), [this] { Run(0); }), act(edit, [this] { Run(1); }),
                           act(QStringLiteral("删除"), [this] { Delete(); }), PrintButton(), ExportButton(),
                           act(QStringLiteral("历史"), [this] { History(); }, false),
                           act(kDefaultGoods, [this] { DefaultGoods(); }, false)});
    AddPage(kGoods, {act(QStringLiteral("添加"), [this] { Run(0); }), act(edit, [this] { Run(1); }),
                     act(QStringLiteral("删除"), [this] { Delete(); }),
                     act(QStringLiteral("商品资料整理"), [this] { Consolidate(); }), PrintButton(), ExportButton(),
                     RefreshButton()});
    CaptionFollowsSearch = true;
    // Both editors get the window's own list, so whatever they reread shows in it.
    m_jb->SetWjQuery(List());
    m_goods->SetWjQuery(List());
}

void TfrmMChild_Jb::ItemChanged(const QString &caption)
{
    TWjModuleWindow::ItemChanged(caption);
    // ButtonOf may return null, hence the test; default goods exist only for clients and
    // suppliers.
    if (QToolButton *b = ButtonOf(kPartnerPage, kDefaultGoods))
        b->setEnabled(caption == kClients || caption == kSuppliers);
}

const TfrmMChild_Jb::JbItem *TfrmMChild_Jb::acting() const
{
    for (const JbItem &i : Items())
        if (i.caption == Caption())
            return !CurCzy || CurCzy->CheckRight(i.right) ? &i : nullptr;
    return nullptr;
}

QString TfrmMChild_Jb::currentKey(const JbItem &item) const
{
    // The key text goes through CheckInteger because Delete splices it into SQL.
    return WjSql::CheckInteger(List()->FieldByName(item.key).AsString());
}

void TfrmMChild_Jb::Run(int action)
{
    const JbItem *it = acting();
    if (!it)
        return;
    switch (it->kind) {
    case JbItem::Client: m_jb->ClientGl(action); break;
    case JbItem::Supplier: m_jb->GysGl(action); break;
    case JbItem::Worker: m_jb->WorkerGl(action); break;
    case JbItem::Goods: m_goods->BxGoodsGl(action); break;
    }
}

void TfrmMChild_Jb::Delete()
{
    const JbItem *it = acting();
    if (!it || !HasRows())
        return;
    const QString id = currentKey(*it);
    // QString::arg fills both %1 markers. For client 42 the query looks for sales with ClientId=42
    // or returns with ThType=1 and KhId=42. Any such row makes the first value 1, and the delete
    // is refused. Workers and goods have an empty business and skip this check.
    if (!it->business.isEmpty() && CurDBAction->SelectValue(it->business.arg(id), 0).toInt() == 1) {
        Prompter().Warning(it->refusal);
        return;
    }
    switch (it->kind) {
    // Code 2 is the editors' delete, beside Run's 0 (add) and 1 (edit).
    case JbItem::Client: m_jb->ClientGl(2); break;
    case JbItem::Supplier: m_jb->GysGl(2); break;
    case JbItem::Worker: m_jb->WorkerGl(2); break;
    case JbItem::Goods: deleteGoods(id); break;
    }
}

void TfrmMChild_Jb::deleteGoods(const QString &id)
{
    // Usage is checked before the question, so the operator is never asked about goods that cannot
    // be deleted.
    if (const QStringList used = WjGoodsData::UsedBy(*CurDBAction, id); !used.isEmpty()) {
        Prompter().Warning(WjGoodsData::UsedByMessage(used));
        return;
    }
    if (!Prompter().Question(QStringLiteral("您确定要删除当前记录吗？")))
        return;
    // Checked again inside the delete: a document may have taken the goods meanwhile.
    if (const QString refusal = WjGoodsData::DeleteGoods(*CurDBAction, id); !refusal.isEmpty())
        Prompter().Warning(refusal);
}

void TfrmMChild_Jb::History()
{
    const JbItem *it = acting();
    if (it && it->kind == JbItem::Client)
        m_jb->ShowHisYw(QStringLiteral("1"));
    else if (it && it->kind == JbItem::Supplier)
        m_jb->ShowHisYw(QStringLiteral("0"));
}

void TfrmMChild_Jb::DefaultGoods()
{
    const JbItem *it = acting();
    if (it && (it->kind == JbItem::Client || it->kind == JbItem::Supplier))
        m_jb->SetKh_Goods(ItemCaption() == kSuppliers ? QStringLiteral("0") : QStringLiteral("1"));
}

void TfrmMChild_Jb::Consolidate()
{
    const JbItem *it = acting();
    if (it && it->kind == JbItem::Goods)
        m_goods->DoGoodsDataZl();
}
