/*
 * Parses an authored object tree into TemplateObjects and builds live game objects from it.
 * ParseObject recurses through the children and merges included templates, fetched through
 * Templates, into the tree at parse time, so building knows nothing of files. Instantiate first
 * validates the classes, then lets Builder create objects and components while collecting
 * references, and resolves those once the whole tree exists. The root stays inactive until that is
 * done.
 */
#include "engine/io/Template.hpp"

#include <functional>

#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Templates.hpp"

namespace engine {
namespace {

const char* const kObjectKeys[] = {"name", "layer", "active", "position", "rotation",
                                   "scale", "components", "children", "template"};

// Nested templates deeper than this are a loop (a template that includes itself).
constexpr int kMaxTemplateDepth = 8;
// Counts the includes being loaded on this thread. A template enters the Templates cache only
// after its parse ends, so one that includes itself would otherwise be parsed again without end.
thread_local int g_templateDepth = 0;

// An included tree carries paths from its own root; under a new parent, "run/Smoke" has to become
// "Car/run/Smoke" for messages to point at the right object.
void Rebase(TemplateObject& o, const std::string& path) {
    o.path = path;
    for (TemplateObject& c : o.children) Rebase(c, path + "/" + c.name);
}

// An empty parentPath marks the template's root, the one object that may leave out its name and
// take defaultName. Children must be named unless they include a template, whose root name then
// serves.
TemplateObject ParseObject(const DataNode& n, const std::string& defaultName,
                           const std::string& parentPath, int parentLayer) {
    if (!n.IsMap()) n.Fail("expected an object (a map), got " + n.Describe());
    for (size_t i = 0; i < n.size(); ++i) {
        bool known = false;
        for (const char* k : kObjectKeys) known |= n.keys()[i] == k;
        if (!known) n.items()[i].Warn("unknown object key, ignored");
    }
    TemplateObject o;
    // `template: Effects/Racer/run.particle` starts the object from another template's
    // root; what this object writes (name, transform, active, layer) overrides it, and
    // its components and children are added to the included ones.
    const DataNode* include = parentPath.empty() ? nullptr : n.Find("template");
    if (include && !include->IsNull()) {
        // Counts 0 to 7 pass, so eight nested includes may be open and the ninth fails.
        if (g_templateDepth >= kMaxTemplateDepth) include->Fail("templates include each other in a loop");
        ++g_templateDepth;
        try {
            // This copies the cached root, so the overrides below leave the shared template as it
            // was.
            o = Templates::Get(include->As<std::string>()).root();
        } catch (...) {
            // The count is restored on failure too; otherwise later loads on this thread would
            // start closer to the limit.
            --g_templateDepth;
            throw;
        }
        --g_templateDepth;
    }
    bool included = include && !include->IsNull();
    o.line = n.line();
    if (parentPath.empty()) o.name = n.Get<std::string>("name", defaultName);
    else if (included)
        o.name = n.Get<std::string>("name", o.name);
    else
        o.name = n.Get<std::string>("name");
    o.path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
    if (included) {
        Rebase(o, o.path);
        o.referenceRoot = true;
    }
    // An included object keeps its own template's layer instead of taking the parent's. A layer
    // written here changes this object and the children added here, while the included children
    // keep theirs.
    if (!included) o.layer = parentLayer;
    if (const DataNode* layer = n.Find("layer"); layer && !layer->IsNull()) {
        o.layer = Layers::NameToLayer(layer->As<std::string>());
        if (o.layer < 0) layer->Fail("unknown layer '" + layer->text() + "'");
    }
    o.active = n.Get<bool>("active", included ? o.active : true);
    o.position = n.Get<Vector3>("position", included ? o.position : Vector3(0.0f));
    o.rotation = n.Get<Vector3>("rotation", included ? o.rotation : Vector3(0.0f));
    o.scale = n.Get<Vector3>("scale", included ? o.scale : Vector3(1.0f));
    if (const DataNode* list = n.Find("components"); list && !list->IsNull()) {
        if (!list->IsList()) list->Fail("expected a list of components, got " + list->Describe());
        for (const DataNode& c : list->items()) {
            if (!c.IsMap())
                c.Fail("expected a component (a map with 'class'), got " + c.Describe());
            TemplateComponent tc;
            tc.className = c.Get<std::string>("class");
            tc.enabled = c.Get<bool>("enabled", true);
            // The node is held by value because the document it came from is a local of FromFile
            // or FromText and ends with that call.
            tc.fields = c;
            tc.line = c.line();
            o.components.push_back(std::move(tc));
        }
    }
    if (const DataNode* list = n.Find("children"); list && !list->IsNull()) {
        if (!list->IsList()) list->Fail("expected a list of objects, got " + list->Describe());
        for (const DataNode& c : list->items())
            o.children.push_back(ParseObject(c, "", o.path, o.layer));
    }
    return o;
}

// Only the folders are cut: "Cameras/camera.main" gives "camera.main", dots included.
std::string StemOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A reference met while reading fields, kept until every object exists. Both node and base are
// used in Resolve, so they must stay valid until then.
struct PendingReference {
    const DataNode* node;
    std::function<void(GameObject*)> assign;
    const TemplateObject* object;
    const TemplateComponent* component;
    GameObject* base;  // paths start below this object (the root of an included template)
};

struct Builder {
    const Template& tmpl;
    bool warn;
    std::vector<PendingReference> references;

    void Build(const TemplateObject& o, GameObject& go, GameObject* base) {
        // From here down, paths start at the included object. This also holds for components the
        // including file adds to it: their paths cannot start at the outer root.
        if (o.referenceRoot) base = &go;
        go.SetLayer(o.layer);
        go.transform().SetLocalPosition(o.position);
        go.transform().SetLocalEulerAngles(o.rotation);
        go.transform().SetLocalScale(o.scale);
        for (const TemplateComponent& tc : o.components) {
            Component& c = ComponentRegistry::Create(tc.className, go);
            FieldReader reader(tc.fields);
            reader.SetReservedKeys({"class", "enabled"});
            reader.SetWarnUnknown(warn);
            reader.SetReferenceSink(
                [&](const DataNode& n, std::function<void(GameObject*)> assign) {
                    // Looking the path up now could miss an object that is built later, such as a
                    // child of this one.
                    references.push_back({&n, std::move(assign), &o, &tc, base});
                });
            try {
                reader.Read(c);
            } catch (const DataError& e) {
                // The reader's message does not pass through alone: the object path and class are
                // appended, since the same class may sit on many objects.
                throw DataError(std::string(e.what()) + " (object '" + o.path + "', component '" +
                                tc.className + "')");
            }
            if (!tc.enabled) c.SetEnabled(false);
        }
        for (const TemplateObject& child : o.children) {
            // A child gets its authored flag at once; the inactive root above it holds back
            // activation of the whole tree.
            GameObject& cg = go.world().CreateObject(child.name, &go.transform(), child.active);
            Build(child, cg, base);
        }
    }

    void Resolve(GameObject& root) {
        for (PendingReference& r : references) {
            if (r.node->IsNull()) {
                // An explicit null in the file clears the reference and is not an error.
                r.assign(nullptr);
                continue;
            }
            std::string path = r.node->text();
            GameObject& from = r.base ? *r.base : root;
            Transform* t = path == "." ? &from.transform() : from.transform().Find(path);
            if (!t)
                r.node->Fail("no object '" + path + "' in template '" + tmpl.name() +
                             "' (paths start below the root '" + tmpl.root().name +
                             "'; '.' is the root itself)");
            r.assign(&t->gameObject());
        }
    }
};

// Checks an object's components before its children and throws at the first class that is not
// registered. Included templates are already merged into the tree, so their classes are covered.
void CheckClasses(const Template& t, const TemplateObject& o) {
    for (const TemplateComponent& c : o.components)
        if (!ComponentRegistry::Has(c.className))
            throw DataError(t.file() + ":" + std::to_string(c.line) + ": object '" + o.path +
                            "': component class '" + c.className + "' is not registered");
    for (const TemplateObject& child : o.children) CheckClasses(t, child);
}

}  // namespace

Template Template::FromFile(const std::filesystem::path& file, std::string name,
                            std::string label) {
    DataDocument doc = DataDocument::FromYamlFile(file, std::move(label));
    return FromNode(doc.root(), std::move(name));
}

Template Template::FromText(std::string_view yaml, std::string name, std::string label) {
    DataDocument doc = DataDocument::FromYamlText(yaml, std::move(label));
    return FromNode(doc.root(), std::move(name));
}

Template Template::FromNode(const DataNode& root, std::string name) {
    Template t;
    t.name_ = std::move(name);
    t.file_ = root.file();
    // The root starts on layer 0 and, when unnamed, is called after the last part of the
    // template's name.
    t.root_ = ParseObject(root, StemOf(t.name_), "", 0);
    return t;
}

bool Template::RootHas(std::string_view className) const {
    for (const TemplateComponent& c : root_.components)
        if (c.className == className) return true;
    return false;
}

void Template::Validate() const {
    if (validated_) return;
    CheckClasses(*this, root_);
    // Set only after success, so a template that failed is checked again on the next call.
    validated_ = true;
}

GameObject& Template::Instantiate(Transform* parent) const {
    // Every class is checked before anything is built, so a bad template leaves nothing behind.
    Validate();
    // Without a parent the copy goes into the current world; with one it must share the parent's
    // world.
    World& world = parent ? parent->gameObject().world() : World::Current();
    GameObject& root = world.CreateObject(root_.name, parent, false);
    // Unknown fields are reported on the first copy only; pools make many.
    Builder b{*this, !warned_, {}};
    // Set before building, so a first copy that throws still uses up the warnings.
    warned_ = true;
    b.Build(root_, root, &root);
    // Resolve must follow the full Build and precede SetActive, so that woken components find
    // their references assigned.
    b.Resolve(root);
    root.SetActive(root_.active);
    return root;
}

}  // namespace engine
