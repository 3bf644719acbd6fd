/*
 * Turns the racer list of CharactersManager into a table of pooled rows and then animates what the
 * rows show. ResetCharactersInfo has to run first: it creates the rows and notes which one is the
 * player's, and the fill, pulse and coin methods work on what it left in infos and playerRow_. Row
 * i stands for the racer at index i, so the order of the list must hold still between building and
 * filling.
 */
#include "game/entities/ui/CharacterInfoPanel.hpp"

#include "engine/core/GameObject.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Character.hpp"
#include "game/entities/ui/CharacterInfo.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::entities {

using framework::PoolsManager;
using managers::CharactersManager;

void CharacterInfoPanel::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "parent", parent);
}

// Eight racers give 8 * 107.5 + 90 = 950. The fixed 90 is twice topMargin.
float CharacterInfoPanel::panelHeight() const {
    return float(CharactersManager::GetAllCharacters().size()) * rowHeight + 90.0f;
}

// Places count from 1 and the table from 0, so place 3 reads coins[2]. A place below 1 or beyond
// the table pays 0, and a negative entry is raised to 0.
int CharacterInfoPanel::PlayerPlaceCoins() {
    int place = CharactersManager::GetPlayerPosition();
    const auto& coins = managers::SettingsManager::application().coinsForPlace;
    if (place < 1 || static_cast<size_t>(place) > coins.size()) return 0;
    return std::max(0, coins[static_cast<size_t>(place) - 1]);
}

CharacterInfo* CharacterInfoPanel::PlayerInfo() const {
    return playerRow_ >= 0 && static_cast<size_t>(playerRow_) < infos.size() ? infos[static_cast<size_t>(playerRow_)]
                                                                             : nullptr;
}

void CharacterInfoPanel::ResetCharactersInfo() {
    // Separators are not remembered anywhere, so every active one in the pool is destroyed,
    // whoever placed it.
    for (Separator* s : PoolsManager::GetPoolActiveElements<Separator>()) s->Destroy();
    for (CharacterInfo* row : infos) row->Destroy();
    infos.clear();
    playerRow_ = -1;
    engine::Transform* into = parent ? &parent->transform() : &transform();
    const auto& racers = CharactersManager::GetAllCharacters();
    Character* player = CharactersManager::GetPlayer();
    for (size_t i = 0; i < racers.size(); ++i) {
        auto* row = PoolsManager::CreateElement<CharacterInfo>();
        row->SetParent(into, false);
        // Rows hang from the top of the table, below its rounded lip.
        row->SetPosition(0.0f, -(topMargin + rowHeight * (float(i) + 0.5f)));
        infos.push_back(row);
        // A line goes only between two rows: three racers get two lines. The first sits at -152.5,
        // halfway between the row centres at -98.75 and -206.25.
        if (i + 1 < racers.size()) {
            Separator* line = PoolsManager::CreateElement<Separator>();
            line->SetParent(into, false);
            line->SetPosition(0.0f, -(topMargin + rowHeight * float(i + 1)));
        }
        bool isPlayer = racers[i] == player;
        if (isPlayer) playerRow_ = int(i);
        row->Reset(isPlayer);
    }
}

// The delay d runs on from row to row. The player's row takes it without adding to it, so it
// appears together with the row above. With startDelay 1.0 and the player second of three, the
// names come at 1.2, 1.2 and 1.4, and the coins start at 1.6.
void CharacterInfoPanel::FillCharactersInfo(float startDelay) {
    const auto& racers = CharactersManager::GetAllCharacters();
    Character* player = CharactersManager::GetPlayer();
    float d = startDelay;
    for (size_t i = 0; i < infos.size() && i < racers.size(); ++i) {
        CharacterInfo* row = infos[i];
        row->SetPlace(int(i) + 1);
        if (racers[i] == player) {
            row->SetName("You", d, true);
        } else {
            d += 0.2f;
            row->SetName(racers[i]->characterName, d, false);
        }
    }
    d += 0.2f;
    const auto& table = managers::SettingsManager::application().coinsForPlace;
    for (size_t i = 0; i < infos.size(); ++i) {
        // The table counts only if it covers every row; a shorter one gives 0 coins to all of
        // them.
        int coins = table.size() >= infos.size() ? table[i] : 0;
        infos[i]->SetCoins(coins, d);
        // Sent at once, without waiting for d, and only when the player's row pays something.
        if (static_cast<int>(i) == playerRow_ && coins > 0) Events::RewardCoinsShown.Call(coins);
        // A row that pays nothing takes no turn in the stagger.
        if (coins != 0) d += 0.2f;
    }
}

void CharacterInfoPanel::PulsePlayerCoins(float delay) {
    if (PlayerPlaceCoins() > 0)
        if (CharacterInfo* row = PlayerInfo()) row->StartPulseAnimation(delay);
}

void CharacterInfoPanel::AddPlayerCoins() {
    if (CharacterInfo* row = PlayerInfo()) row->AddCoins(PlayerPlaceCoins());
}

}  // namespace vantor::application::entities
