/*
 * Reads Jb_GoodsType for goods numbering and turns any MeId/ParentId table into a depth-first row
 * list. Every function goes through CurDBAction and throws EWjError when it is not created; the
 * numbering functions share the type row's NoType prefix and CurNo counter.
 */
#include "wjgoodtypedata.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"

#include <QHash>
#include <QSet>

namespace {
TDBAction &db()
{
    if (!CurDBAction)
        throw EWjError(QStringLiteral("数据访问服务尚未创建。"));
    return *CurDBAction;
}
} // namespace

QString TWjGoodTypeData::GetZeroNumber(int width, qint64 number)
{
    const QString s = QString::number(number);
    // Example: width 3 and 7 give "007"; 1234 is longer than the width and comes back as is.
    return s.size() < width ? QString(width - s.size(), QLatin1Char('0')) + s : s;
}

QString TWjGoodTypeData::DoOfGoodsNo(const QString &flag, const QString &typeKey)
{
    TDBAction &d = db();
    const QString key = WjSql::CheckInteger(typeKey, QStringLiteral("商品类型"));
    // Inside the goods editor's save the row stays locked until the goods is stored, so
    // two workstations committing numbers of one type each advance the counter.
    const QString lock = d.InTransaction() ? d.Dialect().ForUpdate() : QString();
    d.GetSerData(QStringLiteral("select * from Jb_GoodsType where MeId=") + key + lock);
    const TWjQuery *q = d.SerQuery();
    // A missing type row reads as no prefix and CurNo 0, so flag "0" then returns "001". Example:
    // NoType "A" with CurNo 41 gives "A042".
    const QString noType = q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("NoType")).AsString();
    const qint64 curNo = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("CurNo")).AsLargeInt();
    if (flag == QLatin1String("0"))
        return noType + GetZeroNumber(3, curNo + 1);
    // Stores exactly the number flag "0" would have shown, from the same row just read.
    d.ExecuteSQL(QStringLiteral("update Jb_GoodsType set CurNo=%1 where MeId=%2").arg(curNo + 1).arg(key));
    return QStringLiteral("1");
}

void TWjGoodTypeData::UpdateGoodsNo(const QString &typeKey)
{
    TDBAction &d = db();
    const QString key = WjSql::CheckInteger(typeKey, QStringLiteral("商品类型"));
    TWjTransaction tr(d);
    // Locked for the whole renumbering, as DoOfGoodsNo locks it inside a transaction.
    d.GetSerData(QStringLiteral("select * from Jb_GoodsType where MeId=") + key + d.Dialect().ForUpdate());
    const QString noType = d.SerQuery()->IsEmpty() ? QString() : d.SerQuery()->FieldByName(QStringLiteral("NoType")).AsString();
    TWjQuery goods;
    d.SelectTable(QStringLiteral("select * from Jb_Goods where TypeId_Goods=") + key, goods);
    goods.FetchAll();  // the rows are rewritten below: read them all before the first update
    // k counts the goods, so CurNo ends at their number and the next number handed out is k + 1; a
    // type without goods sets CurNo to 0.
    qint64 k = 0;
    for (goods.First(); !goods.Eof(); goods.Next()) {
        ++k;
        d.ExecuteSQL(QStringLiteral("update Jb_Goods set GoodsNo=%1 where Goods_Id=%2")
                         .arg(TDBAction::QuotedStr(noType + GetZeroNumber(3, k)), goods.FieldByName(QStringLiteral("Goods_Id")).AsString()));
    }
    d.ExecuteSQL(QStringLiteral("update Jb_GoodsType set CurNo=%1 where MeId=%2").arg(k).arg(key));
    tr.Commit();
}

QList<TWjTreeRow> TWjGoodTypeData::ReadTree(const QString &table, const QString &textField)
{
    struct Row
    {
        qint64 id;
        QString text;
    };
    // Grouping by ParentId lets every level be read from the hash without another query.
    QHash<qint64, QList<Row>> children;  // by ParentId, in the order read
    {
        TWjQuery q;
        db().SelectTable(QStringLiteral("select MeId,ParentId,%1 from %2").arg(WjSql::Ident(textField), WjSql::Ident(table)), q);
        for (q.First(); !q.Eof(); q.Next())
            children[q.Fields(1).AsLargeInt()].append({q.Fields(0).AsLargeInt(), q.Fields(2).AsString()});
    }
    QList<TWjTreeRow> out;
    QSet<qint64> seen;
    // Depth first: a row, then its subtree, then its next sibling.
    struct Frame
    {
        qint64 parentId;
        int parentIndex;
        int next;
    };
    // Starts from ParentId 0 with parent index -1, the top level.
    QList<Frame> stack{{0, -1, 0}};
    while (!stack.isEmpty()) {
        Frame &f = stack.last();
        // A copy of the sibling list; the Frame reference is not used after the stack grows below.
        const QList<Row> rows = children.value(f.parentId);
        if (f.next >= rows.size()) {
            stack.removeLast();
            continue;
        }
        const Row &r = rows[f.next++];
        if (seen.contains(r.id))
            continue;  // a row that names a descendant as its parent: shown once
        seen.insert(r.id);
        out.append({r.id, f.parentIndex, r.text});
        // The pushed frame walks this row's children before its next sibling, which gives the
        // depth-first order.
        stack.append({r.id, int(out.size()) - 1, 0});
    }
    return out;
}
