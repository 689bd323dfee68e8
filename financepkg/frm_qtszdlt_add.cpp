/*
 * Edits one line of other income and expense. The constructor creates an input for each entry of
 * Inputs: a number edit, an editable combo for an options list, or a length-limited line edit.
 * Each gets the name of its column plus "W", so Save can find it again. An account combo filled
 * from tCw_Cwzgl follows the handler. FormInit selects the stored account when editing. Save
 * checks every input through TSQLControl, puts the account's key into Extra and submits; with
 * 保存并继续 ticked it keeps the window open for the next line.
 */
#include "frm_qtszdlt_add.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjfields.h"
#include "wjinputs.h"
#include "wjsqlcontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// An input of the line: column, caption, name in messages, options list, length.
struct Input { const char *column, *caption, *name, *list; int length; bool number, required; };
// The order here is the order on the grid and in the checks; only DltNo is required, and amounts
// have length 0 because the number check sets the limit.
const Input Inputs[] = {
    {"DltNo", "单  号", "单号", nullptr, 16, false, true},
    {"Remark", "摘  要", "摘要", nullptr, 60, false, false},
    {"sType", "分  类", "分类", "收支分类", 20, false, false},
    {"Jbr", "经手人", "经手人", "经手人", 20, false, false},
    {"SrJe", "收  入", "收入金额", nullptr, 0, true, false},
    {"ZcJe", "支  出", "支出金额", nullptr, 0, true, false},
    {"FpJe", "发票金额", "发票金额", nullptr, 0, true, false},
    {"ZpNo", "支票号", "支票号", nullptr, 20, false, false},
};
} // namespace

TfrmQtszDlt_Add::TfrmQtszDlt_Add(QWidget *parent) : TADOCachedForm(parent)
{
    setObjectName(QStringLiteral("frmQtszDlt_Add"));
    setWindowTitle(QStringLiteral("其他收支"));
    auto *grid = new TWjFieldGrid(2);
    for (const Input &in : Inputs) {
        QWidget *w;
        if (in.number) {
            w = new TWjNumEdit(this);
        } else if (in.list) {
            auto *cb = new QComboBox(this);
            cb->setEditable(true);
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->setToolTip(QString::fromUtf8(in.list));
            SetTextLimit(cb, in.length);
            w = cb;
        } else {
            auto *e = new QLineEdit(this);
            SetTextLimit(e, in.length);
            w = e;
        }
        // For example "DltNoW": Save and the clearing loop look the inputs up by this name, so
        // renaming a column here must keep both in step.
        w->setObjectName(QLatin1String(in.column) + QLatin1Char('W'));
        grid->Place(this, QString::fromUtf8(in.caption), w);
        // The account combo is created only when the Jbr entry is reached, so removing Jbr from
        // Inputs would leave m_account unset for the lines below.
        if (qstrcmp(in.column, "Jbr") == 0) {
            // The account: listed by name, kept as the account's key (Extra).
            m_account = new QComboBox(this);
            m_account->setObjectName(QStringLiteral("cbAccount"));
            grid->Place(this, QStringLiteral("帐  号"), m_account);
        }
    }
    // The first entry has no text and a null key, so "no account" can be chosen and is then stored
    // as a null CwzId_Qtsz.
    m_account->addItem(QString(), QVariant());
    TWjQuery accounts;
    CurDBAction->SelectTable(QStringLiteral("select CwzglId,cName from tCw_Cwzgl order by CwzglId"), accounts);
    for (accounts.First(); !accounts.Eof(); accounts.Next())
        m_account->addItem(accounts.Fields(1).AsString(), accounts.Fields(0).AsLargeInt());

    m_continue = new QCheckBox(QStringLiteral("保存并继续"), this);
    m_continue->setObjectName(QStringLiteral("cbContinue"));
    QPushButton *cancel = nullptr;
    auto *buttons = LayOutEditor(this, grid, &m_save, &cancel);
    buttons->insertWidget(0, m_continue);
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseForm(); });
    if (CurCzy)
        CurCzy->SetMyIme(this);
    SetComboboxItems(this);
    // Every combo, the account included, starts with nothing selected, even after the options
    // lists were filled; the account is then put back on its empty entry.
    for (QComboBox *cb : findChildren<QComboBox *>())
        cb->setCurrentIndex(-1);
    m_account->setCurrentIndex(0);
}

void TfrmQtszDlt_Add::FormInit()
{
    if (IsAdd() || !Line())
        return;
    const QVariant id = Line()->FieldByName(QStringLiteral("CwzId_Qtsz")).Value();
    // A null or unknown account key makes at -1, and qMax selects the empty entry 0 instead of
    // showing no item.
    const int at = id.isNull() ? -1 : m_account->findData(id.toLongLong());
    m_account->setCurrentIndex(qMax(0, at));
}

bool TfrmQtszDlt_Add::Save()
{
    TSQLControl check;
    for (const Input &in : Inputs)
        check.AddField(QLatin1String(in.column), findChild<QWidget *>(QLatin1String(in.column) + QLatin1Char('W')),
                       in.number ? TSQLControl::Number : TSQLControl::Text, QString::fromUtf8(in.name), in.length,
                       in.required);
    // A failed check stops here, before Extra or the database is touched.
    if (!check.CheckValue())
        return false;
    // currentData is null for the empty entry, else the account's CwzglId.
    Extra.insert(QStringLiteral("CwzId_Qtsz"), m_account->currentData());
    const bool keepOpen = m_continue->isChecked();
    // The continue flag goes to SubmitForm; when the submit fails, all inputs keep their values.
    if (!SubmitForm(keepOpen))
        return false;
    if (keepOpen) {
        // The next line: the texts and amounts go, category, handler and account stay.
        for (const char *c : {"DltNo", "Remark", "SrJe", "ZcJe", "FpJe", "ZpNo"})
            findChild<QLineEdit *>(QLatin1String(c) + QLatin1Char('W'))->clear();
        // Focus returns to the number, the only required input of the next line.
        findChild<QWidget *>(QStringLiteral("DltNoW"))->setFocus();
    }
    return true;
}
