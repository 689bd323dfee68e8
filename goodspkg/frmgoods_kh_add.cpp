/*
 * Edits one Jb_Goods_Kh record: a goods that an object defines, with a default sale price and an
 * open price for each of three units. FormShow fills the hidden key and object fields and, for an
 * existing record, the goods' name and units. PickGoods replaces the goods through a TWjSerGen
 * search over V_Jb_Goods and loads its last sale prices. Save refuses an empty goods, or a goods
 * already defined for the same object, before calling Submit. Each default price is copied into
 * its unit's open price when editing of that price finishes, and again after every search.
 */
#include "frmgoods_kh_add.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjinputs.h"
#include "wjprompter.h"
#include "wjsearch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Fills the %1 of a name pattern with the unit number, e.g. col("dPrice%1_KdW", 2) gives
// "dPrice2_KdW".
QString col(const char *name, int unit) { return QString::fromLatin1(name).arg(unit); }
// A column of the picked row; the server database gives column names in lower case.
QVariant pickedValue(const QVariantMap &row, const QString &column)
{
    // Returns the first key that matches regardless of case. With no match the QVariant is
    // invalid, so toString() on it gives an empty text.
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}
} // namespace

TfrmGoods_Kh_Add::TfrmGoods_Kh_Add(QWidget *parent) : TWjForm_Jb(parent)
{
    setObjectName(QStringLiteral("frmGoods_Kh_Add"));
    TableName = QStringLiteral("Jb_Goods_Kh");
    KeyField = QStringLiteral("Jb_Goods_Kh_Id");

    auto *grid = new QGridLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edName_No"));
    // Read-only: the goods can only be chosen through the 查询 button, which sets GoodsId_Kh
    // together with the name.
    m_name->setReadOnly(true);
    m_query = new QPushButton(QStringLiteral("查询"), this);
    m_query->setObjectName(QStringLiteral("btnQuery"));
    m_query->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("商品资料："), this), 0, 0, Qt::AlignRight);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(m_query, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("默认售价："), this), 1, 0, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("开单价："), this), 2, 0, Qt::AlignRight);
    for (int u = 1; u <= 3; ++u) {
        auto *p = new TWjNumEdit(this);
        // Input names end in W, and the Rule calls name the same columns without that W; the
        // hidden inputs below derive their rule names by chopping it.
        p->setObjectName(col("dPrice%1W", u));
        p->setText(QStringLiteral("0"));
        auto *k = new TWjNumEdit(this);
        k->setObjectName(col("dPrice%1_KdW", u));
        k->setText(QStringLiteral("0"));
        // The goods' unit names, beside the prices (not columns of the row).
        auto *unit = new QLabel(this);
        unit->setObjectName(col("lbUnit%1", u));
        m_price[u - 1] = p;
        m_kd[u - 1] = k;
        m_unit[u - 1] = unit;
        Rule(col("dPrice%1", u), QStringLiteral("默认售价%1").arg(u));
        Rule(col("dPrice%1_Kd", u), QStringLiteral("开单价%1").arg(u));
        auto *cell = new QHBoxLayout;
        cell->addWidget(p);
        cell->addWidget(unit);
        grid->addLayout(cell, 1, u);
        grid->addWidget(k, 2, u);
        // Finishing an edit of a default price overwrites the open price of the same unit, so an
        // open price typed earlier for that unit is lost.
        connect(p, &QLineEdit::editingFinished, this, [this, u] { copyPrice(u); });
    }
    // The key, goods and object fields have no visible input; FormShow and PickGoods fill them
    // through SetValue.
    for (const char *hidden : {"Jb_Goods_Kh_IdW", "GoodsId_KhW", "ObjTypeW", "ObjIdW"}) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(hidden));
        e->hide();
        Rule(QLatin1String(hidden).chopped(1), QLatin1String(hidden).chopped(1), 0, false, TSQLControl::Integer);
    }
    Rule(QStringLiteral("GoodsId_Kh"), QStringLiteral("商品资料"), 0, true, TSQLControl::Integer);

    LayOutEditor(this, grid, &m_save, &m_cancel);
    connect(m_query, &QPushButton::clicked, this, [this] { PickGoods(); });
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGoods_Kh_Add::FormShow()
{
    // Stored before any pick, so that Save can tell whether the goods was changed during this
    // edit.
    m_shownGoods = Value(QStringLiteral("GoodsId_Kh"));
    // ObjType is 1 only when the window title is "客户商品定义"; any other title gives 0.
    SetValue(QStringLiteral("ObjType"), windowTitle() == QStringLiteral("客户商品定义") ? QStringLiteral("1") : QStringLiteral("0"));
    SetValue(KeyField, Entity()->KeyValue);
    if (IsAdd()) {
        // A new record takes its object from the entity's InitValue. Its goods, name and units
        // stay empty until PickGoods.
        SetValue(QStringLiteral("ObjId"), Entity()->InitValue);
        return;
    }
    // The goods shown, with its units (which price inputs apply).
    TWjQuery g;
    CurDBAction->SelectTable(QStringLiteral("select Name_No,Unit1,Unit2,Unit3 from V_Jb_Goods where Goods_Id=")
                                 + WjSql::CheckInteger(m_shownGoods),
                             g);
    // If the goods id is not found, the name, the units and the enabled state of the inputs stay
    // as the constructor left them.
    if (g.IsEmpty())
        return;
    m_name->setText(g.FieldByName(QStringLiteral("Name_No")).AsString());
    for (int u = 1; u <= 3; ++u) {
        const QString unit = g.FieldByName(col("Unit%1", u)).AsString().trimmed();
        m_unit[u - 1]->setText(unit);
        // Unit 1 always takes a price; units 2 and 3 take one only when the goods names them. The
        // open-price inputs stay enabled either way.
        m_price[u - 1]->setEnabled(u == 1 || !unit.isEmpty());
    }
}

void TfrmGoods_Kh_Add::copyPrice(int unit)
{
    m_kd[unit - 1]->setText(m_price[unit - 1]->text());
}

bool TfrmGoods_Kh_Add::PickGoods()
{
    // The prices are zeroed first, and copyPrice runs after the search either way. So cancelling
    // the search also sets every default and open price to 0, while the goods stays as it was.
    for (TWjNumEdit *p : m_price)
        p->setText(QStringLiteral("0"));
    TWjSerGen ser(QStringLiteral("商品属性"), QStringLiteral("select * from V_Jb_Goods"),
                  {QStringLiteral("GoodsName"), QStringLiteral("GoodsNo"), QStringLiteral("PyNo")},
                  {{QStringLiteral("GoodsNo"), QStringLiteral("商品编码")}, {QStringLiteral("GoodsName"), QStringLiteral("商品名称")},
                   {QStringLiteral("Depart"), QStringLiteral("规格")}, {QStringLiteral("Unit1"), QStringLiteral("单位")}},
                  this);
    const bool picked = ser.Execute();
    if (picked) {
        const QVariantMap &v = ser.Values;
        m_name->setText(pickedValue(v, QStringLiteral("Name_No")).toString());
        SetValue(QStringLiteral("GoodsId_Kh"), pickedValue(v, QStringLiteral("Goods_Id")).toString());
        for (int u = 1; u <= 3; ++u) {
            const QString unit = pickedValue(v, col("Unit%1", u)).toString().trimmed();
            m_unit[u - 1]->setText(unit);
            const bool defined = u == 1 || !unit.isEmpty();
            m_price[u - 1]->setEnabled(defined);
            if (defined)
                m_price[u - 1]->setText(Currency::FromVariant(pickedValue(v, col("LastSa_Price%1", u))).ToString());
        }
    }
    for (int u = 1; u <= 3; ++u)
        copyPrice(u);
    return picked;
}

bool TfrmGoods_Kh_Add::Save()
{
    const QString goods = Value(QStringLiteral("GoodsId_Kh")).trimmed();
    if (goods.isEmpty()) {
        Prompter().Warning(QStringLiteral("请选择商品资料！"));
        m_query->setFocus();
        return false;
    }
    // The duplicate check runs for every new record, but for an edited record only when its goods
    // changed, so saving an unchanged record cannot find itself.
    if (IsAdd() || goods != m_shownGoods) {
        TWjQuery dup;
        CurDBAction->SelectTable(QStringLiteral("select * from Jb_Goods_Kh where ObjType=%1 and ObjId=%2 and GoodsId_Kh=%3")
                                     .arg(WjSql::CheckInteger(Value(QStringLiteral("ObjType"))),
                                          WjSql::CheckInteger(Value(QStringLiteral("ObjId"))), WjSql::CheckInteger(goods)),
                                 dup);
        if (!dup.IsEmpty()) {
            Prompter().Warning(QStringLiteral("该客户已经定义了该商品资料！"));
            return false;
        }
    }
    Entity()->DisplayName = goods;
    // A failed Submit keeps the window open with the inputs as typed.
    if (!Submit())
        return false;
    accept();
    return true;
}
