#include "app/docks.h"

#include <QMainWindow>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

namespace {

// A dock shown in the same side of `main` as `dock`; none when there is none.
QDockWidget* DockShownBeside(const QMainWindow& main, QDockWidget* dock)
{
    for (QDockWidget* other : main.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (other != dock && other->isVisible() && !other->isFloating() &&
            main.dockWidgetArea(other) == main.dockWidgetArea(dock))
            return other;
    return nullptr;
}

// Widens `main` by the room `dock` takes at its side, as far as its screen allows.
void MakeRoom(QMainWindow& main, QDockWidget& dock)
{
    if (main.isMaximized() || main.isFullScreen())
        return;
    const QWidget* client = main.centralWidget();
    const int needed =
        dock.sizeHint().width() +
        main.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &main) -
        (client->width() - client->minimumWidth());
    if (needed <= 0)
        return;
    QRect place = main.geometry();
    place.setWidth(place.width() + needed);
    if (const QScreen* screen = main.screen()) {
        // Kept on its screen: moved left where its frame's right edge would pass it.
        const QRect room = screen->availableGeometry();
        const int frameRight = main.frameGeometry().right() - main.geometry().right();
        if (place.right() + frameRight > room.right())
            place.moveLeft(std::max(room.left(), room.right() - frameRight - place.width() + 1));
    }
    main.setGeometry(place);
}

} // namespace

QDockWidget* Dock(QWidget* content, QWidget* main, const QString& title,
                  std::function<void()> shown)
{
    auto* window = qobject_cast<QMainWindow*>(main);
    auto* dock = new QDockWidget(title, main);
    dock->setObjectName(content->objectName() + "Dock");
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dock->setWidget(content);
    // Escape closes the dock the keyboard is in, as it closed the window before.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), content);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, dock, &QDockWidget::close);
    QObject::connect(dock, &QDockWidget::visibilityChanged, content, [shown](bool visible) {
        if (visible && shown)
            shown();
    });
    // Tabbed with the others only as it is shown: hidden docks tabbed together would leave their
    // tab bar on the window.
    if (window)
        window->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
    return dock;
}

void ShowDocked(QWidget* content)
{
    auto* dock = qobject_cast<QDockWidget*>(content->parentWidget());
    if (!dock)
        return;
    auto* window = qobject_cast<QMainWindow*>(dock->parentWidget());
    if (window && !dock->isVisible() && !dock->isFloating()) {
        if (QDockWidget* beside = DockShownBeside(*window, dock))
            window->tabifyDockWidget(beside, dock);
        else
            MakeRoom(*window, *dock);
    }
    dock->show();
    dock->raise();
}
