/*
 * Fills a dock with two three-by-three pictures: one tile repeated, and nine given tiles side by
 * side. Show keeps its images and SetMagnification keeps the factor; both then call Draw, which
 * composes the pictures from that kept state and passes them through OnScreen to the labels. So
 * either can change without the caller giving the other again.
 */
#include "app/tiling_window.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/docks.h"
#include "image/image_data.h"

TilingWindow::TilingWindow(QWidget* main, const QString& name, std::function<void()> shown)
{
    setObjectName(name);
    about_ = new QLabel(this);
    about_->setObjectName("lblAbout");
    optOnce = new QRadioButton("&1 x", this);
    optOnce->setObjectName("optOnce");
    optTwice = new QRadioButton("&2 x", this);
    optTwice->setObjectName("optTwice");
    // Checked before the toggled connections below are made, so Draw does not run while the
    // picture labels are still unset.
    optOnce->setChecked(true);
    const auto picture = [this](const char* name, const QString& title) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setAccessibleName(title);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    lblRepeated = picture("lblRepeated", "The tile 3 x 3");
    lblAmong = picture("lblAmong", "The tile among its neighbours");
    auto* top = new QHBoxLayout;
    top->addWidget(about_, 1);
    top->addWidget(optOnce);
    top->addWidget(optTwice);
    // One above the other, scrolled in the dock's height: side by side they would take half the
    // screen's width.
    auto* pictures = new QWidget;
    auto* column = new QVBoxLayout(pictures);
    column->addWidget(new QLabel("The tile 3 x 3:", pictures));
    column->addWidget(lblRepeated);
    column->addWidget(new QLabel("Among its neighbours:", pictures));
    column->addWidget(lblAmong);
    column->addStretch(1);
    auto* scrolled = new QScrollArea(this);
    scrolled->setObjectName("scrPictures");
    scrolled->setWidget(pictures);
    // Lets the inner widget grow with its labels, so the pictures at 2 x scroll instead of being
    // cut off.
    scrolled->setWidgetResizable(true);
    scrolled->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so its click arrives as rejected. The parent is looked up at the
    // click, not here, before Dock has run.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { parentWidget()->close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scrolled, 1);
    layout->addWidget(buttons);
    // Room for the pictures at 1 x and the scroll bar beside them.
    setMinimumWidth(3 * Image::TileWidth + 2 * column->contentsMargins().left() +
                    scrolled->verticalScrollBar()->sizeHint().width() + 24);
    // Changing the choice toggles both buttons; only the one switched on acts.
    connect(optOnce, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetMagnification(1);
    });
    connect(optTwice, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetMagnification(2);
    });
    Dock(this, main, "Preview Tiling", std::move(shown));
}

void TilingWindow::Show(const QImage& tile, const std::array<QImage, 9>& around,
                        const QString& about)
{
    tile_ = tile;
    around_ = around;
    about_->setText(about);
    Draw();
}

void TilingWindow::SetMagnification(int times)
{
    // Anything but 2 counts as 1. The factor is set before the button is checked, because that can
    // emit toggled and enter here again; the nested call finds the button checked and goes no
    // deeper.
    times_ = times == 2 ? 2 : 1;
    (times_ == 2 ? optTwice : optOnce)->setChecked(true);
    Draw();
}

void TilingWindow::Draw()
{
    const QSize cell(Image::TileWidth * times_, Image::TileHeight * times_);
    repeated_ = QImage(cell * 3, QImage::Format_RGB32);
    among_ = QImage(cell * 3, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; this grey is also what stays when there is no tile.
    repeated_.fill(Qt::darkGray);
    among_.fill(Qt::darkGray);
    {
        // The block ends the painter before the image is read for the label.
        QPainter painter(&repeated_);
        for (int i = 0; i < 9; ++i)
            if (!tile_.isNull())
                painter.drawImage(QRect(QPoint(i % 3 * cell.width(), i / 3 * cell.height()), cell),
                                  tile_);
    }
    {
        QPainter painter(&among_);
        for (int i = 0; i < 9; ++i) {
            // Cells run row by row: i = 5 gives column 2, row 1, the right of the middle row; i =
            // 4 is the centre.
            const QRect place(QPoint(i % 3 * cell.width(), i / 3 * cell.height()), cell);
            if (around_[std::size_t(i)].isNull())
                // No tile there: hatched, so an empty cell is not taken for a dark tile.
                painter.fillRect(place, QBrush(Qt::lightGray, Qt::BDiagPattern));
            else
                painter.drawImage(place, around_[std::size_t(i)]);
        }
    }
    lblRepeated->setPixmap(OnScreen(repeated_));
    lblAmong->setPixmap(OnScreen(among_));
}

QPixmap TilingWindow::OnScreen(const QImage& picture) const
{
    // In the screen's own pixels, each pixel a block of them: a label smooths a picture of fewer
    // pixels than the screen shows it in, blending a tile's colours.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        picture.scaled(picture.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // At a ratio of 2, a picture 100 pixels wide is scaled to 200 and still takes 100 logical
    // pixels in the layout.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
