// Kelmora: the names in a folder on Windows, where Qt's listing keeps every character and knows
// the hidden and system attributes.
#include "ui/platform/listing.h"

#include <QDirIterator>

QStringList listnames(const QString& folder, QDir::Filters filter)
{
    // An iterator lists a big folder in about half the time a QDir listing takes.
    QStringList names;
    for (QDirIterator found(folder, filter | QDir::NoDotAndDotDot); found.hasNext();) {
        found.next();
        names << found.fileName();
    }
    return names;
}
