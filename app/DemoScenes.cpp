/*
 * Builds the hub's scenes in code and formats one-line reports on the screen, the clock and the
 * category carousel. RegisterDemoScenes hands the World one builder per scene index; a builder
 * makes parent objects before their children, adds components, fills their reference fields and
 * binds clicks. Menu buttons name their target scene by number, so those numbers must match the
 * registrations. Services made in scene 0 are reached from its menu through static Instance
 * pointers tested at the click, while components of one scene are reached through Ref handles that
 * the click lambdas copy.
 */
#include "DemoScenes.h"

#include "ads/AdsController.h"
#include "ads/AdsMediation.h"
#include "ads/IntertitialAds.h"
#include "ads/NoAdsBtn.h"
#include "core/AudioManager.h"
#include "core/InternetChecker.h"
#include "config/Catalogue.h"
#include "config/ConfigLoader.h"
#include "config/DorvelLogo.h"
#include "config/JsonLoader.h"
#include "config/MoreGamesBtn.h"
#include "core/Root.h"
#include "menus/ButtonUIData.h"
#include "menus/CategoryCarousel.h"
#include "menus/GamePlay.h"
#include "menus/LoadingPanelL.h"
#include "menus/Rate_Panel.h"
#include "menus/StartMenu.h"
#include "platform/audio/Audio.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/scene/World.h"
#include "shooter/EnemiesUI.h"
#include "shooter/EnemyUIIcon.h"
#include "shooter/ShotsUI.h"
#include "shooter/TutoManager.h"
#include "webgames/GameLoaderWithResources.h"
#include "webgames/WebViewManager.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Returns the object, not its Text. Callers that want the text dereference GetComponent<Text>()
// without a test, which holds because the component has just been added here.
SceneObject& Label(World& world, SceneObject& parent, const std::string& name, const char* text) {
    SceneObject& o = world.CreateObject(name, &parent);
    o.AddComponent<Text>().text = text;
    return o;
}

// The caption is a child named after the button plus "Label", so "TapGame" gets "TapGameLabel".
// GameButton looks the caption up by that name, so the suffix must stay the same in both places.
// The object itself is reached through Owner() on the result.
Button& MakeButton(World& world, SceneObject& parent, const std::string& name, const char* text) {
    SceneObject& o = world.CreateObject(name, &parent);
    Label(world, o, name + "Label", text);
    return o.AddComponent<Button>();
}

Slider& MakeSlider(World& world, SceneObject& parent, const char* name) {
    return world.CreateObject(name, &parent).AddComponent<Slider>();
}

// The persistent connectivity probe with its no-internet panel and retry button.
void AddConnectivity(World& world, const DemoConfig& config) {
    // The checker sits on the parent and the panel is its child, so switching the panel off leaves
    // the checker's own object active.
    SceneObject& host = world.CreateObject("InternetChecker");
    SceneObject& panel = world.CreateObject("NoInternetPanel", &host);
    Label(world, panel, "NoInternetText", "No internet connection");
    Button& retry = MakeButton(world, panel, "RetryButton", "Retry");
    panel.SetActive(false);
    InternetChecker& checker = host.AddComponent<InternetChecker>();
    checker.noInternetPanel = panel;
    checker.retryButton = retry;
    checker.testURL = config.catalogueOrigin + "/";
}

// The persistent audio manager with its settings panel (kept with it across scenes).
void AddAudio(World& world) {
    SceneObject& audio = world.CreateObject("AudioManager");
    AudioSource& music = world.CreateObject("MusicSource", &audio).AddComponent<AudioSource>();
    music.clip = std::make_shared<AudioClip>(AudioClip{"hub-theme", 95.0f});
    music.loop = true;
    AudioSource& sfx = world.CreateObject("SfxSource", &audio).AddComponent<AudioSource>();
    // This source gets no clip of its own here, so there is nothing for it to play on waking; the
    // effect clips are fields of the manager below.
    sfx.playOnAwake = false;

    SceneObject& panel = world.CreateObject("SettingsPanel", &audio);
    Label(world, panel, "SettingsTitle", "Settings");
    Slider& musicSlider = MakeSlider(world, panel, "MusicSlider");
    Slider& sfxSlider = MakeSlider(world, panel, "SfxSlider");
    Button& closeButton = MakeButton(world, panel, "CloseSettingsButton", "Close");
    // Only the panel is switched off. The manager goes on the parent object, and its references to
    // the sliders inside the hidden panel are set directly, with no search by name.
    panel.SetActive(false);

    AudioManager& manager = audio.AddComponent<AudioManager>();
    manager.musicSource = music;
    manager.sfxSource = sfx;
    manager.musicSlider = musicSlider;
    manager.sfxSlider = sfxSlider;
    manager.SettingsPanel = panel;
    manager.ClickClip = std::make_shared<AudioClip>(AudioClip{"click", 0.1f});
    manager.ShootClip = std::make_shared<AudioClip>(AudioClip{"laser-shot", 0.2f});
    manager.WinClip = std::make_shared<AudioClip>(AudioClip{"fanfare", 2.0f});
    manager.loseClip = std::make_shared<AudioClip>(AudioClip{"sad-trombone", 2.0f});
    // The clicks come long after this function has returned, so the lambdas copy a handle instead
    // of capturing the local variable by reference.
    Ref<AudioManager> m = manager;
    closeButton.onClick.Bind([m] { m->Closeettings(); });
    closeButton.onClick.Bind([m] { m->PlayButtonClick(); });
}

// The persistent ad controller with its wrapper and countdown panel.
void AddAds(World& world) {
    SceneObject& ads = world.CreateObject("AdsManager");
    SceneObject& panel = world.CreateObject("CountdownPanel", &ads);
    // The countdown starts as an empty text. The controller gets this Text and its panel as
    // separate fields, one to write to and one to show or hide.
    Text& digit = *Label(world, panel, "CountdownText", "").GetComponent<Text>();
    panel.SetActive(false);
    // Both ad components share the parent object, outside the panel, so hiding the countdown
    // doesn't switch them off.
    AdsMediation& mediation = ads.AddComponent<AdsMediation>();
    mediation.appKey = "demo-app-key";
    mediation.rewardedAdUnitId = "demo-rewarded";
    mediation.interstitialAdUnitId = "demo-interstitial";
    mediation.bannerAdUnitId = "demo-banner";
    AdsController& controller = ads.AddComponent<AdsController>();
    controller.countdownPanel = panel;
    controller.countdownText = digit;
}

// Scene 0: the hub's menu, which brings up the persistent services on the first launch.
void MenuScene(World& world, const DemoConfig& config) {
    // Nothing here tests whether the services exist already: each run of this builder creates the
    // connectivity, audio and ad objects anew.
    world.CreateObject("Root").AddComponent<Root>();
    AddConnectivity(world, config);
    AddAudio(world);
    AddAds(world);

    SceneObject& canvas = world.CreateObject("Canvas");
    Button& settings = MakeButton(world, canvas, "SettingsButton", "Settings");
    // The instance is looked up at the click, not captured while building, so the button reaches
    // whichever manager is current then and does nothing if there is none.
    settings.onClick.Bind([] {
        if (AudioManager::Instance) AudioManager::Instance->ShowSettings();
    });
    Button& check = MakeButton(world, canvas, "CheckConnectionButton", "Check connection");
    check.onClick.Bind([] {
        if (InternetChecker::Instance) InternetChecker::Instance->CheckAgain();
    });
    Button& play = MakeButton(world, canvas, "PlayButton", "Play");
    // The lambdas keep a plain pointer, so the World has to outlive its buttons. Indices 1, 2 and
    // 3 are registered at the end of this source and 6 by RegisterShooterScene; the HUD scene (5)
    // has no button in this menu.
    World* w = &world;
    play.onClick.Bind([w] { w->LoadScene(1); });
    Button& remote = MakeButton(world, canvas, "RemoteGameButton", "Games online");
    remote.onClick.Bind([w] { w->LoadScene(2); });
    Button& frontEnd = MakeButton(world, canvas, "FrontEndButton", "Menus and categories");
    frontEnd.onClick.Bind([w] { w->LoadScene(3); });
    Button& shooter = MakeButton(world, canvas, "ShooterButton", "Laser shooter");
    shooter.onClick.Bind([w] { w->LoadScene(6); });
    // Unlike the buttons around it, this one gets no click binding here; the ad component is
    // placed on the button's own object instead.
    MakeButton(world, canvas, "InterstitialButton", "Watch an ad").Owner().AddComponent<IntertitialAds>();
    Button& reward = MakeButton(world, canvas, "RewardButton", "Get a reward");
    reward.onClick.Bind([] {
        if (AdsController::Instance) AdsController::Instance->TestReward();
    });
    Button& noAds = MakeButton(world, canvas, "NoAdsButton", "Remove ads");
    Ref<NoAdsBtn> noAdsBtn = noAds.Owner().AddComponent<NoAdsBtn>();
    noAds.onClick.Bind([noAdsBtn] { noAdsBtn->Onclick(); });
}

// Scene 1: the built-in HTML game in the web view, with its ad-break overlay and back button.
void BuiltInGameScene(World& world) {
    // The canvas stays active and only the overlay inside it is switched off. Neither is stored in
    // a field, here or in scene 2, which uses the same two names, so the compiler won't notice if
    // a rename makes the scenes differ.
    SceneObject& overlayCanvas = world.CreateObject("AdsBreakCanvas");
    SceneObject& overlay = world.CreateObject("AdsBreakOverlay", &overlayCanvas);
    Text& digits = *Label(world, overlay, "BreakCountdownText", "").GetComponent<Text>();
    Label(world, overlay, "BreakTitle", "Ad break");
    overlay.SetActive(false);

    SceneObject& player = world.CreateObject("BuiltInGame");
    WebViewManager& manager = player.AddComponent<WebViewManager>();
    // The manager is given the digits alone; they sit inside the hidden overlay and so become
    // visible only together with it.
    manager.countdownText = digits;

    SceneObject& canvas = world.CreateObject("GameCanvas");
    Ref<WebViewManager> m = manager;
    MakeButton(world, canvas, "BackButton", "Back").onClick.Bind([m] { m->OnBackButtonClick(); });
}

// Puts the picture on the button's own object, where GetComponent<Image>() on the owner finds it,
// as the promotion button below needs.
Button& ImageButton(World& world, SceneObject& parent, const std::string& name, const char* text) {
    Button& b = MakeButton(world, parent, name, text);
    b.Owner().AddComponent<Image>();
    return b;
}

// Scene 2: the remote game card, with the per-game configuration, the logo, the full
// configuration's switches and link buttons, and the more-games button.
void RemoteCardScene(World& world, const DemoConfig& config) {
    // Scene 0 leaves its Root's orientation at the default; this scene asks for landscape.
    world.CreateObject("Root").AddComponent<Root>().GameOrientation = Orientation::Landscape;

    SceneObject& canvas = world.CreateObject("CardCanvas");
    canvas.AddComponent<RectTransform>();
    Button& promo = ImageButton(world, canvas, "PromoButton", "Promotion");
    // Hidden from the start. The loader is given the button and its image directly, so it can
    // reach them while the object is inactive.
    promo.Owner().SetActive(false);
    SceneObject& logo = world.CreateObject("DorvelLogo", &canvas);
    logo.AddComponent<Image>();
    logo.AddComponent<DorvelLogo>();

    SceneObject& loaderObject = world.CreateObject("JsonLoader");
    JsonLoader& loader = loaderObject.AddComponent<JsonLoader>();
    // An id, not an address, unlike the two loaders below that get a full URL. DemoServer's
    // per-game route accepts ids of letters, digits, '-' and '_' and would answer this one from
    // games/dorvel-tap.json.
    loader.jsonUrlID = "dorvel-tap";
    loader.adButton = promo;
    loader.adImage = promo.Owner().GetComponent<Image>();

    // Objects the full configuration switches by name, and its link buttons.
    ImageButton(world, canvas, "SeasonBanner", "Season");
    ImageButton(world, canvas, "EventButton", "Event");
    ImageButton(world, canvas, "QuizButton", "Quiz").Owner().SetActive(false); // inactive: not found
    SceneObject& links = world.CreateObject("LinkButtons", &canvas);
    ConfigLoader& fullConfig = world.CreateObject("ConfigLoader").AddComponent<ConfigLoader>();
    // DemoServer's general route maps "/fullconfig.json" to documents/fullconfig.json and fills
    // its own origin into the text as it serves it. The "/gamesData.json" address below takes the
    // same route.
    fullConfig.jsonUrl = config.catalogueOrigin + "/fullconfig.json";
    // A braced list is evaluated from left to right, so "CommunityButton" is both the first entry
    // and the first child of LinkButtons, and "PrivacyButton" the second.
    fullConfig.uiButtons = {ImageButton(world, links, "CommunityButton", "Community"),
                            ImageButton(world, links, "PrivacyButton", "Privacy")};

    // On an object of its own: the record may hide the button, and the fetch must go on.
    Button& more = ImageButton(world, canvas, "MoreGamesButton", "More games");
    MoreGamesBtn& moreGames = world.CreateObject("MoreGames").AddComponent<MoreGamesBtn>();
    moreGames.jsonUrl = config.catalogueOrigin + "/gamesData.json";
    moreGames.MoreGameBtn = more;

    // The card, its panels and its buttons.
    SceneObject& card = world.CreateObject("GameCard", &canvas);
    // Title and thumbnail start blank; the game loader below receives both as fields.
    Text& title = *Label(world, card, "GameTitle", "").GetComponent<Text>();
    Image& thumbnail = world.CreateObject("GameThumbnail", &card).AddComponent<Image>();
    Button& open = MakeButton(world, card, "OpenGameButton", "Play");
    SceneObject& side = world.CreateObject("SidePanel", &canvas);
    RectTransform& sideRect = side.AddComponent<RectTransform>();
    SceneObject& top = world.CreateObject("TopPanel", &canvas);
    RectTransform& topRect = top.AddComponent<RectTransform>();
    Button& back = MakeButton(world, canvas, "CardBackButton", "Back");
    // This button is a sibling of the card, not a child. The card is handed over as the web view's
    // container, and switching it off would leave this button's own state alone.
    back.Owner().SetActive(false);
    Button& orientate = MakeButton(world, canvas, "OrientationButton", "Rotate layout");
    Button& menu = MakeButton(world, canvas, "MenuButton", "Menu");

    SceneObject& overlayCanvas = world.CreateObject("AdsBreakCanvas");
    world.CreateObject("AdsBreakOverlay", &overlayCanvas).SetActive(false);

    // The loader has an object of its own, so hiding the card, a panel or a button doesn't
    // deactivate it.
    GameLoaderWithResources& player = world.CreateObject("RemoteGame").AddComponent<GameLoaderWithResources>();
    player.gameButton = open;
    player.gameNameText = title;
    player.gameImage = thumbnail;
    player.backButton = back;
    player.webViewContainer = card;
    player.rightPanel = sideRect;
    player.UpPanel = topRect;
    Ref<GameLoaderWithResources> p = player;
    // Two different ways back: "Back" calls OnBackButtonClick() and "Menu" calls Back(). The
    // similar names make them easy to swap.
    back.onClick.Bind([p] { p->OnBackButtonClick(); });
    orientate.onClick.Bind([p] { p->OrientateRightPanel(); });
    menu.onClick.Bind([p] { p->Back(); });
}

// --- Scene 5: the shooter's HUD rows, tutorial panels and sticks, without the game --------

// Gives `o` a UI rectangle of `size` pixels centred at `at` on the screen.
RectTransform& Place(SceneObject& o, Vector2 size, Vector2 at) {
    // Adds the rectangle itself, so it is meant for objects that don't have one yet. The point is
    // in screen coordinates, not relative to the parent: a child placed at its parent's point
    // lands on the parent's centre.
    RectTransform& rect = o.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.SetWorldPosition(at);
    return rect;
}

// The two rows, and the buttons that stand in for the level controller and the gun.
void AddHudRows(World& world, SceneObject& canvas) {
    SceneObject& shotsRow = world.CreateObject("ShotsRow", &canvas);
    // With 400 x 48 around (260, 1040) the row covers x 60 to 460 and y 1016 to 1064. The enemies'
    // row covers x 1460 to 1860 and y 1008 to 1064, so on a 1920 x 1080 screen both keep 60 pixels
    // from their side and 16 from the top.
    Place(shotsRow, {400, 48}, {260, 1040});
    world.CreateObject("ShotsRowHint", &shotsRow); // a stray child: the first Setup clears it
    SceneObject& enemiesRow = world.CreateObject("EnemiesRow", &canvas);
    Place(enemiesRow, {400, 56}, {1660, 1036});

    const DemoHudRows rows = AddDemoHud(world, shotsRow, enemiesRow);
    ShotsUI& shots = rows.shots;
    EnemiesUI& enemies = rows.enemies;

    // The row components live on the "Hud" object, while `rows` is a local struct of references,
    // so the clicks copy handles to the components themselves.
    Ref<ShotsUI> s = shots;
    Ref<EnemiesUI> e = enemies;
    MakeButton(world, canvas, "StartLevelButton", "Start level").onClick.Bind([s, e] {
        // Five shots and three enemies. A further press runs both Setup calls again with the same
        // numbers.
        s->Setup(5);
        e->Setup(3);
    });
    MakeButton(world, canvas, "ShootButton", "Shoot").onClick.Bind([s] { s->UseShot(); });
    MakeButton(world, canvas, "KillButton", "Kill an enemy").onClick.Bind([e] { e->EnemyKilled(); });
}

// The five panels (inactive in the scene data: what a player sees once the tutorial is
// finished) and the manager; a button stands in for the controls and the gun.
void AddTutorial(World& world, SceneObject& canvas) {
    // The parameter is an array of exactly five texts, for steps 0 to 4. A sixth would not
    // compile, but a missing one would, leaving a null pointer in its place. The returned manager
    // is dropped because the button below goes through TutoManager::instance.
    DemoTutorial(world, canvas,
                 {"Move with the left stick", "Turn the camera with the right stick", "Fire at anything",
                  "Now fire at a target", "Well done: you are ready"});
    // Each step as its caller would reach it: after the same tests, and the finishing write
    // of "Tutorial" right after step 4.
    World* w = &world;
    // With nothing stored, the step reads as 0 and a press calls NextStep(1). With 3 stored it
    // calls NextStep(4) and then marks the tutorial as finished, after which presses return at the
    // first test. The step is read afresh at each press and not written here, so progress depends
    // on NextStep storing it.
    MakeButton(world, canvas, "NextStepButton", "Next step").onClick.Bind([w] {
        Preferences& prefs = w->Prefs();
        // An absent key counts as 0, meaning not finished, so a first run passes this test.
        if (!TutoManager::instance || prefs.GetInt(TutoManager::kTutorialKey, 0) != 0) return;
        const int step = prefs.GetInt(TutoManager::kTutoStepKey, 0);
        if (step >= 4) return;
        TutoManager::instance->NextStep(step + 1);
        // Written after NextStep(4), so that call still runs with the tutorial unfinished, as it
        // would for the real caller.
        if (step + 1 == 4) prefs.SetInt(TutoManager::kTutorialKey, 1);
    });
}

// The movement stick (its radius from its rectangle) and the camera stick (scene-set radius).
void AddSticks(World& world, SceneObject& canvas) {
    struct StickData {
        const char* name;
        Vector2 at;
        // 0 leaves the radius to the stick's own rectangle; another value, such as the camera
        // stick's 80, is used as given.
        float radius;
    };
    // The temporary list lives until the loop ends, so holding its entries by reference is fine.
    for (const StickData& d : {StickData{"MoveStick", {220, 220}, 0}, StickData{"CameraStick", {1700, 220}, 80}}) {
        SceneObject& o = world.CreateObject(d.name, &canvas);
        Place(o, {240, 240}, d.at);
        // Mostly transparent, so the game stays visible through the base while the knob on top
        // keeps its default colour.
        o.AddComponent<Image>().color = Color{1, 1, 1, 0.3f};
        SceneObject& knob = world.CreateObject(std::string(d.name) + "Knob", &o);
        // The same point as the base: since it is a screen position, the knob starts in the centre
        // of its stick.
        RectTransform& knobRect = Place(knob, {80, 80}, d.at);
        knob.AddComponent<Image>();
        Joystick& stick = o.AddComponent<Joystick>();
        stick.radius = d.radius;
        stick.handle = knobRect;
    }
}

void ShooterHudScene(World& world) {
    SceneObject& canvas = world.CreateObject("HudCanvas");
    RectTransform& screen = canvas.AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size difference stretch the canvas over the whole
    // screen. This comes first so that the rows and sticks are placed in a canvas that already has
    // its full extent.
    screen.anchorMin = {0, 0};
    screen.anchorMax = {1, 1};
    screen.sizeDelta = {0, 0};
    AddHudRows(world, canvas);
    AddTutorial(world, canvas);
    AddSticks(world, canvas);
}

// A UI object of `width` x `height` pixels centred on the screen point (x, y).
RectTransform& Place(SceneObject& object, float x, float y, float width, float height) {
    // Takes the point first and the size second, the reverse of the overload above that takes
    // vectors. For example, (960, 540, 1600, 400) covers x 160 to 1760 and y 340 to 740.
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {width, height};
    rect.SetWorldPosition({x, y});
    return rect;
}

// One game button of the games panel, with its picture, its name and a lock overlay.
ButtonUIData& GameButton(World& world, SceneObject& panel, const std::string& name, const char* title, bool locked) {
    Button& button = MakeButton(world, panel, name, title);
    SceneObject& lock = world.CreateObject(name + "Lock", &button.Owner());
    Label(world, lock, name + "LockText", "Locked");
    // The lock is stored twice, as the overlay's visibility here and as the Close flag below. Both
    // come from `locked`, so they start out in agreement: overlay shown and Close true for the
    // quiz, the opposite for the tap game.
    lock.SetActive(locked);
    ButtonUIData& view = button.Owner().AddComponent<ButtonUIData>();
    view.gameBtn = button;
    view.thumbnail = button.Owner().AddComponent<Image>();
    // The found child is used without a null test, which relies on MakeButton having named the
    // caption `name` + "Label".
    view.gameNameText = button.Owner().FindChild(name + "Label")->GetComponent<Text>();
    view.LockPanel = lock;
    view.Close = locked;
    return view;
}

// The carousel of game categories across the middle of the screen; "Cards" is not out yet
// (inactive) and keeps its place in the row.
void AddCategories(World& world, SceneObject& canvas) {
    SceneObject& carousel = world.CreateObject("Carousel", &canvas);
    Place(carousel, 960, 540, 1600, 400);
    carousel.AddComponent<Image>(); // takes presses between the items
    SceneObject& content = world.CreateObject("CarouselContent", &carousel);
    RectTransform& contentRect = content.AddComponent<RectTransform>();
    // Stretched to exactly the carousel's own rectangle. An item's position and the content's then
    // add up to a distance from the middle, which DescribeCarousel depends on.
    contentRect.anchorMin = {0, 0};
    contentRect.anchorMax = {1, 1};
    contentRect.sizeDelta = {0, 0};
    for (const char* category : {"Puzzles", "Arcade", "Racing", "Cards", "Words", "Sports"}) {
        SceneObject& item = world.CreateObject(std::string("Category") + category, &content);
        // Items get a size but no position here; the carousel component is handed only the content
        // that holds them.
        item.AddComponent<RectTransform>().sizeDelta = {240, 240};
        item.AddComponent<Image>();
        Label(world, item, std::string("Category") + category + "Label", category);
    }
    // The name must match an entry of the list above with "Category" in front, since the result is
    // used untested. The item stays a child of the row, so DescribeCarousel still counts it.
    content.FindChild("CategoryCards")->SetActive(false);
    CategoryCarousel& categories = carousel.AddComponent<CategoryCarousel>();
    categories.content = contentRect;
}

// Scene 3: the front-end menus. The start menu with its panels and a way back to the hub,
// the loading bar, the game buttons with their lock overlays, the tap-to-clear panel, two
// rating panels (one asks for a review at once; one has a blank package name) and the
// category carousel.
void FrontEndScene(World& world) {
    World* w = &world;
    SceneObject& canvas = world.CreateObject("FrontCanvas");

    SceneObject& startPanel = world.CreateObject("StartPanel", &canvas);
    Label(world, startPanel, "StartTitle", "Dorvel games");
    Button& startPlay = MakeButton(world, startPanel, "StartPlayButton", "Play");
    SceneObject& background = world.CreateObject("Background", &canvas);
    Button& openGames = MakeButton(world, background, "OpenGamesButton", "Games");
    Button& openTap = MakeButton(world, background, "OpenTapPanelButton", "Tap to clear");
    Button& rateUs = MakeButton(world, background, "RateUsButton", "Rate us");
    Button& backToHub = MakeButton(world, background, "BackToHubButton", "Back to the hub");
    // The menu is on an object outside both panels it refers to, so hiding either doesn't
    // deactivate it.
    StartMenu& menu = world.CreateObject("StartMenu").AddComponent<StartMenu>();
    menu.StartPanel = startPanel;
    menu.Background = background;
    // This field takes the button's object, not the Button, hence Owner().
    menu.MoreGame = MakeButton(world, background, "MoreGameButton", "More games").Owner();
    Ref<StartMenu> m = menu;
    startPlay.onClick.Bind([m] { m->Play(); });
    rateUs.onClick.Bind([m] { m->RateUs(); });
    backToHub.onClick.Bind([m] { m->OpenScene(0); });

    // The loading bar fills in two seconds, then hides and says so.
    SceneObject& loadingPanel = world.CreateObject("LoadingPanel", &canvas);
    Slider& bar = MakeSlider(world, loadingPanel, "LoadingBar");
    // Placed on the canvas and not in the loading panel, so that "Ready" can still be seen once
    // the panel has hidden.
    Text& status = *Label(world, canvas, "LoadingStatus", "Loading...").GetComponent<Text>();
    LoadingPanelL& loader = world.CreateObject("Loader").AddComponent<LoadingPanelL>();
    loader.loadingPanel = loadingPanel;
    loader.loadingSlider = bar;
    Ref<Text> statusRef = status;
    loader.OnLoadingComplete.Bind([w, statusRef] {
        statusRef->text = "Ready";
        w->log.Info("Loading complete: the menu is ready");
    });

    // The games panel: "Tap" open, "Quiz" locked.
    SceneObject& games = world.CreateObject("GamesPanel", &canvas);
    Ref<ButtonUIData> tapGame = GameButton(world, games, "TapGame", "Dorvel Tap", false);
    Ref<ButtonUIData> quizGame = GameButton(world, games, "QuizGame", "Dorvel Quiz", true);
    // The two games start in opposite states, so the first press on each of these buttons brings a
    // change: the quiz goes from locked to open, the tap game from open to locked.
    MakeButton(world, games, "UnlockQuizButton", "Unlock the quiz").onClick.Bind([quizGame] { quizGame->OpenGame(); });
    MakeButton(world, games, "LockTapButton", "Lock the tap game").onClick.Bind([tapGame] { tapGame->CloseGame(); });
    Ref<SceneObject> gamesRef = games;
    openGames.onClick.Bind([m, gamesRef] { m->OpenPanel(gamesRef); });
    MakeButton(world, games, "CloseGamesButton", "Close").onClick.Bind([m, gamesRef] { m->ClosePanel(gamesRef); });
    // Hidden once its contents are built. The handle kept by the "Games" button still refers to
    // the inactive panel, so opening it needs no search by name.
    games.SetActive(false);

    // Tap to clear: three bubbles along the top of the screen.
    SceneObject& tapPanel = world.CreateObject("TapPanel", &canvas);
    SceneObject& tapPlay = world.CreateObject("TapPlayPanel", &tapPanel);
    SceneObject& tapFinal = world.CreateObject("TapFinalPanel", &tapPanel);
    Label(world, tapFinal, "TapFinalText", "All cleared!");
    tapFinal.SetActive(false);
    // The component sits on the parent of the play and final panels, so swapping those two leaves
    // it active.
    GamePlay& tapGamePlay = tapPanel.AddComponent<GamePlay>();
    tapGamePlay.playpanel = tapPlay;
    tapGamePlay.Finalpanel = tapFinal;
    Ref<GamePlay> g = tapGamePlay;
    for (int i = 1; i <= 3; ++i) {
        SceneObject& bubble = world.CreateObject("Bubble" + std::to_string(i), &tapPlay);
        // The centres fall at x 500, 800 and 1100. Each bubble is 160 wide, so the first covers
        // 420 to 580 and 140 pixels stay free between neighbours.
        Place(bubble, 300.0f * static_cast<float>(i) + 200, 950, 160, 160);
        bubble.AddComponent<Image>();
        // A fresh handle on each pass, so each bubble's click hands over that bubble. The same
        // handle goes into the list, which holds each bubble once.
        Ref<SceneObject> self = bubble;
        bubble.AddComponent<Button>().onClick.Bind([g, self] { g->OnclickBtb(self); });
        tapGamePlay.mybtns.push_back(self);
    }
    Ref<SceneObject> tapRef = tapPanel;
    openTap.onClick.Bind([m, tapRef] { m->OpenPanel(tapRef); });
    tapPanel.SetActive(false);

    // The rating panel asks for a review as the scene starts; its play button opens the
    // built-in game. The second one was given a blank package name.
    SceneObject& rating = world.CreateObject("RatingPanel", &canvas);
    RatePanel& rate = rating.AddComponent<RatePanel>();
    // Set while the scene is still being built, because a request made at the start can only
    // follow a flag that is already in place by then.
    rate.SetRequestReviewOnStart(true);
    rate.SetAndroidPackageName("com.dorvel.hub");
    Ref<RatePanel> r = rate;
    MakeButton(world, rating, "RateButton", "Rate us").onClick.Bind([r] { r->RateButton(); });
    MakeButton(world, rating, "RatePlayButton", "Play").onClick.Bind([r] { r->Play(); });
    SceneObject& blankRating = world.CreateObject("BlankRatingPanel", &canvas);
    RatePanel& blank = blankRating.AddComponent<RatePanel>();
    // Three spaces, not an empty string: a plain test for emptiness would let this name through.
    blank.SetAndroidPackageName("   ");
    Ref<RatePanel> b = blank;
    MakeButton(world, blankRating, "BlankRateButton", "Rate us").onClick.Bind([b] { b->RateButton(); });

    AddCategories(world, canvas);
}

} // namespace

void RegisterDemoScenes(World& world, const DemoConfig& config) {
    // The lambda takes a copy of the configuration, because the World keeps the builder after this
    // call while the caller's object may be gone. Later changes to that object therefore don't
    // reach the scenes.
    world.RegisterScene(0, [config](World& w) { MenuScene(w, config); });
    world.RegisterScene(1, BuiltInGameScene);
    world.RegisterScene(2, [config](World& w) { RemoteCardScene(w, config); });
    world.RegisterScene(3, FrontEndScene);
    // Index 5 is the HUD without its game; the shooter itself (6), the look room (8) and the wheel
    // (9) come from the two calls below.
    world.RegisterScene(5, ShooterHudScene);
    RegisterShooterScene(world);
    RegisterLookAndWheelScenes(world);
    // The same origin that the builders put into their URLs, so the code that reads it from here
    // and the scenes talk to one host.
    SetCatalogueOrigin(config.catalogueOrigin);
}

// A static member outlives the World, so without this the next launch in the same process would
// begin with the previous launch's ad time.
void ResetProgramState() { AdsMediation::lastTimeShowAds = 0; }

// The buffer is bounded: snprintf cuts a longer line short and still ends it properly. The on/off
// words are string literals, so the pointers that `flag` returns stay valid.
std::string DescribeScreen(const Screen& sc) {
    auto flag = [](bool on) { return on ? "on" : "off"; };
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "%dx%d, %s, auto-rotation portrait %s, upside-down %s, landscape-left %s, landscape-right %s, "
                  "%d fps target, vsync %d",
                  sc.width, sc.height, ScreenOrientationName(sc.Orientation()), flag(sc.autorotateToPortrait),
                  flag(sc.autorotateToPortraitUpsideDown), flag(sc.autorotateToLandscapeLeft),
                  flag(sc.autorotateToLandscapeRight), sc.targetFrameRate, sc.vSyncCount);
    return buf;
}

std::string DescribeClock(const Time& t) {
    char buf[128];
    // Times are rounded to milliseconds, so 1.23456 prints as 1.235, while %g prints the scale
    // without trailing zeros: 1 or 0.5.
    std::snprintf(buf, sizeof buf, "game time %.3f s, real time %.3f s, time scale %g", t.time,
                  t.realtimeSinceStartup, t.timeScale);
    return buf;
}

// The centred item is the one whose position plus the content's is closest to zero. With items at
// 0, 300 and 600 and the content at -290 the distances are 290, 10 and 310, so the second is
// reported as 10 off. Inactive items take part as well.
std::string DescribeCarousel(const World& world) {
    const CategoryCarousel* carousel = world.FindObjectOfType<CategoryCarousel>();
    // A carousel without its content gives the same answer as no carousel at all.
    if (!carousel || !carousel->content) return "no carousel";
    const RectTransform& content = *carousel->content;
    const SceneObject& row = content.Owner();
    std::string centred = "none";
    std::string scales;
    float nearest = 0;
    bool found = false;
    for (int i = 0; i < row.ChildCount(); ++i) {
        const SceneObject& item = row.Child(i);
        const RectTransform* rect = item.GetComponent<RectTransform>();
        // A child without a rectangle has no place in the row, so it is left out of both the
        // search and the list of scales.
        if (!rect) continue;
        const float offset = std::fabs(rect->anchoredPosition.x + content.anchoredPosition.x);
        // `nearest` starts at 0, which no distance could beat, so `found` lets the first item in.
        // The strict comparison means that of two equally near items the earlier child wins.
        if (!found || offset < nearest) {
            found = true;
            nearest = offset;
            centred = item.name;
        }
        char buf[64];
        // The separator is left out while the list is empty, so it stands only between items. Each
        // entry has 64 bytes to itself; an overlong name would be cut and lose its scale. A scale
        // of 0.66667 prints as 0.667.
        std::snprintf(buf, sizeof buf, "%s%s %.3g", scales.empty() ? "" : ", ", item.name.c_str(),
                      static_cast<double>(item.transform.localScale.x));
        scales += buf;
    }
    // + 0.0: a row at -0 prints as 0.
    char head[160];
    // A row without items that count reads "centred none (0 off)" with nothing after "scales".
    std::snprintf(head, sizeof head, "content at x %g, centred %s (%g off); scales ",
                  static_cast<double>(content.anchoredPosition.x) + 0.0, centred.c_str(), static_cast<double>(nearest));
    return head + scales;
}
