/*
 * Turns a folder, name and extension into a file by trying a shared list of root folders in order,
 * and hands its path, text or parsed document to the caller. Find does the lookup that Path,
 * Exists, ReadText and the two Load methods build on, while List walks the same roots itself and
 * merges what they hold. The root list is built on first use and can be replaced later; lookups
 * read it afresh, so a change affects the next call.
 */
#include "engine/io/Resources.hpp"

#include <algorithm>
#include <map>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Where the data is, found from the executable so that nothing of the build machine is
// compiled in: an installed game finds <prefix>/share/leapline next to its bin folder; a
// game unpacked in one folder, and the build tree (where CMake links the source assets
// next to the generated folder), have assets/ and generated/ beside or above the binary.
std::vector<fs::path> DefaultRoots() {
    std::error_code ec;
    // When the link cannot be read, ec is set, the loop below is skipped and the relative fallback
    // at the end is used.
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    auto isDir = [](const fs::path& p) {
        std::error_code missing;  // a missing folder is an answer here, not an error
        return fs::is_directory(p, missing);
    };
    // Tries the binary's own folder and at most four above it. For /opt/game/bin/run these are
    // /opt/game/bin, /opt/game, /opt and /, where the root test ends the climb because the parent
    // of / is / again.
    for (int up = 0; !ec && !dir.empty() && up < 5; ++up, dir = dir.parent_path()) {
        if (isDir(dir / "share/leapline/assets"))
            return {dir / "share/leapline/assets", dir / "share/leapline/generated"};
        if (isDir(dir / "assets")) return {dir / "assets", dir / "generated"};
        if (dir == dir.root_path()) break;
    }
    return {"assets", "generated"};
}

// The static runs the search on the first call. Callers get the live vector, so a reference held
// from Roots shows later changes.
std::vector<fs::path>& RootList() {
    static std::vector<fs::path> roots = DefaultRoots();
    return roots;
}

std::string Normalised(std::string_view extension) {
    // An empty extension stays empty and adds no suffix; "yaml" and ".yaml" both give ".yaml".
    if (extension.empty() || extension.front() == '.') return std::string(extension);
    std::string s(1, '.');
    s.append(extension);
    return s;
}

std::string Joined(std::string_view folder, std::string_view name) {
    std::string s(folder);
    // The slash goes only between two non-empty parts: an empty folder gives "level.1", not
    // "/level.1", which would be an absolute path.
    if (!s.empty() && !name.empty() && s.back() != '/') s.push_back('/');
    s.append(name);
    return s;
}

// The last folder of the root and the path below it: short, and enough to find the file.
std::string Label(const fs::path& root, const std::string& relative) {
    fs::path r = root;
    // A root written with a trailing slash has an empty filename, so /data/assets/ is first cut to
    // /data/assets; Settings/x.yaml then gets the label assets/Settings/x.yaml.
    if (!r.has_filename()) r = r.parent_path();
    std::string base = r.filename().string();
    return base.empty() ? relative : base + "/" + relative;
}

void CheckName(std::string_view folder, std::string_view name) {
    // Resources stay inside their roots.
    auto bad = [](std::string_view s) {
        // Joining a root with an absolute path would discard the root, hence the leading slash
        // test. Two dots are refused anywhere, so even a name such as "a..b" throws.
        return s.find("..") != std::string_view::npos || (!s.empty() && s.front() == '/');
    };
    if (bad(folder) || bad(name))
        throw ResourceError("resource name '" + Joined(folder, name) +
                            "' leaves the resource folders");
}

std::string RootsText() {
    std::string s;
    for (auto& r : RootList()) s += (s.empty() ? "" : ", ") + r.string();
    return s;
}

[[noreturn]] void NotFound(std::string_view folder, std::string_view name,
                           std::string_view extension) {
    throw ResourceError("resource '" + std::string(name) + Normalised(extension) +
                        "' not found in folder '" + std::string(folder) + "' (looked in " +
                        RootsText() + ")");
}

}  // namespace

const std::vector<fs::path>& Resources::Roots() {
    return RootList();
}

void Resources::SetRoots(std::vector<fs::path> roots) {
    RootList() = std::move(roots);
}

void Resources::SetAssetsFolder(const fs::path& folder) {
    auto& roots = RootList();
    // With no roots at all, the given folder becomes the only one.
    if (roots.empty())
        roots.push_back(folder);
    else
        roots.front() = folder;
}

void Resources::ResetToDefaults() {
    RootList() = DefaultRoots();
}

std::optional<Resources::Entry> Resources::Find(std::string_view folder, std::string_view name,
                                                std::string_view extension) {
    CheckName(folder, name);
    std::string relative = Joined(folder, name) + Normalised(extension);
    for (const fs::path& root : RootList()) {
        fs::path p = root / relative;
        std::error_code ec;
        // The error_code overload gives false for a path that is missing or cannot be examined, so
        // the search moves on to the next root instead of throwing.
        if (fs::is_regular_file(p, ec)) return Entry{std::string(name), p, Label(root, relative)};
    }
    return std::nullopt;
}

fs::path Resources::Path(std::string_view folder, std::string_view name,
                         std::string_view extension) {
    if (auto e = Find(folder, name, extension)) return e->path;
    NotFound(folder, name, extension);
}

// A name that CheckName refuses still throws here rather than giving false.
bool Resources::Exists(std::string_view folder, std::string_view name, std::string_view extension) {
    return Find(folder, name, extension).has_value();
}

std::vector<Resources::Entry> Resources::List(std::string_view folder, std::string_view extension,
                                              bool recursive) {
    CheckName(folder, "");
    std::string ext = Normalised(extension);
    std::map<std::string, Entry> found;  // sorted by name; the first root wins
    for (const fs::path& root : RootList()) {
        fs::path dir = root / std::string(folder);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        auto visit = [&](const fs::directory_entry& e) {
            std::error_code ec2;
            if (!e.is_regular_file(ec2)) return;
            std::string rel = e.path().lexically_relative(dir).generic_string();
            if (!ext.empty()) {
                // A file whose whole relative path is just the extension has no name left and is
                // skipped. "Cameras/camera.main.yaml" has 24 characters and ".yaml" has 5, so the
                // name kept is the first 19, "Cameras/camera.main".
                if (rel.size() <= ext.size() ||
                    rel.compare(rel.size() - ext.size(), ext.size(), ext) != 0)
                    return;
                rel.resize(rel.size() - ext.size());
            }
            if (found.count(rel)) return;
            // The extension was cut from rel to make the name, so the label gets it back.
            found.emplace(rel, Entry{rel, e.path(), Label(root, Joined(folder, rel) + ext)});
        };
        // An error while opening or stepping sets ec and ends the walk of this root; entries found
        // so far stay and the next root is still visited.
        if (recursive) {
            for (auto it = fs::recursive_directory_iterator(dir, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                visit(*it);
        } else {
            for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
                 it.increment(ec))
                visit(*it);
        }
    }
    std::vector<Entry> out;
    out.reserve(found.size());
    for (auto& [name, e] : found) out.push_back(std::move(e));
    return out;
}

std::string Resources::ReadText(std::string_view folder, std::string_view name,
                                std::string_view extension) {
    // Find is used rather than Path because the label is needed along with the path.
    auto e = Find(folder, name, extension);
    if (!e) NotFound(folder, name, extension);
    return ReadTextFile(e->path, e->label);
}

DataDocument Resources::LoadYaml(std::string_view folder, std::string_view name) {
    auto e = Find(folder, name, ".yaml");
    if (!e) NotFound(folder, name, ".yaml");
    return DataDocument::FromYamlFile(e->path, e->label);
}

DataDocument Resources::LoadJson(std::string_view folder, std::string_view name) {
    auto e = Find(folder, name, ".json");
    if (!e) NotFound(folder, name, ".json");
    return DataDocument::FromJsonFile(e->path, e->label);
}

}  // namespace engine
