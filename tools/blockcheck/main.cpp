// leapline_blockcheck: the first reader of every block and level. Reports, as
// "file:line: problem", every mesh a location cannot resolve, every unknown material
// and element class, every cycler whose point count differs from its template, and
// every level that cannot be finished; prints each level's run-time length. Exits 1
// when anything is wrong.
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/Templates.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/EngineComponents.hpp"
#include "game/generation/WorldTypes.hpp"
#include "game/generation/obstacles/HazardTypes.hpp"
#include "game/managers/RacerSetup.hpp"
#include "game/managers/DataManager.hpp"
#include "game/managers/LocationsManager.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Store.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"

using namespace vantor::application;
using generation::BlockData;

namespace {

// Count of problems found so far. Report is what raises it, and the summary line and the exit
// status in main read it, so a problem printed without going through Report would still end in
// exit 0.
int g_errors = 0;

// Pass a line of 0 for a problem that belongs to a whole file or folder; the message then leaves
// the line number out.
void Report(const std::string& where, int line, const std::string& what) {
    ++g_errors;
    if (line > 0) std::fprintf(stderr, "%s:%d: %s\n", where.c_str(), line, what.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
}

// The template whose root carries the class, if any.
const engine::Template* TemplateOf(const std::string& className) {
    // The first match wins, in the order Under() lists the templates, so a class on two template
    // roots is compared with the earlier template alone.
    for (const engine::Template* t : engine::Templates::Under())
        if (t->RootHas(className)) return t;
    return nullptr;
}

// Walks the object tree depth first and appends one point count per component that matches both
// the object name and the class. An empty result therefore means no match at all, which CheckBlock
// reports differently from a wrong count.
void CollectCyclers(const engine::TemplateObject& o, const std::string& name, const std::string& cls,
                    std::vector<size_t>& counts) {
    if (o.name == name)
        for (const auto& c : o.components)
            if (c.className == cls) {
                // A match without a list of points still counts, as 0, so it is not mistaken for a
                // missing cycler.
                const engine::DataNode* p = c.fields.Find("points");
                counts.push_back(p && p->IsList() ? p->size() : 0);
            }
    for (const auto& child : o.children) CollectCyclers(child, name, cls, counts);
}

// Here meshes holds one map per location, and its index is the location number printed in the
// messages. A mesh absent from two locations gives two reports; with no locations the mesh names
// are not looked up at all.
void CheckBlock(const BlockData& b, const std::vector<std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>>>& meshes,
                bool lengthMayBeZero) {
    // Written as a negated "above 0" so that a NaN length is reported too; a plain "<= 0" test
    // would let it through.
    if (!(b.settings.length > 0.0f) && !lengthMayBeZero) Report(b.file, 0, "settings.length must be above 0");
    for (const auto& s : b.staticGenerationElementsData) {
        if (s.meshName.empty()) Report(b.file, s.line, "static element without a meshName");
        for (size_t loc = 0; loc < meshes.size(); ++loc)
            if (!s.meshName.empty() && !meshes[loc].count(s.meshName))
                Report(b.file, s.line, "mesh '" + s.meshName + "' is unknown in location " + std::to_string(loc));
        // An empty material name is accepted without a report, unlike an empty mesh name.
        if (!s.materialName.empty() && !engine::Material::TryFind(s.materialName))
            Report(b.file, s.line, "material '" + s.materialName + "' is unknown");
        // One flat axis is enough to report: a size of (1, 0, 1) fails on y. Sizes of disabled
        // colliders are not looked at.
        if (s.collidersInfo.isEnabled && (s.collidersInfo.size.x <= 0 || s.collidersInfo.size.y <= 0 || s.collidersInfo.size.z <= 0))
            Report(b.file, s.line, "an enabled collider needs a positive size");
    }
    for (const auto& d : b.dynamicGenerationElementData) {
        const vantor::framework::NodeType* type = vantor::framework::NodeTypes::Find(d.obstacleTypeString);
        if (!type) {
            Report(b.file, d.line, "class '" + d.obstacleTypeString + "' is unknown");
            // Without a known class there is no template to compare with, so the cyclers of this
            // element are skipped rather than reported as follow-on problems.
            continue;
        }
        const engine::Template* t = TemplateOf(d.obstacleTypeString);
        if (!t || !type->poolable) {
            Report(b.file, d.line, "class '" + d.obstacleTypeString + "' has no poolable template");
            continue;
        }
        for (const auto& c : d.cyclersData) {
            // Tested before the template search so that a misspelt class gives one message, not a
            // second one about the template lacking it.
            if (!engine::ComponentRegistry::Has(c.cyclerTypeString)) {
                Report(b.file, d.line, "cycler class '" + c.cyclerTypeString + "' is unknown");
                continue;
            }
            // Several objects in the template may share the name, and each count is compared. If
            // they hold 3 and 4 points and the block gives 3, the second one alone is reported.
            std::vector<size_t> counts;
            CollectCyclers(t->root(), c.name, c.cyclerTypeString, counts);
            if (counts.empty())
                Report(b.file, d.line, "template '" + t->name() + "' has no " + c.cyclerTypeString + " on an object named '" + c.name + "'");
            for (size_t n : counts)
                if (n != c.points.size())
                    Report(b.file, d.line, "cycler '" + c.name + "' gives " + std::to_string(c.points.size()) + " points; its template '" + t->name() + "' has " + std::to_string(n));
            // Zero is a valid time; the negated form also reports NaN.
            for (const auto& p : c.points)
                if (!(p.time >= 0.0f)) Report(b.file, d.line, "cycler '" + c.name + "' has a point with a negative time");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // The folder has to be set before the loading below starts. A trailing --assets without a
        // folder fails the i + 1 test and lands in the usage branch, whose exit code 2 stands
        // apart from the 1 for problems in the data.
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) engine::Resources::SetAssetsFolder(argv[++i]);
        else {
            std::fprintf(stderr, "usage: leapline_blockcheck [--assets DIR]\n");
            return 2;
        }
    }
    try {
        // Registration comes before the data is loaded and checked, because CheckBlock looks
        // classes up by name in NodeTypes and ComponentRegistry. A class that none of these calls
        // registers would be reported as unknown.
        engine::LayerSettings::Load();
        vantor::framework::RegisterEngineComponents();
        generation::RegisterWorldTypes();
        generation::RegisterHazardTypes();
        managers::RacerSetup::RegisterTypes();
        generation::UseResourceRootsForMeshesAndMaterials();
        vantor::framework::SettingsManager::RegisterType<settings::Application>(settings::Application::className);
        vantor::framework::SettingsManager::RegisterType<settings::Store>(settings::Store::className);
        vantor::framework::SettingsManager::RegisterType<settings::Sound>(settings::Sound::className);
        vantor::framework::SettingsManager::RegisterType<settings::Music>(settings::Music::className);
        vantor::framework::SettingsManager::Initialise();
        auto& app = vantor::framework::SettingsManager::GetSettings<settings::Application>();

        managers::DataManager::Load();
        managers::LocationsManager::Initialise();
        int locations = managers::LocationsManager::GetTotalLocationsCount();
        if (locations == 0) Report("assets/Locations", 0, "no locations");
        std::vector<std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>>> meshes;
        for (int i = 0; i < locations; ++i) meshes.push_back(managers::LocationsManager::MeshesFor(i));

        // Blocks are told apart by address, so one that sits in two lists is checked once, under
        // the zeroOk of the first list that holds it. That makes the order of the check calls
        // below matter.
        std::set<const BlockData*> seen;
        auto check = [&](const std::vector<BlockData*>& list, bool zeroOk) {
            for (const BlockData* b : list)
                if (seen.insert(b).second) CheckBlock(*b, meshes, zeroOk);
        };
        check(managers::DataManager::startBlockData, false);
        check({managers::DataManager::finishBlockData}, false);
        check(managers::DataManager::blocksData, false);
        check(managers::DataManager::environmentData, false);
        check(managers::DataManager::tribunesData, false);
        // The special blocks are the one list for which a zero length is accepted.
        check(managers::DataManager::specialData, true);
        if (managers::DataManager::specialData.size() < 2)
            Report("assets/GenerationData/SpecialBlocks", 0, "needs the plank block and then the indent block");

        for (const auto& l : managers::LocationsManager::locations)
            if (l->decorations.empty()) Report(l->file, 0, "a location needs at least one decoration block");

        const auto& levels = managers::DataManager::levelsData;
        if (levels.size() < 2) Report("assets/GenerationData/Levels", 0, "at least two levels are needed");
        for (auto* level : levels) {
            const auto& d = level->data;
            // The empty test must come first, since front() and back() are undefined on an empty
            // vector. A start block is recognised by the tag in its name, the finish block by
            // being the very same object.
            if (d.empty() || d.front()->name.find(managers::DataManager::startBlockTag) == std::string::npos)
                Report(level->file, 0, "a level starts with a start block");
            if (d.empty() || d.back() != managers::DataManager::finishBlockData)
                Report(level->file, 0, "a level ends with the finish block, or it cannot be finished");
            if (!level->tribune) Report(level->file, 0, "a level needs a stands block");
            // Uses the loaded application settings, and comes before the lines that read
            // extendedData and extendedDistance for the printed figures.
            managers::DataManager::Assemble(*level, managers::DataManager::specialData, managers::DataManager::finishBlockData,
                                            app.plankFrequency, app.blocksIndent, app.runtimeLevelMaxDistance);
            // Running sum of the block heights, with its extremes. Heights of 2, -3 and 1 give 2,
            // -1 and 0, printed as -1.0 to 2.0. Both extremes start at 0, so the range includes
            // the starting height.
            float y = 0, lowest = 0, highest = 0;
            for (auto* b : level->extendedData) {
                y += b->settings.height;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
            // Figures go to stdout and problems to stderr, so the two can be redirected
            // separately.
            std::printf("%s: %zu blocks, %zu at run time, %.0f long (%.0f authored), heights %.1f to %.1f\n",
                        level->name.c_str(), d.size(), level->extendedData.size(), level->extendedDistance, level->distance,
                        lowest, highest);
        }
        std::printf(
            "blockcheck: %zu start, %zu track, %zu environment, %zu stands, %zu special blocks; %zu levels; "
            "%d locations; %d problems\n",
            managers::DataManager::startBlockData.size(), managers::DataManager::blocksData.size(),
            managers::DataManager::environmentData.size(), managers::DataManager::tribunesData.size(),
            managers::DataManager::specialData.size(), levels.size(), locations, g_errors);
    } catch (const std::exception& e) {
        // An exception ends the run at once: the remaining checks and the summary are skipped, and
        // the exit code is 1 whatever g_errors holds.
        std::fprintf(stderr, "blockcheck: %s\n", e.what());
        return 1;
    }
    // The count itself is not returned, because POSIX systems keep only the low eight bits of an
    // exit status and 256 problems would read as success.
    return g_errors ? 1 : 0;
}
