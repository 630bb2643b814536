// Kelmora: the one door into the windows, which the program's start opens only when windows are wanted.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <vector>

#include "core/batdocument.h"
#include "core/tweakset.h"

// What the windows start from.
struct windowstart {
    kelmora::tweakset choices;
    // FILE as an absolute path, which the Save window opens on; empty when none was given.
    QString file;
    // FILE as read, which a save edits; none without FILE.
    std::optional<kelmora::document> document;
    // Kelmora's lines of FILE the windows cannot show, named when the main window first opens.
    std::vector<kelmora::unshownline> unshown;
    // "FILE: reason" when FILE could not be read: said in a message, and the program ends.
    QString readfailure;
};

struct windowsentry {
    // The application object of the windows, set up as every window needs it.
    QCoreApplication* (*makeapplication)(int& argc, char** argv);
    // Shows the first window and runs until no window is left; gives the exit status.
    int (*run)(const windowstart& start);
};

// Where the windows are built into a library of their own, the program finds this by name.
extern "C" Q_DECL_EXPORT const windowsentry* kelmora_windows();
