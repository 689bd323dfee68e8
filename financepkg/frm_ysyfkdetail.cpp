/*
 * Shows one partner's open documents in a grid and settles them by writing a payment method. Open
 * stores the type, reads the partner once from the caller's list and loads that partner's
 * documents. The name label then follows the list's current row through AfterScroll. PayCurrent
 * and PayAll gather document ids and pass them to settle, which checks the method, asks for
 * confirmation, runs the settlement and reads the documents again. m_settled records that at least
 * one settlement succeeded, and RunYsYfK_Detail returns it after the modal run.
 */
#include "frm_ysyfkdetail.h"
#include "bxcwlogic.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjprompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmYsYfkDetail::TfrmYsYfkDetail(QWidget *parent) : QDialog(parent), m_docs(new TWjQuery(this))
{
    setObjectName(QStringLiteral("frmYsYfkDetail"));
    setWindowTitle(QStringLiteral("应收应付款明细"));
    // The type lives in a hidden line edit that Type() reads back, so Type() gives "1" until Open
    // stores another value.
    m_type = new QLineEdit(QStringLiteral("1"), this);
    m_type->setObjectName(QStringLiteral("edType"));
    m_type->hide();

    m_name = new QLabel(QStringLiteral("名称："), this);
    m_name->setObjectName(QStringLiteral("lbName"));
    QFont f = m_name->font();
    f.setBold(true);
    m_name->setFont(f);

    m_grid = new TWjDBGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgDocs"));
    m_grid->SetColumns({{QStringLiteral("Bh"), QStringLiteral("单号"), 150, true},
                        {QStringLiteral("TPrice"), QStringLiteral("金额"), 110, true},
                        {QStringLiteral("YwDate"), QStringLiteral("经办日期"), 100, true}});
    m_grid->SetFooter(QStringLiteral("Bh"), TWjDBGrid::FooterText, QStringLiteral("合计"));
    // Only the amount column is summed; settle calls RefreshFooter after reading the documents
    // again, so the total covers only the remaining ones.
    m_grid->SetFooter(QStringLiteral("TPrice"), TWjDBGrid::FooterSum);
    m_grid->SetFooter(QStringLiteral("YwDate"), TWjDBGrid::FooterText, QStringLiteral("---"));
    m_grid->SetFooterColor(Qt::red);

    // The settlement: a method that pays, from the options list less the credit methods;
    // any other can be typed.
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("cbPayType"));
    m_method->setEditable(true);
    m_method->setInsertPolicy(QComboBox::NoInsert);
    m_method->setToolTip(QStringLiteral("结算方式"));
    SetTextLimit(m_method, 30);
    m_method->setMinimumWidth(130);
    // The box is first filled from the options list, so the credit methods can be removed only
    // after that; a credit method that is not listed gives -1 and is skipped.
    SetComboboxItems(this);
    for (const QString &credit : BxCwLogic::CreditMethods()) {
        const int at = m_method->findText(credit);
        if (at >= 0)
            m_method->removeItem(at);
    }
    m_payAll = new QPushButton(QStringLiteral("全部单据已支付"), this);
    m_payAll->setObjectName(QStringLiteral("btnPayAll"));
    m_payOne = new QPushButton(QStringLiteral("只支付选中单据"), this);
    m_payOne->setObjectName(QStringLiteral("btnPayOne"));
    m_exit = new QPushButton(QStringLiteral("退出[&C]"), this);
    m_exit->setObjectName(QStringLiteral("btnExit"));
    // None of the buttons becomes the dialog's default button, so pressing Enter in the editable
    // method box does not press a pay button.
    for (QPushButton *b : {m_payAll, m_payOne, m_exit})
        b->setAutoDefault(false);
    connect(m_payAll, &QPushButton::clicked, this, [this] { PayAll(); });
    connect(m_payOne, &QPushButton::clicked, this, [this] { PayCurrent(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("支付方式:"), this));
    right->addWidget(m_method);
    right->addSpacing(12);
    right->addWidget(m_payAll);
    right->addWidget(m_payOne);
    right->addStretch();
    right->addWidget(m_exit);
    auto *left = new QVBoxLayout;
    left->addWidget(m_name);
    left->addWidget(m_grid, 1);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(right);
    resize(560, 380);
}

QString TfrmYsYfkDetail::Type() const
{
    return m_type->text();
}

void TfrmYsYfkDetail::showName()
{
    // The label falls back to the bare prefix when there is no list, or when the list is closed,
    // empty or has no ClientName column.
    const bool has = m_list && m_list->Active() && !m_list->IsEmpty() && m_list->FieldIndex(QStringLiteral("ClientName")) >= 0;
    m_name->setText(QStringLiteral("名称：") + (has ? m_list->FieldByName(QStringLiteral("ClientName")).AsString() : QString()));
}

void TfrmYsYfkDetail::Open(const QString &type, TWjQuery *list)
{
    // The normalised type from CheckType is stored; Type() and every later step read that stored
    // value, not the argument.
    m_type->setText(BxCwLogic::CheckType(type));
    m_list = list;
    showName();
    // Only the label follows the list as it scrolls. The partner below is read once, so later
    // scrolling does not change which documents are shown.
    connect(list, &TWjQuery::AfterScroll, this, &TfrmYsYfkDetail::showName);
    m_partner = list->FieldByName(QStringLiteral("Client_Id")).AsString();
    CurDBAction->SelectTable(BxCwLogic::DetailSql(m_partner, Type()), *m_docs);
    m_grid->SetDataSet(m_docs);
}

bool TfrmYsYfkDetail::settle(const QStringList &ids, const QString &question)
{
    const QString method = m_method->currentText();
    // The method is checked before any question is asked; a non-empty refusal is the message
    // shown, and nothing is written.
    const QString refusal = BxCwLogic::SettleRefusal(method, BxCwLogic::CreditMethods());
    if (!refusal.isEmpty()) {
        Prompter().Warning(refusal);
        m_method->setFocus();
        return false;
    }
    if (!Prompter().Question(question))
        return false;
    try {
        // If this throws, nothing after it runs, so m_settled, the grid and the footer stay as
        // they were.
        BxCwLogic::Settle(*CurDBAction, Type(), ids, method);
    } catch (const std::exception &e) {
        ReportError(e);  // rolled back: nothing of it is stored
        return false;
    }
    // Set only on success; once true it stays true for the rest of the dialog's life.
    m_settled = true;
    // The documents are read again and the footer recomputed, so settled documents leave both the
    // grid and the total.
    m_docs->Requery(true, QStringLiteral("mId"));
    m_grid->RefreshFooter();
    return true;
}

bool TfrmYsYfkDetail::PayCurrent()
{
    // With no rows there is no current mId, so both pay actions return false without asking
    // anything.
    if (m_docs->IsEmpty())
        return false;
    return settle({m_docs->FieldByName(QStringLiteral("mId")).AsString()}, QStringLiteral("您是否确定该单据已支付？"));
}

bool TfrmYsYfkDetail::PayAll()
{
    if (m_docs->IsEmpty())
        return false;
    QStringList ids;
    const int col = m_docs->FieldIndex(QStringLiteral("mId"));
    const int n = m_docs->RecordCount();
    // Every loaded row adds its mId; for example, three listed documents give three ids, which are
    // settled in one call.
    for (int r = 0; r < n; ++r)
        ids << m_docs->Value(r, col).toString();
    return settle(ids, QStringLiteral("您是否确定全部单据已支付？"));
}

bool RunYsYfK_Detail(const QString &type, TWjQuery *list)
{
    // The dialog lives on the stack and is destroyed on return, after Settled has been read; its
    // connection to the list's AfterScroll goes with it.
    TfrmYsYfkDetail w;
    w.Open(type, list);
    w.exec();
    return w.Settled();
}
