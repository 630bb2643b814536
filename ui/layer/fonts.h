// Kelmora: the two fonts the windows were laid out for.
#pragma once

#include <QFont>

// Arial 8.25 pt, or a sans-serif font of the same measure.
QFont dialogfont();

// "Courier New" 8.25 pt, or the closest fixed-pitch font the system has.
QFont fixedpitchfont();
