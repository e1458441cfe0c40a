#pragma once
// Counts as the status line and the messages show them.
#include <string>

// A count with its thousands set apart: 1,234,567.
std::string Grouped(unsigned long long value);
