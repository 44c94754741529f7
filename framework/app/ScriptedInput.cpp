/*
 * Turns lines of text into input events and injects them into the platform's queue when their
 * update comes. Load empties the queue and passes each line to ParseLine; AddLine passes one more
 * while the program runs. ParseLine checks the line and hands its events to Add, which stamps them
 * with the current anchor and modifier keys. Feed takes events from the front of the queue as they
 * fall due. Parsing state carries over from line to line, so the order of lines matters.
 */
#include "framework/app/ScriptedInput.h"

#include "framework/app/FileBytes.h"
#include "platform/input/InputInject.h"
#include "platform/input/KeyCodes.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

namespace Vela
{

namespace
{

using Platform::InputEvent;
using Platform::InputEventType;

constexpr size_t kMaxScriptBytes = 1 << 20;
// A line that does not type makes at most one event per four bytes of it; typed text
// makes three per character, and is held to what the longest script holds otherwise.
constexpr size_t kMaxScriptEvents = kMaxScriptBytes / 4;

// Tries a name in three steps: the table, then f1 to f12, then a single printable character. The
// modifier is 0 unless the table gives one; the code is left untouched when the result is false.
bool KeyOf(const std::string& name, int32_t* code, uint16_t* modifier)
{
    using namespace Platform;
    static const std::map<std::string, std::pair<int32_t, uint16_t>> kNamed = {
        {"return", {KeyCode::Return, 0}},
        {"escape", {KeyCode::Escape, 0}},
        {"backspace", {KeyCode::Backspace, 0}},
        {"tab", {KeyCode::Tab, 0}},
        {"space", {KeyCode::Space, 0}},
        {"ctrl", {KeyCode::LeftCtrl, InputModifier::Ctrl}},
        {"alt", {KeyCode::LeftAlt, InputModifier::LeftAlt}},
        {"shift", {KeyCode::LeftShift, InputModifier::Shift}},
        {"left", {KeyCode::Left, 0}},
        {"right", {KeyCode::Right, 0}},
        {"up", {KeyCode::Up, 0}},
        {"down", {KeyCode::Down, 0}},
        {"home", {KeyCode::Home, 0}},
        {"end", {KeyCode::End, 0}},
        {"delete", {KeyCode::Delete, 0}},
    };
    *modifier = 0;
    const auto named = kNamed.find(name);
    if (named != kNamed.end())
    {
        *code = named->second.first;
        *modifier = named->second.second;
        return true;
    }
    // "f5" reads 5 and gives F1 + 4. A bare "f" is too short for this branch and is taken below as
    // the letter.
    if (name.size() >= 2 && name[0] == 'f')
    {
        const int number = std::atoi(name.c_str() + 1);
        if (number >= 1 && number <= 12)
        {
            *code = KeyCode::F1 + number - 1;
            return true;
        }
    }
    // Space is left out, since it has a name of its own in the table. Letters share one code in
    // both cases: 'A' gives the code of 'a'.
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F)
    {
        *code = std::tolower(static_cast<unsigned char>(name[0]));
        return true;
    }
    return false;
}

bool ButtonOf(const std::string& name, int32_t* button)
{
    if (name.empty() || name == "left")
        *button = Platform::MouseButton::Left;
    else if (name == "right")
        *button = Platform::MouseButton::Right;
    else if (name == "middle")
        *button = Platform::MouseButton::Middle;
    else
        return false;
    return true;
}

} // namespace

bool ScriptedInput::LoadFile(const std::string& path, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, &bytes, kMaxScriptBytes))
    {
        *error = "Cannot read the input script " + path;
        return false;
    }
    return Load(std::string(bytes.begin(), bytes.end()), error);
}

bool ScriptedInput::Load(const std::string& script, std::string* error)
{
    // Parsing starts afresh, but marks already made stay in mMarks, so an anchor on one of them
    // resolves at once.
    mEvents.clear();
    mLastUpdate = 0;
    mAnchor.clear();
    mUsedAnchors.clear();
    mModifiers = 0;
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        std::string problem;
        if (!ParseLine(line, &problem))
        {
            *error = "Input script line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    return true;
}

bool ScriptedInput::AddLine(const std::string& line, std::string* error)
{
    std::string problem;
    if (ParseLine(line, &problem))
        return true;
    *error = "Input line \"" + line + "\": " + problem;
    return false;
}

bool ScriptedInput::ParseLine(const std::string& line, std::string* problem)
{
    std::istringstream words(line.substr(0, line.find('#')));
    int32_t update = 0;
    std::string action;
    if (!(words >> update))
    {
        if (words.eof())
            return true; // blank or comment only
        // Reading the number failed without using up the word, so once the error state is cleared
        // the same word can be read as a keyword.
        words.clear();
        std::string keyword;
        std::string anchor;
        std::string more;
        // Both "loaded" and "after loaded" give the anchor "loaded", so a script can hold one of
        // the two. The name enters the set in the last test, so a line with extra words does not
        // use it up.
        if (words >> keyword && keyword == "loaded")
            anchor = keyword;
        else if (keyword == "after")
            words >> anchor;
        // Each mark once: the updates below it start again from 0.
        if (!anchor.empty() && !(words >> more) && mUsedAnchors.insert(anchor).second)
        {
            mAnchor = anchor;
            mLastUpdate = 0;
            return true;
        }
        *problem = "expected an update number";
        return false;
    }
    // Equal updates pass, so several events can share one. After a line at 30, one at 20 fails;
    // after an anchor line the floor is 0 again, which also refuses negative numbers.
    if (update < mLastUpdate || !(words >> action))
    {
        *problem = update < mLastUpdate ? "updates go backwards" : "expected an action";
        return false;
    }
    mLastUpdate = update;

    InputEvent event;
    if (action == "move" || action == "down" || action == "up" || action == "double")
    {
        std::string button;
        if (!(words >> event.x >> event.y))
        {
            *problem = "expected x and y";
            return false;
        }
        // A missing word leaves the name empty, which ButtonOf takes as left.
        words >> button;
        if (!ButtonOf(button, &event.button))
        {
            *problem = "unknown button " + button;
            return false;
        }
        event.type = action == "move" ? InputEventType::MouseMove
                     : action == "up" ? InputEventType::MouseButtonUp
                                      : InputEventType::MouseButtonDown;
        // A double is one button-down event with a click count of 2; the release needs an "up"
        // line of its own.
        event.clicks = action == "double" ? 2 : 1;
        Add(update, event);
        return true;
    }
    if (action == "wheel")
    {
        int notches = 0;
        if (!(words >> notches))
        {
            *problem = "expected the notches";
            return false;
        }
        event.type = InputEventType::MouseWheel;
        event.wheelY = static_cast<float>(notches);
        Add(update, event);
        return true;
    }
    if (action == "type")
    {
        std::string text;
        std::getline(words >> std::ws, text);
        // Checked before anything is queued, at three events per character: on an empty queue
        // 87381 characters make 262143 events and pass, one more would make 262146 and fail.
        if (mEvents.size() + 3 * text.size() > kMaxScriptEvents)
        {
            *problem = "too much to type";
            return false;
        }
        for (char c : text)
        {
            // Case survives in the Text event alone: 'A' sends the key code of 'a' and the
            // character 'A', and no shift key is pressed for it.
            uint16_t modifier = 0;
            const std::string name(1, c);
            if (!KeyOf(c == ' ' ? "space" : name, &event.keyCode, &modifier))
            {
                *problem = "cannot type " + name;
                return false;
            }
            event.type = InputEventType::KeyDown;
            Add(update, event);
            InputEvent typed;
            typed.type = InputEventType::Text;
            typed.text[0] = c;
            Add(update, typed);
            event.type = InputEventType::KeyUp;
            Add(update, event);
        }
        return true;
    }
    if (action == "press" || action == "hold" || action == "release")
    {
        std::string name;
        uint16_t modifier = 0;
        if (!(words >> name) || !KeyOf(name, &event.keyCode, &modifier))
        {
            *problem = "unknown key " + name;
            return false;
        }
        if (action != "release")
        {
            // The flag is set before the key-down and cleared before the key-up. So "hold ctrl",
            // "press c", "release ctrl" puts Ctrl on the first key-down and on both events of c,
            // but not on the last key-up.
            mModifiers = static_cast<uint16_t>(mModifiers | modifier);
            event.type = InputEventType::KeyDown;
            Add(update, event);
        }
        if (action != "hold")
        {
            mModifiers = static_cast<uint16_t>(mModifiers & ~modifier);
            event.type = InputEventType::KeyUp;
            Add(update, event);
        }
        return true;
    }
    if (action == "window")
    {
        // What the window system tells of the window, as it does when the user acts on it.
        static const std::map<std::string, InputEventType> kWindowEvents = {
            {"blur", InputEventType::FocusLost},     {"focus", InputEventType::FocusGained},
            {"minimize", InputEventType::Minimized}, {"restore", InputEventType::Restored},
            {"expose", InputEventType::Exposed},     {"move", InputEventType::Moved},
        };
        std::string what;
        words >> what;
        const auto found = kWindowEvents.find(what);
        if (found == kWindowEvents.end())
        {
            *problem = "unknown window event " + what;
            return false;
        }
        event.type = found->second;
        if (event.type == InputEventType::Moved && !(words >> event.x >> event.y))
        {
            *problem = "expected x and y";
            return false;
        }
        Add(update, event);
        return true;
    }
    if (action == "close")
    {
        event.type = InputEventType::CloseRequested;
        Add(update, event);
        return true;
    }
    *problem = "unknown action " + action;
    return false;
}

// Overwrites the event's modifiers with those held at this point of the script, so callers need
// not fill them in. The anchor is copied because later lines may change it.
void ScriptedInput::Add(int32_t update, const InputEvent& event)
{
    Scheduled scheduled;
    scheduled.mUpdate = update;
    scheduled.mAnchor = mAnchor;
    scheduled.mEvent = event;
    scheduled.mEvent.modifiers = mModifiers;
    mEvents.push_back(scheduled);
}

void ScriptedInput::Mark(const std::string& name, int32_t update)
{
    // emplace leaves an existing entry alone, which is why Feed can repeat "loaded" on each call
    // without moving the mark.
    mMarks.emplace(name, update);
}

void ScriptedInput::Feed(int32_t updateCount, int32_t loadedAtUpdate, HWND window)
{
    if (loadedAtUpdate >= 0)
        Mark("loaded", loadedAtUpdate);
    while (!mEvents.empty())
    {
        const Scheduled& next = mEvents.front();
        int32_t from = 0;
        if (!next.mAnchor.empty())
        {
            const auto mark = mMarks.find(next.mAnchor);
            if (mark == mMarks.end())
                break;
            from = mark->second;
        }
        // Counted from the mark: with "loaded" marked at 200, an event at 30 waits at update 229
        // and goes out at 230.
        if (next.mUpdate > updateCount - from)
            break;
        InputEvent event = mEvents.front().mEvent;
        event.window = window;
        Platform::InjectInput(event);
        mEvents.pop_front();
    }
}

} // namespace Vela
