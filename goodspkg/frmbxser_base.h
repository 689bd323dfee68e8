// TfrmBxSer_Base: what both goods search windows are made of, the documents' multi-select
// search (TfrmBxSer_Mui_Tv) and the counter's (TfrmBxSer_Mui_Tv_Pos).
//
//   search panel   search item (the caption's at opening; the counter hides it), field,
//                  operator, value ("检索值输入域（输入关键字）"), date range joined by "至"
//                  (shown for date fields), "模糊", "查找". "查找", or typing a value that
//                  is not blank, sets the caption to the search item and runs the list
//                  search of ".\sys\Mainsearch.ini" over the goods list; Down in the value
//                  moves to the goods list.
//   type tree      TWjBx_GoodType's tree; a click lists the goods of the type and every
//                  type below it (keys depth first) from TypeView(); errors keep the list.
//   goods list     Enter or a double-click picks the current goods (PickGoods); for
//                  operator levels up to 2 a "设置..." menu opens the grid-format tool.
//   selected list  the lines chosen so far, over a dataset the window names.
//   "确定[&S]"     result true unless the goods list is empty; "取消[&C]" false.
//
// A window builds its own entry inputs into Right() (below the goods list) or beside it,
// then calls Open(), which runs the opening steps in order: the operator's input method,
// the value lists of ".\sys\wjoptions.ini", character limits, the type tree, the search,
// the layout menus, the search item named like the caption, the column layouts (caption +
// "_查", "多选_" + list name; unreadable ones ignored), the selected lines, the goods list.
#pragma once
#include "goodspkgglobal.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TDBAction;
class TWjBx_GoodType;
class TWjDBGrid;
class TWjQuery;
class TWjSearch;

class GOODSPKG_EXPORT TfrmBxSer_Base : public QDialog
{
    Q_OBJECT
public:
    // `db`: the connection of the goods list; `listName` names the selected list's layout.
    TfrmBxSer_Base(TDBAction &db, const QString &caption, const QString &listName, QWidget *parent = nullptr);

    // Search panel
    QComboBox *cbSource, *cbField, *cbOper;
    QLineEdit *edValue;
    QDateEdit *edFrom, *edTo;
    QCheckBox *chkFuzzy;
    QPushButton *btnFind;
    // Types, goods, chosen lines, the closing buttons
    QTreeWidget *tvType;
    TWjDBGrid *dbgGoods, *dbgSelected;
    QPushButton *btnOk, *btnCancel;

    TWjQuery *Goods() const { return m_goods; }
    bool Result() const { return m_result; }
    QString GoodsFmt() const;     // the goods list's layout name: caption + "_查"
    QString SelectedFmt() const;  // the selected list's: "多选_" + list name
    QString TypeKeys() const { return m_typeKeys; }  // of the last type click
    QString ParentTypeId() const { return m_parentType; }
    QString TypeId() const { return m_typeId; }

    void Find();                              // "查找"
    void TypeClicked(QTreeWidgetItem *item);
    virtual void PickGoods() = 0;             // Enter or double-click on the goods list

protected:
    QSplitter *Split() const { return m_split; }  // the type tree, then what the window adds
    QWidget *Right() const { return m_right; }    // the goods list, then the window's inputs
    QVBoxLayout *RightLayout() const { return m_rightLayout; }
    QHBoxLayout *BottomLayout() const { return m_bottom; }  // before "确定[&S]" and "取消[&C]"
    TDBAction &Db() const { return m_db; }
    // The view a type click lists the goods from.
    virtual QString TypeView() const;
    // The "设置..." menu of the grid-format tool on `grid` (operator levels up to 2).
    void LayoutMenu(TWjDBGrid *grid, const QString &fmt);
    // The opening steps (see above); `selected` is the selected list's dataset.
    void Open(TWjQuery *selected, const QString &goodsSql);
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TDBAction &m_db;
    QString m_listName;
    TWjQuery *m_goods;
    TWjSearch *m_search;
    TWjBx_GoodType *m_types;
    QLabel *m_to;
    QSplitter *m_split;
    QWidget *m_right;
    QVBoxLayout *m_rightLayout;
    QHBoxLayout *m_bottom;
    QString m_typeKeys, m_parentType, m_typeId;
    bool m_result = false;
};
