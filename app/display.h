// Kelmora: whether the windows can reach a display, checked before the toolkit starts.
// The build picks one source file per system (app/CMakeLists.txt).
#pragma once

// Whether the windows can be shown here; when they cannot, the user has been told why
// on standard error, naming `program` as started.
bool displayavailable(const char* program);

// Made just before the application object, the windows' or the command line's, and
// dropped once it is made: a display that cannot be reached meanwhile (a stale ssh -X
// session, cron, sudo) ends the program with status 1 and one sentence on standard
// error, where the toolkit would abort. Qt's notice that it takes a locale whose text
// is not UTF-8 as UTF-8 (Qt 6.5 and later, in the C locale of cron, env -i or a
// container) is dropped: Kelmora's text is the system's bytes whatever the locale
// (ui/platform/systemtext.h), and a script's standard error holds Kelmora's lines
// alone. The toolkit's other messages of that time are passed on after.
class displayguard {
public:
    displayguard();
    ~displayguard();
    displayguard(const displayguard&) = delete;
    displayguard& operator=(const displayguard&) = delete;
};
