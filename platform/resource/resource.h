#pragma once
// resource: declarations follow (being written).
#include "types.h"
