// TfrmCwzNo: the finance account window ("财务账管理", the entity's caption), a
// data-entity window over tCw_Cwzgl: the account's name and three amounts exactly as
// typed (nothing computes or posts them). No field is required; the trimmed name is the
// record's display name.
#pragma once
#include "financepkgglobal.h"
#include "wjdataentity.h"

class QPushButton;

class FINANCEPKG_EXPORT TfrmCwzNo : public TWjForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmCwzNo(QWidget *parent = nullptr);
    bool Save();  // 保存[&S]: true when stored (the window closes)
    QPushButton *SaveButton() const { return m_save; }
    QPushButton *CancelButton() const { return m_cancel; }

private:
    QPushButton *m_save;
    QPushButton *m_cancel;
};
