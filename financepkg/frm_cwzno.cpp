/*
 * Builds the account editor as a one-column field grid over tCw_Cwzgl keyed by CwzglId, and stores
 * it through the data entity. Save checks the inputs, takes the trimmed name as the entity's
 * display name, submits, and closes the dialog with accept only when the submit succeeds; cancel
 * rejects it.
 */
#include "frm_cwzno.h"
#include "wjinputs.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmCwzNo::TfrmCwzNo(QWidget *parent) : TWjForm_Jb(parent)
{
    setObjectName(QStringLiteral("frmCwzNo"));
    TableName = QStringLiteral("tCw_Cwzgl");
    KeyField = QStringLiteral("CwzglId");

    auto *grid = new TWjFieldGrid(1);
    AddFields(grid, {
                        {.column = "cName", .caption = "账号名称", .kind = TWjFieldDef::Combo, .length = 20},
                        {.column = "SrPrice", .caption = "收入金额", .kind = TWjFieldDef::Number},
                        {.column = "ZcPrice", .caption = "支出金额", .kind = TWjFieldDef::Number},
                        {.column = "TPrice", .caption = "总 金 额", .kind = TWjFieldDef::Number},
                        {.column = "CwzglId", .kind = TWjFieldDef::Hidden},
                    });
    Input(QStringLiteral("cName"))->setMinimumWidth(200);

    LayOutEditor(this, grid, &m_save, &m_cancel);
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmCwzNo::Save()
{
    if (!CheckInputs())
        return false;
    // Set before Submit, so the record is stored under the name as it stands now; a blank name
    // gives an empty display name.
    Entity()->DisplayName = Value(QStringLiteral("cName")).trimmed();
    if (!Submit())
        return false;
    accept();
    return true;
}
