// TfrmMain: ShopMain's main window. The navigation bar on the left; on the right a
// notebook of three pages, "nbPic" (picture, idle and locked), "nbYw" (the work panel
// modules dock into) and "nbHelp" (first-use notes); four status panels below.
#pragma once
#include "modulehost.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QStackedWidget;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QFrame;
class TWjOutlookBar;
class TWjPuFlag;
class TWjBhgl;
class TOptions;
class TWjSoft;
class TWjCyy;
class TBackupFile;
class QAction;

class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The page shown: "nbPic", "nbYw" or "nbHelp".
    QString CurrentPage() const;
    void ShowPage(const QString &name);

    // A click on the navigation item `caption` (also the start item). Errors reach
    // the general error report.
    void ItemClick(const QString &caption);
    void OpenItem(const QString &caption);  // the same, raising errors

    // Status panels 1 and 2 from the session (window creation, operator change).
    void BuildStatusPanels();
    // "更换操作员"
    void ChangeOperator();
    // "软件挂起": the picture page while the lock window is up, the work page after.
    void Lock();
    bool Locked() const { return m_locked; }

    // The menu entries, by their captions ("资料备份", "导入数据[&I]", ...).
    QAction *MenuAction(const QString &caption) const;
    // The system menu's actions. Those with a right code check it first and end with
    // "对不起，您没有权限进行该操作！" when it is refused.
    void ManageTool();          // "管理工具"
    void ShowDelData();         // "数据删除"
    void ShowWarnData();        // "提醒资料"
    void BhglManager();         // "编号管理"
    void EditOptions();         // "选项管理"
    void CyyManager();          // "常用语设置"
    void SetParameterTool();    // "参数设置"
    void SkinSelect();          // "皮肤个性化设置"
    void InitData();            // "数据管理"
    void ShowDataImport();      // "导入数据[&I]"
    void BackupData();          // "资料备份"
    void RestoreData();         // "资料恢复"
    void QuickStart();          // "快速入门"
    void ShowHelp();            // "帮助"
    void ShowAbout();           // "关于"
    void ShowUpdate();          // "系统升级"

    // How the help file is shown: gets the file and the topic; the default starts a CHM
    // viewer of the system and raises the help errors when there is none.
    using THelpViewer = std::function<void(const QString &file, const QString &topic)>;
    static THelpViewer SetHelpViewer(THelpViewer viewer);

    // The idle lock: started when the window is shown, restarted by every key press,
    // click, wheel turn and mouse move anywhere in the program, stopped while locked;
    // when it fires the program locks. An interval of 0 switches it off.
    void SetIdleInterval(int ms);

    TWjBhgl *Bhgl() const { return m_bhgl; }

    TWjModuleHost &Host() { return m_host; }
    TWjOutlookBar *NavBar() const { return m_bar; }
    QWidget *WorkPanel() const;
    QLabel *StatusPanel(int i) const { return m_status[i]; }
    QTimer *IdleTimer() const { return m_idleTimer; }
    QTimer *FirstTickTimer() const { return m_firstTick; }
    QTextBrowser *HelpBrowser() const { return m_help; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void firstTick();
    void openStartItem();
    void recolour();
    void restartIdle();
    void readIdleInterval();
    QAction *addEntry(class QMenu *menu, const QString &caption, const QString &name, void (TfrmMain::*slot)());

    TWjOutlookBar *m_bar;
    QStackedWidget *m_pages;
    QFrame *m_pnYw;
    QFrame *m_pnSkin;
    QTreeWidget *m_tvTj;
    QLabel *m_picture;
    QTextBrowser *m_help;
    QLabel *m_status[4];
    QTimer *m_firstTick;
    QTimer *m_idleTimer;
    TWjPuFlag *m_puFlag;
    TWjBhgl *m_bhgl;
    TOptions *m_options;
    TWjSoft *m_soft;
    TWjCyy *m_cyy;
    TBackupFile *m_backup;
    TWjModuleHost m_host;
    bool m_shownOnce = false;
    bool m_closing = false;
    bool m_locked = false;
    bool m_idleArmed = false;  // the window has been shown
};
