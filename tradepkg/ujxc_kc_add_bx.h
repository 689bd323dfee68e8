// The stock record window: adds or corrects one stock row (Yw_KcData) by hand, outside
// any document (opening stock, stock counts); opened by TWjJxc_Bx::KcGl.
//
// The goods is chosen through its type (the type tree, then the goods of that type,
// with the goods editor behind "new" and "edit"); the quantities are labelled with the
// goods' units. An empty batch and a null batch are the same batch. Saving a goods and
// batch that another stock row already holds asks "库存已存在该资料，您是否将其更新为当前
// 库存量？": Yes overwrites that row's quantities and, when a row was being edited, merges
// it into that row (removed, its sale allocations moved over), so one goods and batch
// never has two rows; No keeps the window open. The look-up, the question's answer and
// the write are checked again inside one transaction with the goods locked.
#pragma once
#include "tradepkgglobal.h"
#include "wjdataentity.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TWjLookupCombo;
class TWjQuery;
class TWjTreeCombo;

class TRADEPKG_EXPORT TfrmJxcKc_Add_Bx : public TWjForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmJxcKc_Add_Bx(QWidget *parent = nullptr);

    void FormShow() override;
    void TypeChosen(const QString &typeId);  // a node of the type tree
    void GoodsChosen();                      // a goods picked: its units, quantities 1, 0, 0
    void EditGoods(int action);              // the goods editor: 0 new, 1 edit
    bool Save();                             // "保存[&S]"

    TWjTreeCombo *TypeBox() const { return m_type; }
    TWjLookupCombo *GoodsBox() const { return m_goods; }
    TWjQuery *GoodsList() const { return m_goodsList; }
    QComboBox *Batch() const { return m_pc; }
    QDateEdit *Expiry() const { return m_yx; }
    QLineEdit *Quantity(int unit) const { return m_num[unit - 1]; }
    QLabel *UnitLabel(int unit) const { return m_unit[unit - 1]; }
    QPushButton *SaveButton() const { return m_save; }

private:
    void loadGoods(const QString &typeId);
    void showUnits(bool resetQuantities);

    TWjTreeCombo *m_type;
    QLineEdit *m_typeId;
    TWjLookupCombo *m_goods;
    TWjQuery *m_goodsList;
    QComboBox *m_pc;
    QDateEdit *m_yx;
    QLineEdit *m_yxText;
    QLineEdit *m_num[3];
    QLabel *m_unit[3];
    QPushButton *m_save, *m_cancel;
    QString m_openGoods, m_openPc;  // what an edited row held when it opened
};
