#pragma once

#include <cstdint>

namespace Vela
{

// What the HTTP transfer and the crash catcher need of the application's demo stream
// beyond its flags and event buffer: the timing header of each record, the pending record of
// a demo being played, and writing the demo file.
//
// The application's demo recording and playback implements this and installs itself with
// SetDemoStreamLink for its lifetime. Without a link, transfers are neither recorded into nor
// served from a demo, and a crash finishes no demo.
class DemoStreamLink
{
public:
    virtual ~DemoStreamLink() = default;

    // Appends the timing header of a new record at the current update.
    virtual void WriteTimingBlock() = 0;
    // Reads the next record header once the pending one was consumed; true when the pending
    // record belongs to the current update.
    virtual bool ReadTimingBlock() = 0;
    // The pending record: short (1-bit) or long (5-bit) command and its number.
    virtual bool PendingIsShortCommand() = 0;
    virtual int32_t PendingCommand() = 0;
    // The pending record was taken; the next ReadTimingBlock reads the next header.
    virtual void ConsumePendingRecord() = 0;
    // Writes the demo being recorded to its file.
    virtual void WriteDemoFile() = 0;
};

// Null while no link is installed.
DemoStreamLink* GetDemoStreamLink();
void SetDemoStreamLink(DemoStreamLink* link);

} // namespace Vela
