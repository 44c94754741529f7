/*
 * Operates dialogs without a user, following steps separated by semicolons in the
 * VELA_DIALOG_SCRIPT environment variable. StartIfAsked, called whenever a standard control is
 * made, starts the script once; Start splits the text and sets a timer. Each Tick tries the
 * current step through RunStep and moves on when it reports that it is done, so at most one step
 * completes per tick. The position and the step's start time are shared under the script's lock.
 */
#include "platform/controls/DialogScript.h"

#include "platform/controls/ControlApi.h"
#include "platform/controls/ControlTree.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowManager.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace Platform
{

namespace
{
constexpr UINT kTickMs = 50;
// How long press, type and wait keep trying. After that the step counts as done without having had
// its effect, and the script goes on.
constexpr int64_t kGiveUpMs = 10000;

struct Script
{
    std::mutex lock;
    std::vector<std::string> steps;
    size_t next = 0;
    std::chrono::steady_clock::time_point stepStart;
    bool started = false;
};

Script& TheScript()
{
    static Script* script = new Script();
    return *script;
}

// Empty parts are dropped: "press=OK;;sleep=200;" gives the two steps "press=OK" and "sleep=200".
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Walks the levels below each visible top-level window with an explicit stack. The result points
// into the given tree, which the caller must keep alive while using it.
const ControlNode* ShownButton(const std::vector<ControlNode>& tree, const std::string& text)
{
    for (const ControlNode& window : tree)
    {
        if (!window.visible)
            continue;
        std::vector<const std::vector<ControlNode>*> pending = {&window.children};
        while (!pending.empty())
        {
            const std::vector<ControlNode>* level = pending.back();
            pending.pop_back();
            for (const ControlNode& node : *level)
            {
                if (node.className == "BUTTON" && node.text == text && node.visible && node.enabled)
                    return &node;
                pending.push_back(&node.children);
            }
        }
    }
    return nullptr;
}

int AnswerOf(const std::string& name)
{
    if (name == "retry")
        return IDRETRY;
    if (name == "cancel")
        return IDCANCEL;
    if (name == "yes")
        return IDYES;
    if (name == "no")
        return IDNO;
    // Unknown names, like "ok" itself, give IDOK.
    return IDOK;
}

// Runs the step; false while it still waits.
bool RunStep(const std::string& step, int64_t waitedMs)
{
    const size_t equals = step.find('=');
    // Without an equals sign the position is npos, so substr takes the whole step as the kind and
    // the value is empty.
    const std::string kind = step.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : step.substr(equals + 1);
    if (kind == "dump")
    {
        // Appends, so several dumps in one script follow each other in the file. If it cannot be
        // opened, the step still counts as done.
        if (FILE* file = std::fopen(value.c_str(), "ab"))
        {
            const std::string tree = DescribeWindowTree() + "\n";
            std::fwrite(tree.data(), 1, tree.size(), file);
            std::fclose(file);
        }
        return true;
    }
    if (kind == "press")
    {
        const std::vector<ControlNode> tree = WindowTree();
        const ControlNode* button = ShownButton(tree, value);
        if (button == nullptr)
            return waitedMs >= kGiveUpMs;
        SendMessageA(button->handle, BM_CLICK, 0, 0);
        return true;
    }
    if (kind == "type")
    {
        const HWND focus = WindowManager::Instance().Focus();
        if (focus == nullptr)
            return waitedMs >= kGiveUpMs;
        // The cast keeps bytes from 0x80 up from being sign-extended into large wParam values. The
        // characters go to the window found above, even if the focus moves meanwhile.
        for (char c : value)
            SendMessageA(focus, WM_CHAR, static_cast<unsigned char>(c), 0);
        return true;
    }
    if (kind == "wait")
    {
        for (const ControlNode& window : WindowTree())
        {
            if (window.visible && window.text == value)
                return true;
        }
        return waitedMs >= kGiveUpMs;
    }
    if (kind == "answer")
    {
        HeadlessMessageBox::Instance().SetAnswer(AnswerOf(value));
        return true;
    }
    // Counted from the moment the step became current. A value that is not a number reads as 0 and
    // ends the step at once.
    if (kind == "sleep")
        return waitedMs >= std::atoll(value.c_str());
    // A step of an unknown kind is skipped.
    return true;
}

void Tick(HWND, UINT, UINT_PTR, DWORD)
{
    Script& script = TheScript();
    std::string step;
    int64_t waited = 0;
    {
        // The step is copied and the lock released before RunStep, because a click may make new
        // controls, and their WM_CREATE leads to StartIfAsked, which takes the same lock.
        std::lock_guard<std::mutex> lock(script.lock);
        if (script.next >= script.steps.size())
            return;
        step = script.steps[script.next];
        waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - script.stepStart)
                     .count();
    }
    if (!RunStep(step, waited))
        return;
    std::lock_guard<std::mutex> lock(script.lock);
    ++script.next;
    // The next step's waiting time starts here, not at the start of the script.
    script.stepStart = std::chrono::steady_clock::now();
}
} // namespace

void DialogScript::StartIfAsked()
{
    const char* script = std::getenv("VELA_DIALOG_SCRIPT");
    if (script == nullptr || script[0] == '\0')
        return;
    {
        // Later controls stop here, so the script is not set back to its first step. The block
        // ends the lock before Start takes it again.
        std::lock_guard<std::mutex> lock(TheScript().lock);
        if (TheScript().started)
            return;
    }
    Start(script);
}

bool DialogScript::NobodyToAnswer()
{
    auto set = [](const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    const char* forced = std::getenv("VELA_HEADLESS");
    // The set check must come first, since building a std::string from a null pointer is
    // undefined. Having neither display variable also counts as headless.
    const bool headless = (set("VELA_HEADLESS") && std::string(forced) != "0") ||
                          (!set("DISPLAY") && !set("WAYLAND_DISPLAY"));
    // With a script given the answer is false even when headless, because the script does the
    // answering.
    return headless && !set("VELA_DIALOG_SCRIPT");
}

void DialogScript::Start(const std::string& text)
{
    Script& script = TheScript();
    {
        std::lock_guard<std::mutex> lock(script.lock);
        script.steps = Split(text);
        script.next = 0;
        script.stepStart = std::chrono::steady_clock::now();
        script.started = true;
    }
    SetTimer(nullptr, 0, kTickMs, Tick);
}

} // namespace Platform
