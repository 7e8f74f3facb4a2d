#include "app/form1.h"

#include "app/fitted_label.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "app/focus_mark.h"
#include "app/settings.h"
#include "app/twips.h"
#include "app/window_background.h"
#include "app/window_numbers.h"
#include "browser/host_text.h"
#include "platform/host_path.h"
#include "platform/step_runner.h"

namespace {

constexpr int WindowWidthTwips = 10230;
constexpr int WindowHeightTwips = 8670;

} // namespace

namespace {

constexpr const char* TreeFolderKey = "Tree/Folder";

} // namespace

Form1::Form1(Platform::FileSystem& files, Platform::Drives& drives, Platform::UserInterface& ui,
             double twipsPerPixel, Settings* settings)
    : files_(files), settings_(settings), ui_(ui, changes_), twipsPerPixel_(twipsPerPixel)
{
    setObjectName("Form1");
    setWindowTitle("Quorvant - eat 'em up, yum!");
    setFixedSize(FirstClientSize(twipsPerPixel_)); // the width the tab strip takes
    BuildControls();
    bar_ = std::make_unique<MenuBar>(*this, settings != nullptr);
    // The sizes are those of the area below the menu bar: the window is that and the bar, as tall
    // as the platform lays the bar out (on Windows a pixel taller than its size hint). It starts
    // at that size, its smallest, and may grow.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    centralWidget()->setMinimumSize(FirstClientSize(twipsPerPixel_));
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    layout()->activate();
    resize(minimumSize());
    file1_ = std::make_unique<Browser::FileList>(*fileListView_, files_, changes_);
    // The tab is read afresh for every file the list probes.
    file1_->SetFilter(
        [this](const Image::BitmapHeaderInfo& header) { return Shown().Lists(header); });
    tree_ =
        std::make_unique<Browser::DriveTree>(*treeView_, drives, files_, ui_, *file1_, changes_);

    status_ = std::make_unique<FrmStatus>(this, twipsPerPixel_, changes_);
    const PageContext context{files_, ui_,     twipsPerPixel_, this,    centralWidget(),
                              *bar_,  *file1_, changes_,       *status_};
    assembler_ = std::make_unique<AssemblerPage>(context);
    ripper_ = std::make_unique<RipperPage>(context);
    viewer_ = std::make_unique<ViewerPage>(context);
    pages_ = {assembler_.get(), ripper_.get(), viewer_.get()};
    recentMenu_ = bar_->Submenu("mnuRecent");
    if (settings_) {
        // Made once and filled afresh: an entry is never deleted while it runs.
        for (int i = 1; i <= Settings::RecentCount; ++i) {
            QAction* entry = recentMenu_->addAction(QString());
            entry->setObjectName(QString("mnuRecent%1").arg(i));
            connect(entry, &QAction::triggered, this,
                    [this, entry] { OpenRecent(entry->data().toString()); });
        }
        FillRecentMenu();
        for (Page* page : pages_)
            page->Recall(*settings_);
        bar_->Entry("mnuFilePictures")->setChecked(settings_->Flag("Files/Pictures", false));
        file1_->SetThumbnails(bar_->Entry("mnuFilePictures")->isChecked());
    }
    Connect();

    // As the window loads: the Assembler's frame where showing its tab puts it (so its controls
    // do not move when the user comes back to it), the drives in the tree, an empty list, the
    // Assembler's menus.
    PlaceFrames();
    file1_->SetSeveral(true);
    tree_->BuildDriveTree();
    file1_->Clear();
    for (Page* page : pages_)
        page->TabSelected(Tab::Assembler);
    UpdateActions();
}

Form1::~Form1() = default;

QSize Form1::FirstClientSize(double twipsPerPixel)
{
    return {TwipsToPixels(WindowWidthTwips, twipsPerPixel),
            TwipsToPixels(WindowHeightTwips, twipsPerPixel)};
}

int Form1::Px(int twips) const
{
    return TwipsToPixels(twips, twipsPerPixel_);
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

    tabStrip_ = Named(new QTabBar(client), "tsTabStrip");
    const struct
    {
        const char* caption;
        const char* key;
        const char* tip;
    } tabs[] = {{"Tileset Assembler", "assembler", "Assemble a tileset from individual tiles"},
                {"Tileset Ripper", "ripper", "Rip individual tiles from an existing tileset"},
                {"Tileset Viewer", "viewer", "View tilesets"}};
    for (const auto& tab : tabs) {
        const int index = tabStrip_->addTab(tab.caption);
        tabStrip_->setTabData(index, QString(tab.key));
        tabStrip_->setTabToolTip(index, tab.tip);
    }
    tabStrip_->setGeometry(0, 0, width(), tabStrip_->sizeHint().height());
    tabStrip_->setPalette(QApplication::palette());
    tabStrip_->setAccessibleName("Tabs");

    const auto twips = [this](int left, int top, int width, int height) {
        return TwipsRect(left, top, width, height, twipsPerPixel_);
    };
    filesFrame_ = MakeFrame("Files", client, twips(120, 600, 2775, 7935), "FrFrame(0)");
    resetTreeButton_ =
        MakeButton("Reset Directory Tree", filesFrame_, twips(240, 240, 2295, 375), "cmdTreeReset");
    treeView_ = Named(new QTreeWidget(filesFrame_), "DirTree");
    treeView_->setGeometry(twips(120, 720, 2565, 3855));
    treeView_->setHeaderHidden(true);
    treeView_->setAccessibleName("Folders");
    treeView_->setAccessibleDescription("The drives and their folders; F5 reads them again");
    auto* list = Named(new MarkedList(filesFrame_), "lstFiles");
    fileListView_ = list;
    fileListView_->setGeometry(twips(120, 4680, 2565, 3180));
    fileListView_->setAccessibleName("Files");
    fileListView_->setAccessibleDescription("The bitmaps of the chosen folder that suit the tab");
    // Files of the list dragged out as the file manager's are: onto the zoom view, or any
    // program that takes files.
    list->SetPathOf([this](const QListWidgetItem& entry) {
        return Browser::TextOfHostPath(file1_->PathOf(entry));
    });

    // One line under the window as first laid out: the page's state, and what lies under the
    // mouse.
    statusLine_ = Named(new QStatusBar(this), "sbStatus");
    stateLabel_ = Named(new FittedLabel(statusLine_), "lblStatus");
    pointerLabel_ = Named(new QLabel(statusLine_), "lblPointer");
    fileLine_ = Named(new QLabel(statusLine_), "lblFile");
    fileLine_->setAccessibleName("Chosen file");
    stateLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stateLabel_->setAccessibleName("Status");
    pointerLabel_->setAccessibleName("Under the mouse");
    statusLine_->addWidget(stateLabel_, 1);
    statusLine_->addPermanentWidget(pointerLabel_);
    statusLine_->addPermanentWidget(fileLine_);
    statusLine_->setSizeGripEnabled(false);
    // However long their text, the window may be made as narrow as its first size.
    for (QLabel* label : {static_cast<QLabel*>(stateLabel_), pointerLabel_, fileLine_})
        label->setMinimumWidth(1);
    // One line of text, whatever it says: a status line that grew with its text would take the
    // height from the window's client area.
    stateLabel_->SetFullText(" ");
    statusLine_->setFixedHeight(
        std::max(statusLine_->sizeHint().height(), stateLabel_->fontMetrics().height() + 8));
    setStatusBar(statusLine_);
}

void Form1::Connect()
{
    // A click, the wheel or the arrow keys may change the tab; a click on the selected tab runs
    // the selection again.
    connect(tabStrip_, &QTabBar::currentChanged, this, [this](int) { RunTabSelection(); });
    connect(tabStrip_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == tabStrip_->currentIndex())
            RunTabSelection();
    });
    connect(bar_->Entry("mnuExit"), &QAction::triggered, this, &Form1::ExitProgram);
    connect(resetTreeButton_, &QPushButton::clicked, this, [this] { tree_->Rebuild(); });
    connect(bar_->Entry("mnuFilePictures"), &QAction::triggered, this,
            [this](bool on) { file1_->SetThumbnails(on); });
    connect(file1_.get(), &Browser::FileList::fileClicked, this, [this] {
        const std::string path = file1_->SelectedPath();
        if (!isEnabled() || path.empty())
            return;
        RunTelling(ui_, [&] { Shown().FileChosen(path); });
        fileStatus_[std::size_t(SelectedTab()) - 1] = FileStatus(path);
        UpdateActions();
    });
    connect(tree_.get(), &Browser::DriveTree::nodeClicked, this, [this] {
        Shown().NodeClicked();
        UpdateActions();
    });
    for (Page* page : pages_) {
        connect(page, &Page::actionsChanged, this, &Form1::UpdateActions);
        connect(page, &Page::statusChanged, this, &Form1::UpdateStatus);
        connect(page, &Page::pointing, this, [this, page](const QString& text) {
            const std::size_t tab =
                std::size_t(std::find(pages_.begin(), pages_.end(), page) - pages_.begin());
            pointerStatus_[tab] = text;
            if (page == &Shown())
                pointerLabel_->setText(text);
        });
        connect(page, &Page::exitRequested, this, &Form1::ExitProgram);
        for (QWidget* target : page->DropTargets()) {
            target->setAcceptDrops(true);
            target->installEventFilter(this);
        }
    }
    connect(ripper_.get(), &RipperPage::editInAssembler, this,
            [this](const Image::ImageData& tileset, const std::string& path) {
                assembler_->OpenIntoGrid(tileset, path);
            });
    connect(assembler_.get(), &AssemblerPage::tilesetOpened, this, [this] {
        if (SelectedTab() != Tab::Assembler)
            tabStrip_->setCurrentIndex(int(Tab::Assembler) - 1);
    });
    connect(assembler_.get(), &AssemblerPage::gridCleared, this, [this] { ripper_->TurnRipOff(); });
    connect(assembler_.get(), &AssemblerPage::tilesetFiled, this, [this](const std::string& path) {
        if (!settings_)
            return;
        settings_->AddRecentTileset(Browser::TextOfHostPath(path));
        FillRecentMenu();
    });
    // Ctrl+Tab and Ctrl+PageDown show the next tab, Ctrl+Shift+Tab and Ctrl+PageUp the one
    // before, round the three.
    const std::pair<QKeySequence, int> tabKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& key : tabKeys)
        connect(new QShortcut(key.first, this), &QShortcut::activated, this,
                [this, step = key.second] {
                    tabStrip_->setCurrentIndex((tabStrip_->currentIndex() + step + 3) % 3);
                });
    // Enter on a file of the list goes to the page shown (the Assembler adds the tile).
    fileListView_->installEventFilter(this);
    centralWidget()->installEventFilter(this);
    // F10 opens the first menu, as on the desktops the program's users come from.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this, [this] {
        menuBar()->setActiveAction(bar_->Menu(Commands::MenuId::File)->menuAction());
    });
    connect(bar_->Entry("mnuAbout"), &QAction::triggered, this, &Form1::aboutRequested);
    connect(bar_->Entry("mnuNotes"), &QAction::triggered, this, &Form1::notesRequested);
}

QSize Form1::Extra() const
{
    const QSize client = centralWidget()->size();
    return {std::max(client.width() - Px(WindowWidthTwips), 0),
            std::max(client.height() - Px(WindowHeightTwips), 0)};
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayOut();
}

void Form1::LayOut()
{
    const QSize extra = Extra();
    if (extra == laidOutFor_ || !pages_[2])
        return; // as built, or still being built
    laidOutFor_ = extra;
    // The Files frame takes a quarter of the width gained and all the height, half of it to
    // the tree and half to the list; the tab's frame the rest of the width.
    const int across = extra.width() / 4;
    const auto twips = [this](int left, int top, int width, int height) {
        return TwipsRect(left, top, width, height, twipsPerPixel_);
    };
    tabStrip_->setGeometry(0, 0, centralWidget()->width(), tabStrip_->height());
    filesFrame_->setGeometry(twips(120, 600, 2775, 7935).adjusted(0, 0, across, extra.height()));
    treeView_->setGeometry(twips(120, 720, 2565, 3855).adjusted(0, 0, across, extra.height() / 2));
    fileListView_->setGeometry(
        twips(120, 4680, 2565, 3180).adjusted(0, extra.height() / 2, across, extra.height()));
    PlaceFrames();
}

void Form1::PlaceFrames()
{
    const QSize extra = laidOutFor_;
    const int across = extra.width() / 4;
    for (int i = 1; i <= 3; ++i) {
        QGroupBox* frame = pages_[std::size_t(i) - 1]->Frame();
        if (Tab(i) == SelectedTab()) {
            frame->setGeometry(Px(3000) + across, Px(840), Px(7095) + extra.width() - across,
                               Px(7695) + extra.height());
            frame->show();
            if (pages_[2])
                pages_[std::size_t(i) - 1]->FrameResized(
                    QSize(extra.width() - across, extra.height()));
        } else {
            frame->hide();
            frame->setGeometry(Px(200), Px(1000), 1, 1);
        }
    }
}

void Form1::RunTabSelection()
{
    // The mouse is over none of the pictures of a tab just shown.
    pointerStatus_.fill({});
    PlaceFrames();
    // Several tiles at once are for adding; the other tabs take one tileset.
    file1_->SetSeveral(SelectedTab() == Tab::Assembler);
    for (Page* page : pages_)
        page->TabSelected(SelectedTab());
    UpdateActions();
    tree_->PopulateFileList();
}

void Form1::UpdateActions()
{
    // The menus of the tab shown; File and Help always.
    const std::vector<QMenu*> own = Shown().Menus();
    using Commands::MenuId;
    for (QMenu* menu :
         {bar_->Menu(MenuId::Edit), bar_->Menu(MenuId::Tile), bar_->Menu(MenuId::Tileset)}) {
        menu->menuAction()->setVisible(std::find(own.begin(), own.end(), menu) != own.end());
    }
    for (Page* page : pages_)
        page->UpdateActions();
    bar_->UpdateKeys();
    UpdateStatus();
}

QString Form1::FileStatus(const std::string& path) const
{
    const Image::BitmapHeaderInfo header = Image::ReadBitmapHeader(path, files_);
    std::uint64_t bytes = 0;
    try {
        bytes = files_.OpenForReading(path)->Size();
    } catch (const std::exception&) {
        // gone since it was listed: its page tells
    }
    return QString("%1 x %2, %3 bits, %4 bytes")
        .arg(header.Width)
        .arg(std::abs(header.Height))
        .arg(header.BitCount)
        .arg(QString::fromStdString(WindowNumber(std::int64_t(bytes))));
}

void Form1::UpdateStatus()
{
    // Each tab tells its own: its state, the file last chosen on it, what lies under the mouse
    // in its pictures.
    const QString text = Shown().StatusText();
    stateLabel_->SetFullText(text);
    const QString& file = fileStatus_[std::size_t(SelectedTab()) - 1];
    if (fileLine_->text() != file)
        fileLine_->setText(file);
    const QString& pointer = pointerStatus_[std::size_t(SelectedTab()) - 1];
    if (pointerLabel_->text() != pointer)
        pointerLabel_->setText(pointer);
}

void Form1::FillRecentMenu()
{
    if (!recentMenu_)
        return;
    const QStringList recent = settings_->RecentTilesets();
    const QList<QAction*> entries = recentMenu_->actions();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QAction* entry = entries[i];
        entry->setVisible(i < recent.size());
        if (i >= recent.size())
            continue;
        // Numbered for the keyboard; an ampersand in a name is shown, not taken as a key.
        entry->setText(QString("&%1 %2").arg(i + 1).arg(QString(recent[i]).replace("&", "&&")));
        entry->setData(recent[i]);
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

void Form1::OpenRecent(const QString& path)
{
    if (!isEnabled())
        return;
    const std::string host = path.toStdString(); // kept as it was given, separators and all
    if (!files_.Exists(host)) {
        ui_.ShowMessage(host + " is not there any more: it is taken off the recent tilesets.",
                        "Recent Tilesets", Platform::Buttons::Ok, Platform::Icon::Exclamation);
        settings_->DropRecentTileset(path);
        FillRecentMenu();
        return;
    }
    RunTelling(ui_, [&] { assembler_->OpenTilesetFile(host); });
    UpdateActions();
}

QRect Form1::PlaceOnScreens(QRect kept, const std::vector<QRect>& screens, QSize smallest)
{
    if (!kept.isValid() || screens.empty())
        return {};
    kept.setSize(kept.size().expandedTo(smallest));
    for (const QRect& screen : screens)
        if (screen.contains(kept))
            return kept;
    for (const QRect& screen : screens)
        if (kept.width() <= screen.width() && kept.height() <= screen.height()) {
            QRect centred(QPoint(0, 0), kept.size());
            centred.moveCenter(screen.center());
            return centred;
        }
    return {};
}

void Form1::Start(const std::vector<std::string>& paths)
{
    std::vector<QRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    const QRect place =
        settings_ ? PlaceOnScreens(settings_->WindowPlace(), screens, minimumSize()) : QRect();
    if (place.isValid()) {
        setGeometry(place);
    } else if (!screens.empty()) {
        move(screens.front().center() - rect().center());
    }
    // The docks where the user left them, open or closed; a state that is not ours changes nothing.
    if (settings_)
        (void)restoreState(settings_->Docks());
    // Nothing of the window on the screen before it is drawn: a busy machine would show its
    // frame empty (black, under a compositor) until the first paint.
    WindowBackground::ShowDrawn(*this, settings_ && settings_->WindowMaximised());
    // Settings that no file keeps are told where every tab shows it until a file is chosen.
    if (settings_ && !settings_->NotKept().isEmpty()) {
        fileStatus_.fill(settings_->NotKept());
        UpdateStatus();
    }
    // The window is drawn before a large folder is read into it: never a black window on the
    // screen while the list fills.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!paths.empty()) {
        OpenFiles(paths);
        return;
    }
    if (settings_) {
        const std::string folder = settings_->Folder(TreeFolderKey).toStdString();
        if (!folder.empty())
            tree_->ShowFolder(folder);
    }
}

void Form1::Remember()
{
    if (!settings_)
        return;
    settings_->SetWindow(normalGeometry(), isMaximized());
    settings_->SetDocks(saveState());
    settings_->SetFolder(TreeFolderKey, Browser::TextOfHostPath(file1_->HostFolder()));
    for (const Page* page : pages_)
        page->Remember(*settings_);
    settings_->SetFlag("Files/Pictures", bar_->Entry("mnuFilePictures")->isChecked());
    settings_->Sync();
}

Page* Form1::DropPageOf(QObject* widget) const
{
    for (Page* page : pages_)
        for (QWidget* target : page->DropTargets())
            if (target == widget)
                return page;
    return nullptr;
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // A dock opened or closed beside it gives the client another width than the window's.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        LayOut();
    if (watched == fileListView_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isEnabled()) {
            RunTelling(ui_, [this] { Shown().FileEntered(); });
            UpdateActions();
            return true;
        }
    }
    // Only drags and drops ask which page a widget belongs to: every other event passes by.
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop)
        return QMainWindow::eventFilter(watched, event);
    Page* page = DropPageOf(watched);
    if (page && event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (drag->mimeData()->hasUrls() && isEnabled())
            drag->acceptProposedAction();
        return drag->isAccepted();
    }
    if (page && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        std::vector<std::string> paths;
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                paths.push_back(Browser::HostPathOf(url.toLocalFile()));
        // Dropped files wait, as other outside changes do, for a box up to end.
        changes_.Post("drop " + std::to_string(++drops_),
                      [this, page, target = static_cast<QWidget*>(watched), paths,
                       at = drop->position().toPoint()] {
                          RunTelling(ui_, [&] { page->FilesDroppedAt(target, paths, at); });
                          UpdateActions();
                      });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::OpenFiles(const std::vector<std::string>& paths)
{
    if (paths.empty() || !isEnabled())
        return;
    const std::string& first = paths.front();
    if (paths.size() == 1) {
        // A folder opens in the tree and the list, on the tab shown: there is no file to read.
        // A file, or nothing at all, is read below, or told why not.
        const Platform::Result<bool> folder = Platform::Attempt(
            [&] { return !files_.ListFolder(first).empty() || files_.Exists(first); });
        if (folder && folder.Value()) {
            RunTelling(ui_, [&] { tree_->ShowFolder(first); });
            UpdateActions();
            return;
        }
    }
    RunTelling(ui_, [&] {
        const bool several = paths.size() > 1;
        const bool tile = several || assembler_->Lists(Image::ReadBitmapHeader(first, files_));
        tabStrip_->setCurrentIndex(int(tile ? Tab::Assembler : Tab::Viewer) - 1);
        const std::size_t nameStart = Platform::FileNameStart(first);
        tree_->ShowFolder(nameStart > 1 ? first.substr(0, nameStart - 1)
                                        : first.substr(0, nameStart));
        if (several)
            assembler_->FilesDropped(assembler_->DropTargets().front(), paths);
        else if (!file1_->Select(first.substr(nameStart))) // a file the list does not show
            Shown().FileChosen(first);                     // says why it cannot be read
    });
    UpdateActions();
}

void Form1::ExitProgram()
{
    if (!isEnabled())
        return;
    // Unsaved tiles are offered for saving on whichever tab the user ends the program; Cancel, or
    // a save that did not write them, keeps the program open with the grid as it was.
    if (assembler_->OfferToSave("You really otta save your set before you exit the Quorvant...")) {
        Remember();
        ui_.EndProgramNow();
    }
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (!isEnabled()) {
        event->ignore(); // composition is reading the grid
        return;
    }
    // Only the user's own close (the close box, the system menu) runs the exit routine; a close
    // for any other reason, such as the session ending, just closes.
    if (!event->spontaneous()) {
        Remember();
        event->accept();
        return;
    }
    event->ignore();
    ExitProgram();
}
