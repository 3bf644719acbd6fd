#pragma once
// Generators place the elements of one kind for each block a controller walks over,
// and return them to their pools once they fall behind.
#include <typeindex>

namespace vantor::application::generation {

class Controller;

class BaseGenerator {
public:
    explicit BaseGenerator(Controller& owner) : controller(owner) {}
    virtual ~BaseGenerator() = default;

    // Every iteration of the current block that may be generated.
    virtual void Generate() {
        for (int i = 0; i < GetBlockIterationsCount(); ++i)
            if (IsCanGenerateCurrentElement(i)) GenerateCurrentElement(i);
    }
    virtual void ClearPassedElements() = 0;
    virtual void Reset() = 0;
    virtual int GetBlockIterationsCount() = 0;
    virtual std::type_index GetInterationElementType(int i) = 0;
    virtual void GenerateCurrentElement(int index) = 0;
    virtual bool IsCanGenerateCurrentElement(int) { return true; }
    virtual size_t liveCount() const = 0;

    Controller& controller;
};

}  // namespace vantor::application::generation
