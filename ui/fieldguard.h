// Kelmora: what the text fields let in.
#pragma once

class QLineEdit;

// Keeps a gamma field free of line breaks, which a paste could bring in:
// inside a batch value one would start a second line, run as a command.
void guardgamma(QLineEdit* field);

// Keeps the file name field free of line breaks.
void guardfilename(QLineEdit* field);
