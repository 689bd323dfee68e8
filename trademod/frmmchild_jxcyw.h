// TfrmMChild_JXCYW: the business module's list window, a declaration on the framework's
// list window (TWjModuleWindow). Its TWjJxc_Bx works on the list and opens the document
// windows; every button tests its right first (a refused right does nothing).
//   pages    进货管理, 销售管理, 库存资料 (also for 库存资料_批次, where 修改库存资料 and
//            删除库存资料 are enabled), 送货管理, 退货管理, 生产管理;
//   lists    ".\Sys\MainSearch.ini", one item per navigation item;
//   open     a double-click or Enter: 修改进货单, 修改销售单, 修改生产开单, 修改库存资料
//            (库存资料_批次), nothing elsewhere;
//   detail   the navigation file's "能否显示提示板资料", "OUTLOOKSQL_TSB", "MAIN_TSB_FILENAME".
// 日志 does nothing; 刷新 reopens the list on the sales and stock pages only.
#pragma once
#include "wjmodulewindow.h"

class QComboBox;
class TWjJxc_Bx;

class TfrmMChild_JXCYW : public TWjModuleWindow
{
    Q_OBJECT
public:
    explicit TfrmMChild_JXCYW(QWidget *parent = nullptr);
    TWjJxc_Bx *Jxc() const { return m_jxc; }
    QComboBox *DepartBox() const { return m_depart; }

protected:
    void ItemChanged(const QString &caption) override;

private:
    TWjJxc_Bx *m_jxc;
    QComboBox *m_depart;  // hidden: the departments
};
