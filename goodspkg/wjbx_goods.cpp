/*
 * Gives other windows one object for the goods editor, the multi-select search and the
 * consolidation window, keeping only the list the editor works on.
 */
#include "wjbx_goods.h"
#include "frm_goods_bx.h"
#include "frmbxser_mui_tv.h"
#include "frmgoodsdatazl.h"
#include "wjdataset.h"
#include "wjdbaction.h"

TWjBx_Goods::TWjBx_Goods(QObject *parent) : QObject(parent) {}

void TWjBx_Goods::SetWjQuery(TWjQuery *query)
{
    m_query = query;
    // A null list is stored as given and not bound.
    if (m_query)
        m_query->SetConnection(CurDBAction);
}

QString TWjBx_Goods::BxGoodsGl(int action)
{
    // Run is given a factory that builds a new TfrmGoods_Bx, not a window.
    return TWj_DataEntity_Jb::Run(m_query, [] { return new TfrmGoods_Bx; }, action, QStringLiteral("商品属性管理"), nullptr,
                                  QStringLiteral("0"));
}

bool TWjBx_Goods::ExectSerGen_Mui_Bx(TWjQuery *detail, const QString &serialField, const QString &headKeyField,
                                     const QString &headKeyValue, const QString &caption, const QString &listName,
                                     const QString &goodsSql, bool flag, const QString &priceMode)
{
    return RunSerGen_Mui(detail, serialField, headKeyField, headKeyValue, caption, listName, goodsSql, flag, priceMode);
}

void TWjBx_Goods::DoGoodsDataZl()
{
    RunGoods_DataZl();
}
