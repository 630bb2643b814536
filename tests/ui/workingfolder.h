// Kelmora tests: a fresh, empty working folder for the program, removed
// afterwards; the earlier working folder comes back first.
#pragma once

#include <QDir>
#include <QString>

#include "testsupport.h"
#include "ui/platform/nativepath.h"

class workingfolder : public scratchfolder {
public:
    workingfolder() { QDir::setCurrent(qtform(path())); }
    ~workingfolder() { QDir::setCurrent(before_); }

private:
    QString before_ = QDir::currentPath();
};
