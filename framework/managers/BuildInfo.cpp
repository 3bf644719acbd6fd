/*
 * Loads the build record from its resource on first use and keeps the outcome, found or not, in
 * one shared cache. GetInfo and HasInfo both go through Read, so they agree on it until Reset.
 */
#include "framework/managers/BuildInfo.hpp"

#include <stdexcept>

#include "engine/io/FieldReader.hpp"
#include "engine/io/Resources.hpp"

namespace vantor::framework {

namespace {

struct Cache {
    bool read = false;
    std::optional<Build::Info> info;
};

// A function-local static is constructed on the first call, so the cache is ready however early it
// is asked for.
Cache& State() {
    static Cache cache;
    return cache;
}

}  // namespace

void Build::Info::VisitFields(engine::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("number", number);
    v.Field("version", version);
    v.Field("commit", commit);
    v.Field("branch", branch);
}

Build::Info Build::Info::FromNode(const engine::DataNode& root) {
    Info info;
    engine::FieldReader::Read(root, info);
    return info;
}

const std::optional<Build::Info>& Build::Read() {
    Cache& cache = State();
    if (!cache.read) {
        // Set even when the resource does not exist, so a missing one is looked for only once.
        cache.read = true;
        if (engine::Resources::Exists(folder, name, ".yaml"))
            cache.info = Info::FromNode(engine::Resources::LoadYaml(folder, name).root());
    }
    return cache.info;
}

const Build::Info& Build::GetInfo() {
    const std::optional<Info>& info = Read();
    if (!info) throw std::runtime_error("Build info is only available when you build with Vantor Continues Integration.");
    return *info;
}

bool Build::HasInfo() { return Read().has_value(); }

// This destroys the stored Info, so references obtained from GetInfo must not be used afterwards.
void Build::Reset() { State() = Cache{}; }

}  // namespace vantor::framework
