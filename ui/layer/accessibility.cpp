// Kelmora: what a screen reader misses between Qt 6.4 and Orca 43, mended in one place.
#include "ui/layer/accessibility.h"

#include <QComboBox>

namespace {

// Qt 6.4 names a drop-down list after its entry on Linux, tells a change only by a name event and gives the list
// no selection over AT-SPI; Orca 43 passes over a list's name events and finds no entry to say on Tab. The entry
// goes into the description, which Orca reads after the caption and role. A caption set as the list's name leads
// it, since that name is not heard. Qt 6.8 still names the list after its entry; where it also gives the
// selection, the entry is heard once more, never missing.
void tellentry(QComboBox* list)
{
    const auto tell = [list] {
        const QString caption = list->accessibleName();
        list->setAccessibleDescription(caption.isEmpty() ? list->currentText() : caption + ", " + list->currentText());
    };
    QObject::connect(list, &QComboBox::currentTextChanged, list, tell);
    tell();
}

} // namespace

QAccessibleInterface* accessiblelist(const QString& classname, QObject* object)
{
    // Asked once for each list, when a screen reader first meets it. The description is set once this question
    // is answered, since setting it asks again.
    if (classname == QLatin1String(QComboBox::staticMetaObject.className())) {
        auto* list = static_cast<QComboBox*>(object);
        QMetaObject::invokeMethod(
            list, [list] { tellentry(list); }, Qt::QueuedConnection);
    }
    return nullptr;
}
