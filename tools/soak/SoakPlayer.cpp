/*
 * Plays the game from a seed: after an update it looks at what is on top, picks a weighted random
 * action for it and passes that to the input script as text lines. AfterUpdate calls Step, which
 * asks for a new decision once the queue mPlanned is empty and mNextDecision is reached. The
 * Decide functions fill the queue through Plan and the helpers built on it, and Step sends an
 * entry when its update comes. Draws come in a fixed order from one generator, so adding or moving
 * one changes the run a seed gives.
 */
#include "tools/soak/SoakPlayer.h"

#include "framework/app/ScriptedInput.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CGame.h"
#include "game/play/DeveloperWords.h"
#include "game/play/PlayState.h"
#include "game/screens/CBaseMenu.h"
#include "game/screens/CContinueMenu.h"
#include "game/screens/CDialogExit.h"
#include "game/screens/CDiffMenu.h"
#include "game/screens/CGameMenu.h"
#include "game/screens/CHelpMenu.h"
#include "game/screens/CMainMenu.h"
#include "game/screens/CMenuMap.h"
#include "game/screens/CMenuNextLevel.h"
#include "game/screens/CMenuScore.h"
#include "game/screens/CMenuStage.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "platform/window/PictureFit.h"
#include "platform/window/VideoBackend.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

// The soak player's decisions: what to do next on a dialog, a menu screen or the play
// screen, and the input lines that carry it out.

namespace Vela
{

namespace
{

// Updates between two decisions on menus, at least and at most.
constexpr int32_t kMenuPauseMin = 5;
// Used as 5 + Below(60), which gives pauses of 5 to 64 updates.
constexpr int32_t kMenuPauseMax = 60;
// How long a level outside the focus plays before the player leaves it through the
// in-game menu; the levels of the focus end by themselves.
constexpr int32_t kMenuLevelMin = 500;
// Used as 500 + Below(3000), so the limit is 500 to 3499 updates.
constexpr int32_t kMenuLevelSpread = 3000;
// Mixed into the seed for the input while loading.
constexpr uint32_t kLoadingSeed = 0x9E3779B9u;

const char* const kNamedKeys[] = {"return", "space",     "left", "right", "up",    "down",
                                  "tab",    "backspace", "home", "end",   "delete"};
// Typed into names: letters and digits mostly, some a name may not hold. '#' starts a
// script comment and never goes in.
const char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "0123456789abcdefghijklmnopqrstuvwxyz$%&()*+-.:^@ ";

// The screen the player sees: the top one standing in its place. A screen that waits
// beside another (the play screen behind the in-game menu) or slides stands off it.
CBaseMenu* TopScreen(GameApp& app)
{
    // Searched from the back, where the topmost widget stands. The result is null when no screen
    // is in its place, for instance while one slides in; DecideMenu copes with that.
    const auto& widgets = app.mWidgetManager->mWidgets;
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    {
        auto* screen = dynamic_cast<CBaseMenu*>(*it);
        if (screen && screen->mSlideOffset == 0)
            return screen;
    }
    return nullptr;
}

// Gives -1 for null and for widgets that are not buttons, so the result can be compared with
// button ids without a check first.
int32_t ButtonId(const Widget* widget)
{
    const auto* button = dynamic_cast<const ButtonWidget*>(widget);
    return button ? button->mId : -1;
}

} // namespace

// Tries the names from kFocusAdventure to kFocusAll in turn. On an unknown name it returns false
// and leaves *focus as it was.
bool SoakPlayer::ParseFocus(const std::string& name, Focus* focus)
{
    for (int32_t f = kFocusAdventure; f <= kFocusAll; ++f)
    {
        if (name == FocusName(static_cast<Focus>(f)))
        {
            *focus = static_cast<Focus>(f);
            return true;
        }
    }
    return false;
}

const char* SoakPlayer::FocusName(Focus focus)
{
    // Indexed by the enum value, so the names must stay in the order of Focus; ParseFocus depends
    // on the same table.
    static const char* const kNames[] = {"adventure", "arcade", "action", "menus", "all"};
    return kNames[focus];
}

SoakPlayer::SoakPlayer(uint32_t seed, Focus focus, int32_t updates)
    : mSeed(seed), mFocus(focus), mUpdates(updates)
{
    // The input while loading draws from a generator of its own: how many updates loading
    // takes depends on the machine, and the run after it starts from the seed alone.
    mRandom.Seed(seed ^ kLoadingSeed);
}

void SoakPlayer::AfterUpdate(VelaAppBase& app)
{
    auto& game = static_cast<GameApp&>(app);
    Step(game, game.mInputScript);
}

void SoakPlayer::RunEnded(VelaAppBase& /*app*/)
{
    for (const std::string& line : Report())
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A number from 0 to limit - 1. A limit of zero or less gives 0 without drawing, which leaves the
// random sequence where it was. Callers use the result as an index, so Next must not give negative
// numbers.
int32_t SoakPlayer::Below(int32_t limit)
{
    return limit > 0 ? mRandom.Next() % limit : 0;
}

// Draws an index in proportion to its weight. With {60, 8, 10, 10, 12} the total is 100; a draw of
// 65 is not below 60, becomes 5, and 5 is below 8, so the result is 1. An entry of weight 0 cannot
// be chosen, and an empty list or a total of 0 gives -1.
int32_t SoakPlayer::Pick(const std::vector<int32_t>& weights)
{
    int32_t total = 0;
    for (int32_t weight : weights)
        total += weight;
    int32_t drawn = Below(total);
    for (size_t i = 0; i < weights.size() && total > 0; ++i)
    {
        if (drawn < weights[i])
            return static_cast<int32_t>(i);
        drawn -= weights[i];
    }
    return -1;
}

// The delay counts from the last entry in the queue, or from mNow when it is empty. At update 100,
// delays of 0, 2 and 3 give 100, 102 and 105. Delays must not be negative: Step looks at the front
// alone and needs the queue in time order. The next decision is held back until after the entry.
void SoakPlayer::Plan(int32_t delay, const std::string& action, int32_t x, int32_t y,
                      const std::string& rest)
{
    const int32_t at = (mPlanned.empty() ? mNow : mPlanned.back().mUpdate) + delay;
    mPlanned.push_back({at, action, x, y, rest});
    mNextDecision = std::max(mNextDecision, at + 1);
}

// Counts from the last entry planned so far, so it matters whether it is called before or after
// Plan. Waits do not add up: at update 100 with an empty queue, Wait(20) and Wait(50) together
// give 150.
void SoakPlayer::Wait(int32_t updates)
{
    const int32_t from = mPlanned.empty() ? mNow : mPlanned.back().mUpdate;
    mNextDecision = std::max(mNextDecision, from + updates);
}

// The pointer moves first, the press follows 1 to 3 updates later and the release 1 to 4 after
// that, so the button is down for at least one update.
void SoakPlayer::Click(int32_t x, int32_t y, const char* button)
{
    Plan(0, "move", x, y);
    Plan(1 + Below(3), Chance(5) ? "double" : "down", x, y, button);
    Plan(1 + Below(4), "up", x, y, button);
}

void SoakPlayer::Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Plan(0, "move", x0, y0);
    Plan(1, "down", x0, y0, "left");
    // Two to six moves in a straight line. From 100 to 200 in 4 steps they go to 125, 150, 175 and
    // 200; multiplying before dividing makes the last one land exactly on the end.
    const int32_t steps = 2 + Below(5);
    for (int32_t i = 1; i <= steps; ++i)
        Plan(1 + Below(3), "move", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    Plan(1 + Below(3), "up", x1, y1, "left");
}

void SoakPlayer::Press(const std::string& key)
{
    Plan(0, "press", 0, 0, key);
}

// The entries share one update, as their delays are 0, and modifiers are let go in reverse: hold
// ctrl, hold alt, press d, release alt, release ctrl. A modifier left held would change the keys
// that come later.
void SoakPlayer::PressWith(const std::vector<const char*>& modifiers, const std::string& key)
{
    for (const char* modifier : modifiers)
        Plan(0, "hold", 0, 0, modifier);
    Press(key);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        Plan(0, "release", 0, 0, *it);
}

void SoakPlayer::Type(const std::string& text)
{
    Plan(0, "type", 0, 0, text);
}

// Of ten draws, 0 to 3 type a letter, 4 a digit, 5 is Escape and the rest a named key. Where
// Escape is not allowed, 5 gives a named key too; DecidePlay does this because it weighs Escape
// separately.
void SoakPlayer::PressRandomKey(bool escape)
{
    const int32_t kind = Below(10);
    if (kind < 4)
        Type(std::string(1, static_cast<char>('a' + Below(26))));
    else if (kind < 5)
        Type(std::string(1, static_cast<char>('0' + Below(10))));
    else if (kind < 6 && escape)
        Press("escape");
    else
        Press(kNamedKeys[Below(static_cast<int32_t>(std::size(kNamedKeys)))]);
}

void SoakPlayer::TypeName()
{
    // A few names come again, and now and then a player's own, so that a name already
    // taken is met.
    static const char* const kKnownNames[] = {"Soak", "Ann", "Bo"};
    std::string name = Chance(30) ? kKnownNames[Below(3)] : "";
    if (!ProfileList.mProfiles.empty() && Chance(40))
        name = std::next(ProfileList.mProfiles.begin(),
                         Below(static_cast<int32_t>(ProfileList.mProfiles.size())))
                   ->mName;
    // A name chosen above is kept whole; otherwise 1 to 12 characters are drawn.
    const int32_t length = name.empty() ? 1 + Below(12) : 0;
    // sizeof counts the closing zero of the string, so one is taken off to keep it out of the
    // draw.
    for (int32_t i = 0; i < length; ++i)
        name += kNameCharacters[Below(static_cast<int32_t>(sizeof(kNameCharacters)) - 1)];
    // A name of blanks alone would read as no text.
    if (name.find_first_not_of(' ') == std::string::npos)
        name = "Soak";
    Type(name);
    if (Chance(20))
        Plan(1, "press", 0, 0, "backspace");
}

void SoakPlayer::AltEnter()
{
    ++mTally.mAltEnters;
    PressWith({"alt"}, "return");
    Wait(5 + Below(60));
}

void SoakPlayer::DeveloperKey(const GameApp& app)
{
    ++mTally.mDeveloperKeys;
    // Planned ahead of the chosen key, so that this chord reaches the game first.
    if (!app.mDebugKeysEnabled)
        PressWith({"ctrl", "alt"}, "d");
    // The profiler, the overlays, the video statistics, stepping, slow motion.
    switch (Pick({3, 3, 2, 2, 2, 2}))
    {
        case 0:
            Press("f2");
            break;
        case 1:
            Press("f3");
            break;
        case 2:
            PressWith({"shift"}, "f3");
            break;
        case 3:
            Press("f8");
            break;
        case 4:
            // Stepping goes on one F10 at a time until Shift+F10 (StepOrLeaveStepping).
            Press("f10");
            break;
        default:
            // Slow for a while, then back.
            PressWith({"ctrl"}, "f10");
            // PressWith plans without a delay, so this second chord is written out entry by entry
            // to start 10 to 109 updates after the first.
            Plan(10 + Below(100), "hold", 0, 0, "ctrl");
            Press("f10");
            Plan(0, "release", 0, 0, "ctrl");
            break;
    }
    Wait(5 + Below(30));
}

void SoakPlayer::WindowEvent(const GameApp& app)
{
    ++mTally.mWindowEvents;
    // Moving the window has weight 0 in full screen, so the default case is reached in windowed
    // mode alone.
    switch (Pick({4, 3, 3, app.mIsPhysWindowed ? 2 : 0}))
    {
        case 0:
            Plan(0, "window", 0, 0, "blur");
            // The way back is planned together with the way out. No new decision is made between
            // them, so the window is not left without focus, and the same holds for minimize and
            // restore below.
            Plan(5 + Below(200), "window", 0, 0, "focus");
            break;
        case 1:
            Plan(0, "window", 0, 0, "minimize");
            Plan(5 + Below(200), "window", 0, 0, "restore");
            break;
        case 2:
            Plan(0, "window", 0, 0, "expose");
            break;
        default:
            // The position travels in the rest of the line, where LineOf does not scale it: it is
            // a place for the window, not a point in the picture.
            Plan(0, "window", 0, 0,
                 "move " + std::to_string(Below(200)) + " " + std::to_string(Below(150)));
            break;
    }
    Wait(5 + Below(30));
}

// The two lists run in parallel and need the same length. Returns false with nothing planned when
// there are no targets or their weights are all 0, so that the caller can do something else.
bool SoakPlayer::ClickWeighted(const std::vector<Target>& targets,
                               const std::vector<int32_t>& weights)
{
    const int32_t chosen = Pick(weights);
    if (chosen < 0)
        return false;
    const Target& target = targets[static_cast<size_t>(chosen)];
    Click(target.mX, target.mY, Chance(90) ? "left" : "right");
    return true;
}

void SoakPlayer::Step(GameApp& app, ScriptedInput& script)
{
    // This runs after an update, so new lines are meant for the next one.
    mNow = app.mUpdateCount + 1;
    // Zero means not yet read. The speed is taken once, at the first step, before a developer key
    // can change it.
    if (mRunSpeed == 0)
        mRunSpeed = app.mUpdateMultiplier;
    KeepRunSpeed(app);
    if (app.mLoadingCompleted && !mLoaded)
    {
        mLoaded = true;
        mRandom.Seed(mSeed);
    }
    // Loading is left out of the tally, and so out of the count compared with mUpdates below.
    if (mLoaded)
        mTally.Note(app);
    if (mClosed)
        return;
    // Has to come before the queue is handled: while stepping, the planned entries wait and the
    // F10 lines are sent instead.
    if (app.mStepMode != 0)
    {
        StepOrLeaveStepping(app, script);
        return;
    }
    std::string error;
    if (mTally.mUpdates >= mUpdates)
    {
        // Pending input is dropped so that nothing follows the close. If the script refuses the
        // line, mClosed stays false and the next step tries again.
        mPlanned.clear();
        mClosed = script.AddLine(std::to_string(mNow) + " close", &error);
        return;
    }
    if (mPlanned.empty() && mNow >= mNextDecision)
    {
        if (mLoaded)
            Decide(app);
        else
            DecideLoading(app);
    }
    // Several entries can be due at once, and they go out in the order planned. Entries held up by
    // stepping are overdue by now; LineOf stamps them with mNow, not with their planned update.
    while (!mPlanned.empty() && mPlanned.front().mUpdate <= mNow)
    {
        if (!script.AddLine(LineOf(app, mPlanned.front()), &error))
            std::fprintf(stderr, "soak: %s\n", error.c_str());
        mPlanned.pop_front();
    }
}

void SoakPlayer::StepOrLeaveStepping(GameApp& app, ScriptedInput& script)
{
    // The lines carry the current update, not the next one as in Step: the next update waits for
    // this very F10, so a line dated for it would come too late.
    ++mTally.mSteps;
    // Lines of this very update, fed now.
    const std::string at = std::to_string(app.mUpdateCount);
    std::vector<std::string> lines = {at + " press f10"};
    if (Chance(30))
        lines = {at + " hold shift", at + " press f10", at + " release shift"};
    std::string error;
    for (const std::string& line : lines)
    {
        if (!script.AddLine(line, &error))
            std::fprintf(stderr, "soak: %s\n", error.c_str());
    }
    app.FeedInputScript();
}

// Puts the run's own speed back once the multiplier returns to exactly 1.0, as it does when slow
// motion ends. With a run speed of 8, a multiplier of 0.5 is left alone and 1.0 becomes 8. Runs at
// normal speed or slower are not touched.
void SoakPlayer::KeepRunSpeed(GameApp& app)
{
    if (app.mUpdateMultiplier == 1.0 && mRunSpeed > 1.0)
        app.mUpdateMultiplier = mRunSpeed;
}

// Writes the update, the action, the point for pointer actions and then the rest, such as "120
// down 400 300 left" in a window.
std::string SoakPlayer::LineOf(const GameApp& app, const Planned& planned) const
{
    std::string line = std::to_string(mNow);
    const auto add = [&line](const std::string& word)
    {
        line += ' ';
        line += word;
    };
    add(planned.mAction);
    if (planned.mAction == "move" || planned.mAction == "down" || planned.mAction == "up" ||
        planned.mAction == "double")
    {
        // A full-screen window shows the picture scaled: the pointer moves in its pixels.
        POINT point = {planned.mX, planned.mY};
        // Scaled when the line is sent, not when it was planned, so a change of screen mode in
        // between still gives the right point.
        if (!app.mIsPhysWindowed)
        {
            RECT bounds = {};
            RECT usable = {};
            int32_t rate = 0;
            Platform::Video().DisplayBounds(&bounds, &usable, &rate);
            const Platform::PictureFit fit = Platform::PictureFit::Of(
                app.mWidth, app.mHeight, bounds.right - bounds.left, bounds.bottom - bounds.top);
            point = fit.ToOutput(point);
        }
        add(std::to_string(point.x));
        add(std::to_string(point.y));
    }
    if (!planned.mRest.empty())
        add(planned.mRest);
    return line;
}

void SoakPlayer::DecideLoading(GameApp& app)
{
    ++mTally.mLoadingInputs;
    // Called before anything is planned, so it counts from now and sets the shortest pause; the
    // cases below can only lengthen it.
    Wait(5 + Below(60));
    // Clicks on the logos, the screen mode, the window, a key, a pause.
    switch (Pick({60, 8, 10, 10, 12}))
    {
        case 0:
            Click(Below(app.mWidth), Below(app.mHeight), Chance(85) ? "left" : "right");
            break;
        case 1:
            AltEnter();
            break;
        case 2:
            WindowEvent(app);
            break;
        case 3:
            PressRandomKey(true);
            break;
        default:
            Wait(20 + Below(100));
            break;
    }
}

// Dialogs come first, as they lie over the screens, and the last in the list is on top. A CGame
// gets play input when it is the current game; any other screen, or none, is handled as a menu.
void SoakPlayer::Decide(GameApp& app)
{
    if (!app.mDialogList.empty())
    {
        DecideDialog(app, *app.mDialogList.back());
        return;
    }
    CBaseMenu* screen = TopScreen(app);
    if (auto* game = dynamic_cast<CGame*>(screen); game && game == CurrentGame)
    {
        DecidePlay(app, *game);
        return;
    }
    DecideMenu(app, screen);
}

void SoakPlayer::DecideDialog(GameApp& app, Dialog& dialog)
{
    const char* name = SoakTally::DialogName(&dialog);
    const std::string kind = name ? name : "";
    Wait(kMenuPauseMin + Below(kMenuPauseMax));
    if (kind == "loading")
        return;
    // "Yes" on the exit dialog would end the run before its time.
    const bool exit = dynamic_cast<CDialogExit*>(&dialog) != nullptr;
    // After a name is typed, Enter usually follows. Otherwise the code goes on to an ordinary
    // action, so the typed name also meets other buttons and keys.
    if (kind == "name" && Chance(60))
    {
        TypeName();
        if (Chance(80))
        {
            Plan(2, "press", 0, 0, "return");
            return;
        }
    }
    const std::vector<Target> targets = PressableWidgets(app);
    std::vector<int32_t> weights;
    // Weight 0 rules "Yes" out on the exit dialog; the other widgets are equally likely. The click
    // at a random place below is switched off there for the same reason, since it could land on
    // that button.
    for (const Target& target : targets)
        weights.push_back(exit && ButtonId(target.mWidget) == CDialogExit::kYes ? 0 : 10);
    // A button, anywhere, a key, the screen mode, the window, a pause.
    const int32_t action = Pick({80, exit ? 0 : 8, 8, 1, 2, 4});
    // When no widget can be clicked, action 0 matches none of the tests below and ends in the last
    // branch, a wait.
    if (action == 0 && ClickWeighted(targets, weights))
        return;
    if (action == 1)
        Click(Below(app.mWidth), Below(app.mHeight));
    else if (action == 2)
        PressRandomKey(true);
    else if (action == 3)
        AltEnter();
    else if (action == 4)
        WindowEvent(app);
    else
        Wait(50 + Below(200));
}

// How likely a widget is to be clicked compared with the others on the screen. A small weight
// still lets the player wander now and then, while the large ones lead it back to what the focus
// asks for.
int32_t SoakPlayer::ScreenButtonWeight(const CBaseMenu* screen, const Target& target) const
{
    const int32_t id = ButtonId(target.mWidget);
    const bool menus = mFocus == kFocusMenus;
    // Relies on the three game modes being the first values of Focus, in front of menus and all.
    const bool mode = mFocus <= kFocusAction;
    if (dynamic_cast<const CMainMenu*>(screen))
    {
        if (id == CMainMenu::kExit)
            return 1;
        const bool start = id >= CMainMenu::kStartAdventure && id <= CMainMenu::kStartAction;
        // With the arcade focus, value 1, the button kStartAdventure + 1 weighs 80 and the others
        // 1. The start ids must therefore follow one another in the order of Focus.
        if (mode)
            return id == CMainMenu::kStartAdventure + static_cast<int32_t>(mFocus) ? 80 : 1;
        return start && !menus ? 10 : 4;
    }
    if (dynamic_cast<const CGameMenu*>(screen))
    {
        if (id == CGameMenu::kResume)
            return menus ? 4 : 30;
        if (id == CGameMenu::kQuit)
            return menus ? 8 : 2;
        return menus ? 4 : 2;
    }
    if (dynamic_cast<const CDiffMenu*>(screen))
        return id == CDiffMenu::kBack ? (mode ? 1 : 3) : 10;
    if (dynamic_cast<const CContinueMenu*>(screen))
        return id == CContinueMenu::kBack ? (mode ? 1 : 3) : 10;
    if (dynamic_cast<const CMenuMap*>(screen))
        return id == CMenuMap::kStartButton ? (menus ? 5 : 20) : 2;
    if (dynamic_cast<const CHelpMenu*>(screen))
        return id == CHelpMenu::kOk ? 10 : 3;
    if (dynamic_cast<const CMenuNextLevel*>(screen) || dynamic_cast<const CMenuStage*>(screen))
        return 10;
    if (dynamic_cast<const CMenuScore*>(screen))
        return id == CMenuScore::kBack ? 6 : 3;
    // Also the answer for a null screen, since a dynamic_cast of null fails each test above.
    return 3;
}

void SoakPlayer::ClickMapPlace(const CBaseMenu& screen)
{
    const auto* map = dynamic_cast<const CMenuMap*>(&screen);
    if (!map)
        return;
    // Keeps the index inside the arrays of spots whatever the map screen holds at the moment.
    const int32_t shown = std::clamp(map->mDisplayedMap, 0, CMenuMap::kMaps - 1);
    if (Chance(25))
    {
        // A map selector, of a map reached or not.
        const int32_t selector = Below(CMenuMap::kMaps);
        const int32_t* rect = map->mSelectorRects[selector];
        // The rectangle is read as left, width, top, height. With {100, 40, 500, 30} and no slide
        // the click goes to (120, 515).
        Click(rect[0] + map->mSlideOffset + rect[1] / 2, rect[2] + rect[3] / 2);
        return;
    }
    const int32_t spots = map->mSpotCount[shown];
    // Leaves with nothing planned; the pause DecideMenu has already set is all that remains of the
    // turn.
    if (spots <= 0)
        return;
    // The spots reached most of the time, any spot now and then.
    const int32_t reach =
        Chance(80) && map->mReachable > 0 ? std::min(map->mReachable, spots) : spots;
    const CMenuMap::SpotPosition& spot = map->mSpots[shown][Below(reach)];
    // Half a cell is added because a spot's position is its top left corner; the first small cell
    // stands for the size of all.
    Click(static_cast<int32_t>(spot.mX) + map->mSlideOffset + map->mSmallCells[0].mWidth / 2,
          static_cast<int32_t>(spot.mY) + map->mSmallCells[0].mHeight / 2);
}

void SoakPlayer::DecideMenu(GameApp& app, CBaseMenu* screen)
{
    Wait(kMenuPauseMin + Below(kMenuPauseMax));
    const std::vector<Target> targets = PressableWidgets(app);
    // False for a null screen too, which gives the map action weight 0. That is why case 2 may
    // dereference the screen.
    const bool map = dynamic_cast<CMenuMap*>(screen) != nullptr;
    // Click a widget, anywhere, a map place; a key, a drag, the wheel, a pause; the screen
    // mode, a developer key, the window.
    const int32_t action = Pick({60, 6, map ? 15 : 0, 8, 4, 2, 6, 1, 2, 2});
    switch (action)
    {
        case 0:
        {
            std::vector<int32_t> weights;
            for (const Target& target : targets)
                weights.push_back(ScreenButtonWeight(screen, target));
            // With nothing to press, a random place is clicked so that the turn still sends input.
            if (!ClickWeighted(targets, weights))
                Click(Below(app.mWidth), Below(app.mHeight));
            break;
        }
        case 1:
            Click(Below(app.mWidth), Below(app.mHeight), Chance(80) ? "left" : "right");
            break;
        case 2:
            ClickMapPlace(*screen);
            break;
        case 3:
            PressRandomKey(true);
            break;
        case 4:
        {
            // Sliders and lists are dragged; from any widget now and then.
            int32_t x = Below(app.mWidth);
            int32_t y = Below(app.mHeight);
            if (!targets.empty())
            {
                const Target& target =
                    targets[static_cast<size_t>(Below(static_cast<int32_t>(targets.size())))];
                x = target.mX;
                y = target.mY;
            }
            // Ends within 120 pixels to either side and 20 up or down, so drags run mostly
            // sideways. The end is not clamped and may lie outside the picture.
            Drag(x, y, x + Below(241) - 120, y + Below(41) - 20);
            break;
        }
        case 5:
            Plan(0, "wheel", 0, 0, Chance(50) ? "1" : "-1");
            break;
        case 6:
            Wait(20 + Below(300));
            break;
        case 7:
            AltEnter();
            break;
        case 8:
            DeveloperKey(app);
            break;
        default:
            WindowEvent(app);
            break;
    }
}

bool SoakPlayer::InFocusMode(const CGame& game) const
{
    // Compares the enum value with the game's mode number, so the first Focus values must match
    // the modes.
    return mFocus == kFocusAll || static_cast<int32_t>(mFocus) == game.mMode;
}

void SoakPlayer::DecidePlay(GameApp& app, CGame& game)
{
    // A different game object starts the clock for leaving anew. The pointer serves to tell games
    // apart and is not followed here.
    if (&game != mGame)
    {
        mGame = &game;
        mLevelStart = mNow;
        mLevelLimit = kMenuLevelMin + Below(kMenuLevelSpread);
    }
    // True when this level is not what the run is about: it is then left after mLevelLimit
    // updates, and Escape is more likely meanwhile.
    const bool menus = mFocus == kFocusMenus || !InFocusMode(game);
    if (menus && mNow - mLevelStart > mLevelLimit)
    {
        // Out through the in-game menu.
        Press("escape");
        Wait(kMenuPauseMin + Below(kMenuPauseMax));
        // The clock restarts with a new limit. Otherwise a game resumed from the menu would get
        // Escape again at its next decision.
        mLevelStart = mNow;
        mLevelLimit = kMenuLevelMin + Below(kMenuLevelSpread);
        return;
    }
    // Shoot, move, right click, wheel, a key, Escape, a developer word, a pause, a widget;
    // the screen mode, a developer key, the window.
    const int32_t action = Pick({70, 4, 3, 3, 4, menus ? 3 : 1, 2, 3, 2, 1, 2, 1});
    switch (action)
    {
        case 0:
            Shoot(game);
            break;
        case 1:
            Plan(0, "move", Below(app.mWidth), Below(app.mHeight));
            Wait(1 + Below(20));
            break;
        case 2:
            Click(Below(app.mWidth), Below(app.mHeight), "right");
            Wait(5 + Below(30));
            break;
        case 3:
            Plan(0, "wheel", 0, 0, Chance(50) ? "1" : "-1");
            Wait(5 + Below(30));
            break;
        case 4:
            PressRandomKey(false);
            Wait(5 + Below(30));
            break;
        case 5:
            Press("escape");
            Wait(kMenuPauseMin + Below(kMenuPauseMax));
            break;
        case 6:
            TypeDeveloperWord();
            Wait(5 + Below(50));
            break;
        case 7:
            Wait(50 + Below(500));
            break;
        case 8:
        {
            const std::vector<Target> targets = PressableWidgets(app);
            if (!targets.empty())
            {
                const Target& target =
                    targets[static_cast<size_t>(Below(static_cast<int32_t>(targets.size())))];
                Click(target.mX, target.mY);
            }
            Wait(kMenuPauseMin + Below(kMenuPauseMax));
            break;
        }
        case 9:
            AltEnter();
            break;
        case 10:
            DeveloperKey(app);
            break;
        default:
            WindowEvent(app);
            break;
    }
}

void SoakPlayer::Shoot(const CGame& game)
{
    // Bird centres on the board, those of the loaded colour apart.
    std::vector<std::pair<int32_t, int32_t>> all;
    std::vector<std::pair<int32_t, int32_t>> matching;
    // -1 stands for an empty queue, when there is no loaded colour to match.
    const int32_t loaded = game.mGun.queue.empty() ? -1 : game.mGun.queue[0].color;
    const auto add = [&](const CBird& bird, float half)
    {
        const int32_t x = static_cast<int32_t>(bird.x + half);
        const int32_t y = static_cast<int32_t>(bird.y + half);
        // Leaves out birds not on the board and centres near or beyond the edge of the field, such
        // as those of a chain still coming in.
        if (bird.state != CBird::kOnBoard || x < 10 || x > 790 || y < 10 || y > 560)
            return;
        all.push_back({x, y});
        if (bird.color == loaded)
            matching.push_back({x, y});
    };
    for (const CChain& chain : game.mChains)
    {
        if (!chain.mInUse)
            continue;
        // The position is the top left corner, so half the bird's size leads to its centre; birds
        // in grid rows use 16 instead.
        for (const CBird& bird : chain.mBirds)
            add(bird, CBird::kSize / 2);
    }
    for (const std::vector<CBird>& row : game.mGridRows)
    {
        for (const CBird& bird : row)
            add(bird, 16);
    }
    std::pair<int32_t, int32_t> aim = {Below(800), Below(520)};
    // Tries a bird of the loaded colour, then any bird, and otherwise keeps the random point,
    // which also serves an empty board. The positions are those of this update, while the shot
    // follows some updates later.
    if (!matching.empty() && Chance(60))
        aim = matching[static_cast<size_t>(Below(static_cast<int32_t>(matching.size())))];
    else if (!all.empty() && Chance(70))
        aim = all[static_cast<size_t>(Below(static_cast<int32_t>(all.size())))];
    // Spreads the aim by -6 to 6 pixels each way: a centre at 400 gives 394 to 406.
    const int32_t x = aim.first + Below(13) - 6;
    const int32_t y = aim.second + Below(13) - 6;
    if (Chance(30))
        Plan(0, "move", Below(800), Below(600));
    Plan(Chance(50) ? 1 + Below(10) : 0, "move", x, y);
    Plan(1 + Below(4), "down", x, y, "left");
    Plan(1 + Below(3), "up", x, y, "left");
    Wait(3 + Below(40));
}

void SoakPlayer::TypeDeveloperWord()
{
    const std::vector<std::string>& words = DeveloperWords();
    // The list of words must not be empty: Below(0) gives 0, which would index past the end.
    Type(words[static_cast<size_t>(Below(static_cast<int32_t>(words.size())))]);
}

} // namespace Vela
