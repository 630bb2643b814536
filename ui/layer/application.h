// Kelmora: what holds for every window of the program, set once for the application.
#pragma once

// With the application object made: the program ends when no window exists any more, not when the last one is
// hidden; every window gets the dialog font the controls were laid out for; the key rules apply everywhere; a
// screen reader hears each control as what it is; a Wayland desktop matches the windows to the menu entry.
void setupapplication();
