// Layering probe: what business logic may include.
#include <QtCore/QObject>
#include <QtCore/QString>
QString LayeringProbe() { return QStringLiteral("clean"); }
