#pragma once

#include <string>

// The scale of the window: whole, so that every picture pixel is a sharp block of screen pixels.
namespace ScreenDensity {

// Before the application is made: Qt's scale factors rounded to whole ones (1.25 to 1, 1.5 to 2),
// the text and the window's twips laid out at the factor as the pictures are;
// QT_SCALE_FACTOR_ROUNDING_POLICY and QT_DPI_ADJUSTMENT_POLICY still choose otherwise.
void UseWholeScales();

// The whole scale for a screen `widthPixels` wide and `widthMillimetres` across: 1 at 96 dpi,
// 2 at 192, and so on up to 4. Whole factors keep every picture pixel a sharp block.
int WholeScale(int widthPixels, int widthMillimetres);

// Qt takes an X desktop's density from Xft.dpi alone; an X server started at a high density
// without it (Xvfb -dpi 192, startx -- -dpi 192) would get a window at 96 dpi. Before the
// application starts, this sets QT_SCALE_FACTOR from the server's own density, unless the user
// or the desktop has said how to scale, or Qt will not be on X.
void FollowXServer(int argc, char** argv);

} // namespace ScreenDensity
