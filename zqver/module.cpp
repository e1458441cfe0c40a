// ZQVER's entry in the module table: its instance handle names the module that holds the
// About box's template.
#include "win16.h"

void ZqVerRegisterResources(HINSTANCE hInstance); // resources.cpp

// Hidden, so that another module's variable of the same name can never take its place.
__attribute__((visibility("hidden"))) HINSTANCE libInstance = 0;

static int LibMain(HINSTANCE hInstance) {
    libInstance = hInstance;
    ZqVerRegisterResources(hInstance);
    return 1;
}

ZQ_LIBRARY("ZQVER", LibMain)
