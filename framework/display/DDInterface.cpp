/*
 * Holds the start, the end and the small services of the display object: size limits, result
 * names, error text and the channel layout for software drawing. The constructor looks up the
 * DirectDraw entry points that Init later calls. Cleanup takes down what Init built, and runs both
 * at the start of Init and in the destructor, so it must cope with a display that is only partly
 * made. The saturation tables are handed out by pointer and have to be rebuilt whenever the
 * channel bit counts change.
 */
#include "framework/display/DDInterface.h"

#include "framework/app/VelaAppBase.h"
#include "framework/debug/DirectXErrors.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DirectDrawEntryPoints.h"
#include "framework/display/SaturationTable.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DrawnBy3D.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/ddraw/DisplayLimits.h"

namespace Vela
{

namespace
{

// A null image, or one of another class, fails the cast and counts as not drawn by 3D.
bool DrawnBy3D(const Image* image)
{
    const DDImage* surfaceImage = dynamic_cast<const DDImage*>(image);
    return surfaceImage != nullptr && surfaceImage->IsDrawnBy3D();
}

} // namespace

DDInterface::DDInterface(VelaAppBase* app) : mApp(app), mD3DInterface(new D3DInterface())
{
    SetDrawnBy3DTest(&DrawnBy3D);
    DirectDrawEntryPoints::LookUp(mApp ? mApp->mDDrawDLL : nullptr);
}

DDInterface::~DDInterface()
{
    mRedAddTable.clear();
    mGreenAddTable.clear();
    mBlueAddTable.clear();
    // Has to run before mD3DInterface is deleted, because Cleanup calls into it.
    Cleanup();
    delete mD3DInterface;
    mD3DInterface = nullptr;
    delete mD3DTester;
    mD3DTester = nullptr;
    mErrorString.clear();
}

bool DDInterface::CanShowScreen(int32_t width, int32_t height)
{
    // The byte count is worked out in 64 bits, since two large sides times 4 can pass the 32-bit
    // range. A 1920 x 1080 screen needs 8,294,400 bytes.
    constexpr int64_t kDeepestPixelBytes = 4;
    const int64_t largest = Platform::kLargestSurfaceSide;
    return width > 0 && height > 0 && width <= largest && height <= largest &&
           static_cast<int64_t>(width) * height * kDeepestPixelBytes <=
               static_cast<int64_t>(Platform::kLargestSurfaceBytes);
}

std::string DDInterface::ResultString(int32_t result)
{
    switch (result)
    {
        case RESULT_OK:
            return "RESULT_OK";
        case RESULT_FAIL:
            return "RESULT_FAIL";
        case RESULT_DD_CREATE_FAIL:
            return "RESULT_DD_CREATE_FAIL";
        case RESULT_SURFACE_FAIL:
            return "RESULT_SURFACE_FAIL";
        case RESULT_EXCLUSIVE_FAIL:
            return "RESULT_EXCLUSIVE_FAIL";
        case RESULT_DISPCHANGE_FAIL:
            return "RESULT_DISPCHANGE_FAIL";
        case RESULT_INVALID_COLORDEPTH:
            return "RESULT_INVALID_COLORDEPTH";
        default:
            return "RESULT_UNKNOWN";
    }
}

bool DDInterface::CheckDDError(HRESULT result, const std::string& tag)
{
    // Every non-negative HRESULT is a success, not just DD_OK, and leaves the earlier error text
    // as it was.
    if (result >= 0)
        return false;
    mErrorString = tag + ": " + GetDirectXErrorString(result);
    return true;
}

DDImage* DDInterface::GetScreenImage()
{
    return mScreenImage;
}

void DDInterface::RemoveImageTexture(MemoryImage* image)
{
    mD3DInterface->RemoveImageTexture(image);
}

SurfaceChannels DDInterface::GetSurfaceChannels() const
{
    SurfaceChannels channels;
    const int32_t bits[3] = {mRedBits, mGreenBits, mBlueBits};
    const int32_t shifts[3] = {mRedShift, mGreenShift, mBlueShift};
    const std::vector<int32_t>* tables[3] = {&mRedAddTable, &mGreenAddTable, &mBlueAddTable};
    for (int c = 0; c < 3; ++c)
    {
        channels.mBits[c] = bits[c];
        channels.mShift[c] = shifts[c];
        // The pointer leads into the member vector, so it must not be kept across
        // RebuildSaturationTables. An empty table is passed as null.
        channels.mTable[c] = tables[c]->empty() ? nullptr : tables[c]->data();
    }
    return channels;
}

void DDInterface::RebuildSaturationTables()
{
    mRedAddTable = MakeSaturationTable(mRedBits);
    mGreenAddTable = MakeSaturationTable(mGreenBits);
    mBlueAddTable = MakeSaturationTable(mBlueBits);
}

void DDInterface::Cleanup()
{
    CritSectGuard guard(mCritSect);
    mInitialized = false;
    mD3DInterface->Cleanup();
    // The images go before the surfaces they draw into.
    delete mOldCursorAreaImage;
    mOldCursorAreaImage = nullptr;
    delete mNewCursorAreaImage;
    mNewCursorAreaImage = nullptr;
    ReleaseInterface(mOldCursorArea);
    ReleaseInterface(mNewCursorArea);
    delete mScreenImage;
    mScreenImage = nullptr;
    ReleaseInterface(mDrawSurface);
    ReleaseInterface(mSecondarySurface);
    ReleaseInterface(mPrimarySurface);
    // The window goes back to normal cooperation while mDD still exists. After a failed creation
    // there is no mDD to ask.
    if (mDD)
        mDD->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);
    ReleaseInterface(mDD);
    ReleaseInterface(mDD7);
}

} // namespace Vela
