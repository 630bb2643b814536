// Kelmora: the Help window, hints and how to reach the distributor.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class helpfrm;
}

class helpfrm : public QWidget {
    Q_OBJECT

public:
    helpfrm();
    ~helpfrm() override;

private:
    void command1_Click();

    std::unique_ptr<Ui::helpfrm> ui;
};
