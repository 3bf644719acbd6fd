/*
 * Turns game events into JSON lines, appends them to a size-limited file and uploads them in
 * batches when an endpoint is set. Record writes the file line first and then queues the same
 * text; Update, called each frame, takes in answers and decides when SendBatch may run. OnAnswer
 * either schedules the next interval or puts the batch back and lengthens the wait. Consent
 * governs the upload queue, not the file.
 */
#include "framework/services/publisher/AnalyticsSink.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

#include "engine/core/Log.hpp"
#include "engine/platform/HttpClient.hpp"

namespace vantor::framework::services {

namespace fs = std::filesystem;

namespace {

std::string NewSession() {
    // Not the game's random stream: a session id must not change a seeded run.
    std::random_device device;
    // Two 8-digit hex groups and the closing zero make 17 characters.
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

// Written into `text`; what was written.
std::string_view Timestamp(std::span<char, 80> text) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    int n = std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                          utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    // snprintf returns the length it wanted to write, which may exceed the buffer, so the view is
    // cut to what is really there.
    return std::string_view(text.data(), n > 0 ? std::min(static_cast<size_t>(n), text.size() - 1) : 0);
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up pass through unchanged; as negative chars they would
    // fall into the control-character branch.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    out += esc;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, double value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    // Whole numbers keep all their digits: 1234567 stays "1234567", where "%.6g" would give
    // "1.23457e+06". A fraction such as 0.1234567 is rounded to 0.123457.
    if (value == std::floor(value) && std::fabs(value) < 1e15) std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.6g", value);
    out += text;
}

constexpr float maximumBackoff = 300.0f;

}  // namespace

std::string AnalyticsSink::Quote(std::string_view text) {
    std::string out;
    AppendQuoted(out, text);
    return out;
}

std::string AnalyticsSink::Number(double value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

AnalyticsSink::AnalyticsSink(Options options) : options_(std::move(options)), session_(NewSession()) {
    line_.reserve(512);
    // Without an endpoint worker_ stays null, and the other methods take that to mean file only.
    if (!options_.endpoint.empty()) worker_ = std::make_unique<engine::HttpWorker>(4);
    nextSend_ = options_.flushInterval;
}

AnalyticsSink::~AnalyticsSink() {
    // The worker goes before the other members because the callbacks handed to it capture this.
    worker_.reset();
    if (out_) std::fclose(out_);
}

void AnalyticsSink::WriteLine(const std::string& line) {
    // After one failed open the file is not tried again by this sink; Record still queues events
    // for upload.
    if (fileFailed_) return;
    if (!out_) {
        std::error_code ec;
        fs::create_directories(options_.file.parent_path(), ec);
        out_ = std::fopen(options_.file.c_str(), "ab");
        if (!out_) {
            fileFailed_ = true;
            engine::Log::Warning("Analytics file '" + options_.file.string() + "' cannot be written; events are not kept.");
            return;
        }
        // The file may hold lines from earlier runs, and they count towards the limit.
        written_ = static_cast<size_t>(fs::file_size(options_.file, ec));
        if (ec) written_ = 0;
    }
    // The extra 1 is the newline. With a limit of 1048576, 1048500 bytes written and a line of
    // 100, the sum is 1048601 and the file rotates first. An empty file takes its line whatever
    // the length, so an oversized event does not rotate for nothing.
    if (written_ > 0 && written_ + line.size() + 1 > options_.fileLimit) {
        // Keep one old file: the newest events and the ones just before them.
        std::fclose(out_);
        out_ = nullptr;
        std::error_code ec;
        fs::path old = options_.file;
        old += ".1";
        fs::rename(options_.file, old, ec);
        // If the rename failed the old events are still in this file, so it is opened for
        // appending; "wb" would erase them.
        out_ = std::fopen(options_.file.c_str(), ec ? "ab" : "wb");
        written_ = 0;
        if (!out_) {
            fileFailed_ = true;
            return;
        }
    }
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
    // Flushed line by line, so a crash of the game does not lose events still held in the stdio
    // buffer.
    std::fflush(out_);
    written_ += line.size() + 1;
}

// Reuses line_ to save an allocation per event. Json fields go in verbatim, so the caller must
// pass valid JSON there; one bad value would spoil the whole line and the batch that carries it.
void AnalyticsSink::Record(std::string_view event, std::span<const Field> fields) {
    std::string& line = line_;
    char stamp[80];
    line = "{\"time\":";
    AppendQuoted(line, Timestamp(stamp));
    line += ",\"session\":";
    AppendQuoted(line, session_);
    line += ",\"event\":";
    AppendQuoted(line, event);
    for (const Field& f : fields) {
        line += ',';
        AppendQuoted(line, f.name);
        line += ':';
        switch (f.kind) {
            case Field::Kind::Json: line += f.text; break;
            case Field::Kind::Text: AppendQuoted(line, f.text); break;
            case Field::Kind::Number: AppendNumber(line, f.number); break;
        }
    }
    line += '}';
    WriteLine(line);
    // Events recorded while consent is still Unknown are queued too, and go out if the player
    // accepts later.
    if (!worker_ || consent_ == Consent::Declined) return;
    queue_.push_back(line);
    // Bounded: a long time offline forgets the oldest events, not the frame budget.
    while (queue_.size() > options_.queueLimit) queue_.pop_front();
}

void AnalyticsSink::SetConsent(Consent c) {
    consent_ = c;
    if (c == Consent::Declined) {
        queue_.clear();
        if (worker_) worker_->DropQueued();
    }
}

void AnalyticsSink::Update(float now) {
    now_ = now;
    if (!worker_) return;
    // Polled before the checks below, so an answer taken in now can free the single upload slot
    // for this same frame.
    worker_->Poll();
    if (consent_ != Consent::Accepted || inFlight_ > 0 || queue_.empty()) return;
    // A full batch goes at once, unless the endpoint failed lately: then only at the
    // retry time, or a dead endpoint would be asked again every frame.
    bool full = queue_.size() >= options_.batchSize && backoff_ <= 0.0f;
    if (full || now_ >= nextSend_) SendBatch();
}

void AnalyticsSink::Flush() {
    // Skips the interval and the retry wait, but keeps the rules of consent and of one upload at a
    // time.
    if (worker_ && consent_ == Consent::Accepted && inFlight_ == 0 && !queue_.empty()) SendBatch();
}

void AnalyticsSink::SendBatch() {
    // At least one, so a batchSize of 0 still empties the queue. With 45 queued and a batchSize of
    // 20, 20 go now and 25 stay.
    size_t n = std::min(queue_.size(), std::max<size_t>(1, options_.batchSize));
    std::vector<std::string> batch(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    std::string body = "{\"events\":[";
    for (size_t i = 0; i < batch.size(); ++i) body += (i ? "," : "") + batch[i];
    body += "]}";
    engine::HttpRequest request;
    request.method = "POST";
    request.url = options_.endpoint;
    request.body = std::move(body);
    request.connectTimeout = options_.connectTimeout;
    request.totalTimeout = options_.totalTimeout;
    // Taken out now; a failure puts them back in front.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    // The callback holds its own copy of the batch, so the local one can still be put back if
    // Submit refuses. It is mutable because the copy is moved out when the answer arrives.
    auto onDone = [this, batch](const engine::HttpResponse& r) mutable { OnAnswer(std::move(batch), r.ok()); };
    if (!worker_->Submit(std::move(request), std::move(onDone))) {
        queue_.insert(queue_.begin(), batch.begin(), batch.end());
        return;
    }
    ++inFlight_;
}

void AnalyticsSink::OnAnswer(std::vector<std::string> batch, bool ok) {
    --inFlight_;
    if (ok) {
        ++batchesSent_;
        backoff_ = 0.0f;
        nextSend_ = now_ + options_.flushInterval;
        return;
    }
    ++batchesFailed_;
    if (batchesFailed_ == 1) engine::Log::Warning("Analytics upload failed; events stay queued and are tried again later.");
    // If the player declined while the batch was under way, it is dropped here instead of
    // returning to the queue.
    if (consent_ != Consent::Declined) {
        queue_.insert(queue_.begin(), batch.begin(), batch.end());
        while (queue_.size() > options_.queueLimit) queue_.pop_back();
    }
    // With a flushInterval of 10, failures in a row wait 10, 20, 40, 80, 160 and then 300 seconds,
    // the cap. One success sets the wait back to zero.
    backoff_ = backoff_ <= 0.0f ? options_.flushInterval : std::min(maximumBackoff, backoff_ * 2.0f);
    nextSend_ = now_ + backoff_;
}

}  // namespace vantor::framework::services
