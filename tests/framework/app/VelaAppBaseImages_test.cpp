/*
 * Checks that GetSharedImage loads a file once and returns the same image when path and variant
 * differ only in case, and that a failed load is remembered too. The picture is first written as a
 * PNG to a temporary folder.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Vela;

TEST(AppImages, FilesLoadOnceForNamesThatDifferOnlyInCase)
{
    TempFolder folder;
    ImageLib::Image picture;
    ASSERT_TRUE(picture.Create(3, 2));
    // The top byte, alpha, is neither 00 nor FF, so a load that dropped alpha or multiplied it
    // into the colours would change the value.
    picture.GetBits()[0] = 0x80102030;
    ASSERT_TRUE(ImageLib::WritePNGImage(folder / "pic.png", &picture));

    VelaAppBase app;
    bool isNew = false;
    SharedImageRef first = app.GetSharedImage(folder / "pic.png", "v", &isNew);
    EXPECT_TRUE(isNew);
    auto* image = dynamic_cast<MemoryImage*>(static_cast<Image*>(first));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetBits()[0], 0x80102030u);

    SharedImageRef again = app.GetSharedImage(folder / "PIC.PNG", "V", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(static_cast<Image*>(again), image);

    // A file that does not load leaves a record without image, found again.
    SharedImageRef missing = app.GetSharedImage(folder / "none.png", "", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(static_cast<Image*>(missing), nullptr);
    app.GetSharedImage(folder / "none.png", "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(app.GetImage(folder / "none.png"), nullptr);
}
