// Kelmora: what a screen reader misses between Qt 6.4 and Orca 43, mended in one place.
#include "ui/layer/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

// A text of one line, read whole: one run of no attributes over it, and no word, sentence or line past its last
// character, where Qt's own textAtOffset loops for ever in QTextBoundaryFinder and hangs the program.
class plaintext : public QAccessibleTextInterface {
public:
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
        if (offset >= characterCount() && boundary != QAccessible::NoBoundary) {
            *start = *end = characterCount();
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    }
};

// A single-line text field as Qt 6.4's own interface tells it, but for two faults of that one, which is Qt's
// private class and cannot be built on: its attribute runs are empty (start and end at the offset asked), from
// which Orca 43 builds the field's value one character short ("1." for 1.2); and asked for the word or sentence
// at the very end of the text, Qt's textAtOffset loops for ever in QTextBoundaryFinder, which hangs the program.
// Everything else is read from the field as it stands.
class accessiblefield : public QAccessibleWidget, public plaintext {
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

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A drop-down list as Qt 6.4's own interface tells it, named and valued after its entry, its popup list its one
// child, and besides its entry as a read-only line with the caret at its start. Qt 6.4 tells a change of the entry
// by name and selection events alone and gives the list no selection interface: Orca 43 passes over a list's name
// events and finds no entry selected, so says nothing, on Tab or on a change. The line it reads as the list's
// value on Tab, and a caret move it answers by reading the line at the caret, the new entry. The move is told
// from the entry's end, since Orca leaves a move to where it last saw the caret unsaid. Qt 6.8 gives the list a
// selection, which Orca 48 reads.
class accessiblelist : public QAccessibleWidget, public plaintext {
public:
    explicit accessiblelist(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
        QObject::connect(list, &QComboBox::currentIndexChanged, list, [this] {
            moving = true;
            QAccessibleTextCursorEvent moved(widget(), 0);
            QAccessible::updateAccessibility(&moved);
            moving = false;
        });
    }

    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if ((kind == QAccessible::Name || kind == QAccessible::Value) && !list()->currentText().isEmpty())
            return list()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

    int cursorPosition() const override { return moving ? characterCount() : 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return list()->currentText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(list()->currentText().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}

private:
    bool moving = false;
};
#endif

} // namespace

QAccessibleInterface* accessiblemends(const QString& classname, QObject* object)
{
    if (classname == QLatin1String(QLineEdit::staticMetaObject.className()))
        return new accessiblefield(static_cast<QLineEdit*>(object));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (classname == QLatin1String(QComboBox::staticMetaObject.className())
        && !static_cast<QComboBox*>(object)->isEditable())
        return new accessiblelist(static_cast<QComboBox*>(object));
#endif
    return nullptr;
}
