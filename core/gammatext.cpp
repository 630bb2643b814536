// Kelmora: what a gamma value may hold.
#include "core/gammatext.h"

#include <algorithm>

#include "core/systemtext.h"

namespace kelmora {

bool gammarefuses(char32_t c)
{
    const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f);
    const bool linebreak = c == 0x2028 || c == 0x2029;
    return control || linebreak || std::u32string_view(U"<>|&^%").find(c) != std::u32string_view::npos;
}

bool gammaallows(std::string_view bytes)
{
    // Every refused character is one unit of UTF-16, never half of a pair.
    const std::u16string text = fromsystem(bytes);
    return std::none_of(text.begin(), text.end(), [](char16_t unit) { return gammarefuses(unit); });
}

} // namespace kelmora
