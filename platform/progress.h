#pragma once

#include <functional>
#include <string>

namespace Platform {

// A progress display of a long operation (a progress bar, the progress window); the core reports
// through it and never waits on the window system itself.
class Progress
{
public:
    virtual ~Progress() = default;

    virtual void SetStage(const std::string& text) = 0;
    virtual void SetMaximum(double maximum) = 0;
    virtual void SetValue(double value) = 0;
    virtual void SetVisible(bool visible) = 0;

    // Repaints the display at once, without running other pending events.
    virtual void Refresh() = 0;

    // Lets the window system run the events that are waiting.
    virtual void PumpEvents() = 0;

    // A long operation begins (true) or has ended (false). While it runs, the window shows its
    // progress and takes no command that could change what the operation reads.
    virtual void SetBusy(bool busy) = 0;
};

// Runs work off the window's thread, the window drawing itself meanwhile and taking no input;
// returns when the work has ended, and throws on what the work threw.
class WorkRunner
{
public:
    virtual ~WorkRunner() = default;
    virtual void RunAndWait(const std::function<void()>& work) = 0;
};

// A progress display nobody watches: for work without a window (the tool, benchmarks).
class NoProgress : public Progress
{
public:
    void SetStage(const std::string&) override {}
    void SetMaximum(double) override {}
    void SetValue(double) override {}
    void SetVisible(bool) override {}
    void Refresh() override {}
    void PumpEvents() override {}
    void SetBusy(bool) override {}
};

} // namespace Platform
