// Start-up costs of authored data: parsing a template file and building copies of it
// (pools build every start copy this way), and reading a component's fields.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/World.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Template.hpp"

using namespace engine;

namespace {

class Spinner : public Behaviour {
public:
    float speed = 1;
    Vector3 axis{0, 1, 0};
    Color tint = Color::White();
    std::vector<int> steps;
    GameObject* target = nullptr;
    // These names are the keys in the YAML texts below, so renaming one means changing it there
    // too.
    void VisitFields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("axis", axis);
        v.Field("tint", tint);
        v.Field("steps", steps);
        // A reference arrives through a callback instead of a direct write; the callback captures
        // this, so it must not run after the component is gone.
        v.Reference("target", [this](GameObject* g) { target = g; });
    }
};

// A block-sized tree: a root and 12 parts, each with a component and a reference.
std::string BlockTemplate() {
    // The root points to Part5, which the text defines only further down, and each part points to
    // Part0, Part0 itself included.
    std::string s =
        "name: block\ncomponents:\n  - class: bench.Spinner\n    speed: 2\n    target: "
        "Part5\nchildren:\n";
    for (int i = 0; i < 12; ++i)
        s += "  - name: Part" + std::to_string(i) + "\n    position: [" + std::to_string(i) +
             ", 0, 0]\n    components:\n      - class: bench.Spinner\n        axis: [1, 0, 0]\n    "
             "    tint: \"#FF8000\"\n"
             "        steps: [1, 2, 3]\n        target: Part0\n";
    return s;
}

void BM_ParseTemplate(benchmark::State& state) {
    std::string text = BlockTemplate();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        Template t = Template::FromText(text, "block", "block.yaml");
        benchmark::DoNotOptimize(t.root().children.size());
    }
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
}
BENCHMARK(BM_ParseTemplate);

void BM_InstantiateTemplate(benchmark::State& state) {
    ComponentRegistry::Register<Spinner>("bench.Spinner");
    Template t = Template::FromText(BlockTemplate(), "block", "block.yaml");
    World world;
    t.Instantiate();  // the first copy also checks classes and warns about unknown fields
    uint64_t before = bench::AllocationCount();
    // Nothing in the loop destroys the copies, so each iteration leaves 13 more objects; the fixed
    // 2000 iterations below hold that to 26,000 plus the first copy.
    for (auto _ : state) benchmark::DoNotOptimize(&t.Instantiate());
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    // The root and its 12 parts; written by hand, so it has to follow the loop count in
    // BlockTemplate.
    state.counters["objects/iter"] = 13;
}
BENCHMARK(BM_InstantiateTemplate)->Iterations(2000);

void BM_ReadFields(benchmark::State& state) {
    // Parsed once outside the loop, so only reading nodes into fields is timed.
    DataDocument doc = DataDocument::FromYamlText(
        "speed: 2.5\naxis: [1, 0, 0]\ntint: \"#FF8000\"\nsteps: [1, 2, 3]\n", "f.yaml");
    Spinner s;
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        FieldReader r(doc.root());
        // The text has no target key and this sink drops whatever it is handed, so s.target stays
        // null.
        r.SetReferenceSink([](const DataNode&, std::function<void(GameObject*)>) {});
        r.Read(s);
        benchmark::DoNotOptimize(s.speed);
    }
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
}
BENCHMARK(BM_ReadFields);

}  // namespace
