// Kelmora: what a gamma value may hold.
#pragma once

#include <string_view>

namespace kelmora {

// A gamma value goes into a SET line of a DOS batch file, where a line break
// would start a second line, run as a command, and a control character (Ctrl-Z
// ends the batch file) or a character the command interpreter acts on
// (< > | redirect and pipe, & and ^ chain and escape in cmd, % expands a
// variable) would make the line do more than set the variable. True for such a
// character, given as its Unicode code point.
bool gammarefuses(char32_t c);

// The rule, as a refusal tells it.
inline constexpr std::string_view gammarule = "a gamma value holds no line break, no control character and none of "
                                              "< > | & ^ %, which would make the SET line do more than set the gamma";

// Whether a gamma value given as the system's bytes (a batch file's, or a
// field's on its way to one) holds no refused character: the bytes are read as
// text the way fromsystem() reads them (core/systemtext.h), so a C1 control or a
// line separator in UTF-8, or a control byte of the ANSI code page, is refused
// as the field refuses it.
bool gammaallows(std::string_view bytes);

} // namespace kelmora
