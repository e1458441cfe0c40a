// The streaming dumper. Reads the file in large blocks straight from the descriptor and makes
// each record's line from the tables (the byte modes) or through the view's FormatLine with
// the view's settings pointed at the block. The record modes format their blocks on several
// threads and hand them to the output in order; the text modes collect their lines in one
// buffer that is written out whenever it fills.
#include "stream.h"

#include "layouts.h"
#include "output.h"
#include "stream_lines.h"
#include "stream_out.h"
#include "stream_user_lines.h"
#include "window/char_column.h"
#include "zqview.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sched.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Reads up to `want` bytes at the descriptor's position; 0 at the end or on an error.
size_t ReadSome(int fd, unsigned char* to, size_t want) {
    size_t got = 0;
    while (got < want) {
        ssize_t n = ::read(fd, to + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    return got;
}

} // namespace

namespace {

// Writes the UTF-8 of `count` cells to `out`, which holds 3 bytes a cell; returns the bytes
// written. Runs of plain ASCII, most of every line, are copied eight at a time.
size_t CellsToUtf8(const unsigned char* cells, size_t count, char* out,
                   const Glyph* glyphs = CellGlyphs()) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    char* p = out;
    size_t i = 0;
    while (i < count) {
        while (i + 8 <= count) {
            uint64_t x;
            std::memcpy(&x, cells + i, 8);
            // Any byte below 0x20, or above 0x7E (the first term also flags bytes of 0x80 on).
            const uint64_t below = (x - kOnes * 0x20) & ~x & kHigh;
            const uint64_t above = ((x + kOnes * (0x7F - 0x7E)) | x) & kHigh;
            if (below | above) break;
            std::memcpy(p, &x, 8);
            p += 8;
            i += 8;
        }
        // Up to the next eight cells one by one, without a branch on the byte: every byte
        // has its glyph, a plain one its own single byte.
        const size_t end = std::min(count, i + 8);
        for (; i < end; ++i) {
            const Glyph& g = glyphs[cells[i]];
            std::memcpy(p, g.bytes, 4);
            p += g.length;
        }
    }
    return size_t(p - out);
}

size_t TrimmedLength(const unsigned char* cells, size_t count) {
    while (count > 0 && cells[count - 1] == ' ')
        --count;
    return count;
}

} // namespace

void AppendCells(std::string& out, const unsigned char* cells, size_t count, bool keepBlanks,
                 WORD charColumn) {
    if (!keepBlanks) count = TrimmedLength(cells, count);
    size_t start = out.size();
    out.resize(start + count * 3 + 4);
    out.resize(start + CellsToUtf8(cells, count, out.data() + start, CellGlyphs(charColumn)));
}

WORD StreamRecordLength(Mode mode) {
    switch (mode) {
    case Mode::Hex:
    case Mode::Dump:
    case Mode::Binary:
    case Mode::Fixed:
        // A stream lays out records as a new file's window does.
        return DefaultRecord(mode);
    default:
        return 0;
    }
}

namespace {

// A view of its own for one formatting thread: the view only reads and writes its settings.
struct Formatter {
    DISPLAY_SETTINGS s{};
    std::unique_ptr<C_HEX> view;
    std::vector<unsigned char> line;
    const Glyph* glyphs = CellGlyphs(); // of the cells after the plain columns
};

// A counter that one thread moves on and another waits for, on a cache line of its own.
struct alignas(64) Counter {
    std::atomic<uint32_t> value{0};
};

// The place of one block of records on its way through: read, formatted, written.
struct Block {
    std::vector<unsigned char> in;
    size_t got = 0;
    unsigned long long base = 0; // its position after the header
    StreamBuffer out;            // its lines
    size_t outSize = 0;
    bool last = false; // the input ended in this block (or before it): nothing follows
    Counter formatted; // number + 1 of the block formatted here
    Counter written;   // number + 1 of the block last written from here
};

// How the lines of a block are made: from the tables (`lines`), else by the view.
struct LineFormat {
    size_t record = 1, width = 1;
    size_t ascii = 0; // leading columns that only ever hold digits and spaces
    bool fixedWidth = false;
    const StreamLines* lines = nullptr;
    const StreamUserLines* user = nullptr; // user records: whole ones from the walk made once
    bool handOver = false;                 // the output takes the blocks' pages (StreamOutput)
};

std::unique_ptr<C_HEX> MakeStreamView(const StreamRequest& r, DISPLAY_SETTINGS* s) {
    HFONT font = HFONT(GetStockObject(OEM_FIXED_FONT));
    // The views only format here; a pipe's path is not theirs to open.
    const char* path = r.fd >= 0 ? "" : r.path.c_str();
    switch (r.mode) {
    case Mode::Hex:
        s->recordLength = std::min<WORD>(s->recordLength, C_HEX::maxHexRecord);
        return std::make_unique<C_HEX>(0, font, path, s);
    case Mode::Dump:
        s->recordLength = std::min<WORD>(s->recordLength, C_DUMP::maxDumpRecord);
        return std::make_unique<C_DUMP>(0, font, path, s);
    case Mode::Binary:
        s->recordLength = std::min<WORD>(s->recordLength, C_BINARY::maxBinaryRecord);
        return std::make_unique<C_BINARY>(0, font, path, s);
    case Mode::User:
        return std::make_unique<C_USER>(0, font, s, MakeDefinitionBlock(*r.layout),
                                        SHORT(r.layout->align ? 1 : 0), path);
    default: // Fixed; and Text, whose lines the fixed view formats
        return std::make_unique<C_FIXED>(0, font, path, s);
    }
}

// The lines of `count` bytes of records through the view, the first one row `row` of the
// block. The first `ascii` columns of a line hold only digits and spaces in these views'
// layouts (offset, hex or binary digits), so they are copied as they are; the rest is
// translated cell by cell.
char* ViewLines(Formatter& f, const unsigned char* in, size_t count, size_t row,
                const LineFormat& l, char* p) {
    for (size_t at = 0; at < count; at += l.record, ++row) {
        const size_t n = std::min(l.record, count - at);
        std::memcpy(f.line.data(), in + at, n);
        f.view->FormatLine(SHORT(std::min<size_t>(n, 32767)), DWORD(row), f.line.data(),
                           SHORT(WORD(l.width)));
        const size_t cells = TrimmedLength(f.line.data(), l.fixedWidth ? n : l.width);
        const size_t plain = std::min(l.ascii, cells);
        std::memcpy(p, f.line.data(), plain);
        p += plain;
        p += CellsToUtf8(f.line.data() + plain, cells - plain, p, f.glyphs);
        *p++ = '\n';
    }
    return p;
}

// Formats the records of a block, one line each, into its output.
void FormatBlock(Formatter& f, Block& b, const LineFormat& l) {
    // User records: a record cut short by the file's end is the view's (only the last block
    // has one, so one thread at a time takes the platform's heap).
    const size_t whole = l.user ? b.got / l.record * l.record : 0;
    const size_t viewLines = (b.got - whole + l.record - 1) / l.record;
    const size_t need = l.lines  ? l.lines->Bound(b.got)
                        : l.user ? l.user->Bound(whole) + viewLines * (l.width * 3 + 1)
                                 : viewLines * (l.width * 3 + 1) + 1;
    // Memory that cannot be mapped for the pipe is taken from the heap, as any other.
    if (!b.out.Reserve(need, l.handOver) && !b.out.Reserve(need, false)) throw std::bad_alloc();
    if (l.lines) {
        b.outSize = l.lines->Format(b.in.data(), b.got, b.base, b.out.data());
        return;
    }
    char* p = b.out.data();
    if (l.user) p += l.user->Format(b.in.data(), whole, p);
    f.s.topByte = DWORD(b.base);
    p = ViewLines(f, b.in.data() + whole, b.got - whole, whole / l.record, l, p);
    b.outSize = size_t(p - b.out.data());
}

// Processors this process may run on (a `taskset` narrows them), at least one.
unsigned UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Waits until `a` holds a value that `enough` accepts.
template <typename PRED> void Await(const std::atomic<uint32_t>& a, PRED enough) {
    for (uint32_t v = a.load(); !enough(v); v = a.load())
        a.wait(v);
}

constexpr uint32_t kStopped = ~0u; // set where a thread may wait, when the stream stops early

// The record modes' blocks through the formatters. Formatter j of W takes blocks j, j + W,
// j + 2W, ... into places of their own (twice as many places as formatters, so that each has
// the next block to work on while this thread writes); it reads its block when the one before
// is read, so that the reads stay in the file's order (a pipe is read as a file is), then
// formats it. This thread only writes the formatted blocks, in their order; no lock is shared,
// each hand-over is one counter. Returns false when the output took no more.
template <typename READ>
bool StreamBlocks(READ& readSome, std::vector<Formatter>& formatters, LineFormat l,
                  size_t blockSize, unsigned long long skip, unsigned long long data, int fd,
                  bool* cut, unsigned long long* ended) {
    StreamOutput output(fd);
    l.handOver = output.HandsOver();
    // No more formatters, nor larger blocks, than the bytes to stream fill (a few lines of a
    // selection are one small block).
    const unsigned long long blocksNeeded = (data + blockSize - 1) / blockSize;
    const auto workers =
        uint32_t(std::clamp<unsigned long long>(blocksNeeded, 1, formatters.size()));
    const uint32_t places = 2 * workers;
    std::unique_ptr<Block[]> blocks(new Block[places]);
    for (uint32_t i = 0; i < places; ++i)
        blocks[i].in.resize(size_t(std::clamp<unsigned long long>(data, 1, blockSize)));
    // turns[j]: the block whose read formatter j waits for (the reader of block k hands on to
    // formatter k + 1's counter).
    std::unique_ptr<Counter[]> turns(new Counter[workers]);
    std::atomic<bool> stop{false};
    unsigned long long done = 0; // bytes read; only the formatter whose turn it is reads
    bool inputEnded = data == 0;
    auto work = [&](uint32_t j) {
        for (uint32_t k = j;; k += workers) {
            Block& b = blocks[k % places];
            // Its place is free once the block before it there is written.
            if (k >= places)
                Await(b.written.value, [&](uint32_t v) { return v >= k - places + 1; });
            Await(turns[j].value, [&](uint32_t v) { return v >= k; });
            if (stop.load()) return;
            b.got = 0;
            if (!inputEnded) {
                const size_t want = size_t(std::min<unsigned long long>(blockSize, data - done));
                b.got = readSome(b.in.data(), want);
                b.base = skip + done;
                done += b.got;
                if (b.got < want) {
                    *cut = true; // the file ended early: nothing follows
                    *ended = done;
                }
                inputEnded = b.got < want || done >= data;
            }
            b.last = inputEnded;
            std::atomic<uint32_t>& next = turns[(j + 1) % workers].value;
            next.store(k + 1);
            next.notify_one();
            if (b.got > 0)
                FormatBlock(formatters[j], b, l);
            else
                b.outSize = 0;
            const bool last = b.last;
            b.formatted.value.store(k + 1);
            b.formatted.value.notify_one();
            if (last) return;
        }
    };
    std::vector<std::thread> threads;
    for (uint32_t j = 0; j < workers; ++j)
        threads.emplace_back(work, j);
    bool ok = true;
    for (uint32_t k = 0;; ++k) {
        Block& b = blocks[k % places];
        Await(b.formatted.value, [&](uint32_t v) { return v >= k + 1; });
        ok = output.Put(b.out, b.outSize);
        const bool last = b.last;
        b.written.value.store(k + 1);
        b.written.value.notify_one();
        if (!ok || last) break;
    }
    // After a failed write the formatters may wait for places or turns that never come.
    stop.store(true);
    for (uint32_t j = 0; j < workers; ++j) {
        turns[j].value.store(kStopped);
        turns[j].value.notify_all();
    }
    for (uint32_t i = 0; i < places; ++i) {
        blocks[i].written.value.store(kStopped);
        blocks[i].written.value.notify_all();
    }
    for (std::thread& t : threads)
        t.join();
    return ok;
}

void GrowPipe(int fd) {
    int most = 1 << 20;
    if (FILE* f = std::fopen("/proc/sys/fs/pipe-max-size", "r")) {
        if (std::fscanf(f, "%d", &most) != 1) most = 1 << 20;
        std::fclose(f);
    }
    if (fcntl(fd, F_GETPIPE_SZ) < most) fcntl(fd, F_SETPIPE_SZ, most);
}

} // namespace

namespace {

// Text mode in a Unicode character set: the lines as the text view cuts them (at a line feed
// byte, a longer one in pieces of 32768 bytes), each laid out as the Unicode text view lays it
// out and printed as its characters. A few bytes on each side of a line stay in the buffer:
// a character that runs across a cut belongs to the line it starts in.
// Returns the bytes read: fewer than `data` when the file shrank under the stream.
template <typename READ>
unsigned long long StreamUnicodeText(READ readSome, unsigned long long header,
                                     unsigned long long data, const TEXT_LAYOUT_OPTIONS& options,
                                     int fd) {
    constexpr size_t kLine = C_TEXT::longestPendingLine, kSlack = 3, kBlock = 256u << 10;
    std::vector<unsigned char> buf;
    size_t start = 0;                 // the next line's first byte in buf
    unsigned long long base = header; // file offset of buf[0]
    unsigned long long done = 0;
    bool end = data == 0;
    TEXT_LINE_LAYOUT layout;
    std::string out;
    for (;;) {
        if (!end) {
            const size_t want = size_t(std::min<unsigned long long>(kBlock, data - done));
            const size_t old = buf.size();
            buf.resize(old + want);
            const size_t got = readSome(buf.data() + old, want);
            buf.resize(old + got);
            done += got;
            if (got < want || done >= data) end = true;
        }
        for (;;) {
            const size_t left = buf.size() - start;
            if (left == 0) break;
            const size_t look = std::min(left, kLine);
            const void* lf = std::memchr(buf.data() + start, '\n', look);
            size_t n;
            if (lf)
                n = size_t(static_cast<const unsigned char*>(lf) - (buf.data() + start)) + 1;
            else if (look == kLine || end)
                n = look;
            else
                break;
            // The bytes after the line must be in, for a character that runs on past it.
            if (!end && start + n + kSlack > buf.size()) break;
            layout.LayOut(buf.data(), buf.size(), start, start + n, DWORD(base + start), options);
            // A line of nothing but the rest of the line before (the second byte of a UTF-16
            // LE line feed at the file's end) is no line of the text.
            if (!layout.units.empty()) {
                out += layout.Text();
                out += '\n';
            }
            start += n;
            if (out.size() >= (1u << 20)) {
                if (!WriteAll(fd, out.data(), out.size())) return data; // a closed pipe
                out.clear();
            }
        }
        if (end && start >= buf.size()) break;
        const size_t drop = start > kSlack ? start - kSlack : 0;
        buf.erase(buf.begin(), buf.begin() + long(drop));
        start -= drop;
        base += drop;
    }
    WriteAll(fd, out.data(), out.size());
    return done;
}

} // namespace

int StreamAll(const StreamRequest& r, int fd, std::string* error, bool* truncated) {
    *truncated = false;
    if (r.mode == Mode::Bitmap) {
        *error = "a bitmap has no lines to stream";
        return 2;
    }
    if (r.mode == Mode::User && !r.layout) {
        *error = "user records need a layout";
        return 2;
    }
    const bool piped = r.fd >= 0;
    int in = piped ? r.fd : ::open(r.path.c_str(), O_RDONLY);
    struct stat st {};
    if (in < 0 || fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        if (in >= 0 && !piped) ::close(in);
        *error = "Could not open file for reading";
        return 1;
    }
    posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
    // A dump is several times the file's size: through a pipe of the default 64 KiB every
    // few lines wait for the reader, so the pipe is made as large as the system lets anyone.
    struct stat outStat {};
    if (fstat(fd, &outStat) == 0 && S_ISFIFO(outStat.st_mode)) GrowPipe(fd);
    // A pipe's length is known at its end only: it is read until then.
    unsigned long long size = piped ? 0xFFFFFFFFull : (unsigned long long)st.st_size;
    if (size > 0xFFFFFFFFull) {
        *truncated = true;
        size = 0xFFFFFFFFull;
    }
    // What a pipe gave before the stream started comes first.
    size_t prefixUsed = 0;
    auto readSome = [&](unsigned char* to, size_t want) {
        size_t got = 0;
        if (prefixUsed < r.prefix.size()) {
            got = std::min(want, r.prefix.size() - prefixUsed);
            std::memcpy(to, r.prefix.data() + prefixUsed, got);
            prefixUsed += got;
        }
        return got + (got < want ? ReadSome(in, to + got, want - got) : 0);
    };
    const unsigned long long header = std::min<unsigned long long>(r.header, size);
    unsigned long long data = size - header;
    unsigned long long skip = 0; // bytes after the header before the first line
    if (r.ranged) {
        const unsigned long long end = std::min(r.rangeEnd, size);
        const unsigned long long begin = std::min(std::max(r.rangeStart, header), end);
        skip = begin - header;
        data = end - begin;
    }
    if (piped) {
        // Skipped by reading: a pipe has no going back or forth. One that ends inside what
        // is skipped has nothing to show.
        std::vector<unsigned char> skipped(64 * 1024);
        unsigned long long left = header + skip;
        while (left > 0) {
            const size_t got = readSome(skipped.data(),
                                        size_t(std::min<unsigned long long>(left, skipped.size())));
            if (got == 0) break;
            left -= got;
        }
        if (left > 0) data = 0;
    } else if (header + skip && ::lseek(in, off_t(header + skip), SEEK_SET) < 0) {
        ::close(in);
        *error = "Could not open file for reading";
        return 1;
    }

    if (r.mode == Mode::Text && r.text.charset != CHARSET_OEM) {
        // The first byte streamed (header and range skipped) gives UTF-16 its unit boundaries.
        const unsigned long long read =
            StreamUnicodeText(readSome, header + skip, data, r.text, fd);
        if (!piped) ::close(in);
        // A pipe ends where it ends; a file that gave less than its length shrank.
        if (read < data && !piped) {
            *error = "the file shrank while it was read: the output ends at byte " +
                     std::to_string(header + skip + read);
            return 1;
        }
        return 0;
    }
    // The views do the formatting, or the tables made from them; the views' settings stand in
    // for a window's. The record modes format blocks on several threads (each with a view of
    // its own: formatting a line calls nothing of the platform), and the blocks are written
    // in their order. The view's user record line takes the platform's local heap: one
    // thread, unless the walk of the layout made once serves.
    const bool text = r.mode == Mode::Text;
    const unsigned threads = text ? 1u : std::min(8u, UsableProcessors());
    std::vector<Formatter> workers(threads);
    // A character column in Latin-1 or ASCII takes the bytes as they are, and shows them so.
    const bool column = r.charColumn != CHAR_COLUMN_OEM && r.charColumn < kCharColumnCount &&
                        ShowsCharColumn(r.mode);
    for (Formatter& f : workers) {
        f.s.headerLength = DWORD(header);
        f.s.offsetRadix = r.radix;
        f.s.maskMode = column ? 0 : r.mask;
        if (column) f.glyphs = CellGlyphs(r.charColumn);
        f.s.recordLength = r.record ? r.record : StreamRecordLength(r.mode);
        f.view = MakeStreamView(r, &f.s);
    }
    Formatter& first = workers[0];
    bool userWalk = false; // user records from StreamUserLines
    size_t record = first.s.recordLength;
    size_t width = record;
    if (r.mode == Mode::Hex || r.mode == Mode::Dump || r.mode == Mode::Binary) {
        width = first.view->GetTotalLength(0);
    } else if (r.mode == Mode::User) {
        auto* user = static_cast<C_USER*>(first.view.get());
        if (!user->definitions || record == 0) {
            if (!piped) ::close(in);
            *error = "the layout describes no record";
            return 2;
        }
        unsigned long total = 0;
        for (WORD i = 0; i < user->fieldCount; ++i)
            total += (unsigned long)user->definitions[i].elementCount *
                     C_USER::OutputLen(user->definitions[i], 32000);
        width = std::min<unsigned long>(total, 32000);
        first.s.leftColumn = 0;
        user->firstField = 0;
        user->firstElement = 0;
        userWalk = !r.throughViews && StreamUserLines::Serve(width);
        if (!userWalk) workers.resize(1);
    } else if (text) {
        // Lines are cut where the text view cuts them; 32768 does not fit the 16-bit record
        // length, so this path keeps its own.
        record = C_TEXT::longestPendingLine;
        width = record;
    }
    if (record == 0) record = 1;
    // Columns that only ever hold digits and spaces: all but the characters of a hex or dump
    // line, a whole binary line.
    const size_t ascii = r.mode == Mode::Binary                        ? width
                         : r.mode == Mode::Hex || r.mode == Mode::Dump ? width - record
                                                                       : 0;
    for (Formatter& f : workers) {
        f.s.lineWidth = SHORT(std::min<size_t>(width, 32767));
        f.line.resize(std::max(width, record) + 16);
    }

    // Whole records per block, about a quarter of a mebibyte of them.
    size_t perBlock = std::max<size_t>(1, (256u << 10) / record);
    bool ok = true;
    bool cut = false;             // the file ended before the length it had when the stream began
    unsigned long long ended = 0; // where it ended then

    if (!text) {
        LineFormat l;
        l.record = record;
        l.width = width;
        l.ascii = ascii;
        l.fixedWidth = r.mode == Mode::Fixed;
        std::unique_ptr<StreamLines> lines;
        std::unique_ptr<StreamUserLines> user;
        if (userWalk) {
            user = std::make_unique<StreamUserLines>(
                *static_cast<C_USER*>(first.view.get()), record, width,
                std::make_unique<StreamLines>(Mode::Fixed, width, *first.view, false,
                                              WORD(first.s.maskMode), first.glyphs));
            l.user = user.get();
            // A block's lines fill one huge page (a fresh page is zeroed whole, however little
            // of it is used); their records take at most a mebibyte.
            perBlock =
                std::min(user->RecordsWithin(2u << 20), std::max<size_t>(1, (1u << 20) / record));
        } else if (!r.throughViews && StreamLines::Serve(r.mode, record)) {
            // The view's masking and the cells' glyphs, as each formatter has them.
            lines = std::make_unique<StreamLines>(r.mode, record, *first.view, r.radix != 16,
                                                  WORD(first.s.maskMode), first.glyphs);
            l.lines = lines.get();
            // A block's lines in one huge page, where the output takes the pages.
            perBlock = std::min(perBlock, lines->RecordsWithin(2u << 20));
        }
        ok = StreamBlocks(readSome, workers, l, perBlock * record, skip, data, fd, &cut, &ended);
    } else {
        // Lines end at a line feed; a longer line is cut into pieces as the text view cuts it.
        const size_t blockSize = perBlock * record;
        std::vector<unsigned char> block(blockSize + record);
        std::vector<unsigned char>& line = first.line;
        std::string out;
        unsigned long long done = 0;
        size_t pending = 0; // bytes of an unfinished line at the block's start
        for (;;) {
            size_t want = size_t(std::min<unsigned long long>(blockSize, data - done));
            size_t got = want ? readSome(block.data() + pending, want) : 0;
            done += got;
            if (got < want && !cut) {
                cut = true;
                ended = done;
            }
            size_t have = pending + got;
            bool last = got == 0;
            size_t at = 0;
            while (at < have) {
                const unsigned char* start = block.data() + at;
                size_t left = std::min<size_t>(have - at, record);
                const void* lf = std::memchr(start, '\n', left);
                size_t n;
                if (lf)
                    n = size_t(static_cast<const unsigned char*>(lf) - start) + 1;
                else if (left == record || last)
                    n = left;
                else
                    break; // the rest of the line is in the next block
                size_t shown = n;
                if (lf) {
                    --shown;
                    if (shown && start[shown - 1] == '\r') --shown;
                }
                std::memcpy(line.data(), start, shown);
                // The fixed view masks a line; its counts are 16-bit signed, so in halves.
                for (size_t part = 0; part < shown; part += 16384) {
                    const SHORT m = SHORT(std::min<size_t>(16384, shown - part));
                    first.view->FormatLine(m, 0, line.data() + part, m);
                }
                AppendCells(out, line.data(), shown, true);
                out += '\n';
                at += n;
            }
            if (out.size() >= (1u << 20) || last) {
                ok = WriteAll(fd, out.data(), out.size());
                out.clear();
            }
            pending = have - at;
            std::memmove(block.data(), block.data() + at, pending);
            if (last || !ok) break;
        }
    }
    if (!piped) ::close(in);
    // A closed pipe simply ends the stream, as for any filter; a file that shrank under it
    // leaves an output that is not the whole file, which must not pass for one.
    if (cut && ok && !piped) {
        *error = "the file shrank while it was read: the output ends at byte " +
                 std::to_string(header + ended);
        return 1;
    }
    return 0;
}
