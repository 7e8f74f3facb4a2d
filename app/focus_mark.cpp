#include "app/focus_mark.h"

#include <QPainter>

void DrawFocusMark(QPainter& painter, const QRect& area)
{
    const QRect line = area.adjusted(0, 0, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(line);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(line);
    painter.restore();
}

void MarkedList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(viewport());
        DrawFocusMark(painter, viewport()->rect());
    }
}

void MarkedList::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void MarkedList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}
