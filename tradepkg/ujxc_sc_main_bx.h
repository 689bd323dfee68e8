// The production window ("生 产 开 单"): one Yw_ScHead row and its Yw_ScDetail lines
// (goods produced, quantity and cost price), opened by TWjJxc_Bx::GoodsScGl. The
// production number is typed (it may stay empty); there is no partner and no maker. A
// new document is open (ScFlag 0); its confirmation (质检确认, ScFlag 1) adds the
// produced goods to stock and locks the window.
#pragma once
#include "tradepkgglobal.h"
#include "ujxc_doc_bx.h"

class TRADEPKG_EXPORT TfrmJxcSc_Main_Bx : public TfrmJxcDoc_Bx
{
    Q_OBJECT
public:
    explicit TfrmJxcSc_Main_Bx(QWidget *parent = nullptr);
    static TJxcDocDef Definition();

protected:
    TADOCachedForm *CreateLineDialog() override;
    QString SearchSql() const override { return QStringLiteral("select * from V_Jb_Goods"); }
    QString SearchCaption() const override { return QStringLiteral("商品属性"); }
    QString SearchListName() const override { return QStringLiteral("生产资料"); }
    int RunPartnerEditor(int) override { return 0; }
};
