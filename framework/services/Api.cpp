/*
 * Turns a method name and named values into a GET address, hands it to a background HTTP worker
 * and reports the outcome through a shared task and an optional callback. Settings are read on
 * first use and checked before each request. A request that cannot start goes on a list of
 * immediate failures, so both kinds of outcome are delivered by Poll. Settings, worker, list and
 * in-flight count are process-wide and unlocked, so calls belong on the frame thread.
 */
#include "framework/services/Api.hpp"

#include <ctime>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Resources.hpp"
#include "engine/platform/CrashHandler.hpp"
#include "engine/platform/HttpClient.hpp"
#include "framework/managers/BuildInfo.hpp"
#include "framework/services/ErrorReports.hpp"

namespace vantor::framework::services {

namespace fs = std::filesystem;

// ---- parameters and the query ----

std::vector<std::string> NameValueCollection::GetValues(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [n, v] : pairs_)
        if (n == name) out.push_back(v);
    return out;
}

std::string NameValueCollection_ToQueryString::Encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Bytes above 0x7F can be negative as char; unsigned, the shift below gives an index from
        // 0 to 15. The bytes C3 A9 become %C3%A9, a space %20.
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string NameValueCollection_ToQueryString::ToQueryString(const NameValueCollection& collection) {
    std::string out = "?";
    bool first = true;
    for (const auto& [name, value] : collection.pairs()) {
        if (!first) out += '&';
        first = false;
        out += Encode(name);
        out += '=';
        out += Encode(value);
    }
    return out;
}

// ---- settings ----

void ApiSettings::VisitFields(engine::FieldVisitor& v) {
    v.Field("basement", basement);
    v.Field("token", token);
    v.Field("connectTimeout", connectTimeout);
    v.Field("totalTimeout", totalTimeout);
    v.Field("reportsKept", reportsKept);
    v.Field("traceLimit", traceLimit);
}

namespace {

constexpr const char* settingsName = "settings.api";
constexpr const char* dataFileName = "api.yaml";

std::optional<ApiSettings>& CurrentSettings() {
    static std::optional<ApiSettings> s;
    return s;
}

bool IsLoopbackHttp(std::string_view address) {
    for (std::string_view prefix : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        if (address.substr(0, prefix.size()) != prefix) continue;
        // The host must end here, at a port, a path or the end of the text; otherwise a longer
        // name that merely starts with localhost would pass as this machine.
        if (address.size() == prefix.size() || address[prefix.size()] == ':' || address[prefix.size()] == '/')
            return true;
    }
    return false;
}

// Runs before the settings are stored, so nothing it calls, Problem and Redacted included, may use
// ApiSettings::Get: that would start the read again without end.
ApiSettings ReadSettings() {
    ApiSettings s;
    try {
        if (engine::Resources::Find("Settings", settingsName, ".yaml"))
            engine::FieldReader::Read(engine::Resources::LoadYaml("Settings", settingsName).root(), s);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Settings/") + settingsName + ": " + e.what() + "; error reports stay in the data folder");
        // Fields read before the failure are dropped too, which leaves no address and no token,
        // and the data folder's file is not consulted.
        return ApiSettings();
    }
    const fs::path file = engine::Preferences::DataFolder() / dataFileName;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        // Reading goes into a copy, so a file that fails halfway leaves the asset's values whole.
        ApiSettings over = s;
        try {
            engine::FieldReader::Read(engine::DataDocument::FromYamlFile(file, dataFileName).root(), over);
            s = over;
        } catch (const std::exception&) {
            // The reader's message quotes lines of the file, which hold the secrets:
            // only the file's name is given.
            engine::Log::Warning(std::string(dataFileName) + " in the data folder is not a valid settings file; it is ignored");
        }
    }
    while (!s.basement.empty() && s.basement.back() == '/') s.basement.pop_back();
    // With neither address nor token set, sending is simply not configured and no warning is due.
    if (std::string why = s.Problem(); !why.empty() && (!s.basement.empty() || !s.token.empty()))
        engine::Log::Warning("error reports: " + why + "; reports stay in the data folder");
    return s;
}

// ---- the worker ----

std::unique_ptr<engine::HttpWorker>& Worker() {
    static std::unique_ptr<engine::HttpWorker> w;
    return w;
}

// Failures found before any request (no server set, too many waiting) complete at
// the next Poll, like answers do.
std::vector<std::pair<std::shared_ptr<Api::Task>, Api::Callback>>& Immediate() {
    static std::vector<std::pair<std::shared_ptr<Api::Task>, Api::Callback>> v;
    return v;
}

// Requests handed to the worker whose answers Poll has not taken in yet.
size_t g_inFlight = 0;

int BuildNumber() { return Build::HasInfo() ? Build::GetInfo().id : 0; }

}  // namespace

// Gives the first reason that applies. Blanks, line breaks, ? and # are refused because Address
// appends a path and its own query to this text.
std::string ApiSettings::Problem() const {
    if (basement.empty() && token.empty()) return "no report server is set";
    if (basement.empty()) return "a token but no server address is set";
    if (token.empty()) return "a server address but no token is set";
    if (basement.rfind("https://", 0) != 0 && !IsLoopbackHttp(basement))
        return "the server address " + Api::Redacted(basement) + " is not an https address";
    if (basement.find_first_of(" \t\r\n?#") != std::string::npos) return "the server address is not a plain address";
    return {};
}

// Do not hold the reference for long: Override changes the object behind it and Reset destroys it.
const ApiSettings& ApiSettings::Get() {
    auto& s = CurrentSettings();
    if (!s) s = ReadSettings();
    return *s;
}

// Stored as given: trailing slashes, which ReadSettings strips, stay and would be doubled by
// Address.
void ApiSettings::Override(const ApiSettings& s) { CurrentSettings() = s; }
void ApiSettings::Reset() { CurrentSettings().reset(); }

// ---- the client ----

NameValueCollection Api::SetParameters(NameValueCollection parameters) {
    parameters.Add("mode", mode);
    parameters.Add("token", ApiSettings::Get().token);
    parameters.Add("platform", platform);
    parameters.Add("less", "true");
    return parameters;
}

// With base B, method "exceptions.create" and no parameters, the result starts with
// B/exceptions.create/?mode=production&.
std::string Api::Address(std::string_view method, NameValueCollection parameters) {
    return ApiSettings::Get().basement + "/" + NameValueCollection_ToQueryString::Encode(method) + "/" +
           NameValueCollection_ToQueryString::ToQueryString(SetParameters(std::move(parameters)));
}

Api::TaskPtr Api::Get(const std::string& method, NameValueCollection parameters, Callback onDone) {
    auto task = std::make_shared<Task>();
    const ApiSettings& s = ApiSettings::Get();
    // Records the reason but leaves done_ false: Poll finishes the task, so the callback does not
    // run before the caller has the task in hand.
    auto failNow = [&](std::string why) {
        task->result_.error = std::move(why);
        Immediate().emplace_back(task, std::move(onDone));
        return task;
    };
    if (std::string why = s.Problem(); !why.empty()) return failNow(why);

    engine::HttpRequest request;
    request.method = "GET";
    request.url = Address(method, std::move(parameters));
    request.connectTimeout = s.connectTimeout;
    request.totalTimeout = s.totalTimeout;
    if (!Worker()) Worker() = std::make_unique<engine::HttpWorker>(64);  // room for every kept report
    // The callback is copied, not moved, since failNow still needs it if the queue refuses the
    // request. Sharing the task keeps it alive when the caller ignores the return value.
    bool queued = Worker()->Submit(std::move(request), [task, onDone](const engine::HttpResponse& r) {
        // Counted down first, so Pending called from the callback no longer includes this request.
        --g_inFlight;
        task->result_.status = r.status;
        task->result_.body = r.body;
        // answered() looks only at whether error is empty, so status 0 must leave some text here
        // and any other status, 500 included, must leave none.
        task->result_.error = r.status == 0 ? (r.error.empty() ? "no answer" : r.error) : std::string();
        task->done_ = true;
        if (onDone) onDone(task->result_);
    });
    if (!queued) return failNow("too many requests are waiting");
    ++g_inFlight;
    return task;
}

Api::TaskPtr Api::Create(const std::string& method, NameValueCollection parameters, Callback onDone) {
    return Get(method, std::move(parameters), std::move(onDone));
}

void Api::Poll() {
    if (!Immediate().empty()) {
        // The list is taken out first because a callback may call Get and fail again; that entry
        // joins the emptied list and waits for the next Poll, instead of growing the list being
        // walked.
        auto now = std::move(Immediate());
        Immediate().clear();
        for (auto& [task, onDone] : now) {
            task->done_ = true;
            if (onDone) onDone(task->result_);
        }
    }
    if (Worker()) Worker()->Poll();
}

size_t Api::Pending() { return Immediate().size() + g_inFlight; }

// Entries on the immediate list are dropped without their callbacks, and their tasks stay not
// done. A later Get creates a new worker.
void Api::Shutdown() {
    Worker().reset();
    Immediate().clear();
    g_inFlight = 0;
}

std::string Api::Redacted(std::string_view secret) {
    if (secret.empty()) return "(none)";
    // The scheme of an address is no secret; the rest is.
    size_t scheme = secret.find("://");
    // Only a "://" that starts within the first 8 characters counts as a scheme, so a token with
    // one further in stays hidden. A 12-character token gives "*** (12 characters)".
    std::string shown = scheme != std::string_view::npos && scheme < 8 ? std::string(secret.substr(0, scheme + 3)) : "";
    return shown + "*** (" + std::to_string(secret.size()) + " characters)";
}

// ---- error reports ----

NameValueCollection Api::Exceptions::Parameters(std::string_view condition, std::string_view stackTrace, int build) {
    NameValueCollection p;
    p.Add("build", std::to_string(build));
    p.Add("condition", std::string(condition));
    p.Add("trace", std::string(stackTrace));
    return p;
}

Api::TaskPtr Api::Exceptions::Create(std::string_view condition, std::string_view stackTrace, Callback onDone) {
    return Create(condition, stackTrace, BuildNumber(), std::move(onDone));
}

Api::TaskPtr Api::Exceptions::Create(std::string_view condition, std::string_view stackTrace, int build,
                                     Callback onDone) {
    // The request below then fails as well, so the callback still hears of it at the next Poll.
    // SendWaiting checks the settings before calling this, so a report already in the folder is
    // not written twice.
    if (std::string why = ApiSettings::Get().Problem(); !why.empty()) {
        // Nowhere to send it: the log and the folder keep it for whoever looks.
        engine::ErrorReport r;
        r.build = build;
        r.time = static_cast<int64_t>(std::time(nullptr));
        r.condition = std::string(condition);
        r.trace = std::string(stackTrace);
        ErrorReports::Keep(r);
    }
    return Api::Create(method, Parameters(condition, stackTrace, build), std::move(onDone));
}

}  // namespace vantor::framework::services
