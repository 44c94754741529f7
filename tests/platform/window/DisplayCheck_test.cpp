/*
 * Checks when a missing display is reported and what the report says. Each case runs in an
 * Environment that removes the four variables involved and puts them back at the end, so the
 * result does not depend on the machine the tests run on. CheckDisplay and HeadlessRequested have
 * to agree: an empty line goes with a request to run without a display.
 */
#include "platform/window/DisplayCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform
{
namespace
{

// Sets the environment variables of one case and puts the old ones back.
class Environment
{
public:
    Environment()
    {
        for (const char* name : kNames)
        {
            const char* value = std::getenv(name);
            // An unset variable and one set to nothing are kept apart, so that each goes back
            // exactly as it was.
            mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : mSaved)
        {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    // Only these are restored; a change made through Set to another name would outlast the case.
    static constexpr const char* kNames[] = {"VELA_HEADLESS", "SDL_VIDEODRIVER", "DISPLAY",
                                             "WAYLAND_DISPLAY"};
    std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

TEST(DisplayCheck, WithoutADisplayOrAHeadlessRequestTheProgramIsToldWhy)
{
    struct Case
    {
        const char* mHeadless;
        const char* mDriver;
        bool mRefused;
    };
    // No display variable in any case: only a request to run without one passes.
    const Case cases[] = {
        {nullptr, nullptr, true}, {"", nullptr, true},       {"0", nullptr, true},
        {"1", nullptr, false},    {"yes", nullptr, false},   {nullptr, "dummy", false},
        {nullptr, "x11", true},   {"0", "offscreen", false},
    };
    for (const Case& c : cases)
    {
        // Lives for one turn of the loop, so no case sees the variables of the one before.
        Environment environment;
        Environment::Set("VELA_HEADLESS", c.mHeadless);
        Environment::Set("SDL_VIDEODRIVER", c.mDriver);
        const std::string line = CheckDisplay("birds");
        SCOPED_TRACE(testing::Message() << (c.mHeadless ? c.mHeadless : "unset") << " / "
                                        << (c.mDriver ? c.mDriver : "unset"));
        // An empty or "0" VELA_HEADLESS counts as no request; "0" with the offscreen driver still
        // passes on account of the driver.
        EXPECT_EQ(line.empty(), !c.mRefused);
        EXPECT_EQ(HeadlessRequested(), !c.mRefused);
    }
    const std::string line = NoDisplayLine("birds");
    EXPECT_EQ(line.rfind("birds: ", 0), 0u);
    EXPECT_NE(line.find("DISPLAY"), std::string::npos);
    EXPECT_NE(line.find("WAYLAND_DISPLAY"), std::string::npos);
    EXPECT_NE(line.find("VELA_HEADLESS=1"), std::string::npos);
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
}

} // namespace
} // namespace Platform
