// Read-back for tests: the character cells a window's client area shows (from the pixel
// tags that text and inversions leave), single pixels, and PNG pictures of windows and the
// screen.
#include "gdi/gdi_internal.h"
#include "harness.h"
#include "user/user.h"

#include <png.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace zqh {

// Pads each row to the longest one so that the second grid lines up, and shows bytes outside
// printable ASCII as '?'.
std::string TextScreen::Dump() const {
    std::string out;
    size_t width = 0;
    for (const std::string& row : text)
        width = std::max(width, row.size());
    char num[32];
    for (size_t r = 0; r < text.size(); ++r) {
        std::snprintf(num, sizeof num, "%3zu |", r);
        out += num;
        std::string t = text[r];
        for (char& c : t)
            if ((unsigned char)c < 0x20 || (unsigned char)c >= 0x7F) c = '?';
        t.resize(width, ' ');
        out += t;
        out += "| ";
        // The inversion grid may have fewer rows than the text, as both are public members that a
        // test can fill by hand.
        if (r < inverted.size()) out += inverted[r];
        out += '\n';
    }
    return out;
}

TextScreen ReadText(HWND hwnd, int cellWidth, int cellHeight) {
    TextScreen ts;
    // One missing dimension replaces both, so a cell size is never mixed from two sources.
    if (cellWidth <= 0 || cellHeight <= 0) {
        auto f = zqg::Realize((HFONT)GetStockObject(OEM_FIXED_FONT));
        cellWidth = f->tm.tmAveCharWidth;
        cellHeight = f->tm.tmHeight;
    }
    zqp::DrawTarget t;
    if (cellWidth <= 0 || cellHeight <= 0 || !zqp::GetWindowDrawTarget(hwnd, true, &t) ||
        !t.surface)
        return ts;
    RECT rc{0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    // Rounds down, so a cell cut off by the right or bottom edge is not reported: 645 pixels of
    // 8-pixel cells give 80 columns.
    int cols = (rc.right - rc.left) / cellWidth, rows = (rc.bottom - rc.top) / cellHeight;
    const zqp::Surface& s = *t.surface;
    for (int r = 0; r < rows; ++r) {
        std::string text(cols, ' '), inv(cols, '.');
        for (int c = 0; c < cols; ++c) {
            // One pixel at the middle stands for the whole cell. With 8 x 16 cells, column 2 of
            // row 1 is read at (20, 24) from the client origin.
            int x = t.originX + c * cellWidth + cellWidth / 2;
            int y = t.originY + r * cellHeight + cellHeight / 2;
            // A cell whose middle lies off the surface keeps its blank and its '.', so the grid
            // keeps its full size.
            if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
            uint16_t tag = s.tags[(size_t)y * s.width + x];
            if (tag & zqp::kTagHasChar) text[c] = (char)(tag & zqp::kTagChar);
            if (tag & zqp::kTagInverted) inv[c] = '#';
        }
        ts.text.push_back(std::move(text));
        ts.inverted.push_back(std::move(inv));
    }
    return ts;
}

TextScreen ReadTextWithFont(HWND hwnd, HFONT font) {
    auto f = zqg::Realize(font);
    return ReadText(hwnd, f->tm.tmAveCharWidth, f->tm.tmHeight);
}

COLORREF ClientPixel(HWND hwnd, int x, int y) {
    zqp::DrawTarget t;
    if (!zqp::GetWindowDrawTarget(hwnd, true, &t) || !t.surface) return CLR_INVALID;
    RECT rc{0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    // The surface can be larger than the client area, so the point is tested against the client
    // rectangle first and against the surface after the origin is added.
    if (x < 0 || y < 0 || x >= rc.right - rc.left || y >= rc.bottom - rc.top) return CLR_INVALID;
    int sx = t.originX + x, sy = t.originY + y;
    if (sx < 0 || sy < 0 || sx >= t.surface->width || sy >= t.surface->height) return CLR_INVALID;
    return zqg::FromPixel(t.surface->pixels[(size_t)sy * t.surface->width + sx]);
}

namespace {

// Paints a window's surface and then its visible children, at (ox, oy) of `out`, inside
// `limit` (the parent's client area in out's coordinates).
void Compose(HWND hwnd, zqp::Surface& out, int ox, int oy, const RECT& limit, int depth) {
    zqp::DrawTarget t;
    // The depth limit ends the recursion even if the window tree were circular.
    if (depth > 64 || !zqp::GetWindowDrawTarget(hwnd, false, &t) || !t.surface) return;
    const zqp::Surface& s = *t.surface;
    RECT box = zqp::RectIntersect(RECT{ox, oy, ox + s.width, oy + s.height}, limit);
    // The copy loop indexes both pixel arrays without checks, so box must lie inside the source
    // surface, the limit and the output.
    box = zqp::RectIntersect(box, RECT{0, 0, out.width, out.height});
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            out.pixels[(size_t)y * out.width + x] = s.pixels[(size_t)(y - oy) * s.width + (x - ox)];
    zqp::DrawTarget client;
    if (!zqp::GetWindowDrawTarget(hwnd, true, &client)) return;
    RECT crc{0, 0, 0, 0};
    GetClientRect(hwnd, &crc);
    RECT clientBox{ox + client.originX, oy + client.originY, ox + client.originX + crc.right,
                   oy + client.originY + crc.bottom};
    // Cut by box as well, so a grandchild cannot show outside any of its ancestors.
    clientBox = zqp::RectIntersect(clientBox, box);
    RECT self{0, 0, 0, 0};
    GetWindowRect(hwnd, &self);
    // Children from the bottom of the z-order up, so the top one is painted last.
    std::vector<HWND> kids;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c && kids.size() < 4096; c = GetWindow(c, GW_HWNDNEXT))
        kids.push_back(c);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        // Skipping a hidden window skips its whole subtree, as its children are reached only
        // through it.
        if (!IsWindowVisible(*it)) continue;
        RECT wr{0, 0, 0, 0};
        GetWindowRect(*it, &wr);
        // The offset is the difference of the two screen positions: a child at x = 130 in a window
        // at x = 100 lands 30 to the right of ox.
        Compose(*it, out, ox + (wr.left - self.left), oy + (wr.top - self.top), clientBox,
                depth + 1);
    }
}

bool Save(const zqp::Surface& s, const std::string& path) {
    if (s.width <= 0 || s.height <= 0) return false;
    // Opened without waiting: a pipe with no reader is refused at once (ENXIO) instead of
    // blocking the program; one with a reader is then written as usual.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ::close(fd);
        return false;
    }
    FILE* fp = fdopen(fd, "wb");
    if (!fp) {
        ::close(fd);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    std::vector<png_byte> row((size_t)s.width * 3);
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, fp);
        png_set_IHDR(png, info, s.width, s.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < s.height; ++y) {
            const uint32_t* p = s.pixels.data() + (size_t)y * s.width;
            for (int x = 0; x < s.width; ++x) {
                row[3 * x] = (png_byte)(p[x] >> 16);
                row[3 * x + 1] = (png_byte)(p[x] >> 8);
                row[3 * x + 2] = (png_byte)p[x];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(fp) == 0 && ok;
}

} // namespace

bool WritePng(HWND hwnd, const std::string& path) {
    zqp::Surface out;
    if (!hwnd) {
        zqp::ComposeScreen(&out);
        return Save(out, path);
    }
    zqp::DrawTarget t;
    if (!zqp::GetWindowDrawTarget(hwnd, false, &t) || !t.surface) return false;
    // The picture is as large as the window's own surface, so the window starts at (0, 0) and
    // children are cut at its edges.
    zqg::InitSurface(&out, t.surface->width, t.surface->height, 0);
    Compose(hwnd, out, 0, 0, RECT{0, 0, out.width, out.height}, 0);
    return Save(out, path);
}

} // namespace zqh
