// Handing a pooled copy out and taking it back: what every coin, saw and sound costs
// during a race once the pools are warm.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/Templates.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/PoolsManager.hpp"

using namespace vantor::framework;
namespace fs = std::filesystem;

namespace {
class Piece : public Node, public IPoolable {
public:
    // Has to equal the class name written to piece.yaml below, which is how the template names
    // this component.
    std::string_view TypeName() const override { return "Bench.Piece"; }
    int GetPoolStartElementsCount() const override { return 10; }
};
}  // namespace

static void BM_PoolCreateAndDestroy(benchmark::State& state) {
    fs::path root = fs::temp_directory_path() / ("leapline-pool-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "Templates");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything loads it.
    std::ofstream(root / "Templates" / "piece.yaml") << "name: piece\ncomponents:\n  - class: Bench.Piece\n";
    engine::Resources::SetRoots({root});
    engine::Templates::Clear();
    engine::World world;
    NodeTypes::Register<Piece>();
    PoolsManager::Initialise();
    Pool& pool = PoolsManager::GetPool<Piece>();
    for (int i = 0; i < 3; ++i) pool.Create()->Destroy();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // The copy goes back before the next Create, so the loop has no more than one out at a
        // time.
        Node* n = pool.Create();
        n->Destroy();
    }
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    // Pools, templates and resource roots are global, so they are reset here for whatever
    // benchmark runs next in the same program.
    PoolsManager::Clear();
    engine::Templates::Clear();
    engine::Resources::ResetToDefaults();
    fs::remove_all(root);
}
BENCHMARK(BM_PoolCreateAndDestroy);
