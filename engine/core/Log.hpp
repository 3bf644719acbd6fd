#pragma once
// engine/core: scene objects, components, behaviours and their lifecycle, the frame
// loop's time, random numbers, layers, input state and the log.
//
// Log: one line per message to stderr (and to a sink that tests can capture).
// Warnings are for bad data the game survives; errors for faults it reports once.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info,
                      Warning,
                      Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the output (tests capture warnings); an empty sink restores stderr.
    static void SetSink(Sink sink);
    // Messages below this level are dropped (the default prints everything).
    static void SetMinimumLevel(LogLevel level);
    static int WarningCount();
    static int ErrorCount();
};

// Scoped capture of every log line, for tests that check what was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::string& Text() const { return text_; }
    int Count() const { return count_; }
    bool Contains(std::string_view s) const { return text_.find(s) != std::string::npos; }

private:
    std::string text_;
    int count_ = 0;
};

}  // namespace engine
