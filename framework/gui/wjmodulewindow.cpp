/*
 * Builds a module's list window inside pnMain: a stacked set of toolbar pages, a search bar, and a
 * vertical splitter with the main grid above an optional detail grid. Each grid is bound to its
 * own TWjQuery. An item switch starts when a caption reaches the hidden edItem. ItemChanged then
 * applies that item's layout, page and detail mode, closes the list and has the search bar open it
 * again. Every opening reaches listOpened, which builds default columns when no layout was found
 * and counts the opening. Moving the cursor reruns the detail statement, and toolbar buttons go
 * through runButton.
 */
#include "wjmodulewindow.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdatasetmodel.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjexport.h"
#include "wjfieldkind.h"
#include "wjinifile.h"
#include "wjsearchbar.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString navFile()
{
    // With no current CurCzy there is no navigation file, and an empty path is returned.
    if (!CurCzy)
        return {};
    return CurCzy->NavIniPath.isEmpty() ? CurCzy->NavIniPathOfProduct() : CurCzy->NavIniPath;
}

// A value put into a statement template: a number as it is, no value as null,
// anything else quoted.
QString templateValue(const QString &v)
{
    // Accepts an optional minus sign, 1 to 18 digits and up to 8 decimals. For example "-12.5"
    // goes in as it is, while "1e5", "12." or a 19-digit number is quoted.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,18}(\\.[0-9]{1,8})?$"));
    if (v.isEmpty())
        return QStringLiteral("null");
    return number.match(v).hasMatch() ? v : TDBAction::QuotedStr(v);
}

// Columns worth a sum: amounts and quantities, not keys, flags, codes or line numbers.
bool summable(const QString &field, TWjFieldKind kind)
{
    // Money and Number columns are always summed. Of the other kinds, only Integer columns are
    // looked at further, and then only by their name.
    if (kind == TWjFieldKind::Money || kind == TWjFieldKind::Number)
        return true;
    if (kind != TWjFieldKind::Integer)
        return false;
    // The match ignores case. A name is not summed when one of these tokens is followed by '_' or
    // by the end of the name, or when the name starts with xh or id. So "goods_id", "order_no" and
    // "idx" are left out, while "qty" is summed.
    static const QRegularExpression notQuantity(QStringLiteral("(id|flag|type|no|bh|xh|code|year|month|day)(_|$)|^(xh|id)"),
                                                QRegularExpression::CaseInsensitiveOption);
    return !notQuantity.match(field).hasMatch();
}
} // namespace

// Creates only pnMain and edItem, and every m_ pointer stays null. ItemChanged checks m_list, so a
// caption arriving in edItem does nothing until build() has run.
TWjModuleWindow::TWjModuleWindow(QWidget *parent, Bare) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    pnMain = new QWidget(this);
    pnMain->setObjectName(QStringLiteral("pnMain"));
    lay->addWidget(pnMain);
    edItem = new QLineEdit(this);
    edItem->setObjectName(QStringLiteral("edItem"));
    edItem->hide();
    connect(edItem, &QLineEdit::textChanged, this, [this](const QString &c) { ItemChanged(c); });
}

// Builds the bare parts first, then the standard layout inside pnMain.
TWjModuleWindow::TWjModuleWindow(QWidget *parent) : TWjModuleWindow(parent, Bare{})
{
    build();
}

TWjModuleWindow::~TWjModuleWindow() = default;

void TWjModuleWindow::build()
{
    auto *lay = new QVBoxLayout(pnMain);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    m_pages = new QStackedWidget(pnMain);
    m_pages->setObjectName(QStringLiteral("nbTools"));
    // A fixed vertical policy keeps the toolbar pages at their own height, so the splitter below
    // takes all spare room.
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lay->addWidget(m_pages);

    m_list = new TWjQuery(this);
    m_list->setObjectName(QStringLiteral("qyList"));
    m_detail = new TWjQuery(this);
    m_detail->setObjectName(QStringLiteral("qyDetail"));

    m_bar = new TWjSearchBar(pnMain);
    // The search bar and the main grid share m_list, so whatever a search opens shows in the grid.
    m_bar->SetDataSet(m_list);
    lay->addWidget(m_bar);

    m_split = new QSplitter(Qt::Vertical, pnMain);
    m_split->setObjectName(QStringLiteral("splDetail"));
    m_grid = new TWjDBGrid(m_split);
    m_grid->setObjectName(QStringLiteral("dbgMain"));
    m_grid->SetDataSet(m_list);
    m_detailPane = new QWidget(m_split);
    m_detailPane->setObjectName(QStringLiteral("pnDetail"));
    auto *dl = new QVBoxLayout(m_detailPane);
    dl->setContentsMargins(0, 2, 0, 0);
    dl->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("明细列表："), m_detailPane);
    title->setObjectName(QStringLiteral("lbDetail"));
    dl->addWidget(title);
    m_detailGrid = new TWjDBGrid(m_detailPane);
    m_detailGrid->setObjectName(QStringLiteral("dbgDetail"));
    m_detailGrid->SetDataSet(m_detail);
    dl->addWidget(m_detailGrid, 1);
    m_split->addWidget(m_grid);
    m_split->addWidget(m_detailPane);
    // While the detail pane is shown, the main grid gets three parts of the splitter's height for
    // every one part of the pane.
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 1);
    // The pane stays hidden until prepareDetail decides for the current caption.
    m_detailPane->hide();
    lay->addWidget(m_split, 1);

    // Every opening of the list, including searches and rereads, passes through listOpened. Each
    // cursor move refreshes the detail list.
    connect(m_list, &TWjQuery::AfterOpen, this, &TWjModuleWindow::listOpened);
    connect(m_list, &TWjQuery::AfterScroll, this, &TWjModuleWindow::refreshDetail);
    connect(m_bar, &TWjSearchBar::Searched, this, &TWjModuleWindow::searched);
    connect(m_bar, &TWjSearchBar::GridWanted, this, [this] { m_grid->View()->setFocus(); });
    connect(m_bar, &TWjSearchBar::DetailToggled, this, &TWjModuleWindow::showDetail);
    connect(m_grid, &TWjDBGrid::RowDoubleClicked, this, [this] {
        if (const Item *it = CurrentItem(); it && !it->open.isEmpty())
            Click(it->open);
    });
    // The filter turns Return or Enter in the list into a click on the item's open button.
    m_grid->View()->installEventFilter(this);
    m_grid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->View(), &QWidget::customContextMenuRequested, this, &TWjModuleWindow::gridMenu);
    m_detailGrid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_detailGrid->View(), &QWidget::customContextMenuRequested, this, &TWjModuleWindow::detailMenu);
}

// ---- declaration ----

void TWjModuleWindow::AddItem(const Item &item)
{
    m_items << item;
}

void TWjModuleWindow::AddPage(const QString &caption, const QList<Button> &buttons)
{
    // Each page is one toolbar in m_pages, and m_pageBars finds it by caption. The toolbar's title
    // is the caption, which is what ShownPage reads back.
    auto *bar = new QToolBar(caption, m_pages);
    bar->setObjectName(QStringLiteral("tb") + caption);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    for (const Button &b : buttons) {
        // A button with an empty caption becomes a separator, and its action is never connected.
        if (b.caption.isEmpty()) {
            bar->addSeparator();
            continue;
        }
        auto *tb = new QToolButton(bar);
        tb->setText(b.caption);
        tb->setAutoRaise(true);
        QString name = b.name;
        if (name.isEmpty())
            name = QStringLiteral("bt") + QString(b.caption).remove(QLatin1Char(' '));
        tb->setObjectName(name);
        QAction *a = bar->addWidget(tb);
        // Visibility is set on the toolbar action rather than on the button, and Click checks it
        // there.
        a->setVisible(b.visible);
        // The Button is captured by value, so the click runs the right and the action exactly as
        // declared.
        connect(tb, &QToolButton::clicked, this, [this, b] { runButton(b); });
    }
    m_pages->addWidget(bar);
    m_pageBars.insert(caption, bar);
    // The first page added is the one shown until an item switch selects another.
    if (m_pages->count() == 1)
        m_pages->setCurrentWidget(bar);
}

TWjModuleWindow::Button TWjModuleWindow::PrintButton(const QString &caption)
{
    // The fields are caption, no right, action, visible, name, and reread false, so the list is
    // not read again after printing.
    return {caption, QString(), [this] {
                // The main panel holds the grid (docked, it lives in the host's panel).
                if (HasRows() && CurCzy)
                    CurCzy->RunPrnDll(pnMain, m_list, Caption());
            }, true, QStringLiteral("btPrint"), false};
}

TWjModuleWindow::Button TWjModuleWindow::SumButton(const QString &caption)
{
    // SetGridSumList opens its own non-modal dialog over the grid's columns.
    return {caption, QString(), [this] { SetGridSumList(this, m_grid); }, true, QStringLiteral("btSum"), false};
}

TWjModuleWindow::Button TWjModuleWindow::ExportButton(const QString &caption)
{
    return {caption, QString(), [this] {
                if (m_list->Active())
                    WjExport::ExportGrid(this, m_grid);
            }, true, QStringLiteral("btExport"), false};
}

TWjModuleWindow::Button TWjModuleWindow::RefreshButton(const QString &caption)
{
    return {caption, QString(), [this] {
                if (m_list->Active())
                    m_list->Requery(false);
            }, true, QStringLiteral("btRefresh"), false};
}

// ---- state ----

const TWjModuleWindow::Item *TWjModuleWindow::CurrentItem() const
{
    // Searches linearly and returns the first item whose caption matches. The pointer points into
    // m_items, so it holds only until the next AddItem.
    for (const Item &i : m_items)
        if (i.caption == m_item)
            return &i;
    return nullptr;
}

QString TWjModuleWindow::ShownPage() const
{
    // A page's caption is its toolbar's window title, set by the QToolBar constructor in AddPage.
    // The result is empty while no page exists.
    return m_pages && m_pages->currentWidget() ? m_pages->currentWidget()->windowTitle() : QString();
}

bool TWjModuleWindow::ShowPage(const QString &caption)
{
    QToolBar *bar = m_pageBars.value(caption);
    if (!bar)
        return false;
    m_pages->setCurrentWidget(bar);
    return true;
}

QToolButton *TWjModuleWindow::ButtonOf(const QString &page, const QString &caption) const
{
    QToolBar *bar = m_pageBars.value(page);
    if (!bar)
        return nullptr;
    // Looks only at the given page and matches by button text; separators are not QToolButtons, so
    // they are never found.
    for (QToolButton *b : bar->findChildren<QToolButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void TWjModuleWindow::Click(const QString &caption)
{
    // Only the page on show counts, so a caption that exists only on another page does nothing.
    QToolButton *b = ButtonOf(ShownPage(), caption);
    if (!b || !b->isEnabled())
        return;
    // A hidden button is not there for the user.
    for (QAction *a : static_cast<QToolBar *>(m_pages->currentWidget())->actions())
        if (static_cast<QToolBar *>(m_pages->currentWidget())->widgetForAction(a) == b && !a->isVisible())
            return;
    b->click();
}

bool TWjModuleWindow::HasRows() const
{
    return m_list->Active() && !m_list->IsEmpty();
}

void TWjModuleWindow::Reread()
{
    if (m_list->Active())
        m_list->Requery(true);
}

void TWjModuleWindow::runButton(const Button &b)
{
    // A button with no action does nothing, not even a reread.
    if (!b.action)
        return;
    // A refused right returns without a message and without a reread.
    if (!b.right.isEmpty() && CurCzy && !CurCzy->CheckRight(b.right))
        return;
    // listOpened increments m_opens. If the action opened the list itself, the count has changed
    // and no second reading follows.
    const int opens = m_opens;
    b.action();
    if (b.reread && m_opens == opens)
        Reread();
}

// ---- item switch, search, list ----

QString TWjModuleWindow::PageFor(const QString &caption) const
{
    // Returns the first item with this caption and a non-empty page; otherwise the caption itself
    // names the page.
    for (const Item &i : m_items)
        if (i.caption == caption && !i.page.isEmpty())
            return i.page;
    return caption;
}

void TWjModuleWindow::ItemChanged(const QString &caption)
{
    // Guards the Bare constructor, where the list was never created.
    if (!m_list)
        return;
    m_item = caption;
    setWindowTitle(caption);
    const Item *it = CurrentItem();
    // The item's own layout: none of the previous item's columns stay.
    m_grid->SetColumns({});
    m_layoutApplied = m_grid->InitFmt(caption);
    m_bar->SelectItem(it && !it->search.isEmpty() ? it->search : caption);
    ShowPage(PageFor(caption));
    prepareDetail(caption);
    // The list is closed before the right check, so a refused item shows an empty list rather than
    // the previous item's rows.
    m_list->Close();
    // Hands the item's key column to the list for paging; the key is empty when no declared item
    // has this caption.
    m_list->SetPaged(it ? it->key : QString());
    if (it && !it->right.isEmpty() && CurCzy && !CurCzy->CheckRight(it->right))
        return;
    // Runs the item's statement with no conditions. The opening it causes reaches listOpened.
    m_bar->Search()->OpenAll();
}

void TWjModuleWindow::listOpened()
{
    // Counted first, so that runButton can see that an action opened the list.
    ++m_opens;
    if (!m_layoutApplied) {
        // No layout yet: every column, under the search fields' captions.
        QHash<QString, QString> captions;
        // Captions are keyed by the last dotted part of the search column, in lower case; for
        // example the search column "a.Qty" gives the caption of the field "QTY".
        for (const TWjSearchField &f : m_bar->Search()->Def().Fields)
            captions.insert(f.column.section(QLatin1Char('.'), -1).toLower(), f.caption);
        // The key is the program's own (shown again through "项目显示设置").
        const Item *it = CurrentItem();
        QList<TWjDBGrid::Column> cols;
        for (int i = 0; i < m_list->FieldCount(); ++i) {
            const QString f = m_list->FieldName(i);
            // The item's key column is listed but hidden; every other field is visible with a
            // width of 90.
            const bool key = it && f.compare(it->key, Qt::CaseInsensitive) == 0;
            cols << TWjDBGrid::Column{f, captions.value(f.toLower(), f), 90, !key};
        }
        m_grid->SetColumns(cols);
        // Widths from the captions and the first rows (never the whole list).
        QTableView *v = m_grid->View();
        // Sizing looks at the header and about 40 rows instead of measuring every row.
        v->horizontalHeader()->setResizeContentsPrecision(40);
        for (int c = 0; c < m_grid->Model()->columnCount(); ++c) {
            v->resizeColumnToContents(c);
            // The content width plus 8 is kept between 50 and 260: a width of 300 becomes 260, and
            // a width of 30 becomes 50.
            v->setColumnWidth(c, qBound(50, v->columnWidth(c) + 8, 260));
        }
        // This is set once, so later openings keep the columns and the user's widths.
        m_layoutApplied = true;
    }
    ListOpened();
}

void TWjModuleWindow::searched()
{
    if (CaptionFollowsSearch)
        setWindowTitle(m_bar->CurrentItem());
    const QString source = m_bar->CurrentItem();
    // When the search switched to another search item that has its own layout file, that layout
    // replaces the current columns.
    if (!source.isEmpty() && source != m_item && m_grid->InitFmt(source))
        m_layoutApplied = true;
    // The page and the detail pane follow Caption(), which is the search item only when
    // CaptionFollowsSearch is set.
    ShowPage(PageFor(Caption()));
    prepareDetail(Caption());
    refreshDetail();
}

// ---- detail pane ----

TWjModuleWindow::DetailMode TWjModuleWindow::DetailModeFor(const QString &) const
{
    // By default the navigation file decides for every caption; modules can override this.
    return DetailByNavFile;
}

TWjModuleWindow::Detail TWjModuleWindow::DetailFor(const QString &caption) const
{
    // Each section is named after the setting, and the caption is the key inside it.
    const TIniFile nav(navFile());
    return {nav.ReadString(QStringLiteral("OUTLOOKSQL_TSB"), caption), nav.ReadString(QStringLiteral("MAIN_TSB_FILENAME"), caption)};
}

void TWjModuleWindow::prepareDetail(const QString &caption)
{
    switch (DetailModeFor(caption)) {
    case DetailNone:
        // No pane means no detail layout either: this returns before InitFmt.
        m_bar->SetDetailBoxVisible(false);
        showDetail(false);
        return;
    case DetailShown:
        m_bar->SetDetailBoxVisible(false);
        showDetail(true);
        break;
    case DetailOffered:
        m_bar->SetDetailBoxVisible(true);
        // The pane follows the tick that the box already has.
        showDetail(m_bar->DetailChecked());
        break;
    case DetailByNavFile: {
        const TIniFile nav(navFile());
        // Defaults to N and is trimmed and upper-cased, so " v " counts as V. Any value other than
        // N or V shows the box unticked and keeps the pane hidden.
        const QString mode = nav.ReadString(QStringLiteral("能否显示提示板资料"), caption, QStringLiteral("N")).trimmed().toUpper();
        {
            // Signals are blocked so that setting the tick does not start the bar's toggle
            // handling; showDetail is called once below instead.
            const QSignalBlocker quiet(m_bar->DetailBox());
            m_bar->SetDetailChecked(mode == QLatin1String("V"));
        }
        m_bar->SetDetailBoxVisible(mode != QLatin1String("N"));
        showDetail(mode == QLatin1String("V"));
        if (mode == QLatin1String("N"))
            return;
        break;
    }
    }
    // A missing layout leaves the detail grid's columns as they were.
    m_detailGrid->InitFmt(caption + QStringLiteral("_提示板"));
}

void TWjModuleWindow::showDetail(bool on)
{
    // Hiding the pane closes the detail list so it keeps no stale rows; showing it runs the
    // statement for the current row.
    m_detailPane->setVisible(on);
    if (!on)
        m_detail->Close();
    else
        refreshDetail();
}

QString TWjModuleWindow::DetailStatement() const
{
    const Detail d = DetailFor(Caption());
    // The result is empty when there is no template, no row in an open list, or no current record
    // (RecNo below 1).
    if (d.sql.trimmed().isEmpty() || !HasRows() || m_list->RecNo() < 1)
        return {};
    const int col = m_list->FieldIndex(d.column);
    // If the column named by MAIN_TSB_FILENAME is not in the list, there is no statement.
    if (col < 0)
        return {};
    // Every "&" once; the value put in is not searched again.
    QString sql = d.sql;
    // For example, the template "select * from d where id=&" with the value 42 gives "select *
    // from d where id=42". A value of "A1" goes through TDBAction::QuotedStr instead.
    return sql.replace(QLatin1Char('&'), templateValue(m_list->Fields(col).AsString()));
}

void TWjModuleWindow::refreshDetail()
{
    // Visibility is checked relative to pnMain, so a pane that was switched on counts as shown
    // even before the window appears.
    if (!m_detailPane->isVisibleTo(pnMain)) {
        m_detail->Close();
        return;
    }
    const QString sql = DetailStatement();
    if (sql.isEmpty()) {
        m_detail->Close();
        return;
    }
    // The detail list is given the current connection each time, right before the statement runs.
    m_detail->SetConnection(CurDBAction);
    CurDBAction->SelectTable(sql, *m_detail);
}

// ---- grid menus and keys ----

void TWjModuleWindow::gridMenu(const QPoint &at)
{
    QMenu menu(m_grid);
    // Both entries act on the item caption m_item, not on the window caption, which a search may
    // have changed.
    menu.addAction(QStringLiteral("设置..."), this, [this] { m_grid->RunFmtTool(m_item); });
    menu.addAction(ViewItemMenuText, this, [this] { m_grid->SetViewItem(m_item); });
    menu.exec(m_grid->View()->viewport()->mapToGlobal(at));
}

void TWjModuleWindow::detailMenu(const QPoint &at)
{
    QMenu menu(m_detailGrid);
    menu.addAction(QStringLiteral("设置..."), this, [this] { m_detailGrid->RunFmtTool(Caption() + QStringLiteral("_提示板")); });
    if (!DetailViewMenuText.isEmpty())
        menu.addAction(DetailViewMenuText, this, [this] { m_grid->SetViewItem(m_item); });
    menu.exec(m_detailGrid->View()->viewport()->mapToGlobal(at));
}

bool TWjModuleWindow::eventFilter(QObject *o, QEvent *e)
{
    // Only key presses in the main grid's view are handled. Return and Enter are consumed even
    // when the item has no open button, so the view never receives them.
    if (m_grid && o == m_grid->View() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const Item *it = CurrentItem(); it && !it->open.isEmpty())
                Click(it->open);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- 合计信息 ----

void TWjModuleWindow::SetGridSumList(QWidget *parent, TWjDBGrid *grid)
{
    // Does nothing for a null grid or a closed data set.
    TWjQuery *ds = grid ? grid->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    QStringList fields, captions;
    for (const TWjDBGrid::Column &c : grid->Columns()) {
        // Hidden columns are skipped, and so are columns whose field the data set lacks.
        if (!c.visible || ds->FieldIndex(c.field) < 0)
            continue;
        if (summable(c.field, grid->Model()->Kind(c.field))) {
            fields << c.field;
            captions << (c.caption.isEmpty() ? c.field : c.caption);
        }
    }
    // A grid with no declared columns shows every field, so every summable field of the data set
    // is used, with the model's captions.
    if (grid->Columns().isEmpty())  // a grid showing every field
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (summable(ds->FieldName(i), grid->Model()->Kind(ds->FieldName(i)))) {
                fields << ds->FieldName(i);
                captions << grid->Model()->Caption(ds->FieldName(i));
            }
    // Gives one sum per field in the same order, and the index i below relies on that.
    const QList<Currency> sums = ds->Sums(fields);

    auto *dlg = new QDialog(parent);
    dlg->setObjectName(QStringLiteral("frmGridSum"));
    // The dialog is shown non-modally and deletes itself when closed.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowTitle(QStringLiteral("合计信息"));
    auto *lay = new QVBoxLayout(dlg);
    // Row 0 holds the record count, and field i goes to row i+1.
    auto *table = new QTableWidget(int(fields.size()) + 1, 2, dlg);
    table->setObjectName(QStringLiteral("tbSums"));
    table->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("合计")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto put = [table](int row, const QString &caption, const QString &value) {
        table->setItem(row, 0, new QTableWidgetItem(caption));
        auto *v = new QTableWidgetItem(value);
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 1, v);
    };
    put(0, QStringLiteral("记录数"), QString::number(ds->RecordCount()));
    for (int i = 0; i < fields.size(); ++i)
        put(i + 1, captions[i],
            grid->Model()->Kind(fields[i]) == TWjFieldKind::Money ? sums[i].ToFixed(2) : sums[i].ToString());
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 160);
    lay->addWidget(table);
    auto *bb = new QDialogButtonBox(dlg);
    bb->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    QObject::connect(bb, &QDialogButtonBox::rejected, dlg, &QDialog::close);
    lay->addWidget(bb);
    // The height starts at 120 and grows by 24 per field, with a cap of 520: 3 fields give 192,
    // and 17 or more fields give 520.
    dlg->resize(360, qMin(120 + 24 * int(fields.size()), 520));
    dlg->show();
}
