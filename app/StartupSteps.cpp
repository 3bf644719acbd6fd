/*
 * Keeps named times in a fixed table that Mark fills and Report joins. Marks after the sixteenth
 * are dropped, and only the name's pointer is stored, so the text must outlive the report.
 */
#include "app/StartupSteps.hpp"

#include <cstdio>

#include "app/BenchMeter.hpp"

namespace leapline::StartupSteps {
namespace {

struct Step {
    const char* name;
    double at;
};
Step steps[16];
int count = 0;

}  // namespace

void Mark(const char* step) {
    if (count < int(sizeof steps / sizeof steps[0])) steps[count++] = {step, BenchMeter::SecondsSinceProcessStart()};
}

std::string Report() {
    std::string s;
    char out[128];
    for (int i = 0; i < count; ++i) {
        int n = std::snprintf(out, sizeof out, "%s%s %.3f s", i ? ", " : "", steps[i].name, steps[i].at);
        if (n > 0) s.append(out, size_t(n));
    }
    return s;
}

}  // namespace leapline::StartupSteps
