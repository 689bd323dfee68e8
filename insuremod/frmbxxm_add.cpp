/*
 * Dialog that adds an insurance item, with an editable type combo and two number edits in a
 * one-column grid. Save checks the inputs, trims the type and submits the form, while cancel
 * closes it without saving.
 */
#include "frmbxxm_add.h"
#include "wjczy.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjsqlcontrol.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBxxm_Add::TfrmBxxm_Add(QWidget *parent) : TADOCachedForm(parent)
{
    setObjectName(QStringLiteral("frmBxxm_Add"));
    setWindowTitle(QStringLiteral("添加保险项目"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("BxTypeW"));
    m_type->setEditable(true);
    // With NoInsert, text typed into the combo is not added to its list when Enter is pressed.
    m_type->setInsertPolicy(QComboBox::NoInsert);
    m_type->setToolTip(QStringLiteral("承保险别"));
    m_type->setMinimumWidth(220);
    SetTextLimit(m_type, 50);
    m_je = new TWjNumEdit(this, false);
    m_je->setObjectName(QStringLiteral("BxJeW"));
    m_bxf = new TWjNumEdit(this, false);
    m_bxf->setObjectName(QStringLiteral("BxfW"));

    auto *grid = new TWjFieldGrid(1);
    grid->Place(this, QStringLiteral("承保险别"), m_type);
    grid->Place(this, QStringLiteral("保险金额"), m_je);
    grid->Place(this, QStringLiteral("保 险 费"), m_bxf);

    QPushButton *cancel = nullptr;
    LayOutEditor(this, grid, &m_save, &cancel);
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseForm(); });
    SetComboboxItems(this);
    // This is cleared after the items are filled in, because QComboBox selects its first item when
    // items go into an empty list, so the type starts blank.
    m_type->setCurrentIndex(-1);
    if (CurCzy)
        CurCzy->SetMyIme(this);
}

bool TfrmBxxm_Add::Save()
{
    TSQLControl check;
    check.AddField(QStringLiteral("BxType"), m_type, TSQLControl::Text, QStringLiteral("承保险别"), 50, true);
    check.AddField(QStringLiteral("BxJe"), m_je, TSQLControl::Number, QStringLiteral("保险金额"));
    check.AddField(QStringLiteral("Bxf"), m_bxf, TSQLControl::Number, QStringLiteral("保险费"));
    // A failed check returns before anything is trimmed or submitted.
    if (!check.CheckValue())
        return false;
    // Trimmed after the check, so the submitted type carries no surrounding spaces.
    m_type->setCurrentText(m_type->currentText().trimmed());
    return SubmitForm();
}
