// Kelmora: what a screen reader misses between Qt 6.4 and Orca 43, mended in one place.
#include "ui/layer/accessibility.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4 names a drop-down list after its entry on Linux, tells a change only by a name event and gives the list
// no selection over AT-SPI; Orca 43 passes over a list's name events and finds no entry to say on Tab. The entry
// goes into the description, which Orca reads after the caption and role, after the description the list has of
// its own. Qt 6.8 with Orca 48 says the entry on Tab and on a change by itself, and would say it twice.
void tellentry(QComboBox* list)
{
    const QString own = list->accessibleDescription();
    const auto tell = [list, own] {
        list->setAccessibleDescription(own.isEmpty() ? list->currentText() : own + ", " + list->currentText());
    };
    QObject::connect(list, &QComboBox::currentTextChanged, list, tell);
    tell();
}
#endif

// A single-line text field as Qt 6.4's own interface tells it, but for two faults of that one, which is Qt's
// private class and cannot be built on: its attribute runs are empty (start and end at the offset asked), from
// which Orca 43 builds the field's value one character short ("1." for 1.2); and asked for the word or sentence
// at the very end of the text, Qt's textAtOffset loops for ever in QTextBoundaryFinder, which hangs the program.
// Everything else is read from the field as it stands.
class accessiblefield : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit accessiblefield(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field()->isReadOnly();
        state.readOnly = field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? field()->text() : QAccessibleWidget::text(kind);
    }

    // One run of no attributes over the whole text.
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        if (offset == -2)
            offset = cursorPosition();
        // Past the last character there is no word, sentence or line to tell.
        if (offset >= characterCount() && boundary != QAccessible::NoBoundary) {
            *start = *end = characterCount();
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && field()->hasSelectedText()) {
            *start = field()->selectionStart();
            *end = *start + static_cast<int>(field()->selectedText().size());
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { field()->deselect(); }
    void setSelection(int, int start, int end) override { field()->setSelection(start, end - start); }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override { return field()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics = field()->fontMetrics();
        const QRect inside = field()->contentsRect();
        const QString text = field()->displayText();
        const QPoint left = field()->mapToGlobal(
            QPoint(inside.left() + metrics.horizontalAdvance(text.left(offset)), inside.center().y()));
        return {left.x(), left.y() - metrics.height() / 2, metrics.horizontalAdvance(text.mid(offset, 1)),
            metrics.height()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int end) override { field()->setCursorPosition(end); }
};

} // namespace

QAccessibleInterface* accessiblemends(const QString& classname, QObject* object)
{
    if (classname == QLatin1String(QLineEdit::staticMetaObject.className()))
        return new accessiblefield(static_cast<QLineEdit*>(object));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Asked once for each list, when a screen reader first meets it. The description is set once this question
    // is answered, since setting it asks again.
    if (classname == QLatin1String(QComboBox::staticMetaObject.className())) {
        auto* list = static_cast<QComboBox*>(object);
        QMetaObject::invokeMethod(
            list, [list] { tellentry(list); }, Qt::QueuedConnection);
    }
#endif
    return nullptr;
}
