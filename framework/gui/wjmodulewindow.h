// TWjModuleWindow: the list window of a plug-in module, docked into the host's work
// panel by its main panel pnMain (see wjmodulekit.h for the exports).
//
// A module declares what differs and the base does the rest:
//   AddItem   a navigation item: its search item in ".\Sys\MainSearch.ini", the toolbar
//             page it shows, the key column of its rows and the button that a
//             double-click or Enter in the list runs;
//   AddPage   a toolbar page (the notebook: one page shown at a time) and its buttons,
//             each with an optional right code (tested with CurCzy->CheckRight first; a
//             refused right does nothing and says nothing) and its action. After an
//             action the list is read again and the cursor returns to its row, unless
//             the action read the list itself or the button says not to.
//   PrintButton, SumButton, ExportButton, RefreshButton: 打印, 合计信息, 导出, 刷新.
// Item switch (GetItem puts the caption into the hidden edItem): the window caption
// becomes the item, the grid takes the item's layout (".\Sys\<item>.fmt", captions from
// the search fields when there is none), the search bar the item's fields, the list
// opens with the item's statement (a paged list: the first screen comes at once,
// whatever the size of the table), and the page and detail pane follow the caption.
// Detail pane ("明细列表：", under a splitter): by default the navigation file decides
// per caption: "能否显示提示板资料" N hides it and the "明细资料" box, Y offers the box,
// V ticks it; "OUTLOOKSQL_TSB" is the statement with "&" standing for the value of the
// row's column named in "MAIN_TSB_FILENAME". The value goes in as a number when it is
// one, as null when empty, otherwise quoted, once for every "&". The detail grid's layout is
// ".\Sys\<caption>_提示板.fmt".
// Grid menus: "设置..." (layout tool), "项目显示设置" (visible columns); title click sorts
// in the database; cell colours from the layout file's [Colors].
#pragma once
#include "wjguiglobal.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TWjDBGrid;
class TWjQuery;
class TWjSearchBar;

class WJGUI_EXPORT TWjModuleWindow : public QWidget
{
    Q_OBJECT
public:
    struct Item {
        QString caption;  // the navigation item
        QString right;    // a right the item itself needs (empty: none); refused: the list stays closed
        QString search;   // its search item (empty: the caption)
        QString page;     // the toolbar page it shows (empty: the caption)
        QString key;      // the column that identifies a row of its list
        QString open;     // the button a double-click or Enter in the list runs (empty: none)
    };
    struct Button {
        QString caption;
        QString right;                 // tested first; refused: nothing happens
        std::function<void()> action;  // empty: the button does nothing
        bool visible = true;
        QString name;                  // object name (default: "bt" + caption without blanks)
        bool reread = true;            // read the list again afterwards (keeping the row)
    };
    // No pane; the navigation file decides; always shown; offered by the "明细资料" box.
    enum DetailMode { DetailNone, DetailByNavFile, DetailShown, DetailOffered };
    struct Detail {
        QString sql;     // statement with "&" for the row's value
        QString column;  // the list column whose value replaces "&"
    };

    explicit TWjModuleWindow(QWidget *parent = nullptr);
    // Only the plug-in contract's parts (pnMain, edItem): the module lays out pnMain itself.
    struct Bare {};
    TWjModuleWindow(QWidget *parent, Bare);
    ~TWjModuleWindow() override;

    QWidget *pnMain;
    QLineEdit *edItem;  // hidden: the navigation item caption

    // Declaration.
    void AddItem(const Item &item);
    void AddPage(const QString &caption, const QList<Button> &buttons);
    Button PrintButton(const QString &caption = QStringLiteral("打印"));
    Button SumButton(const QString &caption = QStringLiteral("合计信息"));
    Button ExportButton(const QString &caption = QStringLiteral("导出"));
    Button RefreshButton(const QString &caption = QStringLiteral("刷新"));
    // Menu captions that differ between the modules.
    QString ViewItemMenuText = QStringLiteral("项目显示设置");
    QString DetailViewMenuText;  // the detail grid's second entry (empty: none)
    // After a search the window caption becomes the search item.
    bool CaptionFollowsSearch = false;

    // State.
    QString Caption() const { return windowTitle(); }
    QString ItemCaption() const { return m_item; }
    const Item *CurrentItem() const;
    TWjQuery *List() const { return m_list; }
    TWjQuery *DetailList() const { return m_detail; }
    TWjDBGrid *Grid() const { return m_grid; }
    TWjDBGrid *DetailGrid() const { return m_detailGrid; }
    QWidget *DetailPane() const { return m_detailPane; }
    TWjSearchBar *Bar() const { return m_bar; }
    QStackedWidget *Pages() const { return m_pages; }
    QString ShownPage() const;
    bool ShowPage(const QString &caption);  // false when no page has that caption
    QToolButton *ButtonOf(const QString &page, const QString &caption) const;
    // Runs a button of the shown page as a click does (nothing when it is not there,
    // hidden or disabled).
    void Click(const QString &caption);
    // Reads the list again, the cursor back on its row.
    void Reread();
    bool HasRows() const;
    // The statement of the detail template for the current row ("&" replaced).
    QString DetailStatement() const;

    // The grid-function services of the list windows.
    static void SetGridSumList(QWidget *parent, TWjDBGrid *grid);  // 合计信息

protected:
    // The window switches to a navigation item (the base's switch; modules may add).
    virtual void ItemChanged(const QString &caption);
    virtual DetailMode DetailModeFor(const QString &caption) const;
    virtual Detail DetailFor(const QString &caption) const;
    // After the list opened (also after a search and every reread).
    virtual void ListOpened() {}
    // The page a caption shows (default: the item's page, else the caption).
    virtual QString PageFor(const QString &caption) const;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void build();
    void runButton(const Button &b);
    void listOpened();
    void searched();
    void prepareDetail(const QString &caption);
    void showDetail(bool on);
    void refreshDetail();
    void applyLayout(const QString &name);
    void gridMenu(const QPoint &at);
    void detailMenu(const QPoint &at);

    QList<Item> m_items;
    QString m_item;
    TWjQuery *m_list = nullptr;
    TWjQuery *m_detail = nullptr;
    TWjSearchBar *m_bar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QHash<QString, QToolBar *> m_pageBars;
    TWjDBGrid *m_grid = nullptr;
    TWjDBGrid *m_detailGrid = nullptr;
    QWidget *m_detailPane = nullptr;
    QSplitter *m_split = nullptr;
    bool m_layoutApplied = false;
    int m_opens = 0;  // list openings, to tell whether an action read it itself
};
