// --dump --all in the byte modes: the lines written from tables are the views' own lines, for
// every shape of file, whether they are written or handed to a pipe page by page, and however
// the pipe's reader keeps the pages.
#include "stream.h"
#include "viewer_fixture.h"
#include "window/char_column.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <thread>

namespace {

using StreamLinesTest = zqvt::ViewerTest;

// Random bytes of every value, with runs of blanks so that records end in blanks and some are
// nothing else (the views drop a line's trailing blanks).
std::string Bytes(size_t n) {
    std::string s(n, '\0');
    unsigned long long x = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        s[i] = (i / 37) % 5 == 0 ? ' ' : char(x >> 56);
    }
    return s;
}

// Where the stream goes: a file (written), a pipe read as it comes (handed over), or a pipe
// whose reader first moves the pages into a pipe of its own and reads them only after the
// stream has gone on by several blocks.
enum class Sink { File, Pipe, SplicingPipe };

std::string ReadAll(int fd) {
    std::string out;
    char chunk[1 << 16];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
        out.append(chunk, size_t(n));
    return out;
}

// Reads `from` to its end, its first 64 KiB moved (not copied) into a pipe of the reader's own
// and read from there only at the end, after the stream has gone on through many blocks.
std::string ReadThroughSplices(int from) {
    int held[2];
    if (pipe(held) != 0) return "no pipe";
    fcntl(held[1], F_SETPIPE_SZ, 1 << 20);
    ssize_t moved = 0;
    for (ssize_t n; moved < (1 << 16) && (n = splice(from, nullptr, held[1], nullptr,
                                                     size_t((1 << 16) - moved), 0)) > 0;)
        moved += n;
    const std::string rest = ReadAll(from);
    ::close(held[1]);
    std::string out = ReadAll(held[0]);
    ::close(held[0]);
    return out + rest;
}

struct Streamed {
    int status = -1;
    std::string out, error;
};

Streamed StreamTo(const StreamRequest& r, Sink sink) {
    Streamed s;
    bool truncated = false;
    if (sink == Sink::File) {
        const int fd = memfd_create("stream-lines-test", 0);
        s.status = StreamAll(r, fd, &s.error, &truncated);
        lseek(fd, 0, SEEK_SET);
        s.out = ReadAll(fd);
        ::close(fd);
        return s;
    }
    int fds[2];
    if (pipe(fds) != 0) return s;
    std::thread reader(
        [&] { s.out = sink == Sink::Pipe ? ReadAll(fds[0]) : ReadThroughSplices(fds[0]); });
    s.status = StreamAll(r, fds[1], &s.error, &truncated);
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    return s;
}

// Where two outputs part, for a message shorter than the outputs.
std::string Difference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t from = at > 40 ? at - 40 : 0;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at " + std::to_string(at) + ":\n" + a.substr(from, 80) + "\n" +
           b.substr(from, 80);
}

struct Shape {
    Mode mode;
    WORD record;
    WORD radix, mask;
    bool manySizes; // around the blocks' sizes too, not only the records'
    WORD charColumn = CHAR_COLUMN_OEM;
};

TEST_F(StreamLinesTest, EveryByteModeAsTheViewsFormatItForEveryShapeOfFile) {
    const Shape shapes[] = {
        {Mode::Hex, 16, 16, 1, true},
        {Mode::Hex, 16, 10, 0, false},
        {Mode::Hex, 7, 16, 1, false},
        {Mode::Hex, 1, 10, 1, false},
        {Mode::Hex, 16380, 16, 0, false},
        {Mode::Dump, 64, 16, 1, true},
        {Mode::Dump, 3, 10, 0, false},
        {Mode::Dump, 32767, 16, 1, false},
        {Mode::Binary, 8, 16, 1, true},
        {Mode::Binary, 3, 10, 1, false},
        {Mode::Binary, 8190, 16, 1, false},
        {Mode::Fixed, 80, 16, 1, true},
        {Mode::Fixed, 1, 16, 0, false},
        {Mode::Fixed, 32767, 16, 1, false},
        {Mode::Fixed, 40000, 16, 1, false}, // wider than the tables take: the view's own lines
        {Mode::Hex, 16, 16, 1, false, CHAR_COLUMN_LATIN1},
        {Mode::Hex, 5, 16, 0, false, CHAR_COLUMN_ASCII},
        {Mode::Dump, 64, 10, 1, false, CHAR_COLUMN_LATIN1},
        {Mode::Fixed, 80, 16, 1, false, CHAR_COLUMN_ASCII},
    };
    // Blocks hold about 256 KiB of records, fewer where their lines would pass 2 MiB.
    const size_t blocks[] = {262144, 217880};
    for (const Shape& shape : shapes) {
        std::vector<size_t> sizes = {0,
                                     1,
                                     size_t(shape.record) - 1,
                                     shape.record,
                                     size_t(shape.record) + 1,
                                     2 * size_t(shape.record) + 5};
        if (shape.manySizes) {
            for (size_t b : blocks)
                for (size_t n : {b - 1, b, b + 1})
                    sizes.push_back(n);
            sizes.push_back(17 * 262144 + 9); // more blocks than they have places
        }
        for (size_t size : sizes) {
            SCOPED_TRACE(std::to_string(int(shape.mode)) + " record " +
                         std::to_string(shape.record) + " radix " + std::to_string(shape.radix) +
                         " mask " + std::to_string(shape.mask) + " column " +
                         std::to_string(shape.charColumn) + " size " + std::to_string(size));
            StreamRequest r;
            r.path = dir.Write("shape.bin", Bytes(size));
            r.mode = shape.mode;
            r.record = shape.record;
            r.radix = shape.radix;
            r.mask = shape.mask;
            r.charColumn = shape.charColumn;
            r.throughViews = true;
            const Streamed views = StreamTo(r, Sink::File);
            ASSERT_EQ(views.status, 0) << views.error;
            r.throughViews = false;
            for (Sink sink : {Sink::File, Sink::Pipe}) {
                const Streamed tables = StreamTo(r, sink);
                EXPECT_EQ(tables.status, 0) << tables.error;
                EXPECT_EQ(Difference(tables.out, views.out), "") << "sink " << int(sink);
            }
        }
    }
}

TEST_F(StreamLinesTest, AHeaderAndARangeKeepTheirOffsets) {
    StreamRequest r;
    r.path = dir.Write("ranged.bin", Bytes(700000));
    for (Mode mode : {Mode::Hex, Mode::Dump, Mode::Binary, Mode::Fixed}) {
        SCOPED_TRACE(int(mode));
        r.mode = mode;
        r.header = 5;
        r.ranged = true;
        r.rangeStart = 1003;
        r.rangeEnd = 650001;
        r.throughViews = true;
        const Streamed views = StreamTo(r, Sink::File);
        r.throughViews = false;
        const Streamed tables = StreamTo(r, Sink::Pipe);
        EXPECT_EQ(Difference(tables.out, views.out), "");
        // The first line starts at the range, counted after the header.
        if (mode != Mode::Fixed) {
            EXPECT_EQ(views.out.substr(0, 10), "00000003e6");
        }
    }
}

// Pages handed to a pipe stay what was written even when its reader keeps them in a pipe of
// its own while the stream writes on: the stream never writes into a page it handed over.
TEST_F(StreamLinesTest, AReaderThatKeepsThePagesReadsWhatWasWritten) {
    StreamRequest r;
    r.path = dir.Write("kept.bin", Bytes(6u << 20));
    for (Mode mode : {Mode::Hex, Mode::Binary}) {
        SCOPED_TRACE(int(mode));
        r.mode = mode;
        const Streamed written = StreamTo(r, Sink::File);
        const Streamed kept = StreamTo(r, Sink::SplicingPipe);
        EXPECT_EQ(kept.status, 0);
        EXPECT_EQ(Difference(kept.out, written.out), "");
    }
}

// A reader that goes away ends the stream (as for any filter) and stops its formatters.
TEST_F(StreamLinesTest, AClosedPipeEndsTheStream) {
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    StreamRequest r;
    r.path = dir.Write("closed.bin", Bytes(8u << 20));
    for (Mode mode : {Mode::Hex, Mode::User}) {
        SCOPED_TRACE(int(mode));
        LayoutSet layouts;
        if (mode == Mode::User) {
            layouts = ParseLayouts("layout Pair\nint16 1 0 0 A\nuint8 2 0 0 B\n", "pairs");
            ASSERT_FALSE(layouts.layouts.empty());
            r.layout = &layouts.layouts.front();
        }
        r.mode = mode;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::string error;
        bool truncated = false;
        int status = -1;
        std::thread streamer([&] { status = StreamAll(r, fds[1], &error, &truncated); });
        char chunk[4096];
        ASSERT_GT(::read(fds[0], chunk, sizeof chunk), 0);
        ::close(fds[0]);
        streamer.join(); // returns: nothing waits for a place or a turn that never comes
        ::close(fds[1]);
        EXPECT_EQ(status, 0) << error;
    }
    sigaction(SIGPIPE, &old, nullptr);
}

// Numbers at the edges of their widths: 0, ±1, each power of ten and one less, the smallest
// and largest of each type, as 4-byte little-endian words (the narrower types read their low
// bytes), several to a record of any layout.
std::string EdgeNumbers() {
    std::vector<int64_t> values = {0,
                                   1,
                                   -1,
                                   127,
                                   128,
                                   -128,
                                   -129,
                                   255,
                                   256,
                                   32767,
                                   32768,
                                   -32768,
                                   -32769,
                                   65535,
                                   65536,
                                   2147483647,
                                   -2147483647 - 1,
                                   4294967295ll,
                                   4294967294ll,
                                   100000000,
                                   999999999,
                                   -99999999};
    for (int64_t ten = 10; ten <= 1000000000; ten *= 10)
        for (int64_t v : {ten - 1, ten, -ten, 1 - ten})
            values.push_back(v);
    std::string s;
    for (int64_t v : values)
        for (int shift : {0, 8, 16, 24})
            s += char((uint64_t(v) >> shift) & 0xFF);
    // Every byte value too, each at every position of a word.
    for (int b = 0; b < 256; ++b)
        s += std::string(5, char(b));
    return s;
}

// User records from the walk of the layout made once, for every kind of field, against the
// view's own lines; the last record cut short is the view's either way. Numbers and digits
// are written as they are, text through the cells' glyphs: masking and the character column
// must reach the text alone.
TEST_F(StreamLinesTest, UserRecordsAsTheViewFormatsThem) {
    const char* layouts[] = {
        "layout Numbers\nint8 2 0 0 A\nuint8 1 0 0 B\nint16 2 0 0 C\nuint16 1 0 0 D\n"
        "int32 1 0 0 E\nuint32 2 0 0 F\n",
        "layout Aligned\nalign\nuint8 1 0 0 A\nint32 1 0 0 B\nchars 1 5 0 Name\nint16 3 0 0 C\n",
        "layout Mixed\nhex 1 6 0 Id\nbinary 1 2 0 Flags\nchars 2 3 0 Tag\nfloat 1 0 0 X\n"
        "double 1 0 0 Y\nint16 1 0 0 Z\n",
        "layout Bits\nbits 1 0 3 Low\nbits 1 0 5 High\nbits 1 0 8 Top\nuint16 1 0 0 Word\n",
        "layout Wide\nhex 1 4000 0 Blob\nint32 1 0 0 N\n",
        "layout Odd\nuint8 1 0 0 A\nint32 1 0 0 B\nuint32 1 0 0 C\nint8 1 0 0 D\nint16 1 0 0 E\n",
        "layout Text\nchars 1 6 0 Name\nint16 1 0 0 N\nhex 1 4 0 Id\nchars 1 1 0 Tail\n",
        "layout TextLast\nuint32 1 0 0 N\nbinary 1 1 0 B\nchars 1 9 0 Name\n",
        // The line's widest: the number after the text is cut at its 32000th column.
        "layout Cut\nchars 1 31995 0 Text\nint32 1 0 0 Cut\nuint8 1 0 0 Gone\n",
    };
    struct Look {
        WORD mask, charColumn;
    };
    for (const char* text : layouts) {
        const LayoutSet set = ParseLayouts(text, "test");
        ASSERT_EQ(set.errors.size(), 0u) << set.errors[0].Text();
        ASSERT_EQ(set.layouts.size(), 1u);
        StreamRequest r;
        r.mode = Mode::User;
        r.layout = &set.layouts.front();
        const std::string name = set.layouts.front().name;
        const bool texts = name == "Text" || name == "TextLast" || name == "Mixed";
        std::vector<std::pair<std::string, std::string>> files = {{"edges", EdgeNumbers()}};
        for (size_t size : {size_t(0), size_t(1), size_t(7), size_t(1000003)})
            files.emplace_back(std::to_string(size), Bytes(size));
        for (const auto& [label, bytes] : files) {
            r.path = dir.Write("records.dat", bytes);
            for (Look look : {Look{1, CHAR_COLUMN_OEM}, Look{0, CHAR_COLUMN_OEM},
                              Look{0, CHAR_COLUMN_LATIN1}, Look{0, CHAR_COLUMN_ASCII}}) {
                if (!texts && look.mask == 0 && look.charColumn != CHAR_COLUMN_OEM) continue;
                SCOPED_TRACE(name + " " + label + " mask " + std::to_string(look.mask) +
                             " column " + std::to_string(look.charColumn));
                r.mask = look.mask;
                r.charColumn = look.charColumn;
                r.throughViews = true;
                const Streamed views = StreamTo(r, Sink::File);
                ASSERT_EQ(views.status, 0) << views.error;
                r.throughViews = false;
                for (Sink sink : {Sink::File, Sink::Pipe}) {
                    const Streamed walked = StreamTo(r, sink);
                    EXPECT_EQ(walked.status, 0) << walked.error;
                    EXPECT_EQ(Difference(walked.out, views.out), "") << "sink " << int(sink);
                }
            }
        }
    }
}

TEST_F(StreamLinesTest, UserRecordsBeyondTheFirstBlock) {
    std::ofstream(DefaultLayoutsPath()) << "layout Pair\nint16 1 0 0 A\nuint8 2 0 0 B\n";
    std::string bytes;
    for (int i = 0; i < 300000; ++i) // 1.2 MB of four-byte records
        bytes += std::string{char(i & 0xFF), char((i >> 8) & 0x7F), '\x01', '\x02'};
    const std::string f = dir.Write("pairs.dat", bytes);
    zqvt::RunResult r = zqvt::Run({"--dump", "--all", "--mode", "user", f});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 300000);
    // The last record's int16 is 299999 & 0x7FFF.
    ASSERT_GT(r.out.size(), 14u);
    EXPECT_EQ(r.out.substr(r.out.size() - 14), "\n  5087  1  2\n");
}

} // namespace
