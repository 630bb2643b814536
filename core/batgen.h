// Kelmora: the batch text for one set of tweak choices.
#pragma once

#include <string>

#include "core/tweakset.h"

namespace kelmora {

// The SET lines of the batch file, each one preceded by CR LF, so the text
// starts with an empty line and never ends in a line break. The clock line is
// always present; every other line only when its box is on. Values are copied
// as they stand, blanks and all. Pure and cannot fail.
std::string batgen(const tweakset& choices);

} // namespace kelmora
