/*
 * Puts tool windows beside the main window and runs a list window whose rows pick tiles.
 * ReportWindow::Show rebuilds the list and `tiles_` together, so one row number serves both; a
 * click or Enter looks up that row and emits tilesChosen.
 */
#include "app/report_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

void ShowBeside(QWidget* tool, const QWidget* main)
{
    // The "placed" property lives on the widget itself, so later calls leave the window where the
    // user has moved it.
    if (!tool->property("placed").toBool() && main && main->screen()) {
        if (!tool->testAttribute(Qt::WA_Resized))
            tool->adjustSize();
        const QRect frame = main->frameGeometry();
        const QRect screen = main->screen()->availableGeometry();
        const int gap = 8;
        // With the main frame from 600 to 1000, a 480 wide tool would start at 1008 and end past a
        // screen edge of 1279, so it goes to 600 - 480 - 8 = 112. Where the left has no room
        // either, it is not moved.
        QPoint at(frame.right() + gap, frame.top());
        if (at.x() + tool->frameGeometry().width() > screen.right())
            at.setX(frame.left() - tool->frameGeometry().width() - gap);
        if (at.x() >= screen.left())
            tool->move(at);
        tool->setProperty("placed", true);
    }
    tool->show();
    tool->raise();
    tool->activateWindow();
}

ReportWindow::ReportWindow(QWidget* parent, const QString& title, const QString& name)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(name);
    setWindowTitle(title);
    setModal(false);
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
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(480, 400);
    const auto choose = [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        if (row >= 0 && !tiles_[std::size_t(row)].empty())
            emit tilesChosen(tiles_[std::size_t(row)]);
    };
    connect(list_, &QListWidget::itemClicked, this, choose);
    connect(list_, &QListWidget::itemActivated, this, choose);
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
        // Headings and lines without tiles get an entry too, or the rows after them would pick the
        // wrong tiles.
        tiles_.push_back(line.Tiles);
    }
    // NoUpdate moves the current row without selecting it; a row past the end of a shorter list is
    // dropped.
    if (current >= 0 && current < list_->count())
        list_->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    list_->verticalScrollBar()->setValue(scrolled);
}
