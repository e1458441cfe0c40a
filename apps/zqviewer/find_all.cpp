// Batch find over a whole file.
#include "find_all.h"

#include "output.h"

#include <sys/stat.h>
#include <unistd.h>

int FindAll(const char* path, const FIND_REQUEST& request,
            const std::function<void(DWORD offset)>& found, std::string& error) {
    // The caller's request stays untouched; the copy is forced forward because matches are
    // reported in file order from offset 0.
    FIND_REQUEST forward = request;
    forward.backward = false;
    FILE_SEARCH search;
    bool any = false;
    // Set before Begin, so that no match can go by unreported.
    search.everyMatch = [&](DWORD offset) {
        any = true;
        found(offset);
    };
    if (!search.Begin(path, forward, 0, 0)) {
        error = search.Message();
        return 1;
    }
    while (search.Step() == FIND_STATE::Running) {
    }
    // Running off the end as NotFound is the normal finish here, even after matches, which is why
    // `any` decides the result. Every other final state is an error.
    if (search.State() != FIND_STATE::NotFound) {
        error = search.Message();
        return 1;
    }
    return any ? 0 : 1;
}

bool PastTheLastOffset(const std::string& path) {
    // The API's length stops at 4 GiB - 1, which a file of exactly that length also has.
    struct stat st {};
    // A length of 4294967295 is still within reach; 4294967296 is the first that is not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           (unsigned long long)st.st_size > 0xFFFFFFFFull;
}

int RunFindBatch(const std::string& name, const std::string& path, const std::string& pattern,
                 bool hex, bool ignoreCase, int outFd, int errFd, WORD charset) {
    FIND_REQUEST request;
    std::string error;
    // Case and character set apply to a text pattern only; hex bytes are searched as they are.
    if (hex) {
        if (!ParseHexBytes(pattern, request.pattern, error)) {
            WriteAll(errFd, "zqviewer: --find-hex: " + error + "\n");
            return 2;
        }
    } else {
        if (!CheckTextPattern(pattern, error)) {
            WriteAll(errFd, "zqviewer: --find: " + error + "\n");
            return 2;
        }
        request.pattern = pattern;
        request.ignoreCase = ignoreCase;
        request.charset = charset;
    }
    // The views show no more of a file than 4 GiB - 1 bytes, and the search finds no more.
    if (PastTheLastOffset(path))
        WriteAll(errFd, "zqviewer: " + name +
                            ": 4 GiB or more; only its first 4294967295 bytes are searched\n");
    std::string out;
    const int status = FindAll(
        path.c_str(), request,
        [&](DWORD offset) {
            out += std::to_string(offset);
            out += '\n';
            // Offsets are collected and written in blocks of about 64 KiB, so many matches cost
            // neither a write each nor unbounded memory.
            if (out.size() >= 65536) {
                WriteAll(outFd, out);
                out.clear();
            }
        },
        error);
    // Writes what the last block left over, also when the search failed midway, so the matches
    // found before the error are still printed.
    WriteAll(outFd, out);
    if (!error.empty()) WriteAll(errFd, "zqviewer: " + name + ": " + error + "\n");
    return status;
}
