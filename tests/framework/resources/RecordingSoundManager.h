#pragma once

#include "framework/sound/DSoundManager.h"

#include <string>
#include <vector>

namespace Vela::Testing
{

// A manager without a device that records what is loaded and set; names listed in mMissing fail to
// load.
class RecordingSoundManager : public DSoundManager
{
public:
    RecordingSoundManager() : DSoundManager(nullptr, false) {}

    std::vector<std::string> mCalls;
    std::vector<std::string> mMissing;

    bool LoadSound(unsigned int id, const std::string& name) override
    {
        mCalls.push_back("load " + std::to_string(id) + " " + name);
        for (const std::string& missing : mMissing)
        {
            if (missing == name)
                return false;
        }
        return DSoundManager::LoadSound(id, name);
    }
    bool SetBaseVolume(unsigned int id, double volume) override
    {
        mCalls.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
        return true;
    }
    bool SetBasePan(unsigned int id, int pan) override
    {
        mCalls.push_back("pan " + std::to_string(id) + " " + std::to_string(pan));
        return true;
    }
};

} // namespace Vela::Testing
