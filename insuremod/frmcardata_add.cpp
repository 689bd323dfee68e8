/*
 * An editing dialog for one vehicle record in Jb_CarData, keyed by Wx_CarData_Id. The constructor
 * declares the fields in a two-column grid, adds the save and cancel buttons and fills the combo
 * lists. Save normalizes the plate and checks the inputs. Inside one transaction it refuses when
 * an edited record has vanished or the plate is taken; otherwise it writes the row and commits. A
 * refusal is shown only after the transaction has left scope, and focus then returns to the plate
 * input.
 */
#include "frmcardata_add.h"
#include "bxlogic.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjinputs.h"
#include "wjprompter.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCarData_Add::TfrmCarData_Add(QWidget *parent) : TWjForm_Jb(parent)
{
    setObjectName(QStringLiteral("frmCarData_Add"));
    TableName = QStringLiteral("Jb_CarData");
    KeyField = QStringLiteral("Wx_CarData_Id");
    using F = TWjFieldDef;
    auto *grid = new TWjFieldGrid(2);
    AddFields(grid, {
                        {.column = "RegiCode", .caption = "车牌号码：", .length = 20, .required = true},
                        {.column = "MasterName", .caption = "车    主：", .length = 50},
                        {.column = "Factry", .caption = "厂牌型号：", .kind = F::Combo, .length = 50, .list = "厂牌型号"},
                        {.column = "Car_Model", .caption = "车辆类型：", .kind = F::Combo, .length = 50, .list = "车辆类型"},
                        {.column = "BoxNo", .caption = "发动机号：", .length = 50},
                        {.column = "ChaFactNo", .caption = "识 别 码：", .length = 50},
                        {.column = "Wx_CarData_Id", .kind = F::Hidden},
                    });
    for (QWidget *input : BoundInputs())
        input->setMinimumWidth(180);
    QPushButton *cancel = nullptr;
    LayOutEditor(this, grid, &m_save, &cancel);
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetComboboxItems(this);
    // The combo boxes start with no choice after their lists are filled, so a new record does not
    // silently take each list's first entry.
    for (QComboBox *cb : findChildren<QComboBox *>())
        cb->setCurrentIndex(-1);
}

void TfrmCarData_Add::FormShow()
{
    setWindowTitle(QStringLiteral("车辆档案"));
    if (CurCzy)
        CurCzy->SetMyIme(this);
}

bool TfrmCarData_Add::Save()
{
    // The normalized plate is written back before the check, so the input check, the duplicate
    // test and the stored row all see the same text.
    const QString plate = BxLogic::NormalizePlate(Value(QStringLiteral("RegiCode")));
    SetValue(QStringLiteral("RegiCode"), plate);
    if (!CheckInputs())
        return false;
    Entity()->DisplayName = plate;
    TDBAction &db = *CurDBAction;
    QString refusal;
    try {
        TWjTransaction tr(db);
        // For an edit, counting the key inside the transaction catches a record deleted elsewhere
        // since the dialog opened. An add skips this test and goes straight to the plate test.
        if (!IsAdd() && db.SelectValue(QStringLiteral("select count(*) from Jb_CarData where Wx_CarData_Id=")
                                       + WjSql::CheckInteger(Entity()->KeyValue)).toInt() == 0)
            refusal = QStringLiteral("该车辆已被删除，不能保存！");
        else if (BxLogic::PlateTaken(db, plate, Entity()->KeyValue))
            refusal = BxLogic::PlateExists();
        // Only a clean pass writes and commits. A refusal leaves the block with the transaction
        // uncommitted.
        if (refusal.isEmpty()) {
            WriteRow();
            tr.Commit();
        }
    } catch (const std::exception &e) {
        // Rolled back by now.
        ReportError(e);
        return false;
    }
    // The warning is shown after the transaction object is gone, so no modal prompt waits while
    // the transaction is open.
    if (!refusal.isEmpty()) {
        Prompter().Warning(refusal);
        if (QWidget *w = Input(QStringLiteral("RegiCode")))
            w->setFocus();
        return false;
    }
    accept();
    return true;
}
