/*
 * Builds three fixed-size windows: one shown at start-up, one describing the program and one
 * showing its notes. Each constructor does the whole job, turning positions kept in twips into
 * pixels with `tpp` and handing every child widget to a Qt parent that deletes it. The first then
 * waits on its timer, calls back to bring up the main window and closes; the other two are dialogs
 * that end through their OK button. Pictures and notes come from the program's folder, and a file
 * that can't be read leaves the window usable.
 */
#include "app/info_windows.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

#include "app/commands/start_up.h"
#include "app/twips.h"
#include "platform/program_info.h"
#include "platform/step_runner.h"

namespace {

using Platform::ProgramInfo::Major;
using Platform::ProgramInfo::Minor;
using Platform::ProgramInfo::Revision;

QFont Font(const char* family, double points, bool bold, bool italic = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// `place` is relative to `parent`, so labels put in a frame move with it. The parent owns the
// label; the pointer returned is for reaching it, not for deleting it.
QLabel* Label(QWidget* parent, const QString& text, QRect place, const QFont& font,
              Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

// A line across a window: the grey and white pair of an etched separator.
void Line(QWidget* parent, QRect place, const char* colour)
{
    auto* line = new QFrame(parent);
    line->setGeometry(place);
    line->setStyleSheet(QString("background-color: %1;").arg(colour));
}

// The window must have its final size before this is called, as half of that size is taken off the
// middle of the screen. On a free area of 1920 x 1040 at 0, 0 the middle is 959, 519; a window of
// 497 x 314 has its own at 248, 156 and so goes to 711, 363. With no primary screen the window
// stays where it is.
void CentreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace

FrmSplash::FrmSplash(const std::string& folder, float drawn, double tpp,
                     std::function<void()> showMain)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(TwipsToPixels(7455, tpp), TwipsToPixels(4710, tpp));
    auto* fraMainFrame = new QFrame(this);
    fraMainFrame->setGeometry(TwipsRect(45, -15, 7380, 4590, tpp));
    fraMainFrame->setFrameShape(QFrame::Box);
    fraMainFrame->setFont(Font("Arial", 18, true));

    picLogo = new QLabel(fraMainFrame);
    picLogo->move(TwipsToPixels(120, tpp), TwipsToPixels(855, tpp));
    // The picture's name is joined to the folder as it stands; the file layer's "\" is "/" here.
    std::string name = Commands::SplashPictureName(drawn);
    // Drops the separator the name starts with and puts "/" in its place: "\book.gif" becomes
    // folder + "/book.gif". The name must not be empty, since substr(1) throws on an empty string.
    PicturePath = folder + "/" + name.substr(1);
    QPixmap picture(QString::fromStdString(PicturePath));
    if (!picture.isNull()) { // a missing picture leaves the box empty
        picLogo->setPixmap(picture);
        picLogo->resize(picture.size());
    }
    lblProductName =
        Label(fraMainFrame, Platform::ProgramInfo::Title, TwipsRect(2685, 1200, 4545, 720, tpp),
              Font("serif", 29.25, false, true));
    lblCompanyProduct =
        Label(fraMainFrame, "by the Quorvant crew", TwipsRect(3945, 2040, 1710, 420, tpp),
              Font("Book Antiqua", 18, true));
    // Sized to its text, about the same centre.
    const int centre = lblCompanyProduct->geometry().center().x();
    // adjustSize keeps the left edge and changes the width, so the centre is taken before it and
    // the label moved after it. A label at 263 that is 114 wide has its centre at 319; if the text
    // needs 150, it is moved to 319 - 75 = 244.
    lblCompanyProduct->adjustSize();
    lblCompanyProduct->move(centre - lblCompanyProduct->width() / 2, lblCompanyProduct->y());
    lblVersion = Label(fraMainFrame,
                       QString::fromStdString(Commands::SplashVersionText(Major, Minor, Revision)),
                       TwipsRect(120, 3840, 2250, 300, tpp), Font("MS Sans Serif", 12, true));
    lblWarning = Label(fraMainFrame,
                       "Warning: May cause greater productivity and more enjoyable map making.",
                       TwipsRect(120, 4320, 6855, 195 + 60, tpp), Font("MS Sans Serif", 8, false));
    CentreOnScreen(*this);

    // The main window is made before this one closes, so the callback still runs inside a living
    // splash window. Closing comes last because a caller may have set the window to delete itself
    // on close.
    tmrTImer.setSingleShot(true);
    tmrTImer.setInterval(1500);
    connect(&tmrTImer, &QTimer::timeout, this, [this, showMain] {
        showMain();
        close();
    });
    // The count begins in the constructor, but the timeout is delivered by the event loop, so the
    // caller can still set attributes and show the window first.
    tmrTImer.start();
}

FrmAbout::FrmAbout(QWidget* parent, const std::string& folder, double tpp,
                   Platform::Registry& registry, Platform::ProgramStarter& starter,
                   Platform::FileSystem& files, Platform::UserInterface& ui)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle("About Quorvant");
    setFixedSize(TwipsToPixels(5865, tpp), TwipsToPixels(3630, tpp));
    picIcon = new QLabel(this);
    picIcon->setGeometry(TwipsRect(0, 120, 1560, 2265, tpp));
    // Without a picture the label keeps the size given above and shows as a grey panel; with one
    // it shrinks or grows to the picture.
    picIcon->setStyleSheet("background-color: #C0C0C0;");
    QPixmap picture(QString::fromStdString(folder + "/about.png"));
    if (!picture.isNull()) {
        picIcon->setPixmap(picture);
        picIcon->resize(picture.size());
    }
    lblTitle = Label(this, Platform::ProgramInfo::Title, TwipsRect(1650, 120, 4095, 480, tpp),
                     Font("Arial", 21.75, true));
    lblVersion =
        Label(this, QString::fromStdString(Commands::AboutVersionText(Major, Minor, Revision)),
              TwipsRect(1650, 660, 4095, 225, tpp), font(), Qt::AlignLeft | Qt::AlignVCenter);
    lblDescription =
        Label(this,
              "Quorvant puts 96 x 72 tiles together into tilesets, rips tilesets "
              "into tiles and shows them scaled to fit. It is free software under the "
              "GNU GPL, version 3 or later. Send us your bitmaps and your reports.",
              TwipsRect(1650, 1005, 4095, 1170, tpp), font(), Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setWordWrap(true);
    // The two lines make one groove: the white one starts 15 twips further right and lower than
    // the grey one, and both end at 5657 twips, which is why each width is 5657 less its own left
    // edge. At 15 twips to the pixel the grey line takes row 162 and the white one rows 163 and
    // 164.
    Line(
        this,
        QRect(TwipsToPixels(225, tpp), TwipsToPixels(2430, tpp), TwipsToPixels(5657 - 225, tpp), 1),
        "#808080");
    Line(
        this,
        QRect(TwipsToPixels(240, tpp), TwipsToPixels(2445, tpp), TwipsToPixels(5657 - 240, tpp), 2),
        "#FFFFFF");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setGeometry(TwipsRect(4245, 2625, 1467, 345, tpp));
    cmdOK->setDefault(true); // Enter; Esc closes the dialog as Cancel would
    cmdSysInfo = new QPushButton("&System Info...", this);
    // Ends at the same right edge as the OK button: 4260 + 1452 and 4245 + 1467 are both 5712.
    cmdSysInfo->setGeometry(TwipsRect(4260, 3075, 1452, 345, tpp));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // The four services are captured by reference, so they must outlive the dialog.
    connect(cmdSysInfo, &QPushButton::clicked, this, [&registry, &starter, &files, &ui] {
        Commands::StartSysInfo(registry, starter, files, ui);
    });
}

// The flags ask for a title but no close button, which leaves OK and Esc as the ways out.
FrmNotes::FrmNotes(QWidget* parent, const std::string& folder, double tpp,
                   Platform::FileSystem& files)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle("About Quorvant");
    setFixedSize(TwipsToPixels(7770, tpp), TwipsToPixels(6705, tpp));
    setFont(Font("MS Sans Serif", 9.75, false));
    cmdOK = new QPushButton("OK", this);
    cmdOK->setGeometry(TwipsRect(6240, 240, 1260, 345, tpp));
    cmdOK->setFont(Font("MS Sans Serif", 8.25, false));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    lblTitle = Label(this, Platform::ProgramInfo::Title, TwipsRect(2160, 240, 3885, 480, tpp),
                     Font("MS Sans Serif", 13.5, true));
    lblVersion =
        Label(this, QString::fromStdString(Commands::SplashVersionText(Major, Minor, Revision)),
              TwipsRect(2160, 960, 3885, 225, tpp), Font("MS Sans Serif", 9.75, true, true));
    Line(
        this,
        QRect(TwipsToPixels(960, tpp), TwipsToPixels(1440, tpp), TwipsToPixels(6524 - 960, tpp), 1),
        "#808080");
    txtReadMe = new QPlainTextEdit(this);
    txtReadMe->setGeometry(TwipsRect(480, 1560, 6735, 4575, tpp));
    txtReadMe->setReadOnly(true);
    txtReadMe->setFont(Font("Arial", 9.75, false));
    txtReadMe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const std::string notes = folder + "/readMe.txt";
    const Platform::Result<std::string> read = Platform::Attempt([&] {
        auto file = files.OpenForReading(notes);
        // Takes at most 16 << 20 = 16,777,216 bytes, so a huge file can't claim memory without
        // limit; of a longer one the beginning is shown.
        std::string text(std::size_t(std::min<std::uint64_t>(file->Size(), 16u << 20)), '\0');
        // The read may deliver fewer bytes than the size promised; cutting the string to the count
        // returned keeps the zero bytes it was filled with out of the text.
        text.resize(file->ReadUpTo(0, text.data(), text.size()));
        file->Close();
        return text;
    });
    // A failure is told in the text box itself, so the dialog still opens. The path is put first
    // when the failure has one, as in "(/folder/readMe.txt: reason)", otherwise the reason stands
    // alone.
    if (!read) {
        const Platform::Failure& failure = read.Error();
        txtReadMe->setPlainText(QString::fromStdString(
            "The notes could not be read (" +
            (failure.Path.empty() ? failure.Reason : failure.Path + ": " + failure.Reason) + ")."));
        return;
    }
    // The length is passed along, so a zero byte within the notes doesn't end the text early.
    QString readMe = QString::fromUtf8(read.Value().data(), qsizetype(read.Value().size()));
    readMe.replace("\r\n", "\n"); // notes written on Windows
    txtReadMe->setPlainText(readMe);
}
