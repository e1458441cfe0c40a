#pragma once
// gdi: declarations follow (being written).
#include "types.h"
