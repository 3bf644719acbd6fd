/*
 * Declares the card's slots, which linked code fills, beside static functions for callers.
 */
#pragma once
// The publisher's small square promotion card, placed by the caller.
#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Square {
public:
    // Being inline, this static is one object shared by all files that include the header.
    static inline Slot<void(float, float)> show{"Square.show"};
    static inline Slot<void()> hide{"Square.hide"};
    static inline Slot<void()> fetch{"Square.fetch"};
    // While empty this answers false, the default of bool.
    static inline Slot<bool()> isAvailable{"Square.isAvailable"};

    static void Show(float x, float y);
    static void Hide();
    static void Fetch();
    static bool IsAvailable();

    class Internal {
    public:
        static void AddDependenciesMethods();
    };
    static void Internal_RuntimeInitialize() { Internal::AddDependenciesMethods(); }
};

}  // namespace vantor::framework::services
