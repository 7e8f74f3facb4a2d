#include "app/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QShortcut>
#include <cmath>

#include "app/twips.h"
#include "assembler/tile_grid.h"
#include "assembler/zoom_view.h"
#include "platform/program_info.h"

namespace {

constexpr int WindowWidthTwips = 10230;
constexpr int WindowHeightTwips = 8670;

// Gives `object` its name, so tests and the accessibility tools find it.
template<typename T> T* Named(T* object, const char* name)
{
    object->setObjectName(name);
    return object;
}

} // namespace

Form1::Form1(Platform::FileSystem& files, Platform::Drives& drives, Platform::UserInterface& ui,
             double twipsPerPixel)
    : files_(files), ui_(ui), twipsPerPixel_(twipsPerPixel)
{
    setObjectName("Form1");
    setWindowTitle("Quorvant - eat 'em up, yum!");
    setFixedSize(Px(WindowWidthTwips), Px(WindowHeightTwips)); // the width the tab strip takes
    BuildControls();
    BuildMenus();
    // The sizes are those of the area below the menu bar: the window is that and the bar.
    setFixedSize(Px(WindowWidthTwips), Px(WindowHeightTwips) + menuBar()->sizeHint().height());
    frmStatus = std::make_unique<FrmStatus>(this, twipsPerPixel_);
    ripBar_ = std::make_unique<ProgressBarDisplay>(*pbProgress);
    file1_ = std::make_unique<FileList>(*lstFiles, files_);
    // The tab is read afresh for every file the list probes.
    file1_->SetFilter([this](const TileModule::BitmapHeaderInfo& header) {
        return TabListsFile(SelectedTab(), header);
    });
    tree_ = std::make_unique<DriveTree>(*DirTree, drives, files_, ui_, *file1_);
    Connect();
    BuildWorkshop(); // after Connect: its reactions to the bars follow their handlers
    Load();
}

Form1::~Form1() = default;

int Form1::Px(int twips) const
{
    return TwipsToPixels(twips, twipsPerPixel_);
}

QRect Form1::Twips(int left, int top, int width, int height) const
{
    return TwipsRect(left, top, width, height, twipsPerPixel_);
}

void Form1::BuildControls()
{
    // The window's own background is the application-workspace colour; the controls keep the
    // usual colours.
    auto* client = new QWidget(this);
    client->setObjectName("client");
    QPalette workspace = QApplication::palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    client->setPalette(workspace);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    tsTabStrip = Named(new QTabBar(client), "tsTabStrip");
    const struct
    {
        const char* caption;
        const char* key;
        const char* tip;
    } tabs[] = {{"Tileset Assembler", "assembler", "Assemble a tileset from individual tiles"},
                {"Tileset Ripper", "ripper", "Rip individual tiles from an existing tileset"},
                {"Tileset Viewer", "viewer", "View tilesets"}};
    for (const auto& tab : tabs) {
        const int index = tsTabStrip->addTab(tab.caption);
        tsTabStrip->setTabData(index, QString(tab.key));
        tsTabStrip->setTabToolTip(index, tab.tip);
    }
    tsTabStrip->setGeometry(0, 0, width(), tsTabStrip->sizeHint().height());

    tsTabStrip->setPalette(QApplication::palette());
    auto frame = [&](const char* caption, QRect place, const char* name) {
        auto* box = Named(new QGroupBox(caption, client), name);
        box->setGeometry(place);
        box->setPalette(QApplication::palette());
        box->setAutoFillBackground(true);
        return box;
    };
    auto button = [&](const char* caption, QWidget* in, QRect place, const char* name) {
        auto* b = Named(new QPushButton(caption, in), name);
        b->setGeometry(place);
        return b;
    };

    // Files
    FrFrame[0] = frame("Files", Twips(120, 600, 2775, 7935), "FrFrame(0)");
    cmdTreeReset =
        button("Reset Directory Tree", FrFrame[0], Twips(240, 240, 2295, 375), "cmdTreeReset");
    DirTree = Named(new QTreeWidget(FrFrame[0]), "DirTree");
    DirTree->setGeometry(Twips(120, 720, 2565, 3855));
    DirTree->setHeaderHidden(true);
    lstFiles = Named(new QListWidget(FrFrame[0]), "lstFiles");
    lstFiles->setGeometry(Twips(120, 4680, 2565, 3180));

    // Assembler
    FrFrame[1] = frame("Assembler", Twips(3000, 480, 7095, 8055), "FrFrame(1)");
    frViewFrame = Named(new QGroupBox("Tileset Zoom View", FrFrame[1]), "frViewFrame");
    frViewFrame->setGeometry(Twips(945, 570, 5175, 4815));
    Picture2 = Named(new PictureBox(frViewFrame), "Picture2");
    Picture2->setGeometry(Twips(240, 360, 4335, 3855));
    HScroll1 = Named(new QScrollBar(Qt::Horizontal, frViewFrame), "HScroll1");
    HScroll1->setGeometry(Twips(240, 4200, 4335, 375));
    VScroll1 = Named(new QScrollBar(Qt::Vertical, frViewFrame), "VScroll1");
    VScroll1->setGeometry(Twips(4560, 360, 375, 3855));
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setSingleStep(1);
        bar->setPageStep(3);
    }
    cmdAdd = button("Add to tileset", FrFrame[1], Twips(2985, 5610, 3135, 495), "cmdAdd");
    cmdAdd->setToolTip("Adds the currenlty previewed tile to the tileset");
    frPreview = Named(new QGroupBox("Preview Tile", FrFrame[1]), "frPreview");
    frPreview->setGeometry(Twips(945, 5610, 1935, 1575));
    pbxTilePreview = Named(new PictureBox(frPreview), "pbxTilePreview");
    pbxTilePreview->setGeometry(Twips(240, 240, 1455, 1140));
    cmdSave = button("Save tileset", FrFrame[1], Twips(2985, 6210, 3135, 495), "cmdSave");
    cmdDone = button("Exit", FrFrame[1], Twips(2985, 6810, 3135, 495), "cmdDone");

    // Ripper
    FrFrame[2] = frame("Ripper", Twips(8880, 7680, 1215, 855), "FrFrame(2)");
    pbProgress = Named(new QProgressBar(FrFrame[2]), "pbProgress");
    pbProgress->setGeometry(Twips(465, 480, 5895, 495));
    pbProgress->setToolTip("Ripping and saving tiles...");
    pbProgress->hide();
    pbxSetPreview = Named(new PictureBox(FrFrame[2]), "pbxSetPreview");
    pbxSetPreview->setGeometry(Twips(600, 1080, 5775, 5295));
    pbxSetPreview->SetPictureSize(Px(5775), Px(5295));
    cmdRip =
        button("\"Rip that sucker to pieces!\"", FrFrame[2], Twips(225, 6885, 3135, 495), "cmdRip");
    cmdDoneRip = button("Exit", FrFrame[2], Twips(3360, 6885, 3135, 495), "cmdDoneRip");
    FrFrame[2]->hide();

    // Viewer
    FrFrame[3] = frame("Tileset Viewer", Twips(8880, 6960, 1215, 735), "FrFrame(3)");
    imgViewer = Named(new QLabel(FrFrame[3]), "imgViewer");
    imgViewer->setGeometry(Twips(480, 480, 5175, 6375));
    imgViewer->setScaledContents(true);
    imgViewer->setFrameShape(QFrame::Box);
    FrFrame[3]->hide();
}

void Form1::BuildMenus()
{
    auto entry = [](QMenu* menu, const char* caption, const char* shortcut, const char* name) {
        QAction* action = Named(menu->addAction(caption), name);
        if (shortcut)
            action->setShortcut(QKeySequence(shortcut));
        return action;
    };
    // Each menu opens with Alt and its letter. Tileset takes S: a hidden menu keeps its letter,
    // and two menus on one letter would leave the letter opening neither.
    mnuFile = Named(menuBar()->addMenu("&File"), "mnuFile");
    mnuSetClear = entry(mnuFile, "Clear &Tileset", "Ctrl+T", "mnuSetClear");
    mnuSave = entry(mnuFile, "S&ave Tileset", "Ctrl+S", "mnuSave");
    mnuExit = entry(mnuFile, "&Exit", "Ctrl+E", "mnuExit");
    mnuTile = Named(menuBar()->addMenu("&Tile Effects"), "mnuTile");
    mnuFlip = entry(mnuTile, "Flip Tile", nullptr, "mnuFlip");
    mnuMirror = entry(mnuTile, "Mirror Image", nullptr, "mnuMirror");
    mnuNegative = entry(mnuTile, "Negative", nullptr, "mnuNegative");
    mnuTileset = Named(menuBar()->addMenu("Tile&set"), "mnuTileset");
    mnuRip = entry(mnuTileset, "Rip tiles", nullptr, "mnuRip");
    mnuRip->setEnabled(false);
    mnuHelp = Named(menuBar()->addMenu("&Help"), "mnuHelp");
    mnuAbout = entry(mnuHelp, "A&bout", "Ctrl+B", "mnuAbout");
    mnuNotes = entry(mnuHelp, "&Notes", "Ctrl+N", "mnuNotes");
}

void Form1::Connect()
{
    // A click, the wheel or the arrow keys may change the tab; a click on the selected tab runs
    // the selection again.
    connect(tsTabStrip, &QTabBar::currentChanged, this, [this](int) { RunTabSelection(); });
    connect(tsTabStrip, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == tsTabStrip->currentIndex())
            RunTabSelection();
    });
    connect(HScroll1, &QScrollBar::valueChanged, this,
            [this](int value) { TileModule::HScrollChanged(assembler_, value, *Picture2); });
    connect(VScroll1, &QScrollBar::valueChanged, this,
            [this](int value) { TileModule::VScrollChanged(assembler_, value, *Picture2); });
    auto run = [this](void (Form1::*command)()) { return [this, command] { Guarded(command); }; };
    connect(cmdAdd, &QPushButton::clicked, this, run(&Form1::AddToTileset));
    connect(pbxTilePreview, &PictureBox::doubleClicked, this, run(&Form1::AddToTileset));
    connect(cmdSave, &QPushButton::clicked, this, run(&Form1::SaveTilesetCommand));
    connect(cmdDone, &QPushButton::clicked, this, run(&Form1::ExitProgram));
    connect(cmdRip, &QPushButton::clicked, this, run(&Form1::RipTilesetCommand));
    connect(cmdDoneRip, &QPushButton::clicked, this, run(&Form1::ExitProgram));
    connect(mnuSetClear, &QAction::triggered, this, run(&Form1::ClearTileset));
    connect(mnuSave, &QAction::triggered, this, run(&Form1::SaveTilesetCommand));
    connect(mnuExit, &QAction::triggered, this, run(&Form1::ExitProgram));
    connect(mnuFlip, &QAction::triggered, this, run(&Form1::FlipTile));
    connect(mnuMirror, &QAction::triggered, this, run(&Form1::MirrorTile));
    connect(mnuNegative, &QAction::triggered, this, run(&Form1::NegativeTile));
    connect(mnuRip, &QAction::triggered, this, run(&Form1::RipTilesetCommand));
    connect(cmdTreeReset, &QPushButton::clicked, this, [this] { tree_->Rebuild(); });
    connect(file1_.get(), &FileList::fileClicked, this, [this] { Guarded(&Form1::FileClick); });
    connect(tree_.get(), &DriveTree::nodeClicked, this, &Form1::NodeClicked);
    // F10 opens the first menu, as on the desktops the program's users come from.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(mnuFile->menuAction()); });
    connect(mnuAbout, &QAction::triggered, this, &Form1::aboutRequested);
    connect(mnuNotes, &QAction::triggered, this, &Form1::notesRequested);
}

void Form1::Guarded(void (Form1::*command)())
{
    try {
        (this->*command)();
    } catch (const std::exception& failure) {
        // Broad on purpose: this is the last stop before Qt's event loop, which must never see
        // an exception; the user hears of it instead.
        ui_.SetWaitPointer(false);
        Picture2->show();
        ui_.ShowMessage(std::string("That did not work: ") + failure.what(),
                        Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                        Platform::Icon::Exclamation);
    }
}

void Form1::Load()
{
    pbxTilePreview->setFixedSize(TileWidth, TileHeight);
    pbxTilePreview->SetBackColour(ButtonFaceColour());
    pbxTilePreview->SetPictureSize(TileWidth, TileHeight);

    Picture2->setFixedSize(TileModule::ZoomViewColumns * TileWidth,
                           TileModule::ZoomViewRows * TileHeight);
    Picture2->SetBackColour(ButtonFaceColour());
    Picture2->SetPictureSize(TileModule::ZoomViewColumns * TileWidth,
                             TileModule::ZoomViewRows * TileHeight);

    HScroll1->setGeometry(HScroll1->x(), Picture2->y() + Picture2->height(), Picture2->width(),
                          HScroll1->height());
    HScroll1->setRange(0, 0);
    VScroll1->setGeometry(VScroll1->x(), Picture2->y(), VScroll1->width(), Picture2->height());
    VScroll1->setRange(0, 0);

    imgViewer->resize(Px(1165), Px(685)); // the Viewer frame's design size less 50 twips

    tree_->BuildDriveTree();
    assembler_.ViewColumn = 0;
    assembler_.ViewRow = 0;
    assembler_.LastColumn = -1;
    assembler_.RowsInLastColumn = -1;
    history_.Reset(assembler_, Picture2->BackColour());
    UpdateSelectionFrame();

    file1_->Clear();
    tilesetDirty_ = false;
    ripSource_.BitCount = 0;
    SetMenusForTab(Tab::Assembler);
    imgViewer->hide();
}

void Form1::RunTabSelection()
{
    for (int i = 1; i <= 3; ++i) {
        if (Tab(i) == SelectedTab()) {
            FrFrame[i]->setGeometry(Px(3000), Px(840), Px(7095), Px(7695));
            FrFrame[i]->show();
        } else {
            FrFrame[i]->hide();
            FrFrame[i]->setGeometry(Px(200), Px(1000), 1, 1);
        }
    }
    SetMenusForTab(SelectedTab());
    tree_->PopulateFileList();
}

void Form1::SetMenusForTab(Tab tab)
{
    switch (tab) {
    case Tab::Assembler:
        mnuTileset->menuAction()->setVisible(false);
        mnuTile->menuAction()->setVisible(true);
        mnuEdit->menuAction()->setVisible(true);
        mnuOpen->setVisible(true);
        mnuRip->setEnabled(false);
        mnuSave->setEnabled(!assembler_.Empty());
        mnuSetClear->setEnabled(!assembler_.Empty());
        EnableEffects(currentTile_.BitCount != 0);
        break;
    case Tab::Ripper:
        mnuTile->menuAction()->setVisible(false);
        mnuTileset->menuAction()->setVisible(true);
        mnuEdit->menuAction()->setVisible(false);
        mnuOpen->setVisible(false);
        mnuSetClear->setEnabled(false);
        mnuSave->setEnabled(false);
        // The test is on the height against 96, as it always has been.
        mnuRip->setEnabled(ripSource_.Height >= 96);
        cmdRip->setEnabled(ripSource_.Height >= 96);
        break;
    case Tab::Viewer:
        mnuTile->menuAction()->setVisible(false);
        mnuTileset->menuAction()->setVisible(false);
        mnuEdit->menuAction()->setVisible(false);
        mnuOpen->setVisible(false);
        break;
    }
}

void Form1::EnableEffects(bool enabled)
{
    mnuFlip->setEnabled(enabled);
    mnuNegative->setEnabled(enabled);
    mnuMirror->setEnabled(enabled);
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (Busy()) {
        event->ignore(); // composition is reading the grid
        return;
    }
    // Only the user's own close (the close box, the system menu) runs the exit routine; a close
    // for any other reason, such as the session ending, just closes.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    event->ignore();
    ExitProgram();
}
