// Kelmora: look-ups into the clock and refresh lists.
#include "core/optiontables.h"

namespace kelmora {

namespace {

template <std::size_t N>
std::string_view valueat(const std::array<option, N>& table, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return {};
    return table[static_cast<std::size_t>(index)].value;
}

} // namespace

std::string_view clockvalue(int index)
{
    return valueat(clocktab, index);
}

std::string_view refreshvalue(int index)
{
    return valueat(refreshtab, index);
}

} // namespace kelmora
