#pragma once
// KERNEL: files, memory, modules, private profile strings, time and strings, as the libraries
// and the host call them. Handles are 16-bit table indices; nothing here throws or aborts.
//
// Implemented:
//  [X] files: _lopen (OF_READ/OF_WRITE/OF_READWRITE, share flags accepted), _lcreat, _lread,
//      _lwrite, _llseek (offsets from the start are unsigned 32-bit), _lclose, OpenFile
//      (OF_EXIST, OF_READ/OF_WRITE/OF_READWRITE, OF_CREATE, OF_DELETE, OF_PARSE, OF_REOPEN),
//      ZqFileLength, ZqFileDosTime, ZqFileKind, ZqFileIdentity, ZqOpenNoFollow. Paths are POSIX
//      paths; a DOS path ("C:\WORK\A.TXT", or any path holding a backslash) is translated through
//      the drive table of dos.h.
//  [X] memory: Global* and Local* with GMEM_FIXED/MOVEABLE/ZEROINIT/MODIFY, at most 65000 live
//      blocks per heap; an allocation that cannot be made returns 0.
//  [X] modules: library registration, the application module, GetModuleFileName,
//      GetModuleHandle, LoadLibrary/FreeLibrary, MakeProcInstance/FreeProcInstance.
//  [X] private profile strings (GetPrivateProfileString/Int, WritePrivateProfileString).
//  [X] strings: lstrlen, lstrcpy, lstrcpyn, lstrcat, lstrcmp, lstrcmpi, wsprintf, wvsprintf,
//      AnsiUpper/AnsiLower (strings and single characters), AnsiNext/AnsiPrev,
//      OemToAnsi/AnsiToOem (code page 437 <-> Windows-1252).
//  [X] time: GetTickCount, GetCurrentTime (defined by the window manager, which owns the
//      headless display's fake clock).
// Deviations:
//  - _lread/_lwrite return 0xFFFF on error, which is also a count of 65535 bytes, as the API has
//    it; callers that need the difference read at most 65534 bytes at a time.
//  - _llseek refuses a resulting position of 0xFFFFFFFF (it would read as HFILE_ERROR) and any
//    position beyond it; the position is then unchanged.
//  - The share flags are accepted but not enforced (Linux has no mandatory sharing modes).
//  - No file call waits: FIFOs and devices are opened and read non-blocking, so a read that
//    finds nothing waiting returns 0xFFFF at once (a FIFO whose writers are gone reads 0).
//  - OpenFile with OF_EXIST opens and closes the file; the file counter does not count it.
//  - wsprintf: without "l", %d %i %u %x %X take 16-bit values, as the API does; with "l" they
//    take 32-bit values. Output is cut at 1023 characters plus the terminator (the API's
//    1024-byte limit).
//  - lstrcmp and lstrcmpi compare byte values (lstrcmpi after Windows-1252 lower-casing), not
//    by the API's word-sort collation.
//  - FreeLibrary never unloads code: it lowers the module's usage count only.
//  - WritePrivateProfileString refuses (returns 0) a section holding "]" or a line break, a key
//    holding "=" or a line break or beginning with "[" or ";", and a value holding a line break:
//    each would change the structure of the file or could not be read back. Where a file
//    holds a section twice, reads and writes use the first; deletes remove every copy. It also
//    refuses a file that has no write permission (mode 0444), which it would otherwise replace.
//  - GetModuleFileName(0, ...) names the application, as for the current task.
#include "types.h"

#include <cstdarg>

// ---------------------------------------------------------------- files
HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attribute); // attribute 0 normal, 1 read-only, 2 hidden, 3 system
UINT _lread(HFILE file, void* buffer, UINT count);        // bytes read, 0xFFFF on error
UINT _lwrite(HFILE file, const void* buffer, UINT count); // bytes written, 0xFFFF on error
LONG _llseek(HFILE file, LONG offset, int origin);        // new position or HFILE_ERROR
HFILE _lclose(HFILE file);                                // 0, or HFILE_ERROR
HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style);
// The length of an open file (a block device's from the device); 0xFFFFFFFF for a file of 4 GiB
// or more and for a bad handle.
DWORD ZqFileLength(HFILE file);
// The DOS date and time of an open file's last change: time word low, date word high, local
// time, clamped to 1980-01-01 00:00:00 .. 2107-12-31 23:59:58. 0 for a bad handle.
DWORD ZqFileDosTime(HFILE file);
// What an open file is (ZQFILE_*), as found when it was opened; 0 for a bad handle.
#define ZQFILE_REGULAR 1
#define ZQFILE_DIRECTORY 2
#define ZQFILE_CHARACTER 3 // terminals, /dev/zero, /dev/urandom, ...
#define ZQFILE_BLOCK 4     // its length is the device's
#define ZQFILE_FIFO 5
#define ZQFILE_SOCKET 6
#define ZQFILE_OTHER 7
UINT ZqFileKind(HFILE file);
// Everything that tells one state of a file from another: a rewrite shows in the times (in
// nanoseconds; the change time moves even when a writer sets the modification time back),
// a replacement in the device and inode.
struct ZQFILEIDENTITY {
    WORD wKind; // ZQFILE_*
    uint64_t qwDevice;
    uint64_t qwInode;
    uint64_t qwSize;    // the whole length, also past 4 GiB
    int64_t llModified; // last modification, ns since 1970-01-01 UTC
    int64_t llChanged;  // last status change (data or attributes), ns since 1970-01-01 UTC
};
BOOL ZqFileIdentity(HFILE file, ZQFILEIDENTITY* identity); // FALSE for a bad handle
// As _lopen, but refuses a path whose last component is a symbolic link: for files in the
// application's own folder that must never be written through a link planted in their place.
HFILE ZqOpenNoFollow(LPCSTR path, int mode);

// ---------------------------------------------------------------- memory
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
void* GlobalLock(HGLOBAL mem);             // null for a bad handle
BOOL GlobalUnlock(HGLOBAL mem);            // TRUE while the block stays locked
HGLOBAL GlobalFree(HGLOBAL mem);           // 0 on success, the handle on failure
DWORD GlobalSize(HGLOBAL mem);             // 0 for a bad handle
UINT GlobalFlags(HGLOBAL mem);             // lock count in the low byte
HGLOBAL GlobalHandle(const void* pointer); // the block whose memory starts at pointer, or 0

HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
void* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalFree(HLOCAL mem);
UINT LocalSize(HLOCAL mem);
UINT LocalFlags(HLOCAL mem);

// ---------------------------------------------------------------- modules
// Instance and module handles are the same 16-bit value, always 32 or more.
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size); // length copied, 0 on error
HMODULE GetModuleHandle(LPCSTR name); // by module name ("ZQTOOLS") or file name; 0 if none
HINSTANCE LoadLibrary(LPCSTR name);   // the instance, or an error code below 32
void FreeLibrary(HINSTANCE instance);
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance); // returns proc
void FreeProcInstance(FARPROC proc);
// Any procedure type passes through MakeProcInstance unchanged.
template <typename Proc> inline Proc MakeProcInstance(Proc proc, HINSTANCE) {
    return proc;
}
template <typename Proc> inline void FreeProcInstance(Proc) {}

// Creates `path` empty, readable and writable by its owner only, failing when the name exists
// in any form (a link included; errno EEXIST), and holds it as this process's own until it is
// deleted through OpenFile(OF_DELETE) or the process ends: ZqRemoveAbandonedFile of another
// process leaves it alone meanwhile.
BOOL ZqCreateOwnedFile(LPCSTR path);
// Deletes `path` when it is a regular file of this user that no running process holds as its
// own (one made by ZqCreateOwnedFile whose process ended, or one never held). TRUE when it did.
BOOL ZqRemoveAbandonedFile(LPCSTR path);

// ---------------------------------------------------------------- private profile strings
// section null: the list of section names; key null: the list of the section's keys (each
// zero-terminated, the list ended by a second zero). A missing file, section or key gives the
// default. The result is cut to size - 1 characters and zero-terminated; the count copied
// (without the terminator) is returned.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
// value null deletes the key; key and value null delete the section. The file is replaced
// atomically; every other line keeps its text, its line end and its place. Writers of one file
// wait for each other on an advisory lock of ".<name>.lock" beside it, so that concurrent
// processes never lose an update; a writer's temporary files left by a crash are removed.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// A profile larger than this is neither read (every value is the default) nor replaced: no
// program writes one that large, and parsing it would hold the caller up.
constexpr long ZQ_PROFILE_LIMIT = 1L << 20;
// Holds the profile's write lock from Begin to End (calls nest), so that a caller's reads and
// the writes that depend on them are one update that no other process interleaves; the
// writes between keep the lock. FALSE when the lock cannot be had.
BOOL ZqBeginProfileUpdate(LPCSTR file);
void ZqEndProfileUpdate(LPCSTR file);

// ---------------------------------------------------------------- time
// Milliseconds since start; the headless display's fake clock when it runs (defined in user/).
DWORD GetTickCount();
DWORD GetCurrentTime();

// ---------------------------------------------------------------- strings
int lstrlen(LPCSTR text); // 0 for null
LPSTR lstrcpy(LPSTR to, LPCSTR from);
LPSTR lstrcpyn(LPSTR to, LPCSTR from, int size); // at most size - 1 characters + terminator
LPSTR lstrcat(LPSTR to, LPCSTR from);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list args);
// A pointer whose high bits are zero is one character, converted and returned as such.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
LPSTR AnsiNext(LPCSTR text);
LPSTR AnsiPrev(LPCSTR start, LPCSTR text);
void OemToAnsi(LPCSTR from, LPSTR to);
void AnsiToOem(LPCSTR from, LPSTR to);

// ---------------------------------------------------------------- start-up
// Makes the application module `program` (GetModuleFileName gives <home>/<program>, with
// <home> = $ZQ_HOME, else $XDG_STATE_HOME/<program> or ~/.local/state/<program>, created when
// missing; ~ from $HOME or the password database). A home that is not the user's own or that
// group or others may write is refused: the module then has no file name (GetModuleFileName
// gives 0), so no profile or index file is written. A second call returns the first's module.
HINSTANCE ZqCreateApplicationModule(const char* program);
// The program's arguments one by one (argv[1] on), as the process received them: the command
// line handed to WinMain joins them with spaces, which loses the words of a path with spaces.
// The platform's main stores them; a host without it (a test) may store its own.
void ZqSetArguments(int count, const char* const* arguments);
int ZqArgumentCount();
LPCSTR ZqArgument(int index); // null outside 0 .. ZqArgumentCount() - 1

// Library self-registration: every shared library of the system holds one ZQ_LIBRARY line.
// When the library is loaded, it is entered in the module table under `name` (its file name
// is that of the .so that holds `addressInside`) and `init` is called with its instance.
HINSTANCE ZqRegisterLibrary(const char* name, const void* addressInside, LIBINITPROC init);
#define ZQ_LIBRARY(NAME, INIT)                                                                     \
    namespace {                                                                                    \
    struct ZqLibraryRegistrar {                                                                    \
        ZqLibraryRegistrar() { ZqRegisterLibrary(NAME, (const void*)&(INIT), INIT); }              \
    } zqLibraryRegistrar;                                                                          \
    }
