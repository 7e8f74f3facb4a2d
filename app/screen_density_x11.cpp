/*
 * Works out a whole scale from the size the X server reports and hands it to Qt in
 * QT_SCALE_FACTOR. It first stands aside for any choice already made, in the environment, on the
 * command line or as Xft.dpi on the root window. It must run before the application object is
 * made, because Qt reads the variable as it starts.
 */
#include "app/screen_density.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// The X server's own density, for Linux desktops on X.
namespace ScreenDensity {

namespace {

// A variable that is set but empty counts as not set.
bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether the user or the desktop already chose a scale, or Qt will use no X server.
bool LeftToQt(int argc, char** argv)
{
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
        if (Set(name))
            return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    if (!Set("DISPLAY"))
        return true;
    // Comparing three characters also accepts "xcb" with options after it. A platform named here
    // decides before WAYLAND_DISPLAY is looked at.
    if (Set("QT_QPA_PLATFORM"))
        return std::strncmp(std::getenv("QT_QPA_PLATFORM"), "xcb", 3) != 0;
    return Set("WAYLAND_DISPLAY");
}

} // namespace

void FollowXServer(int argc, char** argv)
{
    if (LeftToQt(argc, argv))
        return;
    int screenNumber = 0;
    // xcb_connect returns an object even when it fails, and that too must be disconnected. It also
    // fills in the screen number: 1 for a DISPLAY of ":0.1".
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return; // Qt will say so itself
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return;
    const xcb_screen_t& screen = *screens.data;

    // A desktop that sets Xft.dpi has chosen the density; Qt follows it.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> resources(
        xcb_get_property_reply(connection.get(),
                               xcb_get_property(connection.get(), 0, screen.root,
                                                XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                                                1 << 16),
                               nullptr),
        &std::free);
    if (resources) {
        const char* text = static_cast<const char*>(xcb_get_property_value(resources.get()));
        // The property's text has no closing zero, so its length must come from the reply.
        const std::string_view database(
            text, static_cast<std::size_t>(xcb_get_property_value_length(resources.get())));
        if (database.find("Xft.dpi:") != std::string_view::npos)
            return;
    }
    // 3840 pixels across 508 mm are 192 dpi, which gives 2.
    const int scale = WholeScale(screen.width_in_pixels, screen.width_in_millimeters);
    if (scale > 1)
        setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
}

} // namespace ScreenDensity
