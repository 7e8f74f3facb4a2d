#pragma once

#include <string>

// The scale of the window on an X server whose density Qt does not see.
namespace ScreenDensity {

// The whole scale for a screen `widthPixels` wide and `widthMillimetres` across: 1 at 96 dpi,
// 2 at 192, and so on up to 4. Whole factors keep every picture pixel a sharp block.
int WholeScale(int widthPixels, int widthMillimetres);

// Qt takes an X desktop's density from Xft.dpi alone; an X server started at a high density
// without it (Xvfb -dpi 192, startx -- -dpi 192) would get a window at 96 dpi. Before the
// application starts, this sets QT_SCALE_FACTOR from the server's own density, unless the user
// or the desktop has said how to scale, or Qt will not be on X.
void FollowXServer(int argc, char** argv);

} // namespace ScreenDensity
