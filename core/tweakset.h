// Kelmora: the record of every tweak the user can choose.
#pragma once

#include <string>

namespace kelmora {

// One member per main-window control, named after it, in the order the batch
// text consults them. A plain value: copied, never shared with a window.
struct tweakset {
    bool spinnchk = false;
    bool textchk = false;
    bool memchk = false;
    bool pcichk = false;
    bool blurchk = false;
    bool lightchk = false;
    bool vsyncchk = false;
    int clockcmb = 0; // index into clocktab, -1 for no selection
    bool gchk = false;
    std::string gtxt = "1.2";
    bool redgchk = false;
    std::string redgtxt = "1.2";
    bool greengchk = false;
    std::string greengtxt = "1.2";
    bool bluegchk = false;
    std::string bluegtxt = "1.2";
    bool refreshchk = false;
    int refreshcmb = 0; // index into refreshtab, -1 for no selection
    bool bppchk = false;

    bool operator==(const tweakset&) const = default;
};

// Every switch off, both lists at their first entry, every gamma text "1.2".
tweakset startstate();

// Every switch off and both lists back at their first entry; the gamma texts
// stay as typed, so ticking a gamma box again brings back the user's value.
tweakset cleared(tweakset choices);

} // namespace kelmora
