// The goods editor's rules without a window; TfrmGoods_Bx applies them when it saves.
//
//   CheckJldwSetup(units, num1_2, num2_3)
//        the unit setup check: "" when the three units fit together, else the refusal to
//        show. Names are compared trimmed. A named unit 2 must differ from unit 1
//        ("单位1与单位2名称不能相同！") and have a factor above 0 ("请正确设置<等于单位2数量>的值！");
//        a named unit 3 needs unit 2 ("单位名称2不能为空！"), a name of its own
//        ("单位名称不能相同！") and a factor above 0 ("请正确设置<等于单位3数量>的值！").
//        A factor typed for an unnamed unit is not checked.
//   BarcodesToStore(units, codes)
//        the barcodes as they are stored: trimmed (a code with spaces never matches a
//        scan), and none for a unit without name.
//   BarcodeConflict(goodsId, codes, &unit)
//        the refusal of the first barcode that another unit of the goods has, or that
//        another goods has in Jb_Goods_Tm ("" when none); `unit` is its unit (0 to 2).
//        One scan names one goods and one unit of it.
#pragma once
#include "goodscoreglobal.h"

#include <QString>
#include <array>

class GOODSCORE_EXPORT TGoodsRules
{
public:
    using Three = std::array<QString, 3>;
    static QString CheckJldwSetup(const Three &units, qint64 num1_2, qint64 num2_3);
    static Three BarcodesToStore(const Three &units, const Three &codes);
    static QString BarcodeConflict(const QString &goodsId, const Three &codes, int *unit);
};
