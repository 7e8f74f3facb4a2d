#pragma once

#include <QRect>
#include <cmath>

// Window sizes and places are given in twips; the screen wants pixels (halves to even).
inline int TwipsToPixels(double twips, double twipsPerPixel)
{
    return int(std::nearbyint(twips / twipsPerPixel));
}

inline QRect TwipsRect(double left, double top, double width, double height, double twipsPerPixel)
{
    return QRect(TwipsToPixels(left, twipsPerPixel), TwipsToPixels(top, twipsPerPixel),
                 TwipsToPixels(width, twipsPerPixel), TwipsToPixels(height, twipsPerPixel));
}
