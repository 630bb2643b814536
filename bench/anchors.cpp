// Kelmora benchmarks: plain Qt windows to measure the program against, from outside.
//
//   anchors label   one window holding one label
//   anchors form    one window holding 30 ordinary controls, as many as the main window
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>
#include <cstring>

namespace {

// 3 frames, 14 boxes, 2 lists, 4 fields, 5 buttons, a label and a text box.
void fillform(QWidget& window)
{
    window.resize(498, 489);
    QGroupBox* frames[3];
    for (int i = 0; i < 3; ++i) {
        frames[i] = new QGroupBox(QString("Frame %1").arg(i), &window);
        frames[i]->setGeometry(8 + 176 * (i % 2), 8 + 264 * (i / 2), 169, 257);
    }
    for (int i = 0; i < 14; ++i)
        (new QCheckBox(QString("Box number %1").arg(i), frames[i % 2]))->setGeometry(16, 24 + 24 * (i / 2), 140, 17);
    for (int i = 0; i < 2; ++i) {
        auto* list = new QComboBox(frames[i]);
        for (int item = 0; item < (i ? 4 : 11); ++item)
            list->addItem(QString("Entry %1").arg(item));
        list->setGeometry(16, 200, 137, 21);
    }
    for (int i = 0; i < 4; ++i)
        (new QLineEdit("1.2", frames[2]))->setGeometry(16 + 36 * i, 24, 30, 19);
    for (int i = 0; i < 5; ++i)
        (new QPushButton(QString("Button %1").arg(i), &window))->setGeometry(368, 16 + 48 * i, 121, 41);
    (new QLabel("A label", &window))->setGeometry(368, 260, 121, 17);
    (new QPlainTextEdit(&window))->setGeometry(184, 280, 305, 201);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool form = argc == 2 && std::strcmp(argv[1], "form") == 0;
    if (!form && !(argc == 2 && std::strcmp(argv[1], "label") == 0)) {
        std::fprintf(stderr, "usage: %s label|form\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    if (form) {
        window.setWindowTitle("Anchor form");
        fillform(window);
    } else {
        window.setWindowTitle("Anchor label");
        (new QLabel("One label", &window))->move(8, 8);
    }
    window.show();
    return app.exec();
}
