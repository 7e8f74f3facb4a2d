#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>

#include "platform/progress.h"

// The progress window "Processing" that composition reports through. While it is busy the main
// window takes no command.
class FrmStatus : public QDialog, public Platform::Progress
{
    Q_OBJECT

public:
    // `blocked` is the window whose commands wait while this one is busy.
    FrmStatus(QWidget* blocked, double twipsPerPixel);

    void SetStage(const std::string& text) override;
    void SetMaximum(double maximum) override;
    void SetValue(double value) override;
    void SetVisible(bool visible) override;
    void Refresh() override;
    void PumpEvents() override;
    void SetBusy(bool busy) override;

    QProgressBar* pbProgress;
    QLabel* lblLabel;

signals:
    void stageChanged(const QString& text);

protected:
    // The window goes when the work is done, not before: Escape and the close box do nothing.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* blocked_;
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
    // Repaints what waits to be painted; no input is taken meanwhile.
    void PumpEvents() override;
    void SetBusy(bool) override {}

private:
    QProgressBar& bar_;
};
