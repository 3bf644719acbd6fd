#pragma once
// A node that plays a 2D skeletal animation through the UI (a SkeletonGraphic on the
// same object): animations by name on tracks, queued animations, animation events raised
// as SkeletonEvent, and a completion action.
#include <functional>
#include <string_view>

#include "framework/entities/Node.hpp"

namespace engine {
class SkeletonGraphic;
struct TrackEntry;
struct SkeletonEvent;
}  // namespace engine

namespace vantor::framework {

class SkeletonNode : public Node {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.SkeletonNode"; }
    using Action = std::function<void()>;

    Action completeAction;

    void StartAnimation(int index, std::string_view name, bool loop, Action action);
    void StartAnimation(int index, std::string_view name, Action action) { StartAnimation(index, name, false, std::move(action)); }
    void StartAnimation(std::string_view name, Action action) { StartAnimation(0, name, false, std::move(action)); }
    void StartAnimation(int index, std::string_view name, bool loop) { StartAnimation(index, name, loop, nullptr); }
    void StartAnimation(std::string_view name, bool loop) { StartAnimation(0, name, loop, nullptr); }
    void StartAnimation(std::string_view name) { StartAnimation(0, name, false, nullptr); }
    void AddAnimation(int index, std::string_view name, bool loop, Action action);
    void AddAnimation(int index, std::string_view name, Action action) { AddAnimation(index, name, false, std::move(action)); }
    void AddAnimation(std::string_view name, Action action) { AddAnimation(0, name, false, std::move(action)); }
    void AddAnimation(int index, std::string_view name, bool loop) { AddAnimation(index, name, loop, nullptr); }
    void AddAnimation(std::string_view name, bool loop) { AddAnimation(0, name, loop, nullptr); }
    void AddAnimation(std::string_view name) { AddAnimation(0, name, false, nullptr); }
    void StopAnimation(int index);
    void StopAnimations();
    void PauseAnimations();
    void ResumeAnimations();
    void Reset();
    void SetSkin(std::string_view name);

    virtual void OnSkeletonEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    virtual void OnSkeletonComplete(engine::TrackEntry& entry);

    void Update() override;

protected:
    void Awake() override;
    // Its own first frame, creation and destruction hooks do nothing: it is always
    // created clean when it wakes.
    void Start() override {}

private:
    engine::SkeletonGraphic* graphic() const;
    void Attach(engine::TrackEntry* entry, bool withCompletion);
};

}  // namespace vantor::framework
