/*
 * Routes values from outside the program through the demo stream, so that a replay sees what the
 * recording saw. DemoSyncByte and DemoSyncString pack their value into a Buffer, hand it to
 * DemoSyncBuffer to be recorded or replaced, then unpack it. File reads have a record of their
 * own, because a missing file must replay as missing. The records carry no name or path, so
 * playback has to ask for them in the order they were written.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/DemoStream.h"
#include "framework/app/FileBytes.h"

#include <vector>

// The outside values a run sees besides its input: while a demo is recorded
// each goes into the stream as it is met, while one plays it comes from there.

namespace Vela
{

bool VelaAppBase::ReadBufferFromFile(const std::string& path, Buffer* buffer, bool bypass)
{
    if (mPlayingDemoBuffer && !bypass)
    {
        std::vector<uint8_t> bytes;
        int32_t found = 0;
        // The tests run in stream order: command, found bit, then length and bytes. A file missing
        // while recording has only the bit, so no block may be read after a 0.
        if (mManualShutdown || !TakeDemoCommand(DemoLongCommand::FileRead) ||
            !ReadDemoPayload(1, false, &found) || found == 0 || !ReadDemoPayloadBlock(&bytes))
        {
            NoteFileRead(path, false, *buffer);
            return false;
        }
        buffer->Clear();
        buffer->SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
        NoteFileRead(path, true, *buffer);
        return true;
    }

    std::vector<uint8_t> bytes;
    const bool found = ReadFileBytes(path, &bytes, static_cast<size_t>(Buffer::kMaxBytes));
    if (found)
    {
        buffer->Clear();
        buffer->SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    if (mRecordingDemoBuffer && !bypass)
    {
        WriteDemoLongCommand(DemoLongCommand::FileRead);
        mDemoBuffer.WriteBits(found ? 1 : 0, 1);
        if (found)
        {
            mDemoBuffer.WriteLong(static_cast<int32_t>(bytes.size()));
            mDemoBuffer.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        }
    }
    if (!bypass)
        NoteFileRead(path, found, *buffer);
    return found;
}

void VelaAppBase::DemoSyncBuffer(Buffer& buffer)
{
    if (mRecordingDemoBuffer)
    {
        WriteDemoLongCommand(DemoLongCommand::DataBlock);
        mDemoBuffer.WriteLong(buffer.GetDataLen());
        mDemoBuffer.WriteBytes(buffer.GetDataPtr(), buffer.GetDataLen());
        return;
    }
    if (!mPlayingDemoBuffer || mManualShutdown)
        return;
    std::vector<uint8_t> bytes;
    // Without a matching block the caller's own value stays in place.
    if (!TakeDemoCommand(DemoLongCommand::DataBlock) || !ReadDemoPayloadBlock(&bytes))
        return;
    buffer.Clear();
    buffer.SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void VelaAppBase::DemoSyncByte(uint8_t& value)
{
    Buffer buffer;
    // Even outside a demo the value is reduced to 0 or 1: 7 comes back as 1.
    buffer.WriteBoolean(value != 0);
    DemoSyncBuffer(buffer);
    buffer.SeekFront();
    value = buffer.ReadBoolean() ? 1 : 0;
}

void VelaAppBase::DemoSyncString(std::string& text)
{
    Buffer buffer;
    buffer.WriteString(text);
    DemoSyncBuffer(buffer);
    buffer.SeekFront();
    text = buffer.ReadString();
}

} // namespace Vela
