#pragma once

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/SliderListener.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/support/EventLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Events = std::vector<std::string>;

// Logs every listener call of every control, in order.
class RecordingListener : public Vela::ButtonListener,
                          public Vela::EditListener,
                          public Vela::ListListener,
                          public Vela::ScrollListener,
                          public Vela::SliderListener,
                          public Vela::CheckboxListener,
                          public Vela::DialogListener,
                          public EventLog
{
public:
    // Vetoes of the edit listener.
    std::string mRefusedChars;
    // Starts with a control character so that ordinary text does not match it and AllowText
    // accepts it until a test sets a veto. An empty default would refuse the empty text instead.
    std::string mRefusedText = "\x01never";

    void ButtonPressWithCount(int32_t id, int32_t clickCode) override
    {
        Add("press %d code %d", id, clickCode);
    }
    void ButtonDepress(int32_t id) override { Add("depress %d", id); }
    void ButtonDownTick(int32_t id) override { Add("tick %d", id); }
    void ButtonMouseEnter(int32_t id) override { Add("enter %d", id); }
    void ButtonMouseLeave(int32_t id) override { Add("leave %d", id); }
    void ButtonMouseMove(int32_t id, int32_t x, int32_t y) override
    {
        Add("move %d %d,%d", id, x, y);
    }

    void EditWidgetText(int32_t id, const std::string& text) override
    {
        Add("text %d %s", id, text.c_str());
    }
    bool AllowChar(int32_t, char character) override
    {
        // An empty set refuses nothing, because find then returns npos for each character.
        return mRefusedChars.find(character) == std::string::npos;
    }
    // Compares the whole text, so refusing "abc" still lets "abcd" and "ab" through.
    bool AllowText(int32_t, const std::string& text) override { return text != mRefusedText; }

    void ListClicked(int32_t id, int32_t line, int32_t clickCode) override
    {
        Add("clicked %d line %d code %d", id, line, clickCode);
    }
    void ListClosed(int32_t id) override { Add("closed %d", id); }
    void ListHiliteChanged(int32_t id, int32_t oldIndex, int32_t newIndex) override
    {
        Add("hilite %d %d->%d", id, oldIndex, newIndex);
    }

    // %g drops trailing zeros and keeps six significant digits: 1.0 is logged as "1" and 0.25 as
    // "0.25".
    void ScrollPosition(int32_t id, double position) override { Add("scroll %d %g", id, position); }
    void SliderVal(int32_t id, double value) override { Add("slider %d %g", id, value); }
    void CheckboxChecked(int32_t id, bool checked) override
    {
        Add("checked %d %d", id, checked ? 1 : 0);
    }
    void DialogButtonPress(int32_t dialogId, int32_t buttonId) override
    {
        Add("dialog press %d %d", dialogId, buttonId);
    }
    void DialogButtonDepress(int32_t dialogId, int32_t buttonId) override
    {
        Add("dialog depress %d %d", dialogId, buttonId);
    }
};

// Every character is 7 pixels wide except '|' (0) and 'W' (60); records what
// it draws and the clip it was given.
class GridFont : public Vela::Font
{
public:
    // One DrawString call. The position includes the translation of the Graphics, while the clip
    // is stored just as it was passed.
    struct Call
    {
        std::string mText;
        int32_t mX;
        int32_t mY;
        uint32_t mColor;
        Vela::Rect mClip;
    };
    // Not owned. The vector must outlive this font and its duplicates.
    std::vector<Call>* mCalls;

    explicit GridFont(std::vector<Call>* calls) : mCalls(calls)
    {
        // Expected text positions in the tests build on these two: a line is 12 high and its
        // baseline lies 8 below its top.
        mAscent = 8;
        mHeight = 12;
    }
    int32_t StringWidth(const std::string& text) override
    {
        // Widths simply add up, without kerning: "OK" is 14, "a|b" is 14 and "abW" is 74.
        int32_t width = 0;
        for (char c : text)
            width += c == '|' ? 0 : (c == 'W' ? 60 : 7);
        return width;
    }
    void DrawString(Vela::Graphics* g, int32_t x, int32_t y, const std::string& text,
                    const Vela::Color& color, const Vela::Rect& clip) override
    {
        // The translation is cut to whole pixels before x and y are added, so a fractional
        // translation loses its fraction here.
        mCalls->push_back({text, static_cast<int32_t>(g->mTransX) + x,
                           static_cast<int32_t>(g->mTransY) + y, color.ToInt(), clip});
    }
    // The copy holds the same mCalls pointer, so text drawn through a duplicate lands in the same
    // log as text drawn through the original.
    Vela::Font* Duplicate() override { return new GridFont(*this); }
};

// The application the controls talk to: remembers the cursor types asked for.
class ControlTestApp : public Vela::VelaAppBase
{
public:
    std::vector<int32_t> mCursors;
    // Appends on each call, even when the type is unchanged, so a superfluous update makes a
    // comparison fail.
    void UpdateCursor() override { mCursors.push_back(mCursorType); }
};

// An opaque software image in one colour.
inline std::unique_ptr<Vela::MemoryImage> MakeFilledImage(int32_t width, int32_t height,
                                                          uint32_t color)
{
    auto image = std::make_unique<Vela::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int32_t i = 0; i < width * height; ++i)
        bits[i] = color;
    // The loop writes straight into the pixel buffer, so the image has to be told that its
    // contents changed.
    image->NoteBitsChanged();
    return image;
}

inline uint32_t PixelAt(Vela::MemoryImage& image, int32_t x, int32_t y)
{
    // Rows are mWidth pixels long. There is no range check, so x and y must lie inside the image.
    return image.GetBits()[y * image.mWidth + x];
}

// Opaque software drawing may land one step below a full channel.
inline bool SameColor(uint32_t actual, uint32_t expected)
{
    // Compares the four channels separately, alpha included, and allows a difference of 1 either
    // way: 0xFE matches 0xFF but 0xFD does not.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 1 || e - a > 1)
            return false;
    }
    return true;
}

// A manager of 800 x 600 on the test application; widgets handed to Add are
// owned by the fixture and leave the manager before they are deleted.
class ControlTest : public ::testing::Test
{
protected:
    ControlTestApp mApp;
    // Declared after mApp because it takes its address: the application is built first and
    // destroyed last.
    Vela::WidgetManager mManager{&mApp};
    RecordingListener mListener;
    std::vector<std::unique_ptr<Vela::Widget>> mOwned;

    ControlTest() { mManager.SetSize(800, 600); }
    void TearDown() override
    {
        // The manager lets go of the widgets before they are deleted, so it is not left with
        // dangling pointers. TearDown also runs before the members of derived fixtures are
        // destroyed, so fonts and call logs kept there still exist while the widgets go.
        mManager.RemoveAllWidgets();
        mOwned.clear();
    }

    template <typename W> W* Add(W* widget, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        // Takes ownership at once, so the widget must come from new and be added only once. It
        // gets its rectangle before it joins the manager.
        mOwned.emplace_back(widget);
        widget->Resize(x, y, width, height);
        mManager.AddWidget(widget);
        return widget;
    }
    void Updates(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            mManager.UpdateFrame();
    }
    // Press and release share one point and one code. A test that drags or releases elsewhere
    // calls the manager directly.
    void Click(int32_t x, int32_t y, int32_t clickCode = 1)
    {
        mManager.MouseDown(x, y, clickCode);
        mManager.MouseUp(x, y, clickCode);
    }
};
