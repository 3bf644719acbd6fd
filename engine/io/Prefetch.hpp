#pragma once
// Start-up reading on one worker thread while the window and the audio device open:
// jobs parse files into results the loading code later takes by key, waiting for a job
// still under way. A job that fails leaves no result, so its caller does the work itself
// and reports the fault exactly as without prefetching. Results nobody took are dropped
// by Finish. Only pure work belongs here (reading and decoding files): nothing that
// touches the world, the log or GL.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Prefetch {
public:
    using Job = std::function<std::shared_ptr<void>()>;

    // Queues a job under `key` and starts the worker if it is not running.
    static void Add(std::string key, Job job);
    // The result of `key`'s job, once: waits while that job is queued or running; null
    // when no job has that key or it failed.
    static std::shared_ptr<void> Take(std::string_view key);
    template <typename T>
    static std::shared_ptr<T> Take(std::string_view key) {
        return std::static_pointer_cast<T>(Take(key));
    }
    // Waits for the worker and drops what nobody took. Call it before main returns on
    // every path: a job still parsing during static destruction outlives the parser's
    // own statics.
    static void Finish();
    // Whether any job was ever queued since the last Finish (callers skip the key lookup).
    static bool active();

    // Every ".yaml" file of these resource folders (sub-folders too), parsed as
    // DataDocument::FromYamlFile would parse it for the loader: labelled as resources
    // are ("assets/Settings/x.yaml"), or by their path for loaders that name files so.
    static void AddYamlFolders(const std::vector<std::string>& folders, bool labelledByPath = false);
    static std::string YamlKey(const std::filesystem::path& file, std::string_view label);
};

}  // namespace engine
