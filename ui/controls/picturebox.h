// Kelmora: the pictures the windows show.
#pragma once

#include <QAccessibleInterface>
#include <QImage>
#include <QString>
#include <QWidget>

// The picture at `path` as the screens in use show it best: where they draw at twice the size or more, the
// picture drawn at twice the size beside it (about@2x.jpg for about.jpg), marked with that pixel ratio so that it
// is drawn at the picture's own size. A null picture when it cannot be read. Qt's pixmap cache keeps the picture
// after the caller lets it go.
QImage readpicture(const QString& path);

// The accessibility factory by which a screen reader hears a picture box as a picture, not as an empty pane.
QAccessibleInterface* accessiblepicture(const QString& classname, QObject* object);

// A picture box: shows one picture at its own size and takes keyboard focus,
// which the style's focus frame shows.
class picturebox : public QWidget {
    Q_OBJECT

public:
    explicit picturebox(QWidget* parent = nullptr);

    // Shows the picture at `path`; the box takes the picture's size.
    void setpicture(const QString& path);

    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
