#include "platform/window/NativePlacement.h"

#include <gtest/gtest.h>

using Platform::NativePlacement;
using Verdict = NativePlacement::Verdict;

namespace
{
constexpr NativePlacement::Frame kFrame = {1, 20};

// A window manager that puts a new window's frame where the window asked to be; moves made
// later through the display library place the client area.
POINT ShowNew(const NativePlacement& placement)
{
    const POINT asked = placement.CreatePosition();
    return {asked.x + kFrame.left, asked.y + kFrame.top};
}
} // namespace

TEST(NativePlacement, ARemadeWindowLandsWhereTheOldOneWas)
{
    POINT known = {112, 76}; // where the program believes its client area is
    NativePlacement::Frame learned;
    for (int round = 0; round < 3; ++round)
    {
        NativePlacement placement(known, true, learned);
        POINT shown = ShowNew(placement);
        const Verdict verdict = placement.Reported(shown, &kFrame, false);
        if (verdict == Verdict::PutBack)
            shown = placement.Client();
        else if (verdict == Verdict::Report)
            known = shown;
        learned = kFrame;
        EXPECT_EQ(shown.x, 112) << round;
        EXPECT_EQ(shown.y, 76) << round;
        EXPECT_EQ(known.x, 112) << round;
        EXPECT_EQ(known.y, 76) << round;
        // Put back once on the first window only; later ones ask for the right place at once.
        EXPECT_EQ(verdict, round == 0 ? Verdict::PutBack : Verdict::Ignore) << round;
    }
}

TEST(NativePlacement, OnlyTheFirstReportOfAFramedWindowIsPutBack)
{
    NativePlacement placement({100, 100}, true, kFrame);
    EXPECT_EQ(placement.Reported({100, 100}, &kFrame, false), Verdict::Ignore);
    // The user drags it: the program hears of it.
    EXPECT_EQ(placement.Reported({300, 200}, &kFrame, false), Verdict::Report);
    EXPECT_EQ(placement.Client().x, 300);
    // Full screen and back: the manager restores the frame at the old client position.
    EXPECT_EQ(placement.Reported({0, 0}, &kFrame, true), Verdict::Ignore);
    placement.PlacedAfresh({300, 200});
    EXPECT_EQ(placement.Reported({301, 220}, &kFrame, false), Verdict::PutBack);
    EXPECT_EQ(placement.Client().y, 200);
}

TEST(NativePlacement, WithoutAKnownFrameTheSystemsChoiceStands)
{
    const NativePlacement::Frame none;
    struct Case
    {
        bool framed;
        const NativePlacement::Frame* frame;
    };
    for (const Case& c : {Case{false, &none}, Case{true, &none}, Case{true, nullptr}})
    {
        NativePlacement placement({10, 10}, c.framed, kFrame);
        EXPECT_EQ(placement.CreatePosition().x, c.framed ? 9 : 10);
        EXPECT_EQ(placement.Reported({50, 60}, c.frame, false), Verdict::Report);
        EXPECT_EQ(placement.Client().y, 60);
    }
}
