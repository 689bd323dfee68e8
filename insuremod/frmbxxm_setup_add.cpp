/*
 * Add-or-edit dialog for an insurance item kept in tBxSetup. In edit mode the constructor fills
 * the fields from the stored row. Save gathers the values into a BxLogic::TBxItem and leaves
 * writing and checking to BxLogic::SaveItem, and it accepts the dialog only when no refusal comes
 * back.
 */
#include "frmbxxm_setup_add.h"
#include "bxlogic.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjinputs.h"
#include "wjprompter.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBxxm_Setup_Add::TfrmBxxm_Setup_Add(const QString &itemId, const QString &action, QWidget *parent)
    : TWjForm_Jb(parent), m_edit(action != QLatin1String("fAdd"))
{
    setObjectName(QStringLiteral("frmBxxm_Setup_Add"));
    setWindowTitle(m_edit ? QStringLiteral("修改保险项目") : QStringLiteral("添加保险项目"));
    TableName = QStringLiteral("tBxSetup");
    KeyField = QStringLiteral("BxSetupId");
    using F = TWjFieldDef;
    auto *grid = new TWjFieldGrid(1);
    // The combo is the first definition, so element 0 of AddFields' result is taken as the type
    // combo.
    m_type = qobject_cast<QComboBox *>(
        AddFields(grid, {
                            {.column = "BxType", .caption = "承保险别", .kind = F::Combo, .length = 50, .required = true,
                             .list = "承保险别"},
                            {.column = "BxJe", .caption = "保险金额", .kind = F::Number},
                            {.column = "Bxf", .caption = "保 险 费", .kind = F::Number, .name = "保险费"},
                            {.column = "BxSetupId", .caption = "编    号", .kind = F::Display, .text = "0"},
                        })
            .value(0));
    QPushButton *cancel = nullptr;
    LayOutEditor(this, grid, &m_save, &cancel);
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetComboboxItems(this);
    m_type->setCurrentIndex(-1);
    if (CurCzy)
        CurCzy->SetMyIme(this);

    if (m_edit) {
        TWjQuery item;
        CurDBAction->SelectTable(QStringLiteral("select * from tBxSetup where BxSetupId=") + WjSql::CheckInteger(itemId), item);
        // When no row has this key, every field, the key included, is set empty, and Save then
        // warns with ItemGone instead of saving.
        for (const char *c : {"BxSetupId", "BxType", "BxJe", "Bxf"})
            SetValue(QLatin1String(c), item.IsEmpty() ? QString() : item.FieldByName(QLatin1String(c)).AsString());
    }
}

bool TfrmBxxm_Setup_Add::Save()
{
    if (!CheckInputs())
        return false;
    BxLogic::TBxItem item;
    item.BxSetupId = m_edit ? Value(QStringLiteral("BxSetupId")) : QString();
    item.BxType = Value(QStringLiteral("BxType"));
    // A blank amount counts as zero.
    Currency::TryParse(Value(QStringLiteral("BxJe")).trimmed().isEmpty() ? QStringLiteral("0") : Value(QStringLiteral("BxJe")), &item.BxJe);
    Currency::TryParse(Value(QStringLiteral("Bxf")).trimmed().isEmpty() ? QStringLiteral("0") : Value(QStringLiteral("Bxf")), &item.Bxf);
    if (m_edit && item.BxSetupId.trimmed().isEmpty()) {
        Prompter().Warning(BxLogic::ItemGone());
        return false;
    }
    QString refusal;
    try {
        refusal = BxLogic::SaveItem(*CurDBAction, item);
    } catch (const std::exception &e) {
        // Rolled back by now.
        ReportError(e);
        return false;
    }
    // A non-empty refusal means the item was not saved, so the dialog stays open with focus on the
    // type.
    if (!refusal.isEmpty()) {
        Prompter().Warning(refusal);
        m_type->setFocus();
        return false;
    }
    // Puts item's key back into the display field; for a new item it was sent empty.
    SetValue(QStringLiteral("BxSetupId"), item.BxSetupId);
    accept();
    return true;
}

bool RunBxxm_Setup_Add(const QString &itemId, const QString &action)
{
    TfrmBxxm_Setup_Add w(itemId, action);
    return w.exec() == QDialog::Accepted;
}
