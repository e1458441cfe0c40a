// DOS date and time words of host time stamps. The clock calls themselves (GetTickCount,
// GetCurrentTime) live with the window manager, which owns the headless display's fake clock.
#include "kernel/kernel_internal.h"

#include <ctime>

namespace zqp {

DWORD DosDateTime(int64_t unixSeconds) {
    time_t t = (time_t)unixSeconds;
    struct tm local;
    if (!localtime_r(&t, &local)) return 0x00210000; // 1980-01-01 00:00:00
    int year = local.tm_year + 1900;
    if (year < 1980) return 0x00210000;
    if (year > 2107) {
        // 2107-12-31 23:59:58
        return ((DWORD)((127 << 9) | (12 << 5) | 31) << 16) | (DWORD)((23 << 11) | (59 << 5) | 29);
    }
    // A leap second reads as second 59 so that the two-second count stays below 30.
    int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    WORD date = (WORD)(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    WORD time = (WORD)((local.tm_hour << 11) | (local.tm_min << 5) | (seconds / 2));
    return ((DWORD)date << 16) | time;
}

} // namespace zqp
