/*
 * Tests how a failed disk operation becomes a question to the user and then a decision.
 * HandleFileError shows a box for an error number and turns the answer into a resume code.
 * RunGuardedStep runs a callable, and on a failure it retries, passes the step over or ends the
 * program. The scripted interface supplies the answers and records the boxes in Shown, so the
 * tests can check both the outcome and what the user saw.
 */
#include <gtest/gtest.h>
#include <new>

#include "errors/guarded_step.h"
#include "errors/handle_file_error.h"
#include "platform/file_error.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"

namespace {

using Errors::HandleFileError;
using Errors::ReportVariant;
using Errors::RunGuardedStep;
using Fakes::ProgramEnded;
using Fakes::ScriptedUserInterface;
using Fakes::ShownMessage;
using Platform::Answer;
using Platform::Buttons;
using Platform::Icon;

const std::string kPastEnd = "This file has a nonstandard end-of-file marker, or an attempt was "
                             "made to read beyond the end-of-file marker.";

TEST(HandleFileError, ShowsEachKnownNumbersTextAndButtons)
{
    const struct
    {
        int number;
        std::string text;
        Buttons buttons;
    } cases[] = {
        {52, "That filename is illegal.", Buttons::OkCancel},
        {54, "Can't open your file for that type of access.", Buttons::Ok},
        {55, "This file is already open.", Buttons::Ok},
        {57, "Internal disk error.", Buttons::Ok},
        {61, "Disk is full. Continue?", Buttons::AbortRetryIgnore},
        {62, kPastEnd, Buttons::AbortRetryIgnore},
        {64, "That filename is illegal.", Buttons::OkCancel},
        {68, "That device appears unavailable.", Buttons::OkCancel},
        {71, "Insert a disk in the drive and close the door.", Buttons::OkCancel},
        {76, "That path doesn't exist.", Buttons::OkCancel},
    };
    // A fresh interface for each number keeps Shown to the one box of this case. The returned code
    // is not checked here.
    for (const auto& c : cases) {
        ScriptedUserInterface ui;
        HandleFileError(c.number, ui);
        ASSERT_EQ(ui.Shown.size(), 1u) << c.number;
        EXPECT_EQ(ui.Shown[0], (ShownMessage{c.text, "Disk Error", c.buttons, Icon::Exclamation}));
    }
}

TEST(HandleFileError, MapsAnswersOntoResumeCodes)
{
    // The codes keep their numbers: 0 retry, 1 go on, 2 unrecoverable, 3 unknown.
    const std::pair<Answer, int> cases[] = {
        {Answer::Ok, 0},     {Answer::Retry, 0}, {Answer::Cancel, 1},
        {Answer::Ignore, 1}, {Answer::Abort, 2}, {Answer::None, 3},
    };
    // Number 61 is used because it has a box to answer. The mapping depends on the answer alone:
    // Ok still means retry, though this box offers Abort, Retry and Ignore.
    for (auto [answer, code] : cases) {
        ScriptedUserInterface ui;
        ui.Answers = {answer};
        EXPECT_EQ(static_cast<int>(HandleFileError(61, ui)), code);
    }
}

TEST(HandleFileError, UnknownNumbersShowNoDialog)
{
    // The caller must report these numbers itself, since the user has seen nothing when Unknown
    // comes back.
    for (int number : {0, 7, 53, 75, 999}) {
        ScriptedUserInterface ui;
        EXPECT_EQ(HandleFileError(number, ui), Errors::ResumeCode::Unknown);
        EXPECT_TRUE(ui.Shown.empty());
    }
}

// A step that opens a file through a file layer failing with `number` the first `failures`
// times; `runs` counts the attempts.
class FlakyStep
{
public:
    FlakyStep(int number, int failures)
    {
        // The file must exist, so that once the scripted failures are used up the open succeeds.
        memory_.Put("f.bmp", {});
        // Failures start at the first open: with a count of 2, runs one and two fail and run three
        // gets through.
        files_.Fail(Fakes::FaultyFileSystem::Call::Open, 1, number, failures);
    }
    void operator()()
    {
        // Counted before the open, which may throw, so that failed attempts are included.
        ++runs;
        files_.OpenForReading("f.bmp");
    }
    int runs = 0;

private:
    // Members are initialised in the order of declaration, so memory_ must stay above files_,
    // which is built from it.
    Fakes::MemoryFileSystem memory_;
    Fakes::FaultyFileSystem files_{memory_};
};

TEST(GuardedStep, RetryRunsTheStepAgainUntilItWorks)
{
    ScriptedUserInterface ui;
    ui.Answers = {Answer::Retry, Answer::Retry};
    FlakyStep step(61, 2);
    // std::ref keeps the count on this object. If a copy of the step were run instead, step.runs
    // would stay 0.
    EXPECT_TRUE(RunGuardedStep(std::ref(step), ReportVariant::BareWords, ui));
    EXPECT_EQ(step.runs, 3);
    EXPECT_EQ(ui.Shown.size(), 2u);
}

TEST(GuardedStep, GoOnPassesTheStepOverSilently)
{
    for (auto [number, answer] : {std::pair{61, Answer::Ignore}, {76, Answer::Cancel}}) {
        ScriptedUserInterface ui;
        ui.Answers = {answer};
        // Five failures are more than the single run expected, so a mistaken retry would fail
        // again and show in both counts.
        FlakyStep step(number, 5);
        EXPECT_FALSE(RunGuardedStep(std::ref(step), ReportVariant::Description, ui));
        EXPECT_EQ(step.runs, 1);
        EXPECT_EQ(ui.Shown.size(), 1u);
    }
}

TEST(GuardedStep, AbortReportsAndEndsTheProgramInEitherVariant)
{
    const std::pair<ReportVariant, std::string> cases[] = {
        {ReportVariant::BareWords, "Unrecoverable Error"},
        {ReportVariant::Description, "Unrecoverable Error\r\nScripted failure 62"},
    };
    for (const auto& [variant, report] : cases) {
        ScriptedUserInterface ui;
        ui.Answers = {Answer::Abort};
        FlakyStep step(62, 1);
        // Abort ends the program through the interface, which the fake turns into a ProgramEnded
        // exception that the test can catch.
        EXPECT_THROW((void)RunGuardedStep(std::ref(step), variant, ui), ProgramEnded);
        ASSERT_EQ(ui.Shown.size(), 2u);
        // Box 0 is the question that was answered Abort; box 1 is the final report, where the two
        // variants differ.
        EXPECT_EQ(ui.Shown[1], (ShownMessage{report, "Quorvant", Buttons::Ok, Icon::None}));
    }
}

TEST(GuardedStep, UnknownNumbersReportAndGoOnInEitherVariant)
{
    const std::pair<ReportVariant, std::string> cases[] = {
        {ReportVariant::BareWords, "Unknown Error"},
        {ReportVariant::Description, "Unknown Error\r\nScripted failure 53"},
    };
    for (const auto& [variant, report] : cases) {
        ScriptedUserInterface ui;
        FlakyStep step(53, 1);
        EXPECT_FALSE(RunGuardedStep(std::ref(step), variant, ui));
        // There is no question for number 53, so the report is the sole box, and the step is
        // passed over without ending the program.
        EXPECT_EQ(ui.Shown,
                  (std::vector<ShownMessage>{{report, "Quorvant", Buttons::Ok, Icon::None}}));
    }
}

TEST(GuardedStep, APersistentFailureIsRetriedThreeTimesThenPassedOver)
{
    ScriptedUserInterface ui; // every OK-only box is answered OK, which means retry
    FlakyStep step(57, 1000);
    EXPECT_FALSE(RunGuardedStep(std::ref(step), ReportVariant::BareWords, ui));
    // The first run is not a retry, so three retries make four runs. Each failed run shows its
    // box, the last one included, before the step is given up.
    EXPECT_EQ(step.runs, 1 + Errors::MaxRetriesOfOneStep);
    EXPECT_EQ(ui.Shown.size(), 1u + Errors::MaxRetriesOfOneStep);
}

TEST(GuardedStep, RunningOutOfMemoryIsAnUnknownFailure)
{
    ScriptedUserInterface ui;
    // An exception that is no file error and carries no number still takes the unknown path: one
    // report, then false.
    EXPECT_FALSE(RunGuardedStep([] { throw std::bad_alloc(); }, ReportVariant::Description, ui));
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, "Unknown Error\r\nOut of memory");
}

TEST(GuardedStep, TheDescriptionNamesTheFileItConcerns)
{
    ScriptedUserInterface ui;
    EXPECT_FALSE(RunGuardedStep(
        [] {
            throw Platform::FileError(Platform::DiskError::AccessError,
                                      "This is a device, pipe or socket, not a plain file",
                                      "/maps/my pipe.bmp");
        },
        ReportVariant::Description, ui));
    ASSERT_EQ(ui.Shown.size(), 1u);
    // The path is put before the description. This error gets no disk question either, just the
    // unknown report.
    EXPECT_EQ(ui.Shown[0].Text, "Unknown Error\r\n/maps/my pipe.bmp: This is a device, pipe or "
                                "socket, not a plain file");
}

TEST(GuardedStep, OtherExceptionsPassThrough)
{
    ScriptedUserInterface ui;
    // A logic error must reach the caller and show no box, so that a programming mistake is not
    // passed over like a disk failure.
    EXPECT_THROW(
        (void)RunGuardedStep([] { throw std::logic_error("bug"); }, ReportVariant::BareWords, ui),
        std::logic_error);
    EXPECT_TRUE(ui.Shown.empty());
}

} // namespace
