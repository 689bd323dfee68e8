// TWjJxc_Bx's entry points to the document windows (kept apart from the state
// operations, which include no window).
#include "ujxc_in_main_bx.h"
#include "ujxc_kc_add_bx.h"
#include "ujxc_kc_log_bx.h"
#include "ujxc_sc_main_bx.h"
#include "ujxc_shgl.h"
#include "ujxc_th_main_bx.h"
#include "ujxc_xs_main_bx.h"
#include "ujxc_xsbx_bx.h"
#include "wjdataentity.h"
#include "wjjxc_bx.h"

namespace {
// Opens window W through the framework's data entity, for the list's current record. The list goes
// in both as the first and as the fifth argument, and the lambda builds W with no parent.
template <class W>
int open(TWjQuery *list, int action, const QString &caption)
{
    return TWj_DataEntity_Jb::CreateYWDataEntity(list, [] { return new W; }, action, caption, list, QStringLiteral("0"));
}
} // namespace

// Documents with lines are deleted through Del_*: the flag check, lines before head, one
// transaction.

int TWjJxc_Bx::GoodsInGl(int action)
{
    // Delete never opens the window. Del_In does the flag check and the removal, and 0 is returned
    // whatever it decided.
    if (action == TWj_DataEntity_Jb::faDelete) {
        Del_In();
        return 0;
    }
    return open<TfrmJxcIn_Main_Bx>(m_query, action, QStringLiteral("进货管理"));
}

int TWjJxc_Bx::GoodsSaGl(int action)
{
    if (action == TWj_DataEntity_Jb::faDelete) {
        Del_Sa();
        return 0;
    }
    return open<TfrmJxcXs_Main_Bx>(m_query, action, QStringLiteral("销售管理"));
}

int TWjJxc_Bx::GoodsThGl(const QString &type, int action)
{
    if (action == TWj_DataEntity_Jb::faDelete) {
        Del_Th();
        return 0;
    }
    // Only type "1" gives SalesReturnTitle. The return window tells its kind from that exact
    // title, so the two texts must stay equal.
    return open<TfrmJxcTh_Main_Bx>(m_query, action,
                                   type == QLatin1String("1") ? TfrmJxcTh_Main_Bx::SalesReturnTitle() : QStringLiteral("进货退货管理"));
}

int TWjJxc_Bx::GoodsScGl(int action)
{
    if (action == TWj_DataEntity_Jb::faDelete) {
        Del_Sc();
        return 0;
    }
    return open<TfrmJxcSc_Main_Bx>(m_query, action, QStringLiteral("生产管理"));
}

int TWjJxc_Bx::GoodsShGl(int action)
{
    // Deliveries have no Del_* here, so every action, delete included, goes to the framework.
    return open<TfrmJxc_Shgl>(m_query, action, QStringLiteral("送货管理"));
}

int TWjJxc_Bx::KcGl(int action)
{
    return open<TfrmJxcKc_Add_Bx>(m_query, action, QStringLiteral("库存档案"));
}

int TWjJxc_Bx::KcLog()
{
    // The log window always opens as add, whatever the caller wants.
    return open<TfrmJxcKc_Log_Bx>(m_query, TWj_DataEntity_Jb::faAdd, QStringLiteral("库存日志"));
}

void TWjJxc_Bx::Sa_Bx()
{
    if (!hasCurrent())
        return;
    RunJxcXsdBx(current("SaHead_Id"));
}
