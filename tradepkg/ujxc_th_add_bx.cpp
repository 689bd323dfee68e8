/*
 * Builds the return line dialog on TfrmJxcLine_Bx, which is given GoodsId_Th as the goods column
 * and ThNum as the quantity column, and adds an editable batch box and a remark box to its grid.
 * GoodsRead refills the batch list from the goods' stock rows. Save checks the three quantities,
 * then the text lengths of batch and remark, before SubmitForm stores the line.
 */
#include "ujxc_th_add_bx.h"
#include "wjdbaction.h"
#include "wjjxcrule_bx.h"
#include "wjsqlcontrol.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmJxcTh_Add_Bx::TfrmJxcTh_Add_Bx(QWidget *parent) : TfrmJxcLine_Bx(QStringLiteral("GoodsId_Th"), QStringLiteral("ThNum"), parent)
{
    setObjectName(QStringLiteral("frmJxcTh_Add_Bx"));
    setWindowTitle(QStringLiteral("添加退货资料"));
    m_pc = new QComboBox(this);
    m_pc->setObjectName(QStringLiteral("PcW"));
    m_pc->setEditable(true);
    m_pc->setInsertPolicy(QComboBox::NoInsert);
    m_pc->lineEdit()->setMaxLength(20);
    int row = NextRow();
    Body()->addWidget(new QLabel(QStringLiteral("批次"), this), row, 0, Qt::AlignRight);
    Body()->addWidget(m_pc, row, 1, 1, 2);

    AddQuantities(QStringLiteral("进货量"));

    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("ReMarkW"));
    m_remark->setFixedHeight(50);
    row = NextRow();
    Body()->addWidget(new QLabel(QStringLiteral("附加说明"), this), row, 0, Qt::AlignRight | Qt::AlignTop);
    Body()->addWidget(m_remark, row, 1, 1, 6);
}

void TfrmJxcTh_Add_Bx::GoodsRead()
{
    // The current text is kept across the clear and put back, so switching goods keeps a typed
    // batch even when the new goods has no such batch in stock.
    const QString text = m_pc->currentText();
    m_pc->clear();
    const QString id = GoodsId().trimmed();
    // A blank goods id leaves the list empty, and BatchesOf leaves out the empty code, so no blank
    // entry is offered.
    if (!id.isEmpty())
        m_pc->addItems(WjJxcRule::BatchesOf(*CurDBAction, WjSql::CheckInteger(id).toLongLong()));
    m_pc->setCurrentText(text);
}

bool TfrmJxcTh_Add_Bx::Save()
{
    if (!CheckQuantities({QStringLiteral("数量1"), QStringLiteral("数量2"), QStringLiteral("数量3")}))
        return false;
    TSQLControl check;
    check.AddField(QStringLiteral("Pc"), m_pc, TSQLControl::Text, QStringLiteral("批次"), 20);
    check.AddField(QStringLiteral("ReMark"), m_remark, TSQLControl::Text, QStringLiteral("附加说明"), 100);
    if (!check.CheckValue())
        return false;
    return SubmitForm();
}
