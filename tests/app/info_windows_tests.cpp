/*
 * Opens the notes, about and splash windows and real message boxes, and checks what they show and
 * how they behave over time. The first two windows get their files from a disk in memory, and the
 * about window also reports to a scripted user interface, so its message can be read back without
 * a box on screen. The splash and the message boxes need Qt's event loop: the splash tests wait
 * while its timer runs, and the box tests start a polling timer before the blocking call, since
 * only that timer can answer the box.
 */
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/info_windows.h"
#include "app/qt_user_interface.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/recording_starter.h"
#include "tests/fakes/scripted_user_interface.h"

namespace {

using Starter = Fakes::RecordingStarter;

const std::string kUnavailable = "System Information Is Unavailable At This Time";

TEST(FrmNotes, ShowsTheNotesReadAfreshAtEachOpening)
{
    Fakes::MemoryFileSystem files;
    // Mixed line endings on purpose: CR LF and a bare LF must each count as one break, giving
    // three blocks. A CR taken as a break of its own would give four.
    const std::string text = "Line one\r\nLine two\nLine three";
    files.Put("/opt/q/readMe.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
    {
        FrmNotes notes(nullptr, "/opt/q", 15.0, files);
        EXPECT_EQ(notes.txtReadMe->toPlainText(), "Line one\nLine two\nLine three");
        EXPECT_EQ(notes.txtReadMe->document()->blockCount(), 3);
        EXPECT_TRUE(notes.txtReadMe->isReadOnly());
        EXPECT_EQ(notes.lblVersion->text(), "Version: 0.2.1");
        EXPECT_EQ(notes.lblTitle->text(), "Quorvant");
    }
    // The same path now holds other text, so a window that kept what the first one read would fail
    // here.
    files.Put("/opt/q/readMe.txt", {'N', 'e', 'w'});
    FrmNotes again(nullptr, "/opt/q", 15.0, files);
    EXPECT_EQ(again.txtReadMe->toPlainText(), "New");

    FrmNotes missing(nullptr, "/nowhere", 15.0, files);
    EXPECT_TRUE(missing.txtReadMe->toPlainText().startsWith("The notes could not be read"));
}

TEST(FrmAbout, ShowsTitleAndVersionAndSaysWhenSystemInformationIsMissing)
{
    Platform::NoRegistry registry;
    Starter starter;
    Fakes::MemoryFileSystem files;
    Fakes::ScriptedUserInterface ui;
    FrmAbout about(nullptr, "/nowhere", 15.0, registry, starter, files, ui);
    EXPECT_EQ(about.windowTitle(), "About Quorvant");
    EXPECT_EQ(about.lblTitle->text(), "Quorvant");
    EXPECT_EQ(about.lblVersion->text(), "Version 0.2.1");
    EXPECT_TRUE(about.cmdOK->isDefault());
    EXPECT_EQ(about.cmdSysInfo->text(), "&System Info...");
    about.cmdSysInfo->click();
    // Stops the test unless there is exactly one message, since the next line indexes the list.
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, kUnavailable);
}

TEST(FrmSplash, ShowsTheMainWindowOnceAfterOneAndAHalfSecondsAndCloses)
{
    int shown = 0;
    bool splashStillUp = false;
    // Declared before it is assigned because the callback captures it by reference and reads it
    // only when the timer fires, after the assignment below.
    FrmSplash* splash = nullptr;
    splash = new FrmSplash("/nowhere", 0.15f, 15.0, [&] {
        ++shown;
        splashStillUp = splash->isVisible(); // the main window comes first, then the splash goes
    });
    splash->show();
    EXPECT_EQ(splash->lblVersion->text(), "Version: 0.2.1");
    EXPECT_EQ(splash->PicturePath, "/nowhere/morvane2.jpg");
    EXPECT_TRUE(splash->picLogo->pixmap().isNull()); // a missing picture leaves the box empty
    EXPECT_EQ(splash->tmrTImer.interval(), 1500);
    QTest::qWait(1200);
    EXPECT_EQ(shown, 0);
    // A timer never fires early, but may fire late on a loaded machine (or under Wine).
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 10000));
    EXPECT_TRUE(splashStillUp);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash->isVisible(); }, 5000));
    // Longer than one whole interval of 1500 ms, so a timer still repeating after the close would
    // raise the count to 2.
    QTest::qWait(1600);
    EXPECT_EQ(shown, 1);
    delete splash;
}

TEST(MessageBoxes, AreWideEnoughForTheirTitle)
{
    QtUserInterface ui;
    int width = 0, titleWidth = 0;
    // Looked for among the windows until the box is up: when a modal box becomes the active
    // modal widget, if ever, depends on the platform.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(window) && window->isVisible())
                box = window;
        if (!box)
            return;
        poll.stop();
        // Both widths are taken before the close, while the box is still up. If no box were found
        // they would stay 0, and the check below would fail as 0 >= 160.
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->close();
    });
    poll.start(10);
    ui.ShowMessage("File saved.", "Quorvant", Platform::Buttons::Ok, Platform::Icon::None);
    // The title's text and the title bar's icon and buttons.
    EXPECT_GE(width, titleWidth + 160);
}

// Enter takes the box's default: Yes in a plain question, No where Yes would destroy.
TEST(MessageBoxes, EnterAnswersTheDefaultButton)
{
    QtUserInterface ui;
    QTimer poll;
    // Left running after a key press, unlike the poll above, because it has to answer two boxes in
    // turn. Each tick presses Return in one visible box at most.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(window) && window->isVisible()) {
                QTest::keyClick(window, Qt::Key_Return);
                return;
            }
    });
    poll.start(10);
    EXPECT_EQ(ui.ShowMessage("Replace them?", "Quorvant", Platform::Buttons::YesNoDefaultNo,
                             Platform::Icon::Exclamation),
              Platform::Answer::No);
    EXPECT_EQ(ui.ShowMessage("Go on?", "Quorvant", Platform::Buttons::YesNo, Platform::Icon::None),
              Platform::Answer::Yes);
}

} // namespace
