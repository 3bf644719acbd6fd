#pragma once
// Error reports of faults the game could not survive: the crash handler writes them to
// the "errors" folder of the data folder, and the next start sends each through
// `Api.Exceptions` (removing it only once the server answered with success, keeping it
// for a later start otherwise). A report file that cannot be read is named in the log
// and moved to "errors/broken"; at most `ApiSettings::reportsKept` are kept in each.
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/platform/CrashHandler.hpp"

namespace vantor::framework::services {

class ErrorReports {
public:
    static constexpr const char* folderName = "errors";
    static std::filesystem::path Folder();

    // As soon as the data folder is known: fatal signals and uncaught exceptions write
    // a report from then on.
    static void InstallCrashHandler();
    // Sends the waiting reports when the game has started; answers are taken in every
    // frame.
    static void Initialise();

    // Writes a report to the folder (and to the log when `log`); the file written.
    static std::optional<std::filesystem::path> Keep(const engine::ErrorReport& report, bool log = true);
    // A fault the game stops on, caught where no stack is left: kept for the next start.
    static void KeepFatal(std::string_view condition);

    // Sends the waiting reports; how many requests went out.
    static int SendWaiting();
    // Reports removed after the server took them, since the start.
    static int sent();

    // The trace as it is sent: readable, and cut at whole lines to `limit` characters.
    static std::string TraceToSend(std::string_view trace, size_t limit);

private:
    static void OnApplicationStarted();
    static void OnUpdate();
    static void OnApplicationFinished();
};

}  // namespace vantor::framework::services
