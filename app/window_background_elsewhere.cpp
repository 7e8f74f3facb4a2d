#include "app/window_background.h"

// Elsewhere the window is shown as the window system shows any new window.
namespace WindowBackground {

bool TakesPicture()
{
    return false;
}

bool Show(QWidget&, const QImage&)
{
    return false;
}

void Drop(QWidget&) {}

} // namespace WindowBackground
