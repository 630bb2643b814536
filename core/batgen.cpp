// Kelmora: building the batch text.
#include "core/batgen.h"

namespace kelmora {

std::optional<std::string> batline(const batrule& rule, const tweakset& c)
{
    if (rule.box && !(c.*rule.box))
        return std::nullopt;
    std::string line = "SET ";
    line += rule.name;
    line += '=';
    switch (rule.what) {
    case batrule::onoff:
        line += rule.onvalue;
        break;
    case batrule::list:
        line += valueof(rule.table, c.*rule.index);
        break;
    case batrule::gamma:
        line += c.*rule.text;
        break;
    }
    return line;
}

std::vector<std::string> batlines(const tweakset& choices)
{
    std::vector<std::string> lines;
    for (const batrule& rule : batrules) {
        if (std::optional<std::string> line = batline(rule, choices))
            lines.push_back(std::move(*line));
    }
    return lines;
}

std::string batgen(const tweakset& choices)
{
    std::string text;
    for (const std::string& line : batlines(choices))
        text += "\r\n" + line;
    return text;
}

} // namespace kelmora
