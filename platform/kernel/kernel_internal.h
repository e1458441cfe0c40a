#pragma once
// Bridges between the kernel, the DOS services, the harness and the platform's main: the file
// counter, the module table's home folder, and DOS path translation.
#include "types.h"

#include <cstdint>
#include <string>

namespace zqp {

struct FileCounters {
    unsigned opens = 0;
    unsigned closes = 0;
    unsigned reads = 0;
    unsigned seeks = 0;
    uint64_t bytesRead = 0;
    unsigned openNow = 0;
};
FileCounters& FileCounts();

// The application's home folder ("" before the application module exists, or when none is safe).
std::string ApplicationHome();
// Finds, makes (owner-only) and checks the home folder of `program`: $ZQ_HOME, else
// $XDG_STATE_HOME/<program>, else <user's home>/.local/state/<program>, the user's home from
// $HOME or the password database. "" when there is none, or when the folder is not the
// user's own or is writable by group or others.
std::string ApplicationHomeFor(const char* program);
HINSTANCE ApplicationInstance();
// How many times GetModuleFileName has been called (the profile functions cache its result).
unsigned ModuleFileNameCalls();
// Enters a module with a file name of the caller's choice (tests of name-derived files).
HINSTANCE AddModuleFile(const char* name, const char* path);

// The host path for a path given to a file call: a POSIX path stays as it is, and every path
// from the root ("/...") is one; a DOS path (a drive letter and colon, or any backslash, not
// from the root) is resolved through the drive table, matching
// existing components without regard to case. False when the drive is not in the table or
// the path is malformed.
bool HostPath(const char* path, std::string* host);
// Lets go of a file made by ZqCreateOwnedFile once it is deleted (host path).
void ReleaseOwnedFile(const std::string& host);

// The drive table (dos): letter 'A'..'Z' to a host folder.
void MapDrive(char letter, const std::string& hostFolder);
void ResetDrives();

// DOS date and time words (time low, date high) of a host time stamp, in local time,
// clamped to the DOS range.
DWORD DosDateTime(int64_t unixSeconds);

} // namespace zqp
