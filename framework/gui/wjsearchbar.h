// TWjSearchBar: the search bar of the list windows, one widget owning its inputs.
//
//   [field ▾][operator ▾][value…… | date 至 date][查找][>>] [ ]明细资料 [ ]模糊   共〖n〗
//
// The hidden source box holds the search items of ".\Sys\MainSearch.ini" section
// "数据库定义"; SelectItem picks one and loads its fields (in the user's order: the field
// box's menu "查询项顺序设置" edits it). The value box gives way to a date range for date
// fields. Enter in the value box searches, Down asks for the grid (GridWanted). ">>"
// asks for several conditions at once. With SearchOnType the list is searched at each
// keystroke that leaves a non-blank value. The counter shows the list's row count after
// every opening of the list.
#pragma once
#include "wjguiglobal.h"
#include "wjsearch.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TWjQuery;

class WJGUI_EXPORT TWjSearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit TWjSearchBar(QWidget *parent = nullptr);

    // The list the search fills (its count goes to the counter whenever it opens).
    void SetDataSet(TWjQuery *ds);
    TWjSearch *Search() const { return m_search; }
    bool SelectItem(const QString &item);  // false when the search file has no such item
    QString CurrentItem() const;

    // Runs the search with the bar's condition ("查找", Enter); false when it did not run.
    bool Find();
    // Several conditions through the ">>" dialog; false when cancelled or refused.
    bool FindMore();
    void ShowOrderEditor();  // "查询项顺序设置"

    bool SearchOnType = false;
    // The "明细资料" box: hidden by default.
    void SetDetailBoxVisible(bool visible);
    void SetDetailChecked(bool checked);
    bool DetailChecked() const;
    void SetMoreVisible(bool visible);  // ">>"

    QComboBox *SourceBox() const { return m_source; }
    QComboBox *FieldBox() const { return m_field; }
    QComboBox *OperatorBox() const { return m_op; }
    QLineEdit *ValueBox() const { return m_value; }
    QDateEdit *FromBox() const { return m_from; }
    QDateEdit *ToBox() const { return m_to; }
    QCheckBox *FuzzyBox() const { return m_fuzzy; }
    QCheckBox *DetailBox() const { return m_detail; }
    QPushButton *FindButton() const { return m_find; }
    QPushButton *MoreButton() const { return m_more; }
    QLabel *Counter() const { return m_counter; }

signals:
    void Searched();              // a search ran (the list holds its result)
    void GridWanted();            // Down in the value box
    void DetailToggled(bool on);  // "明细资料" ticked or cleared

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void showCount();
    TWjSearch *m_search;
    TWjQuery *m_ds = nullptr;
    QComboBox *m_source, *m_field, *m_op;
    QLineEdit *m_value;
    QDateEdit *m_from, *m_to;
    QLabel *m_to_label;
    QPushButton *m_find, *m_more;
    QCheckBox *m_detail, *m_fuzzy;
    QLabel *m_counter;
};

// The ">>" dialog: several conditions over one search item's fields, all of which a row
// must meet. Each line: field, operator, value (or a date range).
class WJGUI_EXPORT TWjSearchMore : public QDialog
{
    Q_OBJECT
public:
    TWjSearchMore(const TWjSearchDef &def, QWidget *parent = nullptr);
    void AddCondition();
    void RemoveCondition();
    QList<TWjSearchCondition> Conditions() const;
    QTableWidget *Table() const { return m_table; }

private:
    void fieldChanged(int row);
    const TWjSearchDef &m_def;
    QTableWidget *m_table;
    QCheckBox *m_fuzzy;
};

// "查询项顺序设置": the order in which an item's search fields are offered.
class WJGUI_EXPORT TWjSearchOrder : public QDialog
{
    Q_OBJECT
public:
    TWjSearchOrder(const TWjSearchDef &def, QWidget *parent = nullptr);
    void Move(int row, int delta);
    QStringList Columns() const;  // in the chosen order
    class QListWidget *List() const { return m_list; }

private:
    QListWidget *m_list;
};
