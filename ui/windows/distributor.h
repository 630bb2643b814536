// Kelmora: the distributor's own texts, shown in the About and Help windows, and the main window's caption.
#pragma once

#include "projectinfo.h"

namespace distributor {

inline constexpr char credit[] = "Kelmora by the Kelmora developers";
inline constexpr char madewith[] = "Kelmora " KELMORA_VERSION ", made with C++ and Qt 6";
inline constexpr char homepage[] = KELMORA_HOMEPAGE;
inline constexpr char contact[] = KELMORA_CONTACT;
inline constexpr char contactheading[] = "Get in touch with the Kelmora team";
inline constexpr char caption[] = "Kelmora " KELMORA_VERSION;

} // namespace distributor
