#pragma once

#include "framework/display/SurfaceChannels.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/StandingAreas.h"
#include "framework/graphics/WrittenRows.h"
#include "platform/ddraw/DirectDrawTypes.h"

#include <cstdint>

struct IDirectDrawSurface;

namespace Vela
{

class DDInterface;
class SmoothStretchRows;
struct SurfaceKernelTable;
namespace SurfaceDraw
{
enum class BlitMode;
}

// An image that can keep its picture in a surface of the display. Opaque and
// colour-keyed images draw with the surface kernels straight on the locked
// surface and drop their memory copies; anything translucent is drawn by the
// memory image code, which releases the then outdated surface. At any time
// exactly one of the two holds the newest picture.
class DDImage : public MemoryImage
{
public:
    DDInterface* mDDInterface;
    // One reference owned; null while the image has none.
    IDirectDrawSurface* mSurface = nullptr;
    // The surface was handed in (the screen, the cursor save areas): the image
    // never purges, frees or re-makes it by itself.
    bool mAdopted = false;
    // The surface is in video memory and software never touches it.
    bool mVideoOnly = false;
    // Surfaces made for this image are asked for in video memory.
    bool mWantVideoMemory = false;
    // A surface was made for the image: purging and storage keep the picture there.
    bool mSurfaceHoldsPixels = false;
    int32_t mLockCount = 0;
    // Filled by the outermost lock.
    DDSURFACEDESC mLockedSurfaceDesc = {};
    // The kernels for the locked surface's layout, found by its first draw.
    const SurfaceKernelTable* mSurfaceKernels = nullptr;
    // The locked surface and the display's channels as the kernels see them,
    // worked out by the first draw of a lock and kept for the others.
    SurfaceTarget mLockedTarget;
    SurfaceChannels mLockedChannels;
    bool mLockedTargetKnown = false;
    // The kept picture last put whole onto the image (its number, 0 for none) and where the
    // image may have been written since: the next put of that picture copies back only
    // there. Whatever writes the surface's pixels notes where, or that it is not known.
    uint64_t mPutPicture = 0;
    WrittenRows mWritten;
    // Where the image may have been written since the display last copied it to the screen,
    // followed once the display has cleared it to the image's size: the display then copies
    // only that.
    WrittenRows mWrittenSinceShown;
    // Where kept draws left the image as the last frame showed it, while the picture is
    // followed.
    StandingAreas mStanding;

    // Unlisted as a memory image can be.
    explicit DDImage(DDInterface* display, bool listed = true);
    DDImage(const DDImage&) = delete;
    DDImage& operator=(const DDImage&) = delete;
    ~DDImage() override;

    // The display runs in 3D and this image is over its draw surface.
    bool IsDrawnBy3D() const;
    // Whether draws land in the surface rows that LockRows reads and writes.
    bool DrawsOnRows();
    // The surface, made on demand; null when none can be made.
    IDirectDrawSurface* GetSurface();
    bool CreateSurface();
    void FreeSurface();
    // Drops every memory form of the picture once the surface holds it.
    void FreeMemoryCopies();
    // Whether either record of writes is followed: a draw whose area is dear to work out
    // skips it otherwise.
    bool FollowsWrites() const { return mPutPicture != 0 || mWrittenSinceShown.Width() != 0; }
    // A draw about to be made may write the pixels inside area.
    void NoteWritten(const Rect& area)
    {
        if (mStanding.HasPending() && !mSettling)
            SettleStanding(&area);
        if (mPutPicture != 0)
            NoteWrittenWhenPut(area);
        if (mWrittenSinceShown.Width() != 0)
            mWrittenSinceShown.Add(area);
    }
    // Pixels anywhere may have changed: the next put of a kept picture is whole, and so is the
    // next copy to the screen.
    void NoteUnknownWrite()
    {
        if (mStanding.Any())
            DropStanding();
        mPutPicture = 0;
        mWrittenSinceShown.MarkWhole();
    }

    // Puts the picture back in the standing areas that wait for their draw and meet area (all
    // of them for none), and notes them as written: something else is to write there, or the
    // frame is to be shown without the draw.
    void SettleStanding(const Rect* area);

    bool FillPolygon(const Point* points, int32_t count, const Rect& clip, const Color& color,
                     int32_t drawMode, int32_t offsetX, int32_t offsetY, int32_t unused) override;
    void FillRect(const Rect& rect, const Color& color, int32_t drawMode) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  int32_t drawMode) override;
    void Blt(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
             int32_t drawMode) override;
    void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
              const Color& color, int32_t drawMode) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                    const Color& color, int32_t drawMode, double angle, float centerX,
                    float centerY) override;
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                    const Color& color, int32_t drawMode, bool fastStretch) override;
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                          const Color& color, int32_t drawMode, bool fastStretch) override;
    void BltMirror(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
                   int32_t drawMode) override;
    void BltMatrix(Image* image, float x, float y, const TransformMatrix3& matrix, const Rect& clip,
                   const Color& color, int32_t drawMode, const Rect& srcRect, bool blend) override;
    void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int32_t numTriangles,
                         const Rect& clip, const Color& color, int32_t drawMode, float tx, float ty,
                         bool blend) override;
    void BltDualTexture(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
                        int32_t drawMode, Image* secondImage, float u1, float v1, float u2,
                        float v2, bool flag) override;

    void PurgeBits() override;
    void FreeAllCaches() override;
    void ApplyStorageFlags() override;
    void NoteBitsChanged() override;
    void UpdateAlphaFlags() override;
    void FreeNativeCaches() override;
    bool Create(int32_t width, int32_t height) override;
    uint32_t* GetBits() override;
    bool Palettize() override;

    virtual void SetVideoMemory(bool wantVideoMemory);
    virtual bool GenerateSurface();
    virtual void FillRectOnSurface(const Rect& rect, const Color& color);
    virtual void FillRectOnSurfaceAdditive(const Rect& rect, const Color& color);
    virtual void BltOnSurface(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                              const Color& color);
    virtual void BltOnSurfaceAdditive(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                                      const Color& color);
    virtual void DrawLineOnSurface(double startX, double startY, double endX, double endY,
                                   const Color& color);
    virtual void DrawLineOnSurfaceAdditive(double startX, double startY, double endX, double endY,
                                           const Color& color);
    virtual void BltMirrorOnSurface(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                                    const Color& color);
    virtual void BltMirrorOnSurfaceAdditive(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                                            const Color& color);
    // Whoever writes through the locked pointer notes where (NoteWritten, NoteUnknownWrite):
    // the image's own draws do, and the frame's lock around them writes nothing itself.
    virtual bool LockSurface();
    virtual bool UnlockSurface();
    // The same for reading and writing the rows whole, also of a surface the 3D device draws
    // on, between its draws: nothing may draw on the image while it is locked so.
    bool LockRows();
    bool UnlockRows();
    virtual void SetSurface(IDirectDrawSurface* surface);

private:
    // A normal blit writes only the visible pixels of its source: those of a large picture
    // whose spans are known are noted row by row.
    void NoteBlt(Image* image, int32_t x, int32_t y, const Rect& srcRect, int32_t drawMode);
    // What the 3D device draws is not followed.
    void NoteWrittenWhenPut(const Rect& area);
    // Settles every standing area and follows none any more.
    void DropStanding();
    // The picture put back in standing areas is no write of the frame's draws, and meets no
    // other standing area.
    bool mSettling = false;
    // The plain blit of the 3D screen image.
    void Blt3D(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
               int32_t drawMode);
    // Whether fills, lines and blits go to the surface kernels.
    bool CanDrawOnSurface();
    // Locks the surface for a kernel and describes it with the display's
    // channels; false when there is nothing to draw on (video only, no
    // surface, the lock failed).
    bool BeginSurfaceDraw(SurfaceTarget& target, SurfaceChannels& channels);
    // The same, leaving the description in mLockedTarget and mLockedChannels.
    bool BeginSurfaceDraw();
    // Runs draw(target, channels) on the locked surface when there is one to draw on.
    template <class Draw> void DrawOnSurface(Draw draw);
    // Draws a memory image through the blit kernel of the mode.
    void BltSourceOnSurface(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                            const Color& color, SurfaceDraw::BlitMode mode);
    // The opaque surface-to-surface copy of the normal blit; false when it does not apply.
    bool BltSurfaceToSurface(DDImage* source, int32_t x, int32_t y, const Rect& srcRect);
    // The part of the locked surface that is also the image's.
    Rect SurfaceArea(const SurfaceTarget& target) const;
    // The rows of a smooth stretch onto destRect, drawn by the surface's row
    // kernel as plain blits of those rows would draw them; false, with
    // nothing drawn, where the surface's layout has no row kernel for it.
    bool SmoothRowsOnSurface(SmoothStretchRows& stretch, const Rect& destRect, const Color& color,
                             int32_t drawMode);
    // The nearest-pixel stretch kernels, on the locked surface.
    void StretchOnSurface(MemoryImage* source, const Rect& destRect, const FRect& window,
                          const Color& color, int32_t drawMode, bool mirror);
    // Runs draw(target, clip, formatCode) on the locked surface for the
    // software rasterizer; a 16-bit layout other than 565 and 555 has no code.
    template <class Draw> void DrawTrianglesOnSurface(const Rect& clip, Draw draw);
    // Writes the memory pixels into the locked surface in the display's format.
    void WritePixelsToSurface();
    void ReleaseSurface();
};

} // namespace Vela
