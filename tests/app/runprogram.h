// Kelmora tests: the real program, started as a script starts it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport.h"

struct runresult {
    int status = -1;
    std::string out;
    std::vector<std::string> errlines;
};

// Runs the program in `folder` with `arguments`, in the C locale, with no
// display at all unless `display` names one.
inline runresult runkelmora(const scratchfolder& folder, const QStringList& arguments, const QString& display = {})
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(name);
    // In the C locale, as cron, env -i and a bare container start it: its text is not UTF-8.
    environment.insert("LC_ALL", "C");
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdU16String(folder.path().u16string()));
    program.start(KELMORA_PROGRAM, arguments);
    program.closeWriteChannel();
    runresult result;
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the program did not end by itself: " << program.errorString().toStdString();
        program.kill();
        program.waitForFinished();
        return result;
    }
    result.status = program.exitCode();
    result.out = program.readAllStandardOutput().toStdString();
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
        result.errlines.push_back(line.toStdString());
    return result;
}
