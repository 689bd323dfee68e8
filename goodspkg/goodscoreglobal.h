// Export macro of GoodsCore, the goods and stock package's business logic (three-unit
// arithmetic, stock ledger engine, goods numbering, the goods editor's rules). It links
// only the framework core; a widget header does not compile there (cmake/wj.cmake).
#pragma once
#include <QtCore/qglobal.h>

#if defined(GOODSCORE_LIBRARY)
#define GOODSCORE_EXPORT Q_DECL_EXPORT
#else
#define GOODSCORE_EXPORT Q_DECL_IMPORT
#endif
