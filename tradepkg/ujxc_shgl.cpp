/*
 * Runs the delivery record dialog, which ties one Yw_Shgl row to an audited sale and shows that
 * sale's lines. The sale is chosen by typing its number (SaleNumberLeft) or through 查询 (PickSale);
 * both check it through WjJxcRule and then call fill, which writes the client fields and the
 * hidden sale key. Any change to the key reloads m_lines through saleKeyChanged, and clearSale
 * empties only the key. m_changed, m_openNumber and m_openKey let an edited record keep its own
 * sale without a new check, and Save checks again inside a transaction before it writes.
 */
#include "ujxc_shgl.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjinputs.h"
#include "wjjxcrule_bx.h"
#include "wjprompter.h"
#include "wjsearch.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using WjJxcRule::TDeliverySale;

TfrmJxc_Shgl::TfrmJxc_Shgl(QWidget *parent) : TWjForm_Jb(parent), m_lines(new TWjQuery(this))
{
    setObjectName(QStringLiteral("frmJxc_Shgl"));
    setWindowTitle(QStringLiteral("送货管理"));
    TableName = QStringLiteral("Yw_Shgl");
    KeyField = QStringLiteral("Shgl_ID");
    NumberCode = QStringLiteral("SH_BH");

    using F = TWjFieldDef;
    auto *info = new QWidget(this);
    auto *grid = new TWjFieldGrid(2);
    const QList<QWidget *> in = AddFields(grid, {
        {.column = "Sh_AutoNum", .caption = "送货编号", .kind = F::Display, .length = 30},
        {.column = "SaAutoNum_Shgl", .caption = "销售单号", .length = 30},
        {.column = "Sh_Date", .caption = "送货日期", .kind = F::Date},
        {.column = "Operation", .caption = "开单人", .kind = F::Display, .length = 50},
        {.column = "ClientName", .caption = "客户名称", .kind = F::Display, .length = 100, .span = 0},
        {.column = "Lxdz", .caption = "送货地址", .kind = F::Display, .length = 100, .span = 0},
        {.column = "Lxdh", .caption = "联系电话", .kind = F::Display, .length = 50},
        {.column = "Sh_Jbr", .caption = "送 货 人", .kind = F::Combo, .length = 30, .list = "送货人"},
        {.column = "ReMark", .caption = "备   注", .kind = F::Memo},
        {.column = "Shgl_ID", .kind = F::Hidden},
        {.column = "SaMainId_Shgl", .kind = F::Hidden},
        {.column = "ShFlag", .kind = F::Hidden, .text = "1"},
    });
    m_no = qobject_cast<QLineEdit *>(in.value(0));
    m_saleNo = qobject_cast<QLineEdit *>(in.value(1));
    // The hidden sale key is found by its column name with W appended.
    m_saleKey = findChild<QLineEdit *>(QStringLiteral("SaMainId_ShglW"));
    // 查询 beside the sales number.
    m_pick = new QPushButton(QStringLiteral("查询"), info);
    m_pick->setObjectName(QStringLiteral("btnPick"));
    m_pick->setAutoDefault(false);
    // Swaps the sales number cell for a row holding the field and 查询, at the same grid position
    // and span; if the field was not found, the layout is left as it is.
    if (QWidget *saleNo = m_saleNo) {
        const int index = grid->indexOf(saleNo);
        int row, col, rs, cs;
        grid->getItemPosition(index, &row, &col, &rs, &cs);
        grid->removeWidget(saleNo);
        auto *box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(saleNo, 1);
        box->addWidget(m_pick);
        grid->addLayout(box, row, col, rs, cs);
    }
    auto *infoLay = new QVBoxLayout(info);
    infoLay->addLayout(grid);
    infoLay->addStretch();

    m_grid = new TWjDBGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgLines"));
    m_grid->SetDataSet(m_lines);
    m_grid->SetColumns({{QStringLiteral("Xh_SaDetail"), QStringLiteral("序"), 40},
                        {QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 160},
                        {QStringLiteral("GoodsNo"), QStringLiteral("商品编码"), 110},
                        {QStringLiteral("Depart"), QStringLiteral("规格"), 100},
                        {QStringLiteral("TNum"), QStringLiteral("数量"), 90},
                        {QStringLiteral("T_Price"), QStringLiteral("金额"), 90}});
    m_grid->SetFooter(QStringLiteral("Xh_SaDetail"), TWjDBGrid::FooterCount);
    m_grid->SetFooter(QStringLiteral("GoodsName"), TWjDBGrid::FooterText, QStringLiteral("合计"));
    m_grid->SetFooter(QStringLiteral("T_Price"), TWjDBGrid::FooterSum);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcShgl"));
    m_pages->addTab(info, QStringLiteral("送货信息"));
    m_pages->addTab(m_grid, QStringLiteral("送货明细"));

    QList<QPushButton *> made;
    auto *buttons = AddButtonRow(this, {{QStringLiteral("保存[&S]"), QStringLiteral("btnSave")},
                                        {QStringLiteral("取消[&C]"), QStringLiteral("btnCancel")}}, &made);
    m_save = made[0];
    m_cancel = made[1];
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_pages, 1);
    lay->addLayout(buttons);

    // textEdited fires only on typing, never on setText, so the text that fill writes does not set
    // m_changed.
    connect(m_saleNo, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    connect(m_saleNo, &QLineEdit::editingFinished, this, &TfrmJxc_Shgl::SaleNumberLeft);
    // textChanged also fires on setText and clear, so fill and clearSale both reload the line
    // grid.
    connect(m_saleKey, &QLineEdit::textChanged, this, &TfrmJxc_Shgl::saleKeyChanged);
    connect(m_pick, &QPushButton::clicked, this, [this] { PickSale(); });
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    new TDosMove(this);
    SetComboboxItems(this);
    resize(620, 400);
}

void TfrmJxc_Shgl::FormShow()
{
    m_changed = false;
    Entity()->SetEdit(m_no);
    // A new record gets today's date, the operator's name (empty when there is no operator) and
    // ShFlag 1, and it skips the edit-only state below.
    if (IsAdd()) {
        SetValue(QStringLiteral("Sh_Date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        SetValue(QStringLiteral("Operation"), CurCzy ? CurCzy->CzyName : QString());
        SetValue(QStringLiteral("ShFlag"), QStringLiteral("1"));
        return;
    }
    // The record keeps the client data it was stored with; the sale's lines show.
    m_openNumber = m_saleNo->text().trimmed();
    m_openKey = m_saleKey->text().trimmed();
    saleKeyChanged(m_openKey);
}

void TfrmJxc_Shgl::fill(const TDeliverySale &sale)
{
    SetValue(QStringLiteral("ClientName"), sale.client);
    SetValue(QStringLiteral("Lxdz"), sale.address);
    SetValue(QStringLiteral("Lxdh"), sale.phone);
    m_saleNo->setText(sale.number);
    m_saleKey->setText(sale.key);
    // Marks the number as checked, so a later Save does not look it up again.
    m_changed = false;
}

void TfrmJxc_Shgl::clearSale()
{
    // Only the hidden key is cleared, while the typed number stays visible; Save refuses a record
    // whose key is empty.
    m_saleKey->clear();
}

void TfrmJxc_Shgl::SaleNumberLeft()
{
    const QString n = m_saleNo->text().trimmed();
    if (n.isEmpty())
        return;
    TDBAction &db = *CurDBAction;
    // For example, a record that opened with S001 and has S001 typed again is not new, but S002 is
    // new and gets the delivery check.
    const bool isNew = IsAdd() || n != m_openNumber;
    const bool changed = m_changed;
    // Reset before the checks, so a number that fails is not checked again by Save.
    m_changed = false;  // checked now, whatever the outcome
    if (isNew) {
        if (WjJxcRule::NumberDelivered(db, n, Value(QStringLiteral("Shgl_ID")))) {
            clearSale();
            Prompter().Warning(WjJxcRule::DeliveredText());
            return;
        }
    } else if (!changed) {
        return;  // the number it opened with, untouched
    }
    const TDeliverySale sale = WjJxcRule::AuditedSaleByNumber(db, n);
    if (!sale.found) {
        clearSale();
        Prompter().Warning(WjJxcRule::NotAuditedText());
        return;
    }
    fill(sale);
}

QString TfrmJxc_Shgl::PickSql() const
{
    const QString own = Value(QStringLiteral("Shgl_ID")).trimmed();
    // Lists SaFlag 2 sales not linked to any delivery other than this one. A new record uses id 0
    // here, so every existing delivery excludes its sale, while an edited record still sees its
    // own sale.
    return QStringLiteral("select * from V_Yw_SaHead where SaFlag=2 and not exists (select 1 from Yw_Shgl s where "
                          "s.SaMainId_Shgl=V_Yw_SaHead.SaHead_Id and s.Shgl_ID<>%1) order by SaHead_Id desc")
        .arg(own.isEmpty() ? QStringLiteral("0") : WjSql::CheckInteger(own));
}

bool TfrmJxc_Shgl::PickSale()
{
    TWjSerGen pick(QStringLiteral("销售管理"), PickSql(), {QStringLiteral("Sa_AutoNum"), QStringLiteral("ClientName")},
                   {{QStringLiteral("Sa_AutoNum"), QStringLiteral("销售单号")},
                    {QStringLiteral("Sa_Date"), QStringLiteral("销售日期")},
                    {QStringLiteral("ClientName"), QStringLiteral("客户名称")},
                    {QStringLiteral("TPrice"), QStringLiteral("金额")}},
                   this);
    pick.DataSet()->SetConnection(CurDBAction);
    // If the pick is cancelled, nothing on the form changes.
    if (!pick.Execute())
        return false;
    // The picked row (column names compare without case: the server database gives them
    // in lower case).
    const QString key = pick.DataSet()->FieldByName(QStringLiteral("SaHead_Id")).AsString();
    TDBAction &db = *CurDBAction;
    // Read again: another workstation may have delivered or un-audited it meanwhile.
    if (WjJxcRule::SaleDelivered(db, key, Value(QStringLiteral("Shgl_ID")))) {
        clearSale();
        Prompter().Warning(WjJxcRule::DeliveredText());
        return false;
    }
    const TDeliverySale sale = WjJxcRule::AuditedSaleByKey(db, key);
    if (!sale.found) {
        clearSale();
        Prompter().Warning(WjJxcRule::NotAuditedText());
        return false;
    }
    fill(sale);
    return true;
}

void TfrmJxc_Shgl::saleKeyChanged(const QString &key)
{
    const QString k = key.trimmed();
    if (k.isEmpty()) {
        // With no key the lines are closed. In both cases the grid is rebound and its footer count
        // and sum are recomputed.
        m_lines->Close();
    } else {
        // The quantity names unit 1 always ("0箱5包"), as the view's SaNum does.
        CurDBAction->SelectTable(QStringLiteral("select d.*,d.SaNum as TNum from V_Yw_SaDetail d where d.SaMain_Id=%1 order by d.Xh_SaDetail,d.SaDetail_Id")
                                     .arg(WjSql::CheckInteger(k, QStringLiteral("销售单号"))),
                                 *m_lines);
    }
    m_grid->SetDataSet(m_lines);
    m_grid->RefreshFooter();
}

bool TfrmJxc_Shgl::Save()
{
    // A number typed but not yet checked (saved by its shortcut) is checked first.
    if (m_changed)
        SaleNumberLeft();
    // A number that failed the check above went through clearSale, so this empty key catches it as
    // well.
    if (m_saleKey->text().trimmed().isEmpty()) {
        Prompter().Warning(QStringLiteral("销售单号不合法！"));
        m_pages->setCurrentIndex(0);
        m_saleNo->setFocus();
        return false;
    }
    if (!CheckInputs())
        return false;
    TDBAction &db = *CurDBAction;
    const QString sale = m_saleKey->text().trimmed();
    QString refusal;
    try {
        TWjTransaction tr(db);
        // The last argument is true unless this is an edit that still holds the sale it opened
        // with. An empty refusal allows the write; otherwise the transaction ends without a
        // commit.
        refusal = WjJxcRule::DeliveryRefusal(db, sale, Value(QStringLiteral("Shgl_ID")), IsAdd() || sale != m_openKey);
        if (refusal.isEmpty()) {
            WriteRow();
            tr.Commit();
        }
    } catch (const std::exception &e) {
        ReportError(e);
        return false;
    }
    if (!refusal.isEmpty()) {
        // Said after the rollback; the sale must be chosen again.
        clearSale();
        Prompter().Warning(refusal);
        m_saleNo->setFocus();
        return false;
    }
    // Closes the dialog as accepted only after a commit.
    accept();
    return true;
}
