#include "app/window_background.h"

#include <QEvent>
#include <QScreen>
#include <QWindow>

namespace WindowBackground {

namespace {

// Drops the window's picture at its first exposure: the window system showed it when it mapped
// the window, and the window draws itself from then on.
class DropAtFirstExposure : public QObject
{
public:
    explicit DropAtFirstExposure(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            Drop(window_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

QImage DrawnBeforeShown(QWidget& window)
{
    return window.grab().toImage();
}

void ShowDrawn(QWidget& window, bool maximised)
{
    if (TakesPicture()) {
        QImage picture;
        const QScreen* screen = window.screen();
        if (maximised && screen) {
            // Drawn at the screen's free size, the most a maximised window takes; its normal
            // place is kept for when it is restored.
            const QRect normal = window.geometry();
            window.resize(screen->availableGeometry().size());
            picture = DrawnBeforeShown(window);
            window.setGeometry(normal);
        } else {
            picture = DrawnBeforeShown(window);
        }
        window.winId();
        if (Show(window, picture))
            window.windowHandle()->installEventFilter(new DropAtFirstExposure(window));
    }
    if (maximised)
        window.showMaximized();
    else
        window.show();
}

} // namespace WindowBackground
