// Kelmora tests: the windows as a screen reader gets them, read in-process from
// Qt's accessibility tree, the tree Qt hands to AT-SPI on Linux and to UI
// Automation on Windows.
#include "uitest.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>

#include "ui/controls/folderlist.h"
#include "ui/layer/failuremessage.h"

#include "workingfolder.h"

namespace {

// The control as a screen reader first meets it, once what that meeting sets has been done.
QAccessibleInterface* accessible(QWidget* widget)
{
    QAccessibleInterface* control = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    settle();
    return control;
}

bool inside(const QObject* object, const QObject* ancestor)
{
    for (; object; object = object->parent()) {
        if (object == ancestor)
            return true;
    }
    return false;
}

// The labels of a control, leaving out the frame it sits in, as Orca does: a
// frame's title names the group, not the control.
QStringList labels(QAccessibleInterface* control)
{
    QStringList found;
    for (const auto& [label, relation] : control->relations(QAccessible::Label)) {
        if (!inside(control->object(), label->object()))
            found << label->text(QAccessible::Name);
    }
    return found;
}

// Everything a screen reader reads out for a control when it takes the focus:
// its labels, its name and its description. A drop-down list's name on Linux is
// always its current entry, by Qt's design, so its caption comes as its label
// or its description there.
QStringList heard(QAccessibleInterface* control)
{
    QStringList texts = labels(control);
    texts << control->text(QAccessible::Name) << control->text(QAccessible::Description);
    texts.removeAll(QString());
    return texts;
}

// All four windows open at once, the Save window on an empty working folder.
class accessibility : public programtest {
protected:
    void SetUp() override
    {
        main = startintomain();
        ASSERT_NE(main, nullptr);
        click(control(main, "helpcmd"));
        click(control(main, "aboutcmd"));
        click(control(main, "Command2"));
        settle();
    }

    workingfolder working;
    QWidget* main = nullptr;
};

// A control and a text a screen reader must read out for it, word for word.
struct naming {
    const char* window;
    const char* control;
    QAccessible::Role role;
    const char* says;
};

void PrintTo(const naming& row, std::ostream* out)
{
    *out << row.window << "." << row.control;
}

class named : public accessibility, public testing::WithParamInterface<naming> {};

TEST_P(named, ControlSaysWhatItIs)
{
    const naming& row = GetParam();
    QAccessibleInterface* control = accessible(::control(findwindow(row.window), row.control));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), row.role);
    EXPECT_TRUE(heard(control).join(" ").contains(row.says)) << heard(control).join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(MainWindow, named,
    testing::Values(naming{"mainfrm", "gtxt", QAccessible::EditableText, "Gamma value"},
        naming{"mainfrm", "redgtxt", QAccessible::EditableText, "Red Gamma value"},
        naming{"mainfrm", "greengtxt", QAccessible::EditableText, "Green Gamma value"},
        naming{"mainfrm", "bluegtxt", QAccessible::EditableText, "Blue Gamma value"},
        naming{"mainfrm", "clockcmb", QAccessible::ComboBox, "Overklock the card"},
        naming{"mainfrm", "refreshcmb", QAccessible::ComboBox, "Video refresh rate"},
        naming{"mainfrm", "battxt", QAccessible::EditableText, "Batch file text"},
        // A picture box is a plain widget to Qt; a screen reader reads its name.
        naming{"mainfrm", "Picture1", QAccessible::Graphic, "3Dfx logo"},
        naming{"mainfrm", "Picture2", QAccessible::Graphic, "Kelmora logo"},
        naming{"mainfrm", "redgchk", QAccessible::CheckBox, "Red Gamma"},
        naming{"mainfrm", "Command2", QAccessible::Button, "Save Settings"}));

INSTANTIATE_TEST_SUITE_P(SaveWindow, named,
    testing::Values(naming{"savefrm", "filenamn", QAccessible::EditableText, "File name"},
        naming{"savefrm", "File1", QAccessible::List, "Files in the open folder"},
        naming{"savefrm", "Dir1", QAccessible::List, "Folders The batch file is saved in the open folder, "},
        naming{"savefrm", "Drive1", QAccessible::ComboBox, "Drive"},
        naming{"savefrm", "Command2", QAccessible::Button, "Save"}));

// The warning beside Save is heard on Save, before a file is written over.
TEST_F(accessibility, SaveIsHeardWithTheOverwriteWarning)
{
    QWidget* save = findwindow("savefrm");
    ASSERT_TRUE(hascontrols(save, {"Command2", "Label1"}));
    EXPECT_EQ(
        accessible(control(save, "Command2"))->text(QAccessible::Description), control<QLabel>(save, "Label1")->text());
}

// Every control the focus reaches, hidden ones too, is heard as something, and
// never as the same thing as another control of its window.
TEST_F(accessibility, NoTwoControlsOfAWindowSoundAlike)
{
    for (QWidget* window : programwindows()) {
        QMap<QString, QString> controlof;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->window() != window || !(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled())
                continue;
            const QString what = heard(accessible(widget)).join(" ");
            const QString who = window->objectName() + "." + widget->objectName();
            EXPECT_FALSE(what.isEmpty()) << who.toStdString() << " says nothing";
            EXPECT_FALSE(controlof.contains(what)) << who.toStdString() << " sounds like "
                                                   << controlof.value(what).toStdString() << ": " << what.toStdString();
            controlof.insert(what, who);
        }
    }
}

// The About and Help windows are read with their texts when they open: every
// label of the window, and every frame's title, in their order on screen.
TEST_F(accessibility, AboutAndHelpAreReadWithTheirTexts)
{
    for (const char* name : {"aboutfrm", "helpfrm"}) {
        QWidget* window = findwindow(name);
        ASSERT_NE(window, nullptr) << name;
        const QString description = accessible(window)->text(QAccessible::Description);
        qsizetype from = 0;
        for (QObject* part : window->findChildren<QObject*>()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(part))
                text = label->text();
            else if (auto* frame = qobject_cast<QGroupBox*>(part))
                text = frame->title();
            if (text.isEmpty())
                continue;
            const qsizetype at = description.indexOf(text, from);
            EXPECT_GE(at, 0) << name << ": \"" << text.toStdString() << "\" is not read, or not in its place";
            from = at < 0 ? from : at + text.size();
        }
        EXPECT_GT(from, 0) << name << " is read without its texts";
    }
}

// The folder list the drive list refills lacks the keyboard: it gets no current
// row, which Qt 6.4 would tell a screen reader as a move of the keyboard to it,
// only the open folder marked; taking the keyboard, it is on the open folder.
TEST_F(accessibility, RefillingTheFolderListMovesNoFocus)
{
    QWidget* save = findwindow("savefrm");
    auto* folders = control<folderlist>(save, "Dir1");
    ASSERT_NE(folders, nullptr);
    control(save, "Drive1")->setFocus();
    folders->setpath(QDir::rootPath());
    ASSERT_TRUE(QTest::qWaitFor([folders] { return !folders->waiting(); }, 5000));
    ASSERT_EQ(folders->path(), QDir::rootPath());
    EXPECT_EQ(folders->currentItem(), nullptr);
    ASSERT_EQ(folders->selectedItems().size(), 1);
    EXPECT_EQ(folders->selectedItems().front()->data(Qt::UserRole).toString(), folders->path());
    folders->setFocus();
    ASSERT_NE(folders->currentItem(), nullptr);
    EXPECT_EQ(folders->currentItem()->data(Qt::UserRole).toString(), folders->path());
}

// A failure is heard with its reason, not with its title and button alone.
TEST_F(accessibility, AFailureIsHeardWithItsReason)
{
    failuremessage message("Kelmora could not save the settings", "/nowhere/voodoo.bat: no such folder", main);
    EXPECT_EQ(accessible(&message)->text(QAccessible::Description), "/nowhere/voodoo.bat: no such folder");
}

TEST_F(accessibility, CheckBoxesTellTheirStateAsItChanges)
{
    for (QCheckBox* box : main->findChildren<QCheckBox*>()) {
        QAccessibleInterface* control = accessible(box);
        const std::string who = box->objectName().toStdString();
        EXPECT_EQ(control->text(QAccessible::Name), box->text()) << who;
        EXPECT_TRUE(control->state().checkable) << who;
        EXPECT_FALSE(control->state().checked) << who;
        box->click();
        EXPECT_TRUE(control->state().checked) << who;
    }
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A drop-down list's entry is read as the line at its caret, the new entry once it changes: what Orca 43 reads out
// for a list under Qt 6.4, on Tab and as the caret moves with a change (the move itself is told over AT-SPI alone).
TEST_F(accessibility, AListsEntryIsTheLineAtItsCaret)
{
    for (auto* list : {control<QComboBox>(main, "clockcmb"), control<QComboBox>(main, "refreshcmb"),
             control<QComboBox>(findwindow("savefrm"), "Drive1")}) {
        ASSERT_NE(list, nullptr);
        SCOPED_TRACE(list->objectName().toStdString());
        QAccessibleTextInterface* line = accessible(list)->textInterface();
        ASSERT_NE(line, nullptr);
        for (const int entry : {0, list->count() - 1}) {
            list->setCurrentIndex(entry);
            int start = 0;
            int end = 0;
            EXPECT_EQ(line->textAtOffset(line->cursorPosition(), QAccessible::LineBoundary, &start, &end),
                list->currentText());
        }
    }
}
#endif

} // namespace
