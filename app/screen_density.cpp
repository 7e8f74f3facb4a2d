#include "app/screen_density.h"

#include <algorithm>
#include <cmath>

namespace ScreenDensity {

int WholeScale(int widthPixels, int widthMillimetres)
{
    if (widthPixels <= 0 || widthMillimetres <= 0)
        return 1; // a server that does not know its size
    const double dpi = widthPixels * 25.4 / widthMillimetres;
    return std::clamp(static_cast<int>(std::lround(dpi / 96.0)), 1, 4);
}

} // namespace ScreenDensity
