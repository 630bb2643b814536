// Kelmora: the two fonts the windows were laid out for.
#include "ui/layer/fonts.h"

#include <QStringList>

QFont dialogfont()
{
    QFont font;
    font.setFamilies({"Arial", "Liberation Sans", "Helvetica"});
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont fixedpitchfont()
{
    QFont font("Courier New");
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}
