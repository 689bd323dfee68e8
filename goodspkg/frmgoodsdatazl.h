// TfrmGoodsDataZl ("商品定义"): cleans up goods entered twice under one name.
//
// Left, the names more than one goods holds ("商品名称", "重复数量"); moving onto a name
// lists its goods in the memo ("ID:" key "  No:" number). "整理" merges the goods whose
// key is typed under "合并商品ID：" into the one under "保留商品ID：" (after a question;
// the rule is WjGoodsData::Merge: one transaction, keys checked, every reference moved)
// and reads the list again; "重新整理" lists the repeated names within the type picked
// above the memo (and its sub-types). RunGoods_DataZl shows it modally.
#pragma once
#include "goodspkgglobal.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TWjBx_GoodType;
class TWjDBGrid;
class TWjQuery;
class TWjTreeCombo;

class GOODSPKG_EXPORT TfrmGoodsDataZl : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGoodsDataZl(QWidget *parent = nullptr);

    // "整理": true when the goods were merged.
    bool Merge();
    // "重新整理": false when no type is picked.
    bool ListByType();
    void TypePicked();

    TWjQuery *Duplicates() const { return m_dups; }
    TWjDBGrid *Grid() const { return m_grid; }
    TWjTreeCombo *cbType;
    QPlainTextEdit *mmGoods;
    QLineEdit *edKeep, *edMerge;
    QPushButton *btnMerge, *btnByType, *btnClose;

private:
    void reload();
    void showGoods();
    TWjQuery *m_dups;
    TWjDBGrid *m_grid;
    TWjBx_GoodType *m_types;
    QStringList m_typeKeys;  // the picked type and its sub-types
    QString m_sql;           // the list's statement in force
};

GOODSPKG_EXPORT void RunGoods_DataZl(QWidget *parent = nullptr);
