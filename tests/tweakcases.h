// Kelmora tests and benchmarks: the fullest set of choices, and a readable
// tweakset in failure messages.
#pragma once

#include <ostream>
#include <string>

#include "core/tweakset.h"

namespace kelmora {

// Every box on, the last clock and the last refresh rate.
inline tweakset everythingon()
{
    tweakset t;
    t.spinnchk = t.textchk = t.memchk = t.pcichk = t.blurchk = t.lightchk = t.vsyncchk = true;
    t.gchk = t.redgchk = t.greengchk = t.bluegchk = t.refreshchk = t.bppchk = true;
    t.clockcmb = 10;
    t.refreshcmb = 3;
    return t;
}

inline void PrintTo(const tweakset& t, std::ostream* out)
{
    const auto flag = [out](const char* name, bool on) { *out << name << (on ? "+ " : "- "); };
    const auto gamma = [&](const char* name, bool on, const std::string& text) {
        flag(name, on);
        *out << '"' << text << "\" ";
    };
    flag("spinn", t.spinnchk);
    flag("text", t.textchk);
    flag("mem", t.memchk);
    flag("pci", t.pcichk);
    flag("blur", t.blurchk);
    flag("light", t.lightchk);
    flag("vsync", t.vsyncchk);
    *out << "clock=" << t.clockcmb << ' ';
    gamma("g", t.gchk, t.gtxt);
    gamma("redg", t.redgchk, t.redgtxt);
    gamma("greeng", t.greengchk, t.greengtxt);
    gamma("blueg", t.bluegchk, t.bluegtxt);
    flag("refresh", t.refreshchk);
    *out << "refresh=" << t.refreshcmb << ' ';
    flag("bpp", t.bppchk);
}

} // namespace kelmora
