// Kelmora: text as the system takes it in names, arguments and the batch file, for Qt's strings.
#include "ui/platform/systemtext.h"

#include "core/systemtext.h"

std::optional<std::string> exactcodepage(const QString& text)
{
    return kelmora::tosystem(text.toStdU16String());
}

QString fromcodepage(std::string_view bytes)
{
    return QString::fromStdU16String(kelmora::fromsystem(bytes));
}

std::string tocodepage(const QString& text)
{
    if (std::optional<std::string> exact = exactcodepage(text))
        return *exact;
    std::string bytes;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        bytes += exactcodepage(text.mid(at, length)).value_or("?");
        at += length - 1;
    }
    return bytes;
}

