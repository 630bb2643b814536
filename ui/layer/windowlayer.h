// Kelmora: the program's four windows, and the rules between them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "core/batdocument.h"
#include "core/tweakset.h"
#include "ui/layer/windowops.h"
#include "ui/windows/navigator.h"

class aboutfrm;
class mainfrm;
class helpfrm;
class savefrm;

// Owns the program's windows: there is never more than one of each. A window
// shown through it lives until it is discarded (its frame's close control
// discards it too) or the program ends at once. Between the windows:
// - the Save window goes, however it goes: the main window comes back where it
//   was, as it was;
// - the main window goes: the Save window goes with it;
// - no window exists any more, shown or hidden: ended() is raised. A hidden
//   window keeps the program running.
class windowlayer : public QObject, public navigator {
    Q_OBJECT

public:
    windowlayer();
    ~windowlayer() override;

    // What the program starts from, before the first window: every main window
    // is made showing `choices`; the choices came from `document` at `file`
    // (absolute; none when empty), which the Save window opens on and a save
    // edits; the lines of it in `unshown` are named in a message when the first
    // main window opens.
    void startfrom(const kelmora::tweakset& choices, const QString& file, std::optional<kelmora::document> document,
        std::vector<kelmora::unshownline> unshown);

    void showmain() override;
    void showabout() override;
    void showhelp() override;
    void showsave() override;
    // Destroys every window; no further event reaches them. Raises ended().
    void endatonce() override;

signals:
    void ended();

private:
    // Shows the one window held in `slot`: creates it with `make` when there is
    // none, so its load handling runs; otherwise shows it as it was and brings
    // it forward.
    template <typename Window, typename Make>
    void show(QPointer<Window>& slot, Make make)
    {
        if (!slot) {
            slot = make();
            adopt(slot);
        }
        bringforward(slot);
    }

    void adopt(QWidget* window);
    void forget(QObject* window);
    void savegone();

    kelmora::tweakset start_ = kelmora::startstate();
    QString startfile_;
    std::optional<kelmora::document> document_;
    std::vector<kelmora::unshownline> unshown_;
    QSet<QObject*> windows_;
    bool ending_ = false;
    QPointer<aboutfrm> about_;
    QPointer<mainfrm> main_;
    QPointer<helpfrm> help_;
    QPointer<savefrm> save_;
    // Where the main window stood when the Save window took its place.
    QByteArray mainplace_;
    QRect mainrect_;
};
