// The delivery window ("送货管理"): one Yw_Shgl record noting that the goods of one
// audited sale went to its client; opened by TWjJxc_Bx::GoodsShGl. Two pages: the
// delivery ("送货信息") and the sale's lines ("送货明细", read-only).
//
// The sale is named by its number, typed (checked when the field is left) or picked
// through 查询 from the audited sales that have no delivery yet; either way it fills
// the client's name, address and phone. A sale has at most one delivery record: the
// typed number, the pick and the save (inside its transaction, with the sale's head
// locked against a second workstation) all refuse a sale that has one.
#pragma once
#include "tradepkgglobal.h"
#include "wjdataentity.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class TWjDBGrid;
class TWjQuery;
namespace WjJxcRule { struct TDeliverySale; }

class TRADEPKG_EXPORT TfrmJxc_Shgl : public TWjForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmJxc_Shgl(QWidget *parent = nullptr);

    void FormShow() override;
    void SaleNumberLeft();   // leaving the sales number
    bool PickSale();         // "查询"
    bool Save();             // "保存[&S]"

    QLineEdit *SaleNumber() const { return m_saleNo; }
    QPushButton *PickButton() const { return m_pick; }
    QPushButton *SaveButton() const { return m_save; }
    TWjQuery *SaleLines() const { return m_lines; }
    TWjDBGrid *LineGrid() const { return m_grid; }
    QTabWidget *Pages() const { return m_pages; }
    // The pick list of 查询: audited sales without another delivery record.
    QString PickSql() const;

private:
    void fill(const WjJxcRule::TDeliverySale &sale);
    void clearSale();
    void saleKeyChanged(const QString &key);

    QLineEdit *m_no, *m_saleNo, *m_saleKey;
    QPushButton *m_pick, *m_save, *m_cancel;
    TWjQuery *m_lines;
    TWjDBGrid *m_grid;
    QTabWidget *m_pages;
    bool m_changed = false;   // the sales number was typed since the last fill
    QString m_openNumber;     // the sales number an edited record opened with
    QString m_openKey;        // and its sale
};
