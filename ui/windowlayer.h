// Kelmora: the window operations every window relies on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

// Owns the program's windows. A window shown through it lives until it is
// discarded (its frame's close control discards it too) or the program ends at
// once. ended() is raised when no window exists any more, shown or hidden: a
// hidden window keeps the program running.
class windowlayer : public QObject {
    Q_OBJECT

public:
    // Takes over from Qt's rule of quitting when the last visible window closes.
    windowlayer();
    ~windowlayer() override;

    // Shows the one window held in `slot`: creates it with `make` when there is
    // none, so its load handling runs; otherwise shows it as it was and brings
    // it forward.
    template <typename Window, typename Make>
    Window* show(QPointer<Window>& slot, Make make)
    {
        if (!slot) {
            slot = make();
            adopt(slot);
        }
        bringforward(slot);
        return slot;
    }

    // Destroys every window; no further event reaches them. Raises ended().
    void endatonce();

signals:
    void ended();

private:
    void adopt(QWidget* window);
    void forget(QObject* window);

    QSet<QObject*> windows_;
    bool ending_ = false;
};

// Shows a window again with every control as it was, and brings it forward.
void bringforward(QWidget* window);

// Destroys a window and its controls; a later show creates it afresh.
void discard(QWidget* window);

// Tells the user that `what` failed and why, in one message on `parent`, which
// stays usable for another try once the message is closed.
void showfailure(QWidget* parent, const QString& what, const QString& reason);
