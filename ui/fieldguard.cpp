// Kelmora: what the text fields let in.
#include "ui/fieldguard.h"

#include <QLineEdit>
#include <QValidator>

#include <functional>

#include "core/gammatext.h"

namespace {

bool iscontrol(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Drops every character `refused` names, keeping the cursor where it was.
class dropping : public QValidator {
public:
    dropping(std::function<bool(QChar)> refused, QObject* parent)
        : QValidator(parent)
        , refused_(std::move(refused))
    {
    }

    State validate(QString& text, int& cursor) const override
    {
        for (qsizetype at = text.size(); at-- > 0;) {
            if (refused_(text.at(at))) {
                text.remove(at, 1);
                if (at < cursor)
                    --cursor;
            }
        }
        return Acceptable;
    }

private:
    std::function<bool(QChar)> refused_;
};

} // namespace

void guardgamma(QLineEdit* field)
{
    field->setValidator(new dropping([](QChar c) { return kelmora::gammarefuses(c.unicode()); }, field));
}

void guardfilename(QLineEdit* field)
{
    field->setValidator(new dropping(iscontrol, field));
}
