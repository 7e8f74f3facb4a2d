#include "app/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <cmath>

#include "app/twips.h"
#include "assembler/tile_grid.h"
#include "assembler/zoom_view.h"
#include "platform/program_info.h"

namespace {

constexpr int WindowWidthTwips = 10230;
constexpr int WindowHeightTwips = 8670;

} // namespace

Form1::Form1(Platform::FileSystem& files, Platform::Drives& drives, Platform::UserInterface& ui,
             double twipsPerPixel)
    : files_(files), ui_(ui), twipsPerPixel_(twipsPerPixel)
{
    setWindowTitle("Quorvant - eat 'em up, yum!");
    setFixedSize(Px(WindowWidthTwips), Px(WindowHeightTwips));
    BuildControls();
    BuildMenus();
    frmStatus = new FrmStatus(this, twipsPerPixel_);
    ripBar_ = std::make_unique<ProgressBarDisplay>(*pbProgress);
    tree_ = std::make_unique<DriveTree>(
        *DirTree, drives, files_, ui_,
        DriveTree::Host{[this] { lstFiles->clear(); },
                        [this] {
                            if (SelectedTab() == 1) {
                                pbxTilePreview->Clear();
                                pbxTilePreview->Refresh();
                            }
                        },
                        [this](const std::string& folder, const std::string& hostFolder) {
                            SetFile1Folder(folder, hostFolder);
                        },
                        [this] { PopulateList1(); }});
    Connect();
    Load();
}

Form1::~Form1()
{
    delete frmStatus;
}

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
    QPalette workspace = QApplication::palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    client->setPalette(workspace);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    tsTabStrip = new QTabBar(client);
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
    auto frame = [&](const char* caption, QRect place) {
        auto* box = new QGroupBox(caption, client);
        box->setGeometry(place);
        box->setPalette(QApplication::palette());
        box->setAutoFillBackground(true);
        return box;
    };
    auto button = [&](const char* caption, QWidget* in, QRect place) {
        auto* b = new QPushButton(caption, in);
        b->setGeometry(place);
        return b;
    };

    // Files
    FrFrame[0] = frame("Files", Twips(120, 600, 2775, 7935));
    cmdTreeReset = button("Reset Directory Tree", FrFrame[0], Twips(240, 240, 2295, 375));
    DirTree = new QTreeWidget(FrFrame[0]);
    DirTree->setGeometry(Twips(120, 720, 2565, 3855));
    DirTree->setHeaderHidden(true);
    lstFiles = new QListWidget(FrFrame[0]);
    lstFiles->setGeometry(Twips(120, 4680, 2565, 3180));

    // Assembler
    FrFrame[1] = frame("Assembler", Twips(3000, 480, 7095, 8055));
    frViewFrame = new QGroupBox("Tileset Zoom View", FrFrame[1]);
    frViewFrame->setGeometry(Twips(945, 570, 5175, 4815));
    Picture2 = new PictureBox(frViewFrame);
    Picture2->setGeometry(Twips(240, 360, 4335, 3855));
    HScroll1 = new QScrollBar(Qt::Horizontal, frViewFrame);
    HScroll1->setGeometry(Twips(240, 4200, 4335, 375));
    VScroll1 = new QScrollBar(Qt::Vertical, frViewFrame);
    VScroll1->setGeometry(Twips(4560, 360, 375, 3855));
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setSingleStep(1);
        bar->setPageStep(3);
    }
    cmdAdd = button("Add to tileset", FrFrame[1], Twips(2985, 5610, 3135, 495));
    cmdAdd->setToolTip("Adds the currenlty previewed tile to the tileset");
    frPreview = new QGroupBox("Preview Tile", FrFrame[1]);
    frPreview->setGeometry(Twips(945, 5610, 1935, 1575));
    pbxTilePreview = new PictureBox(frPreview);
    pbxTilePreview->setGeometry(Twips(240, 240, 1455, 1140));
    cmdSave = button("Save tileset", FrFrame[1], Twips(2985, 6210, 3135, 495));
    cmdDone = button("Exit", FrFrame[1], Twips(2985, 6810, 3135, 495));

    // Ripper
    FrFrame[2] = frame("Ripper", Twips(8880, 7680, 1215, 855));
    pbProgress = new QProgressBar(FrFrame[2]);
    pbProgress->setGeometry(Twips(465, 480, 5895, 495));
    pbProgress->setToolTip("Ripping and saving tiles...");
    pbProgress->hide();
    pbxSetPreview = new PictureBox(FrFrame[2]);
    pbxSetPreview->setGeometry(Twips(600, 1080, 5775, 5295));
    pbxSetPreview->SetPictureSize(Px(5775), Px(5295));
    cmdRip = button("\"Rip that sucker to pieces!\"", FrFrame[2], Twips(225, 6885, 3135, 495));
    cmdDoneRip = button("Exit", FrFrame[2], Twips(3360, 6885, 3135, 495));
    FrFrame[2]->hide();

    // Viewer
    FrFrame[3] = frame("Tileset Viewer", Twips(8880, 6960, 1215, 735));
    imgViewer = new QLabel(FrFrame[3]);
    imgViewer->setGeometry(Twips(480, 480, 5175, 6375));
    imgViewer->setScaledContents(true);
    imgViewer->setFrameShape(QFrame::Box);
    FrFrame[3]->hide();
}

void Form1::BuildMenus()
{
    auto entry = [this](QMenu* menu, const char* caption, const char* shortcut) {
        QAction* action = menu->addAction(caption);
        if (shortcut)
            action->setShortcut(QKeySequence(shortcut));
        return action;
    };
    mnuFile = menuBar()->addMenu("File");
    mnuSetClear = entry(mnuFile, "Clear &Tileset", "Ctrl+T");
    mnuSave = entry(mnuFile, "S&ave Tileset", "Ctrl+S");
    mnuExit = entry(mnuFile, "&Exit", "Ctrl+E");
    mnuTile = menuBar()->addMenu("Tile Effects");
    mnuFlip = entry(mnuTile, "Flip Tile", nullptr);
    mnuMirror = entry(mnuTile, "Mirror Image", nullptr);
    mnuNegative = entry(mnuTile, "Negative", nullptr);
    mnuTileset = menuBar()->addMenu("Tileset");
    mnuRip = entry(mnuTileset, "Rip tiles", nullptr);
    mnuRip->setEnabled(false);
    mnuHelp = menuBar()->addMenu("Help");
    mnuAbout = entry(mnuHelp, "A&bout", "Ctrl+B");
    mnuNotes = entry(mnuHelp, "&Notes", "Ctrl+N");
}

void Form1::Connect()
{
    // A click, the wheel or the arrow keys may change the tab; a click on the selected tab runs
    // the selection again.
    connect(tsTabStrip, &QTabBar::currentChanged, this, [this](int) {
        if (!selecting_)
            RunTabSelection();
    });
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
    connect(cmdTreeReset, &QPushButton::clicked, this, [this] { tree_->KeyDown(116); });
    connect(lstFiles, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Guarded(&Form1::FileClick);
    });
    connect(mnuAbout, &QAction::triggered, this, &Form1::aboutRequested);
    connect(mnuNotes, &QAction::triggered, this, &Form1::notesRequested);
}

void Form1::Guarded(void (Form1::*command)())
{
    try {
        (this->*command)();
    } catch (const std::exception& failure) {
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

    Picture2->setFixedSize(3 * TileWidth, 3 * TileHeight);
    Picture2->SetBackColour(ButtonFaceColour());
    Picture2->SetPictureSize(3 * TileWidth, 3 * TileHeight);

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

    CurrentFolder.clear();
    CurrentHostFolder.clear();
    lstFiles->clear();
    TilesetDirty = false;
    RipSource.BitCount = 0;
    SetMenusForTab(1);
    imgViewer->hide();
}

void Form1::SelectTab(int tab)
{
    selecting_ = true;
    tsTabStrip->setCurrentIndex(tab - 1);
    selecting_ = false;
    RunTabSelection();
}

void Form1::RunTabSelection()
{
    for (int i = 1; i <= 3; ++i) {
        if (i == SelectedTab()) {
            FrFrame[i]->setGeometry(Px(3000), Px(840), Px(7095), Px(7695));
            FrFrame[i]->show();
        } else {
            FrFrame[i]->hide();
            FrFrame[i]->setGeometry(Px(200), Px(1000), 1, 1);
        }
    }
    SetMenusForTab(SelectedTab());
    PopulateList1();
}

void Form1::SetMenusForTab(int tab)
{
    switch (tab) {
    case 1:
        mnuTileset->menuAction()->setVisible(false);
        mnuTile->menuAction()->setVisible(true);
        mnuRip->setEnabled(false);
        mnuSave->setEnabled(!assembler_.Empty());
        mnuSetClear->setEnabled(!assembler_.Empty());
        EnableEffects(CurrentTile.BitCount != 0);
        break;
    case 2:
        mnuTile->menuAction()->setVisible(false);
        mnuTileset->menuAction()->setVisible(true);
        mnuSetClear->setEnabled(false);
        mnuSave->setEnabled(false);
        // The test is on the height against 96, as it always has been.
        mnuRip->setEnabled(RipSource.Height >= 96);
        cmdRip->setEnabled(RipSource.Height >= 96);
        break;
    case 3:
        mnuTile->menuAction()->setVisible(false);
        mnuTileset->menuAction()->setVisible(false);
        break;
    default:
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
