// Kelmora tests and benchmarks: the fullest set of choices, and a readable
// tweakset in failure messages.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

struct tweakcase {
    std::string name;
    tweakset choices;

    friend void PrintTo(const tweakcase& c, std::ostream* out) { *out << c.name; }
};

// Choices that reach every rule of the batch text: the start state, everything
// on, each box alone, every clock and refresh entry, gamma texts with blanks,
// 8-bit letters or nothing, and lists without a selection or past their end.
inline std::vector<tweakcase> tweakcases()
{
    std::vector<tweakcase> cases{{"StartState", tweakset{}}, {"EverythingOn", everythingon()}};
    const auto add = [&](std::string name, auto change) {
        tweakset t;
        change(t);
        cases.push_back({std::move(name), t});
    };
    const std::pair<const char*, bool tweakset::*> boxes[]{{"spinnchk", &tweakset::spinnchk},
        {"textchk", &tweakset::textchk}, {"memchk", &tweakset::memchk}, {"pcichk", &tweakset::pcichk},
        {"blurchk", &tweakset::blurchk}, {"lightchk", &tweakset::lightchk}, {"vsyncchk", &tweakset::vsyncchk},
        {"gchk", &tweakset::gchk}, {"redgchk", &tweakset::redgchk}, {"greengchk", &tweakset::greengchk},
        {"bluegchk", &tweakset::bluegchk}, {"refreshchk", &tweakset::refreshchk}, {"bppchk", &tweakset::bppchk}};
    for (const auto& [name, box] : boxes)
        add(std::string("Only") + name, [member = box](tweakset& t) { t.*member = true; });
    const auto index = [](int at) { return at < 0 ? std::string("None") : std::to_string(at); };
    for (int clock = -1; clock <= 11; ++clock)
        add("ClockIndex" + index(clock), [clock](tweakset& t) { t.clockcmb = clock; });
    for (int refresh = -1; refresh <= 4; ++refresh)
        add("RefreshIndex" + index(refresh), [refresh](tweakset& t) { t.refreshchk = true, t.refreshcmb = refresh; });
    add("GammaBlanksAround", [](tweakset& t) { t.gchk = true, t.gtxt = " 1.5 "; });
    add("GammaEmpty", [](tweakset& t) { t.redgchk = true, t.redgtxt = ""; });
    add("GammaEightBit", [](tweakset& t) { t.bluegchk = true, t.bluegtxt = "1,2\xE9"; });
    add("GammaTextsOfUncheckedBoxes", [](tweakset& t) {
        t.gtxt = t.redgtxt = t.bluegtxt = "9.9";
        t.greengchk = true, t.greengtxt = "0.8";
    });
    return cases;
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
