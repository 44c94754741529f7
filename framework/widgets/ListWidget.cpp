/*
 * Draws rows of text and turns pointer, wheel and scrollbar input into row numbers and listener
 * calls. Adding, removing, sorting, selecting and hiliting walk GetChain, so a row keeps the same
 * index in each column of a linked table. MouseMove converts y to a row and stores it in
 * mHiliteIdx, which MouseDown then reports and Draw paints. The scrollbar is given the line count
 * as its maximum and the page size from Resize; its value comes back through ScrollPosition as
 * mPosition, which MouseMove and Draw must apply in the same way.
 */
#include "framework/widgets/ListWidget.h"

#include "framework/app/CursorType.h"
#include "framework/app/VelaAppBase.h"
#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/ScrollbarWidget.h"

#include <algorithm>
#include <cctype>

namespace Vela
{

namespace
{

constexpr int32_t kMargin = 4;
constexpr int32_t kWheelStep = 5;

enum ListColor
{
    ColorFrame = 1,
    ColorNewLine = 2,
};

// Does nothing while gVelaApp is null, so a list can handle the pointer without an app object.
void SetCursorType(int32_t type)
{
    if (gVelaApp != nullptr)
        gVelaApp->SetCursorType(type);
}

// Orders lines for AddLine; only the sign of the result counts, and a prefix sorts first, so "app"
// comes before "Apple". The casts matter: std::tolower has undefined behaviour for the negative
// values that a signed char gives for bytes above 127.
int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
    {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Byte order over the shorter length; a prefix sorts first.
int CompareKeys(const std::string& a, const std::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
    {
        const int ca = static_cast<unsigned char>(a[i]);
        const int cb = static_cast<unsigned char>(b[i]);
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

// The row height is taken from the font here, so assigning mFont later leaves it unchanged unless
// mItemHeight is set to -1. With no font it starts as -1 and GetRowHeight yields 0.
ListWidget::ListWidget(int32_t id, Font* font, Image* hiliteImage, Image* selectImage,
                       ListListener* listener)
    : mId(id), mFont(font), mListListener(listener),
      mItemHeight(font != nullptr ? font->GetHeight() : -1), mHiliteImage(hiliteImage),
      mSelectImage(selectImage)
{
    mColors = {Color(255, 255, 255), Color(255, 255, 255), Color(0, 0, 0),
               Color(0, 192, 0),     Color(0, 0, 128),     Color(255, 255, 255)};
}

ListWidget::~ListWidget() = default;

// Climbs to the root first, then collects downwards, so whichever column is asked gives the same
// order. Both links must agree: a list whose parent does not name it as mChildList is not in its
// own result, and chain-wide edits would pass it by.
std::vector<ListWidget*> ListWidget::GetChain()
{
    // A chain linked into a loop by mistake is walked once.
    std::vector<ListWidget*> chain{this};
    ListWidget* root = this;
    while (root->mParentList != nullptr &&
           std::find(chain.begin(), chain.end(), root->mParentList) == chain.end())
    {
        root = root->mParentList;
        chain.push_back(root);
    }
    chain.clear();
    for (ListWidget* list = root; list != nullptr; list = list->mChildList)
    {
        if (std::find(chain.begin(), chain.end(), list) != chain.end())
            break;
        chain.push_back(list);
    }
    return chain;
}

int32_t ListWidget::GetRowHeight() const
{
    if (mItemHeight != -1)
        return mItemHeight;
    return mFont != nullptr ? mFont->GetHeight() : 0;
}

void ListWidget::UpdateScrollbarMax()
{
    if (mScrollbar != nullptr)
        mScrollbar->SetMaxValue(static_cast<double>(mLines.size()));
}

// Padding makes numbers compare correctly as text: with mMaxNumericPlaces at 3, "7" and "12"
// become "007" and "012". Longer strings are left whole. The keys of the lists below are joined on
// without a separator, so equal key lengths are needed for the columns to compare one after the
// other.
std::string ListWidget::GetSortKey(int32_t index)
{
    std::string key = GetStringAt(index);
    if (static_cast<int32_t>(key.size()) < mMaxNumericPlaces)
        key.insert(0, mMaxNumericPlaces - key.size(), '0');
    if (mChildList == nullptr)
        return key;
    if (mSortFromChild)
        return mChildList->GetSortKey(index) + key;
    return key + mChildList->GetSortKey(index);
}

// Sorts row numbers by key, then applies that order to the whole chain. Keys come from this list
// and those below it, so calling it on a lower column ignores the columns above. Comparison is by
// byte, unlike AddLine's: "Zoe" goes before "adam". Equal keys are not swapped, so their rows keep
// their order.
void ListWidget::Sort(bool ascending)
{
    const int32_t count = static_cast<int32_t>(mLines.size());
    std::vector<std::string> keys;
    std::vector<int32_t> order;
    for (int32_t i = 0; i < count; ++i)
    {
        keys.push_back(GetSortKey(i));
        order.push_back(i);
    }
    for (int32_t pass = count - 1; pass > 0; --pass)
        for (int32_t i = 0; i < pass; ++i)
        {
            const int compare = CompareKeys(keys[i], keys[i + 1]);
            if (ascending ? compare > 0 : compare < 0)
            {
                std::swap(keys[i], keys[i + 1]);
                std::swap(order[i], order[i + 1]);
            }
        }

    // Each column is rebuilt from the same order, for example {2, 0, 1} puts old row 2 first. The
    // order holds only this list's row numbers, so the columns need equal line counts to keep
    // their rows. mHiliteIdx and mSelectIdx stay as positions and do not follow a line.
    for (ListWidget* list : GetChain())
    {
        std::vector<std::string> lines;
        std::vector<Color> colors;
        for (int32_t from : order)
        {
            if (from < static_cast<int32_t>(list->mLines.size()))
                lines.push_back(list->mLines[from]);
            if (from < static_cast<int32_t>(list->mLineColors.size()))
                colors.push_back(list->mLineColors[from]);
        }
        list->mLines.swap(lines);
        list->mLineColors.swap(colors);
        list->Invalidate();
    }
}

std::string ListWidget::GetStringAt(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(mLines.size()))
        return std::string();
    return mLines[index];
}

// Returns the row used. With sorted set, the line goes before the first one that is greater,
// ignoring case, so it lands after equal lines: "Banana" goes to row 1 of "apple", "Cherry". This
// relies on the lines already being in that order; otherwise the first greater line still decides.
int32_t ListWidget::AddLine(const std::string& line, bool sorted)
{
    int32_t at = static_cast<int32_t>(mLines.size());
    if (sorted)
    {
        for (int32_t i = 0; i < static_cast<int32_t>(mLines.size()); ++i)
            if (CompareNoCase(mLines[i], line) > 0)
            {
                at = i;
                break;
            }
    }
    const Color newColor = GetColor(ColorNewLine);
    for (ListWidget* list : GetChain())
    {
        // The other columns get "-" as a placeholder to keep rows aligned; the owner fills it in
        // with SetStringAt at the returned index. The row is capped at each vector's size so that
        // insertion into a shorter column stays in range.
        const std::string& text = list == this ? line : std::string("-");
        const int32_t lineAt = std::min(at, static_cast<int32_t>(list->mLines.size()));
        list->mLines.insert(list->mLines.begin() + lineAt, text);
        const int32_t colorAt = std::min(at, static_cast<int32_t>(list->mLineColors.size()));
        list->mLineColors.insert(list->mLineColors.begin() + colorAt, newColor);
        list->Invalidate();
    }
    // Only the scrollbar of the list that was called is updated, not those of other columns.
    UpdateScrollbarMax();
    return at;
}

void ListWidget::SetStringAt(int32_t index, const std::string& line)
{
    if (index < 0 || index >= static_cast<int32_t>(mLines.size()))
        return;
    mLines[index] = line;
    Invalidate();
}

int32_t ListWidget::GetLineCount()
{
    return static_cast<int32_t>(mLines.size());
}

int32_t ListWidget::GetLineIndex(const std::string& line)
{
    const auto found = std::find(mLines.begin(), mLines.end(), line);
    return found == mLines.end() ? -1 : static_cast<int32_t>(found - mLines.begin());
}

// The text is looked up in this column only, and the first exact match decides the row coloured
// across the chain.
void ListWidget::SetLineColorByText(const std::string& line, const Color& color)
{
    const int32_t index = GetLineIndex(line);
    if (index == -1)
        return;
    for (ListWidget* list : GetChain())
    {
        if (index < static_cast<int32_t>(list->mLineColors.size()))
            list->mLineColors[index] = color;
        list->Invalidate();
    }
}

// Passing -1 is allowed, so the result of GetLineIndex can be given directly. Other bad indexes
// are stopped by the range checks, made for each list because column lengths may differ.
void ListWidget::RemoveLine(int32_t index)
{
    if (index != -1)
    {
        for (ListWidget* list : GetChain())
        {
            if (index >= 0 && index < static_cast<int32_t>(list->mLines.size()))
                list->mLines.erase(list->mLines.begin() + index);
            if (index >= 0 && index < static_cast<int32_t>(list->mLineColors.size()))
                list->mLineColors.erase(list->mLineColors.begin() + index);
            list->Invalidate();
        }
    }
    UpdateScrollbarMax();
}

void ListWidget::RemoveAll()
{
    for (ListWidget* list : GetChain())
    {
        list->mLines.clear();
        list->mLineColors.clear();
        // Set directly instead of through SetHilite, so listeners get no ListHiliteChanged call.
        list->mHiliteIdx = -1;
        list->mSelectIdx = -1;
        list->Invalidate();
    }
    UpdateScrollbarMax();
}

int32_t ListWidget::GetOptimalWidth()
{
    int32_t widest = 0;
    if (mFont != nullptr)
        for (const std::string& line : mLines)
            widest = std::max(widest, mFont->StringWidth(line));
    return widest + 16;
}

// The 8 matches what Resize subtracts: ten rows of 20 give 208, and resizing to 208 gives a page
// size of exactly 10.
int32_t ListWidget::GetOptimalHeight()
{
    return GetRowHeight() * static_cast<int32_t>(mLines.size()) + 8;
}

// The index is not checked; one that matches no row, such as -1, simply leaves nothing selected
// when drawn.
void ListWidget::SetSelect(int32_t index)
{
    for (ListWidget* list : GetChain())
    {
        list->mSelectIdx = index;
        list->Invalidate();
    }
}

// Changes this list only and does not repaint, so callers walk the chain and invalidate. The new
// index is stored before the listener is called, so a listener reading mHiliteIdx sees the new
// value.
void ListWidget::SetHilite(int32_t index, bool notify)
{
    const int32_t old = mHiliteIdx;
    mHiliteIdx = index;
    if (index != old && notify && mListListener != nullptr)
        mListListener->ListHiliteChanged(mId, old, index);
}

void ListWidget::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mListListener != nullptr)
        mListListener->ListClosed(mId);
}

void ListWidget::ZOrderChanged()
{
    // The columns and the scrollbar stay on top of the list they belong to.
    if (mParent == nullptr)
        return;
    if (mChildList != nullptr)
        mParent->PutInFront(mChildList, this);
    if (mScrollbar != nullptr)
        mParent->PutInFront(mScrollbar, this);
}

// The page size keeps its fraction: a height of 118 with rows of 20 gives 5.5 lines. SetPageSize
// may clamp the scrollbar's value and report a new position to its listener during this call.
void ListWidget::Resize(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Widget::Resize(x, y, width, height);
    const int32_t rowHeight = GetRowHeight();
    // Without a row height nothing scrolls: one page holds everything.
    if (rowHeight > 0 && rowHeight + 8 < height)
        mPageSize = static_cast<double>(height - 8) / rowHeight;
    else
        mPageSize = 1;
    if (mScrollbar != nullptr)
        mScrollbar->SetPageSize(mPageSize);
}

// Passes the position to the lists below but not to those above, so the scrollbar must report to
// the root for all columns to scroll together.
void ListWidget::ScrollPosition(int32_t id, double position)
{
    if (mChildList != nullptr)
        mChildList->ScrollPosition(id, position);
    mPosition = position;
    Invalidate();
}

void ListWidget::MouseWheel(int32_t delta)
{
    if (mScrollbar == nullptr || delta == 0)
        return;
    // A positive delta scrolls towards the first line, and its size is ignored. SetValue keeps the
    // result in range and reports it.
    mScrollbar->SetValue(mScrollbar->mValue + (delta > 0 ? -kWheelStep : kWheelStep));
}

// Inverts the row placement in Draw: with rows of 20 and mPosition 2.5, y 24 gives 20 / 20 + 2.5 =
// 3.5, so row 3, which is drawn from y 14 to 34. Below the last line there is no row and the
// hilite is cleared.
void ListWidget::MouseMove(int32_t /*x*/, int32_t y)
{
    const int32_t rowHeight = GetRowHeight();
    int32_t line = -1;
    if (rowHeight > 0)
    {
        // The top margin counts as the first visible line.
        line = static_cast<int32_t>(static_cast<double>(y - kMargin) / rowHeight + mPosition);
        if (line < 0 || line >= static_cast<int32_t>(mLines.size()))
            line = -1;
    }
    // Stops here while the pointer stays on one row, which avoids repainting the chain for each
    // movement.
    if (line == mHiliteIdx)
        return;
    for (ListWidget* list : GetChain())
    {
        list->SetHilite(line, true);
        list->Invalidate();
    }
    SetCursorType(mHiliteIdx != -1 && mDoFingerWhenHilited ? CursorType::Hand : CursorType::Arrow);
}

void ListWidget::MouseLeave()
{
    for (ListWidget* list : GetChain())
    {
        list->SetHilite(-1, true);
        list->Invalidate();
    }
    SetCursorType(CursorType::Arrow);
}

// Reports the hilited row instead of working one out from y, so it depends on an earlier
// MouseMove. Only the clicked column's listener is called, and mId tells it which column that was.
void ListWidget::MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t clickCode)
{
    if (mHiliteIdx != -1 && mListListener != nullptr)
        mListListener->ListClicked(mId, mHiliteIdx, clickCode);
}

void ListWidget::Draw(Graphics* g)
{
    // The clip and font are set on a copy, while row images and the outline are drawn through g
    // and so may cover the margins.
    Graphics textGraphics(*g);
    textGraphics.ClipRect(kMargin, kMargin, mWidth - 2 * kMargin, mHeight - 2 * kMargin);
    textGraphics.SetFont(mFont);

    const int32_t count = static_cast<int32_t>(mLines.size());
    const int32_t first = static_cast<int32_t>(mPosition);
    // One row beyond the page covers a partly visible last line: position 2.6 with a page of 5.5
    // reaches 8.1, so row 8 is needed. An empty list gives -1 and the loop does not run.
    const int32_t last = std::min(static_cast<int32_t>(mPageSize) + first + 1, count - 1);
    const int32_t fontHeight = mFont != nullptr ? mFont->GetHeight() : 0;
    const int32_t rowHeight = GetRowHeight();
    // Centres text in a row taller than the font: a row of 30 with a font height of 20 moves it
    // down by 5.
    const int32_t textOffset = mItemHeight == -1 ? 0 : (mItemHeight - fontHeight) / 2;
    const int32_t ascent = mFont != nullptr ? mFont->GetAscent() : 0;

    if (mColorize)
        g->SetColorizeImages(true);
    for (int32_t i = std::max(first, 0); i <= last; ++i)
    {
        // A fractional position puts the first row partly above the top: row 2 at position 2.5
        // with rows of 20 starts at y -6.
        const int32_t y = static_cast<int32_t>((i - mPosition) * rowHeight) + kMargin;
        const bool hilited = i == mHiliteIdx;
        if (mSelectImage != nullptr && (i == mSelectIdx || (hilited && mDrawSelectWhenHilited)))
        {
            if (mColorize)
                g->SetColor(mColorizeColor);
            g->DrawImage(mSelectImage, 0, y);
        }
        // Drawn after the selection image, so it lies on top when a row has both.
        if (mHiliteImage != nullptr && hilited)
        {
            if (mColorize)
                g->SetColor(mColorizeColor);
            g->DrawImage(mHiliteImage, 0, y);
        }

        textGraphics.SetColor(mColorize ? mColorizeColor : Color(255, 255, 255, 255));
        const int32_t textWidth = mFont != nullptr ? mFont->StringWidth(mLines[i]) : 0;
        // For a width of 200 and text 60 wide, x is 4 on the left, 70 centred and 136 on the
        // right.
        int32_t x = kMargin;
        if (mJustify == 1)
            x = (mWidth - textWidth) / 2;
        else if (mJustify != 0)
            x = mWidth - textWidth - kMargin;
        textGraphics.DrawString(mLines[i], x, y + ascent + textOffset);
    }
    if (mColorize)
        g->SetColorizeImages(false);

    if (mDrawOutline)
    {
        g->SetColor(GetColor(ColorFrame));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Vela
