// Kelmora: the message that tells the user what failed and why.
#pragma once

#include <QDialog>

// What failed as the title and first line, and the reason below it in full: a
// long path wraps wherever it has to and is never cut short, as a toolkit
// message box would cut a path longer than its widest line. Its one button,
// OK, has the keyboard; Enter, Escape and the close control close it.
class failuremessage : public QDialog {
    Q_OBJECT

public:
    failuremessage(const QString& what, const QString& reason, QWidget* parent);

    // The whole text shown: what failed, a blank line, why.
    QString text() const;

private:
    QString text_;
};
