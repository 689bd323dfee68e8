// Rows the finance tests stand on: partners, audited or saved sales and purchases with
// a settlement method and lines of a given amount, and the database's answers as text.
#pragma once
#include "wjcurrency.h"
#include "wjdataset.h"
#include "wjdbaction.h"
#include "wjinifile.h"

#include <QStringList>

// Holds only a reference to the caller's TDBAction, so the database must outlive the fixture; each
// insert runs as its own ExecuteSQL call with no transaction around it.
class FinanceFixture
{
public:
    explicit FinanceFixture(TDBAction &db) : m_db(db) {}

    void Client(int id, const QString &no, const QString &name)
    {
        // Text values go through QuotedStr, so a name containing a quote still inserts; the id is
        // written unquoted as a number.
        m_db.ExecuteSQL(QStringLiteral("insert into Jb_Client(Client_Id,ClientNo,ClientName,Lxdh) values(%1,%2,%3,'0571-1')")
                            .arg(id)
                            .arg(TDBAction::QuotedStr(no), TDBAction::QuotedStr(name)));
    }
    void Supplier(int id, const QString &no, const QString &name)
    {
        m_db.ExecuteSQL(QStringLiteral("insert into Jb_Gys(Client_Id,ClientNo,ClientName) values(%1,%2,%3)")
                            .arg(id)
                            .arg(TDBAction::QuotedStr(no), TDBAction::QuotedStr(name)));
    }
    // A sale with one line per (quantity, price); payType null when `nullPay`.
    void Sale(int id, int client, const QString &name, const QString &date, const QString &payType, int flag,
              const QList<QPair<int, QString>> &lines, bool nullPay = false)
    {
        // The document number is 'XS' plus the id, so id 3 becomes XS3. With nullPay the column
        // gets SQL null and payType is ignored.
        m_db.ExecuteSQL(QStringLiteral("insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,PayType,ClientId,ClientName,SaFlag) "
                                       "values(%1,'XS%1',%2,%3,%4,%5,%6)")
                            .arg(id)
                            .arg(TDBAction::QuotedStr(date), nullPay ? QStringLiteral("null") : TDBAction::QuotedStr(payType))
                            .arg(client)
                            .arg(TDBAction::QuotedStr(name))
                            .arg(flag));
        // One detail row per (quantity, price) pair, always for goods 1. The price is spliced in
        // unquoted, so it must be a numeric literal such as "12.5". An empty list leaves a head
        // with no lines.
        for (const auto &[qty, price] : lines) {
            // Each line takes its key from GetTbId rather than from the head id, so lines of
            // different sales never collide.
            const QString key = m_db.GetTbId(QStringLiteral("Yw_SaDetail"), QStringLiteral("SaDetail_Id"));
            m_db.ExecuteSQL(QStringLiteral("insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaNum1,Sa_Price1) "
                                           "values(%1,%2,1,%3,%4)")
                                .arg(key)
                                .arg(id)
                                .arg(qty)
                                .arg(price));
        }
    }
    void Purchase(int id, int supplier, const QString &name, const QString &date, const QString &payType, int flag,
                  const QString &amount)
    {
        // A purchase always gets exactly one line: quantity 1 at `amount`, numbered 'JH' plus the
        // id.
        m_db.ExecuteSQL(QStringLiteral("insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,PayType,GysId,ClientName,InFlag) "
                                       "values(%1,'JH%1',%2,%3,%4,%5,%6)")
                            .arg(id)
                            .arg(TDBAction::QuotedStr(date), TDBAction::QuotedStr(payType))
                            .arg(supplier)
                            .arg(TDBAction::QuotedStr(name))
                            .arg(flag));
        const QString key = m_db.GetTbId(QStringLiteral("Yw_InDetail"), QStringLiteral("InDetail_Id"));
        m_db.ExecuteSQL(QStringLiteral("insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InNum1,T_Price) values(%1,%2,1,1,%3)")
                            .arg(key)
                            .arg(id)
                            .arg(amount));
    }

    // Every row of a statement, columns joined by '|', money as exact text.
    QStringList Rows(const QString &sql)
    {
        TWjQuery q;
        m_db.SelectTable(sql, q);
        QStringList r;
        // An empty result gives an empty list, not a list holding one empty string.
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row << Text(q, i);
            r << row.join(QLatin1Char('|'));
        }
        return r;
    }
    // A value as the windows show it: numbers without trailing zeros, dates yyyy-MM-dd.
    static QString Text(const TWjQuery &q, int col)
    {
        const QVariant v = q.Fields(col).Value();
        // Null is tested first, so a null column reads "null" whatever its type.
        if (v.isNull())
            return QStringLiteral("null");
        Currency c;
        const QString s = q.Fields(col).AsString();
        // Dates are handled before the money parse, so a date is never read as a number.
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return q.Fields(col).AsDate().toString(QStringLiteral("yyyy-MM-dd"));
        // Text that parses as money is reprinted by Currency::ToString; the tests expect a total
        // of 3×12.5 + 2×0.35 to read 38.2.
        if (Currency::TryParse(s, &c))
            return c.ToString();
        return s;
    }
    // QStringList::value(0) gives an empty string when the statement returns no rows.
    QString Value(const QString &sql) { return Rows(sql).value(0); }

    // The credit methods list of the test's options file.
    static void SetCreditMethods(const QString &programDir, const QStringList &methods)
    {
        // The path is plain concatenation, so programDir must already end with a separator.
        TIniFile ini(programDir + QStringLiteral("sys/WjOptions.ini"));
        // Erasing first makes the new list replace the old one rather than merge with it; an empty
        // list leaves no section at all. Keys run 1..n.
        ini.EraseSection(QStringLiteral("欠款结算方式"));
        for (int i = 0; i < methods.size(); ++i)
            ini.WriteString(QStringLiteral("欠款结算方式"), QString::number(i + 1), methods[i]);
    }

private:
    TDBAction &m_db;
};
