// TBxCwParent: the base of the finance components. It holds the operator session
// WjCzy (optional, not owned) and the list query WjQuery (not owned) whose current
// record the operations act on.
//   WjCzy := nothing      the list query (if any) is detached from the connection
//   WjCzy := an operator  the list query (if any) is bound to the shared connection
//   WjQuery := a query    bound to the shared connection when WjCzy is set; with no
//                         WjCzy its connection stays as it was
// Setting either to the value it has changes nothing.
// SetDataXl renumbers a sequence column 1..n in the query's row order, in one
// transaction, and reopens the query.
#pragma once
#include "financepkgglobal.h"
#include "wjczy.h"
#include "wjdataset.h"

#include <QObject>

class FINANCEPKG_EXPORT TBxCwParent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TWjCzy *WjCzy READ WjCzy WRITE SetWjCzy)
    Q_PROPERTY(TWjQuery *WjQuery READ WjQuery WRITE SetWjQuery)
public:
    explicit TBxCwParent(QObject *parent = nullptr);

    TWjCzy *WjCzy() const { return m_czy; }
    void SetWjCzy(TWjCzy *czy);
    TWjQuery *WjQuery() const { return m_query; }
    void SetWjQuery(TWjQuery *query);

    void SetDataXl(TWjQuery &query, const QString &table, const QString &seqColumn, const QString &keyColumn);

protected:
    // The operator: WjCzy when set, else the process's session.
    TWjCzy *Czy() const;

private:
    TWjCzy *m_czy = nullptr;
    TWjQuery *m_query = nullptr;
};
