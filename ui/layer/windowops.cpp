// Kelmora: what every window does with itself or another: bring forward, discard, report a failure.
#include "ui/layer/windowops.h"

#include "ui/layer/failuremessage.h"

void bringforward(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    // A Wayland compositor decides itself which window comes forward and takes the keyboard: there a
    // window already shown stays where it is in the stack, and the desktop may only mark it as wanting
    // attention.
    window->raise();
    window->activateWindow();
}

void discard(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
}

void openover(QWidget* parent, QDialog* box)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // A message raised while its window is being made would open beneath it:
    // it waits until the window is on screen, then stands over it with the keyboard.
    auto raise = [box] {
        box->open();
        box->raise();
        box->activateWindow();
    };
    if (parent->window()->isVisible())
        raise();
    else
        QMetaObject::invokeMethod(box, raise, Qt::QueuedConnection);
}

void showfailure(QWidget* parent, const QString& what, const QString& reason)
{
    openover(parent, new failuremessage(what, reason, parent));
}
