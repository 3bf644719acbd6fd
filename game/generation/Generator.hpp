#pragma once
// A generator of one element class: takes a copy from its pool for each record of the
// current block, places it at the controller's position plus the record's offset and
// keeps it until it has fallen behind or has gone back to its pool on its own.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/managers/PoolsManager.hpp"
#include "game/generation/BaseGenerator.hpp"
#include "game/generation/Controller.hpp"
#include "game/managers/GenerationManager.hpp"

namespace vantor::application::generation {

template <typename T>
class Generator : public BaseGenerator {
public:
    using BaseGenerator::BaseGenerator;

    void GenerateCurrentElement(int index) override {
        framework::Node* node = framework::PoolsManager::CreateElement(GetInterationElementType(index));
        currentElement = dynamic_cast<T*>(node);
        if (!currentElement) {
            node->Destroy();
            throw std::logic_error("Pool of type <b>" + node->GetName() + "</b> does not hold course elements");
        }
        // A copy handed out again by its pool: an older entry for it went back on its own
        // (a collected key) and must not destroy it when its turn comes.
        std::erase(elements, currentElement);
        // Back in its pool while being made (a key on a level that gives none): nothing
        // to place or keep.
        if (!currentElement->isCreated()) {
            currentElement = nullptr;
            return;
        }
        BlockData* block = controller.GetCurrentBlockData();
        currentElement->SetBlockInfo(*block, index);
        currentElement->SetPosition(controller.GetCurrentGenerationPosition() + currentElement->GetPosition());
        currentElement->FinishComposing();
        elements.push_back(currentElement);
    }

    // One walk from the front: a passed element goes back to its pool, and the element
    // that moves into its place waits for the next walk.
    void ClearPassedElements() override {
        float cleaningZ = managers::GenerationManager::LastZ();
        float distance = controller.GetCleaningDistance();
        for (size_t i = 0; i < elements.size(); ++i) {
            if (!elements[i]->isCreated() || cleaningZ - elements[i]->transform().position().z > distance) {
                elements[i]->Destroy();
                elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    void Reset() override {
        for (T* e : elements) e->Destroy();
        elements.clear();
        currentElement = nullptr;
    }

    size_t liveCount() const override { return elements.size(); }

    T* currentElement = nullptr;
    std::vector<T*> elements;
};

}  // namespace vantor::application::generation
