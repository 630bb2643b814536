// Kelmora: a message about lines of a file, as many as the file holds.
#pragma once

#include <QDialog>

class QPlainTextEdit;

// What the user should know as the title and first line, an explanation under
// it, then the lines in a read-only box that scrolls: a long file's lines stay
// readable. Tab moves between the lines and OK, which has the keyboard first;
// in the lines the arrow and page keys scroll. Enter, Escape and the close
// control close it.
class linesmessage : public QDialog {
    Q_OBJECT

public:
    linesmessage(const QString& what, const QString& why, const QStringList& lines, QWidget* parent);

    // The whole text shown: what, a blank line, why, then the lines.
    QString text() const;

private:
    QString text_;
    QPlainTextEdit* lines_;
};

// Shows the message over `window`, once the window is on screen.
void showlines(QWidget* window, const QString& what, const QString& why, const QStringList& lines);
