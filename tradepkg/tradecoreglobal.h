// Export macro of TradeCore, the business documents package's state changes (audit,
// un-audit, confirm, delete). It links only GoodsCore and the framework core; a widget
// header does not compile there (cmake/wj.cmake).
#pragma once
#include <QtCore/qglobal.h>

#if defined(TRADECORE_LIBRARY)
#define TRADECORE_EXPORT Q_DECL_EXPORT
#else
#define TRADECORE_EXPORT Q_DECL_IMPORT
#endif
