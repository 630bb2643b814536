// Kelmora: the batch text for one set of tweak choices.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/batrules.h"
#include "core/tweakset.h"

namespace kelmora {

// The SET line that `rule` writes for `choices`, without a line end; nothing
// when its box is off. Values are copied as they stand, blanks and all.
std::optional<std::string> batline(const batrule& rule, const tweakset& choices);

// The SET lines of every rule, in the rules' order. The clock line is always
// present; every other line only when its box is on.
std::vector<std::string> batlines(const tweakset& choices);

// The SET lines of the batch file, each one preceded by CR LF, so the text
// starts with an empty line and never ends in a line break. Pure and cannot fail.
std::string batgen(const tweakset& choices);

} // namespace kelmora
