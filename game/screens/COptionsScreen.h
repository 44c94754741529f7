#pragma once

#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/SliderListener.h"
#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

class Checkbox;
class Slider;

// What the options screen and the in-game menu share: full screen, the game's own cursor
// and hardware acceleration as checkboxes, music and sound volumes as sliders, each change
// taking effect at once in the application and the current profile. The two screens differ
// in their ids, their buttons and their title.
class COptionsScreen : public CBaseMenu, public CheckboxListener, public SliderListener
{
public:
    static constexpr int32_t kMaxButtons = 4;

    enum Box
    {
        kFullScreenBox = 0,
        kCursorBox = 1,
        kAccelerationBox = 2,
        kBoxCount = 3,
    };
    enum Text
    {
        kDisplayModeText = 0,
        kTitleText = 1,
        kSoundText = 2,
        kMusicText = 3,
        kCursorText = 4,
        kAccelerationText = 5,
        kTextCount = 6,
    };

    // One button: its entry and the caption key (none: the entry's own text).
    struct ButtonSpec
    {
        const char* mEntry;
        const char* mCaption;
    };
    // What tells the two screens apart.
    struct Layout
    {
        const char* mTitleKey;
        int32_t mBoxIds[kBoxCount];
        int32_t mMusicSliderId;
        int32_t mSoundSliderId;
        int32_t mButtonCount;
        ButtonSpec mButtons[kMaxButtons];
    };

    const Layout& mLayout;
    Slider* mMusicSlider = nullptr; // owned
    Slider* mSoundSlider = nullptr; // owned
    ButtonWidget* mButtons[kMaxButtons] = {};
    Checkbox* mBoxes[kBoxCount] = {};
    MemoryImage* mCheckBox = nullptr;
    int32_t mBoxRects[kBoxCount][4] = {};
    int32_t mButtonRects[kMaxButtons][4] = {};
    int32_t mMusicRect[4] = {};
    int32_t mSoundRect[4] = {};
    int32_t mTextRects[kTextCount][4] = {};
    const char* mTexts[kTextCount] = {};

    COptionsScreen(GameApp* app, int32_t direction, const char* layoutName, const Layout& layout);
    ~COptionsScreen() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void CheckboxChecked(int32_t id, bool checked) override;
    void SliderVal(int32_t id, double value) override;

private:
    void PlaceControls();
    void SwitchDisplay();
};

} // namespace Vela
