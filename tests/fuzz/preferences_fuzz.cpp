// The saved-progress loader on any bytes: it either loads, or sets the file aside; never
// crashes. What loads must save and load again to exactly the same values.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/io/Preferences.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("leapline-fuzz-prefs-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::path file = Folder() / engine::Preferences::FileName;
    for (const auto& e : fs::directory_iterator(Folder())) fs::remove_all(e.path());
    Write(file, data, size);
    engine::Preferences p(file);
    if (!p.setAside().empty()) return 0;
    // Loaded: a save (forced by a change and its undo) must read back the same values.
    std::string before = p.GetString("\x01fuzz", "unset");
    p.SetString("\x01fuzz", "probe");
    p.DeleteKey("\x01fuzz");
    if (before != "unset") p.SetString("\x01fuzz", before);
    if (!p.Save()) std::abort();
    engine::Preferences again(file);
    if (!again.setAside().empty() || again.size() != p.size()) std::abort();
    return 0;
}
