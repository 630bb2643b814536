// Kelmora: building the batch text.
#include "core/batgen.h"

#include "core/batrules.h"

namespace kelmora {

std::string batgen(const tweakset& c)
{
    std::string text;
    for (const batrule& rule : batrules) {
        if (rule.box && !(c.*rule.box))
            continue;
        text += "\r\nSET ";
        text += rule.name;
        text += '=';
        switch (rule.what) {
        case batrule::onoff:
            text += rule.onvalue;
            break;
        case batrule::list:
            text += valueof(rule.table, c.*rule.index);
            break;
        case batrule::gamma:
            text += c.*rule.text;
            break;
        }
    }
    return text;
}

} // namespace kelmora
