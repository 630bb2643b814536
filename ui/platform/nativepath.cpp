// Kelmora: the one form in which a folder is shown to the user and handed to the system.
#include "ui/platform/nativepath.h"

#include <QDir>

QString nativefolder(const QString& folder)
{
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (QDir(clean).isRoot() && !clean.endsWith('/'))
        clean += '/';
    return QDir::toNativeSeparators(clean);
}
