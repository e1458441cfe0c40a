// Views on paths that are not files with an end: a FIFO another process holds open, a socket,
// character devices. Each view answers at once with its error line, indexes nothing, and
// recovers once the path names a regular file. A /proc file (regular, of length 0) is viewed.
#include "text_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

const char kOpenError[] = "Could not open file for reading";

// A FIFO opened for reading and writing by a child process, which writes a line into it and
// keeps it open for a few seconds (so that a read that waits would wait that long, then see
// the child go, and not hang the run for ever).
class HeldFifo {
  public:
    explicit HeldFifo(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) != 0) return;
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            int fd = open(path.c_str(), O_RDWR);
            if (fd >= 0 && write(fd, "abc\n", 4) == 4 && write(ready[1], "x", 1) == 1) sleep(5);
            _exit(0);
        }
        char c;
        close(ready[1]);
        held_ = child_ > 0 && read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~HeldFifo() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }
    bool Held() const { return held_; }

  private:
    pid_t child_ = -1;
    bool held_ = false;
};

bool MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd); // the name stays in the folder
    return ok;
}

struct Special {
    const char* what;
    const char* device; // a device path, or null for a FIFO or socket made in the folder
    bool socket;
    bool viewable = false;
};
void PrintTo(const Special& s, std::ostream* os) {
    *os << s.what;
}

class SpecialFiles : public zqvt::TextTest, public ::testing::WithParamInterface<Special> {};

TEST_P(SpecialFiles, ViewsSayTheFileCannotBeReadAndRecoverOnARegularFile) {
    const Special& p = GetParam();
    std::unique_ptr<HeldFifo> fifo;
    if (p.device) {
        path = p.device;
    } else {
        path = dir.Path("special");
        if (p.socket) {
            ASSERT_TRUE(MakeSocket(path));
        } else {
            fifo = std::make_unique<HeldFifo>(path);
            ASSERT_TRUE(fifo->Held());
        }
    }
    MakeWindow(40, 4);
    DISPLAY_SETTINGS hexSettings = zqvt::Settings();
    C_HEX hex(window->hwnd, window->font, path.c_str(), &hexSettings);
    OpenPath();
    if (p.viewable) {
        EXPECT_EQ(hex.fileError, 0);
        IndexAll(20);
        window->Paint();
        EXPECT_EQ(window->Screen().text[0].substr(0, 5), "Linux");
        return;
    }
    EXPECT_EQ(hex.fileError, 1);
    EXPECT_EQ(view->fileError, 1);
    IndexAll(5);
    EXPECT_EQ(zqvt::V(s.lineCount), 0u);
    EXPECT_TRUE(Entries().empty());
    for (C_DISPLAY* v : {static_cast<C_DISPLAY*>(&hex), static_cast<C_DISPLAY*>(view)}) {
        window->view = v;
        v->Reestablish();
        window->Paint();
        EXPECT_EQ(zqvt::Trim(window->Screen().text[0]), kOpenError);
    }
    if (p.device) return;

    const std::string regular = dir.Write("regular", "abc\ndefg\n");
    ASSERT_EQ(std::rename(regular.c_str(), path.c_str()), 0);
    hex.Reestablish();
    window->view = &hex;
    window->Paint();
    EXPECT_EQ(window->Screen().text[0].substr(0, 14), "0000000000  61");
    view->Reestablish();
    IndexAll(5);
    window->view = view;
    window->Paint();
    EXPECT_EQ(zqvt::Trim(window->Screen().text[1]), "defg\xFA"); // the line feed as a dot
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFiles,
                         ::testing::Values(Special{"HeldFifo", nullptr, false},
                                           Special{"Socket", nullptr, true},
                                           Special{"Urandom", "/dev/urandom", false},
                                           Special{"Zero", "/dev/zero", false},
                                           Special{"ProcFile", "/proc/version", false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
