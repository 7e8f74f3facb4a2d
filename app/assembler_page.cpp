#include "app/assembler_page.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <string_view>

#include "app/commands/palette_command.h"
#include "app/commands/refusal_box.h"
#include "app/commands/save_command.h"
#include "app/settings.h"
#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "assembler/tileset_survey.h"
#include "assembler/zoom_view.h"
#include "browser/file_list.h"
#include "browser/host_text.h"
#include "errors/guarded_step.h"
#include "image/bmp_file.h"
#include "image/colour.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "platform/host_path.h"
#include "platform/program_info.h"

namespace {

std::string Hex(std::int32_t colour)
{
    const Colour parts = Colour::FromValue(colour);
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", parts.Red, parts.Green, parts.Blue);
    return text;
}

} // namespace

AssemblerPage::AssemblerPage(const PageContext& context) : Page(context)
{
    BuildControls();
    // Where the view's frame, its vertical bar and what lies under it were built: a larger
    // window moves them from there.
    viewFrameBuilt_ = frViewFrame->geometry();
    verticalBarBuiltLeft_ = VScroll1->x();
    for (QWidget* control :
         std::initializer_list<QWidget*>{cmdAdd, frPreview, cmdSave, cmdDone, lblSavedColours})
        belowViewBuilt_.emplace_back(control, control->geometry());
    BuildMenus();
    Connect();

    // As the window loads: the preview and the zoom picture in screen pixels, the bars beside
    // the picture with no room to move.
    pbxTilePreview->setFixedSize(TileWidth, TileHeight);
    pbxTilePreview->SetBackColour(ButtonFaceColour());
    pbxTilePreview->SetPictureSize(TileWidth, TileHeight);
    Picture2->SetBackColour(ButtonFaceColour());
    SizeZoomView(TileModule::ZoomViewColumns, TileModule::ZoomViewRows);
    ShowZoom();
}

QRect AssemblerPage::PictureArea() const
{
    return QRect(0, 0, Picture2->Width(), Picture2->Height());
}

void AssemblerPage::SizeZoomView(int columns, int rows)
{
    const int times = magnification_;
    Picture2->setFixedSize(columns * TileWidth * times, rows * TileHeight * times);
    Picture2->SetPictureSize(columns * TileWidth, rows * TileHeight);
    Picture2->SetMagnification(times);
    // The bars along the picture's foot and right side.
    HScroll1->setGeometry(HScroll1->x(), Picture2->y() + Picture2->height(), Picture2->width(),
                          HScroll1->height());
    VScroll1->setGeometry(Picture2->x() + Picture2->width(), Picture2->y(), VScroll1->width(),
                          Picture2->height());
    HScroll1->setPageStep(columns);
    VScroll1->setPageStep(rows);
}

void AssemblerPage::FrameResized(QSize extra)
{
    // Whole cells only: as many more as the frame has room for.
    room_ = QSize(TileModule::ZoomViewColumns + extra.width() / TileWidth,
                  TileModule::ZoomViewRows + extra.height() / TileHeight);
    const QSize grown((room_.width() - TileModule::ZoomViewColumns) * TileWidth,
                      (room_.height() - TileModule::ZoomViewRows) * TileHeight);
    frViewFrame->setGeometry(viewFrameBuilt_.adjusted(0, 0, grown.width(), grown.height()));
    // What lies under the view moves down with its foot.
    for (const auto& [control, place] : belowViewBuilt_)
        control->setGeometry(place.translated(0, grown.height()));
    FitZoomView();
}

void AssemblerPage::FitZoomView()
{
    // As many whole cells as the room holds at the magnification, one at least.
    const int columns = std::max(room_.width() / magnification_, 1);
    const int rows = std::max(room_.height() / magnification_, 1);
    if (columns == zoom_.ShownColumns && rows == zoom_.ShownRows &&
        Picture2->Magnification() == magnification_)
        return;
    SizeZoomView(columns, rows);
    zoom_.SetShown(Grid(), columns, rows);
    if (workshop_.Selected())
        zoom_.KeepInView(Grid(), *workshop_.Selected());
    ShowZoom();
}

void AssemblerPage::SetMagnification(int times)
{
    magnification_ = std::clamp(times, 1, 3);
    for (QAction* entry : {mnuZoom1, mnuZoom2, mnuZoom3})
        entry->setChecked(entry == (magnification_ == 1   ? mnuZoom1
                                    : magnification_ == 2 ? mnuZoom2
                                                          : mnuZoom3));
    FitZoomView();
    emit statusChanged();
}

void AssemblerPage::UpdateCellGrid()
{
    std::vector<QRect> cells;
    std::vector<QRect> free;
    if (mnuCellGrid->isChecked()) {
        // The cells the grid may hold; free ones are those a save writes blank and Add fills
        // first: after the last tile, in the columns the tileset has.
        for (int c = 0; c < zoom_.ShownColumns; ++c)
            for (int r = 0; r < zoom_.ShownRows; ++r) {
                const int column = zoom_.Offsets.ViewColumn + c;
                const int row = zoom_.Offsets.ViewRow + r;
                if (column >= TileModule::GridColumns || row >= Grid().Rows)
                    continue;
                const QRect cell(c * TileWidth, r * TileHeight, TileWidth, TileHeight);
                cells.push_back(cell);
                if (column * Grid().Rows + row >= Grid().TileCount() &&
                    column < Grid().SavedColumns())
                    free.push_back(cell);
            }
    }
    Picture2->SetCellGrid(std::move(cells), std::move(free));
}

AssemblerPage::~AssemblerPage() = default;

void AssemblerPage::BuildControls()
{
    QWidget* client = context_.Client;
    frame_ = MakeFrame("Assembler", client, Twips(3000, 480, 7095, 8055), "FrFrame(1)");
    frViewFrame = Named(new QGroupBox("Tileset Zoom View", frame_), "frViewFrame");
    frViewFrame->setGeometry(Twips(945, 570, 5175, 4815));
    Picture2 = Named(new PictureBox(frViewFrame), "Picture2");
    Picture2->setGeometry(Twips(240, 360, 4335, 3855));
    HScroll1 = Named(new QScrollBar(Qt::Horizontal, frViewFrame), "HScroll1");
    HScroll1->setGeometry(Twips(240, 4200, 4335, 375));
    VScroll1 = Named(new QScrollBar(Qt::Vertical, frViewFrame), "VScroll1");
    VScroll1->setGeometry(Twips(4560, 360, 375, 3855));
    for (QScrollBar* bar : {HScroll1, VScroll1})
        bar->setSingleStep(1);
    // The zoom view takes the focus for the arrows that move the selection.
    Picture2->setFocusPolicy(Qt::StrongFocus);
    Picture2->setAccessibleName("Tileset zoom view");
    Picture2->setAccessibleDescription(
        "The tileset's tiles; the arrow keys, Home and End choose one, Delete removes it");
    HScroll1->setAccessibleName("Zoom view column");
    VScroll1->setAccessibleName("Zoom view row");
    Picture2->installEventFilter(this);
    cmdAdd = MakeButton("Add to tileset", frame_, Twips(2985, 5610, 3135, 495), "cmdAdd");
    cmdAdd->setToolTip("Adds the currenlty previewed tile to the tileset");
    frPreview = Named(new QGroupBox("Preview Tile", frame_), "frPreview");
    frPreview->setGeometry(Twips(945, 5610, 1935, 1575));
    pbxTilePreview = Named(new PictureBox(frPreview), "pbxTilePreview");
    pbxTilePreview->setGeometry(Twips(240, 240, 1455, 1140));
    pbxTilePreview->setAccessibleName("Preview tile");
    pbxTilePreview->setAccessibleDescription("The tile Add to tileset adds");
    cmdSave = MakeButton("Save tileset", frame_, Twips(2985, 6210, 3135, 495), "cmdSave");
    cmdDone = MakeButton("Exit", frame_, Twips(2985, 6810, 3135, 495), "cmdDone");

    // Beside the zoom view: the key colour's swatch and value to its left, the line under it.
    QFont small = frame_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblKeyColour = Named(new QLabel(frame_), "lblKeyColour");
    lblKeyColour->setGeometry(Twips(270, 930, 390, 390));
    lblKeyColour->setAutoFillBackground(true);
    lblKeyColour->setFrameShape(QFrame::Box);
    lblKeyColour->setToolTip("The key colour, which marks transparent pixels");
    lblKeyColour->setAccessibleName("Key colour");
    lblKeyColourValue = Named(new QLabel(frame_), "lblKeyColourValue");
    // Two lines: what the swatch is, and its value.
    lblKeyColourValue->setGeometry(Twips(30, 1365, 900, 450));
    lblKeyColourValue->setAlignment(Qt::AlignCenter);
    lblKeyColourValue->setFont(small);
    lblSavedColours = Named(new QLabel(frame_), "lblSavedColours");
    lblSavedColours->setGeometry(Twips(945, 5385, 6000, 225));
    lblSavedColours->setFont(small);
    for (QLabel* label : {lblKeyColour, lblKeyColourValue, lblSavedColours})
        label->hide();
}

void AssemblerPage::BuildMenus()
{
    const MenuBarMenus& menus = context_.Menus;
    // File: "Open Tileset...", "Clear Tileset" and "Save Tileset", before the host's Exit.
    mnuOpen = Named(new QAction("&Open Tileset...", menus.File), "mnuOpen");
    mnuOpen->setShortcut(QKeySequence::Open);
    mnuSetClear = Named(new QAction("Clear &Tileset", menus.File), "mnuSetClear");
    mnuSetClear->setShortcut(QKeySequence("Ctrl+T"));
    mnuSave = Named(new QAction("S&ave Tileset", menus.File), "mnuSave");
    mnuSave->setShortcut(QKeySequence("Ctrl+S"));
    mnuSavePalette = Named(new QAction("Save &Palette As...", menus.File), "mnuSavePalette");
    menus.File->insertActions(menus.Exit, {mnuOpen, mnuSetClear, mnuSave, mnuSavePalette});

    // View: the zoom view's magnification and its cells, on this tab only.
    QMenu* view = menus.View;
    view->addSeparator();
    mnuZoom1 = MakeEntry(view, "Zoom View at &1 x", QKeySequence(Qt::CTRL | Qt::Key_1), "mnuZoom1");
    mnuZoom2 = MakeEntry(view, "Zoom View at &2 x", QKeySequence(Qt::CTRL | Qt::Key_2), "mnuZoom2");
    mnuZoom3 = MakeEntry(view, "Zoom View at &3 x", QKeySequence(Qt::CTRL | Qt::Key_3), "mnuZoom3");
    auto* zooms = new QActionGroup(this);
    for (QAction* entry : {mnuZoom1, mnuZoom2, mnuZoom3}) {
        entry->setCheckable(true);
        zooms->addAction(entry);
    }
    mnuZoom1->setChecked(true);
    mnuCellGrid = MakeEntry(view, "Show &Cells", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
                            "mnuCellGrid");
    mnuCellGrid->setCheckable(true);
    mnuTiling = MakeEntry(view, "Preview Ti&ling", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
                          "mnuTilingAssembler");

    // The Edit and Tile entries, as the workshop's table has them.
    const QMenu* last = nullptr;
    int group = 0;
    for (const TileModule::WorkshopCommand& row : TileModule::Workshop::Commands()) {
        QMenu* menu = std::string_view(row.Menu) == "Tile" ? menus.Tile : menus.Edit;
        if (menu == last && row.Group != group)
            menu->addSeparator();
        last = menu;
        group = row.Group;
        QList<QKeySequence> keys;
        for (const char* key : row.Shortcuts)
            keys.append(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
        QAction* entry = MakeEntry(menu, row.Text, {}, row.Name);
        entry->setCheckable(row.Checkable);
        entries_[row.Id] = entry;
        if (row.KeysInMenu) {
            entry->setShortcuts(keys);
        } else {
            // The keys on an entry of the window's own, out of the menus, that runs this one.
            auto* keysOnly = new QAction(context_.Window);
            keysOnly->setShortcuts(keys);
            context_.Window->addAction(keysOnly);
            connect(keysOnly, &QAction::triggered, entry, &QAction::trigger);
            keysOnly_[row.Id] = keysOnly;
        }
    }
}

void AssemblerPage::Connect()
{
    // Every entry's and button's command, run guarded.
    const std::pair<QAction*, std::function<void()>> entries[] = {
        {mnuOpen, [this] { OpenTilesetCommand(); }},
        {mnuSetClear, [this] { ClearTileset(); }},
        {mnuSave, [this] { SaveTileset(); }},
        {mnuSavePalette, [this] { SavePalette(); }},
    };
    for (const auto& entry : entries)
        connect(entry.first, &QAction::triggered, this,
                [this, command = entry.second] { Guarded(command); });
    const std::pair<QAction*, int> zooms[] = {{mnuZoom1, 1}, {mnuZoom2, 2}, {mnuZoom3, 3}};
    for (const auto& [entry, times] : zooms)
        connect(entry, &QAction::triggered, this,
                [this, times = times] { Guarded([this, times] { SetMagnification(times); }); });
    connect(mnuCellGrid, &QAction::triggered, this, [this] { UpdateCellGrid(); });
    connect(mnuTiling, &QAction::triggered, this, [this] { Guarded([this] { ShowTiling(); }); });
    for (const auto& [id, entry] : entries_)
        connect(entry, &QAction::triggered, this,
                [this, id = id] { Guarded([this, id] { RunCommand(id); }); });
    workshop_.SetListener([this](const TileModule::WorkshopNotice& notice) {
        WorkshopChanged(notice);
        UpdateWindows(notice);
    });
    const auto add = [this] { Guarded([this] { AddToTileset(); }); };
    connect(cmdAdd, &QPushButton::clicked, this, add);
    connect(pbxTilePreview, &PictureBox::doubleClicked, this, add);
    connect(cmdSave, &QPushButton::clicked, this, [this] { Guarded([this] { SaveTileset(); }); });
    connect(cmdDone, &QPushButton::clicked, this, &Page::exitRequested);
    connect(Picture2, &PictureBox::clicked, this, &AssemblerPage::ZoomClicked);
    connect(Picture2, &PictureBox::released, this, [this](QPoint from, QPoint to) {
        Picture2->SetLandingMark({});
        Guarded([&] { ZoomDragged(from, to); });
    });
    connect(Picture2, &PictureBox::dragging, this, &AssemblerPage::ShowLanding);
    connect(Picture2, &PictureBox::pointed, this, &AssemblerPage::ZoomPointed);
    connect(pbxTilePreview, &PictureBox::pointed, this, &AssemblerPage::PreviewPointed);
    for (PictureBox* box : {Picture2, pbxTilePreview})
        connect(box, &PictureBox::pointedAway, this, [this] { emit pointing({}); });
    for (QScrollBar* bar : {HScroll1, VScroll1})
        connect(bar, &QScrollBar::valueChanged, this, &AssemblerPage::BarMoved);
}

void AssemblerPage::RunCommand(TileModule::CommandId id)
{
    const TileModule::CommandResult result = workshop_.Run(id);
    if (result.Refused)
        ShowRefusal(*result.Refused, context_.Ui);
    using Window = TileModule::CommandResult::Window;
    switch (result.Opens) {
    case Window::Colours:
        ShowColoursReport();
        break;
    case Window::Duplicates:
        ShowDuplicates();
        break;
    case Window::PaletteFile:
        ChoosePalette();
        break;
    case Window::None:
        break;
    }
}

void AssemblerPage::ChoosePalette()
{
    const auto chosen =
        TileModule::AskForPalette(context_.File1.HostFolder(), context_.Files, context_.Ui);
    if (chosen)
        workshop_.UsePalette(chosen->Colours,
                             chosen->Path.substr(Platform::FileNameStart(chosen->Path)));
}

namespace {

QString Pixels(std::int64_t count)
{
    return count == 1 ? QString("1 pixel") : QString("%L1 pixels").arg(count);
}

} // namespace

void AssemblerPage::ShowColoursReport(bool bringUp)
{
    if (!coloursWindow_) {
        coloursWindow_ = new ReportWindow(context_.Window, "Colours", "frmColours");
        connect(coloursWindow_, &ReportWindow::tilesChosen, this, [this](std::vector<int> tiles) {
            Guarded([&] { workshop_.Select(tiles.front()); });
        });
    }
    if (Grid().Empty()) {
        coloursWindow_->Show("No tiles to save.", {});
    } else {
        const ImageData& saved = workshop_.SavedColours();
        const TileModule::ColourUse use = TileModule::ReportColours(saved, &Grid());
        const QString palette =
            workshop_.PaletteName().empty()
                ? QString("the first tile's palette")
                : "the palette of " + Browser::TextOfHostPath(workshop_.PaletteName());
        std::vector<ReportWindow::Line> lines;
        const auto& changes = workshop_.ChangesByTile();
        lines.push_back({changes.empty() ? QString("The save changes no tile.")
                                         : QString("What the save changes, the most first:"),
                         {},
                         true});
        for (const TileModule::TileChange& change : changes)
            lines.push_back(
                {QString::fromStdString(TileModule::DescribeChange(change)), {change.Tile}});
        if (!use.NotHeld.empty())
            lines.push_back({"Colours the palette does not hold exactly:", {}, true});
        for (const auto& strangers : use.NotHeld) {
            QString text = QString("tile %1 brings %2: ")
                               .arg(strangers.Tile + 1)
                               .arg(strangers.Colours.size() == 1
                                        ? QString("1 colour")
                                        : QString("%1 colours").arg(strangers.Colours.size()));
            // The first few, enough to know them by.
            const std::size_t shown = std::min<std::size_t>(strangers.Colours.size(), 6);
            for (std::size_t i = 0; i < shown; ++i)
                text += (i ? ", " : "") +
                        QString::fromStdString(TileModule::ColourText(strangers.Colours[i]));
            if (shown < strangers.Colours.size())
                text += ", ...";
            lines.push_back({text, {strangers.Tile}});
        }
        lines.push_back({"Pixels of each palette entry:", {}, true});
        for (int i = 0; i < PaletteEntries; ++i)
            if (const std::int64_t n = use.PixelsOfEntry[std::size_t(i)])
                lines.push_back({QString("entry %1 %2: %3")
                                     .arg(i)
                                     .arg(QString::fromStdString(TileModule::ColourText(
                                         Colour::FromQuad(saved.Palette[std::size_t(i)]).Value())))
                                     .arg(Pixels(n)),
                                 {}});
        coloursWindow_->Show(QString("The tileset uses %1 of the 256 entries of %2. %3")
                                 .arg(use.EntriesUsed)
                                 .arg(palette)
                                 .arg(QString::fromStdString(TileModule::DescribeSavedColours(
                                     workshop_.SavedColoursReport()))),
                             lines);
    }
    if (bringUp)
        ShowBeside(coloursWindow_, context_.Window);
}

void AssemblerPage::ShowDuplicates(bool bringUp)
{
    if (!duplicatesWindow_) {
        duplicatesWindow_ = new ReportWindow(context_.Window, "Duplicate Tiles", "frmDuplicates");
        connect(duplicatesWindow_, &ReportWindow::tilesChosen, this,
                [this](std::vector<int> tiles) {
                    Guarded([&] {
                        workshop_.SelectTiles({tiles.begin(), tiles.end()}, tiles.front());
                    });
                });
    }
    const std::vector<TileModule::Duplicate> found = workshop_.Duplicates();
    std::vector<ReportWindow::Line> lines;
    for (const TileModule::Duplicate& duplicate : found)
        lines.push_back({QString::fromStdString(TileModule::DescribeDuplicate(duplicate)),
                         {duplicate.Tile, duplicate.Original}});
    duplicatesWindow_->Show(
        found.empty() ? QString("No tile is the same as another, nor the same mirrored or flipped.")
        : found.size() == 1
            ? QString("1 tile is the same as another. A click selects both; nothing is removed.")
            : QString("%1 tiles are the same as another. A click selects both; nothing is removed.")
                  .arg(found.size()),
        lines);
    if (bringUp)
        ShowBeside(duplicatesWindow_, context_.Window);
}

void AssemblerPage::ShowTiling(bool bringUp)
{
    if (!tiling_)
        tiling_ = new TilingWindow(context_.Window, "frmTilingAssembler");
    const std::optional<int> selected = workshop_.Selected() ? workshop_.Selected()
                                        : Grid().Empty()     ? std::nullopt
                                                             : std::optional<int>(0);
    std::array<QImage, 9> around;
    QImage tile;
    QString about = "No tile in the tileset.";
    if (selected) {
        const int rows = Grid().Rows;
        const int column = *selected / rows;
        const int row = *selected % rows;
        for (int i = 0; i < 9; ++i) {
            const int c = column + i % 3 - 1;
            const int r = row + i / 3 - 1;
            const int index = c * rows + r;
            if (c >= 0 && r >= 0 && r < rows && index < Grid().TileCount())
                around[std::size_t(i)] = ToQImage(TileModule::TileOf(Grid(), index));
        }
        tile = around[4];
        about =
            QString("tile %1 (column %2, row %3)").arg(*selected + 1).arg(column + 1).arg(row + 1);
    }
    tiling_->Show(tile, around, about);
    if (bringUp)
        ShowBeside(tiling_, context_.Window);
}

void AssemblerPage::UpdateWindows(const TileModule::WorkshopNotice& notice)
{
    using What = TileModule::WorkshopNotice::What;
    if (tiling_ && tiling_->isVisible() && notice.Change != What::CurrentTile &&
        notice.Change != What::Saved)
        ShowTiling(false);
    if (notice.Change == What::Selection || notice.Change == What::CurrentTile ||
        notice.Change == What::Saved)
        return;
    if (coloursWindow_ && coloursWindow_->isVisible())
        ShowColoursReport(false);
    if (duplicatesWindow_ && duplicatesWindow_->isVisible() && notice.Change != What::View)
        ShowDuplicates(false);
}

void AssemblerPage::UpdateMarks()
{
    if (!workshop_.MarkingChangedPixels() || Grid().Empty()) {
        Picture2->SetMarks({});
        return;
    }
    const ImageData& saved = workshop_.SavedColours();
    const QRect area = PictureArea();
    QImage marks(area.size(), QImage::Format_ARGB32);
    marks.fill(Qt::transparent);
    for (int dc = 0; dc * TileWidth < area.width(); ++dc)
        for (int dr = 0; dr * TileHeight < area.height(); ++dr) {
            const int column = zoom_.Offsets.ViewColumn + dc;
            const int row = zoom_.Offsets.ViewRow + dr;
            const int index = column * Grid().Rows + row;
            if (row >= Grid().Rows || index >= Grid().TileCount())
                continue;
            const auto changed = TileModule::ChangedPixels(Grid(), saved, index);
            const int width = std::min(TileWidth, area.width() - dc * TileWidth);
            for (int y = 0; y < TileHeight && dr * TileHeight + y < area.height(); ++y) {
                auto* row =
                    reinterpret_cast<QRgb*>(marks.scanLine(dr * TileHeight + y)) + dc * TileWidth;
                const std::uint8_t* from = &changed[std::size_t(y) * TileWidth];
                for (int x = 0; x < width; ++x)
                    if (from[x])
                        row[x] = 0xFF000000u;
            }
        }
    Picture2->SetMarks(marks);
}

void AssemblerPage::WorkshopChanged(const TileModule::WorkshopNotice& notice)
{
    using What = TileModule::WorkshopNotice::What;
    switch (notice.Change) {
    case What::CurrentTile:
        ShowPicture(*pbxTilePreview, CurrentTile());
        return;
    case What::Selection: {
        // The view is drawn again only when keeping the selection in view moved it.
        const TileModule::ZoomPosition before = zoom_;
        if (workshop_.Selected())
            zoom_.KeepInView(Grid(), *workshop_.Selected());
        if (zoom_ != before)
            ShowZoom();
        else
            UpdateSelectionFrame();
        emit statusChanged();
        return;
    }
    case What::View:
        for (QLabel* label : {lblKeyColour, lblKeyColourValue, lblSavedColours})
            label->setVisible(workshop_.ShowingSavedColours());
        RedrawZoom();
        emit statusChanged();
        return;
    case What::Saved:
        emit statusChanged();
        return;
    case What::Edited:
        // The key-colour rule may have changed the current tile: its preview is repainted, not
        // drawn anew. The bars' ranges are what adding the grid's tiles sets; the view stays
        // where the user works, moved only so far as to show the selection.
        pbxTilePreview->Refresh();
        zoom_.SetRanges(Grid());
        fileEntriesEnabled_ = !Grid().Empty();
        if (workshop_.Selected())
            zoom_.KeepInView(Grid(), *workshop_.Selected());
        break;
    case What::Added:
        // As adding leaves them: the bars and the view on the last tile.
        pbxTilePreview->Refresh();
        if (Grid().Empty())
            return;
        ShowGrid();
        break;
    case What::Opened:
        // An opened tileset is seen from its first tile.
        ShowGrid();
        zoom_.SetHorizontal(Grid(), 0);
        zoom_.SetVertical(Grid(), 0);
        zoom_.Offsets = {};
        break;
    case What::Cleared:
        pbxTilePreview->SetBackColour(ButtonFaceColour());
        pbxTilePreview->Clear();
        pbxTilePreview->Refresh();
        fileEntriesEnabled_ = false;
        zoom_.Reset();
        break;
    }
    ShowZoom();
    emit statusChanged();
}

bool AssemblerPage::Lists(const TileModule::BitmapHeaderInfo& header) const
{
    return TabListsFile(Tab::Assembler, header);
}

std::vector<QWidget*> AssemblerPage::DropTargets() const
{
    return {Picture2, pbxTilePreview};
}

std::vector<QMenu*> AssemblerPage::Menus() const
{
    return {context_.Menus.Edit, context_.Menus.Tile, context_.Menus.View};
}

void AssemblerPage::Recall(const Settings& settings)
{
    mnuCellGrid->setChecked(settings.Flag("Assembler/Cells", false));
    SetMagnification(settings.Number("Assembler/Zoom", 1, 3, 1));
    UpdateCellGrid();
}

void AssemblerPage::Remember(Settings& settings) const
{
    settings.SetNumber("Assembler/Zoom", magnification_);
    settings.SetFlag("Assembler/Cells", mnuCellGrid->isChecked());
}

void AssemblerPage::TabSelected(Tab shown)
{
    // File's entries are the Assembler's: on the Ripper's tab they are off, and the Viewer's
    // tab leaves them as the tab before left them.
    onOwnTab_ = shown == Tab::Assembler;
    if (shown == Tab::Assembler) {
        fileEntriesEnabled_ = !Grid().Empty();
        workshop_.SetEffectsOn(CurrentTile().BitCount != 0);
    } else if (shown == Tab::Ripper) {
        fileEntriesEnabled_ = false;
    }
}

QString AssemblerPage::StatusText() const
{
    const std::string& path = workshop_.TilesetPath();
    QString text = path.empty()
                       ? QString("new tileset")
                       : Browser::TextOfHostPath(path.substr(Platform::FileNameStart(path)));
    if (workshop_.Document().IsModified())
        text += " *";
    const int count = Grid().TileCount();
    text += count == 1 ? QString(" \u00b7 1 tile") : QString(" \u00b7 %1 tiles").arg(count);
    if (workshop_.Selection().size() > 1)
        text += QString(" \u00b7 %1 tiles selected").arg(workshop_.Selection().size());
    if (const std::optional<int> selected = workshop_.Selected())
        text += QString(" \u00b7 tile %1 (column %2, row %3)")
                    .arg(*selected + 1)
                    .arg(*selected / Grid().Rows + 1)
                    .arg(*selected % Grid().Rows + 1);
    if (magnification_ > 1)
        text += QString(" \u00b7 zoom %1 x").arg(magnification_);
    if (!workshop_.PaletteName().empty())
        text += " \u00b7 palette " + Browser::TextOfHostPath(workshop_.PaletteName());
    if (workshop_.ShowingSavedColours() && !lblSavedColours->text().isEmpty())
        text += " \u00b7 " + lblSavedColours->text();
    return text;
}

void AssemblerPage::ZoomPointed(QPoint at)
{
    const int column = zoom_.Offsets.ViewColumn + at.x() / TileWidth;
    const int row = zoom_.Offsets.ViewRow + at.y() / TileHeight;
    const int index = column * Grid().Rows + row;
    if (Grid().Empty() || row >= Grid().Rows || index >= Grid().TileCount()) {
        emit pointing({});
        return;
    }
    const ImageData& tile = Grid().TileGrid[std::size_t(column)].Tiles[std::size_t(row)];
    emit pointing(QString("tile %1 \u00b7 ").arg(index + 1) +
                  PixelText(ToQImage(tile), at.x() % TileWidth, at.y() % TileHeight));
}

void AssemblerPage::PreviewPointed(QPoint at)
{
    emit pointing(PixelText(ToQImage(CurrentTile()), at.x(), at.y()));
}

void AssemblerPage::UpdateActions()
{
    for (QAction* entry : {mnuZoom1, mnuZoom2, mnuZoom3, mnuCellGrid, mnuTiling}) {
        entry->setVisible(onOwnTab_);
        entry->setEnabled(onOwnTab_);
    }
    mnuOpen->setVisible(onOwnTab_);
    mnuSavePalette->setVisible(onOwnTab_);
    mnuSavePalette->setEnabled(!Grid().Empty());
    mnuSave->setEnabled(fileEntriesEnabled_);
    mnuSetClear->setEnabled(fileEntriesEnabled_);
    // The Edit and Tile entries by the table's rules.
    for (const auto& [id, entry] : entries_) {
        entry->setEnabled(workshop_.Enabled(id));
        entry->setText(QString::fromStdString(workshop_.MenuText(id)));
        if (entry->isCheckable())
            entry->setChecked(workshop_.Checked(id));
    }
    // Keys beside their entries work while the entries' menu is shown: on this tab.
    for (const auto& [id, keys] : keysOnly_)
        keys->setEnabled(onOwnTab_ && entries_[id]->isEnabled());
}

// ---- The current tile

void AssemblerPage::FileChosen(const std::string& path)
{
    const Platform::StepRunner guarded =
        Errors::PolicyRunner(Errors::ReportVariant::BareWords, context_.Ui);
    // Read over the current tile, as the reader leaves it however far it got.
    ImageData tile = CurrentTile();
    std::string tilePath = workshop_.CurrentTilePath();
    std::optional<Refusal> gap = workshop_.CurrentTileGap();
    guarded([&] {
        const auto result = modFileBMP::ReadBitmap(path, tile, context_.Files, guarded);
        ShowReadRefusal(result, path, context_.Ui);
        if (result.Read()) // a tile with gaps is shown, but never added
            gap = result.Refused;
        tilePath = path;
    });
    workshop_.LoadCurrentTile(std::move(tile), tilePath, gap);
}

void AssemblerPage::NodeClicked()
{
    workshop_.ForgetCurrentTile();
}

// ---- Add, Clear, Save

void AssemblerPage::AddToTileset()
{
    // Several files selected: all of them, in the list's order, as one step.
    if (const std::vector<std::string> several = context_.File1.SelectedPaths();
        several.size() > 1) {
        AddFiles(several, workshop_.CurrentTilePath());
        workshop_.MarkModified();
        return;
    }
    // Nothing to add from an empty list, or before any tile was loaded.
    if (context_.File1.VisibleCount() == 0 || !workshop_.TileLoaded()) {
        workshop_.MarkModified();
        return;
    }
    if (const auto refusal = workshop_.AddCurrentTile())
        ShowRefusal(*refusal, context_.Ui);
}

void AssemblerPage::ClearTileset()
{
    workshop_.Clear();
    emit gridCleared();
}

void AssemblerPage::SavePalette()
{
    if (Grid().Empty())
        return;
    // The palette the tileset is saved on: the first tile's, or the one chosen.
    const auto first = TileModule::SavedPalette(Grid());
    TileModule::SavePaletteAs(first.Palette, first.FillIndex, context_.File1.HostFolder(),
                              context_.Files, context_.Ui);
}

bool AssemblerPage::SaveTileset()
{
    // The zoom view is hidden while the grid is composed: shown again however the save ends.
    struct ShowAgain
    {
        PictureBox* picture;
        ~ShowAgain() { picture->show(); }
    } showAgain{Picture2};
    std::string writtenTo;
    const TileModule::SaveServices services{
        context_.Files,           context_.Ui,      context_.Status, *Picture2,
        [this] { RedrawZoom(); }, &context_.Status, &writtenTo};
    if (TileModule::SaveTileset(Grid(), context_.File1.HostFolder(), services) ==
        TileModule::SaveOutcome::NotWritten)
        return false;
    workshop_.MarkSaved(writtenTo);
    if (!writtenTo.empty())
        emit tilesetFiled(writtenTo);
    return true;
}

bool AssemblerPage::OfferToSave(const std::string& question)
{
    if (!workshop_.Document().IsModified())
        return true;
    const auto answer =
        context_.Ui.ShowMessage(question, Platform::ProgramInfo::Title,
                                Platform::Buttons::YesNoCancel, Platform::Icon::None);
    if (answer == Platform::Answer::Yes)
        return SaveTileset();
    return answer == Platform::Answer::No;
}

// ---- The workshop

bool AssemblerPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture2 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Up and down walk the grid's order, left and right move a column; with Shift the
        // selection reaches out that way.
        const int step = key->key() == Qt::Key_Up      ? -1
                         : key->key() == Qt::Key_Down  ? 1
                         : key->key() == Qt::Key_Left  ? -Grid().Rows
                         : key->key() == Qt::Key_Right ? Grid().Rows
                                                       : 0;
        const bool shift = key->modifiers() == Qt::ShiftModifier;
        if (shift && step != 0) {
            workshop_.MoveSelection(step, true);
            emit actionsChanged();
            return true;
        }
        if (key->modifiers() == Qt::NoModifier) {
            if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
                if (!Grid().Empty())
                    workshop_.Select(key->key() == Qt::Key_Home ? 0 : Grid().TileCount() - 1);
                emit actionsChanged();
                return true;
            }
            if (step != 0) {
                workshop_.MoveSelection(step);
                emit actionsChanged();
                return true;
            }
        }
    }
    if (watched == Picture2 && event->type() == QEvent::Wheel &&
        (static_cast<QWheelEvent*>(event)->modifiers() & Qt::ControlModifier)) {
        // Ctrl and the wheel: a notch away magnifies, a notch back shows more.
        const int turn = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (turn != 0)
            SetMagnification(magnification_ + (turn > 0 ? 1 : -1));
        return true;
    }
    if (watched == Picture2 && event->type() == QEvent::Wheel) {
        // The wheel scrolls the view through the bars, a tile a notch; with Shift, sideways.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint turn = wheel->angleDelta();
        const bool sideways = turn.x() != 0 || (wheel->modifiers() & Qt::ShiftModifier);
        const int delta = turn.x() != 0 ? turn.x() : turn.y();
        // A fine wheel or a touchpad turns less than a notch at a time: a tile all the same.
        const int notches = delta / 120 != 0 ? -delta / 120 : (delta > 0 ? -1 : 1);
        if (delta == 0)
            return true;
        QScrollBar* bar = sideways ? HScroll1 : VScroll1;
        bar->setValue(bar->value() + notches);
        return true;
    }
    return Page::eventFilter(watched, event);
}

std::optional<int> AssemblerPage::TileUnder(QPoint at) const
{
    const TileModule::ViewOffsets& view = zoom_.Offsets;
    return TileModule::TileAt(Grid(), view.ViewColumn + at.x() / TileWidth,
                              view.ViewRow + at.y() / TileHeight);
}

void AssemblerPage::ZoomClicked(QPoint at)
{
    // Only a cell that holds a tile can be selected. Shift reaches out to it, Ctrl adds it or
    // takes it out; a plain press on a tile of several selected keeps them for a drag, and
    // selects it alone only when let go without one.
    collapseTo_.reset();
    const auto index = TileUnder(at);
    if (index) {
        const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
        if (keys & Qt::ShiftModifier)
            workshop_.ExtendSelectionTo(*index);
        else if (keys & Qt::ControlModifier)
            workshop_.ToggleInSelection(*index);
        else if (workshop_.Selection().size() > 1 && workshop_.Selection().contains(*index))
            collapseTo_ = index;
        else
            workshop_.Select(*index);
    }
    emit actionsChanged();
}

std::optional<std::pair<int, int>> AssemblerPage::DragMove(QPoint from, QPoint to) const
{
    if (!PictureArea().contains(to))
        return std::nullopt;
    const auto source = TileUnder(from);
    if (!source)
        return std::nullopt;
    // A cell with no tile, free or past the grid, takes the tile to the end.
    const int target = TileUnder(to).value_or(Grid().TileCount() - 1);
    if (target == *source)
        return std::nullopt;
    return std::pair{*source, target};
}

void AssemblerPage::ShowLanding(QPoint from, QPoint to)
{
    const auto move = DragMove(from, to);
    if (!move) {
        Picture2->SetLandingMark({});
        return;
    }
    const int target = move->second;
    const int x = (target / Grid().Rows - zoom_.Offsets.ViewColumn) * TileWidth;
    const int y = (target % Grid().Rows - zoom_.Offsets.ViewRow) * TileHeight;
    Picture2->SetLandingMark(QRect(x, y, TileWidth, TileHeight).intersected(PictureArea()));
}

void AssemblerPage::ZoomDragged(QPoint from, QPoint to)
{
    const std::optional<int> collapse = std::exchange(collapseTo_, std::nullopt);
    const auto move = DragMove(from, to);
    if (!move) {
        if (collapse)
            workshop_.Select(*collapse);
        emit actionsChanged();
        return;
    }
    const auto [source, target] = *move;
    if (workshop_.Selection().size() > 1 && workshop_.Selection().contains(source))
        // The selected tiles go together: before the tile dropped on, or after it when they
        // come from before it, as one tile dragged would.
        workshop_.MoveSelectionTo(target > source ? target + 1 : target);
    else
        workshop_.MoveTileTo(source, target);
    emit actionsChanged();
}

void AssemblerPage::ShowGrid()
{
    if (Grid().Empty())
        zoom_.Reset(); // as Clear leaves them, the view's background kept from the history
    else
        zoom_.ShowLastTile(Grid());
    fileEntriesEnabled_ = !Grid().Empty();
}

void AssemblerPage::ShowZoom()
{
    // The bars take the position's settings; their own change handlers are not asked, as the
    // position has applied its rules already.
    for (auto [bar, setting] :
         {std::pair{HScroll1, zoom_.Horizontal}, {VScroll1, zoom_.Vertical}}) {
        const QSignalBlocker quiet(bar);
        bar->setMaximum(setting.Maximum);
        bar->setValue(setting.Value);
    }
    RedrawZoom();
    UpdateSelectionFrame();
}

void AssemblerPage::BarMoved()
{
    // Both bars are asked: only the one the user moved has a new value.
    const bool across = zoom_.ScrollHorizontal(Grid(), HScroll1->value());
    const bool down = zoom_.ScrollVertical(Grid(), VScroll1->value());
    if (zoom_.Horizontal.Value != HScroll1->value() || zoom_.Vertical.Value != VScroll1->value()) {
        // A bar put back to the view: the thumb goes back too.
        ShowZoom();
        return;
    }
    if (across || down)
        RedrawZoom();
    UpdateSelectionFrame();
}

void AssemblerPage::RedrawZoom()
{
    UpdateCellGrid();
    Picture2->SetBackColour(Grid().ZoomBackground.value_or(ButtonFaceColour()));
    if (!workshop_.ShowingSavedColours()) {
        // The offsets 0 to 3 each way at 3 x 3, the last beyond the picture.
        TileModule::UpdateViewPBX(Grid(), zoom_.Offsets, *Picture2, zoom_.ShownColumns,
                                  zoom_.ShownRows);
        UpdateMarks();
        return;
    }
    // The colours are composed once per change of the grid, not per redraw.
    const ImageData& saved = workshop_.SavedColours();
    if (Grid().Empty()) {
        lblSavedColours->setText("No tiles to save.");
    } else {
        lblSavedColours->setText(QString::fromStdString(
            TileModule::DescribeSavedColours(workshop_.SavedColoursReport())));
        // The line is cut at the frame's edge: read whole in its tip and the status line.
        lblSavedColours->setToolTip(lblSavedColours->text());
        lblKeyColourValue->setText("key colour\n" + QString::fromStdString(Hex(Grid().KeyColour)));
        QPalette swatch = lblKeyColour->palette();
        swatch.setColor(QPalette::Window, QColor(ToRgb(Grid().KeyColour)));
        lblKeyColour->setPalette(swatch);
    }
    TileModule::DrawSavedColours(Grid(), zoom_.Offsets, saved, *Picture2);
    UpdateMarks();
}

void AssemblerPage::UpdateSelectionFrame()
{
    const std::optional<int> selected = workshop_.Selected();
    std::vector<QRect> chosen;
    if (workshop_.Selection().size() > 1)
        for (const int index : workshop_.Selection()) {
            const QRect cell((index / Grid().Rows - zoom_.Offsets.ViewColumn) * TileWidth,
                             (index % Grid().Rows - zoom_.Offsets.ViewRow) * TileHeight, TileWidth,
                             TileHeight);
            if (cell.intersects(PictureArea()))
                chosen.push_back(cell.intersected(PictureArea()));
        }
    Picture2->SetChosenAreas(std::move(chosen));
    if (!selected) {
        Picture2->SetFrame({});
        return;
    }
    const int x = (*selected / Grid().Rows - zoom_.Offsets.ViewColumn) * TileWidth;
    const int y = (*selected % Grid().Rows - zoom_.Offsets.ViewRow) * TileHeight;
    Picture2->SetFrame(QRect(x, y, TileWidth, TileHeight).intersected(PictureArea()));
}

void AssemblerPage::OpenIntoGrid(const ImageData& picture, const std::string& path)
{
    const TileModule::OpenedTileset opened = TileModule::OpenTileset(picture);
    if (opened.Refused) {
        ShowRefusal(*opened.Refused, context_.Ui, path);
        return;
    }
    if (!OfferToSave("Save the tiles of this tileset before another one takes their place?"))
        return;
    workshop_.Open(opened, path);
    emit tilesetOpened();
    emit tilesetFiled(path);
}

void AssemblerPage::OpenTilesetCommand()
{
    const std::string path =
        context_.Ui.AskOpenFileName(context_.File1.HostFolder(), Platform::OpenFor::Tileset);
    if (!path.empty())
        OpenTilesetFile(path);
}

void AssemblerPage::OpenTilesetFile(const std::string& path)
{
    ImageData picture;
    modFileBMP::ReadResult result{modFileBMP::ReadOutcome::NotOpened, std::nullopt};
    // A failure the dialog does not know is told with its description ("Access denied").
    Errors::RunGuardedStep(
        [&] {
            result = modFileBMP::ReadBitmap(path, picture, context_.Files, Platform::RunStraight);
        },
        Errors::ReportVariant::Description, context_.Ui);
    ShowReadRefusal(result, path, context_.Ui);
    if (result.Read())
        OpenIntoGrid(picture, path);
}

void AssemblerPage::FilesDropped(QWidget* target, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    if (target == pbxTilePreview) {
        // The first file loads as a click on it in the list would.
        ImageData tile = CurrentTile();
        if (!DroppedFileRead(paths.front(), true, tile, context_.Files, context_.Ui,
                             paths.front() + " is not a 96 x 72 tile of 8 or 24 bits per pixel."))
            return;
        workshop_.LoadCurrentTile(std::move(tile), paths.front());
        return;
    }
    // Onto the zoom view: each tile added in the order given, as "Add to tileset" adds it, the
    // current tile left as it is.
    AddFiles(paths);
}

void AssemblerPage::FilesDroppedAt(QWidget* target, const std::vector<std::string>& paths,
                                   QPoint at)
{
    if (target != Picture2 || paths.empty()) {
        FilesDropped(target, paths);
        return;
    }
    AddFiles(paths, {}, TileUnder(QPoint(at.x() / magnification_, at.y() / magnification_)));
}

void AssemblerPage::AddFiles(const std::vector<std::string>& paths, const std::string& previewed,
                             std::optional<int> before)
{
    std::vector<std::string> skipped;
    std::vector<ImageData> tiles;
    for (const std::string& path : paths) {
        ImageData tile;
        std::optional<Refusal> refused;
        if (!previewed.empty() && path == previewed && !workshop_.CurrentTileGap() &&
            TileModule::IsTile(CurrentTile()))
            tiles.push_back(CurrentTile());
        else if (ReadAsListed(path, true, tile, context_.Files, &refused))
            tiles.push_back(std::move(tile));
        else
            skipped.push_back(refused ? path + " (it cannot be read: " + refused->Reason + ")"
                                      : path);
    }
    const std::size_t wanted = tiles.size();
    const std::size_t placed = before ? workshop_.InsertTiles(*before, std::move(tiles))
                                      : workshop_.AddTiles(std::move(tiles));
    if (placed < wanted)
        context_.Ui.ShowMessage(TileModule::GridFullText, TileModule::GridFullTitle,
                                Platform::Buttons::Ok, Platform::Icon::None);
    if (!skipped.empty()) {
        std::string text = "These files are not 96 x 72 tiles of 8 or 24 bits and were not added:";
        for (const std::string& path : skipped)
            text += "\n" + path;
        Tell(text, Platform::Icon::Exclamation);
    }
}
