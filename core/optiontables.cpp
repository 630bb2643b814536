// Kelmora: look-ups into the clock and refresh lists.
#include "core/optiontables.h"

namespace kelmora {

std::string_view valueof(std::span<const option> table, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return {};
    return table[static_cast<std::size_t>(index)].value;
}

} // namespace kelmora
