/*
 * Shows the crash window from a separate process. The crashed program packs the report, the
 * catcher's settings and the report fields into a temporary state file, then runs its own
 * executable again with an option that carries the file's path. The new process unpacks the file
 * into the same CrashCatcher members, shows the window and clears the transfer. Writer and reader
 * must agree on the order of the values, since nothing in the file marks which text is which.
 */
#include "framework/debug/CrashCatcher.h"
#include "framework/debug/HTTPTransfer.h"
#include "platform/controls/DialogScript.h"
#include "platform/process/ChildProcess.h"
#include "platform/process/Process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace Vela
{

namespace
{
// The state file: the magic, a version, flags, then the texts, each as a 32-bit length and
// its bytes, all numbers little-endian.
constexpr char kMagic[4] = {'V', 'C', 'R', 'S'};
// The reader accepts just this number, so a change to the layout needs a new one.
constexpr uint32_t kVersion = 1;
constexpr uint32_t kOfferSending = 1;
constexpr uint32_t kHasApplication = 2;
constexpr uint32_t kHasAttachment = 4;
// The file is read back as outside input: no text may be longer than a whole file.
constexpr uint32_t kMaxFields = 4096;

void PutNumber(std::string& out, uint32_t value)
{
    // Lowest byte first: 0x0102 is stored as 02 01 00 00.
    for (int32_t i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, const std::string& text)
{
    PutNumber(out, static_cast<uint32_t>(text.size()));
    out += text;
}

// Takes numbers and texts in sequence from the bytes. mPos never passes their end, so the
// subtractions below cannot wrap. After a failed read the caller has to give up, as Text may
// already have consumed the length.
class StateReader
{
public:
    explicit StateReader(const std::string& bytes) : mBytes(bytes) {}

    bool Number(uint32_t* value)
    {
        if (mBytes.size() - mPos < 4)
            return false;
        *value = 0;
        for (int32_t i = 0; i < 4; ++i)
            *value |= static_cast<uint32_t>(static_cast<uint8_t>(mBytes[mPos + i])) << (8 * i);
        mPos += 4;
        return true;
    }
    bool Text(std::string* text)
    {
        uint32_t length = 0;
        // The length is held against the bytes left instead of being added to mPos, so a huge
        // value fails here.
        if (!Number(&length) || mBytes.size() - mPos < length)
            return false;
        *text = mBytes.substr(mPos, length);
        mPos += length;
        return true;
    }
    bool AtEnd() const { return mPos == mBytes.size(); }

private:
    // A reference, so the string must outlive the reader.
    const std::string& mBytes;
    size_t mPos = 0;
};

// False for a file that cannot be read or is longer than a state file can be; no more than
// that is read.
bool ReadWhole(const std::string& path, std::string* bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char block[65536];
    size_t read;
    while (bytes->size() <= CrashCatcher::kMaxWindowStateBytes &&
           (read = std::fread(block, 1, sizeof(block), file)) > 0)
        bytes->append(block, read);
    std::fclose(file);
    return bytes->size() <= CrashCatcher::kMaxWindowStateBytes;
}
} // namespace

bool CrashCatcher::WriteWindowState(const std::string& path, const std::string& title,
                                    const std::string& report)
{
    std::string out(kMagic, sizeof(kMagic));
    PutNumber(out, kVersion);
    // With sending offered and an attachment but no application, the flags are 1 | 4 = 5.
    PutNumber(out, (offerSending ? kOfferSending : 0) | (hasApplication ? kHasApplication : 0) |
                       (hasAttachment ? kHasAttachment : 0));
    PutText(out, reportHost);
    PutText(out, title);
    PutText(out, report);
    PutText(out, attachmentPath);
    PutText(out, productName);
    PutText(out, productVersion);
    PutNumber(out, static_cast<uint32_t>(reportFields.size()));
    for (const auto& [name, value] : reportFields)
    {
        PutText(out, name);
        PutText(out, value);
    }
    // ReadWhole turns down a longer file, so none is written.
    if (out.size() > kMaxWindowStateBytes)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing flushes buffered bytes, so a full disk may show only here. The file is closed even
    // after a short write.
    return std::fclose(file) == 0 && written;
}

// The members change only once the whole file has proved well formed. The title and report are
// filled along the way, so after false they may hold new text and should not be used.
bool CrashCatcher::ReadWindowState(const std::string& path, std::string* title, std::string* report)
{
    std::string bytes;
    if (!ReadWhole(path, &bytes) || bytes.size() < sizeof(kMagic) ||
        bytes.compare(0, sizeof(kMagic), kMagic, 4) != 0)
        return false;
    const std::string rest = bytes.substr(sizeof(kMagic));
    StateReader reader(rest);
    uint32_t version = 0;
    uint32_t flags = 0;
    uint32_t fieldCount = 0;
    std::string host;
    std::string attachment;
    std::string name;
    std::string version2;
    if (!reader.Number(&version) || version != kVersion || !reader.Number(&flags) ||
        !reader.Text(&host) || !reader.Text(title) || !reader.Text(report) ||
        !reader.Text(&attachment) || !reader.Text(&name) || !reader.Text(&version2) ||
        !reader.Number(&fieldCount) || fieldCount > kMaxFields)
        return false;
    std::map<std::string, std::string> fields;
    for (uint32_t i = 0; i < fieldCount; ++i)
    {
        std::string fieldName;
        std::string fieldValue;
        if (!reader.Text(&fieldName) || !reader.Text(&fieldValue))
            return false;
        fields[fieldName] = fieldValue;
    }
    // Bytes left over mean another layout, so the file is refused.
    if (!reader.AtEnd())
        return false;
    offerSending = (flags & kOfferSending) != 0;
    hasApplication = (flags & kHasApplication) != 0;
    hasAttachment = (flags & kHasAttachment) != 0;
    reportHost = host;
    attachmentPath = attachment;
    productName = name;
    productVersion = version2;
    reportFields = fields;
    return true;
}

void CrashCatcher::RunFatalErrorWindow(const std::string& title, const std::string& report)
{
    errorTitle = title;
    errorText = report;
    char statePath[] = "/tmp/vela-crash-XXXXXX";
    const int fd = mkstemp(statePath);
    if (fd < 0)
        return;
    // mkstemp has created the file under a unique name. WriteWindowState opens it again by that
    // name, so the descriptor is not needed.
    close(fd);
    char program[4096] = {};
    if (WriteWindowState(statePath, title, report) &&
        GetModuleFileNameA(nullptr, program, sizeof(program)) > 0)
    {
        // The exit code is not looked at: the caller learns nothing of how the window process
        // ended.
        int32_t exitCode = 0;
        PlatformRunProgram(program, {program, std::string(kWindowOption) + statePath}, &exitCode);
    }
    // Reached whether or not the program was run, so the file does not stay behind.
    unlink(statePath);
}

// Runs in the process that RunFatalErrorWindow starts. The result is 1 when the state cannot be
// read, and 0 both after the window closes and when nobody could answer it.
int32_t CrashCatcher::RunWindowProcess(const std::string& statePath)
{
    // A failure in here ends this process only; nothing reports it again.
    SetUnhandledExceptionFilter(nullptr);
    std::string title;
    std::string report;
    if (!ReadWindowState(statePath, &title, &report))
    {
        std::fprintf(stderr, "Cannot read the crash report state: %s\n", statePath.c_str());
        return 1;
    }
    // Where nobody could answer, the report stays in "crash.txt" and no window waits.
    if (Platform::DialogScript::NobodyToAnswer())
        return 0;
    ShowFatalErrorWindow(title, report);
    gHTTPTransfer.Clear();
    return 0;
}

} // namespace Vela
