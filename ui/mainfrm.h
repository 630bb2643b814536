// Kelmora: the main window, which holds the live tweak choices.
#pragma once

#include <QWidget>

#include <memory>

#include "ui/choicehost.h"

class QCheckBox;
class navigator;

namespace Ui {
class mainfrm;
}

class mainfrm : public QWidget, public choicehost {
    Q_OBJECT

public:
    explicit mainfrm(navigator& windows);
    ~mainfrm() override;

    kelmora::tweakset choices() const override;
    void setbattxt(const std::string& text) override;
    void showagain() override;
    const QObject* owner() const override;

private:
    void Form_Load();
    void gchk_Click();
    void redgchk_Click();
    void greengchk_Click();
    void bluegchk_Click();
    void refreshchk_Click();
    void Command2_Click();
    void Command3_Click();
    void command1_Click();
    void aboutcmd_Click();
    void helpcmd_Click();

    std::unique_ptr<Ui::mainfrm> ui;
    navigator& windows_;
};
