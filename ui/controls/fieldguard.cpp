// Kelmora: what the text fields let in.
#include "ui/controls/fieldguard.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <limits>

#include "core/gammatext.h"
#include "ui/platform/systemtext.h"

namespace {

bool iscontrol(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Drops every character `refused` names from what an edit brings in, keeping the
// cursor where it was, and holds the text to `limit` characters. The field itself
// has no limit: it would cut a paste before its refused characters are dropped.
class dropping : public QValidator {
public:
    dropping(std::function<bool(QChar)> refused, int limit, QLineEdit* field)
        : QValidator(field)
        , refused_(std::move(refused))
        , limit_(limit)
        , held_(field->text())
    {
        field->setMaxLength(std::numeric_limits<int>::max());
    }

    // Takes `text` as the field's, refused characters and all.
    void hold(const QString& text) const { held_ = text; }

    State validate(QString& text, int& cursor) const override
    {
        // An edit changes one stretch: what matches the held text before and after it stays.
        const qsizetype common = std::min(text.size(), held_.size());
        qsizetype head = 0;
        while (head < common && text.at(head) == held_.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < common - head && text.at(text.size() - 1 - tail) == held_.at(held_.size() - 1 - tail))
            ++tail;
        const qsizetype room = std::max<qsizetype>(0, limit_ - head - tail);
        QString brought;
        const int typedcursor = cursor;
        for (qsizetype at = head; at < text.size() - tail; ++at) {
            if (!refused_(text.at(at)) && brought.size() < room)
                brought += text.at(at);
            else if (at < typedcursor)
                --cursor;
        }
        text = text.left(head) + brought + text.right(tail);
        cursor = std::clamp<int>(cursor, 0, static_cast<int>(text.size()));
        held_ = text;
        return Acceptable;
    }

private:
    std::function<bool(QChar)> refused_;
    int limit_;
    mutable QString held_;
};

void guard(QLineEdit* field, std::function<bool(QChar)> refused)
{
    field->setValidator(new dropping(std::move(refused), field->maxLength(), field));
}

} // namespace

void guardgamma(QLineEdit* field)
{
    // A character the system's code page has no place for is refused as the one the system would write
    // for it: "＞" would be ">" on Windows. Half a surrogate pair is no character of its own.
    guard(field,
        [](QChar c) { return kelmora::gammarefuses(c.unicode()) || (!c.isSurrogate() && !exactcodepage(QString(c))); });
}

void guardfilename(QLineEdit* field)
{
    guard(field, iscontrol);
}

void putexactly(QLineEdit* field, const QString& text)
{
    if (const auto* guard = dynamic_cast<const dropping*>(field->validator()))
        guard->hold(text);
    field->setText(text);
}
