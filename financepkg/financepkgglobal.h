// Export macro of the finance package. Every class and function that modules or
// programs use is exported, so the process holds one copy of it.
#pragma once
#include <QtCore/qglobal.h>

#if defined(FINANCEPKG_LIBRARY)
#define FINANCEPKG_EXPORT Q_DECL_EXPORT
#else
#define FINANCEPKG_EXPORT Q_DECL_IMPORT
#endif
