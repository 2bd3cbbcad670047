// Writes what the X screen shows as an 8-bit RGB PNG, for the editor's
// journeys.
//   screengrab FILE   the screen of $DISPLAY
// The root window's image leaves undefined what windows of another depth
// show (a pop-up menu drawn with an alpha channel comes out black), so where
// the screen has such a window, every top-level window is read on its own
// and laid over the ones below it, bottom to top. A window that goes away
// meanwhile is left out. Equal screens give equal files: nothing else (no
// time stamp) goes into them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Xlib's own handler ends the program on any error; a window unmapped
// between the listing and its reading only fails that reading.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    const unsigned long value = (pixel & mask) >> Shift(mask);
    const unsigned long top = mask >> Shift(mask);
    return static_cast<std::uint8_t>(top == 255 ? value : (value * 255 + top / 2) / top);
}

// The part (x, y, w, h) of the window, in its own coordinates, laid on the
// picture at (at_x, at_y); false where the window cannot be read.
bool Paste(Display* display, Window window, int x, int y, int w, int h, int at_x, int at_y, Picture& picture) {
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    if (!image) return false;
    const bool plain = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
                       image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int row = 0; row < h; ++row) {
        std::uint8_t* out = &picture.rgb[(static_cast<std::size_t>(at_y + row) * picture.width + at_x) * 3];
        const auto* in = reinterpret_cast<const std::uint8_t*>(image->data) +
                         static_cast<std::size_t>(row) * image->bytes_per_line;
        for (int col = 0; col < w; ++col, out += 3) {
            if (plain) {
                out[0] = in[col * 4 + 2];
                out[1] = in[col * 4 + 1];
                out[2] = in[col * 4];
            } else {
                const unsigned long pixel = XGetPixel(image, col, row);
                out[0] = Channel(pixel, image->red_mask);
                out[1] = Channel(pixel, image->green_mask);
                out[2] = Channel(pixel, image->blue_mask);
            }
        }
    }
    XDestroyImage(image);
    return true;
}

bool Grab(Display* display, Picture& picture) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes screen{};
    if (!XGetWindowAttributes(display, root, &screen)) return false;
    picture.width = screen.width;
    picture.height = screen.height;
    picture.rgb.assign(static_cast<std::size_t>(screen.width) * screen.height * 3, 0);
    if (!Paste(display, root, 0, 0, screen.width, screen.height, 0, 0, picture)) return false;

    Window parent = 0;
    Window unused = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &unused, &parent, &children, &count)) return true;
    std::vector<XWindowAttributes> shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.c_class == InputOutput)
            shown.push_back(a);
    }
    const bool mixed = std::any_of(shown.begin(), shown.end(),
                                   [&](const XWindowAttributes& a) { return a.depth != screen.depth; });
    for (unsigned i = 0; mixed && i < count; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable || a.c_class != InputOutput)
            continue;
        // The window's inside, on the screen: its border is drawn by the
        // server in the root's depth already.
        const int left = a.x + a.border_width;
        const int top = a.y + a.border_width;
        const int x0 = std::max(left, 0);
        const int y0 = std::max(top, 0);
        const int x1 = std::min(left + a.width, screen.width);
        const int y1 = std::min(top + a.height, screen.height);
        if (x0 < x1 && y0 < y1) Paste(display, children[i], x0 - left, y0 - top, x1 - x0, y1 - y0, x0, y0, picture);
    }
    if (children) XFree(children);
    return true;
}

bool Write(const char* path, const Picture& picture) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        // The quickest deflate and no row filters: a third of the time of
        // the default, and the flat colours of a screen still pack well.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = 0; row < picture.height; ++row)
            png_write_row(png, &picture.rgb[static_cast<std::size_t>(row) * picture.width * 3]);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screengrab FILE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screengrab: no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    Picture picture;
    const bool grabbed = Grab(display, picture);
    XCloseDisplay(display);
    if (!grabbed) {
        std::fprintf(stderr, "screengrab: cannot read the screen\n");
        return 1;
    }
    if (!Write(argv[1], picture)) {
        std::fprintf(stderr, "screengrab: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
