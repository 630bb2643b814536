// Kelmora: reading a batch file back into the choices it sets.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/fileerror.h"
#include "core/optiontables.h"
#include "core/textlines.h"
#include "core/tweakset.h"

namespace kelmora {

// One of Kelmora's lines: a SET of one of the variables a save writes, whether
// or not the windows can show its value.
struct ownline {
    textline line;
    std::string_view name; // the variable, as a save writes it
    bool shown; // whether the windows show its value
};

// Where a save puts its lines in a file that holds none of Kelmora's.
struct blockplace {
    std::size_t at = 0; // the byte they go before
    bool header = false; // an [autoexec] header goes first
};

struct batchchoices {
    tweakset choices;
    std::vector<ownline> own; // in file order
    blockplace place;
};

// The choices a batch file sets, read as DOS's SET reads its lines: the command
// word in any case, the variable's name up to the first "=" (upper-cased, as
// DOS does), its value everything after it, unchanged, blanks and all. Lines end
// as textlines reads them, in LF or CR LF; a Ctrl-Z ends the file, as it ends a
// batch file for DOS; empty lines pass. Each variable Kelmora writes sets its box and value; a later SET
// of the same name wins.
//
// A SET of one of Kelmora's variables whose value the windows cannot show
// (SET SST_GRXCLK=54, SET SST_VSYNC=1, a gamma value a gamma field would
// refuse) still wins over an earlier one: that variable is back at its start
// state. A number is taken with its trailing blanks set aside, as the driver
// reads it, so "60" is the 60 Hz that Kelmora writes as "60 ". An empty clock or
// refresh value is the list without a selection, which is how a save writes one.
// What the file does not set stays at the start state; every other line is the
// user's own and sets nothing.
//
// A file whose first line that is neither blank nor a # or ; comment is a [section]
// header is a DOSBox configuration: only the lines of its [autoexec] section
// (the header in any case, up to the next header; every such section, as
// DOSBox joins them) are read, since DOSBox runs them as its AUTOEXEC.BAT.
//
// A save puts its lines where the first of Kelmora's stood; in a file without
// one, at the top, after a first line that begins with "@" (@echo off); in a
// DOSBox configuration at the top of [autoexec] by the same rule, or at the end
// of the file under a new [autoexec] header.
batchchoices batread(std::string_view bytes);

// The entry of the clock or refresh list that `value` names, its trailing blanks
// set aside as the driver reads a number (so "60" names "60 "); -1 for an empty
// value, the list without a selection; nothing for any other value.
std::optional<int> listentry(std::span<const option> table, std::string_view value);

// The bytes of the batch file at `path` (bytes in the system's 8-bit code page).
// Refused, with filefailure ("PATH: reason"): what is not a regular file
// (opened without waiting, so a named pipe with no writer cannot hang the
// read), a file that cannot be read (the system's reason), and one larger than
// batlimit.
std::string batload(const std::string& path);

} // namespace kelmora
