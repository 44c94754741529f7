/*
 * Holds one command line text for the whole process, guarded by its own lock. It is filled either
 * by PlatformSetCommandLine or, on the first read before that, from the arguments the kernel keeps
 * for the process. Both ways go through Join, so the quoting is the same.
 */
#include "platform/process/CommandLine.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace
{
struct CommandLineText
{
    std::mutex lock;
    bool set = false;
    std::string text;
};

CommandLineText& Stored()
{
    static CommandLineText stored;
    return stored;
}

// The arguments "app", "a b" and "" become: app "a b" "". Quotes inside an argument are not
// escaped.
std::string Join(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos)
        {
            text += '"' + argument + '"';
        }
        else
        {
            text += argument;
        }
    }
    return text;
}

std::vector<std::string> ProcessArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < all.size())
    {
        // Each argument ends in a zero byte, so two in a row yield an empty argument, which is
        // kept.
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
        {
            end = all.size();
        }
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}
} // namespace

LPSTR GetCommandLineA()
{
    CommandLineText& stored = Stored();
    std::lock_guard<std::mutex> guard(stored.lock);
    if (!stored.set)
    {
        stored.text = Join(ProcessArguments());
        stored.set = true;
    }
    // The pointer leads into the stored text itself, so it holds only until PlatformSetCommandLine
    // replaces that text.
    return stored.text.data();
}

void PlatformSetCommandLine(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
    {
        arguments.emplace_back(argv[i] == nullptr ? "" : argv[i]);
    }
    CommandLineText& stored = Stored();
    std::lock_guard<std::mutex> guard(stored.lock);
    stored.text = Join(arguments);
    stored.set = true;
}
