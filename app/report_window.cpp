/*
 * Shows a list whose rows may each stand for a set of tiles. The list widget and tiles_ run in
 * step, row r of one belonging to entry r of the other, and Show rebuilds both together. A click
 * or Enter looks its row up in tiles_ and emits tilesChosen if that row names any tiles.
 */
#include "app/report_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/docks.h"

ReportWindow::ReportWindow(QWidget* main, const QString& title, const QString& name,
                           std::function<void()> shown)
{
    setObjectName(name);
    heading_ = new QLabel(this);
    heading_->setObjectName("lblHeading");
    heading_->setWordWrap(true);
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    list_ = new QListWidget(this);
    list_->setObjectName("lstLines");
    list_->setAccessibleName(title);
    list_->setUniformItemSizes(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Enter on a line chooses its tiles; only the Close button closes.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    // The parent is looked up at the click, because the widget is built without one.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { parentWidget()->close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    setMinimumWidth(400); // room for a line of the tiles a save changes
    // Lines without tiles stay enabled, so a click on one still arrives here and is stopped by the
    // empty test.
    const auto choose = [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        if (row >= 0 && !tiles_[std::size_t(row)].empty())
            emit tilesChosen(tiles_[std::size_t(row)]);
    };
    connect(list_, &QListWidget::itemClicked, this, choose);
    connect(list_, &QListWidget::itemActivated, this, choose);
    Dock(this, main, title, std::move(shown));
}

void ReportWindow::Show(const QString& heading, const std::vector<Line>& lines)
{
    heading_->setText(heading);
    // Read before clear(), which loses both the scroll position and the current row.
    const int scrolled = list_->verticalScrollBar()->value();
    const int current = list_->currentRow();
    list_->clear();
    tiles_.clear();
    for (const Line& line : lines) {
        auto* item = new QListWidgetItem(line.Text, list_);
        if (line.Heading) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        // A line that names no tile is read, not chosen.
        if (line.Tiles.empty())
            item->setFlags(Qt::ItemIsEnabled);
        tiles_.push_back(line.Tiles);
    }
    // Row 7 is dropped if 5 lines are left. NoUpdate makes the row current without selecting it.
    if (current >= 0 && current < list_->count())
        list_->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    // Comes last, since making a row current can scroll the list.
    list_->verticalScrollBar()->setValue(scrolled);
}
