// Kelmora: the order of names in the Save window's lists.
#include "ui/controls/listorder.h"

#include <QCollator>

#include <algorithm>
#include <vector>

#include "ui/platform/listing.h"

void sortnaturally(QStringList& names)
{
    // A named locale: in the C locale the collator would ignore numeric mode.
    QCollator collator{QLocale(QLocale::English)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // A key per name, computed once, makes each comparison a plain byte compare.
    struct keyed {
        QCollatorSortKey key;
        QString name;
    };
    std::vector<keyed> sorted;
    sorted.reserve(names.size());
    for (QString& name : names)
        sorted.push_back({collator.sortKey(name), std::move(name)});
    // Names the collator finds equal ("a.txt", "A.txt") keep one order run after run.
    std::sort(sorted.begin(), sorted.end(), [](const keyed& a, const keyed& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    for (qsizetype at = 0; at < names.size(); ++at)
        names[at] = std::move(sorted[at].name);
}

QStringList sortednames(const QString& folder, QDir::Filters filter)
{
    QStringList names = listnames(folder, filter);
    sortnaturally(names);
    return names;
}
