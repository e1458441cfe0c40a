/*
 * Formats a number, placing commas by the count of digits still to come.
 */
#include "grouped.h"

std::string Grouped(unsigned long long v) {
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Without the test on i, 123456 would start with a comma.
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
