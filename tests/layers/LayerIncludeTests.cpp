// Holds the layer contract on every #include: the engine sees nothing above it, the
// framework does not see the game, and the libraries the engine wraps (SDL, GL, Bullet,
// OpenAL, ...) together with each engine module's private/ headers stay inside the
// engine. Public engine headers do not pull those libraries in either, so including an
// engine header never hands their types to the layers above.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The libraries only the engine may include, by the first part of the include path.
struct Library {
    const char* prefix;
    const char* name;
};
constexpr Library kEngineOnly[] = {
    {"SDL", "SDL"},
    {"epoxy/", "GL"},
    {"GL/", "GL"},
    {"bt", "Bullet"},
    {"LinearMath/", "Bullet"},
    {"BulletCollision/", "Bullet"},
    {"BulletDynamics/", "Bullet"},
    {"bullet/", "Bullet"},
    {"AL/", "OpenAL"},
    {"curl/", "curl"},
    {"ft2build.h", "FreeType"},
    {"freetype/", "FreeType"},
    {"hb.h", "HarfBuzz"},
    {"hb-", "HarfBuzz"},
    {"harfbuzz/", "HarfBuzz"},
    {"stb", "stb"},
    {"yaml-cpp/", "yaml-cpp"},
    {"nlohmann/", "nlohmann json"},
};

const Library* EngineOnlyLibrary(const std::string& include) {
    for (const Library& l : kEngineOnly)
        if (include.rfind(l.prefix, 0) == 0) return &l;
    return nullptr;
}

// "engine", "framework", "game" or "app" for a path relative to the scanned root.
std::string LayerOf(const fs::path& rel) { return rel.begin()->string(); }

// "engine/render/private/Gl.hpp" -> "engine/render"; "" when not a private header.
std::string PrivateModuleOf(const std::string& path) {
    static const std::regex kPrivate(R"(^(engine/[^/]+)/private/)");
    std::smatch m;
    return std::regex_search(path, m, kPrivate) ? m[1].str() : std::string();
}

int Rank(const std::string& layer) {
    if (layer == "engine") return 0;
    if (layer == "framework") return 1;
    if (layer == "game") return 2;
    if (layer == "app") return 3;
    return -1;
}

// Every rule broken under root, one line each: "file:line: what".
std::vector<std::string> LayerViolations(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> out;
    for (const char* top : {"engine", "framework", "game", "app"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h" && ext != ".c"))
                continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            const std::string layer = LayerOf(fs::path(file));
            const std::string ownPrivate = PrivateModuleOf(file);
            const bool publicEngineHeader = layer == "engine" && ext != ".cpp" && ext != ".c" && ownPrivate.empty();
            std::ifstream in(entry.path());
            std::string text;
            int lineNo = 0;
            while (std::getline(in, text)) {
                ++lineNo;
                std::smatch m;
                if (!std::regex_search(text, m, kInclude)) continue;
                const std::string inc = m[2].str();
                const std::string where = file + ":" + std::to_string(lineNo) + ": ";
                if (const Library* lib = EngineOnlyLibrary(inc)) {
                    if (layer != "engine")
                        out.push_back(where + "includes <" + inc + ">: " + lib->name + " is the engine's own");
                    else if (publicEngineHeader)
                        out.push_back(where + "public engine header includes <" + inc + ">: move it to a .cpp or the module's private/ folder");
                    continue;
                }
                const std::string target = fs::path(inc).begin()->string();
                if (Rank(target) > Rank(layer))
                    out.push_back(where + "includes \"" + inc + "\": " + layer + " may not see " + target);
                const std::string privateOf = PrivateModuleOf(inc);
                if (!privateOf.empty() && file.rfind(privateOf + "/", 0) != 0)
                    out.push_back(where + "includes \"" + inc + "\": private to " + privateOf);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(LayerIncludes, TheTreeKeepsItsLayers) {
    const fs::path root = fs::path(LEAPLINE_TEST_ASSETS_DIR).parent_path();
    ASSERT_TRUE(fs::is_directory(root / "engine")) << root;
    const auto violations = LayerViolations(root);
    EXPECT_TRUE(violations.empty()) << Joined(violations);
}

// A small tree with one planted break of each rule, next to includes that are fine.
TEST(LayerIncludes, PlantedViolationsAreEachNamed) {
    const fs::path root = fs::path(LEAPLINE_LAYER_FIXTURE_DIR);
    const std::vector<std::string> expected = {
        "engine/core/Reaches.cpp:2: includes \"framework/entities/Node.hpp\": engine may not see framework",
        "engine/physics/Body.hpp:3: public engine header includes <btBulletDynamicsCommon.h>: move it to a .cpp or the module's private/ folder",
        "engine/render/Uses.cpp:5: includes \"engine/physics/private/State.hpp\": private to engine/physics",
        "framework/Draws.cpp:2: includes <epoxy/gl.h>: GL is the engine's own",
        "framework/Draws.cpp:3: includes \"game/Events.hpp\": framework may not see game",
        "game/Peeks.cpp:3: includes \"engine/render/private/Gl.hpp\": private to engine/render",
        "game/Peeks.cpp:4: includes <SDL.h>: SDL is the engine's own",
    };
    EXPECT_EQ(Joined(LayerViolations(root)), Joined(expected));
}

}  // namespace
