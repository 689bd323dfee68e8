/*
 * Implements the dataset grid as a QTableView over a TWjDataSetModel, with a second view laid over
 * its leading columns to freeze them and a one-row QTableWidget below it for footers. SetDataSet
 * builds the model and ties the view's current row to the dataset's record number in both
 * directions, and it rebuilds the grid on the dataset's reset and change signals. Column settings
 * live in m_columns and reach the model and view through applyColumns. That same step resizes the
 * footer and the frozen overlay, and header resizes, scrolls and view resizes keep the two aligned
 * afterwards. InitFmt reads layout files and SaveFmt writes them, and both dialogs save whatever
 * they change at once.
 */
#include "wjdbgrid.h"
#include "wjdatasetmodel.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"
#include "wjinifile.h"
#include "wjpath.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace WjSql {
// Trims the query, strips a final order by clause and appends one on the field as quoted by Ident.
// The tail pattern matches only when no parenthesis or quote follows the order by, so an order by
// inside a subquery or a string literal is left in place and the new clause is simply appended.
// For example, "select * from t order by a" with descending set becomes "select * from t order by
// ", then Ident of the field, then " desc".
QString GetDataOrderBy(const QString &sql, const QString &field, bool descending)
{
    static const QRegularExpression tail(QStringLiteral("\\s+order\\s+by\\s+[^()']*$"), QRegularExpression::CaseInsensitiveOption);
    QString s = sql.trimmed();
    s.remove(tail);
    return s + QStringLiteral(" order by ") + Ident(field) + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}
} // namespace WjSql

// Builds the main view, the frozen overlay and the footer. The footer uses the same row height and
// row-header minimum width as the view so that its cells can line up under the data columns.
TWjDBGrid::TWjDBGrid(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    m_view->verticalHeader()->setMinimumWidth(24);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lay->addWidget(m_view, 1);

    // This view is parented to m_view and kept out of the layout, so it floats over the view's
    // first columns in the view's coordinates. It takes no focus and has no scroll bars of its
    // own; it is scrolled through m_view's vertical scroll bar.
    m_frozen = new QTableView(m_view);
    m_frozen->setObjectName(QStringLiteral("gridFrozen"));
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    m_frozen->hide();

    // Starts with one row and no columns, because the column count follows the model in
    // applyColumns and RefreshFooter. The empty vertical header label leaves a blank cell in place
    // of the view's row header, and syncFooter matches its width.
    m_footer = new QTableWidget(1, 0, this);
    m_footer->setObjectName(QStringLiteral("gridFooter"));
    m_footer->horizontalHeader()->hide();
    m_footer->verticalHeader()->setMinimumWidth(24);
    m_footer->verticalHeader()->setDefaultSectionSize(22);
    m_footer->setVerticalHeaderLabels({QString()});
    m_footer->setFixedHeight(24);
    m_footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_footer->setFocusPolicy(Qt::NoFocus);
    m_footer->setStyleSheet(QStringLiteral("QTableWidget { background: palette(window); font-weight: bold; }"));
    m_footer->hide();
    lay->addWidget(m_footer);

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &TWjDBGrid::titleClicked);
    // A user resize is stored back into m_columns so SaveFmt keeps it, using the section index
    // directly as the m_columns index. The width is also copied to the frozen view for frozen
    // columns, and then the footer widths and the overlay width are redone.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int i, int, int w) {
        if (i < m_columns.size()) m_columns[i].width = w;
        if (i < m_frozenCount) m_frozen->setColumnWidth(i, w);
        syncFooter();
        updateFrozen();
    });
    // The footer shows no scroll bar, so it is moved in step with the view horizontally. The
    // frozen view follows only vertical scrolling, because it must stay in place horizontally.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        m_footer->horizontalScrollBar()->setValue(v);
    });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_view, &QTableView::doubleClicked, this, &TWjDBGrid::RowDoubleClicked);
    // Resize events of both the view and its viewport reach eventFilter, which refits the overlay.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
}

// Replaces the model with one over the new dataset. The frozen view shares the main view's
// selection model, so one selected row shows in both views. Colours, columns and the footer are
// applied again because they are held by the new model.
void TWjDBGrid::SetDataSet(TWjQuery *ds)
{
    m_ds = ds;
    delete m_model;
    m_model = new TWjDataSetModel(ds, this);
    m_view->setModel(m_model);
    m_frozen->setModel(m_model);
    m_frozen->setSelectionModel(m_view->selectionModel());
    applyColors();
    // The grid follows the current record, and a clicked row becomes it (everyone
    // listening to the dataset hears the move: detail lists follow the row).
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &cur) {
        // RecNo is 1-based and view rows are 0-based. Setting RecNo leads to AfterScroll and
        // selecting a row leads to currentRowChanged, so the inequality tests in both handlers
        // stop the two from calling each other endlessly.
        if (cur.isValid() && m_ds && m_ds->RecNo() != cur.row() + 1)
            m_ds->SetRecNo(cur.row() + 1);
    });
    connect(ds, &TWjQuery::AfterScroll, this, [this] {
        // A RecNo of 0 means there is no current record, and the selection is then left as it is.
        if (m_ds->RecNo() > 0 && m_view->currentIndex().row() != m_ds->RecNo() - 1)
            m_view->selectRow(m_ds->RecNo() - 1);
    });
    // A reset can change the dataset's fields and rows, so the columns, the footer and the
    // selected row are all applied again.
    connect(ds, &TWjQuery::RowsReset, this, [this] {
        applyColumns();
        RefreshFooter();
        if (m_ds->RecNo() > 0)
            m_view->selectRow(m_ds->RecNo() - 1);
    });
    // Many values change at once when lines are added or saved: sum once, afterwards.
    connect(ds, &TWjQuery::DataChanged, this, [this] {
        // m_footerDirty merges a burst of DataChanged signals into one zero-delay timer, so the
        // footer is summed once after control returns to the event loop. Grids with no footers
        // skip this work. If RefreshFooter runs before the timer fires, it clears the flag and the
        // timer then does nothing.
        if (m_footerDirty || m_footers.isEmpty())
            return;
        m_footerDirty = true;
        QTimer::singleShot(0, this, [this] {
            if (m_footerDirty)
                RefreshFooter();
        });
    });
    applyColumns();
    RefreshFooter();
}

void TWjDBGrid::SetColumns(const QList<Column> &columns)
{
    m_columns = columns;
    applyColumns();
}

// Sends m_columns to the model and the view. An empty m_columns hands the model an empty list,
// meaning every dataset field. Otherwise only the visible fields go, in order, and the model is
// given the list only when it differs. Widths are set by view column, which counts visible columns
// only: with a hidden, then b, then c, b gets width at column 0 and c at column 1.
void TWjDBGrid::applyColumns()
{
    if (!m_model)
        return;
    QStringList fields;
    for (const Column &c : std::as_const(m_columns))
        if (c.visible)
            fields << c.field;
    if (fields != m_model->Columns() || m_columns.isEmpty())
        m_model->SetColumns(m_columns.isEmpty() ? QStringList() : fields);
    int col = 0;
    for (const Column &c : std::as_const(m_columns)) {
        if (!c.visible)
            continue;
        m_model->SetCaption(c.field, c.caption.isEmpty() ? c.field : c.caption);
        m_view->setColumnWidth(col, c.width);
        ++col;
    }
    m_footer->setColumnCount(m_model->columnCount());
    updateFrozen();
    syncFooter();
}

// Footer settings are keyed by lower-cased field name, so Amount and AMOUNT name one footer. A
// field not shown in the grid can still hold a setting, which takes effect when it becomes a
// column.
void TWjDBGrid::SetFooter(const QString &field, FooterKind kind, const QString &text)
{
    // NoFooter takes the column's footer away; a grid without any hides the footer row.
    if (kind == NoFooter)
        m_footers.remove(field.toLower());
    else
        m_footers.insert(field.toLower(), {kind, text});
    RefreshFooter();
}

// Reads the text back from the footer cell. A pending deferred sum is done first, so the value is
// current even before the timer fires. The result is empty when there is no model, when the field
// is not shown, or when its cell has no item.
QString TWjDBGrid::FooterValue(const QString &field) const
{
    if (!m_model)
        return {};
    if (m_footerDirty)
        const_cast<TWjDBGrid *>(this)->RefreshFooter();
    const int col = m_model->ColumnOfField(field);
    if (col < 0 || col >= m_footer->columnCount() || !m_footer->item(0, col))
        return {};
    return m_footer->item(0, col)->text();
}

void TWjDBGrid::SetFooterColor(const QColor &color)
{
    m_footerColor = color;
    RefreshFooter();
}

// Rebuilds every footer cell from m_footers. Sum fields are gathered first so the dataset sums
// them all in one Sums call, and sums[i] belongs to summed[i]. Counts show RecordCount and text
// footers show their fixed string. Sums show two decimals for fields the model judges Money, and
// ToString otherwise. A closed dataset leaves the count empty and each sum at a default Currency.
void TWjDBGrid::RefreshFooter()
{
    m_footerDirty = false;
    if (!m_model)
        return;
    m_footer->setVisible(!m_footers.isEmpty());
    m_footer->setColumnCount(m_model->columnCount());
    // Sums of the whole list, in one pass (the database sums a list not read whole).
    QStringList summed;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString field = m_model->FieldOfColumn(c);
        // Fields the dataset does not have are left out of the call and get a default Currency
        // below.
        if (m_footers.value(field.toLower()).first == FooterSum && m_ds->FieldIndex(field) >= 0)
            summed << field;
    }
    QList<Currency> sums;
    if (!summed.isEmpty() && m_ds->Active())
        sums = m_ds->Sums(summed);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString field = m_model->FieldOfColumn(c);
        const auto f = m_footers.value(field.toLower(), {NoFooter, QString()});
        QString text;
        switch (f.first) {
        case NoFooter: break;
        case FooterText: text = f.second; break;
        case FooterCount: text = m_ds->Active() ? QString::number(m_ds->RecordCount()) : QString(); break;
        case FooterSum: {
            const int i = int(summed.indexOf(field));
            // The bounds check falls back to a default Currency whenever Sums returned fewer
            // values than were asked for.
            const Currency sum = i >= 0 && i < sums.size() ? sums[i] : Currency();
            text = m_model->Kind(field) == TWjFieldKind::Money ? sum.ToFixed(2) : sum.ToString();
            break;
        }
        }
        auto *item = new QTableWidgetItem(text);
        if (m_footerColor.isValid())
            item->setForeground(m_footerColor);
        // Counts and sums align right, like numbers, and fixed text aligns left.
        item->setTextAlignment(f.first == FooterSum || f.first == FooterCount ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                              : int(Qt::AlignLeft | Qt::AlignVCenter));
        m_footer->setItem(0, c, item);
    }
    syncFooter();
}

// Matches the footer's row-header width and every column width to the view, so each footer cell
// sits under its column.
void TWjDBGrid::syncFooter()
{
    if (!m_model)
        return;
    m_footer->verticalHeader()->setFixedWidth(m_view->verticalHeader()->width());
    for (int c = 0; c < m_footer->columnCount(); ++c)
        m_footer->setColumnWidth(c, m_view->columnWidth(c));
}

void TWjDBGrid::SetFrozenColumns(int count)
{
    m_frozenCount = count;
    updateFrozen();
}

// The overlay shows only while at least one column stays unfrozen: with 3 columns and a count of 3
// it hides. Its columns past the count are hidden and the rest take the view's widths. It is
// placed right of the view's row header and frame, with their total width, and it covers the
// header row and the viewport in height. Example: 2 frozen columns of widths 80 and 120 give an
// overlay 200 pixels wide.
void TWjDBGrid::updateFrozen()
{
    if (!m_model || m_frozenCount <= 0 || m_model->columnCount() <= m_frozenCount) {
        m_frozen->hide();
        return;
    }
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_frozen->setColumnHidden(c, c >= m_frozenCount);
        if (c < m_frozenCount) {
            m_frozen->setColumnWidth(c, m_view->columnWidth(c));
            width += m_view->columnWidth(c);
        }
    }
    m_frozen->setGeometry(m_view->verticalHeader()->width() + m_view->frameWidth(), m_view->frameWidth(), width,
                          m_view->viewport()->height() + m_view->horizontalHeader()->height());
    m_frozen->verticalHeader()->setDefaultSectionSize(m_view->verticalHeader()->defaultSectionSize());
    m_frozen->show();
}

// Only resizes are acted on. Every event is still passed to QWidget's filter, so the watched view
// handles it as usual.
bool TWjDBGrid::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Resize)
        updateFrozen();
    return QWidget::eventFilter(o, e);
}

void TWjDBGrid::SetCellColor(std::function<QColor(int, const QString &)> fn)
{
    m_color = std::move(fn);
    applyColors();
}

// Without layout rules, the window's function goes to the model unchanged, even when it is empty.
// With rules, a wrapper asks the window's function first and, on an invalid colour, tries the
// rules in order. The first rule whose field exists and whose trimmed cell text equals its value
// colours the cell; no match gives the default. The wrapper reads m_color and m_colorRules each
// time it is called.
void TWjDBGrid::applyColors()
{
    if (!m_model)
        return;
    if (m_colorRules.isEmpty()) {
        m_model->SetCellColor(m_color);
        return;
    }
    // The layout's rules colour whole rows; a colour of the window's own comes first.
    m_model->SetCellColor([this](int row, const QString &field) -> QColor {
        if (m_color) {
            const QColor c = m_color(row, field);
            if (c.isValid())
                return c;
        }
        for (const ColorRule &r : std::as_const(m_colorRules)) {
            const int fi = m_ds ? m_ds->FieldIndex(r.field) : -1;
            if (fi >= 0 && m_ds->Value(row, fi).toString().trimmed() == r.value)
                return r.color;
        }
        return {};
    });
}

// Always reports the clicked field, and sorts only when sorting is on. Clicking the same field
// again flips the direction, while a new field starts ascending. The header's sort indicator is
// then moved to the clicked section.
void TWjDBGrid::titleClicked(int section)
{
    if (!m_model || !m_ds)
        return;
    const QString field = m_model->FieldOfColumn(section);
    emit TitleClicked(field);
    if (!m_sortable)
        return;
    // In memory, so numbers sort as numbers on every database and display columns sort too.
    m_sortDesc = (field == m_sortField) ? !m_sortDesc : false;
    m_sortField = field;
    m_ds->SortBy(field, m_sortDesc);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    m_view->horizontalHeader()->setSortIndicator(section, m_sortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// ---- layouts ----

QString TWjDBGrid::FmtPath(const QString &name)
{
    // InitFmt, SaveFmt and the dialogs all go through this path, so one name always maps to one
    // file.
    return WjPath::Prog(QStringLiteral(".\\Sys\\") + name + QStringLiteral(".fmt"));
}

// Colour rules are replaced even when the file has no columns; in that case the method returns
// false and leaves m_columns as it was. Columns from the file come first, in file order. Current
// columns missing from the file are matched case-insensitively.
bool TWjDBGrid::InitFmt(const QString &name)
{
    if (!QFile::exists(FmtPath(name)))
        return false;
    const TIniFile ini(FmtPath(name));
    QList<Column> cols;
    for (const auto &kv : ini.ReadSectionValues(QStringLiteral("Columns"))) {
        // Field=Caption|Width|Visible
        const QStringList parts = kv.second.split(QLatin1Char('|'));
        Column c;
        c.field = kv.first;
        c.caption = parts.value(0);
        c.width = parts.value(1).toInt() > 0 ? parts.value(1).toInt() : 80;
        // A missing or non-positive width becomes 80, and a column is hidden only by an explicit
        // 0. Example: "Amount=Sum|0" gives caption Sum, width 80 and visible, since the third part
        // defaults to 1.
        c.visible = parts.value(2, QStringLiteral("1")) != QLatin1String("0");
        cols << c;
    }
    // Row colours: [Colors] n=Field|Value|#RRGGBB (rows whose field holds the value).
    m_colorRules.clear();
    for (const auto &kv : ini.ReadSectionValues(QStringLiteral("Colors"))) {
        const QStringList p = kv.second.split(QLatin1Char('|'));
        const QColor c(p.value(2).trimmed());
        // A rule needs at least three parts and a colour that QColor can parse; any other entry is
        // dropped without notice.
        if (p.size() >= 3 && c.isValid())
            m_colorRules << ColorRule{p[0].trimmed(), p[1].trimmed(), c};
    }
    applyColors();
    if (cols.isEmpty())
        return false;
    // Columns the layout does not know keep their place at the end.
    for (const Column &c : std::as_const(m_columns)) {
        bool known = false;
        for (const Column &k : std::as_const(cols))
            known = known || k.field.compare(c.field, Qt::CaseInsensitive) == 0;
        if (!known)
            cols << c;
    }
    SetColumns(cols);
    return true;
}

// The file is removed first so that entries for columns or rules no longer present do not survive.
// Columns are written in their current order and rules are numbered from 1, the format InitFmt
// reads back.
void TWjDBGrid::SaveFmt(const QString &name) const
{
    QFile::remove(FmtPath(name));
    TIniFile ini(FmtPath(name));
    for (const Column &c : m_columns)
        ini.WriteString(QStringLiteral("Columns"), c.field,
                        QStringLiteral("%1|%2|%3").arg(c.caption, QString::number(c.width), QString::number(c.visible ? 1 : 0)));
    for (int i = 0; i < m_colorRules.size(); ++i)
        ini.WriteString(QStringLiteral("Colors"), QString::number(i + 1),
                        QStringLiteral("%1|%2|%3").arg(m_colorRules[i].field, m_colorRules[i].value, m_colorRules[i].color.name()));
}

// With no layout yet, the dialog starts from the model's shown fields, with their captions and
// view widths. Table row i holds cols[i], which the loop after OK relies on. Field names are
// read-only. On OK, a width that is not a positive number keeps the old width, and the result is
// applied and saved under name. Cancel changes nothing.
void TWjDBGrid::RunFmtTool(const QString &name)
{
    QList<Column> cols = m_columns;
    if (cols.isEmpty() && m_model)
        for (const QString &f : m_model->Columns())
            cols << Column{f, m_model->Caption(f), m_view->columnWidth(m_model->ColumnOfField(f)), true};
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("表格格式设置"));
    auto *lay = new QVBoxLayout(&dlg);
    auto *table = new QTableWidget(int(cols.size()), 4, &dlg);
    table->setObjectName(QStringLiteral("fmtTable"));
    table->setHorizontalHeaderLabels({QStringLiteral("字段"), QStringLiteral("标题"), QStringLiteral("宽度"), QStringLiteral("显示")});
    for (int i = 0; i < cols.size(); ++i) {
        auto *f = new QTableWidgetItem(cols[i].field);
        f->setFlags(f->flags() & ~Qt::ItemIsEditable);
        table->setItem(i, 0, f);
        table->setItem(i, 1, new QTableWidgetItem(cols[i].caption));
        table->setItem(i, 2, new QTableWidgetItem(QString::number(cols[i].width)));
        auto *v = new QTableWidgetItem;
        v->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        v->setCheckState(cols[i].visible ? Qt::Checked : Qt::Unchecked);
        table->setItem(i, 3, v);
    }
    lay->addWidget(table);
    auto *bb = new QDialogButtonBox(&dlg);
    bb->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    bb->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    lay->addWidget(bb);
    dlg.resize(420, 360);
    if (dlg.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < cols.size(); ++i) {
        cols[i].caption = table->item(i, 1)->text();
        const int w = table->item(i, 2)->text().toInt();
        cols[i].width = w > 0 ? w : cols[i].width;
        cols[i].visible = table->item(i, 3)->checkState() == Qt::Checked;
    }
    SetColumns(cols);
    SaveFmt(name);
}

// Lists each column by its caption, or by its field when it has none, with a check box for
// visibility; list row i is cols[i]. Only visibility changes, and the layout is saved at once.
// With no columns set, the list is empty and OK saves an empty layout.
void TWjDBGrid::SetViewItem(const QString &name)
{
    QList<Column> cols = m_columns;
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("项目显示设置"));
    auto *lay = new QVBoxLayout(&dlg);
    auto *list = new QListWidget(&dlg);
    list->setObjectName(QStringLiteral("viewItems"));
    for (const Column &c : std::as_const(cols)) {
        auto *it = new QListWidgetItem(c.caption.isEmpty() ? c.field : c.caption, list);
        it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        it->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
    }
    lay->addWidget(list);
    auto *bb = new QDialogButtonBox(&dlg);
    bb->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    bb->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    lay->addWidget(bb);
    if (dlg.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < cols.size(); ++i)
        cols[i].visible = list->item(i)->checkState() == Qt::Checked;
    SetColumns(cols);
    SaveFmt(name);
}
