// Parsing a layouts file of many layouts: the time for 10 000, and how it grows to 40 000 (4
// for a parse that is linear in the number of layouts, 16 for one that is quadratic). Medians
// of 5 runs; asserts nothing.
#include "bench_common.h"
#include "layouts.h"

#include <string>
#include <vector>

namespace {

std::string Layouts(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "layout Record " + std::to_string(i) + "\nuint16 1 0 0 Id\nchars 1 8 0 Name\n";
    return text;
}

double MedianSeconds(const std::string& text) {
    std::vector<double> runs;
    for (int r = 0; r < 5; ++r) {
        const auto t0 = zqbench::Clock::now();
        LayoutSet set = ParseLayouts(text, "bench");
        const auto t1 = zqbench::Clock::now();
        if (set.layouts.empty()) std::printf("no layouts parsed\n");
        runs.push_back(zqbench::Seconds(t0, t1));
    }
    return zqbench::Percentile(runs, 0.5);
}

} // namespace

int main() {
    zqh::Init("zqbench");
    const double small = MedianSeconds(Layouts(10000));
    const double large = MedianSeconds(Layouts(40000));
    zqbench::Figure("layouts: parse 10 000 layouts", small * 1000, "ms", "<= 100", small <= 0.1);
    zqbench::Figure("layouts: 40 000 / 10 000 layouts, time ratio", large / small, "x", "<= 6",
                    large / small <= 6);
    return 0;
}
