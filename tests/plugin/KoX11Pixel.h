#pragma once

// One pixel of an X11 window, for the tests that open a format's editor in a window of
// their own (Linux only). Included after the test framework's headers: Xlib's macros
// (None, Bool) would clash with its names.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

/** The window's pixel at (x, y) as 0xRRGGBB; -1 when it cannot be read. */
inline long koReadX11Pixel (Display* display, Window window, int x, int y)
{
    auto* image = XGetImage (display, window, x, y, 1, 1, AllPlanes, ZPixmap);

    if (image == nullptr)
        return -1L;

    const auto pixel = (long) (XGetPixel (image, 0, 0) & 0xffffff);
    XDestroyImage (image);
    return pixel;
}
