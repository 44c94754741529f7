/*
 * Compares the descriptor, text table, image lists and text sizes, as the engine's own loader
 * reads them, with the tables the screens are written against. CheckDescriptor has to run first:
 * it creates mResource, and the other methods return at once without it. Differences go to Problem
 * and the number of things looked at goes up in mItems, and a method goes on after a difference
 * where the later tests still make sense. Methods leave out what another one reports: a missing
 * list entry, for example, is named by CheckImageLists and passed over by CheckTextFits.
 */
#include "tools/datagen/check/DataChecker.h"

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CEngineResource.h"
#include "tools/datagen/DataNames.h"
#include "tools/datagen/ImageLists.h"
#include "tools/datagen/TextFits.h"
#include "tools/datagen/TextTable.h"
#include "tools/datagen/check/TextInk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace DataGen
{

namespace
{

std::string SizeText(int32_t width, int32_t height)
{
    // Two int32_t values take at most 11 characters each, so with the x and the terminator 24
    // bytes are the most this needs.
    char text[32];
    std::snprintf(text, sizeof(text), "%dx%d", width, height);
    return text;
}

std::string RectText(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Four values of up to 11 characters, 7 fixed characters and the terminator come to 52 bytes
    // at most.
    char text[64];
    std::snprintf(text, sizeof(text), "(%d, %d, %dx%d)", x, y, width, height);
    return text;
}

// What differs between an entry as read and as the screens expect it.
std::string EntryProblem(const Vela::CImageListEntry& read, const ListEntry& want)
{
    // Only the first difference is returned, in the order mode, place, frames, picture; an empty
    // string means the entry agrees.
    if (read.mMode != want.mode)
        return "mode " + std::to_string(read.mMode) + ", not " + std::to_string(want.mode);
    if (read.mX != want.x || read.mY != want.y || read.mWidth != want.width ||
        read.mHeight != want.height)
        return "at " + RectText(read.mX, read.mY, read.mWidth, read.mHeight) + ", not " +
               RectText(want.x, want.y, want.width, want.height);
    // The frame count and delay of a static entry are not compared, so whatever the list holds
    // there passes.
    if (read.mMode != ImageLists::kStatic)
    {
        if (read.mFrameCount != want.frames)
            return std::to_string(read.mFrameCount) + " frames, not " + std::to_string(want.frames);
        if (read.mFrameDelay < 1)
            return "a frame delay below 1";
    }
    // Compares only whether both sides have a picture. A file name other than the expected one
    // passes here, and only the size of its picture is tested later, in CheckImageLists.
    if ((read.mImageFile[0] != '\0') != !want.file.empty())
        return want.file.empty() ? "a picture where the screen wants none" : "no picture";
    return "";
}

} // namespace

void DataChecker::CheckDescriptor()
{
    ++mItems;
    // The object stays in mResource even when the test below fails, so the later checks still run
    // on whatever it holds.
    mResource = std::make_unique<Vela::CEngineResource>(kDescriptorPath);
    const Vela::CEngineHeader& header = mResource->mHeader;
    // No size together with no product name counts as not read. A descriptor with a zero size but
    // a product name gets past this and is reported by the size test instead.
    if (header.mWidth == 0 && header.mHeight == 0 && header.mProductName[0] == '\0')
    {
        Problem(kDescriptorPath, "missing or unreadable");
        return;
    }
    if (header.mWidth != kScreenWidth || header.mHeight != kScreenHeight)
        Problem(kDescriptorPath, "a window of " + SizeText(header.mWidth, header.mHeight) +
                                     ", not " + SizeText(kScreenWidth, kScreenHeight));
    // The comparison is exact and case-sensitive. A mismatch does not end the check, so one run
    // names all the fields that differ.
    auto field = [&](const char* name, const char* read, const char* want)
    {
        if (std::strcmp(read, want) != 0)
            Problem(kDescriptorPath, std::string(name) + " \"" + read + "\", not \"" + want + "\"");
    };
    field("product name", header.mProductName, kProductName);
    field("product version", header.mProductVersion, kProductVersion);
    field("registry-key prefix", header.mRegistryPrefix, kRegistryPrefix);
    field("text table", header.mTextTableName, kTextTableName);
}

void DataChecker::CheckTextTable()
{
    if (!mResource)
        return;
    // Built from the table name as the descriptor gives it, so a wrong name there also changes the
    // file named in these problems.
    const std::string table =
        std::string(mResource->mBaseDirectory) + mResource->mHeader.mTextTableName + ".qxt";
    if (mResource->mTextTable.empty())
    {
        Problem(table, "missing, unreadable or empty");
        return;
    }
    std::set<std::string> keys;
    for (const Vela::CTextTableEntry& entry : mResource->mTextTable)
    {
        if (!keys.insert(entry.mKey).second)
            Problem(table, std::string("key \"") + entry.mKey + "\" twice (the first one counts)");
        // The text writer takes '^' for a colour change.
        if (std::strchr(entry.mText, '^') != nullptr)
            Problem(table, std::string("the text of \"") + entry.mKey + "\" holds '^'");
    }
    // Asks through GetText, as a reader of the text would, and treats a blank text the same as a
    // missing one.
    for (const GameText& text : TextTable::All())
    {
        ++mItems;
        const char* read = mResource->GetText(text.key.c_str());
        if (read == nullptr || read[0] == '\0')
            Problem(table, "no text for \"" + text.key + "\" (read by " + text.readBy + ")");
    }
    // A missing separator is passed over here, while an empty one has length 0 and is reported.
    const char* separator = mResource->GetText(TextTable::kDigitGroupKey);
    if (separator != nullptr && std::strlen(separator) != 1)
        Problem(table, "the digit-group separator \"razdel\" is not one character");
}

void DataChecker::CheckImageLists()
{
    if (!mResource)
        return;
    for (const ImageList& want : ImageLists::All())
    {
        ++mItems;
        const std::string file = std::string(mResource->mBaseDirectory) + want.name + ".qxi";
        int32_t count = 0;
        // This first load only tells an unreadable file from a readable one; the count it fills in
        // is not used.
        if (mResource->LoadImageList(want.name.c_str(), &count) == nullptr)
        {
            Problem(file, "missing or unreadable (read by " + want.readBy + ")");
            continue;
        }
        // Loaded as the screens load it: every picture through the image loader.
        auto list = std::make_unique<Vela::CEngineImageBase>(mResource.get(), mApp);
        list->Load(want.name.c_str());
        std::set<std::string> names;
        // Walks the entries the file really has, including those no screen asks for, so doubles
        // and broken pictures are found among them too.
        for (int32_t slot = 0; slot < list->mCount; ++slot)
        {
            const Vela::CImageListEntry& entry = list->mEntries[slot];
            if (!names.insert(entry.mName).second)
                Problem(file,
                        std::string("entry \"") + entry.mName + "\" twice (the first one counts)");
            if (entry.mImageFile[0] != '\0' && list->mImages[slot] == nullptr)
                Problem(file + " " + entry.mName,
                        std::string("picture ") + entry.mImageFile + " missing or unreadable");
        }
        // Now the other direction: each entry the screens want is looked up in the loaded list.
        for (const ListEntry& e : want.entries)
        {
            ++mItems;
            const std::string item = file + " " + e.name;
            const int32_t slot = list->FindEntry(e.name.c_str());
            if (slot < 0)
            {
                Problem(item, "missing (read by " + e.readBy + ")");
                continue;
            }
            const std::string problem = EntryProblem(list->mEntries[slot], e);
            if (!problem.empty())
            {
                // The picture is measured only for an entry that agrees, so one wrong size in the
                // list does not bring a second problem about its picture.
                Problem(item, problem);
                continue;
            }
            // Null means either that the entry rightly has no picture or that the loop over the
            // slots has already reported it.
            Vela::MemoryImage* image = list->mImages[slot];
            if (image == nullptr)
                continue;
            // Frames are stacked downwards: a 32x32 entry with 4 frames needs a picture of 32x128.
            // A static entry counts as one frame whatever e.frames says.
            const int32_t frames = e.mode == ImageLists::kStatic ? 1 : e.frames;
            if (image->GetWidth() != e.width || image->GetHeight() != e.height * frames)
                Problem(item, "picture of " + SizeText(image->GetWidth(), image->GetHeight()) +
                                  ", not " + SizeText(e.width, e.height * frames) +
                                  (frames > 1 ? " (" + std::to_string(frames) + " frames)" : ""));
            else if (e.kind == PictureKind::kCursor)
            {
                // Every frame of a cursor points where the game puts the mouse.
                const uint32_t* bits = image->GetBits();
                // Reached only when the picture's size matched, which keeps the offsets inside it.
                // With 32x32 frames, frame 2 starts at pixel 2 * 32 * 32 = 2048.
                for (int32_t f = 0; f < frames && bits != nullptr; ++f)
                {
                    const std::string tip =
                        CursorTipProblem(bits + f * e.height * e.width, e.width, e.width, e.height);
                    if (!tip.empty())
                        Problem(item + " frame " + std::to_string(f), tip);
                }
            }
        }
        // Entries and pictures are reached through list above, so the release has to follow the
        // last use of them.
        list->ReleaseAll();
    }
}

void DataChecker::CheckTextFits()
{
    if (!mResource)
        return;
    Vela::ResourceManager* resources = mApp->mResourceManager;
    auto lookup = [this](const std::string& key) { return mResource->GetText(key.c_str()); };
    for (const TextFit& fit : TextFits::All())
    {
        // A copy, because the list entry and the dialog title below may replace or shrink it.
        ImageLists::Box box = fit.box;
        std::string where = fit.list.empty() ? "text" : fit.list + " " + fit.entry;
        if (!fit.list.empty())
        {
            int32_t count = 0;
            const Vela::CImageListEntry* entries =
                mResource->LoadImageList(fit.list.c_str(), &count);
            const Vela::CImageListEntry* entry = nullptr;
            // Stops at the first entry with the name. A list that did not load gives no rounds at
            // all and leaves entry null.
            for (int32_t i = 0; entries != nullptr && i < count && entry == nullptr; ++i)
            {
                if (fit.entry == entries[i].mName)
                    entry = &entries[i];
            }
            // A missing entry is the image lists' problem.
            if (entry == nullptr)
                continue;
            // Cells lie side by side and a text gets just one of them: an entry 300 wide with 3
            // cells leaves 100. fit.cells must not be 0.
            box = {entry->mX, entry->mY, entry->mWidth / fit.cells, entry->mHeight};
        }
        Vela::Font* font = nullptr;
        try
        {
            font = resources->GetFontThrow(fit.font);
        }
        catch (const Vela::ResourceManagerException&)
        {
            continue; // the manifest's problem
        }
        // A negative titleSpace marks a text with no title line to allow for.
        if (fit.titleSpace >= 0)
        {
            // Below the dialog's title line, as the dialog writes its message.
            Vela::Font* title = FontOrNull("FONT_GENERAL_BLACK");
            if (title == nullptr)
                continue;
            const int32_t top = TextFits::kDialogTitleTop + title->GetHeight() + fit.titleSpace;
            // The height must shrink before box.y moves, as the cut is measured from the old y. A
            // box at y 100, 200 high, with top at 140 becomes 160 high and still ends at 300.
            box.height -= top - box.y;
            box.y = top;
        }
        const int32_t width = box.width - fit.margin;
        int32_t spacing = fit.spacing;
        // This value stands for a spacing known only once the font is loaded: a FONT_STAT_TEXT 20
        // high gives 16.
        if (spacing == TextFits::kStatTextLess4)
        {
            try
            {
                spacing = resources->GetFontThrow("FONT_STAT_TEXT")->GetHeight() - 4;
            }
            catch (const Vela::ResourceManagerException&)
            {
                continue;
            }
        }
        for (const std::string& sample : fit.samples)
        {
            // One sample can expand into several texts; each is counted and measured by itself.
            for (const std::string& text : TextFits::Expand(sample, lookup))
            {
                ++mItems;
                const std::string item = where + " in " + fit.font;
                if (fit.kind == TextFitKind::kWrapped)
                {
                    Vela::Graphics g;
                    g.SetFont(font);
                    int32_t widest = 0;
                    const int32_t height = g.GetWordWrappedHeight(width, text, spacing, &widest);
                    // Both directions must fit, since a text can be low enough and still have a
                    // line that is too wide. An exact fit passes.
                    if (height > box.height || widest > width)
                        Problem(item, "\"" + text + "\" takes " + SizeText(widest, height) +
                                          ", more than " + SizeText(width, box.height));
                    continue;
                }
                int32_t used = 0;
                if (fit.kind == TextFitKind::kLetters)
                {
                    // Each letter takes its own width plus 4, the last one included: three letters
                    // 10 wide use 42.
                    for (char c : text)
                        used += font->CharWidth(c) + 4;
                }
                else
                    used = font->StringWidth(text);
                if (used > width)
                    Problem(item, "\"" + text + "\" is " + std::to_string(used) +
                                      " wide, more than " + std::to_string(width));
            }
        }
    }
}

void DataChecker::CheckLevelTexts(const std::string& item, const char* nameKey, const char* tipKey)
{
    // An empty table is already one problem in CheckTextTable; going on would repeat it for each
    // level.
    if (!mResource || mResource->mTextTable.empty())
        return;
    // Only an absent key is reported here, so a text that is present but empty passes.
    if (mResource->GetText(nameKey) == nullptr)
        Problem(item, std::string("no text for its level name \"") + nameKey + "\"");
    if (mResource->GetText(tipKey) == nullptr)
        Problem(item, std::string("no text for its tip \"") + tipKey + "\"");
    // Looks in the table of expected entries, not in the loaded file; whether the file has the
    // entry and its picture is for CheckImageLists to find.
    const ImageList* game = ImageLists::Find("game");
    if (game != nullptr && game->Find(tipKey) == nullptr)
        Problem(item, std::string("no picture for its tip \"") + tipKey + "\" in the list game");
}

// The level result screen writes the level score a quarter of the big
// font's height below the top of its label: the figures must clear it.
void DataChecker::CheckStackedTexts()
{
    if (!mResource)
        return;
    const char* label = mResource->GetText("lev_score");
    if (label == nullptr)
        return; // the text table's problem
    Vela::Font* small = nullptr;
    Vela::Font* big = nullptr;
    try
    {
        small = mApp->mResourceManager->GetFontThrow("FONT_STAT_WHITE");
        big = mApp->mResourceManager->GetFontThrow("FONT_STAT_SCORES_BIG");
    }
    catch (const Vela::ResourceManagerException&)
    {
        return; // the manifest's problem
    }
    ++mItems;
    // Both texts are laid out by the same call with only the font and top row differing, so their
    // rows can be compared directly.
    const auto written = [this](Vela::Font* font, const std::string& text, int32_t top)
    {
        const int32_t width = font->StringWidth(text) + 8;
        return TextInk::Wrapped(mApp, font, text, 0, top, width, font->GetHeight() * 2, -1, -1);
    };
    const InkBox labelInk = written(small, label, 0);
    // With a big font 40 high the figures are laid out from row 10, well inside the label's line,
    // which is why inked rows are compared and not font heights.
    const InkBox scoreInk = written(big, "99,999,999", big->GetHeight() / 4);
    // A shared row counts as touching: with a label reaching down to row 14, the figures may begin
    // at row 15 at the earliest.
    if (labelInk.bottom >= scoreInk.top)
        Problem("nextlev lev_score",
                "the level score's figures (from row " + std::to_string(scoreInk.top) +
                    ") run into its label (down to row " + std::to_string(labelInk.bottom) + ")");
}

} // namespace DataGen
