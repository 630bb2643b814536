// Kelmora: reading a batch file back into the choices it sets.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/fileerror.h"
#include "core/optiontables.h"
#include "core/tweakset.h"

namespace kelmora {

// A line of a batch file that reading did not keep, as it stands in the file.
struct unkeptline {
    int number; // the first line is 1
    std::string text; // without its line end

    bool operator==(const unkeptline&) const = default;
};

struct batchchoices {
    tweakset choices;
    std::vector<unkeptline> unkept; // in file order
};

// The choices a batch file sets, read as DOS's SET reads its lines: the command
// word in any case, the variable's name up to the first "=" (upper-cased, as
// DOS does), its value everything after it, unchanged, blanks and all. Lines end
// in CR LF or LF; a Ctrl-Z ends the file, as it ends a batch file for DOS; empty
// lines pass. Each variable Kelmora writes sets its box and value; a later SET
// of the same name wins.
//
// What a save would write differently is not kept, and is listed with its line
// number: every other line (ECHO, REM, a variable Kelmora does not write) and
// every value the windows cannot show (SET SST_GRXCLK=54, SET SST_VSYNC=1, a
// gamma value a gamma field would refuse). Such a SET of one of Kelmora's
// variables still wins over an earlier one: that variable is back at its start
// state. A number is taken with its trailing blanks set aside, as the driver
// reads it, so "60" is the 60 Hz that Kelmora writes as "60 ". An empty clock or
// refresh value is the list without a selection, which is how a save writes one.
// What the file does not set stays at the start state.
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
