#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <atomic>

#include "browser/outside_changes.h"
#include "platform/progress.h"

// The progress window "Processing" that composition reports through, from the thread that
// composes. While it is busy the main window takes no input and outside changes wait; the work
// it runs goes off the window's thread, which keeps drawing.
class FrmStatus : public QDialog, public Platform::Progress, public Platform::WorkRunner
{
    Q_OBJECT

public:
    // `blocked` is the window whose commands wait while this one is busy.
    FrmStatus(QWidget* blocked, double twipsPerPixel, Browser::OutsideChanges& changes);

    void SetStage(const std::string& text) override;
    void SetMaximum(double maximum) override;
    void SetValue(double value) override;
    void SetVisible(bool visible) override;
    void Refresh() override;
    void PumpEvents() override;
    void SetBusy(bool busy) override;
    void RunAndWait(const std::function<void()>& work) override;
    // The same with a "Cancel" button (and Escape) that sets `cancel`, for work that looks at it
    // and stops: reading a large picture.
    void RunCancellable(const std::function<void()>& work, std::atomic<bool>& cancel);

    QProgressBar* pbProgress;
    QLabel* lblLabel;
    QPushButton* cmdCancel; // shown only while cancellable work runs

signals:
    void stageChanged(const QString& text);

protected:
    // The window goes when the work is done, not before: Escape and the close box do nothing,
    // but Escape cancels work that may be cancelled.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs `change` on the window's thread: now when called there, otherwise in its turn.
    void OnWindowThread(std::function<void()> change);

    QWidget* blocked_;
    Browser::OutsideChanges& changes_;
    std::atomic<bool>* cancel_ = nullptr; // of the work running, when it may be cancelled
};

// The Ripper's progress bar, as a progress display: values and visibility, repainted at once.
class ProgressBarDisplay : public Platform::Progress
{
public:
    explicit ProgressBarDisplay(QProgressBar& bar) : bar_(bar) {}

    void SetStage(const std::string&) override {}
    void SetMaximum(double maximum) override;
    void SetValue(double value) override;
    void SetVisible(bool visible) override { bar_.setVisible(visible); }
    void Refresh() override { bar_.repaint(); }
    // Repaints the whole window at once, so that what a dialog covered is drawn; no other event
    // runs.
    void PumpEvents() override;
    void SetBusy(bool) override {}

private:
    QProgressBar& bar_;
};
