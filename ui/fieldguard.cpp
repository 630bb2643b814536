// Kelmora: what the text fields let in.
#include "ui/fieldguard.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class singleline : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& cursor) const override
    {
        for (qsizetype at = text.size(); at-- > 0;) {
            const QChar c = text.at(at);
            if (c == '\r' || c == '\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
                text.remove(at, 1);
                if (at < cursor)
                    --cursor;
            }
        }
        return Acceptable;
    }
};

} // namespace

void guardgamma(QLineEdit* field)
{
    field->setValidator(new singleline(field));
}

void guardfilename(QLineEdit* field)
{
    field->setValidator(new singleline(field));
}
