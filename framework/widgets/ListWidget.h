#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

class Font;
class Image;
class ListListener;
class ScrollbarWidget;

// A vertical list of text lines: the line under the pointer is hilited, one
// line can be selected, and an optional scrollbar scrolls it. Lists chained
// through their parent and child links are the columns of one table and share
// hilite, selection, scrolling, line insertion and removal, and sorting.
class ListWidget : public Widget, public ScrollListener
{
public:
    int32_t mId;
    Font* mFont;                           // not owned
    ScrollbarWidget* mScrollbar = nullptr; // not owned; placed and linked by the owner
    // 0 left, 1 centred, anything else right-aligned.
    int32_t mJustify = 0;
    std::vector<std::string> mLines;
    // Kept for the owner; lines are drawn white or in the colourize colour.
    std::vector<Color> mLineColors;
    // The first visible line, fractional when scrolled by value.
    double mPosition = 0;
    // How many lines fit.
    double mPageSize = 0;
    int32_t mHiliteIdx = -1;
    int32_t mSelectIdx = -1;
    ListListener* mListListener;
    ListWidget* mParentList = nullptr;
    ListWidget* mChildList = nullptr;
    // In sort keys the child's key comes before this list's.
    bool mSortFromChild = false;
    bool mDrawOutline = true;
    // Sort keys are padded with leading '0' characters to this length.
    int32_t mMaxNumericPlaces = 0;
    // -1: the font's height at the time of use.
    int32_t mItemHeight;
    bool mDrawSelectWhenHilited = false;
    bool mDoFingerWhenHilited = true;
    Image* mHiliteImage;
    Image* mSelectImage;
    Color mColorizeColor = Color(255, 255, 255, 255);
    bool mColorize = false;

    ListWidget(int32_t id, Font* font, Image* hiliteImage, Image* selectImage,
               ListListener* listener);
    ~ListWidget() override;

    virtual std::string GetSortKey(int32_t index);
    virtual void Sort(bool ascending);
    virtual std::string GetStringAt(int32_t index);
    virtual int32_t AddLine(const std::string& line, bool sorted);
    virtual void SetStringAt(int32_t index, const std::string& line);
    virtual int32_t GetLineCount();
    // Case-sensitive; -1 when absent.
    virtual int32_t GetLineIndex(const std::string& line);
    virtual void SetLineColorByText(const std::string& line, const Color& color);
    virtual void RemoveLine(int32_t index);
    virtual void RemoveAll();
    virtual int32_t GetOptimalWidth();
    virtual int32_t GetOptimalHeight();
    virtual void SetSelect(int32_t index);

    void SetHilite(int32_t index, bool notify);

    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void ZOrderChanged() override;
    void Resize(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void MouseLeave() override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override;
    void MouseWheel(int32_t delta) override;

    void ScrollPosition(int32_t id, double position) override;

private:
    // Every list of the chain, from its root down the child links.
    std::vector<ListWidget*> GetChain();
    int32_t GetRowHeight() const;
    void UpdateScrollbarMax();
};

} // namespace Vela
