// Kelmora: the message that tells the user what failed and why.
#include "ui/layer/failuremessage.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Read-only text as tall as its lines at any width, breaking between words
// where it can and anywhere else where it must.
class wrappingtext : public QTextEdit {
public:
    wrappingtext(const QString& text, QWidget* parent)
        : QTextEdit(parent)
    {
        setPlainText(text);
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        QTextDocument* measure = document()->clone();
        measure->setTextWidth(width);
        const int height = qCeil(measure->size().height());
        delete measure;
        return height;
    }
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    QSize minimumSizeHint() const override { return {120, fontMetrics().height()}; }
};

} // namespace

failuremessage::failuremessage(const QString& what, const QString& reason, QWidget* parent)
    : QDialog(parent)
    , text_(what + "\n\n" + reason)
{
    setWindowTitle(what);
    // A screen reader reads the title and the button; the reason is read with them.
    setAccessibleDescription(reason);
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    auto* heading = new wrappingtext(what, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(heading);
    texts->addSpacing(fontMetrics().height() / 2);
    texts->addWidget(new wrappingtext(reason, this));
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(texts, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(row);
    whole->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

QString failuremessage::text() const
{
    return text_;
}
