#pragma once
// The standings table of the finish screen: one pooled row per racer in finishing
// order, with a separator line between rows, rebuilt on every finish.
#include <vector>

#include "framework/entities/Node.hpp"

namespace vantor::application::entities {

class CharacterInfo;

class CharacterInfoPanel : public framework::Node {
public:
    CharacterInfoPanel() { infos.reserve(8); }  // a row per racer
    static constexpr float playerInfosBackgroundPositionTopY = 450.0f;
    static constexpr float rowHeight = 107.5f;
    static constexpr float topMargin = 45.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.CharacterInfoPanel"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* parent = nullptr;
    std::vector<CharacterInfo*> infos;

    float panelHeight() const;
    void ResetCharactersInfo();
    void FillCharactersInfo(float startDelay);
    void PulsePlayerCoins(float delay);
    void AddPlayerCoins();

    // The player's row (none before the table is built).
    CharacterInfo* PlayerInfo() const;
    // The coins the player's place pays (0 when it pays nothing).
    static int PlayerPlaceCoins();

private:
    int playerRow_ = -1;
};

}  // namespace vantor::application::entities
