#pragma once

#include <QSize>

// The scale of the window: whole, so that every picture pixel is a sharp block of screen pixels,
// and no larger than the screen holds.
namespace ScreenDensity {

// Before the application is made, in this order: Qt's scale factors rounded to whole ones (1.25
// to 1, 1.5 to 2), the text and the window's twips laid out at the factor as the pictures are,
// QT_SCALE_FACTOR_ROUNDING_POLICY and QT_DPI_ADJUSTMENT_POLICY still choosing otherwise; on X, the
// server's own density (FollowXServer); then a window whose area below the menu bar is `client`
// pixels at scale 1 laid out at the scale FittingScale gives on the primary screen. A scale
// chosen by hand (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) stands. `argv` stays as it is.
void ChooseScale(int argc, char** argv, QSize client);

// Once the application is made: its text at the scale ChooseScale chose, where Qt keeps the
// screen's own (125 % made 100 % on a small screen: Qt's factor stays 1, and its logical dpi 120).
void ScaleText();

// Once the application is made: the twips to a logical pixel that lay the window out at the
// scale ChooseScale chose, or at the screen's own logical dots per inch (15 at 96 dpi).
double TwipsPerPixel();

// The first window's size at scale 1 around its area below the menu bar, `client`: the menu bar
// and the status line, each a line of text `textHeight` pixels high and its margins, and the
// frame, a title bar of a line and borders, as Windows and the usual X window managers draw them.
QSize FramedSize(QSize client, int textHeight);

// The scale a window of `atOne` pixels at scale 1 is laid out at on a screen whose own scale is
// `scale` (its device pixels to a pixel at 96 dpi) and whose free area is `available` device
// pixels: `scale` when the window fits there, else the largest whole scale below it that fits,
// else 1.
double FittingScale(double scale, QSize available, QSize atOne);

// The whole scale for a screen `widthPixels` wide and `widthMillimetres` across: 1 at 96 dpi,
// 2 at 192, and so on up to 4. Whole factors keep every picture pixel a sharp block.
int WholeScale(int widthPixels, int widthMillimetres);

// Qt takes an X desktop's density from Xft.dpi alone; an X server started at a high density
// without it (Xvfb -dpi 192, startx -- -dpi 192) would get a window at 96 dpi. Before the
// application starts, this sets QT_SCALE_FACTOR from the server's own density, unless the user
// or the desktop has said how to scale, or Qt will not be on X.
void FollowXServer(int argc, char** argv);

} // namespace ScreenDensity
