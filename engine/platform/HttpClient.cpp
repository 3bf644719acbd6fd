/*
 * Performs HTTP requests with libcurl, either blocking in HttpPerform or queued on HttpWorker's
 * thread. Submit puts a job in queue_, Run takes it out and performs it without the lock, and the
 * result waits in done_ until Poll hands it to the callback on the polling thread. One mutex
 * guards the queues and flags, while cancel_ is atomic because curl's progress callback reads it
 * mid-transfer.
 */
#include "engine/platform/HttpClient.hpp"

#include <curl/curl.h>

#include <mutex>

namespace engine {

namespace {

// curl's global setup must happen once, before any handle is used, whichever thread arrives first.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl may deliver a body in many pieces, each appended here.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::string*>(user);
    // Answers are small; a server that talks without end is cut off.
    constexpr size_t limit = 1 << 20;
    size_t n = size * count;
    // Returning less than was offered makes curl abort, so a body over 1048576 bytes ends as an
    // error with no status.
    if (out->size() + n > limit) return 0;
    out->append(data, n);
    return n;
}

// A nonzero result tells curl to abort the transfer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

// Zero or less becomes 1 ms, because curl reads 0 as its default connect timeout and as no total
// limit.
long Milliseconds(float seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0f) : 1L; }

}  // namespace

HttpResponse HttpPerform(const HttpRequest& request, const std::atomic<bool>* cancel) {
    GlobalInit();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "the HTTP library could not start a request";
        return response;
    }
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Timeouts without signals: this runs on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(request.totalTimeout));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "leapline");
    if (cancel) {
        // curl calls the progress function only when NOPROGRESS is off.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    }
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the request must outlive the transfer; the
        // explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        // No "Expect: 100-continue" round trip: bodies are small.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    CURLcode code = curl_easy_perform(curl);
    // An HTTP error such as 404 still counts as CURLE_OK and arrives as a status.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        // curl's own text may quote the host; the code's description does not.
        response.error = curl_easy_strerror(code);
        // Part of a body may have arrived before the failure.
        response.body.clear();
    }
    // curl does not own the header list, so it is freed here, after the transfer; a null list is
    // fine.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

// A limit of 0 becomes 1, or Submit would refuse everything.
HttpWorker::HttpWorker(size_t queueLimit) : queueLimit_(queueLimit == 0 ? 1 : queueLimit) {
    GlobalInit();
    thread_ = std::thread([this] { Run(); });
}

// Callbacks of queued, running or unpolled requests are not called.
HttpWorker::~HttpWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    // Makes the running transfer abort at its next progress call, so the join is short.
    cancel_ = true;
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool HttpWorker::Submit(HttpRequest request, Callback onDone) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_ || queue_.size() >= queueLimit_) return false;
        queue_.push_back({std::move(request), std::move(onDone)});
    }
    wake_.notify_one();
    return true;
}

void HttpWorker::Poll() {
    std::vector<Done> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (done_.empty()) return;
        // Swapping the results out lets callbacks run without the lock, so they may call Submit
        // themselves.
        finished.swap(done_);
    }
    for (auto& d : finished)
        if (d.onDone) d.onDone(d.response);
}

size_t HttpWorker::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + (running_ ? 1 : 0);
}

void HttpWorker::DropQueued() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

void HttpWorker::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // Stop is checked before the queue, so no new job starts during destruction.
            if (stop_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
        }
        HttpResponse response = HttpPerform(job.request, &cancel_);
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        done_.push_back({std::move(response), std::move(job.onDone)});
    }
}

}  // namespace engine
