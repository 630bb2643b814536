// Kelmora: a file the choices were read from, which a save edits in place of
// replacing it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/batread.h"
#include "core/tweakset.h"

namespace kelmora {

// A file the choices were read from: its bytes, and what batread read in them.
struct document {
    std::string bytes;
    batchchoices read;
};
document opendocument(std::string bytes);

// The bytes a save of `choices` writes for `file`: the file with Kelmora's lines replaced by the choices' SET lines,
// as one block where the first of them stood (or at its place), and every other
// byte as it was: the user's own lines with their line ends, what follows a
// Ctrl-Z, the other sections of a DOSBox configuration. The block's lines end as
// the file's first line ends, CR LF or LF (CR LF when it has no line end); the
// block's last line has none when it is the file's last line and that had none.
// Saved again with the same choices, the bytes stay the same.
std::string batdocument(const document& file, const tweakset& choices);

// The bytes a save of `choices` writes: `file`'s edited, where the choices came from one; otherwise the
// batch text and the CR LF a batch file ends in.
std::string savedbytes(const document* file, const tweakset& choices);

// One of Kelmora's lines whose value the windows cannot show.
struct unshownline {
    int number; // the first line is 1
    std::string text; // as it stands in the file, without its line end
    std::string_view name; // the variable it sets
    std::string writes; // the line a save of the choices writes for it; empty for none

    bool operator==(const unshownline&) const = default;
};

// Kelmora's lines of `file` whose value the windows cannot show, in file order,
// each with what a save of `choices` writes for its variable instead.
std::vector<unshownline> unshown(const document& file, const tweakset& choices);

// What a save writes for the line's variable, as the user is told:
// "writes SET SST_GRXCLK=50", or "writes no SST_VSYNC line".
std::string instead(const unshownline& line);

} // namespace kelmora
