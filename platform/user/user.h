#pragma once
// user: declarations follow (being written).
#include "types.h"
