/*
 * Builds the production line dialog on the shared line base, which is handed GoodsId_Sc as the
 * goods column and ScNum as the quantity column. On top of that it adds three cost prices, one per
 * unit, then an amount with a 合计 button that recomputes it, and a remark. CalcAmount sums quantity
 * times price over the units through SumOfUnits and also runs whenever a goods has been read; Save
 * checks the quantities and the remark length before it submits the form.
 */
#include "ujxc_sc_add_bx.h"
#include "wjinputs.h"
#include "wjsqlcontrol.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmJxcSc_Add_Bx::TfrmJxcSc_Add_Bx(QWidget *parent) : TfrmJxcLine_Bx(QStringLiteral("GoodsId_Sc"), QStringLiteral("ScNum"), parent)
{
    setObjectName(QStringLiteral("frmJxcSc_Add_Bx"));
    setWindowTitle(QStringLiteral("添加生产资料"));
    AddQuantities(QStringLiteral("生产数量"));
    // All three prices are created here, but only those of units 2 and 3 are passed to
    // AddUnitInputs; all three go into the 成本价 row below.
    for (int u = 0; u < 3; ++u) {
        m_price[u] = new TWjNumEdit(this);
        m_price[u]->setObjectName(QStringLiteral("Sc_Price%1W").arg(u + 1));
        m_price[u]->setText(QStringLiteral("0"));
        if (u > 0)
            AddUnitInputs(u + 1, m_price[u]);
    }
    QWidget *const prices[3] = {m_price[0], m_price[1], m_price[2]};
    AddTriple(QStringLiteral("成本价"), prices, false);

    m_amount = new TWjNumEdit(this);
    m_amount->setObjectName(QStringLiteral("T_PriceW"));
    auto *calc = new QPushButton(QStringLiteral("合计"), this);
    calc->setObjectName(QStringLiteral("btnCalc"));
    calc->setAutoDefault(false);
    connect(calc, &QPushButton::clicked, this, &TfrmJxcSc_Add_Bx::CalcAmount);
    int row = NextRow();
    Body()->addWidget(new QLabel(QStringLiteral("合计金额"), this), row, 0, Qt::AlignRight);
    Body()->addWidget(m_amount, row, 1);
    Body()->addWidget(calc, row, 2);

    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("ReMarkW"));
    m_remark->setFixedHeight(50);
    row = NextRow();
    Body()->addWidget(new QLabel(QStringLiteral("附加说明"), this), row, 0, Qt::AlignRight | Qt::AlignTop);
    Body()->addWidget(m_remark, row, 1, 1, 6);
}

void TfrmJxcSc_Add_Bx::CalcAmount()
{
    // A field that is not a number leaves the amount as it is.
    const QLineEdit *const prices[3] = {m_price[0], m_price[1], m_price[2]};
    Currency total;
    // When SumOfUnits reports failure, for example a price that is not a number, the amount keeps
    // its previous text.
    if (SumOfUnits(prices, &total))
        m_amount->setText(total.ToString());
}

bool TfrmJxcSc_Add_Bx::Save()
{
    // Only what the columns cannot hold is refused: whole quantities, numbers, lengths.
    if (!CheckQuantities({QStringLiteral("数量1"), QStringLiteral("数量2"), QStringLiteral("数量3")}))
        return false;
    TSQLControl check;
    // The remark is refused if it is longer than 100, and any message uses the caption 附加说明.
    check.AddField(QStringLiteral("ReMark"), m_remark, TSQLControl::Text, QStringLiteral("附加说明"), 100);
    if (!check.CheckValue())
        return false;
    return SubmitForm();
}
