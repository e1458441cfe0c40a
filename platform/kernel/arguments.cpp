// The program's arguments, kept one by one for hosts that need the words of the command line
// exactly as they were given.
#include "win16.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Arguments() {
    static std::vector<std::string> list;
    return list;
}

} // namespace

void ZqSetArguments(int count, const char* const* arguments) {
    std::vector<std::string>& list = Arguments();
    list.clear();
    for (int i = 0; i < count && arguments; ++i)
        list.push_back(arguments[i] ? arguments[i] : "");
}

int ZqArgumentCount() {
    return int(Arguments().size());
}

LPCSTR ZqArgument(int index) {
    const std::vector<std::string>& list = Arguments();
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].c_str() : nullptr;
}
