/*
 * Lights the first cells of a row up to a count, and sends flying keys towards it. The
 * AnimateCount methods set the starting count without animation and then move to the final one
 * through SetKeysCount, so only cells that differ are animated. Flying keys come from a pool and
 * head for particlesPoint, or for the bar itself when that is not set.
 */
#include "game/entities/ui/KeysProgressBar.hpp"

#include "engine/core/GameObject.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/entities/ui/KeyCell.hpp"
#include "game/entities/ui/MovingStar.hpp"

namespace vantor::application::entities {

void KeysProgressBar::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "particlesPoint", particlesPoint);
}

// SetKeysCount calls this too, so a count can be set before OnCreate has run. Once cells are found
// the list is kept, and cells added later are not picked up.
void KeysProgressBar::CollectCells() {
    if (!keyCells.empty()) return;
    gameObject().GetComponentsInChildren(keyCells, true);
}

void KeysProgressBar::OnCreate() {
    Node::OnCreate();
    CollectCells();
}

void KeysProgressBar::SetKeysCount(int count, bool animated, bool sound, bool animateDelay) {
    CollectCells();
    bool live = animated && gameObject().activeInHierarchy();
    for (size_t j = 0; j < keyCells.size(); ++j) {
        KeyCell* cell = keyCells[j];
        // A count of 2 lights cells 0 and 1. Zero or less lights none, and a count above the
        // number of cells lights them all.
        bool on = static_cast<int>(j) < count;
        // The first cell switches at once; the next ones follow after 0.1 and 0.2 seconds.
        if (animateDelay && j > 0) {
            // Each cell waits on its own, so a later call does not cancel an earlier one.
            cell->Sequence({cell->Delay(cellDelay * float(j)),
                            cell->Finish([cell, on, live, sound] { cell->SetEnabled(on, live, sound); })});
        } else {
            cell->SetEnabled(on, live, sound);
        }
    }
}

// With a start delay the starting count stays on show until the bar's own sequence moves on to the
// end count.
void KeysProgressBar::AnimateCount(int startCount, int endCount, float startDelay, bool sound, bool animateDelay) {
    SetKeysCount(startCount, false, false, false);
    if (startDelay <= 0.0f) {
        SetKeysCount(endCount, true, sound, animateDelay);
        return;
    }
    Sequence({Delay(startDelay), Finish([this, endCount, sound, animateDelay] {
                  SetKeysCount(endCount, true, sound, animateDelay);
              })});
}

void KeysProgressBar::AnimateCountFromZero(int endCount, float startDelay, bool animateDelay) {
    AnimateCount(0, endCount, startDelay, true, animateDelay);
}

void KeysProgressBar::AnimateCountFromPrevious(int endCount, float startDelay) {
    // An endCount of 3 shows two lit cells and pops in the third. An endCount of 0 starts from -1,
    // which lights nothing.
    AnimateCount(endCount - 1, endCount, startDelay, true, false);
}

// Staggered cells count only after their own wait is over, since isEnabled changes in SetEnabled.
int KeysProgressBar::LitCount() const {
    int n = 0;
    for (const KeyCell* c : keyCells) n += c->isEnabled ? 1 : 0;
    return n;
}

namespace {
MovingKey* TakeKey() {
    // Keys whose screen closed under them in flight wait here to be taken back.
    for (MovingKey* k : framework::PoolsManager::GetPoolActiveElements<MovingKey>())
        if (!k->isFlying()) k->Destroy();
    return framework::PoolsManager::CreateElement<MovingKey>();
}
}  // namespace

// The action is handed over to the key; if the pool gives none, it is not run.
void KeysProgressBar::StartKeyParticle(framework::Node* startPos, Action action) {
    if (MovingKey* key = TakeKey()) key->StartMove(startPos, particlesPoint ? particlesPoint : this, std::move(action));
}

void KeysProgressBar::StartKeyParticleFrom(const engine::Vector3& startWorld, Action action) {
    if (MovingKey* key = TakeKey()) key->StartMoveFrom(startWorld, particlesPoint ? particlesPoint : this, std::move(action));
}

}  // namespace vantor::application::entities
