/*
 * Implements the shared window for payment and receipt vouchers, and its line editor, both driven
 * by a TSfkDef that names one kind's tables, columns and captions. DocDef turns that description
 * into the document definition the base window needs. The constructor adds the head fields and the
 * line grid. FormShow fills the accounts and, for a new voucher, shows a provisional number.
 * BeforeSubmit runs inside the save's transaction: it takes the number for good and writes the
 * operator log. RunSfk uses the caller's list only when it carries this kind's key, and
 * TfrmSfkDlt_Add edits one line, turning the typed date into a date value.
 */
#include "frmsfkmst.h"
#include "bxcwgl.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjinputs.h"
#include "wjprompter.h"
#include "wjservices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// FormShow shows the value GetBH gives for this code, and BeforeSubmit takes its number with
// TakeBH from the same code.
const QString VoucherNumbers = QStringLiteral("IN_BH");  // shared by payment and receipt vouchers
}

TWjDocDef TfrmSfkMst::DocDef(const TSfkDef &def)
{
    TWjDocDef d;
    d.title = def.title;
    d.headTable = QLatin1String(def.kind->head);
    d.keyColumn = QLatin1String(def.kind->key);
    d.numberColumn = QStringLiteral("BillNo");
    d.numberCaption = QStringLiteral("单 号");
    // The number is drawn here, not by the entity (see BeforeSubmit).
    d.makerColumn = QStringLiteral("Biller");
    d.makerCaption = QStringLiteral("开 单 人");
    d.dateColumn = QStringLiteral("BillDate");
    d.dateCaption = QStringLiteral("开单日期");
    d.lineTable = QLatin1String(def.kind->lines);
    d.lineKey = QLatin1String(def.kind->lineKey);
    // Lines point to their head through a column with the same name as the head's key.
    d.lineMaster = QLatin1String(def.kind->key);
    d.lineSerial = QStringLiteral("ItemIndex");
    d.lineAddButton = true;
    d.askDeleteLine = QStringLiteral("您是否确定删除该明细资料？");
    d.exitCaption = QStringLiteral("退出[&C]");
    return d;
}

TfrmSfkMst::TfrmSfkMst(const TSfkDef &def, TBxCwGl *gl, QWidget *parent)
    : TWjDocForm(DocDef(def), parent), m_def(def), m_gl(gl)
{
    using F = TWjFieldDef;
    const QList<QWidget *> made = AddHeadFields({
        {.column = "ReBillNo", .caption = "凭 证 号", .length = 16},
        {.column = def.partnerColumn, .caption = def.partnerCaption, .length = 20},
        {.column = "AccNo", .caption = def.accCaption, .kind = F::Combo, .length = 16},
        {.column = "IAmount", .caption = "发票金额", .kind = F::Number},
        {.column = "Charger", .caption = def.chargerCaption, .length = 12},
        {.column = "CheckNo", .caption = "支票号", .length = 20},
        {.column = "Checker", .caption = "审 核 人", .kind = F::Display, .length = 50},
        {.column = "CheckDate", .caption = "审核日期", .kind = F::Date},
    });
    // made follows the order of the definitions above, so index 2 is the AccNo combo; reordering
    // that list means changing this index.
    m_acc = qobject_cast<QComboBox *>(made.at(2));
    SetReadOnlyLook(Input(QStringLiteral("CheckDate")));
    SetReadOnlyLook(Input(QStringLiteral("BillDate")));
    // With payInHead false, the box is bound to no column, so it is never loaded or stored; it
    // only keeps the caption in the layout.
    if (def.payInHead) {
        AddHeadFields({{.column = "Pay", .caption = def.payCaption, .kind = F::Number, .text = "0"}});
    } else {
        // Shown as the paper form has it; the receipt head keeps no amount.
        auto *pay = new QLineEdit(this);
        pay->setObjectName(QStringLiteral("edPay"));
        SetReadOnlyLook(pay);
        AddHeadField(def.payCaption, pay);
    }
    AddHeadFields({{.column = "Remark", .caption = "备   注", .length = 60, .span = 0, .newRow = true}});

    SetGridColumns({{QStringLiteral("ItemIndex"), QStringLiteral("序")},
                    {QStringLiteral("BusinessNo"), QStringLiteral("业务单号")},
                    {QStringLiteral("BusinessDate"), QStringLiteral("业务发生日期")},
                    {QStringLiteral("RctType"), QStringLiteral("凭证类型")},
                    {def.ableColumn, def.ableCaption},
                    {def.doneColumn, def.doneCaption},
                    {def.nowColumn, def.nowCaption},
                    {QStringLiteral("Remark"), QStringLiteral("说明")}});
    Grid()->SetFooter(QStringLiteral("BusinessNo"), TWjDBGrid::FooterText, QStringLiteral("合计"));
    Grid()->SetFooter(QStringLiteral("BusinessDate"), TWjDBGrid::FooterText, QStringLiteral("------"));
    Grid()->SetFooter(QStringLiteral("RctType"), TWjDBGrid::FooterText, QStringLiteral("---"));
    Grid()->SetFooter(def.ableColumn, TWjDBGrid::FooterText, QStringLiteral("---"));
    Grid()->SetFooter(def.doneColumn, TWjDBGrid::FooterText, QStringLiteral("---"));
    // Only the settled-now column is summed; the due and already-settled columns show dashes.
    Grid()->SetFooter(def.nowColumn, TWjDBGrid::FooterSum);

    SetComboboxItems(this);
    // CurCzy can be null, so the input method is set only when an operator object exists.
    if (CurCzy)
        CurCzy->SetMyIme(this);
    resize(860, 560);
}

void TfrmSfkMst::FormShow()
{
    TWjDocForm::FormShow();
    // The account numbers; the box keeps the voucher's own, listed or typed.
    const QString acc = m_acc->currentText();
    m_gl->GetAccNoItems(m_acc);
    m_acc->setCurrentText(acc);
    if (IsAdd()) {
        TWjBhgl bh;
        bh.SetConnection(CurDBAction);
        // The number shown on a new voucher is only provisional; BeforeSubmit may replace it when
        // the voucher is stored.
        SetValue(QStringLiteral("BillNo"), bh.GetBH(VoucherNumbers));
        SetValue(QStringLiteral("CheckDate"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }
}

TADOCachedForm *TfrmSfkMst::CreateLineDialog()
{
    return new TfrmSfkDlt_Add(m_def, this);
}

QString TfrmSfkMst::SaveQuestion() const
{
    // For example, BillNo 0005 gives 您是否确定保存单号为：〖0005〗的资料？.
    return QStringLiteral("您是否确定保存单号为：〖") + Value(QStringLiteral("BillNo")) + QStringLiteral("〗的资料？");
}

void TfrmSfkMst::BeforeSubmit()
{
    // Inside the save's transaction: the number is taken for good only if the voucher
    // is stored, and the log entry goes with it.
    TDBAction &db = *CurDBAction;
    QString number = Value(QStringLiteral("BillNo"));
    if (IsAdd()) {
        TWjBhgl bh;
        bh.SetConnection(&db);
        const QString taken = bh.TakeBH(VoucherNumbers);
        // For example, the window showed N, another workstation stored N in the meantime, and
        // TakeBH returns N+1; BillNo becomes N+1 before head and lines are written.
        if (taken != number) {
            number = taken;
            SetValue(QStringLiteral("BillNo"), number);
            // The warning is attached to OnCommit, so it appears once the transaction commits
            // rather than while the save is still running.
            db.OnCommit([number] { Prompter().Warning(QStringLiteral("当前编号已经改为：〖") + number + QStringLiteral("〗")); });
        }
    }
    // The log text gets the final number and says 添加 or 修改 depending on the window's mode.
    if (CurCzy)
        CurCzy->InsertLogData(BxCwLogic::LogText(IsAdd() ? QStringLiteral("添加") : QStringLiteral("修改"), *m_def.kind, number));
}

int RunSfk(TBxCwGl &gl, const TSfkDef &def, int action, const std::function<TfrmSfkMst *()> &create)
{
    TWjQuery *list = gl.WjQuery();
    // A list without this kind's key column belongs to another kind, so it is dropped and neither
    // used for editing nor passed on.
    if (list && list->FieldIndex(QLatin1String(def.kind->key)) < 0)
        list = nullptr;
    // Edit needs a current row: no list, a closed one or an empty one returns 0 without opening
    // anything, while add goes on even without a list.
    if (action != TWj_DataEntity_Jb::faAdd && (!list || !list->Active() || list->IsEmpty()))
        return 0;
    // The window comes from create, and the checked list (or null) is passed in both list
    // positions.
    return TWj_DataEntity_Jb::CreateYWDataEntity(list, [&create] { return create(); }, action, def.caption, list,
                                                 QStringLiteral("0"));
}

// ---- TfrmSfkDlt_Add ----

TfrmSfkDlt_Add::TfrmSfkDlt_Add(const TSfkDef &def, QWidget *parent) : TADOCachedForm(parent)
{
    setObjectName(QStringLiteral("frmSfkDlt_Add"));
    setWindowTitle(def.lineCaption);
    auto *no = new QLineEdit(this);
    no->setObjectName(QStringLiteral("BusinessNoW"));
    SetTextLimit(no, 30);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("edBusinessDate"));  // written by Save, as a date
    m_date->setPlaceholderText(QStringLiteral("yyyy-MM-dd"));
    auto *kind = new QComboBox(this);
    kind->setObjectName(QStringLiteral("RctTypeW"));
    kind->setEditable(true);
    kind->setInsertPolicy(QComboBox::NoInsert);
    kind->setToolTip(QStringLiteral("凭证类型"));
    SetTextLimit(kind, 20);
    auto *able = new TWjNumEdit(this);
    able->setObjectName(def.ableColumn + QLatin1Char('W'));
    SetReadOnlyLook(able);
    auto *done = new TWjNumEdit(this);
    done->setObjectName(def.doneColumn + QLatin1Char('W'));
    auto *now = new TWjNumEdit(this);
    now->setObjectName(def.nowColumn + QLatin1Char('W'));
    auto *remark = new QLineEdit(this);
    remark->setObjectName(QStringLiteral("RemarkW"));
    SetTextLimit(remark, 60);

    auto *grid = new TWjFieldGrid(1);
    grid->Place(this, QStringLiteral("业务单号"), no);
    grid->Place(this, QStringLiteral("业务发生日期"), m_date);
    grid->Place(this, QStringLiteral("凭证类型"), kind);
    grid->Place(this, def.ableCaption, able);
    grid->Place(this, def.doneCaption, done);
    grid->Place(this, def.nowCaption, now);
    grid->Place(this, QStringLiteral("说明"), remark);

    QPushButton *cancel = nullptr;
    LayOutEditor(this, grid, &m_save, &cancel);
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseForm(); });
    SetComboboxItems(this);
    // Filling the options can select an entry, so the selection is cleared and a new line's 凭证类型
    // starts empty.
    kind->setCurrentIndex(-1);
    if (CurCzy)
        CurCzy->SetMyIme(this);
}

void TfrmSfkDlt_Add::FormInit()
{
    // Only an existing line has a date to show; on add, or without a current line, the box keeps
    // its empty text.
    if (IsAdd() || !Line())
        return;
    const QDate d = Line()->FieldByName(QStringLiteral("BusinessDate")).AsDate();
    // An invalid or null stored date shows as blank instead of being formatted.
    m_date->setText(d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

bool TfrmSfkDlt_Add::Save()
{
    const QString text = m_date->text().trimmed();
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // Blank means no date; text that does not parse as yyyy-MM-dd, such as one with slashes or a
    // month 13, stops the save and puts the focus on the box.
    if (!text.isEmpty() && !date.isValid()) {
        Prompter().Warning(QStringLiteral("业务发生日期不是有效的日期！"));
        m_date->setFocus();
        return false;
    }
    // The date reaches the line through Extra, as a QDate or as a null QVariant when blank, not as
    // the typed text.
    Extra.insert(QStringLiteral("BusinessDate"), date.isValid() ? QVariant(date) : QVariant());
    // SubmitForm is reached only after the date has been accepted, so a bad date writes nothing of
    // the line.
    return SubmitForm();
}
