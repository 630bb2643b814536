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

// Made just before the application object and dropped once it is made: a display
// that cannot be reached meanwhile (a stale ssh -X session, cron, sudo) ends the
// program with status 1 and one sentence on standard error, where the toolkit
// would abort; the toolkit's other messages of that time are passed on after.
class displayguard {
public:
    displayguard();
    ~displayguard();
    displayguard(const displayguard&) = delete;
    displayguard& operator=(const displayguard&) = delete;
};
