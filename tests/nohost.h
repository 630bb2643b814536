// Kelmora tests and benchmarks: a main window's side for a Save window shown alone, with the start
// state as its choices and nothing opened; it takes what a save hands back and does nothing with it.
#pragma once

#include "core/tweakset.h"
#include "ui/windows/choicehost.h"

class nohost : public choicehost {
public:
    kelmora::tweakset choices() const override { return kelmora::startstate(); }
    const kelmora::document* opened() const override { return nullptr; }
    void setbattxt(const std::string&) override {}
    void written(const QString&) override {}
};
