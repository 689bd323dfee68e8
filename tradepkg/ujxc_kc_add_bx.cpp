/*
 * Dialog for one stock row of Yw_KcData: goods type, then goods, batch, expiry date and the
 * quantities per unit. Choosing a type loads that type's goods; choosing a goods shows its unit
 * names and resets the quantities. Editing a stored row shows its values with those signals
 * blocked, so the stored quantities stay. Save refuses a second row for the same goods and batch
 * unless the user agrees to overwrite it. The check and the write run inside one transaction that
 * locks the goods, and the whole attempt is repeated at most three times when another workstation
 * changes the matching row.
 */
#include "ujxc_kc_add_bx.h"
#include "wjbx_goods.h"
#include "wjbx_goodtype.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjinputs.h"
#include "wjjxcrule_bx.h"
#include "wjprompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The date that stands for "no expiry date".
const QDate kNoDate(1900, 1, 1);
const char *const kAsk = "库存已存在该资料，您是否将其更新为当前库存量？";
}

TfrmJxcKc_Add_Bx::TfrmJxcKc_Add_Bx(QWidget *parent) : TWjForm_Jb(parent), m_goodsList(new TWjQuery(this))
{
    setObjectName(QStringLiteral("frmJxcKc_Add_Bx"));
    setWindowTitle(QStringLiteral("库存资料"));
    TableName = QStringLiteral("Yw_KcData");
    KeyField = QStringLiteral("KcData_Id");

    auto *grid = new TWjFieldGrid(2);
    m_type = new TWjTreeCombo(this);
    m_type->setObjectName(QStringLiteral("cbType"));
    m_type->setMinimumWidth(180);
    grid->Place(this, QStringLiteral("分    类"), m_type);
    // The tree's click writes the type key here, and its textChanged drives TypeChosen; code that
    // sets it while its signals are blocked skips that reload.
    m_typeId = new QLineEdit(this);  // the chosen type's key (not a column)
    m_typeId->setObjectName(QStringLiteral("edTypeId"));
    m_typeId->hide();

    m_goods = new TWjLookupCombo(this);
    m_goods->setObjectName(QStringLiteral("GoodsId_KcW"));
    m_goods->setMinimumWidth(240);
    m_goods->SetReadOnly(true);  // until a type is chosen
    grid->Place(this, QStringLiteral("货品名称"), m_goods);
    // The goods column is registered as required and integer.
    Rule(QStringLiteral("GoodsId_Kc"), QStringLiteral("商品资料"), 0, true, TSQLControl::Integer);

    m_pc = new QComboBox(this);
    m_pc->setObjectName(QStringLiteral("PcW"));
    m_pc->setEditable(true);
    m_pc->setInsertPolicy(QComboBox::NoInsert);
    m_pc->setToolTip(QStringLiteral("货品产地"));
    m_pc->lineEdit()->setMaxLength(20);
    grid->Place(this, QStringLiteral("批次"), m_pc);
    Rule(QStringLiteral("Pc"), QStringLiteral("批次"), 20);

    m_yx = new QDateEdit(this);
    m_yx->setObjectName(QStringLiteral("dtYx"));
    m_yx->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_yx->setCalendarPopup(true);
    m_yx->setMinimumDate(kNoDate);
    m_yx->setSpecialValueText(QStringLiteral(" "));  // no expiry date
    m_yx->setDate(kNoDate);
    grid->Place(this, QStringLiteral("有效期"), m_yx);
    // Save writes this hidden input from the picker, because the picker's minimum date stands for
    // no date.
    m_yxText = new QLineEdit(this);  // the column: blank when the picker shows no date
    m_yxText->setObjectName(QStringLiteral("Yx_DateW"));
    m_yxText->hide();
    Rule(QStringLiteral("Yx_Date"), QStringLiteral("有效期"), 0, false, TSQLControl::Date);

    auto *qty = new QGridLayout;
    qty->addWidget(new QLabel(QStringLiteral("库存量"), this), 0, 0, Qt::AlignRight);
    const char *captions[3] = {"库存数量", "库存数量2", "库存数量3"};
    for (int u = 0; u < 3; ++u) {
        m_num[u] = new QLineEdit(QStringLiteral("0"), this);
        m_num[u]->setObjectName(QStringLiteral("KcNum_Unit%1W").arg(u + 1));
        m_num[u]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_unit[u] = new QLabel(QStringLiteral("单位%1").arg(u + 1), this);
        m_unit[u]->setObjectName(QStringLiteral("lbUnit%1").arg(u + 1));
        m_unit[u]->setMinimumWidth(40);
        qty->addWidget(m_num[u], 0, 1 + u * 2);
        qty->addWidget(m_unit[u], 0, 2 + u * 2);
        // Only the unit 1 quantity is required; all three are integers.
        Rule(QStringLiteral("KcNum_Unit%1").arg(u + 1), QString::fromUtf8(captions[u]), 0, u == 0, TSQLControl::Integer);
    }
    auto *key = new QLineEdit(this);
    key->setObjectName(QStringLiteral("KcData_IdW"));
    key->hide();
    Rule(QStringLiteral("KcData_Id"), QStringLiteral("KcData_Id"), 0, false, TSQLControl::Integer);

    auto *note = new QLabel(QStringLiteral("注意：请先选择商品分类！"), this);
    note->setObjectName(QStringLiteral("lbNote"));
    note->setStyleSheet(QStringLiteral("color: blue;"));

    QList<QPushButton *> made;
    auto *buttons = AddButtonRow(this, {{QStringLiteral("保存[&S]"), QStringLiteral("btnSave")},
                                        {QStringLiteral("取消[&C]"), QStringLiteral("btnCancel")}}, &made);
    m_save = made[0];
    m_cancel = made[1];
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(qty);
    lay->addWidget(note);
    lay->addStretch();
    lay->addLayout(buttons);

    connect(m_type, &TWjTreeCombo::TreeClicked, this, [this](const QVariant &id) { m_typeId->setText(id.toString()); });
    connect(m_typeId, &QLineEdit::textChanged, this, &TfrmJxcKc_Add_Bx::TypeChosen);
    connect(m_type, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_goods->SetReadOnly(t.isEmpty()); });
    connect(m_goods, &TWjLookupCombo::KeyChanged, this, [this] { GoodsChosen(); });
    connect(m_goods, &TWjLookupCombo::NewClicked, this, [this] { EditGoods(0); });
    connect(m_goods, &TWjLookupCombo::EditClicked, this, [this] { EditGoods(1); });
    new TDosMove(this);
    resize(560, 240);
}

void TfrmJxcKc_Add_Bx::FormShow()
{
    TWjBx_GoodType types;
    // The type tree is refilled on every show, before any stored type is selected in it.
    types.WjTvTmp = m_type->Tree();
    types.GetTreeData();
    if (IsAdd())
        return;
    // The edited row as stored: its goods' type chosen, the goods of that type listed,
    // its units shown over its own quantities.
    TWjQuery row;
    CurDBAction->SelectTable(QStringLiteral("select k.GoodsId_Kc,k.Pc,k.Yx_Date,k.KcNum_Unit1,k.KcNum_Unit2,k.KcNum_Unit3,g.TypeId_Goods "
                                            "from Yw_KcData k left join Jb_Goods g on g.Goods_Id=k.GoodsId_Kc where k.KcData_Id=")
                                 + WjSql::CheckInteger(Entity()->KeyValue),
                             row);
    if (row.IsEmpty())
        return;
    // These stored values are used by Save: they exclude the row from the duplicate search when
    // neither the goods nor the batch has changed, and they add the old goods to the lock list
    // when the goods has changed.
    m_openGoods = row.Fields(0).AsString();
    m_openPc = row.Fields(1).AsString();
    const QString type = row.Fields(6).AsString();
    // The blocker keeps GoodsChosen from firing while the list is filled and the stored goods is
    // set, because it would reset the quantities to 1, 0, 0.
    const QSignalBlocker quiet(m_goods);
    // If the stored type is not in the tree, the type key stays as it was and the goods box keeps
    // its read-only state, but the goods list of that type is still loaded.
    if (m_type->SelectData(type)) {
        const QSignalBlocker same(m_typeId);
        m_typeId->setText(type);
        m_goods->SetReadOnly(false);
    }
    loadGoods(type);
    m_goods->SetKeyValue(m_openGoods);
    m_pc->setCurrentText(m_openPc);
    const QDate stored = row.Fields(2).AsDate();
    // A stored null or invalid date shows as blank.
    m_yx->setDate(stored.isValid() ? stored : kNoDate);
    for (int u = 0; u < 3; ++u)
        m_num[u]->setText(QString::number(row.Fields(3 + u).AsLargeInt()));
    // Unit names follow the stored goods, while the quantities stay the stored ones.
    showUnits(false);
}

void TfrmJxcKc_Add_Bx::TypeChosen(const QString &typeId)
{
    const QString before = m_goods->KeyValue();
    loadGoods(typeId);
    // Only a change of the selected goods, such as a previous goods that is not in the new type,
    // resets the units and quantities.
    if (m_goods->KeyValue() != before)
        showUnits(true);
}

void TfrmJxcKc_Add_Bx::loadGoods(const QString &typeId)
{
    // An empty type becomes 0, so the SQL text stays complete.
    const QString type = WjSql::CheckInteger(typeId.trimmed().isEmpty() ? QStringLiteral("0") : typeId, QStringLiteral("商品分类"));
    // The full rows go to m_goodsList, which EditGoods locates in and hands to the goods editor;
    // the box gets only key and name.
    CurDBAction->SelectTable(QStringLiteral("select * from V_Jb_Goods where TypeId_Goods=%1 order by GoodsNo,Goods_Id").arg(type), *m_goodsList);
    const QSignalBlocker quiet(m_goods);
    m_goods->Fill(QStringLiteral("select Goods_Id,Name_No from V_Jb_Goods where TypeId_Goods=%1 order by GoodsNo,Goods_Id").arg(type));
}

void TfrmJxcKc_Add_Bx::GoodsChosen()
{
    showUnits(true);
}

void TfrmJxcKc_Add_Bx::showUnits(bool resetQuantities)
{
    QString unit[3];
    const QString goods = m_goods->KeyValue();
    if (!goods.isEmpty()) {
        TWjQuery g;
        CurDBAction->SelectTable(QStringLiteral("select Unit1,Unit2,Unit3 from Jb_Goods where Goods_Id=") + WjSql::CheckInteger(goods), g);
        for (int u = 0; u < 3 && !g.IsEmpty(); ++u)
            unit[u] = g.Fields(u).AsString();
    }
    for (int u = 0; u < 3; ++u) {
        // Without a goods, the labels show "单位1" to "单位3"; units 2 and 3 are then disabled because
        // their names are blank.
        m_unit[u]->setText(goods.isEmpty() ? QStringLiteral("单位%1").arg(u + 1) : unit[u]);
        m_num[u]->setEnabled(u == 0 || !unit[u].trimmed().isEmpty());
        // A goods just picked starts at 1, 0, 0; an edited row shows what it holds.
        if (resetQuantities)
            m_num[u]->setText(u == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void TfrmJxcKc_Add_Bx::EditGoods(int action)
{
    const QString before = m_goods->KeyValue();
    // Editing (action 1) needs a current goods that is in the loaded list; otherwise nothing
    // opens. Action 0 adds a new goods.
    if (action == 1 && (before.isEmpty() || !m_goodsList->Locate(QStringLiteral("Goods_Id"), before)))
        return;
    TWjBx_Goods editor;
    editor.SetWjQuery(m_goodsList);
    const QString key = editor.BxGoodsGl(action);
    // An empty key from the editor keeps the goods that was selected before.
    const QString chosen = key.isEmpty() ? before : key;
    // A new goods may belong to another type: the box follows it.
    if (!key.isEmpty()) {
        const QString type = CurDBAction->SelectValue(QStringLiteral("select TypeId_Goods from Jb_Goods where Goods_Id=") + WjSql::CheckInteger(key)).toString();
        // The type key is set with its signals blocked, so TypeChosen does not reload the list;
        // loadGoods below does that once for every path.
        if (type != m_typeId->text() && m_type->SelectData(type)) {
            const QSignalBlocker quiet(m_typeId);
            m_typeId->setText(type);
        }
    }
    loadGoods(m_typeId->text());
    {
        const QSignalBlocker quiet(m_goods);
        m_goods->SetKeyValue(chosen);
    }
    // Quantities restart at 1, 0, 0 only when the selection actually changed.
    showUnits(chosen != before);
}

bool TfrmJxcKc_Add_Bx::Save()
{
    m_goods->Settle();
    // The batch is stored trimmed; the same trimmed value is used in the duplicate search.
    SetValue(QStringLiteral("Pc"), m_pc->currentText().trimmed());
    m_yxText->setText(m_yx->date() <= kNoDate ? QString() : m_yx->date().toString(QStringLiteral("yyyy-MM-dd")));
    if (!CheckInputs())
        return false;
    TDBAction &db = *CurDBAction;
    const qint64 goods = Value(QStringLiteral("GoodsId_Kc")).toLongLong();
    const QString pc = Value(QStringLiteral("Pc"));
    // On edit, the row's own key is passed to the stock-row search and to the overwrite.
    const qint64 own = IsAdd() ? 0 : WjSql::CheckInteger(Entity()->KeyValue).toLongLong();
    qint64 quantity[3];
    for (int u = 0; u < 3; ++u)
        quantity[u] = WjSql::CheckInteger(m_num[u]->text()).toLongLong();
    QList<qint64> locked{goods};
    if (!IsAdd() && m_openGoods.toLongLong() != goods)
        locked << m_openGoods.toLongLong();
    // An edit that keeps its goods and batch skips the duplicate search and rewrites its own row.
    const bool unchanged = !IsAdd() && QString::number(goods) == m_openGoods && pc == m_openPc.trimmed();

    // For example, a first attempt finds row 42 and the user agrees; if row 57 appears before the
    // write, the next attempt asks again, because 57 is not 42. A row the user already agreed to
    // is not asked about twice.
    qint64 agreed = -1;  // the row the user agreed to overwrite
    try {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const qint64 existing = unchanged ? 0 : WjJxcRule::FindStockRow(db, goods, pc, own);
            if (existing > 0 && existing != agreed) {
                // Declining returns before any transaction is opened.
                if (!Prompter().Question(QString::fromUtf8(kAsk)))
                    return false;
                agreed = existing;
            }
            TWjTransaction tr(db);
            WjJxcRule::LockGoods(db, locked);
            // Another workstation may have added or removed the row meanwhile: then
            // look again (and ask again) before anything is written.
            if (!unchanged && WjJxcRule::FindStockRow(db, goods, pc, own) != existing)
                continue;
            if (existing > 0)
                WjJxcRule::OverwriteStockRow(db, existing, quantity, own);
            else
                WriteRow();
            tr.Commit();
            // The dialog closes only after the commit.
            accept();
            return true;
        }
    } catch (const std::exception &e) {
        // Rolled back by now: nothing of the save is stored.
        ReportError(e);
        return false;
    }
    // Reached after three attempts that each saw the matching row change.
    Prompter().Warning(QStringLiteral("该商品的库存资料正被其他工作站修改，请稍后再保存！"));
    return false;
}
