// TfrmYsYfkDetail ("应收应付款明细"): the open documents of one partner, newest first
// (V_Cw_YsYfKDetail), and their settlement. The list handed in (not owned) gives the
// partner of its current row: Client_Id (read once, when the window opens) and
// ClientName (shown as "名称："). Type "1" lists a client's sales (receivables), "2" a
// supplier's purchases (payables).
//   只支付选中单据   after "您是否确定该单据已支付？": the selected document's PayType
//                    becomes the chosen settlement method
//   全部单据已支付   after "您是否确定全部单据已支付？": every listed document's, in one
//                    transaction
// The method must be one that settles (not empty, not a credit method); it is written
// as chosen, quotes and all. Afterwards the list is read again, so settled documents
// leave it. Type "2" never touches a sale, type "1" never a purchase.
//
// RunYsYfK_Detail(type, list) shows the window modally; true when anything was settled.
#pragma once
#include "financepkgglobal.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TWjDBGrid;
class TWjQuery;

class FINANCEPKG_EXPORT TfrmYsYfkDetail : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmYsYfkDetail(QWidget *parent = nullptr);
    // The type ("1" or "2") and the list; reads the partner and opens the documents.
    void Open(const QString &type, TWjQuery *list);

    bool PayCurrent();  // 只支付选中单据: true when stored
    bool PayAll();      // 全部单据已支付: true when stored
    bool Settled() const { return m_settled; }

    QString PartnerId() const { return m_partner; }
    QString Type() const;
    TWjQuery *Documents() const { return m_docs; }
    TWjDBGrid *Grid() const { return m_grid; }
    QComboBox *MethodBox() const { return m_method; }
    QLabel *NameLabel() const { return m_name; }
    QPushButton *PayAllButton() const { return m_payAll; }
    QPushButton *PayCurrentButton() const { return m_payOne; }
    QPushButton *ExitButton() const { return m_exit; }

private:
    bool settle(const QStringList &ids, const QString &question);
    void showName();

    TWjQuery *m_list = nullptr;
    TWjQuery *m_docs;
    QString m_partner;
    bool m_settled = false;
    QLineEdit *m_type;
    QLabel *m_name;
    TWjDBGrid *m_grid;
    QComboBox *m_method;
    QPushButton *m_payAll, *m_payOne, *m_exit;
};

FINANCEPKG_EXPORT bool RunYsYfK_Detail(const QString &type, TWjQuery *list);
