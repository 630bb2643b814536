// Kelmora: how one window asks for another.
#pragma once

class choicehost;

// Every show brings an existing window forward or creates the only one of its
// kind; windows never create each other directly.
class navigator {
public:
    virtual void showmain() = 0;
    virtual void showabout() = 0;
    virtual void showhelp() = 0;
    // The Save window works on `host`, and goes when the host goes.
    virtual void showsave(choicehost& host) = 0;
    // Destroys every window at once and ends the program.
    virtual void endatonce() = 0;

protected:
    ~navigator() = default;
};
