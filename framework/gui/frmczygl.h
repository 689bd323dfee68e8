// The session's management windows: operators ("操作员管理"), rights ("权限管理") and
// the operation log ("日志管理"). The rules (who may change whom) are the session's
// (TWjCzy); these windows show its lists and say its refusals.
#pragma once
#include "wjguiglobal.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;
class TWjCzy;
class TWjDBGrid;
class TWjQuery;

// One operator: name (fixed when editing), level, note and, when adding, the password
// typed twice.
class WJGUI_EXPORT TfrmCzyEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmCzyEdit(bool adding, QWidget *parent = nullptr);
    QLineEdit *edName;
    QSpinBox *seLevel;
    QLineEdit *edNote;
    QLineEdit *edPassword1;
    QLineEdit *edPassword2;
    QPushButton *btnOk;

public slots:
    void accept() override;

private:
    bool m_adding;
};

class WJGUI_EXPORT TfrmCzyGl : public QDialog
{
    Q_OBJECT
public:
    TfrmCzyGl(TWjCzy &czy, QWidget *parent = nullptr);
    QTableWidget *Grid;
    QPushButton *btnAdd, *btnEdit, *btnDelete, *btnPassword, *btnClose;
    void Reload();
    QString CurrentName() const;
    void AddOperator();
    void EditOperator();
    void DeleteOperator();
    void ResetPassword();

private:
    TWjCzy &m_czy;
};

class WJGUI_EXPORT TfrmQxGl : public QDialog
{
    Q_OBJECT
public:
    TfrmQxGl(TWjCzy &czy, QWidget *parent = nullptr);
    QListWidget *lbCzy;
    QTreeWidget *tvQx;  // areas with their rights, checkable
    QPushButton *btnAll, *btnNone, *btnSave, *btnClose;
    void ShowOperator(const QString &name);
    void Save();
    QStringList CheckedCodes() const;

private:
    void setAll(bool on);
    TWjCzy &m_czy;
    QString m_shown;
    bool m_dirty = false;
};

class WJGUI_EXPORT TfrmLogView : public QDialog
{
    Q_OBJECT
public:
    TfrmLogView(TWjCzy &czy, QWidget *parent = nullptr);
    ~TfrmLogView() override;
    QDateEdit *deFrom, *deTo;
    QComboBox *cbCzy;  // first entry "全部操作员"
    QPushButton *btnQuery, *btnExport, *btnClose;
    TWjDBGrid *Grid;
    TWjQuery *Query() const { return m_query; }
    void Find();

private:
    TWjCzy &m_czy;
    TWjQuery *m_query;
};
