// Kelmora: a message about lines of a file, as many as the file holds.
#include "ui/layer/linesmessage.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/layer/windowops.h"

linesmessage::linesmessage(const QString& what, const QString& why, const QStringList& lines, QWidget* parent)
    : QDialog(parent)
    , text_(what + "\n\n" + why + '\n' + lines.join('\n'))
    , lines_(new QPlainTextEdit(this))
{
    setWindowTitle(what);
    auto* heading = new QLabel(what, this);
    heading->setWordWrap(true);
    auto* explanation = new QLabel(why, this);
    explanation->setWordWrap(true);
    // The box lays out only the lines it shows, so a file of thousands of lines opens at once.
    lines_->setPlainText(lines.join('\n'));
    lines_->setReadOnly(true);
    lines_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines_->setTabChangesFocus(true);
    lines_->setObjectName("lines");
    lines_->setAccessibleName(why);
    const int rows = std::min<int>(static_cast<int>(lines.size()), 12);
    lines_->setMinimumSize(fontMetrics().averageCharWidth() * 60, fontMetrics().lineSpacing() * (rows + 1));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* whole = new QVBoxLayout(this);
    whole->addWidget(heading);
    whole->addWidget(explanation);
    whole->addWidget(lines_, 1);
    whole->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

QString linesmessage::text() const
{
    return text_;
}

void showlines(QWidget* window, const QString& what, const QString& why, const QStringList& lines)
{
    openover(window, new linesmessage(what, why, lines, window));
}
