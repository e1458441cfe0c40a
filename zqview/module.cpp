// ZQVIEW's entry in the module table; its instance handle is where its resources live.
#include "win16.h"

HINSTANCE ZQVIEW_hInstance = 0;

void ZqViewRegisterResources(HINSTANCE hInstance); // resources.cpp

static int LibMain(HINSTANCE hInstance) {
    ZQVIEW_hInstance = hInstance;
    ZqViewRegisterResources(hInstance);
    return 1;
}

ZQ_LIBRARY("ZQVIEW", LibMain)
