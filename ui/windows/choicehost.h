// Kelmora: what the Save window may do with the window that holds the choices.
#pragma once

#include <QString>

#include <string>

#include "core/batdocument.h"
#include "core/tweakset.h"

class choicehost {
public:
    // The live choices; texts in the system's 8-bit encoding, exactly as typed.
    virtual kelmora::tweakset choices() const = 0;
    // The file the choices were read from, which a save edits; nullptr when none.
    virtual const kelmora::document* opened() const = 0;
    // Replaces the shown text (bytes in the system's 8-bit encoding).
    virtual void setbattxt(const std::string& text) = 0;
    // Tells, where a screen reader hears it, that the shown batch text was written to `file`.
    virtual void written(const QString& file) = 0;

protected:
    ~choicehost() = default;
};
