// Kelmora: the pictures the windows show.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// The picture at `path`, or a null picture when it cannot be read.
QImage readpicture(const QString& path);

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
