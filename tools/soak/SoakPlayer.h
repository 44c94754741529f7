#pragma once

#include "framework/app/MersenneTwister.h"
#include "framework/app/UpdateObserver.h"
#include "tools/soak/SoakTally.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Vela
{

class CBaseMenu;
class CGame;
class Dialog;
class GameApp;
class ScriptedInput;
class Widget;

// A player made of code, for long runs at random: from its seed (its own generator, never
// the game's) and what the screens show, it moves and clicks, drags, turns the wheel, types
// keys and the developer words, switches between full screen and a window, uses the
// developer keys, takes the focus away, minimises, uncovers and moves the window, and
// waits, through the scripted input that test scripts use, from the first update on. Its
// input enters as a user's would, so a recorded demo replays the run exactly. It favours
// the buttons of the open screen or dialog, and on the play screen the birds of the loaded
// colour; its focus keeps it in one mode's levels or in the menus.
class SoakPlayer : public UpdateObserver
{
public:
    enum Focus
    {
        kFocusAdventure = 0,
        kFocusArcade = 1,
        kFocusAction = 2,
        kFocusMenus = 3,
        kFocusAll = 4,
    };

    // "adventure", "arcade", "action", "menus" or "all".
    static bool ParseFocus(const std::string& name, Focus* focus);
    static const char* FocusName(Focus focus);

    // The run ends that many updates after loading.
    SoakPlayer(uint32_t seed, Focus focus, int32_t updates);

    // After each update: notes what it reached, and schedules the input to come, the
    // window's close once the run's updates have gone.
    void AfterUpdate(VelaAppBase& app) override;
    // Prints the report.
    void RunEnded(VelaAppBase& app) override;

    void Step(GameApp& app, ScriptedInput& script);
    const SoakTally& Tally() const { return mTally; }
    uint32_t Seed() const { return mSeed; }
    Focus GetFocus() const { return mFocus; }
    std::vector<std::string> Report() const { return mTally.Report(mSeed, FocusName(mFocus)); }

    // A widget the pointer can press now, and the picture point it is pressed at.
    struct Target
    {
        Widget* mWidget = nullptr;
        int32_t mX = 0;
        int32_t mY = 0;
    };
    // The buttons, boxes, sliders, lists and fields of the widget tree that a click at
    // their centre would reach now, in tree order.
    static std::vector<Target> PressableWidgets(GameApp& app);

private:
    // One line of input, due at an update; a point in the picture's pixels.
    struct Planned
    {
        int32_t mUpdate = 0;
        std::string mAction;
        int32_t mX = 0;
        int32_t mY = 0;
        std::string mRest;
    };

    int32_t Below(int32_t limit);
    bool Chance(int32_t percent) { return Below(100) < percent; }
    // The index drawn by the weights; -1 when they are all 0.
    int32_t Pick(const std::vector<int32_t>& weights);

    void Plan(int32_t delay, const std::string& action, int32_t x = 0, int32_t y = 0,
              const std::string& rest = "");
    void Wait(int32_t updates);
    void Click(int32_t x, int32_t y, const char* button = "left");
    void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void Press(const std::string& key);
    // The key with the modifiers held around it ("ctrl", "alt", "shift").
    void PressWith(const std::vector<const char*>& modifiers, const std::string& key);
    void Type(const std::string& text);
    void PressRandomKey(bool escape);
    void TypeName();
    // Full screen and window swap places.
    void AltEnter();
    // Ctrl+Alt+D when the developer keys are off, then one of them.
    void DeveloperKey(const GameApp& app);
    // Focus lost and found again, minimised and restored, uncovered, or moved.
    void WindowEvent(const GameApp& app);

    // Input while the loading thread runs: clicks on the logos, the screen mode, the window.
    void DecideLoading(GameApp& app);
    void Decide(GameApp& app);
    void DecideDialog(GameApp& app, Dialog& dialog);
    void DecideMenu(GameApp& app, CBaseMenu* screen);
    void DecidePlay(GameApp& app, CGame& game);
    // Clicks one of the targets by their weights; false when none has weight.
    bool ClickWeighted(const std::vector<Target>& targets, const std::vector<int32_t>& weights);
    // The weight of a button of the open screen by what it leads to and the focus.
    int32_t ScreenButtonWeight(const CBaseMenu* screen, const Target& target) const;
    void ClickMapPlace(const CBaseMenu& screen);
    void Shoot(const CGame& game);
    void TypeDeveloperWord();
    bool InFocusMode(const CGame& game) const;
    // While the main loop steps one update at a time (F10), the next step or the way out,
    // fed at once: no update comes to feed it.
    void StepOrLeaveStepping(GameApp& app, ScriptedInput& script);
    // Slow motion ends at normal speed: the run's own speed again.
    void KeepRunSpeed(GameApp& app);

    // The input line of a planned step, its point in the window's pixels.
    std::string LineOf(const GameApp& app, const Planned& planned) const;

    uint32_t mSeed;
    Focus mFocus;
    int32_t mUpdates;
    MersenneTwister mRandom;
    SoakTally mTally;
    std::deque<Planned> mPlanned;
    // The update being planned for, and the first at which the player decides again.
    int32_t mNow = 0;
    int32_t mNextDecision = 0;
    bool mClosed = false;
    // The loading thread had finished at the last update.
    bool mLoaded = false;
    // The update multiplier of the run ("-speed"), taken at its first update.
    double mRunSpeed = 0;
    // The play screen and when its level started, to leave levels outside the focus.
    const CGame* mGame = nullptr;
    int32_t mLevelStart = 0;
    int32_t mLevelLimit = 0;
};

} // namespace Vela
