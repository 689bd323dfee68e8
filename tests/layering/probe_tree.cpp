// Layering probe: a widget header by its short name (must not compile).
#include <QTreeWidget>
