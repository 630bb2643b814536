// Kelmora: the conversions of core/systemtext.h in a code page named, not the system's own: a test
// cannot choose the system's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelmora {

std::optional<std::string> tocodepage(std::u16string_view text, unsigned codepage);
std::u16string fromcodepage(std::string_view bytes, unsigned codepage);

} // namespace kelmora
