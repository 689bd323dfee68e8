// The data administration windows of the main window's menus: "数据删除"
// (TfrmDataDelete), "提醒资料" (TfrmWarnData), "导入数据" (TfrmDataImport), "数据管理"
// (TfrmDataManage), "管理工具" (TfrmSysTool), and the backup and restore runs with their
// progress. The work itself is in dataadmin.h and the framework's TBackupFile.
#pragma once
#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TBackupFile;
class TWjDBGrid;
class TWjImport;
class TWjQuery;

class TfrmDataDelete : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDataDelete(QWidget *parent = nullptr);
    QDateEdit *deFrom, *deTo;
    QTableWidget *Grid;    // kind (checkable), finished, not finished
    QCheckBox *cbOpen;     // "同时删除未审核（未完成）的单据"
    QPushButton *btnCount, *btnDelete, *btnClose;
    void Count();
    // Asks twice, deletes in one transaction, logs; false when nothing was deleted.
    bool DeleteNow();
};

class TfrmWarnData : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWarnData(QWidget *parent = nullptr, const QDate &today = QDate::currentDate());
    ~TfrmWarnData() override;
    QLabel *lbSummary;
    QTabWidget *Pages;
    TWjDBGrid *gridExpiry, *gridLevel;
    QPushButton *btnRefresh, *btnExport, *btnClose;
    int ExpiryCount() const { return m_expiry; }
    int LevelCount() const { return m_level; }
    void Refresh();

private:
    QDate m_today;
    TWjQuery *m_qExpiry, *m_qLevel;
    int m_expiry = 0, m_level = 0;
};

class TfrmDataImport : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDataImport(QWidget *parent = nullptr);
    ~TfrmDataImport() override;
    QComboBox *cbTarget;
    QPushButton *btnOpen, *btnImport, *btnClose;
    QLabel *lbFile, *lbSummary;
    QTableWidget *Preview;   // line, status, the fields
    QListWidget *lbErrors;   // "第N行：..." for every row with errors
    // Reads and checks the file (also what "选择文件" does after the dialog).
    bool LoadFile(const QString &file);
    // Asks, then stores the rows without errors; returns how many were stored.
    int ImportNow();

private:
    void showRows();
    std::unique_ptr<TWjImport> m_import;
};

class TfrmDataManage : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDataManage(QWidget *parent = nullptr);
    QTableWidget *Grid;  // data, rows
    QPushButton *btnClear, *btnClose;
    void Reload();
    // "清空业务数据": asks, wants the typed confirmation, clears in one transaction.
    bool ClearNow();
};

class TfrmSysTool : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSysTool(QWidget *parent = nullptr);
    QLabel *lbInfo;
    QPushButton *btnCheck, *btnCompact, *btnClose;
    void Check();
    void Compact();
};

namespace WjBackupRun {
// "资料备份": asks for the file, backs up with a progress window, logs it. True when done.
bool Backup(QWidget *parent, TBackupFile &backup);
// "资料恢复": asks for the file, checks it, asks, keeps the current data aside in the
// program's "backup" folder, restores with a progress window, brings the schema up to
// date and logs it. `beforeRestore` runs once the user has said yes, before the data
// are replaced. True when the data were replaced.
bool Restore(QWidget *parent, TBackupFile &backup, const std::function<void()> &beforeRestore = {});
// The file the current data are kept in before a restore.
QString AsideFile();
} // namespace WjBackupRun
