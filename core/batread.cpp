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

// The variable the line sets, if it is one of Kelmora's, and whether its value
// is shown; either way it wins over an earlier SET of the variable.
std::optional<ownline> readline(std::string_view text, const textline& line, tweakset& choices)
{
    const std::optional<setline> set = readset(text);
    if (!set)
        return std::nullopt;
    for (const batrule& v : batrules) {
        if (v.name != set->name)
            continue;
        const bool shown = apply(v, set->value, choices);
        if (!shown)
            reset(v, choices);
        return ownline{line, v.name, shown};
    }
    return std::nullopt;
}

std::string_view textof(std::string_view bytes, const textline& line)
{
    return bytes.substr(line.begin, line.end - line.begin);
}

// The name of a DOSBox section header, "[autoexec]"; nothing for any other line.
// As DOSBox reads it: blanks before it pass, and what follows the "]" is ignored.
std::optional<std::string_view> sectionname(std::string_view text)
{
    text = skipblanks(text);
    const std::size_t close = text.find(']');
    if (text.empty() || text.front() != '[' || close == std::string_view::npos)
        return std::nullopt;
    return text.substr(1, close - 1);
}

bool isautoexec(std::string_view name)
{
    constexpr std::string_view autoexec = "AUTOEXEC";
    if (name.size() != autoexec.size())
        return false;
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (upper(name[at]) != autoexec[at])
            return false;
    }
    return true;
}

bool isdosbox(std::string_view bytes, const std::vector<textline>& lines)
{
    for (const textline& line : lines) {
        const std::string_view text = skipblanks(textof(bytes, line));
        // DOSBox takes lines that begin with ";" as comments too.
        if (text.empty() || text.front() == '#' || text.front() == ';')
            continue;
        return sectionname(text).has_value();
    }
    return false;
}

bool beginsecho(std::string_view text)
{
    text = skipblanks(text);
    return !text.empty() && text.front() == '@';
}

// Where the block goes among `lines` when none of them is Kelmora's: after the
// first of them when it begins with "@", else before it; `end` for none.
std::size_t blockstart(std::string_view bytes, std::span<const textline> lines, std::size_t end)
{
    if (lines.empty())
        return end;
    return beginsecho(textof(bytes, lines.front())) ? lines.front().next : lines.front().begin;
}

void readbatch(std::string_view bytes, const std::vector<textline>& lines, batchchoices& read)
{
    for (const textline& line : lines) {
        if (std::optional<ownline> own = readline(textof(bytes, line), line, read.choices))
            read.own.push_back(*own);
    }
    read.place.at = blockstart(bytes, lines, textstart(bytes));
}

void readdosbox(std::string_view bytes, const std::vector<textline>& lines, batchchoices& read)
{
    read.place = {dostext(bytes).size(), true};
    bool inside = false;
    bool first = true;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string_view text = textof(bytes, lines[at]);
        if (const std::optional<std::string_view> name = sectionname(text)) {
            inside = isautoexec(*name);
            if (inside && first) {
                // The section's lines up to the next header.
                std::size_t last = at + 1;
                while (last < lines.size() && !sectionname(textof(bytes, lines[last])))
                    ++last;
                const std::span<const textline> body(lines.begin() + at + 1, lines.begin() + last);
                read.place = {blockstart(bytes, body, lines[at].next), false};
                first = false;
            }
            continue;
        }
        if (!inside)
            continue;
        if (std::optional<ownline> own = readline(text, lines[at], read.choices))
            read.own.push_back(*own);
    }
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
    batchchoices read{startstate(), {}, {}};
    const std::vector<textline> lines = textlines(bytes);
    if (isdosbox(bytes, lines))
        readdosbox(bytes, lines, read);
    else
        readbatch(bytes, lines, read);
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
