// Kelmora: what the windows do differently on each system. The build picks one source
// file per system for each of these (ui/CMakeLists.txt).
#pragma once

#include <QStorageInfo>

// Whether a mounted volume is one a user would call a drive, rather than one of the
// system's own workings.
bool isuserdrive(const QStorageInfo& volume);

// Whether the windows can be shown here; when they cannot, the user has been told why
// on standard error, naming `program` as started.
bool displayavailable(const char* program);

// Hands the pages of freed memory back to the system.
void releasefreememory();
