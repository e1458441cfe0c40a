// The speed bar's button faces and the application's icon, drawn here as small 24-bit bitmap
// files: a letter of a 5 x 7 pixel font, doubled, on a raised button face.
#include "resources.h"

#include "../commands.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Rows of 5 bits, top row first, most significant bit on the left.
struct Glyph5x7 {
    char letter;
    unsigned char rows[7];
};
// GlyphRows refers to '?' by its index 9, so new letters belong at the end. Letters used by
// ButtonLetter and IconFace need an entry here.
const Glyph5x7 kGlyphs[] = {
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
};

const unsigned char* GlyphRows(char c) {
    for (const Glyph5x7& g : kGlyphs)
        if (g.letter == c) return g.rows;
    // A letter without a glyph is drawn as '?', the entry at index 9; the result is never null.
    return kGlyphs[9].rows;
}

struct Picture {
    int width, height;
    std::vector<unsigned> pixels; // 0xRRGGBB, top row first
    // Every pixel starts as `fill`, so drawing only has to add what differs from the background.
    Picture(int w, int h, unsigned fill) : width(w), height(h), pixels(size_t(w * h), fill) {}
    // Points outside the picture are dropped, so Letter may run over an edge without harm to
    // `pixels`.
    void Set(int x, int y, unsigned c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y * width + x)] = c;
    }
    // Bit 0x10 is the leftmost of the five columns. At scale 2 a letter covers 10 x 14 pixels: a
    // row of 0x11 with left = 7 sets columns 7 and 8 (b = 0) and 15 and 16 (b = 4).
    void Letter(char c, int left, int top, int scale, unsigned colour) {
        const unsigned char* rows = GlyphRows(c);
        for (int r = 0; r < 7; ++r)
            for (int b = 0; b < 5; ++b)
                if (rows[r] & (0x10 >> b))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            Set(left + b * scale + dx, top + r * scale + dy, colour);
    }
    // A bitmap file: BITMAPFILEHEADER, BITMAPINFOHEADER, rows bottom-up padded to 4 bytes.
    std::string File() const {
        // Rounds the row's bytes up to a multiple of 4: a width of 24 gives 72, which stays 72; a
        // width of 5 gives 15, which becomes 16.
        const int stride = (width * 3 + 3) & ~3;
        const unsigned imageSize = unsigned(stride * height);
        // The two headers take 14 + 40 = 54 bytes. Zero filling also supplies the row padding and
        // the header fields not written below, such as the compression (0: none).
        std::string f(54 + imageSize, '\0');
        // Writes the low byte first whatever the machine's own byte order, as the format demands:
        // 0x1234 becomes 34 12.
        auto put16 = [&](size_t at, unsigned v) {
            f[at] = char(v & 0xFF);
            f[at + 1] = char((v >> 8) & 0xFF);
        };
        auto put32 = [&](size_t at, unsigned v) {
            put16(at, v & 0xFFFF);
            put16(at + 2, v >> 16);
        };
        f[0] = 'B';
        f[1] = 'M';
        put32(2, unsigned(f.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, unsigned(width));
        // A positive height declares the rows bottom-up and has to agree with the row order used
        // in the loop below.
        put32(22, unsigned(height));
        put16(26, 1);
        put16(28, 24);
        put32(34, imageSize);
        for (int y = 0; y < height; ++y) {
            // In a picture 22 high, y = 0 goes to the last stored row, 21, and y = 21 to row 0,
            // right after the headers.
            size_t row = 54 + size_t(stride) * size_t(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                unsigned c = pixels[size_t(y * width + x)];
                // The file holds blue, green, red, so the low byte of 0xRRGGBB goes first.
                f[row + size_t(x) * 3] = char(c & 0xFF);
                f[row + size_t(x) * 3 + 1] = char((c >> 8) & 0xFF);
                f[row + size_t(x) * 3 + 2] = char((c >> 16) & 0xFF);
            }
        }
        return f;
    }
};

char ButtonLetter(UINT id) {
    if (id == IDM_OPEN) return 'O';
    // The mode ids have to be consecutive and in the order of these seven letters; a further mode
    // needs its letter added here.
    if (id >= IDM_MODE_FIRST && id <= IDM_MODE_LAST) return "THABFUM"[id - IDM_MODE_FIRST];
    if (id == IDM_OPTIONS) return 'P';
    if (id == IDM_COPY) return 'C';
    return '?';
}

// state 0: available, 1: pressed, 2: unavailable.
std::string ButtonFace(UINT id, int state) {
    const int w = 24, h = 22;
    const unsigned face = 0xC0C0C0, light = 0xFFFFFF, shadow = 0x808080, dark = 0x000000;
    Picture p(w, h, face);
    bool pressed = state == 1;
    for (int x = 0; x < w; ++x) {
        p.Set(x, 0, pressed ? shadow : light);
        p.Set(x, h - 1, pressed ? light : dark);
    }
    // Runs after the rows, so the columns decide the corners: on a raised face the top right pixel
    // ends up dark.
    for (int y = 0; y < h; ++y) {
        p.Set(0, y, pressed ? shadow : light);
        p.Set(w - 1, y, pressed ? light : dark);
    }
    // The unavailable state is tested first, so a mode button loses its blue while it cannot be
    // used.
    unsigned ink = state == 2                                    ? shadow
                   : id >= IDM_MODE_FIRST && id <= IDM_MODE_LAST ? 0x000080
                                                                 : dark;
    // A pressed face moves its letter one pixel right and down, along with the swapped edge
    // colours.
    int shift = pressed ? 1 : 0;
    // The light copy lies one pixel right of and below the grey letter and must be drawn first, so
    // that only its rim shows.
    if (state == 2) p.Letter(ButtonLetter(id), 8, 5, 2, light); // etched look
    p.Letter(ButtonLetter(id), 7 + shift, 4 + shift, 2, ink);
    return p.File();
}

std::string IconFace() {
    Picture p(32, 32, 0x004080);
    for (int i = 0; i < 32; ++i) {
        p.Set(i, 0, 0xFFFFFF);
        p.Set(i, 31, 0xFFFFFF);
        p.Set(0, i, 0xFFFFFF);
        p.Set(31, i, 0xFFFFFF);
    }
    // Both letters are 10 pixels wide and 14 high at this scale: Z covers columns 3..12 and Q
    // 17..26, both in rows 9..22.
    p.Letter('Z', 3, 9, 2, 0xFFFF00);
    p.Letter('Q', 17, 9, 2, 0xFFFFFF);
    return p.File();
}

// One map for the whole run. Its entries do not move when others are added, so the pointers
// ButtonBitmap hands out stay good as long as the entry is not changed.
std::map<unsigned, std::string>& Files() {
    static std::map<unsigned, std::string> files;
    return files;
}

} // namespace

// Finds nothing until RegisterButtonBitmaps has filled the map; an unknown id gives null and a
// size of 0.
const unsigned char* ButtonBitmap(UINT id, size_t* size) {
    auto it = Files().find(unsigned(id));
    if (it == Files().end()) {
        *size = 0;
        return nullptr;
    }
    *size = it->second.size();
    return reinterpret_cast<const unsigned char*>(it->second.data());
}

void RegisterButtonBitmaps(HINSTANCE h) {
    std::map<unsigned, std::string>& files = Files();
    // The faces are drawn on the first call only; the registration below is repeated on each call
    // for the instance given.
    if (files.empty()) {
        for (size_t i = 0; i < kCommandCount; ++i) {
            if (!kCommands[i].hint) continue;
            UINT id = kCommands[i].id;
            // Each command takes three keys: id for available, id + 200 for pressed and id + 400
            // for unavailable. The ids of commands with a hint must be spaced so that these do not
            // meet, or one face would replace another.
            files[id] = ButtonFace(id, 0);
            files[id + 200] = ButtonFace(id, 1);
            files[id + 400] = ButtonFace(id, 2);
        }
        // The offset puts the icon above the 16-bit resource ids, so it cannot clash with a
        // bitmap; the loop below tells the two kinds apart by it and takes it off again.
        files[0x10000u + IDI_VIEWER] = IconFace();
    }
    for (auto& [id, bytes] : files) {
        if (id >= 0x10000)
            ZqRegisterIcon(h, MAKEINTRESOURCE(UINT(id - 0x10000)), bytes.data(), bytes.size());
        else
            ZqRegisterBitmap(h, MAKEINTRESOURCE(UINT(id)), bytes.data(), bytes.size());
    }
}
