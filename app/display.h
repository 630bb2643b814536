// Kelmora: whether the windows can reach a display, checked before the toolkit starts.
// The build picks one source file per system (app/CMakeLists.txt).
#pragma once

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
