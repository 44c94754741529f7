/*
 * Follows score popups and the fading level title from their start until they are gone, update by
 * update. A popup list has a fixed number of slots, takes a free one for each spawn and frees it
 * when its number has faded. The words of the second line come from the texts the play fixture
 * writes. Both parts count updates and not time, so the tests can state the exact update of each
 * change.
 */
#include "game/play/CFadingText.h"
#include "game/play/CScorePopupList.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class Popups : public PlayScreenTest
{
protected:
    // The global only borrows the game; the base fixture deletes it.
    Popups() { CurrentGame = &MakeGame(); }
    CScorePopupList mList;
};

TEST_F(Popups, ANumberRisesAndFadesForAHundredAndTwentyEightUpdates)
{
    mList.SpawnAt(150, 0, CScorePopupList::kPlainPoints, 300, 200, 4);
    const CScorePopupList::Entry& entry = mList.mEntries[0];
    ASSERT_TRUE(entry.active);
    EXPECT_EQ(entry.x, 240) << "centred 15 pixels right of the point in 150";
    EXPECT_EQ(entry.first, "150");
    EXPECT_TRUE(entry.second.empty());

    // Spawned on an odd count: it rises first on the next even one.
    int32_t count = 1;
    mList.Update(count++);
    EXPECT_EQ(entry.y, 200);
    EXPECT_EQ(entry.alpha, 253);
    mList.Update(count++);
    EXPECT_EQ(entry.y, 198);
    int32_t updates = 2;
    while (entry.active && updates < 500)
    {
        mList.Update(count++);
        ++updates;
    }
    // The alpha starts at 255 and loses 2 an update: 1 is left after 127, and the 128th ends the
    // popup.
    EXPECT_EQ(updates, 128);
    // Counts 1 to 128 hold 64 even ones, but the last ends the popup without moving it, which
    // leaves 63 rises of 2 pixels.
    EXPECT_EQ(entry.y, 200 - 2 * 63);
}

TEST_F(Popups, TheSecondLineNamesTheComboTheChainOrTheBonus)
{
    struct Case
    {
        int8_t kind;
        int32_t count;
        const char* second;
    };
    // A combo shows one more than its count and a chain the count itself; a combo count of 0
    // leaves the line empty.
    const Case cases[] = {{0, 0, ""},          {0, 1, "Combo 2"}, {0, 4, "Combo 5"},
                          {2, 3, "Chain x 3"}, {3, 0, "Bonus!"},  {3, 7, "Bonus!"}};
    for (const Case& c : cases)
    {
        CScorePopupList list;
        list.SpawnAt(100, c.count, c.kind, 0, 0, 1);
        EXPECT_EQ(list.mEntries[0].second, c.second);
    }

    CBird bird;
    bird.x = 10.7f;
    bird.y = 20.2f;
    bird.color = 6;
    mList.SpawnAtBird(0, 3, CScorePopupList::kBonus, &bird);
    EXPECT_EQ(mList.CountActive(), 0) << "no points, no popup";
    mList.SpawnAtBird(100, 0, CScorePopupList::kPlainPoints, nullptr);
    EXPECT_EQ(mList.CountActive(), 0);
    for (int32_t i = 0; i < 31; ++i)
        mList.SpawnAtBird(100, 0, CScorePopupList::kPlainPoints, &bird);
    EXPECT_EQ(mList.CountActive(), 30) << "the 31st is not shown";
    // The bird's 10.7 is cut to 10 before the number is centred: 10 + 15 - 75 = -50.
    EXPECT_EQ(mList.mEntries[29].x, 10 - 60);
    EXPECT_EQ(mList.mEntries[29].colour, 6);
}

TEST_F(Popups, TheFadingTextFadesInHoldsAndFadesOutOverItsDuration)
{
    const int32_t area[4] = {0, 800, 0, 600};
    CFadingText text;
    text.Set(area, "Stage 1-1", "Clover Lane", true, 500);
    EXPECT_EQ(text.mFadeSpan, 250);
    int32_t peakAt = -1;
    int32_t goneAt = -1;
    int32_t updates = 0;
    while (text.IsShowing())
    {
        text.Update();
        ++updates;
        if (text.mAlpha == 256 && peakAt < 0)
            peakAt = updates;
        if (updates == 249)
        {
            EXPECT_EQ(text.mAlpha, 256) << "held until half way";
        }
        if (updates > 250 && text.mAlpha == 0 && goneAt < 0)
            goneAt = updates;
    }
    // The alpha moves by 2 an update, so 0 to 256 takes 128. The way down starts with update 250
    // and ends with 250 + 127 = 377; the text then counts as showing, unseen, until 500.
    EXPECT_EQ(peakAt, 128);
    EXPECT_EQ(goneAt, 377);
    EXPECT_EQ(updates, 500);

    text.Set(area, "a", "b", false, 100);
    for (int32_t i = 0; i < 100; ++i)
    {
        text.Update();
        EXPECT_EQ(text.mAlpha, 0) << "without halving it never shows";
    }
}

} // namespace
