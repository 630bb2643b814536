// Kelmora: the distributor's own texts, shown in the About and Help windows.
#pragma once

namespace distributor {

inline constexpr char credit[] = "Kelmora by the Kelmora developers";
inline constexpr char madewith[] = "Kelmora 0.98, made with C++ and Qt 6";
inline constexpr char homepage[] = "https://kelmora.example.org";
inline constexpr char contact[] = "kelmora@example.org";
inline constexpr char contactheading[] = "Get in touch with the Kelmora team";

} // namespace distributor
