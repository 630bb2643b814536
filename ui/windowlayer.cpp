// Kelmora: the program's four windows, and the rules between them.
#include "ui/windowlayer.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QPixmapCache>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include "ui/aboutfrm.h"
#include "ui/failuremessage.h"
#include "ui/fonts.h"
#include "ui/helpfrm.h"
#include "ui/keyrules.h"
#include "ui/mainfrm.h"
#include "ui/platform.h"
#include "ui/savefrm.h"
#include "ui/systemtext.h"

windowlayer::windowlayer()
{
    // The program ends when no window exists any more, not when the last one is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // The controls have fixed places and sizes, so captions get a font of the size they were laid out for.
    QApplication::setFont(dialogfont());
    // Qt spreads large fills and picture conversions over a pool of threads, one
    // per core. The windows are small: the pool's threads cost more in wake-ups
    // and memory than they save, so one does the work.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    new keyrules(this);
    // What a window leaves behind is dropped a moment after it goes, once the
    // windows left have drawn themselves again.
    leftovers_.setSingleShot(true);
    leftovers_.setInterval(200);
    connect(&leftovers_, &QTimer::timeout, this, &windowlayer::dropleftovers);
}

windowlayer::~windowlayer()
{
    ending_ = true;
    prepared_.reset();
    qDeleteAll(QSet<QObject*>(windows_));
}

void windowlayer::startfrom(
    const kelmora::tweakset& choices, const QString& file, std::vector<kelmora::unkeptline> unkept)
{
    start_ = choices;
    startfile_ = file;
    unkept_ = std::move(unkept);
}

void windowlayer::showmain()
{
    show(main_, [this] { return prepared_ ? prepared_.release() : makemain(); });
    if (unkept_.empty())
        return;
    QString lines;
    for (const kelmora::unkeptline& line : unkept_)
        lines += QString("\nline %1: %2").arg(line.number).arg(fromcodepage(line.text));
    showfailure(main_, "Kelmora will not keep every line of " + QDir::toNativeSeparators(startfile_),
        "A save writes only the choices these windows show, so it leaves out these lines:" + lines);
    unkept_.clear();
}

mainfrm* windowlayer::makemain()
{
    auto* main = new mainfrm(*this);
    main->setchoices(start_);
    connect(main, &QObject::destroyed, this, [this] {
        if (save_)
            discard(save_);
    });
    return main;
}

void windowlayer::showabout()
{
    show(about_, [this] {
        auto* about = new aboutfrm(*this);
        if (!main_ && !prepared_)
            about->installEventFilter(this);
        return about;
    });
}

bool windowlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued behind this paint, so the About window is on the screen first.
        QTimer::singleShot(0, this, &windowlayer::preparemain);
    }
    return false;
}

void windowlayer::preparemain()
{
    if (main_ || prepared_ || ending_)
        return;
    prepared_.reset(makemain());
    // Given its system window and drawn once into its own backing store now, so
    // that the fonts, glyphs and style pieces it needs, and the memory it draws
    // into, are ready when OK shows it.
    prepared_->winId();
    QBackingStore* store = prepared_->backingStore();
    const QRect whole(QPoint(), prepared_->size());
    store->resize(whole.size());
    store->beginPaint(whole);
    prepared_->render(store->paintDevice());
    store->endPaint();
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
    leftovers_.start();
    if (windows_.isEmpty() && !ending_) {
        ending_ = true;
        prepared_.reset();
        emit ended();
    }
}

void windowlayer::dropleftovers()
{
    // The style keeps a picture of every control it has drawn, for each size
    // and state, until the program ends; the windows left draw theirs again.
    QPixmapCache::clear();
    releasefreememory();
}

void windowlayer::endatonce()
{
    if (ending_)
        return;
    ending_ = true;
    prepared_.reset();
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

void bringforward(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void discard(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
}

void showfailure(QWidget* parent, const QString& what, const QString& reason)
{
    auto* box = new failuremessage(what, reason, parent);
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
