/*
 * Resolves the sound references in a settings record by visiting its fields. ResolveReferences
 * starts a Resolver on the record; nested records and list elements lead back into Visit, which
 * resolves a Reference or descends further. The path of names kept on the way down tells a failing
 * lookup's error where the reference sits.
 */
#include "framework/managers/AudioSettings.hpp"

#include <stdexcept>
#include <string>

#include "framework/entities/AudioNode.hpp"

namespace vantor::framework {
namespace {

// Walks a record's fields and resolves the references among them; everything else is
// left alone.
class Resolver final : public engine::FieldVisitor {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, engine::Vector2&) override {}
    void Field(std::string_view, engine::Vector3&) override {}
    void Field(std::string_view, engine::Vector4&) override {}
    void Field(std::string_view, engine::Color&) override {}
    void Field(std::string_view, std::vector<int>&) override {}
    void Field(std::string_view, std::vector<float>&) override {}
    void Field(std::string_view, std::vector<std::string>&) override {}
    void Field(std::string_view, std::vector<engine::Vector3>&) override {}
    void Field(std::string_view, std::vector<engine::Color>&) override {}
    void Field(std::string_view name, engine::Fields& nested) override { Visit(name, nested); }
    void List(std::string_view name, size_t& count, const std::function<void(size_t)>&,
              const std::function<engine::Fields&(size_t)>& at) override {
        // Each element gets its index in its name, counted from 0, so the third element of a list
        // "steps" appears as "steps[2]".
        for (size_t i = 0; i < count; ++i) Visit(std::string(name) + "[" + std::to_string(i) + "]", at(i));
    }
    void Reference(std::string_view, std::function<void(engine::GameObject*)>) override {}

protected:
    void EnumByName(std::string_view, int&, const std::vector<std::pair<std::string, int>>&) override {}

private:
    void Visit(std::string_view name, engine::Fields& f) {
        path_.emplace_back(name);
        // The namespace is needed because the visitor's own Reference method hides the type name
        // inside this class.
        if (auto* r = dynamic_cast<framework::Reference*>(&f)) {
            try {
                r->Resolve();
            } catch (const std::exception& e) {
                std::string at;
                // Joins the names with dots: "steps[2]" and "clip" give "steps[2].clip". The path
                // still holds the failing field, as the pop below has not run.
                for (const std::string& p : path_) at += (at.empty() ? "" : ".") + p;
                throw std::logic_error(std::string(e.what()) + " (sound reference <b>" + at + "</b>)");
            }
        } else {
            // Anything that is not a Reference may still contain some, so its fields are visited
            // with this same visitor and path.
            f.VisitFields(*this);
        }
        path_.pop_back();
    }
    std::vector<std::string> path_;
};

}  // namespace

void ResolveReferences(engine::Fields& record) {
    Resolver r;
    record.VisitFields(r);
}

}  // namespace vantor::framework
