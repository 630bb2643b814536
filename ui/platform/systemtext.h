// Kelmora: text in the system's 8-bit code page, the form the batch file and the file system take.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Typed text in the 8-bit code page (the ANSI code page on Windows, the locale's elsewhere), and back.
std::string tocodepage(const QString& text);
QString fromcodepage(std::string_view bytes);
