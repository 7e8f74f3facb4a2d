#include "app/frm_status.h"

#include "app/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

FrmStatus::FrmStatus(QWidget* blocked, double tpp)
    // A tool window: no task-bar entry, no minimise or maximise button.
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), blocked_(blocked)
{
    setObjectName("frmStatus");
    setWindowTitle("Processing");
    setFixedSize(TwipsToPixels(6495, tpp), TwipsToPixels(2130, tpp));
    setCursor(Qt::WaitCursor);
    pbProgress = new QProgressBar(this);
    pbProgress->setGeometry(TwipsRect(120, 240, 6255, 615, tpp));
    pbProgress->setMinimum(0);
    lblLabel = new QLabel("Processing...", this);
    lblLabel->setGeometry(TwipsRect(120, 1320, 6180, 360, tpp));
    lblLabel->setAlignment(Qt::AlignCenter);
    lblLabel->setWordWrap(true);
    lblLabel->setAttribute(Qt::WA_TranslucentBackground);
    QFont font("MS Sans Serif", 12);
    font.setBold(true);
    lblLabel->setFont(font);
    lblLabel->setCursor(Qt::WaitCursor);
}

void FrmStatus::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void FrmStatus::SetStage(const std::string& text)
{
    lblLabel->setText(QString::fromStdString(text));
    emit stageChanged(lblLabel->text());
}

void FrmStatus::SetMaximum(double maximum)
{
    pbProgress->setMaximum(int(maximum));
}

void FrmStatus::SetValue(double value)
{
    pbProgress->setValue(int(value));
}

void FrmStatus::SetVisible(bool visible)
{
    pbProgress->setVisible(visible);
}

void FrmStatus::Refresh()
{
    lblLabel->repaint();
    pbProgress->repaint();
}

void FrmStatus::PumpEvents()
{
    QApplication::processEvents();
}

void FrmStatus::SetBusy(bool busy)
{
    if (blocked_)
        blocked_->setEnabled(!busy);
    if (busy) {
        lblLabel->setText("Processing...");
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
    } else {
        hide();
    }
}

void ProgressBarDisplay::PumpEvents()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressBarDisplay::SetMaximum(double maximum)
{
    bar_.setMaximum(int(maximum));
}

void ProgressBarDisplay::SetValue(double value)
{
    bar_.setValue(int(value));
}
