/*
 * Declares the visitor that collects an object's fields into a map. Write starts the walk, the
 * overrides receive the values by name, and Put files the results in the innermost open map. The
 * overrides take mutable references to fit the interface shared with FieldReader, but here they
 * only read them.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Fields.hpp"
#include "engine/io/DataNode.hpp"

namespace engine {

// Writes an object's fields into a map (for tools, debugging and saved state).
// References are not written: a visitor cannot see what they point at.
class FieldWriter : public FieldVisitor {
public:
    static DataNode Write(Fields& source);

    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, std::string& v) override;
    void Field(std::string_view name, Vector2& v) override;
    void Field(std::string_view name, Vector3& v) override;
    void Field(std::string_view name, Vector4& v) override;
    void Field(std::string_view name, Color& v) override;
    void Field(std::string_view name, std::vector<int>& v) override;
    void Field(std::string_view name, std::vector<float>& v) override;
    void Field(std::string_view name, std::vector<std::string>& v) override;
    void Field(std::string_view name, std::vector<Vector3>& v) override;
    void Field(std::string_view name, std::vector<Color>& v) override;
    void Field(std::string_view name, Fields& nested) override;
    void List(std::string_view name, size_t& count, const std::function<void(size_t)>& resize,
              const std::function<Fields&(size_t)>& at) override;
    void Reference(std::string_view /*name*/, std::function<void(GameObject*)> /*assign*/) override {}

protected:
    void EnumByName(std::string_view name, int& value,
                    const std::vector<std::pair<std::string, int>>& names) override;

private:
    // Needs an open map on stack_, so the overrides work only during a walk begun by Write, which
    // pushes the root.
    void Put(std::string_view name, DataNode value);
    // Open maps from the root to the innermost; the last one receives the next key.
    std::vector<DataNode> stack_;
};

}  // namespace engine
