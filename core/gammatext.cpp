// Kelmora: what a gamma value may hold.
#include "core/gammatext.h"

namespace kelmora {

bool gammarefuses(char32_t c)
{
    const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f);
    const bool linebreak = c == 0x2028 || c == 0x2029;
    return control || linebreak || std::u32string_view(U"<>|&^%").find(c) != std::u32string_view::npos;
}

bool gammaallows(std::string_view bytes)
{
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80 && gammarefuses(code))
            return false;
    }
    return true;
}

} // namespace kelmora
