/*
 * Turns SVG files into PNGs by starting one converter process per file and waiting for it before
 * going on. For each SVG, rasterise first asks up_to_date whether the existing PNG can stay. If
 * not, it builds the command from raster_size_args and the paths and hands it to run. The first
 * failure throws, which leaves the later SVGs unconverted.
 */
#include "rasterise.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace atlaspack {
namespace fs = std::filesystem;

std::vector<std::string> raster_size_args(const Sidecar& sidecar, const std::string& name) {
    auto it = sidecar.find(name);
    if (it == sidecar.end()) return {};
    const SpriteSettings& s = it->second;
    // A size takes precedence over a scale, though parse_sidecar already refuses entries that set
    // both.
    if (s.size) return {"--width", std::to_string((*s.size)[0]), "--height", std::to_string((*s.size)[1])};
    if (s.scale) {
        char zoom[32];
        std::snprintf(zoom, sizeof zoom, "%g", *s.scale);
        return {"--zoom", zoom};
    }
    return {};
}

namespace {

void run(const std::vector<std::string>& args, const std::string& what) {
    // The pointers borrow the strings in args, which must outlive the spawn. posix_spawnp needs
    // the closing null to find the end of the list.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot run " + args[0] + " for " + what);
    int status = 0;
    // Death by a signal counts as failure too, because WIFEXITED is false then.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed on " + what);
}

bool up_to_date(const fs::path& out, const std::vector<fs::path>& inputs) {
    std::error_code ec;
    auto made = fs::last_write_time(out, ec);
    // An output that is missing, or whose time can't be read, has to be made.
    if (ec) return false;
    for (const auto& in : inputs) {
        // The sidecar path is empty when no --sidecar was given.
        if (in.empty()) continue;
        auto changed = fs::last_write_time(in, ec);
        // Equal times count as current; an unreadable input forces a conversion, so the converter
        // gets to report it.
        if (ec || changed > made) return false;
    }
    return true;
}

}  // namespace

void rasterise(const fs::path& rsvg_convert, const Sidecar& sidecar, const fs::path& sidecar_file,
               const std::vector<fs::path>& svgs, const fs::path& png_dir) {
    fs::create_directories(png_dir);
    for (const fs::path& svg : svgs) {
        const std::string name = svg.stem().string();
        const fs::path png = png_dir / (name + ".png");
        if (up_to_date(png, {svg, sidecar_file})) {
            // Marked as made now: the build sees every output of this step as newer
            // than its inputs and does not run it again.
            fs::last_write_time(png, fs::file_time_type::clock::now());
            continue;
        }
        std::vector<std::string> args = {rsvg_convert.string()};
        for (auto& a : raster_size_args(sidecar, name)) args.push_back(a);
        for (const char* a : {"--format", "png", "--output"}) args.emplace_back(a);
        args.push_back(png.string());
        args.push_back(svg.string());
        run(args, "sprite '" + name + "' (" + svg.string() + ")");
    }
}

}  // namespace atlaspack
