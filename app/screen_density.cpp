#include "app/screen_density.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace ScreenDensity {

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

int WholeScale(int widthPixels, int widthMillimetres)
{
    if (widthPixels <= 0 || widthMillimetres <= 0)
        return 1; // a server that does not know its size
    const double dpi = widthPixels * 25.4 / widthMillimetres;
    return std::clamp(static_cast<int>(std::lround(dpi / 96.0)), 1, 4);
}

} // namespace ScreenDensity
