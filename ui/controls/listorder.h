// Kelmora: what the Save window's lists show of a folder, and in which order.
#pragma once

#include <QDir>
#include <QStringList>

// Sorts `names` as the system's file dialogs do: case ignored, a run of digits
// by its value ("9" before "10"), whatever the user's locale.
void sortnaturally(QStringList& names);

// The names of the entries of `folder` that `filter` lets through, sorted
// naturally; hidden and system entries only where `filter` asks for them.
// Empty when the folder cannot be listed.
QStringList sortednames(const QString& folder, QDir::Filters filter);
