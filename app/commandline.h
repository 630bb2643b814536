// Kelmora: the command line, read with the toolkit's parser.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <vector>

#include "core/batread.h"
#include "core/tweakset.h"

// What a user or a script asks for:  kelmora [OPTION...] [FILE]
// The choices are the start state, then FILE's, then the options', in that
// order. Reading the line needs no application object, so the program knows
// whether it needs windows before the window system is touched.
class commandline {
public:
    // `arguments` as the program was started, its own name first.
    explicit commandline(const QStringList& arguments);

    // False for --help, --version, --print, --output and a usage error, which
    // run() deals with alone.
    bool wantswindows() const;

    // Does what was asked without a window, a QCoreApplication alive, and gives
    // the exit status: 0 when done; 1 when FILE cannot be read or PATH cannot be
    // saved; 2 for a usage error. Messages go to standard error, the batch file's
    // bytes for --print to standard output.
    int run();

    // Reads FILE, if one was given, naming its lines not kept on standard error
    // as FILE:LINE: not kept: TEXT, then applies the options. False, with the
    // reason on standard error and in readfailure(), when FILE cannot be read.
    bool readchoices();
    // "FILE: reason", after readchoices() failed.
    const QString& readfailure() const { return readfailure_; }

    const kelmora::tweakset& choices() const { return choices_; }
    // FILE as an absolute path; empty when none was given.
    QString file() const;
    const std::vector<kelmora::unkeptline>& unkept() const { return unkept_; }

private:
    QString check() const;
    void applyoptions(kelmora::tweakset& choices) const;
    int save(const std::string& text) const;

    QCommandLineParser parser_;
    QString usageerror_; // empty for a sound command line
    QString readfailure_;
    kelmora::tweakset choices_;
    std::vector<kelmora::unkeptline> unkept_;
};
