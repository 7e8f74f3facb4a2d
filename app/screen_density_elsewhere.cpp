#include "app/screen_density.h"

// Windows and macOS tell Qt their screens' density themselves.
namespace ScreenDensity {

void FollowXServer(int, char**) {}

} // namespace ScreenDensity
