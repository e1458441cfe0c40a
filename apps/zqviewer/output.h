#pragma once
// Writing the batch modes' output: all of it, through interrupted and partial writes.
#include <cstddef>
#include <string>

// False when the descriptor took no more (a closed pipe, a full disk).
bool WriteAll(int fd, const char* data, size_t size);
inline bool WriteAll(int fd, const std::string& text) {
    return WriteAll(fd, text.data(), text.size());
}
