#pragma once

#include "framework/app/VelaAppBase.h"

#include <string>
#include <vector>

namespace Vela::Testing
{

// An application that keeps the fatal error texts it is asked to show.
class FontTestApp : public VelaAppBase
{
public:
    std::vector<std::string> mFatalErrors;

    void FatalErrorBox(const std::string& text) override { mFatalErrors.push_back(text); }
};

} // namespace Vela::Testing
