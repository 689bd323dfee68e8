// TfrmQtszDlt_Add ("其他收支"): one line of a voucher of other income and expense, on
// the voucher's cached lines. 单号 is required; 收入, 支出 and 发票金额 are numbers;
// 分类 and 经手人 offer the options lists 收支分类 and 经手人, 帐  号 the finance
// accounts (the line keeps the account's key). With "保存并继续" ticked, 保存[&S] stores
// the line and the editor stays open, emptied, for the next one.
#pragma once
#include "financepkgglobal.h"
#include "wjcached.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class FINANCEPKG_EXPORT TfrmQtszDlt_Add : public TADOCachedForm
{
    Q_OBJECT
public:
    explicit TfrmQtszDlt_Add(QWidget *parent = nullptr);
    bool Save();  // 保存[&S]: true when the line was written
    QCheckBox *ContinueBox() const { return m_continue; }
    QComboBox *AccountBox() const { return m_account; }
    QPushButton *SaveButton() const { return m_save; }

protected:
    void FormInit() override;

private:
    QCheckBox *m_continue;
    QComboBox *m_account;
    QPushButton *m_save;
};
