// Kelmora: the command line, read once into what it asks for.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/batdocument.h"
#include "core/tweakset.h"

// kelmora [OPTION...] [FILE]: the choices are the start state, then FILE's,
// then the options', in that order.

// A gamma option as given: the box it ticks, the text it sets, the bytes typed.
struct gammachoice {
    bool kelmora::tweakset::*box;
    std::string kelmora::tweakset::*text;
    std::string value;
};

// A sound command line: a run with the windows, or without them for --print
// and --output.
struct request {
    QString file; // FILE as typed; empty when none was given
    bool print = false;
    std::optional<QString> output; // PATH as typed
    // The options' choices, laid over the start state and FILE's by applyoptions().
    std::vector<bool kelmora::tweakset::*> ticked;
    std::optional<int> clock; // an entry of clocktab
    std::optional<int> refresh; // an entry of refreshtab
    std::vector<gammachoice> gammas;

    bool wantswindows() const { return !print && !output; }
};

// A command line that cannot be followed, in one sentence.
struct usageerror {
    QString message;
};

struct helprequest {};

struct versionrequest {};

using commandline = std::variant<request, usageerror, helprequest, versionrequest>;

// `arguments` as the program was started, its own name first. Needs no
// application object, so the program knows whether it needs windows before
// the window system is touched.
commandline parsecommandline(const QStringList& arguments);

kelmora::tweakset applyoptions(const request& asked, kelmora::tweakset choices);

// FILE's choices with the options over them; FILE, which a save edits; and
// Kelmora's lines of it whose value the windows cannot show.
struct startchoices {
    kelmora::tweakset choices;
    std::optional<kelmora::document> file;
    std::vector<kelmora::unshownline> unshown;
};

// Reads FILE, if one was given, naming on standard error each of Kelmora's lines
// whose value cannot be shown, with what a save writes instead, as
// FILE:LINE: TEXT: writes SET NAME=VALUE. Throws std::system_error, "FILE:
// reason", when FILE cannot be read.
startchoices readchoices(const request& asked);

// Does what a command line without windows asks, a QCoreApplication alive, and
// gives the exit status: 0 when done; 1 when FILE cannot be read, PATH cannot
// be saved or standard output takes nothing; 2 for a usage error. Messages go
// to standard error, the batch file's bytes for --print to standard output.
int runwithoutwindows(const commandline& line);

// Writes "kelmora: " and `message`, in the code page, as one line on standard error.
void complain(const std::string& message);
