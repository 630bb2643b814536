// Kelmora: text in the system's 8-bit code page, the form the batch file and the file system take.
#include "ui/platform/systemtext.h"

std::string tocodepage(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString fromcodepage(std::string_view bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
