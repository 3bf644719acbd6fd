#pragma once
// Confetti over the finish screen for a first place: the node's children are the paper
// pieces; each falls from above the screen with a spin and a sway, a few times over.
#include "framework/entities/Node.hpp"

namespace vantor::application::entities {

class Confetti : public framework::Node {
public:
    Confetti() { pieces_.reserve(64); }  // room for its paper, listed on the first play
    std::string_view TypeName() const override { return "Vantor.Application.Entities.Confetti"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // How many times each piece falls, and how long one fall takes.
    int falls = 2;
    float fallTime = 2.4f;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

private:
    // The node's pieces (and itself), refilled on each play and stop into the kept room.
    std::vector<framework::Node*>& Pieces();

    bool playing_ = false;
    std::vector<framework::Node*> pieces_;
};

}  // namespace vantor::application::entities
