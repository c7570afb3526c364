/*
 * Drives the ads manager through its dummy network, from content and start-up to consent,
 * interstitials, rewarded videos and the banner. Most tests start the manager with settings, move
 * the game's clock forward, make a request and then compare the controller's panels and the
 * answers received. Panels change within the call, but answers arrive on the main loop, so a frame
 * has to run before they are checked. The times used rest on a first load one second after the
 * start and an interstitial interval of 30 seconds.
 */
#include <filesystem>
#include <string>

#include "ads/ads_test_support.h"
#include "engine/platform/content.h"
#include "engine/platform/prefs.h"
#include "store/store_controller.h"
#include "store/store_test_support.h"
#include "test_support.h"

namespace {

// ---- content -------------------------------------------------------------------------------

TEST_F(AdsTest, ShippedSettingsAndModuleEntryLoadFromContent) {
    auto settings = library.LoadAsset<AdsData>("ads_settings.json");
    EXPECT_TRUE(settings->IsDummyEnabled());
    EXPECT_GT(settings->interstitialShowingDelay, 0.0f);
    // The AdMob units are test units of our own, never a real account's.
    const AdMobData& adMob = settings->adMobContainer;
    // rfind with position 0 can match only at the very start, so this is a prefix test on each of
    // the six units.
    for (const std::string& unit : {adMob.androidBannerID, adMob.androidInterstitialID, adMob.androidRewardedVideoID,
                                    adMob.iOSBannerID, adMob.iOSInterstitialID, adMob.iOSRewardedVideoID})
        EXPECT_EQ(unit.rfind("lotbreak-test/", 0), 0u) << unit;
    EXPECT_EQ(adMob.bannerType, BannerPlacementType::SmartBanner);

    // The entry gives no moduleName, so the name checked below is the module's default, while
    // loadAdOnStart is set against its usual value.
    auto entry = engine::ContentNode::Parse(R"({"type": "AdsManagerInitModule", "settings": "ads_settings.json",
        "dummyCanvasTemplate": "AdsDummyCanvas", "loadAdOnStart": false})",
                                            "init_settings.json");
    auto created = library.CreateModule(entry);
    auto* ads = dynamic_cast<AdsManagerInitModule*>(created.get());
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->moduleName, "Ads Manager");
    // Compares pointers: loading the same file again through the module yields the object already
    // loaded, not an equal copy.
    EXPECT_EQ(ads->settings, settings);
    ASSERT_NE(ads->dummyCanvasTemplate, nullptr);
    EXPECT_FALSE(ads->loadAdOnStart);
}

// Each text has one fault and is valid otherwise, so the field named in the error can only come
// from that fault. Fields inside a container are named with their path, as in
// dummyContainer.bannerPosition.
TEST_F(AdsTest, BadSettingsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    for (const Case& c : {
             Case{R"({"bannerType": "Mopub", "interstitialType": "Dummy", "rewardedVideoType": "Dummy",
                      "interstitialShowingDelay": 30})",
                  "bannerType"},
             Case{R"({"bannerType": "Dummy", "interstitialType": "Dummy", "rewardedVideoType": "Dummy",
                      "interstitialShowingDelay": -1})",
                  "interstitialShowingDelay"},
             Case{R"({"bannerType": "Dummy", "interstitialType": "Dummy", "rewardedVideoType": "Dummy",
                      "interstitialShowingDelay": 1, "dummyContainer": {"bannerPosition": "Left"}})",
                  "dummyContainer.bannerPosition"},
             // The consent window opens its links in the browser: web addresses only, and both
             // there when it is shown.
             Case{R"({"bannerType": "Dummy", "interstitialType": "Dummy", "rewardedVideoType": "Dummy",
                      "interstitialShowingDelay": 1, "privacyLink": "file:///etc/passwd"})",
                  "privacyLink"},
             Case{R"({"bannerType": "Dummy", "interstitialType": "Dummy", "rewardedVideoType": "Dummy",
                      "interstitialShowingDelay": 1, "isGDPREnabled": true, "privacyLink": "https://a.example/p"})",
                  "termsOfUseLink"},
             Case{R"({"bannerType": "AdMob", "interstitialType": "AdMob", "rewardedVideoType": "AdMob",
                      "interstitialShowingDelay": 1, "adMobContainer": {"bannerType": "Huge"}})",
                  "adMobContainer.bannerType"},
             Case{R"({"bannerType": "AdMob", "interstitialType": "AdMob", "rewardedVideoType": "AdMob",
                      "interstitialShowingDelay": 1, "adMobContainer": {"androidBannerID": 7}})",
                  "adMobContainer.androidBannerID"},
         }) {
        try {
            AdsData::FromContent(engine::ContentNode::Parse(c.json, "ads_settings.json"));
            // Reached only when the faulty text was accepted, since FromContent is expected to
            // throw.
            ADD_FAILURE() << c.json;
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), "ads_settings.json");
            EXPECT_EQ(error.Field(), c.field);
        }
    }
}

// ---- start-up ------------------------------------------------------------------------------

TEST_F(AdsTest, FirstLoadOneSecondAfterStartRequestsTheAds) {
    // The module is ready as soon as the start-up returns; only the loading of the ads waits for
    // the clock.
    StartUp(DummySettings());
    ASSERT_TRUE(AdsManager::IsModuleInititalized(AdvertisingModules::Dummy));
    EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Module Dummy trying to initialize!"));
    EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Module Dummy has initialized!"));
    ASSERT_NE(Controller(), nullptr);
    // The controller has to outlive a change of scene.
    EXPECT_TRUE(Controller()->GetGameObject().IsPersistent());

    // The two runs bracket the one-second mark: nothing is loaded at 0.9 s, everything at 1.1 s.
    game->RunSeconds(0.9);
    EXPECT_FALSE(AdsManager::IsFirstAdLoaded());
    EXPECT_FALSE(AdsManager::IsInterstitialLoaded());
    game->RunSeconds(0.2);
    EXPECT_TRUE(AdsManager::IsFirstAdLoaded());
    EXPECT_TRUE(AdsManager::IsInterstitialLoaded());
    EXPECT_TRUE(AdsManager::IsRewardBasedVideoLoaded());
    // Init and the initialiser's start both asked for the first load: one routine did it.
    EXPECT_EQ(engine::Log::Count("[AdsManager]: First ads have loaded!"), 1);
    // The load succeeded at the first try, and only failed tries are counted.
    EXPECT_EQ(AdsManager::InitAttemps(), 0);
}

TEST_F(AdsTest, WithoutLoadOnStartTheInitialiserStartsTheFirstLoad) {
    // Init doesn't ask for the load in this case, so the request made by the initialiser's start
    // is the only one.
    StartUp(DummySettings(), /*loadAdOnStart=*/false);
    game->RunSeconds(1.1);
    EXPECT_TRUE(AdsManager::IsFirstAdLoaded());
}

TEST_F(AdsTest, SecondInitIsRefusedAndChangesNothing) {
    StartUp(DummySettings());
    // Different settings, so that a second Init that went through would be noticed in what
    // Settings returns.
    auto other = std::make_shared<AdsData>();
    AdsManagerInitModule second;
    second.settings = other;
    AdsManager::Init(second, true);
    EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Module already exists!"));
    // Still the very object of the first module, compared by address.
    EXPECT_EQ(AdsManager::Settings(), module->settings.get());
    // A second controller would mean that the refused Init had already built its canvas.
    EXPECT_EQ(game->FindObjectsOfType<AdsDummyController>(true).size(), 1u);
}

TEST_F(AdsTest, MissingSettingsLeaveEveryFormatAnsweringNo) {
    // Named before the start-up, because that is when the error is logged.
    ExpectErrorLines("[AdsManager]: Settings don't exist!");
    StartUp(nullptr);
    EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Settings don't exist!"));
    Results interstitial, rewarded;
    AdsManager::ShowInterstitial(interstitial.Callback());
    AdsManager::ShowRewardBasedVideo(rewarded.Callback(), false);
    // Well past the first-load mark at one second, so a load that was still going to happen would
    // have happened.
    game->RunSeconds(5);
    EXPECT_EQ(interstitial.received, std::vector<bool>{false});
    EXPECT_EQ(rewarded.received, std::vector<bool>{false});
    EXPECT_FALSE(AdsManager::IsFirstAdLoaded());
}

TEST_F(AdsTest, MissingCanvasIsAnErrorAndShowsStillAnswer) {
    ExpectErrorLines("[AdsManager]: Dummy controller can't be null!");
    StartUp(DummySettings(), true, /*withCanvas=*/false);
    EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Dummy controller can't be null!"));
    game->RunSeconds(1.1);
    Results interstitial, rewarded;
    // Brings the clock to 31.1 s, so the interstitial is refused for want of a controller and not
    // because of the interval.
    game->RunSeconds(30);
    AdsManager::ShowInterstitial(interstitial.Callback());
    AdsManager::ShowRewardBasedVideo(rewarded.Callback(), false);
    game->RunFrame();
    EXPECT_EQ(interstitial.received, std::vector<bool>{false});
    EXPECT_EQ(rewarded.received, std::vector<bool>{false});
}

TEST_F(AdsTest, AllFormatsDisabledLoadAtOnceAndNeverShow) {
    // This error comes from the toast, which the refused rewarded video below tries to show.
    ExpectErrorLines("[Floating Message]: ShowMessage() method has called, but module isn't initialized!");
    auto settings = DummySettings();
    settings->bannerType = settings->interstitialType = settings->rewardedVideoType = AdvertisingModules::Disable;
    StartUp(settings);
    EXPECT_FALSE(AdsManager::IsModuleActive(AdvertisingModules::Dummy));
    EXPECT_EQ(Controller(), nullptr);
    // With no format in use there is nothing to wait for, so the call reports success without the
    // one-second delay.
    EXPECT_TRUE(AdsManager::LoadFirstAds());

    Results rewarded;
    AdsManager::ShowRewardBasedVideo(rewarded.Callback(), true);
    game->RunFrame();
    EXPECT_EQ(rewarded.received, std::vector<bool>{false});
    // No toast is installed here: the toast writes the message to the log instead.
    EXPECT_TRUE(engine::Log::Contains("[Floating Message]: Network error. Please try again later"));
}

// The banner's network has no handler here, while the other two formats stay on Dummy.
TEST_F(AdsTest, NetworkWithoutHandlerIsReportedAndDoesNotHoldBackTheOthers) {
    auto settings = DummySettings();
    settings->bannerType = AdvertisingModules::Reserved3;
    StartUp(settings);
    EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Banner type (Reserved3) is selected, but isn't active!"));
    // The complaint is made for the banner alone; the interstitial's network is active.
    EXPECT_FALSE(engine::Log::Contains("Interstitial type ("));
    game->RunSeconds(1.1);
    EXPECT_TRUE(AdsManager::IsFirstAdLoaded());
    EXPECT_TRUE(AdsManager::IsInterstitialLoaded());
}

// ---- consent -------------------------------------------------------------------------------

TEST_F(AdsTest, RequiredConsentHoldsTheNetworksAndTheFirstLoadUntilGiven) {
    auto settings = DummySettings();
    settings->isGDPREnabled = true;
    StartUp(settings);
    // Without an answer from the player the module stays uninitialised, although the start-up
    // itself has finished.
    EXPECT_FALSE(AdsManager::IsModuleInititalized(AdvertisingModules::Dummy));
    EXPECT_FALSE(AdsManager::IsGDPRStateExist());

    // Attempts at 1 s, then after waits of 2, 3 and 4 seconds: 3 s, 6 s, 10 s.
    game->RunSeconds(1.1);
    EXPECT_EQ(AdsManager::InitAttemps(), 1);
    game->RunSeconds(2.0);
    EXPECT_EQ(AdsManager::InitAttemps(), 2);
    game->RunSeconds(3.0);
    EXPECT_EQ(AdsManager::InitAttemps(), 3);
    // At 8.1 s the count is still 3, because the fourth attempt is not due before 10 s.
    game->RunSeconds(2.0);
    EXPECT_EQ(AdsManager::InitAttemps(), 3);
    EXPECT_FALSE(AdsManager::IsFirstAdLoaded());

    // Initialises the waiting network within the call, but the first ads still wait for the
    // attempt already scheduled.
    AdsManager::SetGDPR(true);
    EXPECT_EQ(engine::Prefs::GetInt("GDPR_STATE", -1), 1);
    EXPECT_TRUE(AdsManager::GetGDPRState());
    EXPECT_TRUE(AdsManager::IsModuleInititalized(AdvertisingModules::Dummy));
    game->RunSeconds(2.1);  // the attempt at 10 s
    EXPECT_TRUE(AdsManager::IsFirstAdLoaded());
    // The attempt at 10 s succeeded, so it adds nothing to the three failed ones.
    EXPECT_EQ(AdsManager::InitAttemps(), 3);
}

// GetGDPRState gives false both for a stored refusal and for no answer at all; IsGDPRStateExist
// tells the two apart.
TEST_F(AdsTest, ConsentStateIsStoredAndRead) {
    StartUp(DummySettings());
    EXPECT_FALSE(AdsManager::GetGDPRState());
    AdsManager::SetGDPR(false);
    EXPECT_TRUE(AdsManager::IsGDPRStateExist());
    EXPECT_EQ(engine::Prefs::GetInt("GDPR_STATE", -1), 0);
    EXPECT_FALSE(AdsManager::GetGDPRState());
    AdsManager::SetGDPR(true);
    EXPECT_TRUE(AdsManager::GetGDPRState());
}

TEST_F(AdsTest, StoredConsentLetsTheNetworksInitialiseAtStart) {
    // A stored 0 is a refusal, yet it counts as an answer: the networks wait for a decision, not
    // for a yes.
    engine::Prefs::SetInt("GDPR_STATE", 0);
    auto settings = DummySettings();
    settings->isGDPREnabled = true;
    StartUp(settings);
    EXPECT_TRUE(AdsManager::IsModuleInititalized(AdvertisingModules::Dummy));
    game->RunSeconds(1.1);
    EXPECT_TRUE(AdsManager::IsFirstAdLoaded());
}

// ---- interstitials -------------------------------------------------------------------------

TEST_F(AdsTest, InterstitialWaitsForTheIntervalAndEveryExtraCondition) {
    // The interval is tested before the game's conditions, and those are asked in order until one
    // says no. With {false, true} the count is therefore 1, and before the interval it is 0.
    struct Case {
        const char* name;
        double secondsAfterStart;
        std::vector<bool> conditions;  // the game's extra conditions, in registration order
        bool shows;
        int conditionsAsked;  // stops at the first no
    };
    for (const Case& c : {
             Case{"before the interval", 29.0, {}, false, 0},
             Case{"after the interval", 31.0, {}, true, 0},
             Case{"after the interval, all agree", 31.0, {true, true}, true, 2},
             Case{"after the interval, one says no", 31.0, {false, true}, false, 1},
             Case{"before the interval, the game is not asked", 29.0, {true}, false, 0},
         }) {
        SCOPED_TRACE(c.name);
        Restart();
        StartUp(DummySettings());
        int asked = 0;
        // answer is captured by value, as the loop variable is gone by the time the condition is
        // asked.
        for (bool answer : c.conditions)
            AdsManager::ExtraInterstitialReadyConditions.Add([&asked, answer] {
                ++asked;
                return answer;
            });
        // 29 and 31 seconds lie one second to either side of the interval.
        game->RunSeconds(c.secondsAfterStart);

        Results results;
        AdsManager::ShowInterstitial(results.Callback());
        EXPECT_EQ(Active(Controller()->interstitialObject), c.shows);
        EXPECT_EQ(asked, c.conditionsAsked);
        // The state is logged even when the interval alone has decided it.
        EXPECT_TRUE(engine::Log::Contains(std::string("[AdsManager]: Extra condition interstitial state: ") +
                                          (c.shows ? "True" : "False")));
        game->RunFrame();
        // An ad that opened has not answered yet, so the list is empty; a refusal is answered with
        // false by the next frame.
        EXPECT_EQ(results.received, c.shows ? std::vector<bool>{} : std::vector<bool>{false});
    }
}

TEST_F(AdsTest, ClosingAnInterstitialDeliversTrueAndRestartsTheInterval) {
    StartUp(DummySettings());
    game->RunSeconds(31);
    Results results;
    AdsManager::ShowInterstitial(results.Callback());
    // Keeps the ad open from 31 s to 36 s, so that counting from the show and from the close give
    // different times.
    game->RunSeconds(5);
    Controller()->CloseInterstitialButton();
    EXPECT_TRUE(results.received.empty());  // delivered on the main loop
    game->RunFrame();
    EXPECT_EQ(results.received, std::vector<bool>{true});
    EXPECT_FALSE(Active(Controller()->interstitialObject));

    // The interval counts from the close, not from the show.
    game->RunSeconds(29);
    // At about 65 s the interval is over if counted from the show (61 s) but not from the close
    // (66 s), so the refusal shows which one counts.
    AdsManager::ShowInterstitial(results.Callback());
    game->RunFrame();
    EXPECT_EQ(results.received, (std::vector<bool>{true, false}));
    game->RunSeconds(2);
    // Now at about 67 s, past the 66 s mark.
    AdsManager::ShowInterstitial(results.Callback());
    EXPECT_TRUE(Active(Controller()->interstitialObject));
}

// The interval has already passed at 31 s, so only the rewarded video can be the cause of the
// refusal at the end.
TEST_F(AdsTest, RewardedVideoRestartsTheInterstitialInterval) {
    StartUp(DummySettings());
    game->RunSeconds(31);
    AdsManager::ShowRewardBasedVideo([](bool) {}, false);
    Controller()->GetRewardButton();
    AdsManager::ShowInterstitial([](bool) {});
    EXPECT_FALSE(Active(Controller()->interstitialObject));
}

// ---- rewarded videos -----------------------------------------------------------------------

TEST_F(AdsTest, RewardedShowDeliversExactlyOneResult) {
    // button points to the controller's own handler, which is called directly without any input.
    struct Case {
        const char* name;
        void (AdsDummyController::*button)();
        bool reward;
    };
    for (const Case& c : {Case{"get reward", &AdsDummyController::GetRewardButton, true},
                          Case{"close", &AdsDummyController::CloseRewardedVideoButton, false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        StartUp(DummySettings());
        game->RunSeconds(1.1);
        int hidden = 0;
        AdsManager::OnRewardedAdHiddenEvent.Add([&hidden] { ++hidden; });

        Results results;
        AdsManager::ShowRewardBasedVideo(results.Callback(), true);
        AdsDummyController* controller = Controller();
        EXPECT_TRUE(Active(controller->rewardedVideoObject));
        (controller->*c.button)();
        EXPECT_FALSE(Active(controller->rewardedVideoObject));
        // Hidden is reported within the button's call, unlike the answer, which needs a frame.
        EXPECT_EQ(hidden, 1);
        // A second close and a late failure report for the same show are dropped.
        controller->CloseRewardedVideoButton();
        AdsManager::ExecuteRewardVideoCallback(false);
        // Several frames, so that a second answer queued by the extra calls would also be
        // delivered and counted.
        game->RunFrames(3);
        EXPECT_EQ(results.received, std::vector<bool>{c.reward});
        EXPECT_EQ(engine::Log::Count("[AdsManager]: Reward received: "), 1);
        // Closing without the reward is the player's choice and must not be reported as a network
        // error.
        EXPECT_FALSE(engine::Log::Contains(AdsManager::NETWORK_ERROR_MESSAGE));
    }
}

// The second request takes the place of the first, whose caller gets false at once or by the next
// frame; the button then rewards the second caller alone.
TEST_F(AdsTest, RewardedShowReplacedWhileOpenEndsWithoutReward) {
    StartUp(DummySettings());
    game->RunSeconds(1.1);
    Results first, second;
    AdsManager::ShowRewardBasedVideo(first.Callback(), false);
    AdsManager::ShowRewardBasedVideo(second.Callback(), false);
    Controller()->GetRewardButton();
    game->RunFrame();
    EXPECT_EQ(first.received, std::vector<bool>{false});
    EXPECT_EQ(second.received, std::vector<bool>{true});
}

// ---- banner --------------------------------------------------------------------------------

TEST_F(AdsTest, BannerWaitsForTheStoresPermissionAndTheExtraConditions) {
    StartUp(DummySettings());
    game->RunSeconds(1.1);  // the first load asks for the banner
    // There is no store controller yet to permit the banner, so the request made by the first load
    // comes to nothing.
    EXPECT_FALSE(Active(Controller()->bannerObject));

    bool bannerAllowed = false;
    // Captured by reference, so changing the variable later changes the condition's answer without
    // registering it again.
    AdsManager::ExtraBannerReadyConditions.Add([&bannerAllowed] { return bannerAllowed; });
    {
        engine::Engine::ConstructionScope scope(*game);
        engine::GameObject::Create("StoreController")->AddComponent<StoreController>()->storeDatabase =
            ParseCatalogue(TEST_CATALOGUE, library);
    }
    game->RunSeconds(31);  // the store's timer allows the banner and asks for it
    EXPECT_TRUE(StoreController::CanShowBannerAd());
    // The store now agrees, so the game's own condition is all that holds the banner back.
    EXPECT_FALSE(Active(Controller()->bannerObject));
    EXPECT_TRUE(engine::Log::Contains("[AdsManager]: Extra condition banner state: False"));

    bannerAllowed = true;
    // Asks anew now that both sides agree; the banner opens within the call.
    AdsManager::ShowBanner();
    EXPECT_TRUE(Active(Controller()->bannerObject));
    AdsManager::HideBanner();
    EXPECT_FALSE(Active(Controller()->bannerObject));
}

TEST_F(AdsTest, DummyBannerIsPinnedToTheChosenEdge) {
    // The position is read from the settings at start-up, so each edge needs a start of its own.
    for (BannerPosition position : {BannerPosition::Top, BannerPosition::Bottom}) {
        Restart();
        auto settings = DummySettings();
        settings->dummyContainer.bannerPosition = position;
        StartUp(settings);
        auto& rect = *Controller()->bannerRectTransform;
        // Heights run from 0 at the bottom to 1 at the top.
        float edge = position == BannerPosition::Top ? 1.0f : 0.0f;
        EXPECT_EQ(rect.Pivot(), glm::vec2(0.5f, edge));
        // The anchors span the full width at one height. With the pivot on the same edge and no
        // offset, the banner lies flush against it: for Top they are (0, 1) and (1, 1).
        EXPECT_EQ(rect.AnchorMin(), glm::vec2(0.0f, edge));
        EXPECT_EQ(rect.AnchorMax(), glm::vec2(1.0f, edge));
        EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(0.0f, 0.0f));
    }
}

}  // namespace
