// FinanceMod: the finance plug-in. Its exports are the module contract and nothing
// else: SHOWRUNBXCW, FREERUNBXCW and GetItem over the list window TfrmMChild_CW.
#include "frmmchild_cw.h"
#include "wjmodulekit.h"

WJ_MODULE_EXPORTS(RUNBXCW, TfrmMChild_CW)
