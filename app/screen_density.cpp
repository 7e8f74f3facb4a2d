#include "app/screen_density.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ScreenDensity {

namespace {

// The scale ChooseScale lays the window out at, when the screen's own does not fit it.
std::optional<double> chosen;

void UseWholeScales()
{
    // At 150 % Qt 6 would pass 1.5 through, and a tile pixel would be 1 or 2 screen pixels by
    // turns. Qt's own reading of QT_SCALE_FACTOR_ROUNDING_POLICY comes after this and wins.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Rounded up, Qt would lower the logical dpi to keep the text at 1.5: the twips of the window
    // would then be laid out smaller than the pictures they hold.
    if (!qEnvironmentVariableIsSet("QT_DPI_ADJUSTMENT_POLICY"))
        qputenv("QT_DPI_ADJUSTMENT_POLICY", "DontAdjustDpi");
}

bool ChosenByHand()
{
    return !qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ||
           !qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS");
}

// What the window will meet on the primary screen.
struct Screen
{
    double Scale = 1;   // device pixels to a pixel at 96 dpi, the text's and the twips' scale
    double Ratio = 1;   // device pixels to a logical pixel
    QSize Available;    // the free area, in device pixels
    int TextHeight = 0; // a line of the window's text, in logical pixels
};

// Qt's factor is fixed when the application is made, so a short-lived one asks first.
std::optional<Screen> PrimaryScreen(int argc, char** argv)
{
    // Qt takes its own options out of the arguments: a copy, so that the application gets them.
    std::vector<QByteArray> copies(argv, argv + argc);
    std::vector<char*> arguments;
    for (QByteArray& copy : copies)
        arguments.push_back(copy.data());
    arguments.push_back(nullptr);
    int count = argc;
    const QGuiApplication probe(count, arguments.data());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const double ratio = screen->devicePixelRatio();
    const QSize free = screen->availableGeometry().size();
    return Screen{
        ratio * screen->logicalDotsPerInch() / 96.0, ratio,
        QSize(int(std::lround(free.width() * ratio)), int(std::lround(free.height() * ratio))),
        QFontMetrics(QGuiApplication::font()).height()};
}

} // namespace

void ChooseScale(int argc, char** argv, QSize client)
{
    UseWholeScales();
    if (ChosenByHand())
        return;
    FollowXServer(argc, argv);
    const std::optional<Screen> screen = PrimaryScreen(argc, argv);
    if (!screen)
        return;
    const double scale =
        FittingScale(screen->Scale, screen->Available, FramedSize(client, screen->TextHeight));
    if (scale == screen->Scale)
        return;
    chosen = scale;
    // QT_SCALE_FACTOR multiplies the screen's factor. At a ratio that stays (125 %, where Qt
    // keeps the screen's logical dpi at a factor of 1) the twips and ScaleText make the window
    // smaller.
    const double factor =
        qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble() * scale / screen->Ratio;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 17));
}

void ScaleText()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    QFont font = QApplication::font();
    if (!chosen || !screen || font.pointSizeF() <= 0)
        return;
    // Text of a point size is drawn at the logical dpi.
    const double textScale = screen->devicePixelRatio() * screen->logicalDotsPerInch() / 96.0;
    if (std::abs(textScale - *chosen) < 0.01)
        return;
    // One font for all, the desktop's own for menus and the like giving way to it.
    font.setPointSizeF(font.pointSizeF() * *chosen / textScale);
    QApplication::setFont(font);
}

double TwipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (chosen)
        return 15.0 * (screen ? screen->devicePixelRatio() : 1.0) / *chosen;
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

QSize FramedSize(QSize client, int textHeight)
{
    const int bar = textHeight + 8;
    const QSize frame(16, textHeight + 24);
    return client + QSize(0, 2 * bar) + frame;
}

double FittingScale(double scale, QSize available, QSize atOne)
{
    const auto fits = [&](double at) {
        return atOne.width() * at <= available.width() && atOne.height() * at <= available.height();
    };
    if (scale <= 1 || available.isEmpty() || fits(scale))
        return scale;
    for (int whole = int(std::ceil(scale)) - 1; whole > 1; --whole)
        if (fits(whole))
            return whole;
    return 1;
}

int WholeScale(int widthPixels, int widthMillimetres)
{
    if (widthPixels <= 0 || widthMillimetres <= 0)
        return 1; // a server that does not know its size
    const double dpi = widthPixels * 25.4 / widthMillimetres;
    return std::clamp(static_cast<int>(std::lround(dpi / 96.0)), 1, 4);
}

} // namespace ScreenDensity
