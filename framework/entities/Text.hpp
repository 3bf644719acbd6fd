#pragma once
// A node that shows text: SetValue writes the UI text; SetData fills the authored
// template's "{0}", "{1}", ... placeholders.
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/entities/Node.hpp"

namespace engine {
class Camera;
}

namespace vantor::framework {

class Text : public Node {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Text"; }
    std::string parameter;  // authored text template
    void VisitFields(engine::FieldVisitor& v) override {
        Node::VisitFields(v);
        v.Field("parameter", parameter);
    }

    virtual void SetValue(std::string_view value);
    virtual std::string GetValue() const;
    void SetText(std::string_view text) { SetValue(text); }
    std::string GetText() const { return GetValue(); }
    // The text is filled in a string the node keeps: a counter shown again and again
    // takes nothing from the heap.
    void SetData(std::initializer_list<int> parameters);
    void SetData(const std::vector<std::string>& parameters);

private:
    std::string filled_;
};

class Camera : public Node {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Camera"; }
    // The engine camera on this object or below it (inactive included).
    engine::Camera* GetCamera() const;
};

class Canvas : public Node {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Canvas"; }
};

}  // namespace vantor::framework
