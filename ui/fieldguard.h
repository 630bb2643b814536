// Kelmora: what the text fields let in. A character a field does not take is
// dropped where it is typed or pasted; the rest of a paste goes in.
#pragma once

class QLineEdit;

// A gamma field takes what a gamma value may hold (core/gammatext.h), the same
// rule a batch file's gamma values are read with.
void guardgamma(QLineEdit* field);

// A file name takes no line break and no control character.
void guardfilename(QLineEdit* field);
