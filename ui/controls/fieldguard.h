// Kelmora: what the text fields let in. A character a field does not take is
// dropped where it is typed or pasted; the rest of a paste goes in, checked
// before the field's length limit cuts it, and what the field held stays.
#pragma once

class QLineEdit;
class QString;

// A gamma field takes what a gamma value may hold (core/gammatext.h), the same
// rule a batch file's gamma values are read with, and only characters the
// system's code page holds exactly.
void guardgamma(QLineEdit* field);

// A file name takes no line break and no control character.
void guardfilename(QLineEdit* field);

// Puts `text` into a guarded field as it is, such as a file's name picked from a
// list: only what the user types or pastes afterwards is guarded.
void putexactly(QLineEdit* field, const QString& text);
