/*
 * Puts the goods type tree into a QTreeWidget and forwards goods numbering to TWjGoodTypeData.
 * WjFillTree turns the flat rows ReadTree returns into items; the numbering calls are thin
 * wrappers.
 */
#include "wjbx_goodtype.h"
#include "wjgoodtypedata.h"

#include <QTreeWidget>

void WjFillTree(QTreeWidget *tree, const QString &table, const QString &textField)
{
    // A null tree returns before any query runs.
    if (!tree)
        return;
    const QList<TWjTreeRow> rows = TWjGoodTypeData::ReadTree(table, textField);
    tree->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const TWjTreeRow &r : rows) {
        // ReadTree lists every parent before its children, so items[r.parent] already exists when
        // a child is built.
        auto *node = r.parent < 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(items[r.parent]);
        node->setText(0, r.text);
        node->setData(0, Qt::UserRole, QString::number(r.id));
        items.append(node);
    }
}

TWjBx_GoodType::TWjBx_GoodType(QObject *parent) : QObject(parent) {}

void TWjBx_GoodType::GetTreeData()
{
    WjFillTree(WjTvTmp, QStringLiteral("Jb_GoodsType"), QStringLiteral("TypeName"));
}

QString TWjBx_GoodType::GetTvId() const
{
    const QTreeWidgetItem *it = WjTvTmp ? WjTvTmp->currentItem() : nullptr;
    // The key comes back as text because the node's MeId was stored as a string.
    return it ? it->data(0, Qt::UserRole).toString() : QStringLiteral("0");
}

QString TWjBx_GoodType::GetZeroNumber(int width, qint64 number)
{
    return TWjGoodTypeData::GetZeroNumber(width, number);
}

QString TWjBx_GoodType::DoOfGoodsNo(const QString &flag, const QString &typeKey)
{
    return TWjGoodTypeData::DoOfGoodsNo(flag, typeKey);
}

void TWjBx_GoodType::UpdateGoodsNo(const QString &typeKey)
{
    TWjGoodTypeData::UpdateGoodsNo(typeKey);
}
