#pragma once

#include "framework/display/D3DTestImage.h"
#include "platform/com/Unknown.h"

#include <exception>
#include <string>

struct IDirect3D7;
struct IDirect3DDevice7;
struct IDirectDraw7;
struct IDirectDrawSurface7;

namespace Vela
{

// Decides whether the 3D renderer may be used here: identifies the adapter,
// checks its video memory, its name against the adapter lists and its texture
// formats, then draws five small scenes off screen and compares what it reads
// back. The verdict (a failure reason, a warning and whether it is new) is
// kept in the registry under "Test3D" for the adapter and memory limits it
// was made for; a demo being played back supplies it instead.
class D3DTester
{
public:
    // A failed call inside the test; it never leaves the tester.
    struct TestException : std::exception
    {
        std::string mMessage;
        explicit TestException(std::string message) : mMessage(std::move(message)) {}
        const char* what() const noexcept override { return mMessage.c_str(); }
    };

    IDirectDraw7* mDD = nullptr;
    // The 100 x 100 off-screen 3D surface the scenes are drawn into.
    IDirectDrawSurface7* mPrimarySurface = nullptr;
    IDirectDrawSurface7* mTexture1 = nullptr;
    IDirectDrawSurface7* mTexture2 = nullptr;
    IDirect3D7* mD3D = nullptr;
    IDirect3DDevice7* mD3DDevice = nullptr;
    HKEY mRegKey = nullptr;
    GUID mDisplayGUID = {};
    std::string mDisplayDriver;
    std::string mDisplayDescription;
    D3DTestImage mTestImage;
    std::string mFailureReason;
    std::string mWarning;
    DWORD mMinVidMemory = 0;
    DWORD mRecommendedVidMemory = 0;
    bool mShouldWriteToRegistry = false;
    // The verdict was made now, not taken from the registry.
    bool mResultsChanged = false;
    int32_t mDriverYear = 0;

    // Process-wide: the tests use A8R8G8B8 textures (else A4R4G4B4).
    static bool sTestFormat8888;

    D3DTester() = default;
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;
    virtual ~D3DTester();

    void SetVideoMemoryLimits(DWORD minimum, DWORD recommended);
    void Run(HWND window, IDirectDraw7* directDraw);
    void Release();

    bool Test(HWND window, IDirectDraw7* directDraw);
    bool RunDrawTests();
    bool TestAlphaBlend();
    bool TestAdditiveBlend();
    bool TestAlphaAddBlend();
    bool TestAlphaModulatedBlend();
    bool TestClipping();
    bool ReadCachedResults();
    void WriteResults();
    bool IsCardSupported(const std::string& description);
    bool MatchDriverList(const char* file, const std::string& description);
    void CopyPrimary();

    bool Fail(const std::string& text);
    bool Warn(const std::string& text);
    static void CheckCall(HRESULT result, const std::string& tag);

private:
    // One scene: clear, blend states, draw, read back; a failed call ends it.
    template <class Draw> bool RunScene(DWORD sourceBlend, DWORD destBlend, Draw draw);
    bool CheckBlendResult(uint32_t expected, const char* failure, const char* warning);
    void ReadDriverYear();
    void SetRenderState(DWORD state, DWORD value, const char* tag);
};

// The adapter as the newer 3D interface names it; false when that interface
// is not there.
bool ProbeDirect3D8(GUID& guid, std::string& driver, std::string& description);

} // namespace Vela
