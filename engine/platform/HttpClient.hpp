#pragma once
// HTTP through libcurl, for work that must never hold up a frame: requests run on one
// worker thread, in the order given, each bounded by a connect and a total timeout;
// their results come back on the thread that calls Poll (the frame thread). Only
// http and https addresses are followed; redirects are not.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::string body;
    std::string contentType = "application/json";
    float connectTimeout = 3.0f;  // seconds
    float totalTimeout = 10.0f;
};

struct HttpResponse {
    int status = 0;  // 0 when no answer came (refused, timed out, bad address)
    std::string body;
    std::string error;  // why there was no answer; never contains the address
    bool ok() const { return status >= 200 && status < 300; }
};

// One blocking request. Never call it on the frame thread. A set `cancel` ends it early.
HttpResponse HttpPerform(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

class HttpWorker {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // At most `queueLimit` requests wait; more are refused rather than piled up.
    explicit HttpWorker(size_t queueLimit = 32);
    // Cancels the running request (quitting never waits out a timeout).
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Queues a request; false (and nothing queued) when the queue is full.
    bool Submit(HttpRequest request, Callback onDone);
    // Runs the callbacks of the requests finished since the last call, here.
    void Poll();
    // Queued or running.
    size_t Pending() const;
    // Drops the queued requests (the running one finishes within its timeout).
    void DropQueued();

private:
    struct Job {
        HttpRequest request;
        Callback onDone;
    };
    struct Done {
        HttpResponse response;
        Callback onDone;
    };
    void Run();

    size_t queueLimit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Done> done_;
    bool running_ = false;
    bool stop_ = false;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

}  // namespace engine
