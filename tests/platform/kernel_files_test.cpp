// File calls: reading, writing and seeking through 16-bit handles, offsets past 2 GiB, the
// length and DOS time of an open file, bad handles, DOS paths and the harness's counter, and
// reads of a file read at the handle's own position (small ones buffered) against the file.
#include "harness.h"
#include "kernel_fixture.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

using KernelFiles = TempFolder;

TEST_F(KernelFiles, WriteThenReadBack) {
    HFILE f = _lcreat(Path("a.bin").c_str(), 0);
    // HFILE_ERROR is -1, so asking for more than 0 rejects both the failure value and handle 0.
    ASSERT_GT(f, 0);
    EXPECT_EQ(_lwrite(f, "hello world", 11), 11);
    EXPECT_EQ(_lclose(f), 0);

    f = _lopen(Path("a.bin").c_str(), OF_READ | OF_SHARE_DENY_NONE);
    ASSERT_GT(f, 0);
    char buf[32] = {};
    EXPECT_EQ(_lread(f, buf, 5), 5);
    EXPECT_STREQ(buf, "hello");
    // The first read left the position at 5; two more skips the space and the "w", so the next
    // read starts at "orld".
    EXPECT_EQ(_llseek(f, 2, SEEK_CUR), 7);
    EXPECT_EQ(_lread(f, buf, sizeof buf), 4); // short read at the end
    EXPECT_EQ(std::string(buf, 4), "orld");
    EXPECT_EQ(_lread(f, buf, sizeof buf), 0);
    EXPECT_EQ(_llseek(f, -5, SEEK_END), 6);
    // From the start the offset counts as unsigned, so -1 would be 0xFFFFFFFF, which a caller
    // could not tell from the error result.
    EXPECT_EQ(_llseek(f, -1, SEEK_SET), HFILE_ERROR) << "0xFFFFFFFF is not a position";
    EXPECT_EQ(_llseek(f, -7, SEEK_CUR), HFILE_ERROR) << "before the start";
    EXPECT_EQ(_llseek(f, 0, SEEK_CUR), 6) << "a failed seek leaves the position";
    EXPECT_EQ(ZqFileLength(f), 11u);
    EXPECT_EQ(_lclose(f), 0);
    // No file is opened between the two closes, so the handle's number cannot have been given out
    // again and the second close must fail.
    EXPECT_EQ(_lclose(f), HFILE_ERROR) << "closed twice";
}

TEST_F(KernelFiles, BadHandlesAndPathsFail) {
    char buf[4];
    // None of these was opened here. Each call has its own failure value: 0xFFFF for the 16-bit
    // byte counts, HFILE_ERROR for seek and close, all ones for the length and 0 for the time.
    for (HFILE h : {(HFILE)0, (HFILE)-1, (HFILE)4, (HFILE)1029, (HFILE)32767}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(_lread(h, buf, 4), 0xFFFF);
        EXPECT_EQ(_lwrite(h, buf, 4), 0xFFFF);
        EXPECT_EQ(_llseek(h, 0, SEEK_SET), HFILE_ERROR);
        EXPECT_EQ(_lclose(h), HFILE_ERROR);
        EXPECT_EQ(ZqFileLength(h), 0xFFFFFFFFu);
        // Zero cannot be mistaken for a real stamp, since months and days count from 1 and the
        // lowest stamp is 0x00210000.
        EXPECT_EQ(ZqFileDosTime(h), 0u);
    }
    EXPECT_EQ(_lopen(Path("missing").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(root.c_str(), OF_READ), HFILE_ERROR) << "a folder is not a file";
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat(Path("no/such/folder/x").c_str(), 0), HFILE_ERROR);
    Write("r.txt", "x");
    HFILE f = _lopen(Path("r.txt").c_str(), OF_READ);
    EXPECT_EQ(_lwrite(f, "y", 1), 0xFFFF) << "written through a read-only handle";
    EXPECT_EQ(_llseek(f, 0, 7), HFILE_ERROR) << "unknown origin";
    _lclose(f);
}

TEST_F(KernelFiles, OpenFileExistCreateDelete) {
    OFSTRUCT of;
    EXPECT_EQ(OpenFile(Path("x.tmp").c_str(), &of, OF_EXIST), HFILE_ERROR);
    // The failed call still fills in the structure; 2 is the DOS error for a file not found.
    EXPECT_EQ(of.nErrCode, 2);
    HFILE f = OpenFile(Path("x.tmp").c_str(), &of, OF_CREATE | OF_WRITE);
    ASSERT_GT(f, 0);
    EXPECT_EQ(std::string(of.szPathName), Path("x.tmp"));
    _lclose(f);
    // Resetting after the close makes the count below cover the OF_EXIST call alone.
    zqh::ResetFileCounts();
    // The result is positive although the file is already closed again, so it only answers yes and
    // needs no _lclose.
    EXPECT_GT(OpenFile(Path("x.tmp").c_str(), &of, OF_EXIST), 0);
    EXPECT_EQ(zqh::GetFileCounts().openNow, 0u) << "OF_EXIST leaves nothing open";
    EXPECT_GT(OpenFile(Path("x.tmp").c_str(), &of, OF_DELETE), 0);
    EXPECT_FALSE(Exists("x.tmp"));
    EXPECT_EQ(OpenFile(Path("x.tmp").c_str(), &of, OF_DELETE), HFILE_ERROR);
}

TEST_F(KernelFiles, OffsetsFromTheStartAreUnsigned32Bit) {
    // A sparse file of 3 GiB with a marker at 0x80000010.
    std::string path = Path("big.bin");
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_GT(f, 0);
    // The file grows by its path while the handle stays open. The new range is a hole, so 3 GiB
    // takes hardly any disk space.
    ASSERT_EQ(truncate(path.c_str(), 0xC0000000ll), 0);
    // As a LONG this offset is -2147483632. SEEK_SET must take it as unsigned, and the result is
    // cast back to DWORD because it comes out negative too.
    EXPECT_EQ((DWORD)_llseek(f, (LONG)0x80000010u, SEEK_SET), 0x80000010u);
    EXPECT_EQ(_lwrite(f, "MARK", 4), 4);
    // The marker lies inside the file, so writing it must not change the length.
    EXPECT_EQ(ZqFileLength(f), 0xC0000000u);
    EXPECT_EQ((DWORD)_llseek(f, 0, SEEK_END), 0xC0000000u);
    // 0xFFFFFFFE is the highest position that differs from the error value. It lies past the 3 GiB
    // end, which a seek allows.
    EXPECT_EQ((DWORD)_llseek(f, (LONG)0xFFFFFFFEu, SEEK_SET), 0xFFFFFFFEu);
    EXPECT_EQ((DWORD)_llseek(f, (LONG)0x80000010u, SEEK_SET), 0x80000010u);
    char buf[4];
    EXPECT_EQ(_lread(f, buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "MARK");
    _lclose(f);
}

TEST_F(KernelFiles, LengthOfFourGiBOrMoreIsAllOnes) {
    // 0xFFFFFFFE is the largest length tested that is reported exactly. Cutting the last two sizes
    // to 32 bits would give 0 and 5, making a huge file look empty or tiny; all ones is also the
    // answer for a bad handle.
    struct Case {
        long long size;
        DWORD length;
    } cases[] = {{0, 0},
                 {0xFFFFFFFEll, 0xFFFFFFFE},
                 {0x100000000ll, 0xFFFFFFFF},
                 {0x100000005ll, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string path = Path("sparse.bin");
        HFILE f = _lcreat(path.c_str(), 0);
        ASSERT_GT(f, 0);
        ASSERT_EQ(truncate(path.c_str(), c.size), 0);
        EXPECT_EQ(ZqFileLength(f), c.length);
        _lclose(f);
    }
}

// The DOS stamp of a file whose change time is the given local time.
DWORD StampOf(const std::string& path, int year, int month, int day, int h, int m, int s) {
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applies on that date; a fixed
    // 0 would move summer times by an hour in zones that have it.
    t.tm_isdst = -1;
    struct timeval times[2] = {{mktime(&t), 0}, {mktime(&t), 0}};
    // The failure mark differs from the stamps expected below, so a failed utimes shows up as a
    // mismatch.
    if (utimes(path.c_str(), times) != 0) return 0xDEADBEEF;
    HFILE f = _lopen(path.c_str(), OF_READ);
    DWORD stamp = ZqFileDosTime(f);
    _lclose(f);
    return stamp;
}

TEST_F(KernelFiles, DosTimeIsLocalAndClamped) {
    Write("t", "");
    std::string p = Path("t");
    // time word: hour << 11 | minute << 5 | second / 2; date word: (year - 1980) << 9 | month << 5
    // | day
    EXPECT_EQ(StampOf(p, 2024, 3, 15, 13, 45, 31),
              (DWORD)((44 << 9 | 3 << 5 | 15) << 16 | (13 << 11 | 45 << 5 | 15)));
    EXPECT_EQ(StampOf(p, 1980, 1, 1, 0, 0, 0), 0x00210000u);
    // The whole stamp is clamped, not just the year: noon in June 1975 becomes midnight on 1
    // January 1980, date word 1 << 5 | 1 = 0x21.
    EXPECT_EQ(StampOf(p, 1975, 6, 1, 12, 0, 0), 0x00210000u) << "before 1980";
    // Seven bits of year reach 127, which is 2107. Later times become the last stamp there is, 31
    // December 2107 at 23:59:58.
    EXPECT_EQ(StampOf(p, 2150, 6, 1, 12, 0, 0),
              (DWORD)((127 << 9 | 12 << 5 | 31) << 16 | (23 << 11 | 59 << 5 | 29)))
        << "after 2107";
}

TEST_F(KernelFiles, DosPathsGoThroughTheDriveTable) {
    Write("Work/Sub/A.txt", "dos");
    zqh::MapDrive('D', root);
    char buf[8] = {};
    HFILE f = _lopen("D:\\WORK\\SUB\\A.TXT", OF_READ);
    ASSERT_GT(f, 0) << "components match without regard to case";
    EXPECT_EQ(_lread(f, buf, 8), 3);
    _lclose(f);
    // The existing folder is found as "Work" whatever case the path uses, while the new file keeps
    // the case it was given.
    f = _lcreat("D:\\work\\NEW.TXT", 0);
    ASSERT_GT(f, 0);
    _lclose(f);
    EXPECT_TRUE(Exists("Work/NEW.TXT"));
    // The drive's root is the test folder, so following both ".." parts would climb out of it on
    // the host.
    EXPECT_EQ(_lopen("D:\\..\\..\\etc\\passwd", OF_READ), HFILE_ERROR) << "never above the drive";
    EXPECT_EQ(_lopen("Q:\\A.TXT", OF_READ), HFILE_ERROR) << "no drive Q:";
    zqh::ResetDrives();
}

// A path from the root names the host file it spells, even where a DOS path would read a
// drive or a separator into it; every file call agrees on which file that is.
TEST_F(KernelFiles, PathsFromTheRootAreTakenAsTheyStand) {
    // With C: mapped to the same folder, a call that wrongly took one of these names for a DOS
    // path would have a real drive to go to.
    zqh::MapDrive('C', root);
    for (const char* name : {"back\\name.txt", "c:x.txt", "C:\\y.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = root + "/" + name;
        HFILE f = _lcreat(path.c_str(), 0);
        ASSERT_GT(f, 0);
        EXPECT_EQ(_lwrite(f, "own", 3), 3u);
        _lclose(f);
        EXPECT_TRUE(Exists(name)) << "made under its own name";
        char buf[8] = {};
        f = _lopen(path.c_str(), OF_READ);
        ASSERT_GT(f, 0);
        EXPECT_EQ(_lread(f, buf, 8), 3);
        _lclose(f);
        OFSTRUCT of;
        EXPECT_NE(OpenFile(path.c_str(), &of, OF_EXIST), HFILE_ERROR);
        EXPECT_NE(OpenFile(path.c_str(), &of, OF_DELETE), HFILE_ERROR);
        EXPECT_FALSE(Exists(name));
    }
    // Splitting "back\name.txt" at the backslash would have needed a folder called "back".
    EXPECT_FALSE(Exists("back")) << "no folder was read into the name";
    zqh::ResetDrives();
}

TEST_F(KernelFiles, CounterCountsCallsOnValidHandles) {
    Write("c.txt", "0123456789");
    zqh::ResetFileCounts();
    HFILE f = _lopen(Path("c.txt").c_str(), OF_READ);
    char buf[4];
    _lread(f, buf, 4);
    _lread(f, buf, 4);
    _llseek(f, 0, SEEK_SET);
    // Handle 999 is not open, so this read and the seek after it must fail without being counted.
    _lread(999, buf, 4);
    _llseek(999, 0, SEEK_SET);
    // Taken before the closes, this copy still shows one open file and the two reads of 4 bytes, 8
    // in all.
    zqh::FileCounts during = zqh::GetFileCounts();
    _lclose(f);
    // The second close fails, so only one close is counted and openNow does not drop below zero.
    _lclose(f);
    zqh::FileCounts after = zqh::GetFileCounts();
    EXPECT_EQ(during.opens, 1u);
    EXPECT_EQ(during.openNow, 1u);
    EXPECT_EQ(during.reads, 2u);
    EXPECT_EQ(during.seeks, 1u);
    EXPECT_EQ(during.bytesRead, 8u);
    EXPECT_EQ(after.closes, 1u);
    EXPECT_EQ(after.openNow, 0u);
}

// Random seeks and reads of every size, small (buffered) and large, across buffer fills and
// past the end, on a read handle and a read-write one: bytes, counts and positions are the
// file's own.
TEST_F(KernelFiles, ReadsAndSeeksMatchTheFile) {
    std::string bytes(40000, 0);
    // The fixed seed gives the same bytes and steps on each run, so a failure at step i can be
    // repeated.
    std::mt19937 rng(7);
    for (char& b : bytes)
        b = char(rng());
    Write("r.bin", bytes);
    const LONG size = LONG(bytes.size());
    for (int mode : {OF_READ, OF_READWRITE}) {
        SCOPED_TRACE(mode);
        HFILE f = _lopen(Path("r.bin").c_str(), mode);
        ASSERT_GT(f, 0);
        // The position the handle should have, worked out apart from it and compared after each
        // step.
        LONG at = 0;
        std::vector<char> buf(20000);
        for (int i = 0; i < 3000; ++i) {
            SCOPED_TRACE(i);
            // Of eight picks, 0 to 2 seek from the start, the position and the end, 3 reads up to
            // 19999 bytes, and 4 to 7 read fewer than 300.
            const unsigned pick = rng() % 8;
            if (pick == 0) {
                // Reaches up to 99 bytes past the end, where the seek succeeds but a read gives 0.
                at = LONG(rng() % (bytes.size() + 100));
                ASSERT_EQ(_llseek(f, at, SEEK_SET), at);
            } else if (pick == 1) {
                const LONG by = LONG(rng() % 600) - 300;
                // A target before the start fails and must leave the position alone: from 100, a
                // step of -250 is an error and the position stays 100.
                ASSERT_EQ(_llseek(f, by, SEEK_CUR), at + by < 0 ? HFILE_ERROR : at + by);
                if (at + by >= 0) at += by;
            } else if (pick == 2) {
                const LONG back = -LONG(rng() % 300);
                ASSERT_EQ(_llseek(f, back, SEEK_END), size + back);
                at = size + back;
            } else {
                const UINT want = pick == 3 ? UINT(rng() % buf.size()) : UINT(rng() % 300);
                // At 39990, a request for 200 gives 10. The test for being past the end comes
                // first because size - at would be negative there and turn into a huge UINT.
                const UINT expect = at >= size ? 0 : std::min<UINT>(want, UINT(size - at));
                ASSERT_EQ(_lread(f, buf.data(), want), expect);
                // substr throws when its start is past the end of the string, so the start is held
                // to the string's size.
                ASSERT_EQ(std::string(buf.data(), expect),
                          bytes.substr(std::min<size_t>(size_t(at), bytes.size()), expect));
                at += LONG(expect);
            }
            // A seek by 0 reports the position. It must count only the bytes handed out, not those
            // read ahead into a buffer.
            ASSERT_EQ(_llseek(f, 0, SEEK_CUR), at);
        }
        _lclose(f);
    }
}

// What the file is when a read asks is what it reads, though an earlier read near it found
// less; and what a handle writes, it reads back.
TEST_F(KernelFiles, ReadsSeeWhatChangedTheFile) {
    Write("g.txt", "first");
    HFILE f = _lopen(Path("g.txt").c_str(), OF_READ);
    char buf[16] = {};
    EXPECT_EQ(_lread(f, buf, 3), 3u);
    EXPECT_EQ(_lread(f, buf, 8), 2u) << "short at the end";
    EXPECT_EQ(_lread(f, buf, 8), 0u);
    { std::ofstream(Path("g.txt"), std::ios::binary | std::ios::app) << " and more"; }
    // The stream closed at the end of its block, so the 9 new bytes are in the file. The earlier
    // end, seen at position 5, must not be remembered.
    EXPECT_EQ(_lread(f, buf, 8), 8u) << "the file grew";
    EXPECT_EQ(std::string(buf, 8), " and mor");
    EXPECT_EQ(_llseek(f, 0, SEEK_END), 14);
    _lclose(f);

    HFILE w = _lopen(Path("g.txt").c_str(), OF_READWRITE);
    EXPECT_EQ(_lread(w, buf, 5), 5u);
    EXPECT_EQ(_llseek(w, 0, SEEK_SET), 0);
    // This overwrites bytes the handle has just read. Data kept from that read would give "first"
    // again below.
    EXPECT_EQ(_lwrite(w, "FIRST", 5), 5u);
    EXPECT_EQ(_llseek(w, 0, SEEK_SET), 0);
    EXPECT_EQ(_lread(w, buf, 6), 6u);
    EXPECT_EQ(std::string(buf, 6), "FIRST ");
    _lclose(w);
}

// A FIFO keeps its own rules: no position to seek to, what is waiting is read at once, and
// nothing waiting is an error, not the end.
TEST_F(KernelFiles, FifoReadsWhatIsWaitingAndCannotSeek) {
    ASSERT_EQ(mkfifo(Path("q").c_str(), 0600), 0);
    // No writer exists yet, and a plain blocking open of a FIFO would wait for one. The test has a
    // single thread, so _lopen must return at once.
    HFILE f = _lopen(Path("q").c_str(), OF_READ);
    ASSERT_GT(f, 0);
    // A non-blocking open for writing fails while a FIFO has no reader, so the reading handle has
    // to be opened first.
    int writer = open(Path("q").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "abc", 3), 3);
    char buf[8];
    EXPECT_EQ(_lread(f, buf, 8), 3u);
    // The FIFO is empty but its writer is still open, so more may come: the result is an error,
    // and becomes 0 only after the writer closes.
    EXPECT_EQ(_lread(f, buf, 2), 0xFFFFu);
    EXPECT_EQ(_llseek(f, 0, SEEK_CUR), HFILE_ERROR);
    EXPECT_EQ(_llseek(f, 0, SEEK_SET), HFILE_ERROR);
    close(writer);
    EXPECT_EQ(_lread(f, buf, 2), 0u) << "no writer left: the end";
    _lclose(f);
}

TEST_F(KernelFiles, IdentityTellsRewritesThatKeepLengthAndTimeApart) {
    Write("a.txt", "0123456789");
    const std::string path = Path("a.txt");
    struct Seen {
        ZQFILEIDENTITY id{};
        DWORD length = 0, dosTime = 0;
    };
    // Opens the path anew each time, so after a rename it describes the file that now has the
    // name.
    auto look = [&] {
        Seen seen;
        HFILE h = _lopen(path.c_str(), OF_READ);
        EXPECT_TRUE(ZqFileIdentity(h, &seen.id));
        seen.length = ZqFileLength(h);
        seen.dosTime = ZqFileDosTime(h);
        _lclose(h);
        return seen;
    };
    // Sets the access and modification times to the nanosecond. The system's change time cannot be
    // set this way; it moves on, which is what gives the rewrite away.
    auto keepTime = [&](const std::string& file, const struct stat& old) {
        struct timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    Seen first = look();
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(first.id.wKind, ZQFILE_REGULAR);
    EXPECT_EQ(first.id.qwDevice, (uint64_t)st.st_dev);
    EXPECT_EQ(first.id.qwInode, (uint64_t)st.st_ino);
    EXPECT_EQ(first.id.qwSize, 10u);
    // Nanoseconds since 1970; the seconds are widened to 64 bits before they are multiplied.
    EXPECT_EQ(first.id.llModified, (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec);

    struct Case {
        const char* what;
        std::function<void(const struct stat&)> rewrite;
    };
    const Case cases[] = {
        {"same length rewritten in place, time stamp set back",
         [&](const struct stat& old) {
             Write("a.txt", "abcdefghij");
             keepTime(path, old);
         }},
        {"replaced by a file of the same length and time stamp",
         [&](const struct stat& old) {
             // Both files exist until the rename, so the new one must have a different inode
             // number.
             Write("b.txt", "ABCDEFGHIJ");
             keepTime(Path("b.txt"), old);
             ASSERT_EQ(std::rename(Path("b.txt").c_str(), path.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seen before = look();
        // Read before the rewrite, because these are the times that the rewrite puts back.
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        usleep(20000); // the system's change time moves in clock ticks
        c.rewrite(st);
        Seen after = look();
        // What the views compare stays the same ...
        EXPECT_EQ(after.length, before.length);
        EXPECT_EQ(after.dosTime, before.dosTime);
        EXPECT_EQ(after.id.llModified, before.id.llModified);
        // ... and the identity does not.
        EXPECT_TRUE(after.id.qwInode != before.id.qwInode ||
                    after.id.llChanged != before.id.llChanged);
    }
    ZQFILEIDENTITY none{};
    EXPECT_FALSE(ZqFileIdentity(HFILE(999), &none));
}

// A loop device over a file of the test's own, detached again when the test ends.
class LoopDevice {
  public:
    explicit LoopDevice(const std::string& backing) {
        int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        if (control < 0) return;
        // Gives the number of a free loop device but does not reserve it. If another process takes
        // it first, LOOP_SET_FD fails and the object stays without a device.
        int n = ioctl(control, LOOP_CTL_GET_FREE);
        close(control);
        int file = open(backing.c_str(), O_RDWR | O_CLOEXEC);
        if (n < 0 || file < 0) {
            if (file >= 0) close(file);
            return;
        }
        path_ = "/dev/loop" + std::to_string(n);
        fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ >= 0 && ioctl(fd_, LOOP_SET_FD, file) != 0) {
            close(fd_);
            fd_ = -1;
        }
        // The loop driver keeps its own hold on the backing file, so this descriptor is not needed
        // once the device is attached.
        close(file);
    }
    ~LoopDevice() {
        // fd_ is -1 unless a device was attached, so a failed setup leaves nothing to undo.
        if (fd_ < 0) return;
        ioctl(fd_, LOOP_CLR_FD, 0);
        close(fd_);
    }
    // The device's path, or "" when none could be set up (not root, no loop devices).
    std::string Path() const { return fd_ >= 0 ? path_ : ""; }

  private:
    std::string path_;
    int fd_ = -1;
};

TEST_F(KernelFiles, BlockDeviceLengthComesFromTheDevice) {
    // 65536 bytes are exactly 128 sectors of 512, so the device comes out as long as the file.
    Write("disk.img", std::string(65536, 'd'));
    LoopDevice loop(Path("disk.img"));
    if (loop.Path().empty()) GTEST_SKIP() << "no loop device to be had";
    HFILE h = _lopen(loop.Path().c_str(), OF_READ);
    ASSERT_NE(h, HFILE_ERROR);
    ZQFILEIDENTITY id{};
    EXPECT_TRUE(ZqFileIdentity(h, &id));
    EXPECT_EQ(id.wKind, ZQFILE_BLOCK);
    // stat gives a size of 0 for a block device, so this number has to be asked of the device
    // itself.
    EXPECT_EQ(id.qwSize, 65536u);
    EXPECT_EQ(ZqFileLength(h), 65536u);
    // Origin 2 is SEEK_END: 65536 - 1 = 65535, the last byte, which the read below then fetches.
    EXPECT_EQ(_llseek(h, -1, 2), 65535);
    char c = 0;
    EXPECT_EQ(_lread(h, &c, 1), 1u);
    EXPECT_EQ(c, 'd');
    _lclose(h);
}

} // namespace
