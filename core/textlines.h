// Kelmora: the lines of a batch file, as DOS reads them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kelmora {

struct textline {
    int number; // the first line is 1
    std::size_t begin; // its first byte
    std::size_t end; // past its last byte, the CRs before its LF not included
    std::size_t next; // past its line end: where the next line begins

    bool ended() const { return next > end; }
};

// The lines of `bytes` up to its first Ctrl-Z, which ends a batch file for DOS:
// each ends in LF, after one CR or more (DOSBox drops every CR of a batch
// file), the last perhaps in neither. A CR alone inside a line stays in it. An
// empty text has no lines. The first line begins at textstart.
std::vector<textline> textlines(std::string_view bytes);

// Where the first line's text begins: after a UTF-8 byte order mark, which an
// editor on Windows may put first and which is no text of the line.
std::size_t textstart(std::string_view bytes);

// The text of `bytes` that DOS reads: all of it up to its first Ctrl-Z.
std::string_view dostext(std::string_view bytes);

} // namespace kelmora
