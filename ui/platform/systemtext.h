// Kelmora: text in the system's 8-bit code page, the form the batch file and the file system take.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Typed text in the 8-bit code page (the ANSI code page on Windows, the locale's elsewhere), and back.
std::string tocodepage(const QString& text);
QString fromcodepage(std::string_view bytes);

// Bytes of the code page as text that gives back the same bytes: a byte that is
// no character of the code page (a CP850 letter in a UTF-8 system) stands as
// the lone surrogate U+DC00 plus the byte, as Python's "surrogateescape" has
// it; and back, each such surrogate the byte it stands for.
QString losslesstext(std::string_view bytes);
std::string losslessbytes(const QString& text);
