// BaseMod: the basic-data plug-in. Its exports are the module contract and nothing
// else: SHOWRUNBXJXC_JB, FREERUNBXJXC_JB and GetItem over the list window TfrmMChild_Jb.
#include "frmmchild_jb.h"

WJ_MODULE_EXPORTS(RUNBXJXC_JB, TfrmMChild_Jb)
