// Kelmora: text as the system takes it in names, arguments and the batch file, for Qt's strings.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Typed text as the system's bytes (kelmora::tosystem, core/systemtext.h); nothing when a character has no
// exact form there.
std::optional<std::string> exactcodepage(const QString& text);
// The system's bytes as text, each of them kept (kelmora::fromsystem).
QString fromcodepage(std::string_view bytes);
// Typed text as the system's bytes, where a character with no exact form is written "?", never as a
// look-alike: for text only shown, or checked with exactcodepage() first.
std::string tocodepage(const QString& text);
