/*
 * Checks the goods editor's input without any widget: how the unit names and factors fit, which
 * barcodes are kept, and whether a barcode is already taken. The first two are string checks only;
 * BarcodeConflict alone reads the database, through CurDBAction.
 */
#include "goodsrules.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjerror.h"

QString TGoodsRules::CheckJldwSetup(const Three &units, qint64 num1_2, qint64 num2_3)
{
    // Unit 1 is never checked for a name, only units 2 and 3. Example: units "box", "", "" pass
    // whatever factors are typed.
    const QString u1 = units[0].trimmed(), u2 = units[1].trimmed(), u3 = units[2].trimmed();
    if (!u2.isEmpty()) {
        if (u1 == u2)
            return QStringLiteral("单位1与单位2名称不能相同！");
        if (num1_2 <= 0)
            return QStringLiteral("请正确设置<等于单位2数量>的值！");
    }
    // With unit 2 named and checked, a blank unit 3 ends the check here.
    if (u3.isEmpty())
        return {};
    if (u2.isEmpty())
        return QStringLiteral("单位名称2不能为空！");
    if (u3 == u1 || u3 == u2)
        return QStringLiteral("单位名称不能相同！");
    if (num2_3 <= 0)
        return QStringLiteral("请正确设置<等于单位3数量>的值！");
    return {};
}

TGoodsRules::Three TGoodsRules::BarcodesToStore(const Three &units, const Three &codes)
{
    Three r;
    for (int u = 0; u < 3; ++u)
        r[u] = units[u].trimmed().isEmpty() ? QString() : codes[u].trimmed();
    return r;
}

QString TGoodsRules::BarcodeConflict(const QString &goodsId, const Three &codes, int *unit)
{
    if (!CurDBAction)
        throw EWjError(QStringLiteral("数据访问服务尚未创建。"));
    TDBAction &db = *CurDBAction;
    // The goods key is checked before the loop, so a bad key throws even when every code is blank.
    const QString key = WjSql::CheckInteger(goodsId, QStringLiteral("商品"));
    for (int u = 0; u < 3; ++u) {
        const QString &code = codes[u];
        if (code.isEmpty())
            continue;
        *unit = u;
        for (int v = 0; v < u; ++v)
            if (codes[v] == code)
                return QStringLiteral("单位%1条码与单位%2条码相同，一个条码只能对应一个单位！").arg(v + 1).arg(u + 1);
        db.GetSerData(QStringLiteral("select g.GoodsName, g.GoodsNo from Jb_Goods_Tm t left join Jb_Goods g on g.Goods_Id=t.GoodsId "
                                     "where t.Txm=%1 and t.GoodsId<>%2")
                          .arg(TDBAction::QuotedStr(code), key));
        if (!db.SerQuery()->IsEmpty()) {
            const QString other = db.SerQuery()->FieldByName(QStringLiteral("GoodsName")).AsString();
            const QString no = db.SerQuery()->FieldByName(QStringLiteral("GoodsNo")).AsString();
            return QStringLiteral("单位%1条码“%2”已被商品“%3”%4使用，一个条码只能对应一个商品！")
                .arg(u + 1)
                .arg(code, other, no.isEmpty() ? QString() : QStringLiteral("（%1）").arg(no));
        }
    }
    return {};
}
