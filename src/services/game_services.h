#pragma once
#include <filesystem>
#include <memory>

#include "services/game_services_sdk.h"

class LocalGameServices;

// The game-services SDK the game talks to, and the device's network state it depends on. Until
// one is installed it is a local account-less one, so the player is never signed in.
class GameServices {
public:
    static GameServicesSdk& Sdk();
    static void Install(std::unique_ptr<GameServicesSdk> sdk);
    // Installs the local services on the account kept in `accountFolder` (the --account option):
    // sign-ins then succeed. Returns them for further setup.
    static LocalGameServices& UseAccount(const std::filesystem::path& accountFolder);

    // Whether the device has any network connection (true unless told otherwise).
    static bool IsInternetReachable();
    static void SetInternetReachable(bool reachable);
};
