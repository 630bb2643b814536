// Kelmora: the program's four windows, and the rules between them.
#include "ui/layer/windowlayer.h"

#include <QApplication>
#include <QWindow>

#include <utility>

#include "ui/windows/aboutfrm.h"
#include "ui/windows/helpfrm.h"
#include "ui/windows/mainfrm.h"
#include "ui/windows/savefrm.h"

windowlayer::windowlayer() = default;

windowlayer::~windowlayer()
{
    ending_ = true;
    qDeleteAll(QSet<QObject*>(windows_));
}

void windowlayer::startfrom(const kelmora::tweakset& choices, const QString& file,
    std::optional<kelmora::document> document, std::vector<kelmora::unshownline> unshown)
{
    start_ = choices;
    startfile_ = file;
    document_ = std::move(document);
    unshown_ = std::move(unshown);
}

void windowlayer::showmain()
{
    show(main_, [this] {
        auto* main = new mainfrm(*this);
        main->setchoices(start_);
        if (document_)
            main->openfile(startfile_, *document_, std::exchange(unshown_, {}));
        connect(main, &QObject::destroyed, this, [this] {
            if (save_)
                discard(save_);
        });
        return main;
    });
}

void windowlayer::showabout()
{
    show(about_, [this] { return new aboutfrm(*this); });
}

void windowlayer::showhelp()
{
    show(help_, [] { return new helpfrm; });
}

void windowlayer::showsave()
{
    if (!main_)
        return;
    mainplace_ = main_->saveGeometry();
    mainrect_ = main_->geometry();
    show(save_, [this] {
        auto* save = new savefrm(*main_, startfile_);
        connect(save, &QObject::destroyed, this, &windowlayer::savegone);
        return save;
    });
}

void windowlayer::savegone()
{
    // Nothing comes back while the program is ending at once.
    if (!main_ || ending_)
        return;
    // Back where it stood, at its size and in its state, whatever the window
    // system did with it while it was hidden.
    main_->restoreGeometry(mainplace_);
    // A window in its normal state goes back exactly where it stood. Restoring
    // alone keeps a title bar's height clear of the top of the screen, which
    // moves a window without a frame (no window manager) down; and set on the
    // system window too, the place is one the program asks for, which a window
    // manager keeps, rather than one it picks afresh when the window is shown.
    // A Wayland compositor lets no program place its windows: there the main
    // window comes back at its size and in its state, where the compositor puts it.
    if (main_->windowState() == Qt::WindowNoState) {
        main_->setGeometry(mainrect_);
        main_->windowHandle()->setGeometry(mainrect_);
    }
    bringforward(main_);
}

void windowlayer::adopt(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows_.insert(window);
    connect(window, &QObject::destroyed, this, &windowlayer::forget);
}

void windowlayer::forget(QObject* window)
{
    windows_.remove(window);
    if (windows_.isEmpty() && !ending_) {
        ending_ = true;
        emit ended();
    }
}

void windowlayer::endatonce()
{
    if (ending_)
        return;
    ending_ = true;
    // The window whose button asked for this is still inside its click
    // handling, so the windows go now from the screen and are deleted once
    // control is back in the event loop.
    for (QObject* window : std::as_const(windows_)) {
        auto* widget = static_cast<QWidget*>(window);
        widget->hide();
        widget->setEnabled(false);
        widget->deleteLater();
    }
    emit ended();
}
