/*
 * Judges whether the display adapter can carry 3D rendering and keeps the verdict in the registry.
 * Run drives it: Test opens the key, obtains DirectDraw, identifies the adapter, weighs its video
 * memory and looks for a stored verdict; without a usable one it builds the device, surface and
 * textures for the drawing scenes. Failed calls travel as TestException and end as a failure text,
 * while lesser doubts become a warning text. The objects live in members until Release, so the
 * scenes must run between Test and Release.
 */
#include "framework/display/D3DTester.h"

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/debug/DirectXErrors.h"
#include "framework/display/TexturePixelFormat.h"
#include "platform/d3d/Direct3DInterfaces.h"
#include "platform/desktop/SystemMetricsApi.h"
#include "platform/file/File.h"
#include "platform/file/FileTime.h"
#include "platform/file/StdioFile.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/module/Module.h"
#include "platform/process/Handle.h"
#include "platform/process/LastError.h"
#include "platform/process/SystemDirectory.h"
#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace Vela
{

// Set by Test once the device has listed its texture formats, and read there again to choose the
// format of both test textures.
bool D3DTester::sTestFormat8888 = false;

namespace
{

// A stored verdict with a different number is ignored, so raising this forces a new test on
// machines that already hold one.
constexpr DWORD kResultsVersion = 2;
// Size in bytes of the read buffer in ReadText; a longer stored text makes the query fail, which
// counts as no stored verdict.
constexpr DWORD kLargestRegistryText = 4096;
// A line of an adapter list is read up to this many characters.
constexpr int kLineLength = 3999;

// Succeeds only for a value stored as a four-byte REG_DWORD. On failure the contents of the output
// are not to be used, so callers test the result first.
bool ReadDword(HKEY key, const char* name, DWORD* value)
{
    DWORD type = 0;
    DWORD size = sizeof(DWORD);
    return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof(DWORD);
}

// Leaves the output untouched when the value is absent, too long or not REG_SZ.
bool ReadText(HKEY key, const char* name, std::string* text)
{
    // Registry strings may be stored without a terminator, so the length is bounded by the byte
    // count the query returned.
    char buffer[kLargestRegistryText];
    DWORD type = 0;
    DWORD size = sizeof(buffer);
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // The text ends at its terminator or at the end of what was stored.
    *text = std::string(buffer, strnlen(buffer, size));
    return true;
}

void WriteDword(HKEY key, const char* name, DWORD value)
{
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

void WriteText(HKEY key, const char* name, const std::string& text)
{
    // The size passed for REG_SZ has to include the terminator, hence the extra byte.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
}

} // namespace

D3DTester::~D3DTester()
{
    Release();
}

// Both limits are in megabytes and must be set before Run. They are also stored with the verdict,
// so changing either one makes an earlier verdict unusable.
void D3DTester::SetVideoMemoryLimits(DWORD minimum, DWORD recommended)
{
    mMinVidMemory = minimum;
    mRecommendedVidMemory = recommended;
}

void D3DTester::Release()
{
    ReleaseInterface(mDD);
    ReleaseInterface(mD3D);
    ReleaseInterface(mD3DDevice);
    ReleaseInterface(mPrimarySurface);
    ReleaseInterface(mTexture1);
    ReleaseInterface(mTexture2);
    // The key is cleared after closing, so a second Release, such as the one in the destructor
    // after Run, does not close it twice.
    if (mRegKey)
        RegCloseKey(mRegKey);
    mRegKey = nullptr;
}

// Returns false in every case, so that a test can record its reason and stop with one return
// statement.
bool D3DTester::Fail(const std::string& text)
{
    mFailureReason = text;
    return false;
}

// Keeps one warning at a time: a later one replaces an earlier one, so a low-memory warning gives
// way to one about an unsupported card. A warning does not stop the test.
bool D3DTester::Warn(const std::string& text)
{
    mWarning = text;
    return true;
}

void D3DTester::CheckCall(HRESULT result, const std::string& tag)
{
    // Negative results are failures; positive success codes pass. The tag becomes part of the
    // failure text, so it should name the call.
    if (result < 0)
        throw TestException("DXError - " + tag + ": " + GetDirectXErrorString(result));
}

void D3DTester::Run(HWND window, IDirectDraw7* directDraw)
{
    VelaAppBase* app = gVelaApp;
    // During demo playback the hardware is not touched at all; the verdict comes from the sync
    // calls below.
    if (!app || !app->mPlayingDemoBuffer)
    {
        mShouldWriteToRegistry = false;
        if (Test(window, directDraw))
        {
            // A failed drawing test has already given its reason.
            RunDrawTests();
        }
        else if (!mShouldWriteToRegistry)
        {
            // Test stopped before the drawing stage without asking for a write: either a stored
            // verdict was accepted or a check ahead of the lookup failed. The verdict counts as
            // new only if no failure reason can be found in the registry. Passing null for the
            // data just asks whether the value exists.
            DWORD type = 0;
            DWORD size = 0;
            mResultsChanged = !mRegKey || RegQueryValueExA(mRegKey, "FailureReason", nullptr, &type,
                                                           nullptr, &size) != ERROR_SUCCESS;
            mShouldWriteToRegistry = true;
        }
        if (mShouldWriteToRegistry)
            WriteResults();
        // Has to follow WriteResults, which still needs the open key.
        Release();
    }
    if (app)
    {
        // These calls run for live and playback runs alike, in the same order. The flag is copied
        // back afterwards because the call may replace its value.
        app->DemoSyncString(mFailureReason);
        app->DemoSyncString(mWarning);
        uint8_t changed = mResultsChanged ? 1 : 0;
        app->DemoSyncByte(changed);
        mResultsChanged = changed != 0;
    }
}

// True means that the device and textures are ready and the scenes should be drawn. False means
// either a failure or an accepted stored verdict; Run tells the cases apart by
// mShouldWriteToRegistry, which stays false up to the lookup.
bool D3DTester::Test(HWND window, IDirectDraw7* directDraw)
{
    try
    {
        // Drops what an earlier run may have left, so the pointers below can be overwritten
        // without losing references.
        Release();
        mDriverYear = 0;
        const std::string regKey = gVelaApp ? gVelaApp->mRegKey : std::string();
        const std::string keyPath = RemoveTrailingSlash("SOFTWARE\\" + regKey) + "\\Test3D";
        char keyClass[] = "";
        // Without the key the test still runs, but nothing is read from or written to the
        // registry.
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, keyClass, 0, KEY_ALL_ACCESS,
                            nullptr, &mRegKey, nullptr) != ERROR_SUCCESS)
            mRegKey = nullptr;

        if (directDraw)
        {
            // The caller keeps its own reference; this extra one is the one that Release gives
            // back.
            directDraw->AddRef();
            mDD = directDraw;
        }
        else
        {
            HMODULE module = gVelaApp ? gVelaApp->mDDrawDLL : nullptr;
            auto create = reinterpret_cast<LPDIRECTDRAWCREATEEX>(
                module ? GetProcAddress(module, "DirectDrawCreateEx") : nullptr);
            if (!create)
                return Fail("No DirectDrawCreateEx");
            void* made = nullptr;
            CheckCall(create(nullptr, &made, IID_IDirectDraw7, nullptr), "DirectDrawCreateEx");
            mDD = static_cast<IDirectDraw7*>(made);
        }

        // The identifier is needed before the lookup, because a stored verdict holds for one
        // adapter GUID. The fixed-size text fields are read with a bound in case they are not
        // terminated.
        if (!ProbeDirect3D8(mDisplayGUID, mDisplayDriver, mDisplayDescription))
        {
            DDDEVICEIDENTIFIER2 identifier = {};
            CheckCall(mDD->GetDeviceIdentifier(&identifier, 0), "GetDeviceIdentifier");
            mDisplayGUID = identifier.guidDeviceIdentifier;
            mDisplayDriver = std::string(identifier.szDriver,
                                         strnlen(identifier.szDriver, sizeof(identifier.szDriver)));
            mDisplayDescription =
                std::string(identifier.szDescription,
                            strnlen(identifier.szDescription, sizeof(identifier.szDescription)));
        }

        HDC screen = GetDC(nullptr);
        const uint32_t width = static_cast<uint32_t>(GetDeviceCaps(screen, HORZRES));
        const uint32_t height = static_cast<uint32_t>(GetDeviceCaps(screen, VERTRES));
        const uint32_t bitsPerPixel = static_cast<uint32_t>(GetDeviceCaps(screen, BITSPIXEL));
        ReleaseDC(nullptr, screen);
        DDSCAPS2 memoryCaps = {DDSCAPS_VIDEOMEMORY, 0, 0, 0};
        DWORD total = 0;
        const HRESULT memory = mDD->GetAvailableVidMem(&memoryCaps, &total, nullptr);
        // An unknown amount is no reason to fail: both limits are skipped and a warning is left.
        if (FAILED(memory))
        {
            Warn(StrFormat("GetAvailableVidMem failed: %s", GetDirectXErrorString(memory).c_str()));
        }
        else
        {
            // The visible screen counts as video memory too.
            const uint32_t megabytes = (bitsPerPixel / 8 * width * height + total) >> 20;
            // For example, 1024 x 768 at 32 bits takes 3,145,728 bytes, or 3 MB; with 29 MB
            // reported in total that makes 32, which passes a minimum of 32. Fractions of a
            // megabyte are cut off.
            if (megabytes < mMinVidMemory)
                return Fail("Not enough video memory.");
            if (megabytes < mRecommendedVidMemory)
                Warn("Low video memory.");
        }

        // An accepted verdict ends the test here, before any 3D object is made. From the next
        // statement on, failures are written as well, since the flag is already set.
        if (ReadCachedResults())
            return false;
        mShouldWriteToRegistry = true;

        // The year must be known before IsCardSupported, which falls back on it. An unsupported
        // card gets a warning, and the drawing scenes still decide.
        ReadDriverYear();
        if (!IsCardSupported(mDisplayDescription))
            Warn(StrFormat("Unsupported video card: %s", mDisplayDescription.c_str()));

        void* direct3D = nullptr;
        CheckCall(mDD->QueryInterface(IID_IDirect3D7, &direct3D), "QueryInterface IID_IDirect3D7");
        mD3D = static_cast<IDirect3D7*>(direct3D);
        CheckCall(mDD->SetCooperativeLevel(window, DDSCL_NORMAL), "SetCooperativeLevel");

        // No pixel format is asked for, so the surface takes that of the display mode; CopyPrimary
        // therefore has to cope with several depths. The 3DDEVICE capability lets the device
        // render into it.
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        desc.dwWidth = 100;
        desc.dwHeight = 100;
        desc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;
        CheckCall(mDD->CreateSurface(&desc, &mPrimarySurface, nullptr), "CreateSurface (Primary)");
        // The image that receives the read-back takes the size of the surface actually made.
        DDSURFACEDESC2 made = {};
        made.dwSize = sizeof(made);
        if (SUCCEEDED(mPrimarySurface->GetSurfaceDesc(&made)))
            mTestImage.Resize(static_cast<int32_t>(made.dwWidth),
                              static_cast<int32_t>(made.dwHeight));

        // Asks for the hardware device, so a machine without 3D acceleration fails at this point.
        CheckCall(mD3D->CreateDevice(IID_IDirect3DHALDevice, mPrimarySurface, &mD3DDevice),
                  "CreateDevice");

        // The callback gathers the supported formats as bits in this one variable. A8R8G8B8 is
        // preferred; lacking it costs a warning, and lacking A4R4G4B4 as well is a failure.
        uint32_t formats = 0;
        CheckCall(mD3DDevice->EnumTextureFormats(&CollectTexturePixelFormat, &formats),
                  "EnumTextureFormats");
        if (formats & PixelFormat_A8R8G8B8)
        {
            sTestFormat8888 = true;
        }
        else
        {
            Warn("A8R8G8B8 texture format not supported.");
            if (!(formats & PixelFormat_A4R4G4B4))
                return Fail("A4R4G4B4 and A8R8G8B8 texture formats not supported.");
            sTestFormat8888 = false;
        }

        DDSURFACEDESC2 texture = {};
        texture.dwSize = sizeof(texture);
        texture.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
        // Matches the largest tile that D3DTestImage uploads, 64 x 64 pixels.
        texture.dwWidth = 64;
        texture.dwHeight = 64;
        texture.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        texture.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        texture.ddpfPixelFormat =
            MakeTexturePixelFormat(sTestFormat8888 ? PixelFormat_A8R8G8B8 : PixelFormat_A4R4G4B4);
        CheckCall(mDD->CreateSurface(&texture, &mTexture1, nullptr),
                  "CreateSurface (TextureSurface1)");
        CheckCall(mDD->CreateSurface(&texture, &mTexture2, nullptr),
                  "CreateSurface (TextureSurfacd2)");
        return true;
    }
    catch (const TestException& failure)
    {
        return Fail(failure.mMessage);
    }
}

// Takes the year from the last write time of the driver file. When the file can't be opened or its
// time read, the year stays at the 0 that Test put there.
void D3DTester::ReadDriverYear()
{
    std::string path = mDisplayDriver;
    // A bare file name is looked up in the system directory; a name with a slash of either kind is
    // used as it stands.
    if (path.find_first_of("/\\") == std::string::npos)
    {
        char folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
        // When the buffer is too small the function returns the size it needs, so a length of
        // MAX_PATH or more means there is no usable folder text.
        path = std::string(folder, length < MAX_PATH ? length : 0) + "\\" + path;
    }
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILETIME written = {};
    SYSTEMTIME time = {};
    if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToSystemTime(&written, &time))
        mDriverYear = time.wYear;
    CloseHandle(file);
}

// Accepts a stored verdict only if the version, both memory limits and the adapter GUID match and
// both texts can be read.
bool D3DTester::ReadCachedResults()
{
    // Assume a new verdict up front; only the path through every check resets this.
    mResultsChanged = true;
    if (!mRegKey)
        return false;
    DWORD version = 0;
    DWORD minimum = 0;
    DWORD recommended = 0;
    GUID guid = {};
    DWORD type = 0;
    DWORD size = sizeof(guid);
    if (!ReadDword(mRegKey, "Version", &version) || version != kResultsVersion ||
        !ReadDword(mRegKey, "MinVidMemory", &minimum) || minimum != mMinVidMemory ||
        !ReadDword(mRegKey, "RecVidMemory", &recommended) || recommended != mRecommendedVidMemory)
        return false;
    // The size is compared before the GUID itself, since a shorter value would fill just part of
    // it.
    if (RegQueryValueExA(mRegKey, "DisplayGUID", nullptr, &type, reinterpret_cast<BYTE*>(&guid),
                         &size) != ERROR_SUCCESS ||
        size != sizeof(guid) || guid != mDisplayGUID)
        return false;
    if (!ReadText(mRegKey, "FailureReason", &mFailureReason) ||
        !ReadText(mRegKey, "Warning", &mWarning))
        return false;
    mResultsChanged = false;
    return true;
}

// Stores the conditions along with the verdict, so that ReadCachedResults can tell whether it
// still applies.
void D3DTester::WriteResults()
{
    if (!mRegKey)
        return;
    WriteDword(mRegKey, "Version", kResultsVersion);
    WriteDword(mRegKey, "MinVidMemory", mMinVidMemory);
    WriteDword(mRegKey, "RecVidMemory", mRecommendedVidMemory);
    RegSetValueExA(mRegKey, "DisplayGUID", 0, REG_BINARY,
                   reinterpret_cast<const BYTE*>(&mDisplayGUID), sizeof(mDisplayGUID));
    WriteText(mRegKey, "FailureReason", mFailureReason);
    WriteText(mRegKey, "Warning", mWarning);
}

// True when a line of the list occurs anywhere in the description, ignoring case. A missing list
// matches nothing.
bool D3DTester::MatchDriverList(const char* file, const std::string& description)
{
    std::unique_ptr<FILE, int (*)(FILE*)> list(PlatformOpenFile(file, "r"), &std::fclose);
    if (!list)
        return false;
    char line[kLineLength + 1];
    while (std::fgets(line, sizeof(line), list.get()))
    {
        const std::string pattern = Trim(line);
        // Blank lines are skipped so that they can't match every card.
        if (!pattern.empty() && StrFindNoCase(description.c_str(), pattern.c_str()) >= 0)
            return true;
    }
    return false;
}

bool D3DTester::IsCardSupported(const std::string& description)
{
    auto exists = [](const char* file)
    {
        FILE* opened = PlatformOpenFile(file, "r");
        if (opened)
            std::fclose(opened);
        return opened != nullptr;
    };
    // The order matters: a match in vhwb.dat rejects the card whatever else holds. After that
    // vhw.dat, if present, decides alone, and the driver year and maker names count only without
    // it.
    if (exists("vhwb.dat") && MatchDriverList("vhwb.dat", description))
        return false;
    if (exists("vhw.dat"))
        return MatchDriverList("vhw.dat", description);
    // The blank after "ati" keeps words such as "compatible" from matching.
    return mDriverYear >= 2002 || StrFindNoCase(description.c_str(), "nvidia") >= 0 ||
           StrFindNoCase(description.c_str(), "radeon") >= 0 ||
           StrFindNoCase(description.c_str(), "ati ") >= 0;
}

bool ProbeDirect3D8(GUID& /*guid*/, std::string& /*driver*/, std::string& /*description*/)
{
    // The layer has no module of the version-8 interface, so the display
    // object's own identifier names the adapter.
    HMODULE module = LoadLibraryA("d3d8.dll");
    if (module)
        FreeLibrary(module);
    // The parameters stay untouched and the answer is false even if the module loads, so Test asks
    // DirectDraw for the identifier.
    return false;
}

} // namespace Vela
