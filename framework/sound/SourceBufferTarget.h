#pragma once

#include "framework/sound/PcmTarget.h"

struct IDirectSoundBuffer;

namespace Vela
{

class DSoundManager;

// Puts what a reader reads into a sound id's source buffer: the buffer is made and locked
// whole at the start and unlocked at the end.
class SourceBufferTarget : public PcmTarget
{
public:
    SourceBufferTarget(DSoundManager& manager, unsigned int id) : mManager(manager), mId(id) {}
    ~SourceBufferTarget() override;

    uint8_t* Begin(const Platform::AudioFormat& format, uint32_t byteSize) override;
    bool End() override;

private:
    DSoundManager& mManager;
    const unsigned int mId;
    IDirectSoundBuffer* mBuffer = nullptr;
    void* mData = nullptr;
    uint32_t mLocked = 0;
};

} // namespace Vela
