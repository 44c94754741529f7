#pragma once

#include "platform/input/InputEvent.h"
#include "platform/input/InputState.h"

#include <vector>

namespace Platform
{

// Turns one input event into the window messages it stands for. Depends only on its arguments,
// so every mapping can be checked without a display.
class InputTranslator
{
public:
    static std::vector<TranslatedMessage> Translate(const InputEvent& event, InputState& state,
                                                    const TargetWindow& target);

private:
    static void TranslateKey(const InputEvent& event, InputState& state, const TargetWindow& target,
                             std::vector<TranslatedMessage>& out);
    static void TranslateText(const InputEvent& event, const TargetWindow& target,
                              std::vector<TranslatedMessage>& out);
    static void TranslateMouse(const InputEvent& event, InputState& state,
                               const TargetWindow& target, std::vector<TranslatedMessage>& out);
    static void TranslateWindow(const InputEvent& event, InputState& state,
                                const TargetWindow& target, std::vector<TranslatedMessage>& out);
};

} // namespace Platform
