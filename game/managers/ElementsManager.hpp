#pragma once
// Before a new level is built, every copy of every element pool (course elements,
// racers, particles) goes back to its pool.
namespace vantor::application::managers {

class ElementsManager {
public:
    static void Initialise();
    static void ReturnAll();

private:
    static void OnPreReset() { ReturnAll(); }
};

}  // namespace vantor::application::managers
