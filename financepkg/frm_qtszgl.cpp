/*
 * Runs the editor for one entry of other income or expense on the framework's data-entity window.
 * The constructor declares the fields and buttons. FormShow runs each time the window opens: it
 * picks the type from the caption and fills the lists. Save submits through the entity and closes
 * the window only when that succeeds. The hidden sType field defaults to 1 and becomes 0 for the
 * expense caption, before anything is stored.
 */
#include "frm_qtszgl.h"
#include "wjdbaction.h"
#include "wjinputs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmQtszGl::TfrmQtszGl(QWidget *parent) : TWjForm_Jb(parent)
{
    setObjectName(QStringLiteral("frmQtszGl"));
    TableName = QStringLiteral("tCw_QtszGl");
    KeyField = QStringLiteral("QtszGlId");
    NumberCode = QStringLiteral("QTSZGL_BH");

    using F = TWjFieldDef;
    auto *grid = new TWjFieldGrid(2);
    // AddFields returns its widgets in the order of the definitions, so value(0) is the SzBh
    // display box; FormShow later hands it to the entity.
    m_no = qobject_cast<QLineEdit *>(AddFields(grid, {
        {.column = "SzBh", .caption = "编    号", .kind = F::Display, .length = 20},
        {.column = "Szxm", .caption = "收支项目", .kind = F::Combo, .length = 30, .required = true, .name = "项目名称"},
        {.column = "SzJe", .caption = "收支金额", .kind = F::Number, .name = "金额"},
        {.column = "SzFs", .caption = "收支方式", .kind = F::Combo, .length = 20, .list = "结算方式"},
        {.column = "Jeqx", .caption = "金额去向", .kind = F::Combo, .length = 30},
        {.column = "PzNo", .caption = "凭证号码", .length = 30},
        {.column = "Kd_Date", .caption = "经办日期", .kind = F::Date},
        {.column = "Kdr", .caption = "经 办 人", .length = 12},
        {.column = "Remark", .caption = "附加说明", .kind = F::Memo, .length = 250},
        {.column = "QtszGlId", .kind = F::Hidden},
        {.column = "sType", .kind = F::Hidden, .text = "1"},
        {.column = "sState", .kind = F::Hidden, .text = "1"},
    }).value(0));
    for (const char *c : {"Szxm", "SzFs", "Jeqx"})
        Input(QLatin1String(c))->setMinimumWidth(180);

    LayOutEditor(this, grid, &m_save, &m_cancel);
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmQtszGl::FormShow()
{
    Entity()->SetEdit(m_no);
    // Only an exact match of the caption switches the type; any other caption keeps the default
    // sType 1 of the hidden field.
    if (windowTitle() == QStringLiteral("其他费用支出"))
        SetValue(QStringLiteral("sType"), QStringLiteral("0"));
    // The lists offer: settlement methods, and the accounts the money goes to or comes
    // from. Every box keeps what it holds (nothing when adding, the entry's when editing).
    SetComboboxItems(this);
    auto *to = qobject_cast<QComboBox *>(Input(QStringLiteral("Jeqx")));
    // addItems can change the shown text, so the current text is kept first and put back
    // afterwards, whether or not it is one of the listed accounts.
    const QString keep = to->currentText();
    to->addItems(CurDBAction->GetDbFileValueToItems(QStringLiteral("tCw_Cwzgl"), QStringLiteral("cName"),
                                                    QStringLiteral("order by CwzglId")));
    to->setCurrentText(keep);
}

bool TfrmQtszGl::Save()
{
    // When the submit fails, accept is not reached, so the window stays open with what was typed.
    if (!Submit())
        return false;
    accept();
    return true;
}
