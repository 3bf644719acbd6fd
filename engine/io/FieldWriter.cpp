/*
 * Turns an object's fields into a DataNode map by visiting them. Write puts an empty map on stack_
 * and lets the object call back for its fields; the handlers build a node and hand it to Put,
 * which stores it in the map on top of the stack. Nested objects and list items push a map of
 * their own, fill it through the same visitor and pop it, so the root map is alone again at the
 * end.
 */
#include "engine/io/FieldWriter.hpp"

namespace engine {

namespace {
DataNode Number(int v) {
    return DataNode::Scalar(std::to_string(v));
}
DataNode Number(float v) {
    return DataNode::Scalar(FormatFloat(v));
}

// The comma fold adds the arguments left to right, so a Vector2 of (1, 2) becomes a two-item list
// with x first.
template <typename... F>
DataNode Floats(F... v) {
    DataNode l = DataNode::List();
    (l.Add(Number(static_cast<float>(v))), ...);
    return l;
}
DataNode ToNode(const Vector3& v) {
    return Floats(v.x, v.y, v.z);
}
DataNode ToNode(const Color& c) {
    return Floats(c.r, c.g, c.b, c.a);
}
DataNode ToNode(int v) {
    return Number(v);
}
DataNode ToNode(float v) {
    return Number(v);
}
DataNode ToNode(const std::string& v) {
    return DataNode::Scalar(v, true);
}

// The int and float overloads of ToNode must stay above this template, because argument-dependent
// lookup cannot find them later for built-in types. An empty vector gives an empty list.
template <typename T>
DataNode ListOf(const std::vector<T>& items) {
    DataNode l = DataNode::List();
    for (const T& i : items) l.Add(ToNode(i));
    return l;
}
}  // namespace

DataNode FieldWriter::Write(Fields& source) {
    FieldWriter w;
    w.stack_.push_back(DataNode::Map());
    source.VisitFields(w);
    // The map is an element of a vector, not a local variable, so without the move the whole tree
    // would be copied.
    return std::move(w.stack_.back());
}

void FieldWriter::Put(std::string_view name, DataNode value) {
    stack_.back().Set(std::string(name), std::move(value));
}

void FieldWriter::Field(std::string_view name, bool& v) {
    Put(name, DataNode::Scalar(v ? "true" : "false"));
}
void FieldWriter::Field(std::string_view name, int& v) {
    Put(name, Number(v));
}
void FieldWriter::Field(std::string_view name, float& v) {
    Put(name, Number(v));
}
void FieldWriter::Field(std::string_view name, std::string& v) {
    Put(name, ToNode(v));
}
void FieldWriter::Field(std::string_view name, Vector2& v) {
    Put(name, Floats(v.x, v.y));
}
void FieldWriter::Field(std::string_view name, Vector3& v) {
    Put(name, ToNode(v));
}
void FieldWriter::Field(std::string_view name, Vector4& v) {
    Put(name, Floats(v.x, v.y, v.z, v.w));
}
void FieldWriter::Field(std::string_view name, Color& v) {
    Put(name, ToNode(v));
}
void FieldWriter::Field(std::string_view name, std::vector<int>& v) {
    Put(name, ListOf(v));
}
void FieldWriter::Field(std::string_view name, std::vector<float>& v) {
    Put(name, ListOf(v));
}
void FieldWriter::Field(std::string_view name, std::vector<std::string>& v) {
    Put(name, ListOf(v));
}
void FieldWriter::Field(std::string_view name, std::vector<Vector3>& v) {
    Put(name, ListOf(v));
}
void FieldWriter::Field(std::string_view name, std::vector<Color>& v) {
    Put(name, ListOf(v));
}

void FieldWriter::Field(std::string_view name, Fields& nested) {
    stack_.push_back(DataNode::Map());
    nested.VisitFields(*this);
    // The finished map has to leave the stack before Put runs, since Put writes into whichever map
    // is on top and must reach the parent.
    DataNode n = std::move(stack_.back());
    stack_.pop_back();
    Put(name, std::move(n));
}

// Writing never changes the length, so the resize callback is left unnamed and unused.
void FieldWriter::List(std::string_view name, size_t& count, const std::function<void(size_t)>&,
                       const std::function<Fields&(size_t)>& at) {
    DataNode l = DataNode::List();
    for (size_t i = 0; i < count; ++i) {
        stack_.push_back(DataNode::Map());
        at(i).VisitFields(*this);
        l.Add(std::move(stack_.back()));
        stack_.pop_back();
    }
    Put(name, std::move(l));
}

// The first matching name wins. A value without a name is kept as a number: with names for 0 and
// 1, a 7 is written as 7.
void FieldWriter::EnumByName(std::string_view name, int& value,
                             const std::vector<std::pair<std::string, int>>& names) {
    for (auto& [text, v] : names)
        if (v == value) {
            Put(name, DataNode::Scalar(text));
            return;
        }
    Put(name, Number(value));
}

}  // namespace engine
