// Layering probe: a widget header by its module path (must not compile).
#include <QtWidgets/QWidget>
