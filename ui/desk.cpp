// Kelmora: the program's four windows and the ways between them.
#include "ui/desk.h"

#include "ui/aboutfrm.h"
#include "ui/helpfrm.h"
#include "ui/mainfrm.h"
#include "ui/savefrm.h"

// Opens each of the four windows through one shared window layer, handing it the window's guarded
// pointer and a function that makes the window.
desk::desk()
{
    connect(&windows_, &windowlayer::ended, this, &desk::ended);
}

desk::~desk() = default;

void desk::start()
{
    showabout();
}

void desk::showmain()
{
    windows_.show(main_, [this] { return new mainfrm(*this); });
}

void desk::showabout()
{
    // The desk is the About window's navigator, so its button leads back to showmain().
    windows_.show(about_, [this] { return new aboutfrm(*this); });
}

void desk::showhelp()
{
    windows_.show(help_, [] { return new helpfrm; });
}

void desk::showsave(choicehost& host)
{
    windows_.show(save_, [&host] { return new savefrm(host); });
}

void desk::endatonce()
{
    windows_.endatonce();
}
