// Kelmora: the lines of a batch file, as DOS reads them.
#include "core/textlines.h"

namespace kelmora {

std::size_t textstart(std::string_view bytes)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return bytes.starts_with(mark) ? mark.size() : 0;
}

std::string_view dostext(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\x1a'));
}

std::vector<textline> textlines(std::string_view bytes)
{
    const std::string_view text = dostext(bytes);
    std::vector<textline> lines;
    for (std::size_t begin = textstart(text); begin < text.size();) {
        const std::size_t feed = text.find('\n', begin);
        textline line{static_cast<int>(lines.size()) + 1, begin, text.size(), text.size()};
        if (feed != std::string_view::npos) {
            line.end = feed;
            while (line.end > begin && text[line.end - 1] == '\r')
                --line.end;
            line.next = feed + 1;
        }
        lines.push_back(line);
        begin = line.next;
    }
    return lines;
}

} // namespace kelmora
