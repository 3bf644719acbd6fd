#include "game/managers/BotsManager.hpp"

#include "framework/managers/Extensions.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/bots/Bot.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::managers {

using entities::Bot;

void BotsManager::Initialise() { Events::PostReset += framework::Function<&OnPostReset>(); }

engine::Vector3 BotsManager::StartPosition(int i) {
    engine::Vector3 p = CharactersManager::GetCharacterStartPos(i % 3);
    p.z -= 2.0f * static_cast<float>(i / 3);
    return p;
}

void BotsManager::Deal(std::vector<engine::Color>& colors, std::vector<std::string>& names) {
    const auto& s = SettingsManager::application();
    colors = s.botColors;
    names = s.botNames;
    framework::Shuffle(colors);
    framework::Shuffle(names);
}

void BotsManager::OnPostReset() {
    // Kept with their room: each race deals them again.
    static std::vector<engine::Color> colors;
    static std::vector<std::string> names;
    Deal(colors, names);
    bots.clear();
    for (int i = 0; i < botCount; ++i) {
        // The three racing bots need their own colour and name (too short a list is
        // an error); a benchmark crowd reuses them.
        size_t ci = i < 3 ? static_cast<size_t>(i) : static_cast<size_t>(i) % colors.size();
        size_t ni = i < 3 ? static_cast<size_t>(i) : static_cast<size_t>(i) % names.size();
        const engine::Color& color = colors.at(ci);
        const std::string& name = names.at(ni);
        Bot* bot = framework::PoolsManager::CreateElement<Bot>();
        // Spread the look-ahead frames: three bots probe on frames 0, 2 and 4 of six.
        bot->index = (2 * i + i / 3) % Bot::probeFrames;
        bot->SetStartPosition(StartPosition(i));
        bot->SetState<entities::Character::Idle>();
        bot->SetColor(color);
        bot->characterName = name;
        bots.push_back(bot);
    }
}

}  // namespace vantor::application::managers
