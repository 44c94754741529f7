/*
 * Checks how a message box is answered when there may be no display. MessageBoxA goes either to
 * the headless box, which prints to stderr, records the call and picks an answer, or to a
 * registered backend. The environment decides between them, so the fixture saves two variables and
 * restores them afterwards. It also resets the shared headless box around each test, which the
 * recorded counts rely on.
 */
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/MessageBoxBackend.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// Answers IDNO where the headless box answers IDYES to the same buttons, so the return value alone
// tells which of the two was used.
class RecordingBackend : public MessageBoxBackend
{
public:
    int Show(HWND, const char*, const char*, UINT) override
    {
        ++shown;
        return IDNO;
    }
    int shown = 0;
};

// Puts an environment variable back as it was.
class SavedVariable
{
public:
    explicit SavedVariable(const char* name) : mName(name)
    {
        const char* value = std::getenv(name);
        mWasSet = value != nullptr;
        // The text is copied because a later setenv or unsetenv may invalidate the pointer that
        // getenv returned.
        mValue = mWasSet ? value : "";
    }
    ~SavedVariable()
    {
        if (mWasSet)
        {
            setenv(mName, mValue.c_str(), 1);
        }
        else
        {
            unsetenv(mName);
        }
    }

private:
    const char* mName;
    bool mWasSet;
    std::string mValue;
};

class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { HeadlessMessageBox::Instance().Reset(); }
    void TearDown() override
    {
        HeadlessMessageBox::Instance().Reset();
        // A test registers a backend that is its own local object, so the registration must not
        // carry over to the next test.
        PlatformSetMessageBoxBackend(nullptr);
    }

    // As members these are built before SetUp and destroyed after TearDown, so the environment is
    // restored last, even when an assertion ends the test early.
    SavedVariable mHeadless{"VELA_HEADLESS"};
    SavedVariable mDisplay{"DISPLAY"};
};
} // namespace

TEST_F(MessageBoxTest, HeadlessAnswersByButtonsAndRecordsTheBox)
{
    struct Case
    {
        // The last case has no button flag at all; the button bits are then zero, which is MB_OK,
        // so icon and modality flags must not disturb the answer.
        UINT flags;
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_ICONWARNING | MB_TOPMOST | MB_SYSTEMMODAL, IDOK},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(
            MessageBoxA(nullptr, "This application requires DirectX", "You need DirectX", c.flags),
            c.answer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[You need DirectX] This application requires DirectX\n");
        EXPECT_EQ(HeadlessMessageBox::Instance().LastFlags(), c.flags);
    }
    EXPECT_EQ(HeadlessMessageBox::Instance().Count(), 4);
    EXPECT_EQ(HeadlessMessageBox::Instance().LastCaption(), "You need DirectX");
    EXPECT_EQ(HeadlessMessageBox::Instance().LastText(), "This application requires DirectX");
}

TEST_F(MessageBoxTest, AConfiguredAnswerHoldsUntilReset)
{
    HeadlessMessageBox::Instance().SetAnswer(IDNO);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Keep it?", nullptr, MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Again?", "Q", MB_YESNO), IDNO);
    HeadlessMessageBox::Instance().SetAnswer(IDRETRY);
    EXPECT_EQ(MessageBoxA(nullptr, "Connection", "Connection Failed", MB_RETRYCANCEL), IDRETRY);
    // Zero withdraws the configured answer, and the same box that just gave IDRETRY falls back to
    // IDCANCEL.
    HeadlessMessageBox::Instance().SetAnswer(0);
    EXPECT_EQ(MessageBoxA(nullptr, "Connection", "Connection Failed", MB_RETRYCANCEL), IDCANCEL);
    const std::string output = testing::internal::GetCapturedStderr();
    // A null caption is printed as "Error", and position 0 means the output starts with the first
    // box.
    EXPECT_EQ(output.find("[Error] Keep it?\n"), 0u);
}

TEST_F(MessageBoxTest, ADisplayBackendIsUsedOnlyWhenNotHeadless)
{
    RecordingBackend backend;
    PlatformSetMessageBoxBackend(&backend);
    testing::internal::CaptureStderr();
    // The backend is already registered here, so a count of zero shows that the variable takes
    // precedence over it.
    setenv("VELA_HEADLESS", "1", 1);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO), IDYES);
    EXPECT_EQ(backend.shown, 0);

    unsetenv("VELA_HEADLESS");
    setenv("DISPLAY", ":99", 1);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO), IDNO);
    EXPECT_EQ(backend.shown, 1);
    testing::internal::GetCapturedStderr();
}
