// Kelmora: the system's text on POSIX: UTF-8, and any other byte kept as it is.
#include "core/systemtext.h"

namespace kelmora {

namespace {

constexpr char16_t escapes = 0xdc80;

// The length of the UTF-8 character at the start of `bytes` and its code point; a length of 0 for a
// byte that starts none (overlong forms and encoded surrogates included, as UTF-8 forbids them).
std::pair<std::size_t, char32_t> utf8char(std::string_view bytes)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80)
        return {1, lead};
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
        least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return {0, 0};
    }
    if (bytes.size() < length)
        return {0, 0};
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xc0) != 0x80)
            return {0, 0};
        code = code << 6 | (byte(at) & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return {0, 0};
    return {length, code};
}

void appendutf8(std::string& bytes, char32_t code)
{
    const auto put = [&](char32_t bits) { bytes += static_cast<char>(bits); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xc0 | code >> 6);
        put(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        put(0xe0 | code >> 12);
        put(0x80 | (code >> 6 & 0x3f));
        put(0x80 | (code & 0x3f));
    } else {
        put(0xf0 | code >> 18);
        put(0x80 | (code >> 12 & 0x3f));
        put(0x80 | (code >> 6 & 0x3f));
        put(0x80 | (code & 0x3f));
    }
}

} // namespace

std::optional<std::string> tosystem(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        const bool high = unit >= 0xd800 && unit <= 0xdbff;
        if (high && at + 1 < text.size() && text[at + 1] >= 0xdc00 && text[at + 1] <= 0xdfff) {
            appendutf8(bytes, 0x10000 + ((unit - 0xd800) << 10 | (text[at + 1] - 0xdc00)));
            ++at;
        } else if (unit >= escapes && unit <= escapes + 0x7f) {
            bytes += static_cast<char>(unit - escapes + 0x80);
        } else if (unit >= 0xd800 && unit <= 0xdfff) {
            // Half a pair, or an escape of a byte that is ASCII and never needs one.
            return std::nullopt;
        } else {
            appendutf8(bytes, unit);
        }
    }
    return bytes;
}

std::u16string fromsystem(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        auto [length, code] = utf8char(bytes);
        if (length == 0) {
            text += static_cast<char16_t>(escapes + static_cast<unsigned char>(bytes.front()) - 0x80);
            length = 1;
        } else if (code >= 0x10000) {
            text += static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
        } else {
            text += static_cast<char16_t>(code);
        }
        bytes.remove_prefix(length);
    }
    return text;
}

} // namespace kelmora
