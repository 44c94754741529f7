#pragma once

#include "framework/graphics/StillPicture.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/screens/CBirdWires.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Vela
{

class ButtonWidget;
class CEngineImageBase;
class Font;
class GameApp;
class Graphics;
class Image;
class MemoryImage;
class WidgetManager;

// The black cover over the whole window: 0 none, 1 fading to black, 2 fading from black,
// 3 held (drawn at its alpha, not stepped). Every live screen steps and draws it.
extern uint8_t ScreenFadeState;
extern int32_t ScreenFadeAlpha;

// How far the pole pictures stand off their places, left and right, by the stage 1..5.
extern const int32_t PoleOffsetTable[5][2];

// The base of every full-window screen: its image list and the lookups by name, the slide
// by which it enters and leaves, the poles with their swaying palms, the decorative birds
// and particles drawn over the stage background, the black cover, and the game's cursor
// animation.
class CBaseMenu : public Widget, public ButtonListener
{
public:
    static constexpr int32_t kSlideStep = 20;

    // Added to the x of everything the screen draws.
    int32_t mSlideOffset = 0;
    // 0 still, 1 moving left, 2 moving right.
    uint8_t mSlideDirection = 0;
    uint8_t mEntering = 0;
    // Set by screen switching when the screen is to slide out.
    uint8_t mClosing = 0;
    int32_t mScreenWidth = 0;
    CEngineImageBase* mImages = nullptr; // owned
    GameApp* mApp = nullptr;
    // x, width, y, height; a right-pole x of 0 means the screen has no poles.
    int32_t mLeftPole[4] = {};
    int32_t mRightPole[4] = {};
    // The birds perched on the screen's wires.
    CBirdWires mWires;
    // The palms' sway in radians, left pole then right, with their directions (1 rising).
    float mCrownAngle[2] = {};
    uint8_t mCrownRising[2] = {};
    float mFrontAngle[2] = {};
    uint8_t mFrontRising[2] = {};
    float mBackAngle[2] = {};
    uint8_t mBackRising[2] = {};
    // The board the menus stand on and the small button picture, from the application's list.
    MemoryImage* mBoard = nullptr;
    int32_t mBoardRect[4] = {};
    MemoryImage* mSmallButton = nullptr;
    int32_t mSmallButtonRect[4] = {};

    CBaseMenu();
    ~CBaseMenu() override;

    virtual const char* GetText(const char* key);
    virtual const char* GetTextAndRect(const char* key, int32_t rect[4]);
    virtual MemoryImage* GetImage(const char* name);
    virtual MemoryImage* GetAppImage(const char* name);
    virtual int32_t GetEntryRect(int32_t rect[4], const char* name);
    virtual int32_t GetAppEntryRect(int32_t rect[4], const char* name);
    // Reads the button's place from the entry, gives an empty label the text of the caption
    // key (or of the entry name), and either cuts its picture into three cells or sizes a
    // text button to its label.
    virtual void SetupButton(ButtonWidget* button, int32_t rect[4], const char* entryName,
                             Font* font, const char* captionKey);
    virtual int32_t GetAppFrameDelay(const char* name);
    // Takes the screen's buttons that exist out of the manager.
    static void RemoveButtons(WidgetManager* manager, ButtonWidget* const* buttons, int32_t count);
    static void RemoveButtons(WidgetManager* manager, std::initializer_list<ButtonWidget*> buttons)
    {
        RemoveButtons(manager, buttons.begin(), static_cast<int32_t>(buttons.size()));
    }
    template <size_t N>
    static void RemoveButtons(WidgetManager* manager, ButtonWidget* (&buttons)[N])
    {
        RemoveButtons(manager, buttons, static_cast<int32_t>(N));
    }
    // Deletes the screen's buttons that exist and empties their slots; out of line, where
    // the button's destructor is known.
    static void DeleteButtons(ButtonWidget** buttons, int32_t count);
    template <size_t N> static void DeleteButtons(ButtonWidget* (&buttons)[N])
    {
        DeleteButtons(buttons, static_cast<int32_t>(N));
    }

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override;

    // Adds a decorative bird at a random edge, colour and height.
    void SpawnFlyingBird();

    // What the screen draws first, under the rest of it: the stage background keeps it in a
    // picture of its own while it stands still, and draws it in the screen's place
    // (CDecorParallax). The underlay may hold things that move (the flying birds): they are
    // left out of the picture and drawn afresh inside their holes.
    // Adds every value the underlay's drawing reads, but for those of the things that move,
    // and sets *whole when the underlay is all the screen's Draw draws; false when the screen
    // has none or it changes now. A screen has none unless it says so.
    virtual bool AddStillUnderlayState(StillPicture::State& state, bool* whole) const;
    // Rectangles holding everything that moves inside the underlay.
    virtual void AddUnderlayHoles(std::vector<Rect>& holes) const;
    // The underlay, with or without what moves in it.
    virtual void DrawStillUnderlay(Graphics* g, bool moving);
    // Set by the background when it drew the underlay, for the screen's next Draw.
    bool mUnderlaid = false;

protected:
    // The values the screen base's Draw reads, but for the flying birds'; false while any
    // other part of it changes (particles, the black cover, animated pictures, swaying palms).
    bool AddBaseStillState(StillPicture::State& state) const;
    // Where the screen base draws its flying birds.
    void AddBaseHoles(std::vector<Rect>& holes) const;
    // The screen base's Draw, with or without the flying birds.
    void DrawBase(Graphics* g, bool moving);

    // The steps every screen's constructor takes after the base: it keeps the application,
    // sets up its slide in the direction and loads the layout's image list.
    void SetUpScreen(GameApp* app, int32_t direction, const char* layout);
    // Reads "stolb_left" and "stolb_right", sized as the current pole picture.
    void ReadPoles();
    // Looks up the board ("back_menu") and the small button ("btn_small") with their places.
    void LoadBoard();

    // Normal, hovered and pressed are the thirds of the button's picture, left to right;
    // a button without a picture keeps its cells.
    static void CutPictureCells(ButtonWidget* button);
    // A button as the screens make them, in place of the one the slot held: the general
    // font, the label colours, no frame, the hand cursor and the picture (none for a text
    // button); added to the manager.
    ButtonWidget* MakeButton(ButtonWidget*& slot, int32_t id, Image* picture,
                             WidgetManager* manager);
    // MakeButton, then SetupButton at the entry with the general font.
    void MakeEntryButton(ButtonWidget*& slot, int32_t id, Image* picture, WidgetManager* manager,
                         int32_t rect[4], const char* entryName, const char* captionKey);
    // Places a picture button at its entry, moved by the slide, one cell of the picture
    // whose application entry is given in size.
    void PlaceButton(ButtonWidget* button, const int32_t entry[4], const int32_t picture[4]);
    // Places a widget at its entry's rectangle, moved by the slide; nothing without one.
    void PlaceAt(Widget* widget, const int32_t rect[4]);
    // The screen-base removal, then the screen's one button leaves the manager.
    void RemoveOwnButtonWhenRemoved(WidgetManager* manager, ButtonWidget* button);
    // Enter presses the button of the id; other characters do nothing.
    void PressOnEnter(char character, int32_t id);
    // The modes 0..2 in turn, as the arrows step through them; anything else steps to 0.
    static int32_t PreviousMode(int32_t mode) { return mode == 0 ? 2 : mode == 2 ? 1 : 0; }
    static int32_t NextMode(int32_t mode) { return mode == 0 ? 1 : mode == 1 ? 2 : 0; }
    // Whether the screen stands off its place (sliding, or waiting off-screen).
    bool IsSliding() const { return mSlideOffset != 0; }
    // Opens the play screen in place of this one once the stage background has finished a
    // stage switch, and fades out the stage music that plays; clears the flag when it does.
    void OpenPlayWhenStageStill(uint8_t& startPending, int32_t screenId);

    // Drawing at an entry's rectangle (x, width, y, height), moved by the slide. A missing
    // picture, font or text draws nothing.
    void DrawPicture(Graphics* g, Image* picture, const int32_t rect[4]);
    // One line with its baseline at the entry's y.
    void DrawLine(Graphics* g, Font* font, const char* text, const int32_t rect[4]);
    // Word-wrapped inside the entry's rectangle: line spacing -1 is the font's own,
    // justification -1 left, 0 centred, 1 right.
    void DrawWrapped(Graphics* g, Font* font, const char* text, const int32_t rect[4],
                     int32_t lineSpacing, int32_t justification);

private:
    void DrawPoles(Graphics* g);
    void StepSway();
};

} // namespace Vela
