/*
 * Goods-trade document windows and the base of their line dialogs. TfrmJxcDoc_Bx turns a
 * TJxcDocDef into the framework's document definition, adds the F3 goods search, and fills each
 * line's display columns from a per-window goods cache; on a stored document, FormShow fills that
 * cache in one read before the lines are shown. TfrmJxcLine_Bx builds the goods, quantity and
 * button rows that every line dialog shares. FormInit reads the line's goods and enables unit 2
 * and 3 inputs by its units, then calls GoodsRead. Subclasses check their inputs with
 * CheckQuantities and SumOfUnits before they submit.
 */
#include "ujxc_doc_bx.h"
#include "wjbx_goods.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjdbgrid.h"
#include "wjerror.h"
#include "wjinputs.h"
#include "wjprompter.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <limits>

namespace {
// The framework's document definition of a goods document kind.
TWjDocDef docDef(const TJxcDocDef &d)
{
    TWjDocDef w;
    w.title = d.title;
    w.headTable = d.headTable;
    w.keyColumn = d.keyColumn;
    w.numberColumn = d.numberColumn;
    w.numberCaption = d.numberCaption;
    w.numberCode = d.numberCode;
    w.makerCaption = d.makerCaption;
    w.dateColumn = d.dateColumn;
    w.dateCaption = d.dateCaption;
    w.flagColumn = d.flagColumn;
    w.newFlag = d.newFlag;
    // Field for field, except that auditedFlag becomes the lock flag and audited becomes the lock
    // message, so an audited document opens locked.
    w.lockedFlag = d.auditedFlag;
    w.partnerTable = d.partnerTable;
    w.partnerKeyColumn = d.partnerKeyColumn;
    w.partnerCaption = d.partnerCaption;
    w.phoneCaption = d.phoneCaption;
    w.lineTable = d.lineTable;
    w.lineKey = d.lineKey;
    w.lineMaster = d.lineMaster;
    w.lineSerial = d.lineSerial;
    w.askSave = d.askSave;
    w.noLines = d.noLines;
    w.lockedMessage = d.audited;
    return w;
}
} // namespace

// ---- TfrmJxcDoc_Bx ----

TfrmJxcDoc_Bx::TfrmJxcDoc_Bx(const TJxcDocDef &def, QWidget *parent) : TWjDocForm(docDef(def), parent), m_def(def)
{
    // Lines come from the goods search: F3 before edit and delete.
    m_find = new QAction(QStringLiteral("查找库存"), this);
    m_find->setObjectName(QStringLiteral("findKc"));
    m_find->setShortcut(Qt::Key_F3);
    addAction(m_find);
    connect(m_find, &QAction::triggered, this, [this] { FindKc(); });
    // The search button goes first in the line buttons, at index 0.
    AddLineButton(m_find, QStringLiteral("btnFindKc"), 0);
    // The footer row shows the caption "合计" under the goods names and the sum of T_Price under the
    // amounts.
    Grid()->SetFooter(QStringLiteral("GoodsName"), TWjDBGrid::FooterText, QStringLiteral("合计"));
    Grid()->SetFooter(QStringLiteral("T_Price"), TWjDBGrid::FooterSum);
}

void TfrmJxcDoc_Bx::SetLineColumns(const QList<QPair<QString, QString>> &columns, const QStringList &calcFields)
{
    // The four common computed columns always come first, before the kind's own calculated fields,
    // so each kind's CalcLine only adds what is beyond them.
    SetGridColumns(columns, QStringList{QStringLiteral("GoodsNo"), QStringLiteral("GoodsName"), QStringLiteral("Depart"),
                                        QStringLiteral("TNum")}
                                + calcFields);
}

void TfrmJxcDoc_Bx::FormShow()
{
    // The goods of a stored document's lines before the lines show them.
    if (!IsAdd())
        readGoodsOfLines(Entity()->KeyValue.trimmed().isEmpty() ? QStringLiteral("0") : Entity()->KeyValue.trimmed());
    TWjDocForm::FormShow();
}

namespace {
const char *const kGoodsColumns = "Goods_Id,GoodsNo,GoodsName,Depart,Unit1,Unit2,Unit3,LastIn_Price1,LastIn_Price2,LastIn_Price3";

TfrmJxcDoc_Bx::Goods goodsOfRow(const TWjQuery &q)
{
    TfrmJxcDoc_Bx::Goods g;
    g.found = true;
    g.no = q.FieldByName(QStringLiteral("GoodsNo")).AsString();
    g.name = q.FieldByName(QStringLiteral("GoodsName")).AsString();
    g.depart = q.FieldByName(QStringLiteral("Depart")).AsString();
    for (int u = 0; u < 3; ++u) {
        g.unit[u] = q.FieldByName(QStringLiteral("Unit%1").arg(u + 1)).AsString();
        g.lastIn[u] = q.FieldByName(QStringLiteral("LastIn_Price%1").arg(u + 1)).AsString();
    }
    return g;
}
} // namespace

const TfrmJxcDoc_Bx::Goods &TfrmJxcDoc_Bx::GoodsOf(const QString &goodsId)
{
    const QString id = goodsId.trimmed();
    auto it = m_goods.find(id);
    if (it != m_goods.end())
        return *it;
    Goods g;
    // Only 1 to 18 digits go into the SQL text, which keeps the id numeric and inside the 64-bit
    // range.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,18}$"));
    if (whole.match(id).hasMatch()) {
        TWjQuery q;
        CurDBAction->SelectTable(QStringLiteral("select %1 from Jb_Goods where Goods_Id=%2").arg(QLatin1String(kGoodsColumns), id), q);
        if (!q.IsEmpty())
            g = goodsOfRow(q);
    }
    // An empty, non-numeric or unknown id is cached too, with found false and empty texts, so it
    // is never read again in this window.
    return *m_goods.insert(id, g);
}

void TfrmJxcDoc_Bx::readGoodsOfLines(const QString &head)
{
    // The goods of a stored document in one read, not one read per line.
    TWjQuery q;
    // For example, with head 12 this reads every goods named by a line whose master column is 12,
    // and later GoodsOf calls on those ids hit the cache.
    CurDBAction->SelectTable(QStringLiteral("select %1 from Jb_Goods where Goods_Id in (select %2 from %3 where %4=%5)")
                                 .arg(QLatin1String(kGoodsColumns), m_def.lineGoods, m_def.lineTable, m_def.lineMaster,
                                      WjSql::CheckInteger(head)),
                             q);
    for (q.First(); !q.Eof(); q.Next())
        m_goods.insert(q.FieldByName(QStringLiteral("Goods_Id")).AsString(), goodsOfRow(q));
}

QString TfrmJxcDoc_Bx::QuantityText(const QString num[3], const QString unit[3], bool unit1Always)
{
    QString r;
    for (int u = 0; u < 3; ++u) {
        const QString n = num[u].trimmed();
        // With num {"2","3","0"} and unit {"箱","包","个"} this gives "2箱3包"; with num {"0","5",""}
        // and unit1Always it gives "0箱5包". Quantities are trimmed before the test.
        if ((u == 0 && unit1Always) || (!n.isEmpty() && n != QLatin1String("0")))
            r += n + unit[u];
    }
    return r;
}

void TfrmJxcDoc_Bx::CalcLineFields(TWjQuery &line)
{
    // The goods key column comes from the document definition, and the quantity columns are
    // lineNum plus 1..3, such as InNum1..InNum3.
    const Goods &g = GoodsOf(line.FieldByName(m_def.lineGoods).AsString());
    line.SetValue(QStringLiteral("GoodsNo"), g.no);
    line.SetValue(QStringLiteral("GoodsName"), g.name);
    line.SetValue(QStringLiteral("Depart"), g.depart);
    QString num[3];
    for (int u = 0; u < 3; ++u)
        num[u] = line.FieldByName(m_def.lineNum + QString::number(u + 1)).AsString();
    line.SetValue(QStringLiteral("TNum"), QuantityText(num, g.unit));
    CalcLine(line, g);
}

bool TfrmJxcDoc_Bx::FindKc()
{
    // A locked (audited) document gets no search and no new lines.
    if (IsLocked())
        return false;
    TWjBx_Goods goods;
    const bool r = goods.ExectSerGen_Mui_Bx(Lines()->DataSet(), m_def.lineSerial, m_def.lineMaster, HeadKey(), SearchCaption(),
                                            SearchListName(), SearchSql(), false, SearchPriceMode());
    // The footer is recounted so that the T_Price sum includes the lines the search just appended.
    Grid()->RefreshFooter();
    return r;
}

// ---- TfrmJxcLine_Bx ----

TfrmJxcLine_Bx::TfrmJxcLine_Bx(const QString &goodsColumn, const QString &numColumn, QWidget *parent)
    : TADOCachedForm(parent), m_goodsColumn(goodsColumn), m_numColumn(numColumn)
{
    m_body = new QGridLayout;
    m_goodsNo = new QLineEdit(this);
    m_goodsNo->setObjectName(QStringLiteral("edGoodsNo"));
    m_goodsNo->setReadOnly(true);
    // Goods number and name only show the goods; without focus, Enter moves past them.
    m_goodsNo->setFocusPolicy(Qt::NoFocus);
    m_goodsName = new QLineEdit(this);
    m_goodsName->setObjectName(QStringLiteral("edGoodsName"));
    m_goodsName->setReadOnly(true);
    m_goodsName->setFocusPolicy(Qt::NoFocus);
    const int row = NextRow();
    m_body->addWidget(new QLabel(QStringLiteral("商品编码"), this), row, 0, Qt::AlignRight);
    m_body->addWidget(m_goodsNo, row, 1, 1, 2);
    m_body->addWidget(new QLabel(QStringLiteral("商品名称"), this), row, 3, Qt::AlignRight);
    m_body->addWidget(m_goodsName, row, 4, 1, 3);
    for (int u = 0; u < 3; ++u) {
        m_num[u] = new QLineEdit(QStringLiteral("0"), this);
        // The quantity inputs are named after the column plus "W", such as "InNum1W" for "InNum1".
        m_num[u]->setObjectName(QStringLiteral("%1%2W").arg(numColumn).arg(u + 1));
        m_num[u]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_unitLabel[u] = new QLabel(this);
        m_unitLabel[u]->setObjectName(QStringLiteral("lbUnit%1").arg(u + 1));
        // Units 2 and 3 follow the goods' units in FormInit; unit 1 is always enabled.
        if (u > 0)
            AddUnitInputs(u + 1, m_num[u]);
    }

    QList<QPushButton *> made;
    // The unit labels made above are placed only later, by AddQuantities.
    m_buttons = AddButtonRow(this, {{QStringLiteral("保存[&S]"), QStringLiteral("btnSave")},
                                    {QStringLiteral("取消[&C]"), QStringLiteral("btnCancel")}}, &made);
    m_save = made[0];
    m_cancel = made[1];
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CloseForm(); });
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(m_body);
    lay->addLayout(m_buttons);
}

void TfrmJxcLine_Bx::AddTriple(const QString &caption, QWidget *const inputs[3], bool unitLabels)
{
    // Inputs go in columns 1, 3 and 5, and unit labels in columns 2, 4 and 6.
    const int row = NextRow();
    m_body->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
    for (int u = 0; u < 3; ++u) {
        m_body->addWidget(inputs[u], row, 1 + u * 2);
        if (unitLabels)
            m_body->addWidget(m_unitLabel[u], row, 2 + u * 2);
    }
}

void TfrmJxcLine_Bx::AddQuantities(const QString &caption)
{
    QWidget *const inputs[3] = {m_num[0], m_num[1], m_num[2]};
    AddTriple(caption, inputs, true);
}

QString TfrmJxcLine_Bx::GoodsId() const
{
    const TWjQuery *line = Line();
    // A new line, or a dialog without a current line, takes its goods from Extra under the goods
    // column; an existing line uses its own goods field.
    if (IsAdd() || !line || line->IsEmpty())
        return Extra.value(m_goodsColumn).toString();
    return line->FieldByName(m_goodsColumn).AsString();
}

void TfrmJxcLine_Bx::FormInit()
{
    new TDosMove(this);
    if (CurCzy)
        CurCzy->SetMyIme(this);
    SetComboboxItems(this);
    for (int u = 0; u < 3; ++u)
        m_unit[u].clear();
    const QString id = GoodsId().trimmed();
    static const QRegularExpression whole(QStringLiteral("^\\d{1,18}$"));
    if (whole.match(id).hasMatch()) {
        TWjQuery g;
        CurDBAction->SelectTable(QStringLiteral("select * from Jb_Goods where Goods_Id=") + id, g);
        if (!g.IsEmpty()) {
            m_goodsNo->setText(g.FieldByName(QStringLiteral("GoodsNo")).AsString());
            m_goodsName->setText(g.FieldByName(QStringLiteral("GoodsName")).AsString());
            for (int u = 0; u < 3; ++u)
                m_unit[u] = g.FieldByName(QStringLiteral("Unit%1").arg(u + 1)).AsString();
        }
    }
    for (int u = 0; u < 3; ++u) {
        m_unitLabel[u]->setText(m_unit[u]);
        const bool on = u == 0 || !m_unit[u].trimmed().isEmpty();
        for (QWidget *w : std::as_const(m_unitInputs[u]))
            w->setEnabled(on);
    }
    // Called last, once the unit names are known and the inputs are enabled to match them.
    GoodsRead();
}

bool TfrmJxcLine_Bx::CheckQuantities(const QStringList &captions)
{
    // The pattern allows at most 10 digits, and the range test then rejects values such as
    // "3000000000" that do not fit in 32 bits.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,10}$"));
    for (int u = 0; u < 3; ++u) {
        const QString t = m_num[u]->text().trimmed();
        qlonglong v = 0;
        if (!t.isEmpty()) {
            bool ok = whole.match(t).hasMatch();
            if (ok)
                v = t.toLongLong(&ok);
            if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) {
                // A captions list with fewer than three entries yields an empty name here.
                Prompter().Warning(QStringLiteral("%1必须是整数！").arg(captions.value(u)));
                m_num[u]->setFocus();
                return false;
            }
        }
        // A blank input is stored as 0; the key is the column plus the unit, such as "InNum2".
        Extra.insert(QStringLiteral("%1%2").arg(m_numColumn).arg(u + 1), v);
    }
    return true;
}

bool TfrmJxcLine_Bx::SumOfUnits(const QLineEdit *const prices[3], Currency *total) const
{
    auto read = [](const QLineEdit *e, Currency *out) {
        const QString t = e->text().trimmed();
        if (t.isEmpty()) {
            *out = Currency();
            return true;
        }
        return Currency::TryParse(t, out);
    };
    Currency sum;
    for (int u = 0; u < 3; ++u) {
        Currency q, p;
        if (!read(m_num[u], &q) || !read(prices[u], &p))
            return false;
        // For example, quantities 2, 3 and blank with prices 10.5, 2 and 0 give 21 + 6 + 0 = 27.
        sum += q.Mul(p);
    }
    *total = sum;
    return true;
}
