#pragma once

#include <string>

namespace Platform
{

// Drives dialogs where nobody can: when the environment variable VELA_DIALOG_SCRIPT is set
// (headless test runs of a helper process), its steps run one after another from a timer of
// the thread that shows the first control. Steps are separated by ';':
//   dump=PATH     appends the window tree (DescribeWindowTree) and an empty line to the file
//   press=TEXT    clicks the shown, enabled button with that text (waiting for it)
//   type=TEXT     types the text into the focused control
//   wait=TITLE    waits for a shown top-level window with that title
//   answer=WHICH  how message boxes are answered from now on: ok, cancel, retry, yes or no
//   sleep=MS      waits that many milliseconds
// A step that waits gives up after 10 seconds and the script goes on.
class DialogScript
{
public:
    static void StartIfAsked();
    // Starts the script given (for tests in one process).
    static void Start(const std::string& script);
    // True where nobody could answer a dialog: no display (or a headless run) and no script.
    static bool NobodyToAnswer();
};

} // namespace Platform
