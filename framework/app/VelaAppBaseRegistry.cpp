/*
 * Reads, writes and deletes values below the program's own key in HKEY_LOCAL_MACHINE. The typed
 * methods turn their values into raw bytes and pass through RegistryWrite or RegistryRead, which
 * choose between the registry and the demo stream. Recording and replay must agree on the layout:
 * a command, one result bit and, for a value that was found, its type, length and bytes. With an
 * empty mRegKey, reads and writes return false and a delete does nothing.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/DemoStream.h"
#include "framework/app/PathUtils.h"
#include "platform/process/LastError.h"
#include "platform/registry/Registry.h"

#include <cstring>
#include <vector>

namespace Vela
{

// Every read and write is demo-aware: while a demo is recorded its outcome
// goes into the stream, while one plays the registry is not touched and the
// recorded outcome is the answer.

std::string VelaAppBase::RegistryKeyPath(const std::string& valueName, std::string* name) const
{
    // A value name may carry a sub-key before its last '\'.
    std::string keyPath = "SOFTWARE\\" + RemoveTrailingSlash(mRegKey);
    // With mRegKey "Game", the value name "A\B\C" gives the path "SOFTWARE\Game\A\B" and the name
    // "C". Searching from the end lets sub-keys nest.
    const size_t slash = valueName.rfind('\\');
    if (slash == std::string::npos)
    {
        *name = valueName;
        return keyPath;
    }
    *name = valueName.substr(slash + 1);
    return keyPath + "\\" + valueName.substr(0, slash);
}

bool VelaAppBase::RegistryWrite(const std::string& valueName, DWORD type, const BYTE* data,
                                DWORD length)
{
    if (mRegKey.empty())
        return false;
    if (mPlayingDemoBuffer)
    {
        // With mManualShutdown set, the write counts as done and no command is taken from the
        // stream.
        if (mManualShutdown)
            return true;
        int32_t result = 0;
        // The order of the tests matters: the result bit may be read only after its command has
        // been taken. A missing command counts as a failed write.
        return TakeDemoCommand(DemoLongCommand::RegistryWrite) &&
               ReadDemoPayload(1, false, &result) && result != 0;
    }
    std::string name;
    const std::string keyPath = RegistryKeyPath(valueName, &name);
    HKEY key = nullptr;
    // The key is created only when it can't be opened, usually on the first write. RegCreateKeyExA
    // also makes missing parent keys.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
    {
        char keyClass[] = "Key";
        DWORD disposition = 0;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, keyClass, 0, KEY_ALL_ACCESS,
                            nullptr, &key, &disposition) != ERROR_SUCCESS)
        {
            RecordRegistryWrite(false);
            return false;
        }
    }
    RegSetValueExA(key, name.c_str(), 0, type, data, length);
    RegCloseKey(key);
    RecordRegistryWrite(true);
    return true;
}

bool VelaAppBase::RegistryWriteString(const std::string& valueName, const std::string& value)
{
    return RegistryWrite(valueName, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                         static_cast<DWORD>(value.length()));
}

bool VelaAppBase::RegistryWriteInteger(const std::string& valueName, int32_t value)
{
    BYTE bytes[4];
    // The bytes keep the machine's own order, which on Windows is the order of a REG_DWORD.
    // RegistryReadInteger copies them back the same way.
    std::memcpy(bytes, &value, sizeof(bytes));
    return RegistryWrite(valueName, REG_DWORD, bytes, sizeof(bytes));
}

bool VelaAppBase::RegistryWriteBoolean(const std::string& valueName, bool value)
{
    // Stored as the number 1 or 0; the reading side takes any number but zero as true.
    return RegistryWriteInteger(valueName, value ? 1 : 0);
}

// On entry *length is the size of the buffer, on success the size of the value.
bool VelaAppBase::RegistryRead(const std::string& valueName, DWORD* type, BYTE* data, DWORD* length)
{
    if (mRegKey.empty())
        return false;
    const bool found = mPlayingDemoBuffer ? ReplayRegistryRead(type, data, length)
                                          : ReadRegistryValue(valueName, type, data, length);
    // Live and replayed reads are both noted here. After a failed read the type and length may
    // hold nothing useful, so zeros are passed instead.
    NoteRegistryRead(valueName, found, found ? *type : 0, data, found ? *length : 0);
    return found;
}

bool VelaAppBase::ReadRegistryValue(const std::string& valueName, DWORD* type, BYTE* data,
                                    DWORD* length)
{
    std::string name;
    const std::string keyPath = RegistryKeyPath(valueName, &name);
    HKEY key = nullptr;
    bool found = false;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS)
    {
        found = RegQueryValueExA(key, name.c_str(), nullptr, type, data, length) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    // A failed read is recorded as the single bit 0 with nothing after it, because replay stops at
    // that bit.
    if (mRecordingDemoBuffer)
    {
        WriteDemoLongCommand(DemoLongCommand::RegistryRead);
        mDemoBuffer.WriteBits(found ? 1 : 0, 1);
        if (found)
        {
            mDemoBuffer.WriteLong(static_cast<int32_t>(*type));
            mDemoBuffer.WriteLong(static_cast<int32_t>(*length));
            // A caller that only asks for the size passes no buffer. Zeros of the same length take
            // the place of the bytes, so replay finds the layout it expects.
            if (data != nullptr)
                mDemoBuffer.WriteBytes(data, static_cast<int32_t>(*length));
            else
                mDemoBuffer.WriteBytes(std::vector<uint8_t>(*length).data(),
                                       static_cast<int32_t>(*length));
        }
    }
    return found;
}

// Only the outcome is recorded, not the value, since replay has nothing to write and needs just
// the answer.
void VelaAppBase::RecordRegistryWrite(bool result)
{
    if (!mRecordingDemoBuffer)
        return;
    WriteDemoLongCommand(DemoLongCommand::RegistryWrite);
    mDemoBuffer.WriteBits(result ? 1 : 0, 1);
}

bool VelaAppBase::ReplayRegistryRead(DWORD* type, BYTE* data, DWORD* length)
{
    int32_t found = 0;
    int32_t recordedType = 0;
    std::vector<uint8_t> bytes;
    // Each test takes the next piece of the stream, so their order is that of the recording.
    // mManualShutdown comes first so that nothing is taken when it is set.
    if (mManualShutdown || !TakeDemoCommand(DemoLongCommand::RegistryRead) ||
        !ReadDemoPayload(1, false, &found) || found == 0 ||
        !ReadDemoPayload(32, false, &recordedType) || !ReadDemoPayloadBlock(&bytes))
        return false;
    // A recorded value longer than the caller's buffer fails the read, as the
    // registry itself does, and nothing is written.
    if (bytes.size() > *length)
        return false;
    if (data != nullptr && !bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    *type = static_cast<DWORD>(recordedType);
    *length = static_cast<DWORD>(bytes.size());
    return true;
}

bool VelaAppBase::RegistryReadInteger(const std::string& valueName, int32_t* value)
{
    BYTE bytes[4] = {};
    DWORD length = sizeof(bytes);
    DWORD type = REG_NONE;
    // A value longer than four bytes fails in the read, and a shorter one of another type fails
    // the type test. On failure *value is left alone, so the caller can set a default beforehand.
    if (!RegistryRead(valueName, &type, bytes, &length) || type != REG_DWORD)
        return false;
    std::memcpy(value, bytes, sizeof(bytes));
    return true;
}

bool VelaAppBase::RegistryReadBoolean(const std::string& valueName, bool* value)
{
    int32_t number = 0;
    if (!RegistryReadInteger(valueName, &number))
        return false;
    *value = number != 0;
    return true;
}

void VelaAppBase::RegistryDelete(const std::string& valueName)
{
    if (mRegKey.empty())
        return;
    std::string name;
    const std::string keyPath = RegistryKeyPath(valueName, &name);
    HKEY key = nullptr;
    // The key is opened but never created here: without the key there is no value to delete.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

} // namespace Vela
