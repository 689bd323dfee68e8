// What a list column holds (number, money, date, text) as the export and the printed
// reports decide it, the text they show for a value, and amounts in capital numerals.
#include "wjfieldkind.h"
#include <QtTest>

// Registering TWjFieldKind as a metatype is what lets the rows below use it as a QTest column and
// read it back with QFETCH.
Q_DECLARE_METATYPE(TWjFieldKind)

class TestFieldKind : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a column name, a value as the driver hands it over, the driver's declared
    // type, and the kind Guess must return. For text values the name decides; a typed value such
    // as a date or a bool decides on its own.
    void guessesKind_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("fieldType");
        QTest::addColumn<TWjFieldKind>("kind");
        // With QMetaType::UnknownType the driver declares nothing, so only the name and the value
        // are left to decide.
        const int none = QMetaType::UnknownType;
        // SQLite hands money, dates and codes over as text: names decide.
        QTest::newRow("money as text") << "Sa_Price1" << QVariant("520") << none << TWjFieldKind::Money;
        QTest::newRow("amount view column") << "T_Price_Kd" << QVariant("2316.5") << none << TWjFieldKind::Money;
        QTest::newRow("wage") << "JBGZ" << QVariant("3000") << none << TWjFieldKind::Money;
        QTest::newRow("premium and total") << "BxfHj" << QVariant("4005.45") << none << TWjFieldKind::Money;
        QTest::newRow("base premium") << "Jzbf" << QVariant("4450.5") << none << TWjFieldKind::Money;
        QTest::newRow("payment") << "TPay" << QVariant("100") << none << TWjFieldKind::Money;
        // PayType shares the Pay of TPay yet must stay text, so a shared part of a name is not
        // enough to make money.
        QTest::newRow("payment kind stays text") << "PayType" << QVariant("现金") << none << TWjFieldKind::Text;
        QTest::newRow("number code keeps zeros") << "GoodsNo" << QVariant("0012") << none << TWjFieldKind::Text;
        QTest::newRow("barcode") << "Txm" << QVariant("6901234567890") << none << TWjFieldKind::Text;
        QTest::newRow("phone") << "Lxdh" << QVariant("0571-86001234") << none << TWjFieldKind::Text;
        QTest::newRow("date as text") << "In_Date" << QVariant("2026-01-10") << none << TWjFieldKind::Date;
        QTest::newRow("audit date with time") << "sh_date" << QVariant("2026-01-10 08:30:00") << none << TWjFieldKind::DateTime;
        // Date-shaped text counts as a date only under a date-named column.
        QTest::newRow("date-like text elsewhere") << "ReMark" << QVariant("2026-01-10") << none << TWjFieldKind::Text;
        // A date-named column whose text does not read as a date falls back to text.
        QTest::newRow("not a date in a date column") << "Yx_date" << QVariant("长期") << none << TWjFieldKind::Text;
        // Typed by the driver.
        QTest::newRow("integer") << "InNum1" << QVariant(qlonglong(3)) << int(QMetaType::LongLong) << TWjFieldKind::Integer;
        // An integral value with no declared type is still money when the name says so, so here
        // the name outranks the value.
        QTest::newRow("integral money value") << "TPrice" << QVariant(qlonglong(3040)) << none << TWjFieldKind::Money;
        // A declared Double over the text "1.5000" gives Number, not Money.
        QTest::newRow("postgres numeric text") << "UnitNum" << QVariant("1.5000") << int(QMetaType::Double) << TWjFieldKind::Number;
        QTest::newRow("double") << "Rate" << QVariant(2.5) << none << TWjFieldKind::Number;
        QTest::newRow("date value") << "Whatever" << QVariant(QDate(2026, 1, 10)) << none << TWjFieldKind::Date;
        QTest::newRow("flag") << "Cl_Flag" << QVariant(true) << none << TWjFieldKind::Text;
        // A null value leaves the kind at Auto, even under a name that alone would mean money.
        QTest::newRow("empty decides nothing") << "Sa_Price1" << QVariant() << none << TWjFieldKind::Auto;
    }
    void guessesKind()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, fieldType);
        QFETCH(TWjFieldKind, kind);
        QCOMPARE(WjFieldKind::Guess(field, value, fieldType), kind);
    }

    // Each row pairs a value and a kind with the exact text Format must show.
    void formatsValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<TWjFieldKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("money two decimals") << QVariant("12.5") << TWjFieldKind::Money << "12.50";
        // 0.125 becomes 0.13, the same rounding the export's money cells and CSV fields show.
        QTest::newRow("money rounds half up") << QVariant("0.125") << TWjFieldKind::Money << "0.13";
        QTest::newRow("money negative") << QVariant(qlonglong(-3)) << TWjFieldKind::Money << "-3.00";
        QTest::newRow("postgres numeric") << QVariant("1.5000") << TWjFieldKind::Number << "1.5";
        QTest::newRow("integer") << QVariant(qlonglong(42)) << TWjFieldKind::Integer << "42";
        QTest::newRow("date from text") << QVariant("2026-01-10") << TWjFieldKind::Date << "2026-01-10";
        QTest::newRow("date drops time") << QVariant(QDateTime(QDate(2026, 1, 10), QTime(8, 30))) << TWjFieldKind::Date << "2026-01-10";
        QTest::newRow("date-time keeps time") << QVariant("2026-01-10 08:30:00") << TWjFieldKind::DateTime << "2026-01-10 08:30:00";
        // The T becomes a space and the .250 fraction is dropped.
        QTest::newRow("ISO date-time") << QVariant("2026-01-10T08:30:05.250") << TWjFieldKind::DateTime << "2026-01-10 08:30:05";
        QTest::newRow("slashes, short month") << QVariant("2026/1/5") << TWjFieldKind::Date << "2026-01-05";
        // Text that does not make a real date comes back unchanged rather than empty or shifted.
        QTest::newRow("no such day") << QVariant("2026-02-30") << TWjFieldKind::Date << "2026-02-30";
        QTest::newRow("trailing text") << QVariant("2026-01-10 前") << TWjFieldKind::Date << "2026-01-10 前";
        QTest::newRow("not money stays text") << QVariant("见备注") << TWjFieldKind::Money << "见备注";
        // A null value formats as an empty string, whatever the kind.
        QTest::newRow("null") << QVariant() << TWjFieldKind::Money << "";
        QTest::newRow("code keeps zeros") << QVariant("0012") << TWjFieldKind::Text << "0012";
    }
    void formatsValues()
    {
        QFETCH(QVariant, value);
        QFETCH(TWjFieldKind, kind);
        QFETCH(QString, text);
        QCOMPARE(WjFieldKind::Format(value, kind), text);
    }

    // Amounts are written in capital numerals, in groups of four digits marked by 万 and 亿, then 元,
    // 角 and 分, ending with 整 when there are no fen.
    void writesCapitalAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << "0" << "零元整";
        QTest::newRow("inner zero") << "3040" << "叁仟零肆拾元整";
        QTest::newRow("jiao only") << "2316.5" << "贰仟叁佰壹拾陆元伍角整";
        // With 100000.05, zero jiao sits before five fen, so 零 comes before 伍分 and there is no 整.
        QTest::newRow("fen after zero jiao") << "100000.05" << "壹拾万元零伍分";
        QTest::newRow("fen only") << "0.05" << "伍分";
        QTest::newRow("jiao and fen") << "0.56" << "伍角陆分";
        QTest::newRow("zero across wan") << "100001" << "壹拾万零壹元整";
        // 10001000 splits into 1000 and 1000; the zeros closing the 万 group put one 零 before the
        // second 壹仟.
        QTest::newRow("zeros inside wan group") << "10001000" << "壹仟万零壹仟元整";
        QTest::newRow("yi") << "100000000" << "壹亿元整";
        QTest::newRow("yi and wan") << "120005000" << "壹亿贰仟万零伍仟元整";
        // 1.235 rounds to 1.24 before it is written.
        QTest::newRow("rounded to fen") << "1.235" << "壹元贰角肆分";
        QTest::newRow("negative") << "-12" << "负壹拾贰元整";
        // 10^12 is ten thousand 亿, so the 亿 count is itself written with 万.
        QTest::newRow("wan yi") << "1000000000000" << "壹万亿元整";
    }
    void writesCapitalAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        // The text must parse into a Currency first; a failed parse stops the row before
        // ChineseAmount runs.
        Currency c;
        QVERIFY(Currency::TryParse(amount, &c));
        QCOMPARE(WjFieldKind::ChineseAmount(c), words);
    }
};

// These checks need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFieldKind)
#include "test_fieldkind.moc"
