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

// Whether a gamma value read as bytes of the 8-bit code page holds no refused
// character. Every character DOS or cmd acts on is ASCII in every code page, so a
// byte past ASCII is one of the code page's own letters or signs and passes.
bool gammaallows(std::string_view bytes);

} // namespace kelmora
