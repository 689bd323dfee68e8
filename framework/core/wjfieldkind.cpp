#include "wjfieldkind.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace WjFieldKind {

namespace {
bool isIntegerType(int t)
{
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong
           || t == QMetaType::Short || t == QMetaType::UShort;
}
bool isFloatType(int t) { return t == QMetaType::Double || t == QMetaType::Float; }

// Fallback text of a value: dates in ISO form, a date-time at exactly midnight as its date alone,
// a double in the shortest form that reads back the same (0.1 gives "0.1"), and a Currency through
// its own ToString.
QString plainText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        if (v.typeId() == qMetaTypeId<Currency>())
            return v.value<Currency>().ToString();
        return v.toString();
    }
}

// "12.5000" -> "12.5", "3.0" -> "3".
QString trimZeros(QString s)
{
    // Only plain decimals are trimmed. "100" has no point and keeps its zeros, and "1.5e10" is
    // left whole because trimming it would cut the exponent to "1.5e1".
    if (s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}
} // namespace

bool IsMoneyName(const QString &field)
{
    // English and pinyin names of amounts: 价 Price, 金额 Je, 工资 GZ, 保费 Bf/Bxf, 合计 Hj,
    // paid and received sums (Pay, Receiv).
    static const QRegularExpression re(QStringLiteral("price|money|amount|cost|fee|(^|_)t?je|je$|gz$|bxf|bf$|hj$|pay|receiv"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(field).hasMatch();
}

bool IsNumeric(TWjFieldKind kind)
{
    return kind == TWjFieldKind::Integer || kind == TWjFieldKind::Number || kind == TWjFieldKind::Money;
}

bool ToCurrency(const QVariant &value, Currency *out)
{
    // Like the other converters, it leaves *out untouched whenever it returns false.
    if (value.isNull() || !value.isValid())
        return false;
    const int t = value.typeId();
    if (isIntegerType(t) || isFloatType(t) || t == qMetaTypeId<Currency>()) {
        // Typed numbers go straight to Currency::FromVariant, except a NaN or infinite float,
        // which has no amount.
        if (isFloatType(t) && !std::isfinite(value.toDouble()))
            return false;
        *out = Currency::FromVariant(value);
        return true;
    }
    if (t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::Bool)
        return false;
    return Currency::TryParse(value.toString(), out);
}

bool ToDouble(const QVariant &value, double *out)
{
    if (value.isNull() || !value.isValid())
        return false;
    const int t = value.typeId();
    if (t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::Bool)
        return false;
    if (t == qMetaTypeId<Currency>()) {
        *out = value.value<Currency>().ToDouble();
        return true;
    }
    bool ok = false;
    const double d = (isIntegerType(t) || isFloatType(t)) ? value.toDouble(&ok) : value.toString().trimmed().toDouble(&ok);
    // NaN and infinity are refused whether they came typed or as text.
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

bool ToDateTime(const QVariant &value, QDateTime *out)
{
    // Built in UTC: no time-zone lookups (they cost a file check per value), and the
    // date and time read are the ones written.
    if (value.typeId() == QMetaType::QDate) {
        *out = QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
        return out->isValid();
    }
    if (value.typeId() == QMetaType::QDateTime) {
        // The date and time are kept as they read and only labelled UTC; no conversion from the
        // value's own zone takes place.
        const QDateTime dt = value.toDateTime();
        *out = QDateTime(dt.date(), dt.time(), Qt::UTC);
        return out->isValid();
    }
    // Any other type is refused, including an invalid QVariant and numbers.
    if (value.typeId() != QMetaType::QString)
        return false;
    // "yyyy-MM-dd" or "yyyy/M/d", then optionally " " or "T" and "hh:mm[:ss[.zzz]]".
    const QString text = value.toString().trimmed();
    const QStringView s(text);
    int pos = 0;
    // Reads between minDigits and maxDigits digits at pos and moves past them. Extra digits stay
    // unread, so "20245-01-01" fails at the separator check after the year.
    auto number = [&](int minDigits, int maxDigits, int *v) {
        int n = 0, digits = 0;
        while (pos < s.size() && digits < maxDigits && s[pos].isDigit()) {
            n = n * 10 + s[pos].digitValue();
            ++pos;
            ++digits;
        }
        *v = n;
        return digits >= minDigits;
    };
    int y = 0, m = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    if (!number(4, 4, &y) || pos >= s.size() || (s[pos] != u'-' && s[pos] != u'/'))
        return false;
    const QChar sep = s[pos++];
    // The month must be followed by the same separator as the year, so "2024/1/5" is accepted and
    // "2024-1/5" is not.
    if (!number(1, 2, &m) || pos >= s.size() || s[pos] != sep)
        return false;
    ++pos;
    if (!number(1, 2, &d))
        return false;
    // Anything after the day must be a time, and nothing may follow the time: "2024-01-15x" and
    // "2024-01-15 9:30z" both fail.
    if (pos < s.size()) {
        if (s[pos] != u' ' && s[pos] != u'T')
            return false;
        ++pos;
        if (!number(1, 2, &h) || pos >= s.size() || s[pos] != u':')
            return false;
        ++pos;
        // Minutes need exactly two digits, while the hour takes one or two, so "9:30" passes and
        // "09:5" fails.
        if (!number(2, 2, &mi))
            return false;
        if (pos < s.size() && s[pos] == u':') {
            ++pos;
            if (!number(2, 2, &sec))
                return false;
            if (pos < s.size() && s[pos] == u'.') {
                ++pos;
                if (!number(1, 3, &ms))
                    return false;
            }
        }
        if (pos != s.size())
            return false;
    }
    const QDate date(y, m, d);
    const QTime time(h, mi, sec, ms);
    // Range checks come from QDate and QTime: "2023-02-30" and "25:00" fail here.
    if (!date.isValid() || !time.isValid())
        return false;
    *out = QDateTime(date, time, Qt::UTC);
    return true;
}

TWjFieldKind Guess(const QString &field, const QVariant &value, int fieldType)
{
    if (value.isNull() || !value.isValid())
        return TWjFieldKind::Auto;
    const int t = value.typeId();
    if (t == QMetaType::QDate)
        return TWjFieldKind::Date;
    if (t == QMetaType::QDateTime)
        return TWjFieldKind::DateTime;
    if (t == QMetaType::Bool)
        return TWjFieldKind::Text;
    QDateTime dt;
    // Text is read as a date only in a field whose name ends in "date". A parsed value at midnight
    // counts as a Date, any other time as a DateTime.
    if (field.endsWith(QLatin1String("date"), Qt::CaseInsensitive) && ToDateTime(value, &dt))
        return dt.time() == QTime(0, 0) ? TWjFieldKind::Date : TWjFieldKind::DateTime;
    double d = 0;
    // A value counts as a number when it is typed as one, or when its column is numeric and its
    // text parses. Text in a text column does not count, so "007" stays Text unless the name marks
    // money.
    const bool typedNumber = isIntegerType(t) || isFloatType(t) || t == qMetaTypeId<Currency>()
                             || ((isIntegerType(fieldType) || isFloatType(fieldType)) && ToDouble(value, &d));
    // A money name also accepts parseable text from a text column: field "price" with the string
    // "12.50" gives Money.
    if (IsMoneyName(field) && (typedNumber || ToDouble(value, &d)))
        return TWjFieldKind::Money;
    if (!typedNumber)
        return TWjFieldKind::Text;
    // Either the value or the column being an integer type is enough, so a double read from an
    // integer column gives Integer.
    if (isIntegerType(t) || isIntegerType(fieldType))
        return TWjFieldKind::Integer;
    return TWjFieldKind::Number;
}

QString Format(const QVariant &value, TWjFieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (kind) {
    case TWjFieldKind::Money: {
        Currency c;
        // Money always shows two decimals; a value that is not an amount falls through to
        // plainText.
        if (ToCurrency(value, &c))
            return c.ToFixed(2);
        break;
    }
    case TWjFieldKind::Integer:
    case TWjFieldKind::Number: {
        const int t = value.typeId();
        if (isIntegerType(t))
            return QString::number(value.toLongLong());
        if (isFloatType(t))
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        double d = 0;
        // Numeric text is kept as written, trimmed and without trailing fraction zeros ("12.30"
        // gives "12.3"), instead of going through a double that could drop digits.
        if (ToDouble(value, &d))
            return trimZeros(value.toString().trimmed());
        break;
    }
    case TWjFieldKind::Date:
    case TWjFieldKind::DateTime: {
        QDateTime dt;
        if (ToDateTime(value, &dt))
            return (kind == TWjFieldKind::Date || dt.time() == QTime(0, 0)) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                                            : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        break;
    }
    default:
        break;
    }
    // Reached by Auto, Text and every value whose conversion failed.
    return plainText(value);
}

QString ChineseAmount(Currency amount)
{
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString units[4] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
    // With raw in ten-thousandths, 1234.56 gives yuan 1234, jiao 5 and fen 6 below.
    const std::int64_t raw = amount.RoundHalfUp(2).Raw();
    const bool negative = raw < 0;
    // Negating raw+1 and then adding 1 keeps the most negative int64 from overflowing.
    const std::uint64_t a = negative ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
    const std::uint64_t yuan = a / Currency::Scale;
    const int jiao = int((a % Currency::Scale) / 1000);
    const int fen = int((a % 1000) / 100);

    QString out;
    if (yuan > 0) {
        // Four-digit groups from the highest; a run of zeros between written digits
        // becomes one 零, zeros at the end of the number none.
        const QString text = QString::number(yuan);
        const int n = int(text.size());
        bool zeroPending = false;
        bool groupHasDigit = false;
        bool wroteYi = false;
        for (int i = 0; i < n; ++i) {
            const int pos = n - 1 - i;  // power of ten
            const int d = text[i].unicode() - '0';
            if (d == 0) {
                // A zero becomes pending only after something has been written. It is printed only
                // when another nonzero digit follows, so 1005 gives 壹仟零伍 and 1000 gives 壹仟.
                zeroPending = zeroPending || !out.isEmpty();
            } else {
                if (zeroPending)
                    out += digits[0];
                zeroPending = false;
                out += digits[d] + units[pos % 4];
                groupHasDigit = true;
            }
            // Group boundaries fall after the digits at powers 4, 8 and 12, which get 万, 亿 and 万
            // respectively when their group wrote a digit.
            if (pos % 4 == 0 && pos > 0) {
                const int group = pos / 4;  // 1: 万, 2: 亿, 3: 万亿
                if (groupHasDigit) {
                    if (group == 1 || group == 3)
                        out += QStringLiteral("万");
                    if (group == 2) {
                        out += QStringLiteral("亿");
                        wroteYi = true;
                    }
                }
                // Trace for 10^12: 壹 and 万 at power 12, then the empty group at power 8 still adds
                // 亿, giving 壹万亿元整.
                if (group == 2 && !groupHasDigit && !out.isEmpty() && !wroteYi) {
                    out += QStringLiteral("亿");  // 壹万亿: the 亿 of an empty group below 万亿
                    wroteYi = true;
                }
                groupHasDigit = false;
            }
        }
        out += QStringLiteral("元");
    }
    if (jiao == 0 && fen == 0) {
        // A zero amount becomes 零元整.
        if (out.isEmpty())
            out = QStringLiteral("零元");
        out += QStringLiteral("整");
    } else {
        if (jiao > 0)
            out += digits[jiao] + QStringLiteral("角");
        else if (yuan > 0)
            out += digits[0];
        if (fen > 0)
            out += digits[fen] + QStringLiteral("分");
        else
            out += QStringLiteral("整");
    }
    return negative ? QStringLiteral("负") + out : out;
}

} // namespace WjFieldKind
