// The payment and receipt vouchers: one window built from a description of its kind,
// TfrmFkdMst and TfrmReceivMst being the two descriptions.
//
// TfrmSfkMst is a document window of the framework (TWjDocForm) over the voucher's head
// and its lines. A new voucher shows the next number of "IN_BH" (shared by both kinds),
// the operator as 开 单 人 and today as 开单日期 and 审核日期; 审 核 人 stays empty. The
// account box offers tCw_AccNo (TBxCwGl::GetAccNoItems) and takes typed text. Lines go
// through the line dialog TfrmSfkDlt_Add (添加, 修改 or double-click, 删除 after a
// question); their position is kept in ItemIndex.
//
// 保存[&S] asks "您是否确定保存单号为：〖…〗的资料？", checks the head, and stores head and
// lines in one transaction. A new voucher takes its number for good inside it: when
// another workstation used the number shown meanwhile, the voucher is stored under the
// next one, which the window then shows, saying "当前编号已经改为：〖…〗" once stored.
// The operator log gets "添加〖付款单〗；单号：〖…〗" or "修改〖…〗…" with the save.
// 退出[&C] drops every change. The voucher records what is typed: no business document
// and no finance account is looked up or changed.
#pragma once
#include "bxcwlogic.h"
#include "financepkgglobal.h"
#include "wjcached.h"
#include "wjdocform.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TBxCwGl;

struct TSfkDef
{
    const BxCwLogic::TVoucherKind *kind;
    QString title;                            // the title label
    QString caption;                          // the window's caption ("付款单管理")
    QString partnerColumn, partnerCaption;    // SCode 供方编号 / CCode 客户编号
    QString accCaption, chargerCaption;       // 付款帐号, 付款人 / 收款帐号, 收款人
    QString payCaption;                       // 本次付款额 / 本次收款额
    bool payInHead;                           // the head stores the amount (Pay)
    QString ableColumn, ableCaption;          // PayAble 应付额 / ReceivAble 应收额
    QString doneColumn, doneCaption;          // Payabled 已付款 / Receivabled 已收款
    QString nowColumn, nowCaption;            // Pay 本次付款 / Receiv 本次收款
    QString lineCaption;                      // the line dialog's caption
};

class FINANCEPKG_EXPORT TfrmSfkMst : public TWjDocForm
{
    Q_OBJECT
public:
    TfrmSfkMst(const TSfkDef &def, TBxCwGl *gl, QWidget *parent = nullptr);
    const TSfkDef &SfkDef() const { return m_def; }
    void FormShow() override;
    QComboBox *AccBox() const { return m_acc; }
    QString ActType() const { return IsAdd() ? QStringLiteral("fAdd") : QStringLiteral("fEdit"); }

    static TWjDocDef DocDef(const TSfkDef &def);

protected:
    TADOCachedForm *CreateLineDialog() override;
    QString SaveQuestion() const override;
    void BeforeSubmit() override;

private:
    TSfkDef m_def;
    TBxCwGl *m_gl;
    QComboBox *m_acc;
};

// Opens the voucher window `create` makes over gl's WjQuery: a new voucher (add 0) or
// the list's current voucher (edit 1; nothing unless the list is a list of this kind of
// voucher, with its key column, and has rows). A list of that kind is read again and
// positioned afterwards. 1 when the voucher was stored.
FINANCEPKG_EXPORT int RunSfk(TBxCwGl &gl, const TSfkDef &def, int action, const std::function<TfrmSfkMst *()> &create);

// One voucher line: business document number, date (typed yyyy-MM-dd, blank for none)
// and kind, the amount due (shown, not typed), already settled and settled now, a note.
class FINANCEPKG_EXPORT TfrmSfkDlt_Add : public TADOCachedForm
{
    Q_OBJECT
public:
    TfrmSfkDlt_Add(const TSfkDef &def, QWidget *parent = nullptr);
    bool Save();  // 保存[&S]
    QLineEdit *DateEdit() const { return m_date; }
    QPushButton *SaveButton() const { return m_save; }

protected:
    void FormInit() override;

private:
    QLineEdit *m_date;
    QPushButton *m_save;
};
