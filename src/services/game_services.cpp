/*
 * Holds the one game-services SDK and the network flag for the whole program, creating the local
 * SDK on first use and restoring both defaults on a reset.
 */
#include "services/game_services.h"

#include "engine/base/statics.h"
#include "services/local_game_services.h"

namespace {

struct State {
    std::unique_ptr<GameServicesSdk> sdk;
    bool internetReachable = true;
};
State state;
engine::StaticReset resetState([] { state = State(); });

}  // namespace

GameServicesSdk& GameServices::Sdk() {
    if (!state.sdk) state.sdk = std::make_unique<LocalGameServices>();
    return *state.sdk;
}

void GameServices::Install(std::unique_ptr<GameServicesSdk> sdk) { state.sdk = std::move(sdk); }

LocalGameServices& GameServices::UseAccount(const std::filesystem::path& accountFolder) {
    auto local = std::make_unique<LocalGameServices>(accountFolder);
    // Taken before the move: ownership passes to the state, but the object stays where it is, so
    // the reference holds until another SDK is installed.
    LocalGameServices& result = *local;
    Install(std::move(local));
    return result;
}

bool GameServices::IsInternetReachable() { return state.internetReachable; }

void GameServices::SetInternetReachable(bool reachable) { state.internetReachable = reachable; }
