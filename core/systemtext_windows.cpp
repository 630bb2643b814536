// Kelmora: the system's text on Windows: the ANSI code page, converted exactly or not at all.
#include "core/systemtext_windows.h"
#include "core/systemtext.h"

#include <windows.h>

namespace kelmora {

std::optional<std::string> tocodepage(std::u16string_view text, unsigned codepage)
{
    if (text.empty())
        return std::string();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // Without WC_NO_BEST_FIT_CHARS the system writes look-alikes: "＞" (U+FF1E) as ">", which a batch file
    // runs as a redirection. A character with no place in the code page then takes the default one, and
    // the flag says so. A system whose ANSI code page is UTF-8 has no default character: there half a
    // surrogate pair is refused outright.
    const bool utf8 = codepage == CP_UTF8 || (codepage == CP_ACP && GetACP() == CP_UTF8);
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL* const told = utf8 ? nullptr : &defaulted;
    const int size = WideCharToMultiByte(codepage, flags, wide, length, nullptr, 0, nullptr, told);
    if (size == 0 || defaulted)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(codepage, flags, wide, length, bytes.data(), size, nullptr, told) != size || defaulted)
        return std::nullopt;
    // A code page that maps two characters onto one byte holds neither exactly.
    if (fromcodepage(bytes, codepage) != text)
        return std::nullopt;
    return bytes;
}

std::u16string fromcodepage(std::string_view bytes, unsigned codepage)
{
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(codepage, 0, bytes.data(), length, nullptr, 0);
    std::u16string text(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(codepage, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

std::optional<std::string> tosystem(std::u16string_view text)
{
    return tocodepage(text, CP_ACP);
}

std::u16string fromsystem(std::string_view bytes)
{
    return fromcodepage(bytes, CP_ACP);
}

} // namespace kelmora
