// Kelmora: text in the system's 8-bit code page, the form the batch file and the file system take.
#include "ui/platform/systemtext.h"

#include <QStringDecoder>

#include <optional>

std::string tocodepage(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString fromcodepage(std::string_view bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

namespace {

constexpr char16_t escapebase = 0xDC00;

bool isescape(QChar c)
{
    return c.unicode() >= escapebase + 0x80 && c.unicode() <= escapebase + 0xFF;
}

// The characters of `bytes`, or nothing when they are not whole characters of the code page.
std::optional<QString> decoded(std::string_view bytes)
{
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString losslesstext(std::string_view bytes)
{
    if (std::optional<QString> whole = decoded(bytes))
        return *whole;
    // Character by character: a character of the code page is at most four bytes long.
    QString text;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = 1;
        std::optional<QString> character;
        for (; length <= 4 && at + length <= bytes.size() && !character; ++length)
            character = decoded(bytes.substr(at, length));
        if (character) {
            text += *character;
            at += length - 1;
        } else {
            text += QChar(static_cast<char16_t>(escapebase + static_cast<unsigned char>(bytes[at])));
            ++at;
        }
    }
    return text;
}

std::string losslessbytes(const QString& text)
{
    std::string bytes;
    qsizetype from = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !isescape(text[at]))
            continue;
        bytes += tocodepage(text.mid(from, at - from));
        if (at < text.size())
            bytes += static_cast<char>(text[at].unicode() - escapebase);
        from = at + 1;
    }
    return bytes;
}
