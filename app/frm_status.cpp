#include "app/frm_status.h"

#include "app/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>
#include <QThread>
#include <exception>
#include <thread>

FrmStatus::FrmStatus(QWidget* blocked, double tpp, Browser::OutsideChanges& changes)
    // A tool window: no task-bar entry, no minimise or maximise button.
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), blocked_(blocked),
      changes_(changes)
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
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAccessibleName("Cancel");
    cmdCancel->setCursor(Qt::ArrowCursor);
    cmdCancel->hide();
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmStatus::reject()
{
    if (cancel_)
        cancel_->store(true);
}

void FrmStatus::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void FrmStatus::OnWindowThread(std::function<void()> change)
{
    if (QThread::currentThread() == thread())
        change();
    else
        QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

void FrmStatus::SetStage(const std::string& text)
{
    OnWindowThread([this, text] {
        lblLabel->setText(QString::fromStdString(text));
        emit stageChanged(lblLabel->text());
    });
}

void FrmStatus::SetMaximum(double maximum)
{
    OnWindowThread([this, maximum] { pbProgress->setMaximum(int(maximum)); });
}

void FrmStatus::SetValue(double value)
{
    OnWindowThread([this, value] { pbProgress->setValue(int(value)); });
}

void FrmStatus::SetVisible(bool visible)
{
    OnWindowThread([this, visible] { pbProgress->setVisible(visible); });
}

void FrmStatus::Refresh()
{
    OnWindowThread([this] {
        lblLabel->repaint();
        pbProgress->repaint();
    });
}

void FrmStatus::PumpEvents()
{
    // The window's thread runs its own event loop while the work runs off it.
}

void FrmStatus::SetBusy(bool busy)
{
    OnWindowThread([this, busy] {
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
    });
}

void FrmStatus::RunCancellable(const std::function<void()>& work, std::atomic<bool>& cancel)
{
    // Room for the button below the label, as long as the work runs.
    const QSize plain = size();
    const int button = cmdCancel->sizeHint().height();
    setFixedSize(plain.width(), plain.height() + button + button / 2);
    cmdCancel->setGeometry((plain.width() - cmdCancel->sizeHint().width()) / 2, plain.height(),
                           cmdCancel->sizeHint().width(), button);
    cmdCancel->show();
    // Escape and Enter reach the button at once, the main window taking no input meanwhile.
    cmdCancel->setDefault(true);
    cmdCancel->setFocus();
    activateWindow();
    cancel_ = &cancel;
    struct Restore
    {
        FrmStatus& status;
        QSize plain;
        ~Restore()
        {
            status.cancel_ = nullptr;
            status.cmdCancel->hide();
            status.setFixedSize(plain);
            // The keys go back to the window the user works in.
            if (status.blocked_)
                status.blocked_->activateWindow();
        }
    } restore{*this, plain};
    RunAndWait(work);
}

void FrmStatus::RunAndWait(const std::function<void()>& work)
{
    // Nothing the work reads may change meanwhile: the window takes no input from now on (it is
    // drawn, not used), and outside changes wait.
    const Browser::OutsideChanges::Hold hold(changes_);
    if (blocked_)
        blocked_->setEnabled(false);
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            // Broad on purpose: whatever the work threw is thrown again on the window's thread.
            failure = std::current_exception();
        }
        // Queued after every report of the work, so those are all shown first.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (blocked_)
        blocked_->setEnabled(true);
    hide();
    if (failure)
        std::rethrow_exception(failure);
}

void ProgressBarDisplay::PumpEvents()
{
    bar_.window()->repaint();
}

void ProgressBarDisplay::SetMaximum(double maximum)
{
    bar_.setMaximum(int(maximum));
}

void ProgressBarDisplay::SetValue(double value)
{
    bar_.setValue(int(value));
}
