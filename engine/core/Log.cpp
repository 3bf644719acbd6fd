/*
 * Funnels each message through Write, which counts it, filters it by level and hands it to the
 * sink or, without one, to stderr.
 */
#include "engine/core/Log.hpp"

#include <cstdio>

namespace engine {
namespace {
Log::Sink g_sink;
LogLevel g_minimum = LogLevel::Info;
int g_warnings = 0;
int g_errors = 0;
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
    // Counted before the level filter, so dropped warnings and errors still show in the totals.
    if (level == LogLevel::Warning) ++g_warnings;
    if (level == LogLevel::Error) ++g_errors;
    if (level < g_minimum) return;
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: "
                                                                                : "error: ";
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "leapline: %s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

void Log::SetSink(Sink sink) { g_sink = std::move(sink); }
void Log::SetMinimumLevel(LogLevel level) { g_minimum = level; }
int Log::WarningCount() { return g_warnings; }
int Log::ErrorCount() { return g_errors; }

LogCapture::LogCapture() {
    Log::SetSink([this](LogLevel, std::string_view m) {
        text_.append(m);
        text_.push_back('\n');
        ++count_;
    });
}
// The sink's lambda holds this, so it must be removed before the object goes.
LogCapture::~LogCapture() { Log::SetSink({}); }

}  // namespace engine
