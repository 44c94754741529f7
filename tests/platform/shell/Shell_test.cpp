/*
 * Checks which addresses ShellExecuteA accepts: web and mail addresses under the operation "open"
 * or none, but no file paths, scripts or options. With launching switched off, accepted addresses
 * are only listed. That list is shared by the whole process, so it is cleared first and compared
 * in order at the end.
 */
#include "platform/shell/ShellApi.h"

#include <gtest/gtest.h>

TEST(Shell, OnlyWebAndMailAddressesAreOpened)
{
    Platform::SetShellLaunching(false);
    Platform::ClearShellOpenedAddresses();
    // 3007 characters with a valid start, so its length is what gets it refused.
    const std::string longAddress = "http://" + std::string(3000, 'a');
    struct Case
    {
        const char* operation;
        std::string address;
        bool opened;
    };
    const Case cases[] = {
        {"open", "http://example.com/", true},
        {"open", "HTTPS://example.com/a?b=c&d", true},
        {"open", "mailto:someone@example.com", true},
        {nullptr, "https://example.com", true},
        {"open", "file:///etc/passwd", false},
        {"open", "javascript:alert(1)", false},
        {"open", "play.url", false},
        {"open", "--help", false},
        {"open", "http://a b", false},
        {"open", "http://a\nb", false},
        {"open", "http://", false},
        {"open", "", false},
        {"open", longAddress, false},
        {"print", "http://example.com/", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases)
    {
        const intptr_t result = reinterpret_cast<intptr_t>(
            ShellExecuteA(nullptr, c.operation, c.address.c_str(), nullptr, nullptr, 1));
        // As on Windows, a result above 32 means success.
        EXPECT_EQ(result > 32, c.opened) << c.address;
        if (c.opened)
            expected.push_back(c.address);
    }
    EXPECT_EQ(Platform::ShellOpenedAddresses(), expected);
    EXPECT_LE(
        reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, 1)),
        32);
}
