// Kelmora: what a screen reader misses between Qt 6.4 and Orca 43, mended in one place.
#pragma once

#include <QAccessibleInterface>

// The accessibility factory of the mends: single-line text fields read whole and answering every question, and
// drop-down lists whose entry and change of entry are told as a line and a move of its caret, which Qt 6.4 and
// Orca 43 between them leave unsaid.
QAccessibleInterface* accessiblemends(const QString& classname, QObject* object);
