// Kelmora: reading a batch file back into the choices it sets.
#include "core/batread.h"

#include "core/batrules.h"
#include "core/fileops.h"
#include "core/gammatext.h"

namespace kelmora {

namespace {

bool isblank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view skipblanks(std::string_view text)
{
    while (!text.empty() && isblank(text.front()))
        text.remove_prefix(1);
    return text;
}

// A number with its trailing blanks set aside: the driver reads the digits and
// not the blanks after them.
std::string_view number(std::string_view value)
{
    while (!value.empty() && isblank(value.back()))
        value.remove_suffix(1);
    return value;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

struct setline {
    std::string name;
    std::string_view value;
};

// The name and value of a SET command, as DOS reads the line; nothing for any
// other line. A leading "@" only keeps DOS from echoing the command.
std::optional<setline> readset(std::string_view line)
{
    line = skipblanks(line);
    if (!line.empty() && line.front() == '@')
        line = skipblanks(line.substr(1));
    if (line.size() < 4 || upper(line[0]) != 'S' || upper(line[1]) != 'E' || upper(line[2]) != 'T' || !isblank(line[3]))
        return std::nullopt;
    line = skipblanks(line.substr(4));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    setline set{std::string(line.substr(0, equals)), line.substr(equals + 1)};
    for (char& c : set.name)
        c = upper(c);
    return set;
}

// Sets the members `v` stands for from `value`; false, with them left alone,
// for a value the windows cannot show.
bool apply(const batrule& v, std::string_view value, tweakset& choices)
{
    switch (v.what) {
    case batrule::onoff:
        if (number(value) != v.onvalue)
            return false;
        break;
    case batrule::list: {
        const std::optional<int> entry = listentry(v.table, value);
        if (!entry)
            return false;
        choices.*v.index = *entry;
        break;
    }
    case batrule::gamma:
        if (!gammaallows(value))
            return false;
        choices.*v.text = std::string(value);
        break;
    }
    if (v.box)
        choices.*v.box = true;
    return true;
}

void reset(const batrule& v, tweakset& choices)
{
    const tweakset start = startstate();
    if (v.box)
        choices.*v.box = start.*v.box;
    if (v.index)
        choices.*v.index = start.*v.index;
    if (v.text)
        choices.*v.text = start.*v.text;
}

// Whether the line is kept; a SET of one of the variables wins either way.
bool readline(std::string_view line, tweakset& choices)
{
    const std::optional<setline> set = readset(line);
    if (!set)
        return false;
    for (const batrule& v : batrules) {
        if (v.name != set->name)
            continue;
        if (apply(v, set->value, choices))
            return true;
        reset(v, choices);
        return false;
    }
    return false;
}

} // namespace

std::optional<int> listentry(std::span<const option> table, std::string_view value)
{
    if (number(value).empty())
        return -1;
    for (std::size_t at = 0; at < table.size(); ++at) {
        if (number(table[at].value) == number(value))
            return static_cast<int>(at);
    }
    return std::nullopt;
}

batchchoices batread(std::string_view bytes)
{
    batchchoices read{startstate(), {}};
    bytes = bytes.substr(0, bytes.find('\x1a'));
    int number = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (skipblanks(line).empty())
            continue;
        if (!readline(line, read.choices))
            read.unkept.push_back({number, std::string(line)});
    }
    return read;
}

std::string batload(const std::string& path)
{
    try {
        return fileops::readsmall(path, batlimit);
    } catch (const std::system_error& failure) {
        throw filefailure(failure.code(), path);
    }
}

} // namespace kelmora
