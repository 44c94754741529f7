/*
 * Lets a sound reader write straight into a sound buffer's locked memory: Begin creates and locks
 * the buffer, End unlocks it, and the destructor releases it.
 */
#include "framework/sound/SourceBufferTarget.h"

#include "framework/sound/DSoundManager.h"
#include "platform/dsound/DirectSoundInterfaces.h"

namespace Vela
{

SourceBufferTarget::~SourceBufferTarget()
{
    if (mBuffer != nullptr)
        mBuffer->Release();
}

uint8_t* SourceBufferTarget::Begin(const Platform::AudioFormat& format, uint32_t byteSize)
{
    mBuffer = mManager.CreateSourceBuffer(mId, format, byteSize);
    if (mBuffer == nullptr)
        return nullptr;
    DWORD locked = 0;
    // A lock shorter than byteSize is refused, because the reader fills the memory as one run.
    if (FAILED(mBuffer->Lock(0, byteSize, &mData, &locked, nullptr, nullptr, 0)) ||
        locked < byteSize)
        return nullptr;
    mLocked = locked;
    return static_cast<uint8_t*>(mData);
}

bool SourceBufferTarget::End()
{
    return mBuffer != nullptr && SUCCEEDED(mBuffer->Unlock(mData, mLocked, nullptr, 0));
}

} // namespace Vela
