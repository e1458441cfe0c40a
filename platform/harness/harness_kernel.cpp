// The harness's kernel side: the application module and its home folder, the drive table and
// the file-call counter.
#include "harness.h"
#include "internal/screen.h"
#include "kernel/kernel_internal.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zqh {

namespace {

std::string& MadeHome() {
    static std::string folder;
    return folder;
}

// The folder Init made is removed when the process ends, so that test runs leave nothing behind.
void RemoveMadeHome() {
    std::error_code ignored;
    if (!MadeHome().empty()) std::filesystem::remove_all(MadeHome(), ignored);
}

} // namespace

void Init(const char* program, int screenWidth, int screenHeight) {
    if (!zqp::ApplicationInstance()) {
        const char* home = getenv("ZQ_HOME");
        if (!home || !*home) {
            // A fresh folder per process: tests never see each other's profile or index files.
            const char* tmp = getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zq-home-XXXXXX";
            if (mkdtemp(pattern.data())) {
                setenv("ZQ_HOME", pattern.c_str(), 1);
                MadeHome() = pattern;
                atexit(RemoveMadeHome);
            }
        }
        ZqCreateApplicationModule(program);
    }
    zqp::SetupScreen(screenWidth, screenHeight);
}

std::string HomeFolder() {
    return zqp::ApplicationHome();
}
HINSTANCE AppInstance() {
    return zqp::ApplicationInstance();
}

void MapDrive(char letter, const std::string& hostFolder) {
    zqp::MapDrive(letter, hostFolder);
}
void ResetDrives() {
    zqp::ResetDrives();
}

void ResetFileCounts() {
    zqp::FileCounters& c = zqp::FileCounts();
    unsigned openNow = c.openNow; // handles still open stay counted
    c = zqp::FileCounters{};
    c.openNow = openNow;
}

FileCounts GetFileCounts() {
    const zqp::FileCounters& c = zqp::FileCounts();
    FileCounts out;
    out.opens = c.opens;
    out.closes = c.closes;
    out.reads = c.reads;
    out.seeks = c.seeks;
    out.bytesRead = c.bytesRead;
    out.openNow = c.openNow;
    return out;
}

} // namespace zqh
