/*
 * Keeps the session and the list query of a finance component in step: a change to either rebinds
 * or detaches the query's connection, and Czy falls back to the process session when none is set.
 */
#include "bxcwparent.h"
#include "bxcwlogic.h"
#include "wjczy.h"
#include "wjdataset.h"
#include "wjdbaction.h"

TBxCwParent::TBxCwParent(QObject *parent) : QObject(parent) {}

void TBxCwParent::SetWjCzy(TWjCzy *czy)
{
    if (czy == m_czy)
        return;
    m_czy = czy;
    if (m_query)
        m_query->SetConnection(czy ? CurDBAction : nullptr);
}

void TBxCwParent::SetWjQuery(TWjQuery *query)
{
    if (query == m_query)
        return;
    m_query = query;
    if (m_query && m_czy)
        m_query->SetConnection(CurDBAction);
}

TWjCzy *TBxCwParent::Czy() const
{
    // So code using Czy has an operator even before WjCzy is set.
    return m_czy ? m_czy : CurCzy;
}

void TBxCwParent::SetDataXl(TWjQuery &query, const QString &table, const QString &seqColumn, const QString &keyColumn)
{
    BxCwLogic::SetDataXl(*CurDBAction, query, table, seqColumn, keyColumn);
}
