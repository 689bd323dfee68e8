/*
 * Implements the multi-select goods search used while entering a document's lines. On top of the
 * base search window it adds three stacked entry pages (purchase or production, sale, return),
 * shows the one the caption selects, and appends filled-in lines to the document's detail dataset.
 * PickGoods copies the current goods' id and units into m_picked and fills the visible page.
 * AddLine checks every input into a column list first, then appends one record and clears the
 * pick. kLines and the selected grid's column table are both indexed by m_kind: In rows with
 * Purchase, Sc with Production, Sa with Sale, Th with Return. RunSerGen_Mui runs the window
 * modally and returns its Result.
 */
#include "frmbxser_mui_tv.h"
#include "wjapplication.h"
#include "wjbx_goods.h"
#include "wjcached.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjerror.h"
#include "wjinputs.h"
#include "wjprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <limits>

namespace {
// The page names also act as captions that choose the page. A caption equal to kSalePage opens
// page 1, kReturnPage opens page 2, and any other caption opens page 0.
const QString kPurchasePage = QStringLiteral("商品属性");
const QString kSalePage = QStringLiteral("库存资料");
const QString kReturnPage = QStringLiteral("退货资料");

// One kind of appended line: its table, key, head key and serial columns.
struct LineDef { const char *table, *key, *head, *serial; };
// AddLine fills key with a fresh id from GetTbId, head with the document key, and serial with the
// current line count plus one.
const LineDef kLines[4] = {
    {"Yw_InDetail", "InDetail_Id", "InMain_Id", "Xh_Indetail"},
    {"Yw_ScDetail", "ScDetail_Id", "ScMain_Id", "Xh_Scdetail"},
    {"Yw_SaDetail", "SaDetail_Id", "SaMain_Id", "Xh_SaDetail"},
    {"Yw_ThDetail", "ThDetail_Id", "ThMain_Id", "Xh_Thdetail"},
};

template <typename T> T *named(QWidget *parent, const QString &name)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    return w;
}

// Throws instead of dereferencing a null CurDBAction, because the base constructor binds a
// reference to what this returns.
TDBAction &curDb()
{
    if (!CurDBAction)
        throw EWjError(QStringLiteral("数据访问服务尚未创建。"));
    return *CurDBAction;
}

// One entry page on a grid: "名称:" and the goods name on the first row, inputs added
// after it on the current row; each triple (one input per unit, the quantity rows with
// the unit labels 箱, 包, 只 until a goods is picked) on a row of its own.
class EntryPage
{
public:
    // nameLabel and units are out-parameters filled with this page's labels. The unit labels are
    // only created here; Triple places them beside the quantity inputs.
    EntryPage(QStackedWidget *pages, int index, const QString &name, QLabel *&nameLabel, QLabel **units)
        : m_page(named<QWidget>(pages, name)), m_grid(new QGridLayout(m_page)), m_units(units)
    {
        m_grid->setContentsMargins(4, 4, 4, 4);
        nameLabel = named<QLabel>(m_page, QStringLiteral("lbName%1").arg(index + 1));
        nameLabel->setMinimumWidth(160);
        m_grid->addWidget(new QLabel(QStringLiteral("名称:"), m_page), 0, 0);
        // The name label spans columns 1 to 3 of row 0. m_col starts at 4, so the first Add lands
        // on the same row, right of the name.
        m_grid->addWidget(nameLabel, 0, 1, 1, 3);
        const char *unitNames[3] = {"箱", "包", "只"};
        for (int u = 0; u < 3; ++u) {
            units[u] = named<QLabel>(m_page, QStringLiteral("lbUnit%1_%2").arg(index + 1).arg(u + 1));
            units[u]->setText(QString::fromUtf8(unitNames[u]));
        }
        pages->addWidget(m_page);
    }
    // An input on the current row, after its caption when it has one.
    template <typename T> T *Add(const QString &objectName, const QString &caption = QString(), int span = 1)
    {
        // A caption takes one column and the input takes span columns. For example, starting at
        // m_col 4, a captioned input with span 1 leaves m_col at 6.
        if (!caption.isEmpty())
            m_grid->addWidget(new QLabel(caption, m_page), m_row, m_col++);
        auto *w = named<T>(m_page, objectName);
        m_grid->addWidget(w, m_row, m_col, 1, span);
        m_col += span;
        return w;
    }
    QComboBox *Batch(const QString &objectName, const QString &caption = QString())
    {
        auto *c = Add<QComboBox>(objectName, caption);
        c->setEditable(true);
        // With NoInsert, typed text stays as the current text without being added to the list;
        // AddLine reads currentText.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(20);
        return c;
    }
    TWjNumEdit *Number(const QString &objectName, const QString &caption = QString(), const QString &text = QStringLiteral("0"))
    {
        return number(Add<TWjNumEdit>(objectName, caption), text);
    }
    QPushButton *Button(const QString &objectName, const QString &text)
    {
        auto *b = Add<QPushButton>(objectName);
        b->setText(text);
        return b;
    }
    // A row of three inputs named prefix + 1..3; quantities start "1", "0", "0".
    void Triple(const QString &caption, const QString &prefix, TWjNumEdit **e, bool quantities)
    {
        NextRow();
        m_grid->addWidget(new QLabel(caption, m_page), m_row, 0);
        for (int u = 0; u < 3; ++u) {
            e[u] = number(named<TWjNumEdit>(m_page, prefix + QString::number(u + 1)),
                          quantities && u == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            // Inputs go to columns 1, 3 and 5. When quantities is set, the page's three unit
            // labels go to columns 2, 4 and 6.
            m_grid->addWidget(e[u], m_row, 1 + 2 * u);
            // Each page has exactly one quantity triple, so a unit label is placed only once.
            if (quantities)
                m_grid->addWidget(m_units[u], m_row, 2 + 2 * u);
        }
        // After a triple, m_col is 7, so an Add without NextRow goes right of it. The sale page's
        // "合计" button is placed this way.
        m_col = 7;
    }
    void NextRow()
    {
        ++m_row;
        m_col = 0;
    }
    // A panel holding one row: a caption, three inputs named prefix + 1..3, then one more
    // captioned input.
    static void Row(QWidget *panel, const QString &caption, const QString &prefix, TWjNumEdit **e, const QString &lastCaption,
                    const QString &lastName, TWjNumEdit **last)
    {
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(caption, panel));
        for (int u = 0; u < 3; ++u)
            row->addWidget(e[u] = number(named<TWjNumEdit>(panel, prefix + QString::number(u + 1)), QStringLiteral("0")));
        row->addWidget(new QLabel(lastCaption, panel));
        row->addWidget(*last = number(named<TWjNumEdit>(panel, lastName), QStringLiteral("0")));
        row->addStretch(1);
    }
    QWidget *Page() const { return m_page; }

private:
    // Sets the starting text and caps every numeric input at 90 pixels wide.
    static TWjNumEdit *number(TWjNumEdit *e, const QString &text)
    {
        e->setText(text);
        e->setMaximumWidth(90);
        return e;
    }
    QWidget *m_page;
    QGridLayout *m_grid;
    QLabel **m_units;
    int m_row = 0, m_col = 4;
};

// A refused input: the message names it; the input gets the focus.
struct Refusal
{
    QWidget *input;
    QString text;
};

// Blank counts as 0. The pattern allows a sign and up to 18 digits, so toLongLong cannot overflow.
// "1.5" is refused as not an integer, and "3000000000" passes the pattern but is refused as out of
// the 32-bit range.
qint64 wholeNumber(const TWjNumEdit *e, const QString &caption)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return 0;
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d{1,18}$"));
    if (!re.match(t).hasMatch())
        throw Refusal{const_cast<TWjNumEdit *>(e), QStringLiteral("%1必须是整数！").arg(caption)};
    const qint64 v = t.toLongLong();
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        throw Refusal{const_cast<TWjNumEdit *>(e), QStringLiteral("%1超出允许的范围！").arg(caption)};
    return v;
}

// Blank gives a default Currency. Text that Currency::TryParse rejects throws a Refusal whose
// message carries the caption.
Currency money(const TWjNumEdit *e, const QString &caption)
{
    const QString t = e->text().trimmed();
    Currency c;
    if (!t.isEmpty() && !Currency::TryParse(t, &c))
        throw Refusal{const_cast<TWjNumEdit *>(e), QStringLiteral("%1必须是数字！").arg(caption)};
    return c;
}

// The value of an input as the totals read it: blank is 0; false when not a number.
bool readNumber(const QLineEdit *e, Currency *out)
{
    const QString t = e->text().trimmed();
    *out = Currency();
    return t.isEmpty() || Currency::TryParse(t, out);
}
} // namespace

// Fails before building anything when the detail dataset is null or not active, and when curDb()
// finds no data access service.
TfrmBxSer_Mui_Tv::TfrmBxSer_Mui_Tv(TWjQuery *detail, const QString &serialField, const QString &headKeyField,
                                   const QString &headKeyValue, const QString &caption, const QString &listName,
                                   const QString &goodsSql, bool flag, const QString &priceMode, QWidget *parent)
    : TfrmBxSer_Base(curDb(), caption, listName, parent), m_detail(detail), m_headKey(headKeyValue), m_priceMode(priceMode)
{
    // The kind of line decides the serial and head key columns; these are not needed.
    Q_UNUSED(serialField);
    Q_UNUSED(headKeyField);
    Q_UNUSED(flag);
    if (!m_detail || !m_detail->Active())
        throw EWjError(QStringLiteral("商品查找窗口需要单据的明细数据。"));
    setObjectName(QStringLiteral("frmBxSer_Mui_Tv"));
    // The page follows the caption alone; the list name only tells production from purchase on
    // page 0. Caption "库存资料" gives page 1 and Sale. Caption "商品属性" with list name "生产资料" gives
    // page 0 and Production.
    m_page = caption == kSalePage ? 1 : caption == kReturnPage ? 2 : 0;
    m_kind = m_page == 1 ? Sale : m_page == 2 ? Return : listName == QStringLiteral("生产资料") ? Production : Purchase;

    pages = named<QStackedWidget>(Right(), QStringLiteral("pages"));
    {   // "商品属性": purchase and production lines
        // Each EntryPage is a short-lived builder. The page widget it adds to pages outlives it;
        // only its row and column cursor is dropped at the end of the block.
        EntryPage p(pages, 0, kPurchasePage, lbName[0], lbUnit[0]);
        cbPc = p.Batch(QStringLiteral("cbPc"), QStringLiteral("批次："));
        dtYx = p.Add<QDateEdit>(QStringLiteral("dtYx"), QStringLiteral("有效期："));
        p.Triple(QStringLiteral("数 量："), QStringLiteral("edNum"), edNum, true);
        p.Triple(QStringLiteral("单 价："), QStringLiteral("edPrice"), edPrice, false);
        p.NextRow();
        edTotal = p.Number(QStringLiteral("edTotal"), QStringLiteral("合计金额："));
        btnTotal = p.Button(QStringLiteral("btnTotal"), QStringLiteral("合计"));
        cbPosi = p.Batch(QStringLiteral("cbPosi"), QStringLiteral("仓位："));
    }
    {   // "库存资料": sale lines
        EntryPage p(pages, 1, kSalePage, lbName[1], lbUnit[1]);
        chkPc = p.Add<QCheckBox>(QStringLiteral("chkPc"));
        cbSaPc = p.Batch(QStringLiteral("cbSaPc"));
        edKcId = p.Number(QStringLiteral("edKcId"));
        p.Triple(QStringLiteral("数量："), QStringLiteral("edSaNum"), edSaNum, true);
        p.Triple(QStringLiteral("单 价："), QStringLiteral("edSaPrice"), edSaPrice, false);
        p.Triple(QStringLiteral("开单价："), QStringLiteral("edKdPrice"), edKdPrice, false);
        btnCost = p.Button(QStringLiteral("btnCost"), QStringLiteral("合计"));
        p.NextRow();
        // No caption and a span of 8 after NextRow, so the panel covers columns 0 to 7. Inside it,
        // its own horizontal row holds the purchase prices and the cost.
        pnlInPrice = p.Add<QWidget>(QStringLiteral("pnlInPrice"), QString(), 8);
        EntryPage::Row(pnlInPrice, QStringLiteral("进货价："), QStringLiteral("edInPrice"), edInPrice, QStringLiteral("成本："),
                       QStringLiteral("edCost"), &edCost);
    }
    {   // "退货资料": return lines
        EntryPage p(pages, 2, kReturnPage, lbName[2], lbUnit[2]);
        cbThPc = p.Batch(QStringLiteral("cbThPc"), QStringLiteral("批次："));
        p.Triple(QStringLiteral("数量："), QStringLiteral("edThNum"), edThNum, true);
        p.NextRow();
        edThRemark = p.Add<QLineEdit>(QStringLiteral("edThRemark"), QStringLiteral("说明："), 7);
    }
    dtYx->setCalendarPopup(true);
    dtYx->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtYx->setDate(QDate::currentDate());
    cbPosi->setToolTip(QStringLiteral("仓位"));  // the value list it offers
    cbPosi->lineEdit()->setMaxLength(10);        // the lines keep ten characters
    chkPc->setText(QStringLiteral("选择批次："));
    // The sale batch list starts disabled and is enabled only while chkPc is checked, through the
    // toggled connection below.
    cbSaPc->setEnabled(false);
    // Hidden, but it still recalculates the cost when editing finishes, and AddLine resets it to
    // "0" after a sale line.
    edKcId->hide();
    edThRemark->setMaxLength(100);
    RightLayout()->addWidget(pages);

    auto *lineButtons = new QHBoxLayout;
    lineButtons->addWidget(new QLabel(QStringLiteral("已选择列表："), Right()));
    lineButtons->addStretch(1);
    btnAdd = named<QPushButton>(Right(), QStringLiteral("btnAdd"));
    btnAdd->setText(QStringLiteral("添加[&A]"));
    btnDel = named<QPushButton>(Right(), QStringLiteral("btnDel"));
    btnDel->setText(QStringLiteral("删除[&D]"));
    lineButtons->addWidget(btnAdd);
    lineButtons->addWidget(btnDel);
    RightLayout()->addLayout(lineButtons);
    // dbgSelected, created by the base window without a layout, is placed here under the add and
    // delete buttons, with stretch 2 against the goods list's 3.
    RightLayout()->addWidget(dbgSelected, 2);
    btnNewGoods = named<QPushButton>(this, QStringLiteral("btnNewGoods"));
    btnNewGoods->setText(QStringLiteral("添加新商品"));
    BottomLayout()->insertWidget(0, btnNewGoods);
    Split()->setSizes({170, 830});
    resize(1060, 680);
    // Needs m_kind, m_page and the detail's fields, and runs before Open so that layouts loaded
    // there by InitFmt can replace these columns.
    setupColumns();

    connect(dbgSelected, &TWjDBGrid::RowDoubleClicked, this, [this] { DeleteLine(); });
    connect(btnTotal, &QPushButton::clicked, this, [this] { CalcTotal(); });
    connect(btnCost, &QPushButton::clicked, this, [this] { CalcCost(); });
    for (int u = 0; u < 3; ++u) {
        for (TWjNumEdit *e : {edNum[u], edPrice[u]})
            connect(e, &QLineEdit::editingFinished, this, [this] { CalcTotal(); });
        // Finishing an edit of a sale price copies it into the matching edKdPrice input. The two
        // stay equal unless edKdPrice is edited afterwards.
        connect(edSaPrice[u], &QLineEdit::editingFinished, this, [this, u] { edKdPrice[u]->setText(edSaPrice[u]->text()); });
    }
    for (TWjNumEdit *e : {edKcId, edCost})
        connect(e, &QLineEdit::editingFinished, this, [this] { CalcCost(); });
    connect(chkPc, &QCheckBox::toggled, cbSaPc, &QWidget::setEnabled);
    // Leaving the purchase batch text looks up that batch's expiry date for the picked goods.
    connect(cbPc->lineEdit(), &QLineEdit::editingFinished, this, [this] { batchLeft(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { WjRunAction([this] { AddLine(); }); });
    connect(btnDel, &QPushButton::clicked, this, [this] { DeleteLine(); });
    connect(btnNewGoods, &QPushButton::clicked, this, [this] { WjRunAction([this] { NewGoods(); }); });

    // Open runs once every entry input exists, because it passes the whole window to
    // SetComboboxItems and ApplyCharLimits. It also hands the detail dataset to the selected grid.
    Open(m_detail, goodsSql);
    pages->setCurrentIndex(m_page);
    // The purchase price and cost panel is shown only to an operator of level 1. With no current
    // operator it stays hidden.
    pnlInPrice->setVisible(CurCzy && CurCzy->CzyLevel == 1);
}

QString TfrmBxSer_Mui_Tv::TypeView() const
{
    // Reads the current caption, which Find may have replaced with a search item, rather than
    // m_page.
    return windowTitle() == kPurchasePage ? QStringLiteral("V_Jb_Goods") : QStringLiteral("V_Yw_KcData");
}

// The goods list's and the selected list's built-in columns; a layout file may change them.
void TfrmBxSer_Mui_Tv::setupColumns()
{
    QList<TWjDBGrid::Column> goodsCols = {
        {QStringLiteral("GoodsNo"), QStringLiteral("商品编码"), 90},   {QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 150},
        {QStringLiteral("Depart"), QStringLiteral("商品规格"), 90},    {QStringLiteral("TypeName"), QStringLiteral("商品类别"), 80},
        {QStringLiteral("Unit1"), QStringLiteral("单位1"), 45},        {QStringLiteral("Unit2"), QStringLiteral("单位2"), 45},
        {QStringLiteral("Unit3"), QStringLiteral("单位3"), 45},        {QStringLiteral("LastIn_Price1"), QStringLiteral("进价1"), 60},
        {QStringLiteral("LastSa_Price1"), QStringLiteral("售价1"), 60}, {QStringLiteral("Posi"), QStringLiteral("仓位"), 60}};
    // Only the sale page's goods list shows the three stock columns.
    if (m_page == 1)
        goodsCols << TWjDBGrid::Column{QStringLiteral("KcNum_Unit1"), QStringLiteral("库存1"), 50}
                  << TWjDBGrid::Column{QStringLiteral("KcNum_Unit2"), QStringLiteral("库存2"), 50}
                  << TWjDBGrid::Column{QStringLiteral("KcNum_Unit3"), QStringLiteral("库存3"), 50};
    dbgGoods->SetColumns(goodsCols);

    // One column list per line kind, in m_kind order. A column the detail dataset lacks is
    // skipped. Serial columns, whose names start with 'X', are 36 wide and all others 70.
    static const QList<QPair<const char *, const char *>> byKind[4] = {
        {{"Xh_Indetail", "序"}, {"GoodsName", "商品名称"}, {"GoodsNo", "商品编码"}, {"Pc", "批次"}, {"TNum", "数量"},
         {"InNum1", "数量1"}, {"InNum2", "数量2"}, {"InNum3", "数量3"}, {"In_Price1", "单价1"}, {"T_Price", "金额"}, {"Posi", "仓位"}},
        {{"Xh_Scdetail", "序"}, {"GoodsName", "商品名称"}, {"GoodsNo", "商品编码"}, {"Pc", "批次"}, {"TNum", "数量"},
         {"ScNum1", "数量1"}, {"ScNum2", "数量2"}, {"ScNum3", "数量3"}, {"Sc_Price1", "单价1"}, {"T_Price", "金额"}, {"Posi", "仓位"}},
        {{"Xh_SaDetail", "序"}, {"GoodsName", "商品名称"}, {"GoodsNo", "商品编码"}, {"TNum", "数量"}, {"SaNum1", "数量1"},
         {"SaNum2", "数量2"}, {"SaNum3", "数量3"}, {"Sa_Price1", "单价1"}, {"Sa_Price1_Kd", "开单价1"}, {"TIn_Price", "成本"}},
        {{"Xh_Thdetail", "序"}, {"GoodsName", "商品名称"}, {"GoodsNo", "商品编码"}, {"Pc", "批次"}, {"TNum", "数量"},
         {"ThNum1", "数量1"}, {"ThNum2", "数量2"}, {"ThNum3", "数量3"}, {"ReMark", "说明"}},
    };
    QList<TWjDBGrid::Column> cols;
    for (const auto &c : byKind[m_kind])
        if (m_detail->FieldIndex(QLatin1String(c.first)) >= 0)
            cols << TWjDBGrid::Column{QLatin1String(c.first), QString::fromUtf8(c.second), c.first[0] == 'X' ? 36 : 70};
    dbgSelected->SetColumns(cols);
}

QStringList TfrmBxSer_Mui_Tv::batchesOfPicked() const
{
    QStringList r;
    // The picked id goes through WjSql::CheckInteger before it is joined into the where clause.
    const QString key = WjSql::CheckInteger(PickedGoodsId(), QStringLiteral("商品"));
    // group by Pc gives one entry per batch of the goods in Yw_KcData. Empty batch values are
    // dropped.
    for (const QString &pc : Db().GetDbFileValueToItems(QStringLiteral("Yw_KcData"), QStringLiteral("Pc"),
                                                                 QStringLiteral(" where GoodsId_Kc=") + key + QStringLiteral(" group by Pc ")))
        if (!pc.isEmpty())
            r << pc;
    return r;
}

void TfrmBxSer_Mui_Tv::unitsOf(int page)
{
    // Labels come from m_picked, so a goods with no second unit leaves that label blank. AddLine
    // then names it "单位2" in its messages.
    for (int u = 0; u < 3; ++u)
        lbUnit[page][u]->setText(m_picked.value(QStringLiteral("Unit%1").arg(u + 1)).toString());
}

void TfrmBxSer_Mui_Tv::PickGoods()
{
    // With an empty goods list nothing changes, and an earlier pick stays in m_picked.
    if (Goods()->IsEmpty())
        return;
    // The goods stays picked until it is appended, whatever the list shows meanwhile.
    m_picked.clear();
    auto field = [this](const QString &name) { return Goods()->FieldByName(name).AsString(); };
    m_picked.insert(QStringLiteral("Goods_Id"), field(QStringLiteral("Goods_Id")));
    for (int u = 1; u <= 3; ++u)
        m_picked.insert(QStringLiteral("Unit%1").arg(u), field(QStringLiteral("Unit%1").arg(u)).trimmed());
    const QString name = field(QStringLiteral("GoodsName"));
    // named[u] is true when unit u+1 has a name. The first quantity input is always enabled; the
    // second and third only when their unit is named.
    bool named[3];
    for (int u = 0; u < 3; ++u) {
        named[u] = !m_picked.value(QStringLiteral("Unit%1").arg(u + 1)).toString().isEmpty();
        // The last purchase prices fill both the purchase page's prices and the sale page's
        // purchase-price row, whichever page is shown.
        const QString in = Goods()->FieldByName(QStringLiteral("LastIn_Price%1").arg(u + 1)).AsCurrency().ToString();
        edPrice[u]->setText(in);
        edInPrice[u]->setText(in);
    }
    auto setQuantities = [&](TWjNumEdit *const *q) {
        for (int u = 0; u < 3; ++u) {
            q[u]->setText(u == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            q[u]->setEnabled(u == 0 || named[u]);
        }
    };
    lbName[m_page]->setText(name);
    unitsOf(m_page);
    switch (m_page) {
    case 0:
        cbPc->setFocus();
        cbPc->clear();
        cbPosi->setCurrentText(field(QStringLiteral("Posi")));
        setQuantities(edNum);
        for (int u = 1; u < 3; ++u)
            edPrice[u]->setEnabled(named[u]);
        // Batches are loaded after the list is cleared. Index -1 leaves none chosen, so the
        // operator picks or types one.
        cbPc->addItems(batchesOfPicked());
        cbPc->setCurrentIndex(-1);
        // With quantities 1, 0, 0 and a first purchase price of 12.50, the total becomes 12.50.
        CalcTotal();
        break;
    case 1: {
        cbSaPc->clear();
        // priceMode "2" reads LastPf_Price1..3, "3" reads LastJg_Price1..3, and any other value
        // reads LastSa_Price1..3. The same prices fill both the sale price and edKdPrice rows.
        const QString prefix = m_priceMode == QLatin1String("2") ? QStringLiteral("LastPf_Price")
                               : m_priceMode == QLatin1String("3") ? QStringLiteral("LastJg_Price")
                                                                   : QStringLiteral("LastSa_Price");
        for (int u = 0; u < 3; ++u) {
            const QString price = Goods()->FieldByName(prefix + QString::number(u + 1)).AsCurrency().ToString();
            edSaPrice[u]->setText(price);
            edKdPrice[u]->setText(price);
        }
        setQuantities(edSaNum);
        for (int u = 1; u < 3; ++u) {
            edSaPrice[u]->setEnabled(named[u]);
            edKdPrice[u]->setEnabled(named[u]);
        }
        edSaNum[0]->setFocus();
        break;
    }
    default:
        cbThPc->setFocus();
        cbThPc->clear();
        setQuantities(edThNum);
        cbThPc->addItems(batchesOfPicked());
        cbThPc->setCurrentIndex(-1);
        break;
    }
}

void TfrmBxSer_Mui_Tv::CalcTotal()
{
    // Adds quantity times price over the three units. For example, 2 at 30 plus 5 at 4 plus 0 at 1
    // gives 80.
    Currency sum;
    for (int u = 0; u < 3; ++u) {
        Currency q, p;
        if (!readNumber(edNum[u], &q) || !readNumber(edPrice[u], &p))
            return;  // not a number: the total stays
        sum += q.Mul(p);
    }
    edTotal->setText(sum.ToString());
}

void TfrmBxSer_Mui_Tv::CalcCost()
{
    // First sets blank sale quantity, sale price and edKdPrice inputs to "0", which AddLine relies
    // on. The cost itself is sale quantity times purchase price (edInPrice), not sale price.
    for (int u = 0; u < 3; ++u)
        for (TWjNumEdit *e : {edSaNum[u], edSaPrice[u], edKdPrice[u]})
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
    Currency sum;
    for (int u = 0; u < 3; ++u) {
        Currency q, p;
        // Any non-numeric quantity or purchase price leaves edCost unchanged.
        if (!readNumber(edSaNum[u], &q) || !readNumber(edInPrice[u], &p))
            return;
        sum += q.Mul(p);
    }
    edCost->setText(sum.ToString());
}

void TfrmBxSer_Mui_Tv::batchLeft()
{
    // Needs both a non-empty goods list and a picked goods.
    if (Goods()->IsEmpty() || m_picked.isEmpty())
        return;
    try {
        TDBAction &db = Db();
        db.GetSerData(QStringLiteral("select Yx_Date from Yw_KcData where GoodsId_Kc=%1 and Pc=%2")
                          .arg(WjSql::CheckInteger(PickedGoodsId()), TDBAction::QuotedStr(cbPc->currentText())));
        if (!db.SerQuery()->IsEmpty()) {
            // Only the first row's Yx_Date is used. An invalid date leaves dtYx as it was.
            const QDate d = db.SerQuery()->Fields(0).AsDate();
            if (d.isValid())
                dtYx->setDate(d);
        }
    } catch (const std::exception &) {
        // The expiry date keeps its value.
    }
}

bool TfrmBxSer_Mui_Tv::AddLine()
{
    if (m_picked.isEmpty()) {
        Prompter().Warning(QStringLiteral("请选择商品资料！"));
        return false;
    }
    const LineDef &def = kLines[m_kind];
    QList<QPair<QString, QVariant>> values;
    // Names an input for a message, e.g. "数量(箱)" when the first unit is 箱, or "数量(单位2)" when the
    // second unit label is blank.
    auto unitCaption = [this](const char *what, int u) {
        return QStringLiteral("%1(%2)").arg(QString::fromUtf8(what), lbUnit[m_page][u]->text().isEmpty()
                                                                        ? QStringLiteral("单位%1").arg(u + 1)
                                                                        : lbUnit[m_page][u]->text());
    };
    // Adds three columns per call, with %1 in the column pattern replaced by 1 to 3. whole selects
    // the 32-bit integer check; otherwise the text is read as money.
    auto triple = [&](const QString &column, TWjNumEdit *const *e, const char *what, bool whole) {
        for (int u = 0; u < 3; ++u) {
            const QString c = column.arg(u + 1);
            if (whole)
                values.append({c, QVariant(wholeNumber(e[u], unitCaption(what, u)))});
            else
                values.append({c, QVariant::fromValue(money(e[u], unitCaption(what, u)))});
        }
    };
    // Outside the try, so whatever CheckInteger throws is not turned into a warning here and
    // leaves AddLine.
    const QString goodsId = WjSql::CheckInteger(PickedGoodsId(), QStringLiteral("商品"));
    try {
        switch (m_kind) {
        case Purchase:
        case Production: {
            const bool purchase = m_kind == Purchase;
            // Purchase recomputes the total from the inputs first, so T_Price matches them
            // whenever they are numbers. Production stores the total as typed and has no expiry
            // date.
            if (purchase)
                CalcTotal();
            values.append({QStringLiteral("Pc"), cbPc->currentText()});
            if (purchase)
                values.append({QStringLiteral("Yx_date"), dtYx->date()});
            triple(purchase ? QStringLiteral("InNum%1") : QStringLiteral("ScNum%1"), edNum, "数量", true);
            triple(purchase ? QStringLiteral("In_Price%1") : QStringLiteral("Sc_Price%1"), edPrice, "单价", false);
            values.append({QStringLiteral("T_Price"), QVariant::fromValue(money(edTotal, QStringLiteral("合计金额")))});
            values.append({purchase ? QStringLiteral("GoodsId_In") : QStringLiteral("GoodsId_Sc"), goodsId.toLongLong()});
            values.append({QStringLiteral("Posi"), cbPosi->currentText()});
            break;
        }
        case Sale:
            // Every purchase price is checked, with its unit's caption, before the cost is
            // computed from them, although only the cost is stored.
            for (int u = 0; u < 3; ++u)
                money(edInPrice[u], unitCaption("进货价", u));
            CalcCost();
            CalcCost();  // the blank-to-0 step again, before the inputs are read
            triple(QStringLiteral("SaNum%1"), edSaNum, "数量", true);
            triple(QStringLiteral("Sa_Price%1"), edSaPrice, "单价", false);
            triple(QStringLiteral("Sa_Price%1_Kd"), edKdPrice, "开单价", false);
            values.append({QStringLiteral("TIn_Price"), QVariant::fromValue(money(edCost, QStringLiteral("成本")))});
            values.append({QStringLiteral("GoodsId_Sa"), goodsId.toLongLong()});
            break;
        case Return: {
            // A return needs a non-blank batch that is one of the batches listed for the picked
            // goods. The trimmed text is compared with the list entries exactly.
            const QString pc = cbThPc->currentText().trimmed();
            QStringList listed;
            for (int i = 0; i < cbThPc->count(); ++i)
                listed << cbThPc->itemText(i);
            if (pc.isEmpty())
                throw Refusal{cbThPc, QStringLiteral("请选择批次资料！")};
            if (!listed.contains(pc))
                throw Refusal{cbThPc, QStringLiteral("不存在该批次资料！")};
            values.append({QStringLiteral("Pc"), pc});
            triple(QStringLiteral("ThNum%1"), edThNum, "数量", true);
            values.append({QStringLiteral("GoodsId_Th"), goodsId.toLongLong()});
            if (m_detail->FieldIndex(QStringLiteral("ReMark")) >= 0)  // what the operator wrote stays with the line
                values.append({QStringLiteral("ReMark"), edThRemark->text()});
            break;
        }
        }
    } catch (const Refusal &r) {
        Prompter().Warning(r.text);
        if (r.input)
            r.input->setFocus();
        return false;
    }
    // Every column is there before anything is appended: a line is appended whole or not at all.
    values.prepend({QLatin1String(def.serial), qlonglong(m_detail->RecordCount() + 1)});
    values.prepend({QLatin1String(def.head), WjSql::CheckInteger(m_headKey, QStringLiteral("单据")).toLongLong()});
    // A column the detail lacks throws an EWjError before Append, so no half-filled record is left
    // behind.
    for (const auto &v : std::as_const(values))
        if (m_detail->FieldIndex(v.first) < 0)
            throw EWjError(QStringLiteral("明细数据中没有字段 %1").arg(v.first));
    // The new line's key is fetched before Append. If GetTbId throws, no record has been appended.
    const qlonglong key = Db().GetTbId(QLatin1String(def.table), QLatin1String(def.key)).toLongLong();
    m_detail->Append();
    m_detail->SetValue(QLatin1String(def.key), key);
    for (const auto &v : std::as_const(values))
        m_detail->SetValue(v.first, v.second);
    // A document's line set computes its display columns (name, number, quantity text).
    if (auto *lines = qobject_cast<TADOCachedControl *>(m_detail->parent()); lines && lines->OnCalcFields)
        lines->OnCalcFields(*m_detail);
    // The pick is cleared after a line is added, so a second AddLine without a new pick only
    // warns.
    lbName[m_page]->clear();
    m_picked.clear();
    if (m_kind == Sale)
        edKcId->setText(QStringLiteral("0"));
    return true;
}

void TfrmBxSer_Mui_Tv::DeleteLine()
{
    // Deletes the detail's current record. With no lines it does nothing.
    if (!m_detail->IsEmpty())
        m_detail->Delete();
}

void TfrmBxSer_Mui_Tv::NewGoods()
{
    TWjBx_Goods goods;
    goods.BxGoodsGl(0);
}

// Builds the window on the stack with the active window as parent and runs it modally. Returns
// true only when OK closed it with a non-empty goods list. Errors from the constructor, such as a
// missing detail dataset or data access service, reach the caller.
bool RunSerGen_Mui(TWjQuery *detail, const QString &serialField, const QString &headKeyField, const QString &headKeyValue,
                   const QString &caption, const QString &listName, const QString &goodsSql, bool flag,
                   const QString &priceMode)
{
    TfrmBxSer_Mui_Tv form(detail, serialField, headKeyField, headKeyValue, caption, listName, goodsSql, flag, priceMode,
                          QApplication::activeWindow());
    form.exec();
    return form.Result();
}
