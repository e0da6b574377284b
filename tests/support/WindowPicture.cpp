/*
 * Looks at other programs' windows through Xlib. Each public function opens its own display
 * connection, swaps in an error handler that ignores errors, asks its questions, then syncs and
 * restores the old handler before the connection closes. A window that vanishes midway therefore
 * yields an empty or shorter result. The handler is global to the process, so calls that overlap
 * on several threads could restore the wrong one.
 */
#include "WindowPicture.h"

#if JUCE_LINUX

 #include <X11/Xlib.h>
 #include <X11/Xutil.h>

 #include <memory>

namespace
{
    struct DisplayCloser
    {
        // unique_ptr skips its deleter for a null pointer, so a connection that failed to open is
        // not closed.
        void operator() (Display* display) const   { XCloseDisplay (display); }
    };

    using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

    DisplayConnection connect()
    {
        // A null name makes Xlib take the display from the DISPLAY environment variable.
        return DisplayConnection (XOpenDisplay (nullptr));
    }

    // Asking after a window that has just gone away is an error that Xlib's default handler
    // ends the process for.
    int ignoreError (Display*, XErrorEvent*)
    {
        return 0;
    }

    std::vector<Window> getChildren (Display* display, Window window)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return {};

        // The IDs are copied because Xlib owns the list until XFree. A window without children
        // gives a count of 0 and so an empty vector.
        std::vector<Window> result (children, children + count);
        XFree (children);
        return result;
    }

    juce::Colour pixelColour (XImage& image, int x, int y)
    {
        const auto pixel = XGetPixel (&image, x, y);
        const auto channel = [pixel] (unsigned long mask)
        {
            // Shifts mask and value together until the mask's lowest set bit reaches bit 0. With
            // mask 0xff0000, pixel 0x336699 gives 0x330000 and, 16 shifts later, 0x33. The test
            // for a zero mask keeps the loop from running forever.
            auto value = pixel & mask;

            while (mask != 0 && (mask & 1) == 0)
            {
                mask >>= 1;
                value >>= 1;
            }

            return (juce::uint8) value;
        };

        return juce::Colour (channel (image.red_mask), channel (image.green_mask), channel (image.blue_mask));
    }
}

juce::Image captureWindow (unsigned long window)
{
    auto display = connect();

    if (display == nullptr)
        return {};

    const auto previousHandler = XSetErrorHandler (ignoreError);
    XWindowAttributes attributes {};
    juce::Image picture;

    if (XGetWindowAttributes (display.get(), window, &attributes) != 0)
    {
        // The X server refuses this for a window that is not viewable, even though its attributes
        // can be read. The null result then leaves the picture empty.
        if (auto* image = XGetImage (display.get(), window, 0, 0, (unsigned int) attributes.width,
                                     (unsigned int) attributes.height, AllPlanes, ZPixmap))
        {
            // The pixels start uncleared, as the loops below set every one of them.
            picture = juce::Image (juce::Image::ARGB, attributes.width, attributes.height, false);

            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                    picture.setPixelAt (x, y, pixelColour (*image, x, y));

            XDestroyImage (image);
        }
    }

    // Xlib reports errors late. Waiting for the server here brings any outstanding error to
    // ignoreError rather than to the handler restored next.
    XSync (display.get(), False);
    XSetErrorHandler (previousHandler);
    return picture;
}

unsigned long findTopLevelWindow (const juce::String& name)
{
    auto display = connect();

    if (display == nullptr)
        return 0;

    const auto previousHandler = XSetErrorHandler (ignoreError);
    Window found = 0;

    for (auto window : getChildren (display.get(), DefaultRootWindow (display.get())))
    {
        // GTK names its windows in compound text, which XFetchName does not read.
        XTextProperty windowName {};

        if (XGetWMName (display.get(), window, &windowName) != 0 && windowName.value != nullptr)
        {
            if (name == juce::String::fromUTF8 ((const char*) windowName.value, (int) windowName.nitems))
                found = window;

            // Frees the property for a match too, which is why the loop is left only after this.
            XFree (windowName.value);
        }

        if (found != 0)
            break;
    }

    XSync (display.get(), False);
    XSetErrorHandler (previousHandler);
    return found;
}

// Walks down one level at a time and stops where no child has an area above 0. Of children sized
// 800 x 600 and 200 x 900, the first is followed, 480000 pixels against 180000. Between equal
// areas the one listed first stays. The starting window goes into the chain without a check that
// it exists.
std::vector<unsigned long> findLargestDescendants (unsigned long window)
{
    std::vector<unsigned long> chain;
    auto display = connect();

    if (display == nullptr || window == 0)
        return chain;

    const auto previousHandler = XSetErrorHandler (ignoreError);

    for (auto current = (Window) window; current != 0;)
    {
        chain.push_back (current);
        Window largest = 0;
        long largestArea = 0;

        for (auto child : getChildren (display.get(), current))
        {
            XWindowAttributes attributes {};

            if (XGetWindowAttributes (display.get(), child, &attributes) != 0
                && (long) attributes.width * attributes.height > largestArea)
            {
                largest = child;
                largestArea = (long) attributes.width * attributes.height;
            }
        }

        current = largest;
    }

    XSync (display.get(), False);
    XSetErrorHandler (previousHandler);
    return chain;
}

juce::Rectangle<int> getWindowSize (unsigned long window)
{
    auto display = connect();

    if (display == nullptr)
        return {};

    const auto previousHandler = XSetErrorHandler (ignoreError);
    XWindowAttributes attributes {};
    const auto found = XGetWindowAttributes (display.get(), window, &attributes) != 0;
    XSync (display.get(), False);
    XSetErrorHandler (previousHandler);

    return found ? juce::Rectangle<int> (attributes.width, attributes.height) : juce::Rectangle<int>();
}

#endif
