// Kelmora: editing a file the choices were read from.
#include "core/batdocument.h"

#include <algorithm>

#include "core/batgen.h"
#include "core/batrules.h"

namespace kelmora {

namespace {

// How the file's first line ends, CR LF or LF; CR LF, as DOS writes, when it has no line end.
std::string_view lineend(std::string_view bytes, const std::vector<textline>& lines)
{
    if (lines.empty() || !lines.front().ended() || bytes[lines.front().end] == '\r')
        return "\r\n";
    return "\n";
}

std::string joined(const std::vector<std::string>& lines, std::string_view end)
{
    std::string block;
    for (const std::string& line : lines) {
        if (!block.empty())
            block += end;
        block += line;
    }
    return block;
}

// The file with the block put in at read.place: each of its lines ended, after
// a line end for a last line before it that has none.
std::string insert(std::string_view bytes, const std::vector<textline>& lines, const batchchoices& read,
    const std::string& block, std::string_view end)
{
    const std::size_t at = read.place.at;
    std::string out(bytes.substr(0, at));
    if (!lines.empty() && at == lines.back().next && !lines.back().ended())
        out += end;
    if (read.place.header)
        out += std::string("[autoexec]") + std::string(end);
    out += block;
    out += end;
    out += bytes.substr(at);
    return out;
}

} // namespace

document opendocument(std::string bytes)
{
    batchchoices read = batread(bytes);
    return {std::move(bytes), std::move(read)};
}

std::string batdocument(const document& file, const tweakset& choices)
{
    const std::string_view bytes = file.bytes;
    const batchchoices& read = file.read;
    const std::vector<textline> lines = textlines(bytes);
    const std::string_view end = lineend(bytes, lines);
    const std::string block = joined(batlines(choices), end);
    if (read.own.empty())
        return insert(bytes, lines, read, block, end);
    const textline& first = read.own.front().line;
    std::string out(bytes.substr(0, first.begin));
    out += block;
    // What follows the block, Kelmora's later lines left out.
    std::string rest;
    std::size_t from = first.next;
    for (auto own = read.own.begin() + 1; own != read.own.end(); ++own) {
        rest += bytes.substr(from, own->line.begin - from);
        from = own->line.next;
    }
    const std::string_view text = dostext(bytes);
    rest += text.substr(from);
    // Only a block that ends the file may end as the file's last line did, without a line end.
    const bool lastended = lines.empty() || lines.back().ended();
    if (!rest.empty() || lastended)
        out += end;
    out += rest;
    out += bytes.substr(text.size());
    return out;
}

std::vector<unshownline> unshown(const document& file, const tweakset& choices)
{
    const std::string_view bytes = file.bytes;
    std::vector<unshownline> lines;
    for (const ownline& own : file.read.own) {
        if (own.shown)
            continue;
        const auto rule = std::ranges::find(batrules, own.name, &batrule::name);
        lines.push_back({own.line.number, std::string(bytes.substr(own.line.begin, own.line.end - own.line.begin)),
            own.name, batline(*rule, choices).value_or("")});
    }
    return lines;
}

std::string instead(const unshownline& line)
{
    if (line.writes.empty())
        return "writes no " + std::string(line.name) + " line";
    return "writes " + line.writes;
}

std::string savedbytes(const document* file, const tweakset& choices)
{
    return file ? batdocument(*file, choices) : batgen(choices) + "\r\n";
}

} // namespace kelmora
