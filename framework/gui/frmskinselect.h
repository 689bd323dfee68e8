// Tfrm_SkinSelect ("皮肤个性化选择"): the operator picks one of the skin store's looks.
// A click on a name shows that skin at once in the whole program; "确定[&M]" stores the
// list's index for the operator ("-1" with no name selected) and keeps the skin shown;
// "取消[&C]" (and closing the window) brings back the operator's stored skin.
#pragma once
#include "wjguiglobal.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class WJGUI_EXPORT Tfrm_SkinSelect : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_SkinSelect(QWidget *parent = nullptr);
    QListWidget *lbSkin;
    QPushButton *btnOk;
    QPushButton *btnCancel;

public slots:
    void accept() override;
    void reject() override;
};

// Runs the window modally.
WJGUI_EXPORT void RunSkinSelect(QWidget *parent = nullptr);
