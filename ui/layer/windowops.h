// Kelmora: what every window does with itself or another: bring forward, discard, report a failure.
#pragma once

#include <QString>
#include <QWidget>

class QDialog;

// Shows a window again with every control as it was, and brings it forward.
void bringforward(QWidget* window);

// Destroys a window and its controls once its handling is over; a later show
// creates it afresh.
void discard(QWidget* window);

// Opens the message `box` over `parent`'s window, which it holds until it is
// closed, and deletes it then.
void openover(QWidget* parent, QDialog* box);

// Tells the user that `what` failed and why, in one message on `parent`, which
// stays usable for another try once the message is closed.
void showfailure(QWidget* parent, const QString& what, const QString& reason);
