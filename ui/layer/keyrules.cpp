// Kelmora: the rules of the keyboard and the mouse wheel in every window.
#include "ui/layer/keyrules.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

bool isenter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

} // namespace

keyrules::keyrules(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool keyrules::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (auto* button = qobject_cast<QPushButton*>(watched); button && button->hasFocus()) {
            if (const auto* key = static_cast<QKeyEvent*>(event); isenter(key)) {
                if (!key->isAutoRepeat() && button->isEnabled())
                    button->click();
                return true;
            }
        }
        break;
    case QEvent::Polish:
        // A list that took the keyboard from the wheel would then change with it.
        if (auto* list = qobject_cast<QComboBox*>(watched))
            list->setFocusPolicy(Qt::StrongFocus);
        break;
    case QEvent::Wheel:
        if (auto* list = qobject_cast<QComboBox*>(watched); list && !list->hasFocus())
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
