// Sales reimbursement (报销): the invoice prices of every line of one sale become its
// sale prices raised by a whole number of percentage points (rounded to the cent, an
// exact half to the even cent), and the sale prints with them (report "销售管理").
// Sale prices, quantities, stock and the sale's state stay as they are. Each 确定 is
// one transaction over all lines with an operation-log entry naming the sale and the
// points (WjJxcRule::RaiseInvoicePrices). Opened by RunJxcXsdBx (TWjJxc_Bx::Sa_Bx).
#pragma once
#include "tradepkgglobal.h"

#include <QDialog>

class QPushButton;
class QSpinBox;
class TWjDBGrid;
class TWjQuery;

// The key (SaHead_Id, as text) of the sale being reimbursed, set by RunJxcXsdBx.
TRADEPKG_EXPORT extern QString XsdIdTmp;

class TRADEPKG_EXPORT TfrmJxcXsBx_Bx : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmJxcXsBx_Bx(QWidget *parent = nullptr);

    void FormShow();       // the sale's lines
    bool ApplyRise();      // "确定"
    void Print();          // "打印[&P]": prints the sale and closes

    QSpinBox *Rise() const { return m_rise; }
    TWjQuery *Lines() const { return m_lines; }
    TWjDBGrid *Grid() const { return m_grid; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *PrintButton() const { return m_print; }

private:
    QSpinBox *m_rise;
    TWjQuery *m_lines;
    TWjDBGrid *m_grid;
    QPushButton *m_ok, *m_print, *m_exit;
};

// Shows the reimbursement window of sale `saleKey` modally.
TRADEPKG_EXPORT void RunJxcXsdBx(const QString &saleKey);
