// Kelmora: the variables a batch file sets, one row for each line a save may
// write, in the order it writes them.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/optiontables.h"
#include "core/tweakset.h"

namespace kelmora {

struct batrule {
    enum kind { onoff, list, gamma };
    std::string_view name; // the variable, as SET writes it
    kind what;
    bool tweakset::*box = nullptr; // none for the clock, whose line is always written
    std::string_view onvalue = {}; // what a switch sets when its box is on
    int tweakset::*index = nullptr; // the list's choice, a value of `table`
    std::span<const option> table = {};
    std::string tweakset::*text = nullptr; // the gamma field's text, written as it stands
};

inline constexpr std::array<batrule, 14> batrules{{
    {"FX_GLIDE_NO_SPLASH", batrule::onoff, &tweakset::spinnchk, "1"},
    {"SST_TEXMAP_DISABLE", batrule::onoff, &tweakset::textchk, "1"},
    {"SST_FASTMEM", batrule::onoff, &tweakset::memchk, "1"},
    {"SST_FASTPCIRD", batrule::onoff, &tweakset::pcichk, "1"},
    {"SST_VIDEO_FILTER_THRESHOLD", batrule::onoff, &tweakset::blurchk, "65535"},
    {"SST_BACKPORCH", batrule::onoff, &tweakset::lightchk, "1"},
    {"SST_VSYNC", batrule::onoff, &tweakset::vsyncchk, "0"},
    // Written even for 50 MHz, so every batch file sets the graphics clock.
    {"SST_GRXCLK", batrule::list, nullptr, {}, &tweakset::clockcmb, clocktab},
    {"SST_GAMMA", batrule::gamma, &tweakset::gchk, {}, nullptr, {}, &tweakset::gtxt},
    {"SST_RGAMMA", batrule::gamma, &tweakset::redgchk, {}, nullptr, {}, &tweakset::redgtxt},
    {"SST_GGAMMA", batrule::gamma, &tweakset::greengchk, {}, nullptr, {}, &tweakset::greengtxt},
    {"SST_BGAMMA", batrule::gamma, &tweakset::bluegchk, {}, nullptr, {}, &tweakset::bluegtxt},
    {"SST_SCREENREFRESH", batrule::list, &tweakset::refreshchk, {}, &tweakset::refreshcmb, refreshtab},
    {"SST_VIDEO_24BPP", batrule::onoff, &tweakset::bppchk, "1"},
}};

} // namespace kelmora
