#pragma once
// The client of the maker's web API: a request is the base address, the method name
// and the query of its parameters plus the client's fixed ones, sent as an HTTP GET on
// the network worker; the answer's body comes back, whatever its status, on the frame
// thread (Poll, every frame). Nothing here waits for the network.
//
// The base address and the token are configuration: the settings asset
// "Settings/settings.api", over which a file "api.yaml" in the data folder may set its
// own. None is built in; without both, requests fail at once and error reports stay in
// the data folder's "errors" folder. Neither ever reaches the log: `Redacted` gives
// what may be shown.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Fields.hpp"

namespace vantor::framework::services {

// Named values in insertion order; a name may carry several values.
class NameValueCollection {
public:
    using Pair = std::pair<std::string, std::string>;
    NameValueCollection() = default;
    NameValueCollection(std::initializer_list<Pair> pairs) : pairs_(pairs) {}

    void Add(std::string name, std::string value) { pairs_.emplace_back(std::move(name), std::move(value)); }
    std::vector<std::string> GetValues(std::string_view name) const;
    const std::vector<Pair>& pairs() const { return pairs_; }
    bool empty() const { return pairs_.empty(); }
    size_t size() const { return pairs_.size(); }

private:
    std::vector<Pair> pairs_;
};

struct NameValueCollection_ToQueryString {
    // "?" then name=value pairs joined by "&", in order, one pair per value; names and
    // values percent-encoded (RFC 3986: only unreserved characters stay as they are).
    static std::string ToQueryString(const NameValueCollection& collection);
    static std::string Encode(std::string_view text);
};

struct ApiSettings : engine::Fields {
    std::string basement;  // https address of the API server; empty: nothing is sent
    std::string token;
    float connectTimeout = 3.0f;  // seconds
    float totalTimeout = 10.0f;
    int reportsKept = 20;   // waiting error reports kept at most (the oldest go first)
    int traceLimit = 6000;  // characters of a stack trace sent (the address must stay short)
    void VisitFields(engine::FieldVisitor& v) override;

    // Read once: the asset, then the data folder's file over it; a broken file is named
    // in the log and changes nothing.
    static const ApiSettings& Get();
    static void Override(const ApiSettings& s);  // tests
    static void Reset();
    // Why these settings cannot be used to send, or empty when they can.
    std::string Problem() const;
};

class Api {
public:
    static constexpr const char* mode = "production";
    // The client's platform as the server records it: this build runs on the desktop.
    static constexpr const char* platform = "linux";

    struct Error {
        std::string code;
        std::string message;
    };
    struct Response {
        Error error;
    };

    struct Result {
        int status = 0;     // HTTP status; 0 when no answer came
        std::string body;   // the answer, whatever its status
        std::string error;  // transport failure (no answer), never naming the address
        bool answered() const { return error.empty(); }
        bool succeeded() const { return answered() && status >= 200 && status < 300; }
    };
    using Callback = std::function<void(const Result&)>;

    // A pending request: done once its answer (or failure) has been taken in by Poll.
    class Task {
    public:
        bool done() const { return done_; }
        const Result& result() const { return result_; }

    private:
        friend class Api;
        bool done_ = false;
        Result result_;
    };
    using TaskPtr = std::shared_ptr<const Task>;

    // Appends "mode", "token", "platform", "less" to `parameters`, in this order.
    static NameValueCollection SetParameters(NameValueCollection parameters = {});
    // base + "/" + method + "/" + query of the parameters with the fixed ones.
    static std::string Address(std::string_view method, NameValueCollection parameters = {});

    static TaskPtr Get(const std::string& method, NameValueCollection parameters = {}, Callback onDone = {});
    static TaskPtr Create(const std::string& method, NameValueCollection parameters = {}, Callback onDone = {});

    // On the frame thread: completes the requests whose answers have come.
    static void Poll();
    static size_t Pending();
    // Drops the worker (the running request is cancelled): quitting and tests.
    static void Shutdown();

    // What may be logged of an address or a token.
    static std::string Redacted(std::string_view secret);

    class Exceptions {
    public:
        static constexpr const char* method = "exceptions.create";
        // "build", "condition", "trace" for `Api.Create`.
        static NameValueCollection Parameters(std::string_view condition, std::string_view stackTrace, int build);
        // Reports with this build's number.
        static TaskPtr Create(std::string_view condition, std::string_view stackTrace, Callback onDone = {});
        // Reports a fault of another build (a report kept from an earlier run).
        static TaskPtr Create(std::string_view condition, std::string_view stackTrace, int build, Callback onDone);
    };
};

}  // namespace vantor::framework::services
