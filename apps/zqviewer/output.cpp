/*
 * Advances through the buffer by what each write took, repeats after EINTR, and succeeds at once
 * for size 0.
 */
#include "output.h"

#include <cerrno>
#include <unistd.h>

bool WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}
