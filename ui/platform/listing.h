// Kelmora: the names in a folder, as each system keeps them. The build picks one source file per
// system (ui/CMakeLists.txt).
#pragma once

#include <QDir>
#include <QStringList>

// The names of the subfolders (QDir::Dirs) or files (QDir::Files) of `folder`, in no order, every
// character of each kept, so that a name given back to the system is the same name; what is neither
// (a pipe, a socket, a device, a link to nothing) is never listed, nor are hidden entries unless
// `filter` holds QDir::Hidden. Empty when the folder cannot be listed. Asks the folder's file system,
// so it waits as long as that does.
QStringList listnames(const QString& folder, QDir::Filters filter);
