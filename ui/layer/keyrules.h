// Kelmora: the rules of the keyboard and the mouse wheel in every window.
#pragma once

#include <QObject>

// Made once for the whole program (its parent owns it), it applies to every
// window:
// - Enter, Return or the keypad's, presses the focused push button, as on the
//   system these windows come from. No window has a default button: with the
//   focus anywhere else, Enter does nothing.
// - A drop-down list changes with the mouse wheel only while it has the
//   keyboard, and the wheel never gives it the keyboard, so scrolling over a
//   window never picks an entry ("63 Mhz Warning") by chance.
class keyrules : public QObject {
    Q_OBJECT

public:
    explicit keyrules(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
