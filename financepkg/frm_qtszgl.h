// TfrmQtszGl: one entry of other income or expense (tCw_QtszGl), a data-entity window
// whose caption is the entity's: "其他费用收入" stores sType 1, "其他费用支出" sType 0.
// The number (编号) comes from the number code QTSZGL_BH when the entry is stored;
// 收支项目 is required. 收支方式 offers the settlement methods of the options file,
// 金额去向 the finance accounts; both take typed text.
#pragma once
#include "financepkgglobal.h"
#include "wjdataentity.h"

class QLineEdit;
class QPushButton;

class FINANCEPKG_EXPORT TfrmQtszGl : public TWjForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmQtszGl(QWidget *parent = nullptr);
    void FormShow() override;
    bool Save();  // 保存[&S]: true when stored (the window closes)
    QPushButton *SaveButton() const { return m_save; }
    QPushButton *CancelButton() const { return m_cancel; }

private:
    QLineEdit *m_no;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
