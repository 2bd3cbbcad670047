// Writes the enhanced metafiles of the player's tests with libEMF:
// write_emf_fixtures <folder>. The header's rclBounds of each is then set to
// the value the test expects, since libEMF works it out from the drawing.
#include <emf.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void SetBounds(const std::string& path, int l, int t, int r, int b) {
    FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) return;
    const int v[4] = {l, t, r, b};
    std::fseek(f, 8, SEEK_SET);
    for (int x : v) {
        unsigned char p[4] = {static_cast<unsigned char>(x), static_cast<unsigned char>(x >> 8),
                              static_cast<unsigned char>(x >> 16), static_cast<unsigned char>(x >> 24)};
        std::fwrite(p, 1, 4, f);
    }
    std::fclose(f);
}

template <typename Draw>
void Write(const std::string& folder, const char* name, Draw draw, RECT bounds) {
    const std::string path = folder + "/" + name;
    RECT frame{0, 0, 2000, 1000};
    // The description ends in two zero characters.
    HDC dc = CreateEnhMetaFileA(0, path.c_str(), &frame, "nuvex test\0");
    draw(dc);
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    SetBounds(path, bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void Black(HDC dc) {
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string folder = argv[1];
    // A rectangle filling the bounds (10, 10, 110, 60).
    Write(
        folder, "bounds.emf",
        [](HDC dc) {
            Black(dc);
            Rectangle(dc, 10, 10, 110, 60);
        },
        RECT{10, 10, 110, 60});
    // A quarter-size rectangle under a world transform that doubles.
    Write(
        folder, "world.emf",
        [](HDC dc) {
            Black(dc);
            XFORM x{2, 0, 0, 2, 0, 0};
            SetWorldTransform(dc, &x);
            Rectangle(dc, 0, 0, 50, 25);
        },
        RECT{0, 0, 100, 50});
    // Window extent (100, 200) scaled by 1/2 and 3/4 to (50, 150).
    Write(
        folder, "scale.emf",
        [](HDC dc) {
            Black(dc);
            SetMapMode(dc, MM_ANISOTROPIC);
            SetWindowExtEx(dc, 100, 200, nullptr);
            ScaleWindowExtEx(dc, 1, 2, 3, 4, nullptr);
            Rectangle(dc, 0, 0, 25, 75);
        },
        RECT{0, 0, 100, 100});
    // Pens, brushes, shapes, text and an 8-bit DIB.
    Write(
        folder, "shapes.emf",
        [](HDC dc) {
            HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
            HBRUSH red = CreateSolidBrush(RGB(230, 20, 20));
            SelectObject(dc, pen);
            SelectObject(dc, red);
            Ellipse(dc, 10, 10, 90, 90);
            HBRUSH blue = CreateSolidBrush(RGB(20, 40, 230));
            SelectObject(dc, blue);
            POINT tri[3] = {{110, 90}, {150, 10}, {190, 90}};
            Polygon(dc, tri, 3);
            SelectObject(dc, GetStockObject(BLACK_PEN));
            DeleteObject(red);
            // 2 x 2 8-bit picture, green and white, stretched over (10, 110)-(90, 190).
            struct {
                BITMAPINFOHEADER h;
                RGBQUAD colours[256];
            } info{};
            info.h.biSize = 40;
            info.h.biWidth = 2;
            info.h.biHeight = 2;
            info.h.biPlanes = 1;
            info.h.biBitCount = 8;
            info.colours[1] = RGBQUAD{0, 200, 0, 0};
            info.colours[2] = RGBQUAD{255, 255, 255, 0};
            const unsigned char rows[8] = {1, 1, 0, 0, 1, 1, 0, 0};
            StretchDIBits(dc, 10, 110, 80, 80, 0, 0, 2, 2, rows, reinterpret_cast<BITMAPINFO*>(&info),
                          DIB_RGB_COLORS, SRCCOPY);
            SetBkMode(dc, TRANSPARENT);
            HFONT font = CreateFontA(-30, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
            SelectObject(dc, font);
            const WCHAR text[] = {u'A', u'b', 0};
            ExtTextOutW(dc, 110, 120, 0, nullptr, text, 2, nullptr);
        },
        RECT{0, 0, 200, 200});
    return 0;
}
