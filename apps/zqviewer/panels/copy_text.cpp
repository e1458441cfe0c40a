// Copied text kept inside the process: the platform has no clipboard service yet.
#include "copy_text.h"

namespace {
std::string& Copied() {
    static std::string text;
    return text;
}
} // namespace

bool CopyText(const std::string& text) {
    Copied() = text;
    return true;
}

const std::string& CopiedText() {
    return Copied();
}
