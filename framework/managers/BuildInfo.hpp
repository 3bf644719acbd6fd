#pragma once
// Build information: which build of the game this is. The build writes it into the
// generated resource "Settings/build" (version from the project, commit and branch from
// git); it is read at first use.
#include <optional>
#include <string>

#include "engine/core/Fields.hpp"
#include "engine/io/DataNode.hpp"

namespace vantor::framework {

class Build {
public:
    struct Info : engine::Fields {
        int id = 0;      // version code: major * 10000 + minor * 100 + patch
        int number = 0;  // commits in the history the build was made from
        std::string version;
        std::string commit;
        std::string branch;

        void VisitFields(engine::FieldVisitor& v) override;
        static Info FromNode(const engine::DataNode& root);
    };

    static constexpr const char* folder = "Settings";
    static constexpr const char* name = "build";

    // The build information; throws when the build wrote none.
    static const Info& GetInfo();
    // Whether there is any (read at first use, like GetInfo).
    static bool HasInfo();
    // Forgets what was read, so the next call reads the resource again (tests, --assets).
    static void Reset();

private:
    static const std::optional<Info>& Read();
};

}  // namespace vantor::framework
