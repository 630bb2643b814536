// Kelmora: what a screen reader misses between Qt 6.4 and Orca 43, mended in one place.
#pragma once

#include <QAccessibleInterface>

// The accessibility factory that makes no interface of its own: meeting a drop-down list, it has the list's entry
// told in the list's description from then on, since Qt 6.4 and Orca 43 between them leave the entry unsaid.
QAccessibleInterface* accessiblelist(const QString& classname, QObject* object);
