/*
 * Draws a two-colour frame for keyboard focus and gives a list that frame, file dragging and a
 * first arrow-key step. The frame is painted over the entries, so focus changes, and scrolling
 * while focused, repaint the whole viewport. Dragged entries become file URLs through the function
 * given to SetPathOf.
 */
#include "app/focus_mark.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QUrl>

void DrawFocusMark(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QApplication::palette().color(QPalette::Active, QPalette::Highlight), 2));
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    // In an area 100 wide the highlight covers pixels 0-1 and 98-99, and this line falls on 2 and
    // 97, touching it.
    painter.drawRect(area.adjusted(2, 2, -3, -3));
    painter.restore();
}

MarkedList::MarkedList(QWidget* parent) : QListWidget(parent)
{
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

void MarkedList::SetPathOf(std::function<QString(const QListWidgetItem&)> pathOf)
{
    pathOf_ = std::move(pathOf);
    // An empty function turns dragging off.
    setDragEnabled(bool(pathOf_));
}

// The caller owns the returned data.
QMimeData* MarkedList::mimeData(const QList<QListWidgetItem*>& entries) const
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QListWidgetItem* entry : entries)
        if (entry && pathOf_)
            urls.append(QUrl::fromLocalFile(pathOf_(*entry)));
    data->setUrls(urls);
    return data;
}

void MarkedList::keyPressEvent(QKeyEvent* event)
{
    const bool step = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    // With a modifier held, a selection or an empty list, the key keeps its usual effect.
    if (step && event->modifiers() == Qt::NoModifier && selectedItems().isEmpty() && count() > 0) {
        setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void MarkedList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(viewport());
        DrawFocusMark(painter, viewport()->rect());
    }
}

void MarkedList::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    if (hasFocus())
        viewport()->update();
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
