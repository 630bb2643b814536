// Kelmora: the fixed choices of the clock and refresh lists.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace kelmora {

struct option {
    std::string_view text; // what the drop-down list shows
    std::string_view value; // what the batch line carries
};

inline constexpr std::array<option, 11> clocktab{{
    {"50 Mhz Normalt", "50"},
    {"51 Mhz", "51"},
    {"53 Mhz", "53"},
    {"55 Mhz", "55"},
    {"57 Mhz", "57"},
    {"58 Mhz Warning", "58"},
    {"59 Mhz Warning", "59"},
    {"60 Mhz Warning", "60"},
    {"61 Mhz Warning", "61"},
    {"62 Mhz Warning", "62"},
    {"63 Mhz Warning", "63"},
}};

// The two-digit rates carry a trailing blank, so every value is three characters.
inline constexpr std::array<option, 4> refreshtab{{
    {"60Hz", "60 "},
    {"75Hz", "75 "},
    {"85Hz", "85 "},
    {"120Hz", "120"},
}};

// The value of a list index; an index outside the table (such as -1 for no
// selection) gives an empty value rather than an error.
std::string_view valueof(std::span<const option> table, int index);
inline std::string_view clockvalue(int index)
{
    return valueof(clocktab, index);
}
inline std::string_view refreshvalue(int index)
{
    return valueof(refreshtab, index);
}

} // namespace kelmora
