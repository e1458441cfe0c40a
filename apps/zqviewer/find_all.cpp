// Batch find over a whole file.
#include "find_all.h"

int FindAll(const char* path, const FIND_REQUEST& request,
            const std::function<void(DWORD offset)>& found, std::string& error) {
    FIND_REQUEST forward = request;
    forward.backward = false;
    FILE_SEARCH search;
    bool any = false;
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
    if (search.State() != FIND_STATE::NotFound) {
        error = search.Message();
        return 1;
    }
    return any ? 0 : 1;
}
