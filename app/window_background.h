#pragma once

#include <QImage>
#include <QWidget>

// What the window system shows of a top-level window before the program has drawn it.
namespace WindowBackground {

// Shows `window`, maximised when asked, with nothing of it on the screen before it is drawn:
// where the window system shows a window before the program may draw it (X), it is handed the
// window drawn beforehand, which it shows until the window's first paint.
void ShowDrawn(QWidget& window, bool maximised);

// `window` drawn as it will show, before it is shown, in device pixels.
QImage DrawnBeforeShown(QWidget& window);

// Whether the window system takes a picture to show for a window before it is drawn.
bool TakesPicture();

// Hands `picture` to the window system as what `window` shows wherever it has not drawn yet;
// its native window must exist. Returns whether it was taken.
bool Show(QWidget& window, const QImage& picture);

// The window shows nothing of its own where it has not drawn, as before Show.
void Drop(QWidget& window);

} // namespace WindowBackground
