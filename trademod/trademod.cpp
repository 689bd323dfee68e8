// TradeMod: the business plug-in. Its exports are the module contract and nothing else:
// SHOWRUNBXJXC_YW, FREERUNBXJXC_YW and GetItem over the list window TfrmMChild_JXCYW.
#include "frmmchild_jxcyw.h"
#include "wjmodulekit.h"

WJ_MODULE_EXPORTS(RUNBXJXC_YW, TfrmMChild_JXCYW)
