/*
 * Draws a row through one virtual SetPixelV call per pixel, unless a subclass overrides it.
 */
#include "platform/drawing_surface.h"

namespace Platform {

void DrawingSurface::SetRow(int x, int y, const std::int32_t* colours, int count)
{
    for (int i = 0; i < count; ++i)
        SetPixelV(x + i, y, colours[i]);
}

} // namespace Platform
