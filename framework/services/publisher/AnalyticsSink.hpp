#pragma once
// Where the local publisher's analytics go: each event one JSON line in a file of the
// data folder (rotated to "<file>.1" at its size limit), and, when an endpoint is set
// and the player agreed, batches POSTed from a worker thread. The frame thread only
// writes the line and queues; a slow or dead endpoint never holds a frame, and a
// failed batch waits for the next try (longer each time) without touching the file.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class HttpWorker;
}

namespace vantor::framework::services {

class AnalyticsSink {
public:
    enum class Consent { Unknown = 0,
                         Accepted = 1,
                         Declined = 2 };

    struct Options {
        std::filesystem::path file;
        size_t fileLimit = 1 << 20;
        std::string endpoint;  // empty: nothing leaves the machine
        size_t batchSize = 20;
        float flushInterval = 10.0f;
        float connectTimeout = 3.0f;
        float totalTimeout = 8.0f;
        size_t queueLimit = 500;
    };

    // One field of an event line: a name and its value, JSON as it is, a text quoted when
    // written or a number. Names and texts are only viewed: they outlive the Record call.
    struct Field {
        enum class Kind : uint8_t { Json,
                                    Text,
                                    Number };
        Field(std::string_view fieldName, std::string_view json) : name(fieldName), text(json) {}
        static Field Quoted(std::string_view fieldName, std::string_view value) {
            Field f(fieldName, value);
            f.kind = Kind::Text;
            return f;
        }
        static Field Of(std::string_view fieldName, double value) {
            Field f(fieldName, {});
            f.kind = Kind::Number;
            f.number = value;
            return f;
        }
        std::string_view name;
        std::string_view text;
        Kind kind = Kind::Json;
        double number = 0.0;
    };
    static std::string Quote(std::string_view text);
    static std::string Number(double value);

    explicit AnalyticsSink(Options options);
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // Writes the line and queues it for upload.
    void Record(std::string_view event, std::span<const Field> fields);
    void Record(std::string_view event, std::initializer_list<Field> fields) {
        Record(event, std::span<const Field>(fields.begin(), fields.size()));
    }
    // On the frame thread, every frame: takes finished uploads, sends a batch when one
    // is full or the interval has passed. `now` in seconds.
    void Update(float now);
    // Sends what is queued now (quitting), without waiting for the answer.
    void Flush();

    void SetConsent(Consent c);
    Consent consent() const { return consent_; }

    size_t queued() const { return queue_.size(); }
    int batchesSent() const { return batchesSent_; }
    int batchesFailed() const { return batchesFailed_; }
    bool uploading() const { return inFlight_ > 0; }
    const std::filesystem::path& file() const { return options_.file; }

private:
    void WriteLine(const std::string& line);
    void SendBatch();
    void OnAnswer(std::vector<std::string> batch, bool ok);

    Options options_;
    std::FILE* out_ = nullptr;
    size_t written_ = 0;
    bool fileFailed_ = false;
    std::string session_;
    std::string line_;  // the line being written, kept with its room
    std::deque<std::string> queue_;
    std::unique_ptr<engine::HttpWorker> worker_;
    Consent consent_ = Consent::Unknown;
    float now_ = 0.0f;
    float nextSend_ = 0.0f;
    float backoff_ = 0.0f;
    int inFlight_ = 0;
    int batchesSent_ = 0;
    int batchesFailed_ = 0;
};

}  // namespace vantor::framework::services
