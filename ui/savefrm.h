// Kelmora: the Save window, where the batch file is written.
#pragma once

#include <QWidget>

#include <memory>

class choicehost;

namespace Ui {
class savefrm;
}

// Works on the choices of `host`. However the window goes (Save, Cancel or its
// frame's close control), the host is shown again; should the host go first,
// this window goes with it, since there is nothing left to save.
class savefrm : public QWidget {
    Q_OBJECT

public:
    explicit savefrm(choicehost& host);
    ~savefrm() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click(const QString& name);
    void command1_Click();
    void Command2_Click();

    std::unique_ptr<Ui::savefrm> ui;
    choicehost* host_;
};
