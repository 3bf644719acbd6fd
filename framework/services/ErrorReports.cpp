/*
 * Keeps error reports as files and sends them at a later start. Once Initialise has subscribed the
 * handlers, the application's start triggers SendWaiting, each update polls the client so that
 * answers arrive, and the finish shuts the client down. A report's file is its place in the queue:
 * it is deleted only after a successful answer, so a failed or cut-off request is tried again at
 * the next start.
 */
#include "framework/services/ErrorReports.hpp"

#include <ctime>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/io/Preferences.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/BuildInfo.hpp"
#include "framework/services/Api.hpp"

namespace vantor::framework::services {

namespace fs = std::filesystem;

namespace {
int g_sent = 0;

int BuildNumber() { return Build::HasInfo() ? Build::GetInfo().id : 0; }
}  // namespace

fs::path ErrorReports::Folder() { return engine::Preferences::DataFolder() / folderName; }

void ErrorReports::InstallCrashHandler() { engine::CrashHandler::Install(Folder(), BuildNumber()); }

void ErrorReports::Initialise() {
    Events::ApplicationStarted += Function<&ErrorReports::OnApplicationStarted>();
    Events::Update += Function<&ErrorReports::OnUpdate>();
    Events::ApplicationFinished += Function<&ErrorReports::OnApplicationFinished>();
}

void ErrorReports::OnApplicationStarted() { SendWaiting(); }
void ErrorReports::OnUpdate() { Api::Poll(); }
// Quitting never waits out a request: what was not answered is sent again next time.
void ErrorReports::OnApplicationFinished() { Api::Shutdown(); }

std::optional<fs::path> ErrorReports::Keep(const engine::ErrorReport& report, bool log) {
    engine::ErrorReportFolder folder(Folder());
    std::optional<fs::path> file = folder.Write(report);
    if (log) {
        std::string where = file ? "kept as " + std::string(folderName) + "/" + file->filename().string()
                                 : "could not be written to the data folder";
        engine::Log::Error("error report (" + where + "): " + report.condition + "\n" +
                           engine::CrashHandler::ReadableTrace(report.trace));
    }
    // At least one is kept: a setting of 0 would delete the report just written, and a negative
    // one would turn into a huge size_t and prune nothing.
    size_t keep = static_cast<size_t>(std::max(1, ApiSettings::Get().reportsKept));
    folder.Prune(keep);
    return file;
}

// Leaves the log alone and only writes the file.
void ErrorReports::KeepFatal(std::string_view condition) {
    engine::ErrorReport r;
    r.build = BuildNumber();
    r.time = static_cast<int64_t>(std::time(nullptr));
    r.condition = std::string(condition);
    r.trace = "(caught where the game stops; no stack)\n";
    Keep(r, false);
}

std::string ErrorReports::TraceToSend(std::string_view trace, size_t limit) {
    std::string readable = engine::CrashHandler::ReadableTrace(trace);
    if (readable.size() <= limit) return readable;
    // Cuts after the last line break at or before the limit, or at the limit itself if there is
    // none. With limit 10, "aaaa\nbbbb\ncccc\n" is cut at 10 and ends with "... 1 more lines".
    // That note comes on top of the limit.
    size_t cut = readable.rfind('\n', limit);
    cut = cut == std::string::npos ? limit : cut + 1;
    size_t dropped = 0;
    for (size_t i = cut; i < readable.size(); ++i) dropped += readable[i] == '\n';
    readable.resize(cut);
    readable += "... " + std::to_string(dropped) + " more lines\n";
    return readable;
}

int ErrorReports::SendWaiting() {
    const ApiSettings& s = ApiSettings::Get();
    engine::ErrorReportFolder folder(Folder());
    size_t keep = static_cast<size_t>(std::max(1, s.reportsKept));
    // Pruned before listing, so no request is spent on a report that is about to be removed.
    if (size_t dropped = folder.Prune(keep))
        engine::Log::Warning("error reports: " + std::to_string(dropped) + " of the oldest were removed (at most " +
                             std::to_string(keep) + " are kept)");
    std::vector<fs::path> files = folder.List();
    if (files.empty()) return 0;
    // Checked before the loop: Exceptions::Create would otherwise write every waiting report to
    // the folder a second time.
    if (std::string why = s.Problem(); !why.empty()) {
        engine::Log::Info((files.size() == 1 ? std::string("1 error report waits") : std::to_string(files.size()) + " error reports wait") +
                          " in the data folder's " + folderName + " folder (" + why + ")");
        return 0;
    }
    int requests = 0;
    for (const fs::path& file : files) {
        engine::ErrorReport report;
        try {
            report = engine::ErrorReportFolder::Read(file);
        } catch (const engine::ErrorReportError& e) {
            // Taken out of the folder's queue, so an unreadable file is not tried again at each
            // start. The loop goes on with the others.
            bool moved = folder.MoveAside(file);
            engine::Log::Warning(std::string("error report ") + e.what() +
                                 (moved ? "; moved to " + std::string(folderName) + "/" + engine::ErrorReportFolder::asideFolder
                                        : "; removed"));
            continue;
        }
        std::string name = file.filename().string();
        // The floor of 256 also keeps a negative setting from becoming a huge limit.
        std::string trace = TraceToSend(report.trace, static_cast<size_t>(std::max(256, s.traceLimit)));
        // File and name are captured by value because the callback runs in a later Poll, after
        // this loop has ended.
        Api::Exceptions::Create(report.condition, trace, report.build, [file, name](const Api::Result& r) {
            if (r.succeeded()) {
                std::error_code ec;
                // The error code form does not throw, so a file that cannot be deleted does not
                // break out of Poll; it stays and would be sent again.
                fs::remove(file, ec);
                ++g_sent;
                return;
            }
            std::string why = r.answered() ? "the server answered " + std::to_string(r.status) : r.error;
            engine::Log::Warning("error report " + name + " was not sent (" + why + "); it is kept for the next start");
        });
        ++requests;
    }
    // Counts the reports handed to the client, not those delivered; sent() grows as successful
    // answers come in.
    return requests;
}

int ErrorReports::sent() { return g_sent; }

}  // namespace vantor::framework::services
