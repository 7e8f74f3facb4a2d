#pragma once

#include <QListWidget>
#include <QMimeData>
#include <functional>

class QPainter;

// Two pixels of the desktop's highlight colour with a white line inside, just inside `area`: the
// mark of the control the keyboard is on, plain on any colour under it.
void DrawFocusMark(QPainter& painter, const QRect& area);

// A list that shows the focus mark along its edge while the keyboard is on it; the style's own
// mark shows only after Tab, and a selected entry looks the same either way.
class MarkedList : public QListWidget
{
public:
    explicit MarkedList(QWidget* parent = nullptr);

    // Its entries may be dragged out as files: `pathOf` gives the file of an entry.
    void SetPathOf(std::function<QString(const QListWidgetItem&)> pathOf);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The mark moves with what is scrolled: the whole list is drawn again, mark and all.
    void scrollContentsBy(int dx, int dy) override;
    // Down or Up with no entry chosen chooses the first, not the one after the current row.
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& entries) const override;
    QStringList mimeTypes() const override { return {"text/uri-list"}; }

private:
    std::function<QString(const QListWidgetItem&)> pathOf_;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
