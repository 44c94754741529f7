#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// Events in the order they happened, shared by the objects of one test so the
// order across them can be checked.
struct EventLog
{
    std::vector<std::string> mEvents;

    [[gnu::format(printf, 2, 3)]] void Add(const char* format, ...)
    {
        char text[400];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        mEvents.push_back(text);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> events;
        events.swap(mEvents);
        return events;
    }
};
