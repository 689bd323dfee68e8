// TfrmMChild_Jb: the basic-data module's list window, a declaration on the framework's
// list window (TWjModuleWindow, wjmodulekit.h).
//   客户档案, 供应商档案, 员工档案   page "基础资料": 添加, 修改 (also double-click and Enter in
//       the list), 删除 through TWjBx_JbData's editors; 打印; 导出; 历史 (the partner's
//       documents); 设置默认商品 (the partner's goods prices), enabled for clients and
//       suppliers only. A client with sales or sales returns, a supplier with purchases
//       or purchase returns is not deleted ("该客户已发生往来业务，不能删除" /
//       "该供应商已发生往来业务，不能删除"); workers are deleted after the question.
//   商品档案   page "商品档案": 添加, 修改 through the goods editor (TWjBx_Goods::BxGoodsGl);
//       删除 refused while documents or stock rows refer to the goods (naming them),
//       otherwise the goods goes with its barcodes and partner prices; 商品资料整理 (the
//       consolidation window); 打印; 导出; 刷新.
// Every action goes by the window caption and first tests the right of the item the
// caption names (JB_KHDA, JB_GYSDA, JB_YGDA, JB_SPDA; refused: nothing, silently). After a
// search the caption is the search source, so a source that is no item leaves the
// buttons doing nothing until the next item switch. The lists are paged, newest first.
#pragma once
#include "wjmodulekit.h"

class TWjBx_Goods;
class TWjBx_JbData;

class TfrmMChild_Jb : public TWjModuleWindow
{
    Q_OBJECT
public:
    explicit TfrmMChild_Jb(QWidget *parent = nullptr);

    // The toolbar's actions (run by the buttons through the base).
    void Run(int action);  // 0 添加, 1 修改
    void Delete();
    void History();
    void DefaultGoods();
    void Consolidate();

protected:
    void ItemChanged(const QString &caption) override;
    DetailMode DetailModeFor(const QString &) const override { return DetailNone; }

private:
    struct JbItem;
    static const QList<JbItem> &Items();
    // The item the caption names, when the operator holds its right.
    const JbItem *acting() const;
    QString currentKey(const JbItem &item) const;
    void deleteGoods(const QString &id);
    TWjBx_JbData *m_jb;
    TWjBx_Goods *m_goods;
};
