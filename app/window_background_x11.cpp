#include "app/window_background.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

// On X a window shows its background pixmap the moment it is mapped, before the program hears
// that it may draw: the window's picture as that background leaves no moment of it undrawn.
namespace WindowBackground {

namespace {

xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the server takes a picture of `depth` as 32-bit pixels in the machine's own order,
// as QImage holds them.
bool TakesOurPixels(xcb_connection_t* connection, std::uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t ours = QSysInfo::ByteOrder == QSysInfo::LittleEndian
                                  ? XCB_IMAGE_ORDER_LSB_FIRST
                                  : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != ours)
        return false;
    for (xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0;
         xcb_format_next(&format))
        if (format.data->depth == depth)
            return format.data->bits_per_pixel == 32 && format.data->scanline_pad == 32;
    return false;
}

} // namespace

bool TakesPicture()
{
    return Connection() != nullptr;
}

bool Show(QWidget& window, const QImage& picture)
{
    xcb_connection_t* connection = Connection();
    if (!connection || picture.isNull())
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32) ||
        !TakesOurPixels(connection, geometry->depth))
        return false;
    const QImage pixels = picture.convertToFormat(
        geometry->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const auto width = static_cast<std::uint16_t>(pixels.width());
    const auto height = static_cast<std::uint16_t>(pixels.height());
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, geometry->depth, pixmap, id, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    // As many rows to a request as the server takes, less the request's own header.
    const std::size_t line = std::size_t(pixels.bytesPerLine());
    const std::size_t room = std::size_t(xcb_get_maximum_request_length(connection)) * 4 - 32;
    const int rows = std::max(1, int(std::min<std::size_t>(room / line, height)));
    for (int top = 0; top < height; top += rows) {
        const int count = std::min(rows, height - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width,
                      static_cast<std::uint16_t>(count), 0, static_cast<std::int16_t>(top), 0,
                      geometry->depth, static_cast<std::uint32_t>(line * std::size_t(count)),
                      pixels.constScanLine(top));
    }
    xcb_free_gc(connection, gc);
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXMAP, &pixmap);
    // The window holds the pixmap while it is its background.
    xcb_free_pixmap(connection, pixmap);
    xcb_flush(connection);
    return true;
}

void Drop(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(connection, static_cast<xcb_window_t>(window.winId()),
                                 XCB_CW_BACK_PIXMAP, &none);
    xcb_flush(connection);
}

} // namespace WindowBackground
