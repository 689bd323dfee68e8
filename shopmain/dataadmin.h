// The data administration of the shop's database, without windows: deleting the
// documents of a date range ("数据删除"), the reminder data ("提醒资料") and the import
// of goods, clients and suppliers from a table ("导入数据"). The windows in
// frmdataadmin.* call these.
#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TDBAction;

// ---- Deleting documents of a date range ----
//
// Each kind is a head table with its lines (and, for sales, the record of which stock
// batch served each line). Stock rows (Yw_KcData) are never touched: deleting an
// audited document leaves the stock as its audit made it. By default only finished
// documents (audited, confirmed) are deleted; documents still being worked on stay
// unless asked for. Everything chosen is deleted in one transaction.
namespace WjDataDelete {

struct Kind {
    QString caption;      // "进货单"
    QString head, key, dateColumn;
    QString flagColumn;   // empty: every row counts as finished
    int finishedFlag = 0;
    QString lines, lineMaster;  // empty: no lines
};

// The kinds offered, in order.
const QList<Kind> &Kinds();

struct Count { QString caption; int finished = 0; int open = 0; };
// How many documents of each kind fall in the range (dates inclusive).
QList<Count> CountRange(TDBAction &db, const QDate &from, const QDate &to);
// Deletes the documents of the chosen kinds (captions) in the range; returns how many
// heads were deleted. Raises EWjError (nothing deleted) for a reversed range.
int DeleteRange(TDBAction &db, const QDate &from, const QDate &to, const QStringList &kinds, bool includeOpen);

// "数据管理": how many rows each kind of data holds, and the clearing of all business
// data (documents, stock, counter tickets, finance vouchers and entries, insurance
// policies) for a fresh start, keeping basic data, finance accounts, operators and
// settings; one transaction.
struct Volume { QString caption; QString table; int rows = -1; };  // -1: no such table
QList<Volume> Volumes(TDBAction &db);
QStringList BusinessTables();
int ClearBusiness(TDBAction &db);

} // namespace WjDataDelete

// ---- Reminder data ----
//
// Batches on hand whose expiry date is at most the goods' TipsDay_Num days away (or
// past), and goods whose stock is below Bot_Num or above Top_Num. Stock levels count in
// the goods' first unit: a level of 5 on goods kept in boxes of 10 packs is 5 boxes.
// A level of 0 means no level.
namespace WjWarnData {

QString ExpirySql(TDBAction &db, const QDate &today);
QString StockLevelSql();
int ExpiryCount(TDBAction &db, const QDate &today);
int StockLevelCount(TDBAction &db);

} // namespace WjWarnData

// ---- Import ----
//
// The first row of the file names the columns (any of the captions a column is known
// by, for example "商品名称" or "名称"); unknown columns are ignored. Every row is checked
// before anything is written: required fields, lengths, numbers, a name or number or
// barcode already stored or twice in the file. Write() stores the rows without errors
// in one transaction.
class TWjImport
{
public:
    enum Target { Goods, Clients, Suppliers };
    struct Field {
        QString column;
        QStringList captions;  // the first is the one shown
        int length = 0;        // characters; 0: no limit
        bool required = false;
        enum Type { Text, Money, Integer, TypeName, Barcode } type = Text;
        int maxValue = 0;      // Integer: the largest value (0: any 32-bit)
    };
    struct Row {
        int line = 0;            // the row's number in the file (header = 1)
        QStringList values;      // one per Fields(), trimmed
        QStringList errors;
        bool Ok() const { return errors.isEmpty(); }
    };

    TWjImport(TDBAction &db, Target target);
    static QString TargetCaption(Target t);
    const QList<Field> &Fields() const { return m_fields; }

    // Reads the file's rows and checks them. Raises EWjError when the file cannot be
    // read, or names none of the required columns.
    void Load(const QString &file);
    void LoadRows(const QList<QStringList> &rows);
    const QList<Row> &Rows() const { return m_rows; }
    int ErrorCount() const;
    QStringList MissingColumns() const { return m_missing; }  // known captions not in the file
    // Stores the rows without errors in one transaction; returns how many.
    int Write();

private:
    void check();
    int writeRows(const QList<const Row *> &ok, const QString &insert, const QString &numberCode, int txm, int type, int tips,
                  const QHash<QString, QString> &typeIds, const QString &defaultTips, class TWjBhgl &bh);
    TDBAction &m_db;
    Target m_target;
    QList<Field> m_fields;
    QList<Row> m_rows;
    QStringList m_missing;
};
