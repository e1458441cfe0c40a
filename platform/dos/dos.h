#pragma once
// dos: declarations follow (being written).
#include "types.h"
