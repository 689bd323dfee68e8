/*
 * Dialogs for data administration: deleting the documents of a date range, the expiry and
 * stock-level reminders, importing goods, clients or suppliers from a table, counting and clearing
 * business data, checking and compacting the database, and running backup and restore. Each dialog
 * builds its widgets in the constructor and leaves the database work to WjDataDelete, WjWarnData,
 * TWjImport, TBackupFile or the current TDBAction reached through db(). Calls that can raise are
 * wrapped in WjTrySay, whose false result stops the action. Destructive actions ask twice (or ask
 * for a typed word) before they run. Successful actions are logged through CurCzy in a separate
 * WjTrySay, so a logging error is shown on its own after the data work is already done.
 */
#include "frmdataadmin.h"
#include "dataadmin.h"
#include "schema.h"
#include "wjbackup.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjapplication.h"
#include "wjerror.h"
#include "wjexport.h"
#include "wjfiledialog.h"
#include "wjinputs.h"
#include "wjpath.h"
#include "wjprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Builds a calendar-popup date editor owned by parent that shows dates as yyyy-MM-dd, the same
// format used in the delete confirmation and the log text.
QDateEdit *dateEdit(QWidget *parent, const QDate &d, const QString &name)
{
    auto *e = new QDateEdit(d, parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return e;
}

// Every database call in this file goes through the global CurDBAction. It must be set before any
// dialog here is constructed, because the constructors of the delete, reminder, manage and tool
// dialogs query the database at once.
TDBAction &db() { return *CurDBAction; }
} // namespace

// ---- 数据删除 ----

TfrmDataDelete::TfrmDataDelete(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataDelete"));
    setWindowTitle(QStringLiteral("数据删除"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    // The default range is the whole previous calendar year: in year Y, from Y-1 January 1 to Y-1
    // December 31.
    deFrom = dateEdit(this, QDate(today.year() - 1, 1, 1), QStringLiteral("deFrom"));
    deTo = dateEdit(this, QDate(today.year() - 1, 12, 31), QStringLiteral("deTo"));
    top->addWidget(new QLabel(QStringLiteral("删除日期从"), this));
    top->addWidget(deFrom);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(deTo);
    top->addWidget(new QLabel(QStringLiteral("的单据"), this));
    top->addStretch(1);
    lay->addLayout(top);
    // Grid rows are added in Kinds() order. Count() pairs them by index with CountRange's result,
    // so both lists must keep the same order.
    Grid = NewRowTable(this, {QStringLiteral("单据"), QStringLiteral("已完成"), QStringLiteral("未完成")});
    for (const WjDataDelete::Kind &k : WjDataDelete::Kinds()) {
        const int r = Grid->rowCount();
        Grid->insertRow(r);
        auto *it = new QTableWidgetItem(k.caption);
        // The caption cell can be checked but not edited. DeleteNow sends its text as the kind to
        // delete, and an edited caption would no longer match any kind.
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        it->setCheckState(Qt::Checked);
        Grid->setItem(r, 0, it);
        // Empty items are placed in the count columns so that Count() can call setText on item(r,
        // 1) and item(r, 2) without finding a null item.
        Grid->setItem(r, 1, new QTableWidgetItem);
        Grid->setItem(r, 2, new QTableWidgetItem);
    }
    lay->addWidget(Grid, 1);
    cbOpen = new QCheckBox(QStringLiteral("同时删除未审核（未完成）的单据"), this);
    cbOpen->setObjectName(QStringLiteral("cbOpen"));
    lay->addWidget(cbOpen);
    auto *note = new QLabel(QStringLiteral("删除单据不会改变库存数量。删除后不能恢复，建议先做“资料备份”。"), this);
    note->setStyleSheet(QStringLiteral("color: #a00000;"));
    lay->addWidget(note);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    btnCount = NewButton(this, QStringLiteral("统计[&T]"), QStringLiteral("btnCount"));
    btnDelete = NewButton(this, QStringLiteral("删除[&D]"), QStringLiteral("btnDelete"));
    btnClose = NewButton(this, QStringLiteral("关闭[&C]"), QStringLiteral("btnClose"));
    row->addWidget(btnCount);
    row->addWidget(btnDelete);
    row->addWidget(btnClose);
    lay->addLayout(row);
    connect(btnCount, &QPushButton::clicked, this, &TfrmDataDelete::Count);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmDataDelete::DeleteNow);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(460, 400);
    // Counts the default range at once, so the dialog opens with numbers filled in.
    Count();
}

void TfrmDataDelete::Count()
{
    WjTrySay([&] {
        const auto counts = WjDataDelete::CountRange(db(), deFrom->date(), deTo->date());
        // Rows and counts are paired by position, and the loop stops at the shorter of the two
        // lists.
        for (int r = 0; r < counts.size() && r < Grid->rowCount(); ++r) {
            Grid->item(r, 1)->setText(QString::number(counts[r].finished));
            Grid->item(r, 2)->setText(QString::number(counts[r].open));
        }
    });
}

// Collects the checked captions and counts the current range again instead of trusting the grid,
// because the dates may have changed since the last Count(). It then confirms twice, deletes, logs
// and recounts. It returns true only when at least one head was deleted.
bool TfrmDataDelete::DeleteNow()
{
    QStringList kinds;
    for (int r = 0; r < Grid->rowCount(); ++r)
        if (Grid->item(r, 0)->checkState() == Qt::Checked)
            kinds << Grid->item(r, 0)->text();
    if (kinds.isEmpty()) {
        Prompter().Warning(QStringLiteral("请选择要删除的单据！"));
        return false;
    }
    const QDate from = deFrom->date(), to = deTo->date();
    QList<WjDataDelete::Count> counts;
    // A counting error stops here, before any question is asked.
    if (!WjTrySay([&] { counts = WjDataDelete::CountRange(db(), from, to); }))
        return false;
    QStringList parts;
    int total = 0;
    for (const WjDataDelete::Count &c : counts) {
        if (!kinds.contains(c.caption))
            continue;
        // Open documents are counted only when cbOpen is checked, which matches the includeOpen
        // flag passed to DeleteRange. Example: 3 finished and 2 open give n = 3 with the box
        // clear, or n = 5 with it checked. Kinds with n = 0 are left out of the message.
        const int n = c.finished + (cbOpen->isChecked() ? c.open : 0);
        if (n > 0)
            parts << QStringLiteral("%1 %2 张").arg(c.caption).arg(n);
        total += n;
    }
    if (total == 0) {
        Prompter().Information(QStringLiteral("该时间段内没有要删除的单据。"));
        return false;
    }
    const QString range = from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ") + to.toString(QStringLiteral("yyyy-MM-dd"));
    if (!Prompter().Question(QStringLiteral("您将删除 %1 的单据：%2，共 %3 张。\n删除后不能恢复（库存数量不会改变），建议先做资料备份。\n您确定要删除吗？")
                                 .arg(range, parts.join(QStringLiteral("、")))
                                 .arg(total),
                             QStringLiteral("数据删除")))
        return false;
    // A second, shorter confirmation that repeats the total, because the deletion cannot be
    // undone.
    if (!Prompter().Question(QStringLiteral("请再次确认：真的删除这 %1 张单据吗？").arg(total), QStringLiteral("数据删除")))
        return false;
    int deleted = 0;
    // DeleteRange raises for a reversed range without deleting anything. WjTrySay shows that
    // message and nothing is logged.
    if (!WjTrySay([&] { deleted = WjDataDelete::DeleteRange(db(), from, to, kinds, cbOpen->isChecked()); }))
        return false;
    // The message and the log use DeleteRange's own result, which can differ from the confirmed
    // total if the data changed between the count and the delete.
    WjTrySay([&] { CurCzy->InsertLogData(QStringLiteral("数据删除：%1，共 %2 张单据").arg(range).arg(deleted)); });
    Prompter().Information(QStringLiteral("已删除 %1 张单据。").arg(deleted));
    // Recounts so that the grid shows what is left in the range.
    Count();
    return deleted > 0;
}

// ---- 提醒资料 ----

TfrmWarnData::TfrmWarnData(QWidget *parent, const QDate &today) : QDialog(parent), m_today(today)
{
    setObjectName(QStringLiteral("frmWarnData"));
    setWindowTitle(QStringLiteral("提醒资料"));
    // Both queries are children of the dialog. Refresh reopens them with new SQL, and the grids
    // read rows from them.
    m_qExpiry = new TWjQuery(this);
    m_qLevel = new TWjQuery(this);
    auto *lay = new QVBoxLayout(this);
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    QFont f = lbSummary->font();
    f.setBold(true);
    lbSummary->setFont(f);
    lay->addWidget(lbSummary);
    Pages = new QTabWidget(this);
    gridExpiry = new TWjDBGrid(Pages);
    gridExpiry->setObjectName(QStringLiteral("gridExpiry"));
    gridExpiry->SetDataSet(m_qExpiry);
    gridExpiry->SetColumns({{QStringLiteral("WarnText"), QStringLiteral("状态"), 70},
                            {QStringLiteral("GoodsNo"), QStringLiteral("商品编号"), 90},
                            {QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 150},
                            {QStringLiteral("Depart"), QStringLiteral("规格"), 80},
                            {QStringLiteral("Pc"), QStringLiteral("批次"), 80},
                            {QStringLiteral("Yx_Date"), QStringLiteral("有效期"), 90},
                            {QStringLiteral("TipsDay_Num"), QStringLiteral("提前提醒天数"), 80},
                            {QStringLiteral("KcNum_Unit1"), QStringLiteral("库存1"), 50}, {QStringLiteral("Unit1"), QStringLiteral("单位1"), 40},
                            {QStringLiteral("KcNum_Unit2"), QStringLiteral("库存2"), 50}, {QStringLiteral("Unit2"), QStringLiteral("单位2"), 40},
                            {QStringLiteral("KcNum_Unit3"), QStringLiteral("库存3"), 50}, {QStringLiteral("Unit3"), QStringLiteral("单位3"), 40},
                            {QStringLiteral("KcData_Id"), QString(), 40, false}});
    gridLevel = new TWjDBGrid(Pages);
    gridLevel->setObjectName(QStringLiteral("gridLevel"));
    gridLevel->SetDataSet(m_qLevel);
    gridLevel->SetColumns({{QStringLiteral("WarnText"), QStringLiteral("状态"), 90},
                           {QStringLiteral("GoodsNo"), QStringLiteral("商品编号"), 90},
                           {QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 150},
                           {QStringLiteral("Depart"), QStringLiteral("规格"), 80},
                           {QStringLiteral("KcNum_Unit1"), QStringLiteral("库存1"), 50}, {QStringLiteral("Unit1"), QStringLiteral("单位1"), 40},
                           {QStringLiteral("KcNum_Unit2"), QStringLiteral("库存2"), 50}, {QStringLiteral("Unit2"), QStringLiteral("单位2"), 40},
                           {QStringLiteral("KcNum_Unit3"), QStringLiteral("库存3"), 50}, {QStringLiteral("Unit3"), QStringLiteral("单位3"), 40},
                           {QStringLiteral("Bot_Num"), QStringLiteral("最低库存量"), 70},
                           {QStringLiteral("Top_Num"), QStringLiteral("最高库存量"), 70},
                           {QStringLiteral("Goods_Id"), QString(), 40, false}});
    // Colours only the WarnText column. Rows reading 已过期 (expired) get a red background, and every
    // other status gets amber. Other columns get a default QColor.
    gridExpiry->SetCellColor([this](int row, const QString &field) {
        if (field.compare(QLatin1String("WarnText"), Qt::CaseInsensitive) != 0)
            return QColor();
        // The column index is looked up by name on each call, so the colour does not depend on the
        // order of columns in the expiry SQL.
        const int col = m_qExpiry->FieldIndex(QStringLiteral("WarnText"));
        return m_qExpiry->Value(row, col).toString() == QStringLiteral("已过期") ? QColor(0xFF, 0xB0, 0xB0) : QColor(0xFF, 0xE4, 0x9C);
    });
    Pages->addTab(gridExpiry, QStringLiteral("过期提醒"));
    Pages->addTab(gridLevel, QStringLiteral("库存上下限提醒"));
    lay->addWidget(Pages, 1);
    auto *row = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("库存上下限以商品的第一单位计。"), this);
    row->addWidget(note);
    row->addStretch(1);
    btnRefresh = NewButton(this, QStringLiteral("刷新[&R]"), QStringLiteral("btnRefresh"));
    btnExport = NewButton(this, QStringLiteral("导出[&E]"), QStringLiteral("btnExport"));
    btnClose = NewButton(this, QStringLiteral("关闭[&C]"), QStringLiteral("btnClose"));
    row->addWidget(btnRefresh);
    row->addWidget(btnExport);
    row->addWidget(btnClose);
    lay->addLayout(row);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmWarnData::Refresh);
    // Exports the grid of the visible tab: index 0 is the expiry grid and any other index is the
    // stock-level grid.
    connect(btnExport, &QPushButton::clicked, this, [this] {
        WjExport::ExportGrid(this, Pages->currentIndex() == 0 ? gridExpiry : gridLevel);
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 520);
    Refresh();
}

TfrmWarnData::~TfrmWarnData() = default;

// Takes the counts and the rows from separate calls and shows the counts in the footers, tab
// titles and summary line. Everything is measured against m_today, which is fixed when the dialog
// is built, so a refresh never moves the reference date. It is not wrapped in WjTrySay, so a
// database error raises to the caller.
void TfrmWarnData::Refresh()
{
    m_expiry = WjWarnData::ExpiryCount(db(), m_today);
    m_level = WjWarnData::StockLevelCount(db());
    m_qExpiry->Open(WjWarnData::ExpirySql(db(), m_today));
    m_qLevel->Open(WjWarnData::StockLevelSql());
    // The counts come from the database; the grids read their rows as they scroll.
    gridExpiry->SetFooter(QStringLiteral("WarnText"), TWjDBGrid::FooterText, QStringLiteral("共 %1 条").arg(m_expiry));
    gridLevel->SetFooter(QStringLiteral("WarnText"), TWjDBGrid::FooterText, QStringLiteral("共 %1 条").arg(m_level));
    gridExpiry->RefreshFooter();
    gridLevel->RefreshFooter();
    Pages->setTabText(0, QStringLiteral("过期提醒（%1）").arg(m_expiry));
    Pages->setTabText(1, QStringLiteral("库存上下限提醒（%1）").arg(m_level));
    lbSummary->setText(QStringLiteral("截至 %1：%2 个批次即将过期或已过期，%3 种商品的库存低于最低库存量或高于最高库存量。")
                           .arg(m_today.toString(QStringLiteral("yyyy-MM-dd")))
                           .arg(m_expiry)
                           .arg(m_level));
    // Switches to the stock-level tab only when no batch is due and some goods are out of range.
    // In every other case the current tab is kept.
    if (m_expiry == 0 && m_level > 0)
        Pages->setCurrentIndex(1);
}

// ---- 导入数据 ----

TfrmDataImport::TfrmDataImport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataImport"));
    setWindowTitle(QStringLiteral("导入数据"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("导入："), this));
    cbTarget = new QComboBox(this);
    cbTarget->setObjectName(QStringLiteral("cbTarget"));
    // Each item's data holds the Target as an int, and LoadFile turns it back into a
    // TWjImport::Target.
    for (auto t : {TWjImport::Goods, TWjImport::Clients, TWjImport::Suppliers})
        cbTarget->addItem(TWjImport::TargetCaption(t), int(t));
    top->addWidget(cbTarget);
    btnOpen = NewButton(this, QStringLiteral("选择文件[&O]..."), QStringLiteral("btnOpen"));
    top->addWidget(btnOpen);
    lbFile = new QLabel(this);
    lbFile->setObjectName(QStringLiteral("lbFile"));
    top->addWidget(lbFile, 1);
    lay->addLayout(top);
    auto *hint = new QLabel(QStringLiteral("文件为 Excel 工作簿（.xlsx）或 CSV：第一行是列名（如“商品名称”、“单位”、“售价”），以下每行一条资料。"), this);
    hint->setWordWrap(true);
    lay->addWidget(hint);
    Preview = NewRowTable(this, {});
    Preview->setObjectName(QStringLiteral("Preview"));
    lay->addWidget(Preview, 3);
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    lbSummary->setWordWrap(true);
    lay->addWidget(lbSummary);
    lbErrors = new QListWidget(this);
    lbErrors->setObjectName(QStringLiteral("lbErrors"));
    lbErrors->setStyleSheet(QStringLiteral("color: #a00000;"));
    lay->addWidget(lbErrors, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    btnImport = NewButton(this, QStringLiteral("导入[&I]"), QStringLiteral("btnImport"));
    btnClose = NewButton(this, QStringLiteral("取消[&C]"), QStringLiteral("btnClose"));
    // Import stays disabled until showRows finds at least one row without errors.
    btnImport->setEnabled(false);
    row->addWidget(btnImport);
    row->addWidget(btnClose);
    lay->addLayout(row);
    connect(btnOpen, &QPushButton::clicked, this, [this] {
        const QString f = WjFileDialog::GetOpenFileName(this, QStringLiteral("选择要导入的文件"), QStringLiteral("导入数据"),
                                                        QStringLiteral("Excel 工作簿或 CSV 文件 (*.xlsx *.csv *.txt);;所有文件 (*)"));
        if (!f.isEmpty())
            LoadFile(f);
    });
    // Fields and checks depend on the target, so changing it reloads the same file. lbFile's tool
    // tip holds the full path set by LoadFile and stays empty until a file has been chosen.
    connect(cbTarget, &QComboBox::currentIndexChanged, this, [this] {
        if (!lbFile->toolTip().isEmpty())
            LoadFile(lbFile->toolTip());
    });
    connect(btnImport, &QPushButton::clicked, this, &TfrmDataImport::ImportNow);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(860, 560);
}

TfrmDataImport::~TfrmDataImport() = default;

// Builds a new importer for the selected target and replaces m_import only when Load succeeds. On
// failure the previous importer is dropped, so rows from another file or target can never be
// written by mistake. The label and tool tip are set even on failure, so that a later change of
// target retries the same file. Returns whether the load succeeded.
bool TfrmDataImport::LoadFile(const QString &file)
{
    auto imp = std::make_unique<TWjImport>(db(), TWjImport::Target(cbTarget->currentData().toInt()));
    lbFile->setText(QDir::toNativeSeparators(QFileInfo(file).fileName()));
    lbFile->setToolTip(file);
    if (!WjTrySay([&] { imp->Load(file); })) {
        m_import.reset();
        showRows();
        return false;
    }
    m_import = std::move(imp);
    showRows();
    return true;
}

// Rebuilds the preview from m_import. Without an importer it empties the table and summary and
// disables Import. Otherwise the columns are the line number, the status, and one column per field
// headed by that field's first caption.
void TfrmDataImport::showRows()
{
    Preview->clear();
    lbErrors->clear();
    if (!m_import) {
        Preview->setRowCount(0);
        Preview->setColumnCount(0);
        lbSummary->clear();
        btnImport->setEnabled(false);
        return;
    }
    const auto &fields = m_import->Fields();
    QStringList captions{QStringLiteral("行号"), QStringLiteral("状态")};
    for (const auto &f : fields)
        captions << f.captions.first();
    Preview->setColumnCount(int(captions.size()));
    Preview->setHorizontalHeaderLabels(captions);
    const auto &rows = m_import->Rows();
    // The preview shows the first rows; every error is listed below it.
    const int shown = int(qMin<qsizetype>(rows.size(), 2000));
    Preview->setRowCount(shown);
    for (int i = 0; i < shown; ++i) {
        const auto &r = rows[i];
        Preview->setItem(i, 0, new QTableWidgetItem(QString::number(r.line)));
        auto *st = new QTableWidgetItem(r.Ok() ? QStringLiteral("可导入") : QStringLiteral("有错误"));
        st->setForeground(r.Ok() ? QColor(0x00, 0x70, 0x00) : QColor(Qt::red));
        Preview->setItem(i, 1, st);
        // Row values are one per field, in Fields() order, so value c goes in column c + 2 after
        // the line number and status.
        for (int c = 0; c < r.values.size(); ++c)
            Preview->setItem(i, c + 2, new QTableWidgetItem(r.values[c]));
    }
    for (const auto &r : rows)
        if (!r.Ok())
            lbErrors->addItem(QStringLiteral("第%1行：%2").arg(r.line).arg(r.errors.join(QStringLiteral("；"))));
    const int errors = m_import->ErrorCount();
    // Each row with errors counts once, so good is the number of rows Write() will store.
    const int good = int(rows.size()) - errors;
    QString text = QStringLiteral("共 %1 行资料，其中 %2 行有错误（不导入），%3 行可以导入。").arg(rows.size()).arg(errors).arg(good);
    if (rows.size() > shown)
        text += QStringLiteral("（预览只显示前 %1 行）").arg(shown);
    if (!m_import->MissingColumns().isEmpty())
        text += QStringLiteral("\n文件中没有的列（导入后为空）：") + m_import->MissingColumns().join(QStringLiteral("、"));
    lbSummary->setText(text);
    btnImport->setEnabled(good > 0);
}

// Returns how many rows were stored, or 0 when there is no importer, no good row, the user
// declined, or Write raised.
int TfrmDataImport::ImportNow()
{
    if (!m_import)
        return 0;
    const int errors = m_import->ErrorCount();
    const int good = int(m_import->Rows().size()) - errors;
    if (good <= 0) {
        Prompter().Warning(QStringLiteral("没有可以导入的资料！"));
        return 0;
    }
    // The combo caption describes the rows correctly because any change of target reloads the
    // importer or drops it.
    const QString what = cbTarget->currentText();
    const QString ask = errors > 0 ? QStringLiteral("有 %1 行资料有错误，不会导入。\n是否导入其余 %2 条%3？").arg(errors).arg(good).arg(what)
                                   : QStringLiteral("您确定要导入这 %1 条%2吗？").arg(good).arg(what);
    if (!Prompter().Question(ask, QStringLiteral("导入数据")))
        return 0;
    int n = 0;
    if (!WjTrySay([&] { n = m_import->Write(); }))
        return 0;
    WjTrySay([&] { CurCzy->InsertLogData(QStringLiteral("导入数据：%1 %2 条").arg(what).arg(n)); });
    // The importer is dropped after writing, so the same rows cannot be imported twice. The
    // preview is then emptied and Import is disabled.
    m_import.reset();
    showRows();
    Prompter().Information(QStringLiteral("已导入 %1 条%2。").arg(n).arg(what));
    return n;
}

// ---- 数据管理 ----

TfrmDataManage::TfrmDataManage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataManage"));
    setWindowTitle(QStringLiteral("数据管理"));
    auto *lay = new QVBoxLayout(this);
    Grid = NewRowTable(this, {QStringLiteral("资料"), QStringLiteral("记录数")});
    lay->addWidget(Grid, 1);
    auto *note = new QLabel(QStringLiteral("“清空业务数据”删除全部单据、库存、前台小票、财务单据和保险单，保留商品、客户、供应商、员工等基础资料和系统设置，"
                                           "用于系统试用后正式启用。"), this);
    note->setWordWrap(true);
    lay->addWidget(note);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    btnClear = NewButton(this, QStringLiteral("清空业务数据"), QStringLiteral("btnClear"));
    btnClose = NewButton(this, QStringLiteral("关闭[&C]"), QStringLiteral("btnClose"));
    row->addWidget(btnClear);
    row->addWidget(btnClose);
    lay->addLayout(row);
    connect(btnClear, &QPushButton::clicked, this, &TfrmDataManage::ClearNow);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 480);
    Reload();
}

// Rebuilds the table from scratch on each call. Tables reported with rows = -1 do not exist in
// this database and are skipped.
void TfrmDataManage::Reload()
{
    const auto v = WjDataDelete::Volumes(db());
    Grid->setRowCount(0);
    for (const auto &x : v) {
        if (x.rows < 0)
            continue;
        const int r = Grid->rowCount();
        Grid->insertRow(r);
        Grid->setItem(r, 0, new QTableWidgetItem(x.caption));
        auto *n = new QTableWidgetItem(QString::number(x.rows));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid->setItem(r, 1, n);
    }
}

// Clears only after a confirmation and after the user types 清空 exactly; surrounding spaces are
// ignored. Returns true when the clearing ran, and Reload then shows the new row counts.
bool TfrmDataManage::ClearNow()
{
    if (!Prompter().Question(QStringLiteral("清空业务数据将删除全部单据、库存、前台小票、财务单据和保险单，只保留基础资料和系统设置。\n"
                                            "删除后不能恢复，建议先做资料备份。\n您确定要清空吗？"),
                             QStringLiteral("数据管理")))
        return false;
    QString typed;
    if (!Prompter().Input(QStringLiteral("数据管理"), QStringLiteral("请输入“清空”两个字以确认："), &typed, false))
        return false;
    if (typed.trimmed() != QStringLiteral("清空")) {
        Prompter().Warning(QStringLiteral("输入不正确，数据没有清空。"));
        return false;
    }
    // ClearBusiness works in one transaction, and its returned count is not used here.
    if (!WjTrySay([&] { WjDataDelete::ClearBusiness(db()); }))
        return false;
    WjTrySay([&] { CurCzy->InsertLogData(QStringLiteral("清空业务数据")); });
    Reload();
    Prompter().Information(QStringLiteral("业务数据已清空。"));
    return true;
}

// ---- 管理工具 ----

TfrmSysTool::TfrmSysTool(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSysTool"));
    setWindowTitle(QStringLiteral("管理工具"));
    auto *lay = new QVBoxLayout(this);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(lbInfo, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    btnCheck = NewButton(this, QStringLiteral("检查数据库"), QStringLiteral("btnCheck"));
    btnCompact = NewButton(this, QStringLiteral("整理数据库"), QStringLiteral("btnCompact"));
    btnClose = NewButton(this, QStringLiteral("关闭[&C]"), QStringLiteral("btnClose"));
    row->addWidget(btnCheck);
    row->addWidget(btnCompact);
    row->addWidget(btnClose);
    lay->addLayout(row);
    connect(btnCheck, &QPushButton::clicked, this, &TfrmSysTool::Check);
    connect(btnCompact, &QPushButton::clicked, this, &TfrmSysTool::Compact);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // The dialect name decides how the location and size are shown. For PostgreSQL they come from
    // the connection settings and pg_database_size. For the file database they come from the file
    // path and its size on disk. Both sizes are in bytes, and integer division gives whole KB, for
    // example 1536 bytes shows as 1 KB.
    const bool server = db().Dialect().Name() == QLatin1String("postgres");
    const QSqlDatabase d = db().Database();
    QString where, size;
    if (server) {
        where = QStringLiteral("网络版（PostgreSQL）：%1:%2 / %3").arg(d.hostName()).arg(d.port()).arg(d.databaseName());
        size = QString::number(db().SelectValue(QStringLiteral("select pg_database_size(current_database())"), 0).toLongLong() / 1024) + QStringLiteral(" KB");
    } else {
        where = QStringLiteral("单机版（SQLite）：") + QDir::toNativeSeparators(d.databaseName());
        size = QString::number(QFileInfo(d.databaseName()).size() / 1024) + QStringLiteral(" KB");
    }
    // Shows the schema version stored in the database next to the newest version this program
    // knows.
    lbInfo->setText(QStringLiteral("程序文件夹：%1\n数据库：%2\n数据库大小：%3\n数据版本：%4（本程序：%5）\n当前操作员：%6")
                        .arg(QDir::toNativeSeparators(CurCzy->ProgramDir), where, size)
                        .arg(ShopSchema::CurrentVersion(db()))
                        .arg(ShopSchema::LatestVersion())
                        .arg(CurCzy->CzyName));
    resize(520, 220);
}

// On SQLite, any integrity_check result other than ok is raised as EWjError, which WjTrySay shows,
// so the success message is reached only after a clean check. On the server, every base table of
// the current schema is read once with a count. The counts are discarded, and only an error raised
// by a failed read matters.
void TfrmSysTool::Check()
{
    WjTrySay([&] {
        if (db().Dialect().Name() == QLatin1String("sqlite")) {
            const QString r = db().SelectValue(QStringLiteral("PRAGMA integrity_check")).toString();
            if (r != QLatin1String("ok"))
                throw EWjError(QStringLiteral("数据库检查发现问题：%1\n请用最近的备份恢复数据。").arg(r));
        } else {
            TWjQuery q;
            db().SelectTable(QStringLiteral("select table_name from information_schema.tables where table_schema=current_schema() and table_type='BASE TABLE'"), q);
            for (q.First(); !q.Eof(); q.Next())
                db().SelectValue(QStringLiteral("select count(*) from ") + WjSql::Ident(q.Fields(0).AsString()));
        }
        Prompter().Information(QStringLiteral("数据库检查完毕，没有发现问题。"));
    });
}

void TfrmSysTool::Compact()
{
    WjTrySay([&] {
        // Gives back the space of deleted rows and refreshes the planner's statistics
        // (with no read of this connection still open).
        db().ReleaseStatements();
        // VACUUM and ANALYZE are sent the same way for both dialects.
        db().ExecuteSQL(QStringLiteral("VACUUM"));
        db().ExecuteSQL(QStringLiteral("ANALYZE"));
        Prompter().Information(QStringLiteral("数据库整理完毕。"));
    });
}

// ---- backup and restore ----

namespace WjBackupRun {

namespace {
// Wraps an application-modal progress dialog that is shown at once. Auto-close and auto-reset are
// off, so reaching 100 neither hides nor resets it before the caller closes it. fn() gives
// TBackupFile a callback that sets the step text and percent, processes events so a click on
// Cancel is seen, and returns false once the user has cancelled. The callback captures this, so it
// must not be used after the Progress is destroyed.
struct Progress
{
    QProgressDialog dlg;
    Progress(QWidget *parent, const QString &title) : dlg(QStringLiteral("请稍候..."), QStringLiteral("取消"), 0, 100, parent)
    {
        dlg.setWindowTitle(title);
        dlg.setWindowModality(Qt::ApplicationModal);
        dlg.setMinimumDuration(0);
        dlg.setAutoClose(false);
        dlg.setAutoReset(false);
        dlg.setValue(0);
    }
    TBackupFile::Progress fn()
    {
        return [this](int p, const QString &step) {
            dlg.setLabelText(step);
            dlg.setValue(p);
            QCoreApplication::processEvents();
            return !dlg.wasCanceled();
        };
    }
};
} // namespace

// The path of the copy of current data saved before a restore. It lies in the program's backup
// folder and carries a timestamp to the second, so restores in different seconds never overwrite
// each other's copies.
QString AsideFile()
{
    return WjPath::Prog(QStringLiteral("backup\\恢复前自动备份_%1.wjbak").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"))));
}

// Asks for a target file and runs the backup with a progress dialog. It returns true only when the
// backup finished. A cancel or an error is reported and returns false without logging.
bool Backup(QWidget *parent, TBackupFile &backup)
{
    const QString file = WjFileDialog::GetSaveFileName(parent, QStringLiteral("资料备份"), QStringLiteral("资料备份"), TBackupFile::DefaultFileName(),
                                                       TBackupFile::FileFilter());
    if (file.isEmpty())
        return false;
    {
        // The inner block destroys the progress dialog before the log entry and the final message.
        Progress pd(parent, QStringLiteral("资料备份"));
        try {
            backup.Backup(file, pd.fn());
        } catch (const EWjAbort &) {
            pd.dlg.close();
            Prompter().Information(QStringLiteral("备份已取消。"));
            return false;
        } catch (const EWjError &e) {
            pd.dlg.close();
            Prompter().Warning(e.Message());
            return false;
        }
    }
    WjTrySay([&] { CurCzy->InsertLogData(QStringLiteral("资料备份：") + QDir::toNativeSeparators(file)); });
    Prompter().Information(QStringLiteral("数据已备份到“%1”。").arg(QDir::toNativeSeparators(file)));
    return true;
}

// Checks the chosen file, confirms, calls beforeRestore, and restores while saving current data to
// AsideFile(). It then applies schema upgrades and logs. It returns true once the restore itself
// succeeded, even if the upgrade or the log then shows errors.
bool Restore(QWidget *parent, TBackupFile &backup, const std::function<void()> &beforeRestore)
{
    const QString file = WjFileDialog::GetOpenFileName(parent, QStringLiteral("资料恢复"), QStringLiteral("资料备份"), TBackupFile::FileFilter());
    if (file.isEmpty())
        return false;
    // MaxVersion is set to the newest schema version this program knows before CheckFile runs, so
    // the check can compare the file against it.
    backup.MaxVersion = ShopSchema::LatestVersion();
    if (!WjTrySay([&] { backup.CheckFile(file); }))
        return false;
    // The aside path is computed once, so the confirmation, the restore and the final message all
    // name the same file.
    const QString aside = AsideFile();
    if (!Prompter().Question(QStringLiteral("恢复将用备份文件“%1”中的数据替换当前的全部数据。\n当前的数据会先保存到“%2”。\n您确定要恢复吗？")
                                 .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(aside)),
                             QStringLiteral("资料恢复")))
        return false;
    // beforeRestore runs only after the user has confirmed and before any data is replaced. A
    // cancel at the question never reaches it.
    if (beforeRestore)
        beforeRestore();
    {
        Progress pd(parent, QStringLiteral("资料恢复"));
        try {
            backup.Restore(file, aside, pd.fn());
        } catch (const EWjAbort &) {
            pd.dlg.close();
            Prompter().Information(QStringLiteral("恢复已取消，数据没有改变。"));
            return false;
        } catch (const EWjError &e) {
            pd.dlg.close();
            Prompter().Warning(e.Message());
            return false;
        }
    }
    // A backup of an earlier version gets the later schema steps now.
    WjTrySay([&] {
        // Upgrade's notices are each shown as a warning after the data has been replaced.
        for (const QString &notice : ShopSchema::Upgrade(db(), false))
            Prompter().Warning(notice);
    });
    WjTrySay([&] { CurCzy->InsertLogData(QStringLiteral("资料恢复：") + QDir::toNativeSeparators(file)); });
    Prompter().Information(QStringLiteral("数据已恢复。恢复前的数据保存在“%1”。").arg(QDir::toNativeSeparators(aside)));
    return true;
}

} // namespace WjBackupRun
