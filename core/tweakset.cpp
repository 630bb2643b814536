// Kelmora: start and cleared states of the tweak record.
#include "core/tweakset.h"

namespace kelmora {

tweakset startstate()
{
    return tweakset{};
}

tweakset cleared(tweakset choices)
{
    tweakset result;
    result.gtxt = std::move(choices.gtxt);
    result.redgtxt = std::move(choices.redgtxt);
    result.greengtxt = std::move(choices.greengtxt);
    result.bluegtxt = std::move(choices.bluegtxt);
    return result;
}

} // namespace kelmora
