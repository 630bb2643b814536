// Kelmora: the Save window, where the batch file is written.
#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

#include "ui/controls/folderasker.h"

class choicehost;

namespace Ui {
class savefrm;
}

// Works on the choices of `host`; the window layer discards this window when
// the host goes. Opens on the working folder and "voodoo.bat", or on `file`'s
// folder and name when the choices came from a file.
class savefrm : public QWidget {
    Q_OBJECT

public:
    explicit savefrm(choicehost& host, const QString& file = {});
    ~savefrm() override;

private:
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click(const QString& name);
    void command1_Click();
    void Command2_Click();

    std::unique_ptr<Ui::savefrm> ui;
    choicehost& host_;
    // Writes the file away from the window's thread: a share may stop answering after it was opened.
    folderasker saver_;
    // Where the folder list goes, in turn, while the start folder cannot be opened.
    QStringList fallbacks_;
    // How a message names the start folder, until its failure has been told.
    QString startname_;
};
