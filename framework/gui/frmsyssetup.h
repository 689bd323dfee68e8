// The setup windows of the framework's small services: option lists ("选项管理",
// TOptions), parameters ("参数设置", TWjPuFlag), number codes ("编号管理", TWjBhgl) and
// common phrases ("常用语设置", TWjCyy). Each edits its service's rows and stores them
// through the service, which checks them.
#pragma once
#include "wjguiglobal.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;
class TOptions;
class TWjBhgl;
class TWjCyy;
class TWjPuFlag;

class WJGUI_EXPORT TfrmOptions : public QDialog
{
    Q_OBJECT
public:
    TfrmOptions(TOptions &options, QWidget *parent = nullptr);
    QListWidget *lbLists;   // the value lists
    QListWidget *lbValues;  // the values of the current list, editable in place
    QPushButton *btnNewList, *btnDelList, *btnAdd, *btnDel, *btnUp, *btnDown, *btnSave, *btnClose;
    void ShowList(const QString &list);
    bool Save();  // false when refused (said)

private:
    void move(int by);
    TOptions &m_options;
    QString m_list;
    bool m_dirty = false;
};

class WJGUI_EXPORT TfrmParams : public QDialog
{
    Q_OBJECT
public:
    TfrmParams(TWjPuFlag &params, QWidget *parent = nullptr);
    QTableWidget *Grid;  // group, name, value (editable), note
    QPushButton *btnSave, *btnClose;
    bool Save();

private:
    TWjPuFlag &m_params;
};

class WJGUI_EXPORT TfrmBhgl : public QDialog
{
    Q_OBJECT
public:
    TfrmBhgl(TWjBhgl &bh, QWidget *parent = nullptr);
    QTableWidget *Grid;  // code, name, prefix, date part, digits, last number, next number
    QPushButton *btnSave, *btnClose;
    void Reload();
    bool Save();

private:
    void updateSample(int row);
    TWjBhgl &m_bh;
};

class WJGUI_EXPORT TfrmCyy : public QDialog
{
    Q_OBJECT
public:
    TfrmCyy(TWjCyy &cyy, QWidget *parent = nullptr);
    QComboBox *cbGroup;  // "全部" and the groups; editable for a new group
    QTableWidget *Grid;  // group, text
    QPushButton *btnAdd, *btnEdit, *btnDelete, *btnClose;
    void Reload();
    void AddPhrase();
    void EditPhrase();
    void DeletePhrase();

private:
    TWjCyy &m_cyy;
};
