// Kelmora: what holds for every window of the program.
#include "ui/layer/application.h"

#include <QAccessible>
#include <QApplication>

#include "projectinfo.h"
#include "ui/controls/picturebox.h"
#include "ui/layer/accessibility.h"
#include "ui/layer/fonts.h"
#include "ui/layer/keyrules.h"

void setupapplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // The controls have fixed places and sizes, so captions get a font of the size they were laid out for.
    QApplication::setFont(dialogfont());
    new keyrules(qApp);
    QAccessible::installFactory(accessiblepicture);
    QAccessible::installFactory(accessiblemends);
    QGuiApplication::setDesktopFileName(KELMORA_ID);
}
