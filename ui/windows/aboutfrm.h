// Kelmora: the About window, the first window at start and the credits later.
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class navigator;

namespace Ui {
class aboutfrm;
}

class aboutfrm : public QWidget {
    Q_OBJECT

public:
    explicit aboutfrm(navigator& windows);
    ~aboutfrm() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void command1_Click();

    std::unique_ptr<Ui::aboutfrm> ui;
    navigator& navigator_;
    QImage background_;
};
