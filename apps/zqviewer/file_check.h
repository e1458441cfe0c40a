#pragma once
// Whether the viewer can show a path the user gave, and why not: one reason in words, the same
// in a message box and on stderr. Pipes and FIFOs (and "-", the standard input) are shown
// through a copy (pipe_copy.h); every other kind of file but a regular one (or a disk, a block
// device) is refused.
#include <string>

enum class FileKind { Regular, Pipe, Refused };

// The kind of the file; for a refused one, *reason says why ("Is a directory", ...).
FileKind CheckFile(const std::string& path, std::string* reason);
// The reason for a system error number of opening or looking at a file.
std::string RefusalReason(int error);
// "standard input" for "-", else the path as given.
std::string PipeName(const std::string& path);
