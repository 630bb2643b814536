// Kelmora: how one window asks for another.
#pragma once

// Every show brings an existing window forward or creates the only one of its
// kind; windows never create each other directly.
class navigator {
public:
    virtual void showmain() = 0;
    virtual void showabout() = 0;
    virtual void showhelp() = 0;
    // The Save window works on the main window's choices.
    virtual void showsave() = 0;
    // Destroys every window at once and ends the program.
    virtual void endatonce() = 0;

protected:
    ~navigator() = default;
};
