/*
 * The shop program's main window. The constructor lays out a splitter holding the navigation bar
 * and a three-page stack (picture, docked work panel, help), a four-panel status bar and the
 * menus, then runs the numbered start-up steps. Menu entries and bar clicks run their work through
 * WjRunAction, and m_host docks opened items in the work panel. An idle timer, restarted by an
 * application-wide event filter, calls Lock, which hides the work behind the picture page until
 * RunSysGq returns. The first show opens the start item and arms the idle timer; a 100 ms timer
 * then runs firstTick once.
 */
#include "frmmain.h"
#include "shopstartup.h"
#include "frmsysgq.h"
#include "frmdataadmin.h"
#include "frmskinselect.h"
#include "frmsyssetup.h"
#include "wjbackup.h"
#include "wjapplication.h"
#include "wjczy.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjinifile.h"
#include "wjmht.h"
#include "wjoutlookbar.h"
#include "wjpath.h"
#include "wjprofun.h"
#include "wjprompter.h"
#include "wjservices.h"
#include "wjskin.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Creates the shared WjProFun on first use, parented to the application object, and returns it;
// the constructor's initializer list calls it, so m_host always receives a live instance.
TWjPro_Fun &runner()
{
    if (!WjProFun)
        WjProFun = new TWjPro_Fun(QCoreApplication::instance());
    return *WjProFun;
}
} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent), m_host(nullptr, runner())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(TWjSoft::ProductTitle());
    // The helper objects are children of the window, so Qt deletes them together with it.
    m_options = new TOptions(this);
    m_puFlag = new TWjPuFlag(this);
    m_bhgl = new TWjBhgl(this);
    m_soft = new TWjSoft(this);
    m_cyy = new TWjCyy(this);
    m_backup = new TBackupFile(this);

    // Left: navigation bar and splitter; client: the notebook.
    auto *split = new QSplitter(this);
    split->setObjectName(QStringLiteral("Splitter1"));
    m_bar = new TWjOutlookBar(split);
    m_pages = new QStackedWidget(split);
    m_pages->setObjectName(QStringLiteral("Notebook1"));
    split->addWidget(m_bar);
    split->addWidget(m_pages);
    // Only the page stack takes extra width when the window grows; the bar keeps its width, and
    // setChildrenCollapsible(false) stops either side being dragged to nothing.
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    setCentralWidget(split);

    auto *pic = new QWidget;
    pic->setObjectName(QStringLiteral("nbPic"));
    auto *picLay = new QVBoxLayout(pic);
    picLay->setContentsMargins(0, 0, 0, 0);
    m_picture = new QLabel(pic);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setScaledContents(true);
    // With Ignored size policy and scaled contents the picture stretches to fill the page, and a
    // large pixmap cannot push up the window's minimum size.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picLay->addWidget(m_picture);
    // pnSkin and TvTj stay hidden; pnSkin only carries the skin's face colour, and firstTick fills
    // TvTj.
    m_pnSkin = new QFrame(pic);
    m_pnSkin->setObjectName(QStringLiteral("pnSkin"));
    m_pnSkin->hide();
    m_tvTj = new QTreeWidget(pic);
    m_tvTj->setObjectName(QStringLiteral("TvTj"));
    m_tvTj->hide();

    auto *yw = new QWidget;
    yw->setObjectName(QStringLiteral("nbYw"));
    auto *ywLay = new QVBoxLayout(yw);
    ywLay->setContentsMargins(0, 0, 0, 0);
    m_pnYw = new QFrame(yw);
    m_pnYw->setObjectName(QStringLiteral("pnYw"));
    m_pnYw->setFrameShape(QFrame::Panel);
    m_pnYw->setFrameShadow(QFrame::Sunken);
    auto *dock = new QVBoxLayout(m_pnYw);
    dock->setContentsMargins(1, 1, 1, 1);
    ywLay->addWidget(m_pnYw);
    // Items opened through m_host dock into this panel's layout.
    m_host.SetWorkPanel(m_pnYw);

    auto *help = new QWidget;
    help->setObjectName(QStringLiteral("nbHelp"));
    auto *helpLay = new QVBoxLayout(help);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("如果您是首次使用该系统，请详细阅读以下说明："), help);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSize(11);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: blue;"));
    auto *back = new QLabel(QStringLiteral("<a href=\"#\">单击返回</a>"), help);
    back->setObjectName(QStringLiteral("lbBack"));
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QLabel::linkActivated, this, [this] { ShowPage(QStringLiteral("nbYw")); });
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(back);
    helpLay->addLayout(top);
    m_help = new QTextBrowser(help);
    m_help->setObjectName(QStringLiteral("WebBrowser1"));
    // Links in the notes do not navigate the browser away from the loaded page.
    m_help->setOpenLinks(false);
    helpLay->addWidget(m_help);

    // Stack order is picture, work, help; ShowPage finds pages by object name, so the order does
    // not matter to it.
    m_pages->addWidget(pic);
    m_pages->addWidget(yw);
    m_pages->addWidget(help);

    // Status bar: item caption, operator line, session, free.
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel(this);
        m_status[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_status[i]->setFrameShape(QFrame::Panel);
        m_status[i]->setFrameShadow(QFrame::Sunken);
    }
    m_status[0]->setAlignment(Qt::AlignCenter);
    m_status[2]->setAlignment(Qt::AlignCenter);
    m_status[1]->setFixedWidth(460);
    m_status[2]->setFixedWidth(108);
    m_status[3]->setFixedWidth(250);
    for (int i = 0; i < 4; ++i)
        statusBar()->addWidget(m_status[i], i == 3 ? 1 : 0);

    buildMenus();

    m_firstTick = new QTimer(this);
    m_firstTick->setInterval(100);
    // The timer repeats, but firstTick stops it as its first step, so it runs once, shortly after
    // the event loop starts rather than inside the constructor.
    m_firstTick->setSingleShot(false);
    connect(m_firstTick, &QTimer::timeout, this, [this] { WjRunAction([this] { firstTick(); }); });
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(5000);
    // The idle timer is not started here: restartIdle starts it only after the first show. On
    // timeout it stops itself before locking, so it cannot fire again while the lock is up.
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        m_idleTimer->stop();
        WjRunAction([this] { Lock(); });
    });
    // Filtering at application level sees input for every widget and dialog, not only this window.
    qApp->installEventFilter(this);

    // Window creation, in order.
    // 1. The operator's skin.
    TWjSkinStore::Apply(TWjSkinStore::IndexOfId(CurCzy->GetMySkinId()));
    m_pnSkin->setStyleSheet(QStringLiteral("background: %1;").arg(TWjSkinStore::FaceColor(TWjSkinStore::Current()).name()));
    // 2. Parameters and numbering on the shared connection.
    m_puFlag->SetConnection(CurDBAction);
    m_bhgl->SetConnection(CurDBAction);
    // 3-5. Status panels.
    m_status[0]->setFixedWidth(TWjOutlookBar::BarWidth);
    BuildStatusPanels();
    // 6. Navigation configuration and options.
    m_soft->DowmLoadOutLookParameter(CurCzy->NavIniPath);
    m_options->DownloadOption();
    // 7. The bar from the navigation file.
    m_bar->InitOutLook(CurCzy->NavIniPath, WjPath::Prog(QStringLiteral("sys\\icons")));
    const QString navProblem = TWjOutlookBar::NavFileProblem(CurCzy->NavIniPath);
    // A faulty navigation file only raises a warning; construction carries on.
    if (!navProblem.isEmpty())
        Prompter().Warning(navProblem);
    connect(m_bar, &TWjOutlookBar::ItemClicked, this, [this](int, const QString &c) { ItemClick(c); });
    // 8. Headers and buttons in the skin's face colour.
    recolour();
    // 9. Idle-lock interval.
    readIdleInterval();
    // 10. Background picture.
    const QString picFile = WjPath::Prog(QStringLiteral("SYS\\WjPic.jpg"));
    if (QFileInfo::exists(picFile))
        m_picture->setPixmap(QPixmap(picFile));
    // 11. First-use notes, or the picture.
    const QString notes = WjPath::Prog(QStringLiteral("SYS\\ReadMe.mht"));
    // When the first-use notes exist they are shown first; otherwise the picture page is shown.
    if (QFileInfo::exists(notes)) {
        ShowPage(QStringLiteral("nbHelp"));
        m_help->setHtml(WjMht::HtmlOfFile(notes));
    } else {
        ShowPage(QStringLiteral("nbPic"));
    }
    m_firstTick->start();
}

TfrmMain::~TfrmMain() = default;

// A null slot gives a bare action that the caller connects itself; otherwise the member function
// runs inside WjRunAction on each trigger.
QAction *TfrmMain::addEntry(QMenu *menu, const QString &caption, const QString &name, void (TfrmMain::*slot)())
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    if (slot)
        connect(a, &QAction::triggered, this, [this, slot] { WjRunAction([this, slot] { (this->*slot)(); }); });
    return a;
}

void TfrmMain::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件[&F]"));
    addEntry(file, QStringLiteral("更换操作员"), QStringLiteral("actChangeCzy"), &TfrmMain::ChangeOperator);
    addEntry(file, QStringLiteral("软件挂起"), QStringLiteral("actLock"), &TfrmMain::Lock);
    file->addSeparator();
    addEntry(file, QStringLiteral("管理工具"), QStringLiteral("actSysTool"), &TfrmMain::ManageTool);
    addEntry(file, QStringLiteral("数据删除"), QStringLiteral("actDelData"), &TfrmMain::ShowDelData);
    file->addSeparator();
    addEntry(file, QStringLiteral("提醒资料"), QStringLiteral("actWarnData"), &TfrmMain::ShowWarnData);
    file->addSeparator();
    addEntry(file, QStringLiteral("打印设置"), QStringLiteral("actPrintSetup"), nullptr)->setEnabled(false);
    file->addSeparator();
    QAction *quit = addEntry(file, QStringLiteral("退出系统"), QStringLiteral("actExit"), nullptr);
    // Quit goes straight to close(), so closeEvent's question and logging apply to it as to the
    // window's close button.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu *sys = menuBar()->addMenu(QStringLiteral("系统管理[&S]"));
    addEntry(sys, QStringLiteral("编号管理"), QStringLiteral("actBhgl"), &TfrmMain::BhglManager);
    addEntry(sys, QStringLiteral("选项管理"), QStringLiteral("actOptions"), &TfrmMain::EditOptions);
    addEntry(sys, QStringLiteral("常用语设置"), QStringLiteral("actCyy"), &TfrmMain::CyyManager);
    addEntry(sys, QStringLiteral("参数设置"), QStringLiteral("actParams"), &TfrmMain::SetParameterTool);
    sys->addSeparator();
    QAction *czy = addEntry(sys, QStringLiteral("操作员管理"), QStringLiteral("actCzy"), nullptr);
    connect(czy, &QAction::triggered, this, [] {
        WjRunAction([] {
            // The operator manager opens only when the operator holds the SYS_CZY right; the
            // password and rights entries below open without a check here.
            if (CurCzy->CheckQx(QStringLiteral("SYS_CZY")))
                CurCzy->CzyManager();
        });
    });
    QAction *password = addEntry(sys, QStringLiteral("修改密码"), QStringLiteral("actChangePassword"), nullptr);
    connect(password, &QAction::triggered, this, [] { WjRunAction([] { CurCzy->ChangePassWord(); }); });
    QAction *qx = addEntry(sys, QStringLiteral("权限管理"), QStringLiteral("actQx"), nullptr);
    connect(qx, &QAction::triggered, this, [] { WjRunAction([] { CurCzy->QxManager(); }); });
    sys->addSeparator();
    addEntry(sys, QStringLiteral("皮肤个性化设置"), QStringLiteral("actSkin"), &TfrmMain::SkinSelect);
    sys->addSeparator();
    addEntry(sys, QStringLiteral("数据管理"), QStringLiteral("actInitData"), &TfrmMain::InitData);
    addEntry(sys, QStringLiteral("导入数据[&I]"), QStringLiteral("actImport"), &TfrmMain::ShowDataImport);
    sys->addSeparator();
    addEntry(sys, QStringLiteral("资料备份"), QStringLiteral("actBackup"), &TfrmMain::BackupData);
    addEntry(sys, QStringLiteral("资料恢复"), QStringLiteral("actRestore"), &TfrmMain::RestoreData);
    sys->addSeparator();
    QAction *log = addEntry(sys, QStringLiteral("日志管理"), QStringLiteral("actLog"), nullptr);
    connect(log, &QAction::triggered, this, [] {
        WjRunAction([] {
            if (CurCzy->CheckQx(QStringLiteral("SYS_LOG")))
                CurCzy->GetLogData();
        });
    });
    sys->addSeparator();
    QAction *editor = addEntry(sys, QStringLiteral("打印格式编辑器"), QStringLiteral("actPrintEditor"), nullptr);
    connect(editor, &QAction::triggered, this, [this] {
        WjRunAction([this] { CurCzy->RunDll(this, QStringLiteral("PrintKit"), QStringLiteral("RUNEPTTOOL")); });
    });

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助[&H]"));
    // Quick start stays in the menu but hidden, so it can still be found and triggered by object
    // name.
    addEntry(help, QStringLiteral("快速入门"), QStringLiteral("actQuickStart"), &TfrmMain::QuickStart)->setVisible(false);
    addEntry(help, QStringLiteral("帮助"), QStringLiteral("actHelp"), &TfrmMain::ShowHelp);
    addEntry(help, QStringLiteral("关于"), QStringLiteral("actAbout"), &TfrmMain::ShowAbout);
    help->addSeparator();
    addEntry(help, QStringLiteral("系统升级"), QStringLiteral("actUpdate"), &TfrmMain::ShowUpdate);
}

// Searches only one level: each top menu's direct actions. The match is on the full text,
// accelerator marker included, so "导入数据[&I]" must be given exactly; nullptr when nothing matches.
QAction *TfrmMain::MenuAction(const QString &caption) const
{
    for (QAction *top : menuBar()->actions())
        if (QMenu *m = top->menu())
            for (QAction *a : m->actions())
                if (a->text() == caption)
                    return a;
    return nullptr;
}

QString TfrmMain::CurrentPage() const
{
    // An empty name when the stack has no current page.
    return m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : QString();
}

// An unknown name leaves the current page unchanged; if two pages shared a name, the later one
// would win.
void TfrmMain::ShowPage(const QString &name)
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->objectName() == name)
            m_pages->setCurrentIndex(i);
}

QWidget *TfrmMain::WorkPanel() const
{
    return m_pnYw;
}

void TfrmMain::BuildStatusPanels()
{
    m_status[1]->setText(CurCzy->StatusOperatorText(QDateTime::currentDateTime()));
    m_status[2]->setText(CurCzy->StatusSessionText());
}

void TfrmMain::ChangeOperator()
{
    if (CurCzy->Login(false))
        BuildStatusPanels();
}

void TfrmMain::Lock()
{
    // Guards against a second lock, for example from the menu while the lock window is already up.
    if (m_locked)
        return;
    ShowPage(QStringLiteral("nbPic"));
    m_idleTimer->stop();
    m_locked = true;
    // The guard clears m_locked even if RunSysGq throws; in that case the page stays on the
    // picture and the idle timer stays stopped.
    struct Unlock { TfrmMain *w; ~Unlock() { w->m_locked = false; } } unlock{this};
    RunSysGq(this);
    m_locked = false;
    ShowPage(QStringLiteral("nbYw"));
    restartIdle();
}

// A failed read leaves the text empty, and IdleLockInterval turns whatever text there is into
// milliseconds.
void TfrmMain::readIdleInterval()
{
    QString idle;
    try {
        idle = m_puFlag->ReadValue(QStringLiteral("参数设置内容"), QStringLiteral("程序自动挂起时间(分钟)"));
    } catch (const std::exception &) {
    }
    SetIdleInterval(IdleLockInterval(idle));
}

void TfrmMain::SetIdleInterval(int ms)
{
    // Negative values are clamped to 0; zero or less turns idle locking off, a positive value
    // restarts the count.
    m_idleTimer->setInterval(qMax(0, ms));
    if (ms <= 0)
        m_idleTimer->stop();
    else
        restartIdle();
}

void TfrmMain::restartIdle()
{
    // Starts only after the first show, never while locked, and never with a zero interval.
    if (m_idleArmed && !m_locked && m_idleTimer->interval() > 0)
        m_idleTimer->start();
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        // Only a running timer is restarted, so input cannot revive a timer stopped by a lock, a
        // backup or a zero interval; the event itself always passes on.
        if (m_idleTimer->isActive())
            m_idleTimer->start();  // starts the count afresh
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- the system menu ----

void TfrmMain::ManageTool()
{
    TfrmSysTool w(this);
    w.exec();
}

void TfrmMain::ShowDelData()
{
    TfrmDataDelete w(this);
    w.exec();
}

void TfrmMain::ShowWarnData()
{
    TfrmWarnData w(this);
    w.exec();
}

void TfrmMain::BhglManager()
{
    m_bhgl->SetConnection(CurDBAction);
    if (!CurCzy->CheckQx(QStringLiteral("SYS_BHGL")))
        return;
    TfrmBhgl w(*m_bhgl, this);
    w.exec();
}

void TfrmMain::EditOptions()
{
    if (!CurCzy->CheckQx(QStringLiteral("SYS_XXGL")))
        return;
    TfrmOptions w(*m_options, this);
    w.exec();
    // The options are reloaded after the dialog whether it was confirmed or not.
    m_options->DownloadOption();
}

void TfrmMain::CyyManager()
{
    if (!CurCzy->CheckQx(QStringLiteral("SYS_CYY")))
        return;
    m_cyy->SetConnection(CurDBAction);
    TfrmCyy w(*m_cyy, this);
    w.exec();
}

void TfrmMain::SetParameterTool()
{
    if (!CurCzy->CheckQx(QStringLiteral("SYS_CS")))
        return;
    TfrmParams w(*m_puFlag, this);
    w.exec();
    // A changed idle time holds from now on.
    readIdleInterval();
}

void TfrmMain::SkinSelect()
{
    RunSkinSelect(this);
    // Repaints pnSkin and the bar in the newly chosen skin's face colour, as the constructor did.
    m_pnSkin->setStyleSheet(QStringLiteral("background: %1;").arg(TWjSkinStore::FaceColor(TWjSkinStore::Current()).name()));
    recolour();
}

void TfrmMain::InitData()
{
    if (!CurCzy->CheckQx(QStringLiteral("SYS_DATA")))
        return;
    TfrmDataManage w(this);
    w.exec();
}

void TfrmMain::ShowDataImport()
{
    if (!CurCzy->CheckQx(QStringLiteral("SYS_DATA")))
        return;
    TfrmDataImport w(this);
    w.exec();
}

void TfrmMain::BackupData()
{
    if (!CurCzy->CheckQx(QStringLiteral("SYS_BACKUP")))
        return;
    m_backup->SetConnection(CurDBAction);
    // Stopped so the lock cannot fire in the middle of a long backup; restartIdle picks it up
    // afterwards.
    m_idleTimer->stop();
    // The server database (kind 1) is dumped with pg_dump, the embedded one copied
    // online; TBackupFile picks the way by the connection.
    WjBackupRun::Backup(this, *m_backup);
    restartIdle();
}

void TfrmMain::RestoreData()
{
    if (!CurCzy->CheckQx(QStringLiteral("SYS_RES")))
        return;
    m_backup->SetConnection(CurDBAction);
    m_idleTimer->stop();
    // The docked list shows data that are about to be replaced: it goes first.
    const bool restored = WjBackupRun::Restore(this, *m_backup, [this] {
        m_host.Release();
        ShowPage(QStringLiteral("nbPic"));
    });
    // The idle count resumes whether or not the restore went through.
    restartIdle();
    if (!restored)
        return;
    // The operator must exist in the restored data, with the level stored there.
    try {
        // Reloads the current operator from the restored data; an EWjError means the name is
        // absent there, and the operator must log in again.
        CurCzy->BecomeOperator(CurCzy->CzyName);
    } catch (const EWjError &) {
        Prompter().Warning(QStringLiteral("操作员“%1”在恢复的数据中不存在，请重新登录。").arg(CurCzy->CzyName));
        // If the login is cancelled or still leaves nobody logged in, m_closing lets closeEvent
        // close the window without asking.
        if (!CurCzy->Login(false) || !CurCzy->LoggedIn()) {
            m_closing = true;
            close();
            return;
        }
    }
    BuildStatusPanels();
    readIdleInterval();  // the restored parameters hold
}

void TfrmMain::QuickStart()
{
    if (QFileInfo::exists(WjPath::Prog(QStringLiteral("SYS\\ReadMe.mht"))))
        ShowPage(QStringLiteral("nbHelp"));
}

namespace {
// HTML Help of this system: a CHM viewer of the desktop shows the file.
void systemHelpViewer(const QString &file, const QString &topic)
{
    Q_UNUSED(topic);
    // Tracks whether any viewer exists at all, so the two errors differ: none found gives the
    // first message, found but failed to start gives the second. The topic is ignored; each viewer
    // gets only the file.
    bool installed = false;
    for (const char *viewer : {"xchm", "kchmviewer", "chmsee", "okular"}) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(viewer));
        installed = installed || !exe.isEmpty();
        if (!exe.isEmpty() && QProcess::startDetached(exe, {file}))
            return;
    }
    // No viewer at all, or none that would start.
    if (!installed)
        throw EWjError(QStringLiteral("HHCtrl.OCX not installed!\r HTMLHELP cannot displayed!"));
    throw EWjError(QStringLiteral("Function HTMLHELP cannot loaded!"));
}

TfrmMain::THelpViewer &helpViewer()
{
    // Holds the current viewer; built on the first call, it starts as the system viewer.
    static TfrmMain::THelpViewer v = systemHelpViewer;
    return v;
}
} // namespace

TfrmMain::THelpViewer TfrmMain::SetHelpViewer(THelpViewer viewer)
{
    THelpViewer old = helpViewer();
    // An empty viewer resets to the system viewer; the previous one is returned so a caller can
    // put it back.
    helpViewer() = viewer ? std::move(viewer) : THelpViewer(systemHelpViewer);
    return old;
}

void TfrmMain::ShowHelp()
{
    // The help file is looked up beside the program; when it is missing, the help page is shown
    // instead.
    const QString chm = WjPath::Resolve(CurCzy->ProgramDir, QStringLiteral("WjHelp.chm"));
    if (QFileInfo::exists(chm)) {
        helpViewer()(chm, chm + QStringLiteral("::/HelpContent\\index.htm"));
        return;
    }
    ShowPage(QStringLiteral("nbHelp"));
}

void TfrmMain::ShowAbout()
{
    // Only DbKind "SQLSERVER" is named the network edition; any other kind, or no connection,
    // reads as the single-machine one.
    Prompter().Information(QStringLiteral("%1\n版本 %2\n\n%3 版权所有\n\n数据库：%4\n程序文件夹：%5")
                               .arg(TWjSoft::ProductTitle(), TWjSoft::Version(), TWjSoft::Company(),
                                    CurDBAction && CurDBAction->DbKind == QLatin1String("SQLSERVER") ? QStringLiteral("网络版（服务器数据库）")
                                                                                                      : QStringLiteral("单机版（本机数据库文件）"),
                                    QDir::toNativeSeparators(CurCzy->ProgramDir)),
                           QStringLiteral("关于"));
}

void TfrmMain::ShowUpdate()
{
    Prompter().Information(QStringLiteral("当前版本：%1\n\n升级方法：\n1. 先做“资料备份”；\n2. 退出本系统（前台收银也要退出）；\n"
                                          "3. 安装新版本的安装包（Debian 系统：sudo apt install ./新版本安装包.deb）；\n"
                                          "4. 重新启动本系统，数据会自动升级到新版本的格式。\n\n新版本的安装包请向%2索取。")
                               .arg(TWjSoft::Version(), TWjSoft::Company()),
                           QStringLiteral("系统升级"));
}

void TfrmMain::OpenItem(const QString &caption)
{
    // The caption goes to the first status panel, and the program folder becomes the current
    // directory before the item opens, so relative paths resolve from there.
    m_status[0]->setText(caption);
    QDir::setCurrent(CurCzy->ProgramDir);
    ShowPage(QStringLiteral("nbYw"));
    m_host.OpenItem(CurCzy->NavIniPath, caption);
    update();
}

void TfrmMain::ItemClick(const QString &caption)
{
    WjRunAction([&] { OpenItem(caption); });
}

void TfrmMain::recolour()
{
    m_bar->SetBarColor(TWjSkinStore::FaceColor(TWjSkinStore::Current()));
}

void TfrmMain::openStartItem()
{
    try {
        // Reads Item and HeaderIndex from the navigation file's "开始启动" section; an empty item
        // opens nothing, and the header defaults to 0.
        const TIniFile nav(CurCzy->NavIniPath);
        const QString item = nav.ReadString(QStringLiteral("开始启动"), QStringLiteral("Item"));
        if (item.isEmpty())
            return;
        m_bar->SetCurrentHeader(nav.ReadInteger(QStringLiteral("开始启动"), QStringLiteral("HeaderIndex"), 0));
        OpenItem(item);
    } catch (...) {
        // The window stays up whatever the start item does.
    }
}

void TfrmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Only the first show opens the start item and arms the idle timer; later shows, such as after
    // a minimize, do nothing more.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    openStartItem();
    m_idleArmed = true;
    restartIdle();
}

void TfrmMain::firstTick()
{
    // Stopped first, so firstTick cannot repeat even if a later step throws.
    m_firstTick->stop();
    CurCzy->CheckLogRedord();
    recolour();
    // The reminder window opens at start only when the option's value, trimmed, is exactly "1".
    if (m_puFlag->ReadValue(QStringLiteral("选项参数设置"), QStringLiteral("登录时是否提示提醒资料")).trimmed() == QLatin1String("1"))
        ShowWarnData();
    // The hidden tree lists what the bar offers, header by header.
    m_tvTj->clear();
    // Rebuilt from scratch: one top item per bar header, each with that header's item captions as
    // children.
    for (int h = 0; h < m_bar->HeaderCount(); ++h) {
        auto *header = new QTreeWidgetItem(m_tvTj, QStringList(m_bar->HeaderCaption(h)));
        for (const QString &item : m_bar->Items(h))
            new QTreeWidgetItem(header, QStringList(item));
    }
}

void TfrmMain::closeEvent(QCloseEvent *e)
{
    // Set after a confirmed exit or a failed re-login after restore; the window then closes
    // without asking.
    if (m_closing) {
        e->accept();
        return;
    }
    const QString text = QStringLiteral("系统建议您养成经常备份数据的习惯！您真的确认要退出《") + TWjSoft::ProductTitle()
                         + QStringLiteral("》吗？");
    if (!Prompter().Question(text, QStringLiteral("退出"))) {
        e->ignore();
        return;
    }
    // Logging and releasing the docked item run as separate actions, and only after the user
    // agrees to exit.
    WjRunAction([] { CurCzy->InsertLogData(QStringLiteral("退出系统")); });
    WjRunAction([this] { m_host.Release(); });
    m_closing = true;
    e->accept();
}
