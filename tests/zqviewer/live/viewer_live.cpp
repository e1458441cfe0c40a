/*
 * Runs the viewer as a child process on an X display and drives it from outside: xdotool sends
 * keys, and captures of the window are compared as pixels. Start has to succeed first, since it
 * finds the window id and the document rectangle that the other steps use; when it fails, the
 * reason is left in why. Shows compares only that rectangle, so the frame around it does not
 * matter.
 */
#include "viewer_live.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace viewer_live {

// Returns the first obstacle found, or an empty string when the display and all the tools are
// there.
std::string Missing(std::initializer_list<const char*> tools) {
    live::XServer& x = live::XServer::Get();
    if (!x.Running()) return x.Why().empty() ? "no X server" : x.Why();
    for (const char* tool : tools)
        if (!live::OnPath(tool)) return std::string(tool) + " is not installed";
    return "";
}

Folder::Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zqlive-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so pattern holds the real name afterwards. An
    // empty path marks failure.
    path = mkdtemp(pattern.data()) ? pattern : "";
}

Folder::~Folder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

live::Env ChildEnv(const std::string& home) {
    return {{"ZQ_HOME", home},
            {"ZQ_DISPLAY", std::nullopt},
            {"LSAN_OPTIONS", std::string("suppressions=") + ZQ_LIVE_SUPPRESSIONS}};
}

std::vector<uint8_t> Crop(const live::Image& image, int x, int y, int w, int h) {
    std::vector<uint8_t> out;
    // A rectangle that is partly outside gives an empty result, not a clipped one.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image.width || y + h > image.height)
        return out;
    for (int row = y; row < y + h; ++row) {
        // Three bytes a pixel, rows without padding: in an image 100 wide, x 10 and y 2 start at
        // byte (200 + 10) * 3 = 630.
        auto start = image.rgb.begin() + (size_t(row) * size_t(image.width) + size_t(x)) * 3;
        out.insert(out.end(), start, start + size_t(w) * 3);
    }
    return out;
}

bool ReadPng(const std::string& path, live::Image* image) {
    live::RunResult r = live::Run({"convert", path, "-depth", "8", "ppm:-"});
    return r.status == 0 && live::ParsePpm(r.out, image);
}

bool SteadyCapture(const std::string& window, live::Image* out) {
    live::Image last;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        live::Image now;
        if (!live::Capture(window, &now)) continue;
        // Steady means two successful captures in a row with equal pixels. After 40 tries, at
        // least 4 seconds, it gives up and leaves *out untouched.
        if (i > 0 && now.rgb == last.rgb) {
            *out = now;
            return true;
        }
        last = now;
    }
    return false;
}

bool LiveViewer::Start(const std::vector<std::string>& args, const std::string& home) {
    std::vector<std::string> argv = {ZQ_VIEWER, "--geometry"};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!process.Start(argv, ChildEnv(home))) {
        why = "the viewer did not start";
        return false;
    }
    std::optional<std::string> line = process.WaitLine("document ", 15000);
    if (!line) {
        why = "no document line: " + process.Stderr();
        return false;
    }
    // The stop has to wait for the document line, which a stopped viewer could not print.
    if (hold) kill(process.Pid(), SIGSTOP);
    where = *line;
    // 9 is the length of "document "; the four numbers after it are x, y, width and height.
    std::istringstream(where.substr(9)) >> cx >> cy >> cw >> ch;
    if (cw <= 0 || ch <= 0) {
        why = "no document area in \"" + where + "\"";
        return false;
    }
    live::RunResult search = live::Run(
        {"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(process.Pid())});
    // The search prints one id a line; the first is taken.
    window = search.out.substr(0, search.out.find('\n'));
    if (window.empty()) {
        why = "no X window: " + search.err;
        return false;
    }
    return true;
}

bool LiveViewer::Settle(live::Image* first) {
    live::Image shot;
    const bool steady = SteadyCapture(window, &shot);
    if (first) *first = shot;
    live::Run({"xdotool", "windowfocus", "--sync", window});
    return steady;
}

void LiveViewer::Resume() {
    kill(process.Pid(), SIGCONT);
}

void LiveViewer::Keys(const std::string& keys) {
    // Without --window, xdotool types into whatever has the focus, so the focus is set first.
    live::Run({"xdotool", "windowfocus", "--sync", window});
    std::vector<std::string> press = {"xdotool", "key", "--delay", "30"};
    std::istringstream words(keys);
    for (std::string word; words >> word;)
        press.push_back(word);
    live::Run(press);
}

bool LiveViewer::Shows(const std::vector<uint8_t>& expected, int timeoutMs) {
    const auto start = live::Clock::now();
    while (live::MsSince(start) < timeoutMs) {
        live::Image now;
        if (live::Capture(window, &now) && Crop(now, cx, cy, cw, ch) == expected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

int LiveViewer::Close() {
    // A viewer still held by SIGSTOP cannot act on this key, so call Resume before.
    live::Run({"xdotool", "key", "--window", window, "alt+F4"});
    return process.Wait(10000);
}

} // namespace viewer_live
