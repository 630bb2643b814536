// Kelmora: the main window, which holds the live tweak choices.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/batdocument.h"

#include "ui/windows/choicehost.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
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
    const kelmora::document* opened() const override;
    void setbattxt(const std::string& text) override;
    void written(const QString& file) override;
    // Shows `choices` in the controls, each gamma field and the refresh list
    // shown exactly while its box is checked.
    void setchoices(const kelmora::tweakset& choices);
    // The choices came from `file`, at `path`: a save edits it. The lines in
    // `unshown` are named in a message once the window is on screen.
    void openfile(const QString& path, const kelmora::document& file, std::vector<kelmora::unshownline> unshown);

protected:
    void paintEvent(QPaintEvent* event) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Each member of the choices paired with the control that shows it.
    struct boxrow;
    struct listrow;
    struct fieldrow;
    using binding = std::variant<boxrow, listrow, fieldrow>;
    auto bindings() const;

    // Shows the box's follower exactly while the box is checked.
    void follow(const QCheckBox* box);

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

    void tellunshown();

    std::unique_ptr<Ui::mainfrm> ui;
    navigator& navigator_;
    std::optional<kelmora::document> file_;
    QString path_;
    std::vector<kelmora::unshownline> unshown_; // still to be named
};
