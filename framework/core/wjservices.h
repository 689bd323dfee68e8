// The small framework services the shell calls: parameters (TWjPuFlag), options
// (TOptions), document numbers (TWjBhgl) and product information (TWjSoft).
#pragma once
#include "wjglobal.h"
#include "wjinifile.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class TDBAction;

// Parameters by group and name, read as text; stored in WJ_SYS_PARAM.
class WJCORE_EXPORT TWjPuFlag : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void SetConnection(TDBAction *db) { m_db = db; }
    QString ReadValue(const QString &group, const QString &name, const QString &def = QString());
    // Sets the value (the parameter's note stays); a new parameter is created.
    void WriteValue(const QString &group, const QString &name, const QString &value);
    struct Param { QString group, name, value, note; };
    // Every parameter, by group and name ("参数设置").
    QList<Param> List();

private:
    TDBAction &db() const;
    TDBAction *m_db = nullptr;
};

// Options over ".\sys\WjOptions.ini".
class WJCORE_EXPORT TOptions : public QObject
{
    Q_OBJECT
public:
    explicit TOptions(QObject *parent = nullptr, const QString &fileName = QStringLiteral(".\\sys\\WjOptions.ini"));
    QString FileName;  // as the program writes it; resolved under the program folder
    void DownloadOption();  // (re)loads the file
    QString ReadOption(const QString &section, const QString &key, const QString &def = QString()) const;
    void WriteOption(const QString &section, const QString &key, const QString &value);
    // The value lists of the file ("选项管理"): every section but the program's own
    // settings ([DT], [DB], [PORT], [最近文件夹]), with their values in key order.
    QStringList OptionLists() const;
    QStringList OptionValues(const QString &list) const;
    // Replaces a list's values (numbered 1, 2, ...); empty values are dropped. An empty
    // list removes the section.
    void SetOptionValues(const QString &list, const QStringList &values);
    static bool IsSettingsSection(const QString &section);

private:
    std::unique_ptr<TIniFile> m_ini;
};

// Document numbers per number code ("SA_LSH", "POS_BH", "IN_BH", ...), stored in
// WJ_SYS_BH: prefix + date part (restarting daily when the code has one) + sequence.
// GetBH shows the next number without using it up; UPdateBH uses it up; TakeBH does
// both in one atomic step, for callers that must never share a number.
class WJCORE_EXPORT TWjBhgl : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void SetConnection(TDBAction *db) { m_db = db; }
    TDBAction *Connection() const { return m_db; }
    QString GetBH(const QString &code);
    void UPdateBH(const QString &code);
    QString TakeBH(const QString &code);
    QDate Today;  // the date numbers are made for; invalid means today

    // "编号管理": the number codes and their rules. CurNo is the last number used (for
    // the date part CurDate); setting it lower may hand out numbers again, which the
    // window asks about.
    // setCurNo: store curNo/curDate too; otherwise the numbers used meanwhile stay.
    struct Code { QString code, name, prefix, dateFmt; int seqLen = 4; QString curDate; qint64 curNo = 0; bool setCurNo = true; };
    QList<Code> Codes();
    // Checks and stores a code's rule; raises EWjError with the sentence to show.
    void SaveCode(const Code &c);
    // What the next number of the rule looks like today.
    QString Sample(const Code &c) const;
    static QStringList DateFormats();  // "", "yyyyMMdd", "yyMMdd", "yyyyMM", "yyMM"

private:
    struct Rule { QString prefix, dateFmt; int seqLen = 4; QString curDate; qint64 curNo = 0; };
    Rule rule(const QString &code);
    QString format(const Rule &r, const QString &datePart, qint64 no) const;
    QString datePart(const Rule &r) const;
    TDBAction &db() const;
    TDBAction *m_db = nullptr;
};

// Common phrases ("常用语设置") by group, in their order; WJ_SYS_CYY.
class WJCORE_EXPORT TWjCyy : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void SetConnection(TDBAction *db) { m_db = db; }
    struct Phrase { qint64 id = 0; QString group, text; int order = 0; };
    QStringList Groups();
    QList<Phrase> Phrases(const QString &group = QString());  // empty: all groups
    // Adds or changes (id 0: adds); raises EWjError for an empty or too long text or
    // one the group already has.
    qint64 Save(const Phrase &p);
    void Delete(qint64 id);

private:
    TDBAction &db() const;
    TDBAction *m_db = nullptr;
};

// Product information.
class WJCORE_EXPORT TWjSoft : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    static QString ProductTitle() { return QStringLiteral("维嘉汽车修配管理系统"); }
    QString Title;
    void InitSoftImformation() { Title = ProductTitle(); }
    // Makes sure the navigation file exists; false when it does not.
    bool DowmLoadOutLookParameter(const QString &navIniPath);
    static QString Version();  // "1.0.0" ...
    static QString Company() { return QStringLiteral("维嘉软件"); }
};

// Weekday text of a date ("星期一" ... "星期日").
WJCORE_EXPORT QString GetCurWeek(const QDate &date = QDate::currentDate());
