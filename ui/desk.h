// Kelmora: the program's four windows and the ways between them.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/navigator.h"
#include "ui/windowlayer.h"

class aboutfrm;
class mainfrm;
class helpfrm;
class savefrm;

class desk : public QObject, public navigator {
    Q_OBJECT

public:
    desk();
    ~desk() override;

    // Shows the About window, the only way in to the main window.
    void start();

    void showmain() override;
    void showabout() override;
    void showhelp() override;
    void showsave(choicehost& host) override;
    void endatonce() override;

signals:
    // The program is over: ended at once, or no window is left.
    void ended();

private:
    windowlayer windows_;
    QPointer<aboutfrm> about_;
    QPointer<mainfrm> main_;
    QPointer<helpfrm> help_;
    QPointer<savefrm> save_;
};
