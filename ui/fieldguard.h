// Kelmora: what the text fields let in. A character a field does not take is
// dropped where it is typed or pasted; the rest of a paste goes in.
#pragma once

class QLineEdit;

// A gamma value goes into a SET line of a DOS batch file, where a line break
// would start a second line, run as a command, and a control character (Ctrl-Z
// ends the batch file) or a character the command interpreter acts on
// (< > | redirect and pipe, & and ^ chain and escape in cmd, % expands a
// variable) would make the line do more than set the variable.
void guardgamma(QLineEdit* field);

// A file name takes no line break and no control character.
void guardfilename(QLineEdit* field);
