#pragma once

#include "framework/graphics/FRect.h"
#include "framework/graphics/Image.h"

#include <cstdint>

namespace Vela
{

class VelaAppBase;
class NativeDisplay;
struct TextureData;
struct VisibleSpans;

// The software image: 32-bit 0xAARRGGBB pixels in memory (pitch = width) and
// the derived forms that make drawing fast or memory small: a palettized form,
// a premultiplied copy in the display's format, two run-length tables and a
// 3D texture. Writers get the pixels through GetBits and finish with
// NoteBitsChanged, which drops the derived software caches.
class MemoryImage : public Image
{
public:
    // Written after the last pixel every time the pixel array is made.
    static constexpr uint32_t kGuardWord = 0x4beefade;
    // Larger sizes are refused: image sizes come from files.
    static constexpr int32_t kMaxDimension = 16384;

    uint32_t* mBits = nullptr;
    int32_t mChangeCount = 0;
    // Tells this image from every other made in the run, whatever address it is given: what is
    // kept of a drawing names its pictures by it (StillPicture::AddImage).
    const uint64_t mSerial = NextSerial();
    TextureData* mTextureData = nullptr;
    uint32_t mTextureHints = 0;
    uint32_t* mColorTable = nullptr;
    uint8_t* mColorIndices = nullptr;
    bool mForced = false;
    bool mHasTrans = false;
    bool mHasAlpha = false;
    bool mVolatile = false;
    bool mPurge = false;
    bool mPalettize = false;
    uint32_t* mNativeAlpha = nullptr;
    uint8_t* mRLAlpha = nullptr;
    uint8_t* mRLAdditive = nullptr;
    // Built from the pixels of change count mVisibleSpansChange.
    VisibleSpans* mVisibleSpans = nullptr;
    int32_t mVisibleSpansChange = 0;
    bool mAlphaFlagsStale = false;
    VelaAppBase* mApp = nullptr;
    // Pixels changed inside this area since the alpha flags were worked out;
    // with the flags otherwise current, only the area is looked at again.
    Rect mAlphaStaleArea;
    // A pixel of alpha 0 and one of partial alpha (indexes, -1 for none) that
    // stand for the flags, so that changes elsewhere keep them; known only
    // after the pixels themselves were scanned.
    int64_t mTransWitness = -1;
    int64_t mPartialWitness = -1;
    bool mWitnessesKnown = false;

    // The serial of the next image made (mSerial).
    static uint64_t NextSerial();
    // How many images were made, deleted or changed in the run so far: while it stays, every
    // picture a drawing named is still there with the pixels it had.
    static uint64_t PictureChanges();
    // Counts a change of pixels made without NoteBitsChanged.
    static void CountPictureChange();

    // Registers with the global application, when there is one.
    MemoryImage();
    explicit MemoryImage(VelaAppBase* app);
    // Unlisted, the image is not among the application's images, which a display change
    // walks, until its maker lists it (VelaAppBase::AddMemoryImage): it is made without
    // the display lock.
    MemoryImage(VelaAppBase* app, bool listed);
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    // Storage and caches.
    virtual uint32_t* GetNativeAlphaData(NativeDisplay* display);
    virtual uint8_t* GetRLAlphaData();
    // The visible spans of each row; null for a palettized image or without memory.
    const VisibleSpans* GetVisibleSpans(NativeDisplay* display);
    // The spans built already for the pixels as they are now; null when there are none.
    const VisibleSpans* KeptVisibleSpans() const;
    virtual uint8_t* GetRLAdditiveData(NativeDisplay* display);
    virtual void PurgeBits();
    virtual void FreeSoftwareCaches();
    virtual void FreeTexture();
    virtual void FreeAllCaches();
    virtual void ApplyStorageFlags();
    virtual void NoteBitsChanged();
    // NoteBitsChanged for a draw that changed only the pixels inside area
    // (inside the image): the alpha flags are then brought up to date there alone.
    void NoteAreaChanged(const Rect& area);
    virtual void UpdateAlphaFlags();
    virtual void FreeNativeCaches();
    virtual void Clear();
    // Both refuse (false, image unchanged) a size below 0 or above kMaxDimension.
    virtual bool SetBits(const uint32_t* bits, int32_t width, int32_t height,
                         bool commitBits = true);
    virtual bool Create(int32_t width, int32_t height);
    // SetBits without a copy: the image takes over bits, an array from new[]
    // of width x height + 1 words (the last one becomes the guard word). On
    // refusal the array is freed and the image is unchanged.
    bool AdoptBits(uint32_t* bits, int32_t width, int32_t height, bool commitBits = true);
    // The pixels, made on demand; null only when they cannot be allocated.
    virtual uint32_t* GetBits();
    virtual void SetForcedAlphaFlags(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    virtual bool Palettize();

    bool IsPalettized() const { return mColorTable != nullptr && mColorIndices != nullptr; }

    // Drawing.
    void FillRect(const Rect& rect, const Color& color, int32_t drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  int32_t drawMode) override;
    void Blt(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
             int32_t drawMode) override;
    // Bilinear blits at float positions; the float blit is the rotated one at angle 0.
    void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
              const Color& color, int32_t drawMode) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                    const Color& color, int32_t drawMode, double angle, float centerX,
                    float centerY) override;
    // Clips, then stretches by nearest texel (fast) or by area weights (smooth).
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                    const Color& color, int32_t drawMode, bool fastStretch) override;
    // Through the software triangle rasterizer; the source rectangle is
    // centred on the origin before the matrix applies.
    void BltMatrix(Image* image, float x, float y, const TransformMatrix3& matrix, const Rect& clip,
                   const Color& color, int32_t drawMode, const Rect& srcRect, bool blend) override;
    void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int32_t numTriangles,
                         const Rect& clip, const Color& color, int32_t drawMode, float tx, float ty,
                         bool blend) override;

    void DrawLineNormal(double startX, double startY, double endX, double endY, const Color& color);
    void DrawLineAdditive(double startX, double startY, double endX, double endY,
                          const Color& color);
    void BltNormal(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color);
    void BltAdditive(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color);
    // Stretch the source window into the (already clipped) destination rectangle.
    void StretchBltFast(Image* image, const Rect& destRect, const FRect& window, const Color& color,
                        int32_t drawMode);
    void StretchBltSmooth(Image* image, const Rect& destRect, const FRect& window,
                          const Color& color, int32_t drawMode);

    // Number of pixels, computed without overflow.
    int64_t GetPixelCount() const;

protected:
    // The matrix blit and the triangle list into any 32- or 16-bit pixels
    // (a pixel-format code of the rasterizer); the clip lies inside them.
    static void BltMatrixInto(Image* image, float x, float y, const TransformMatrix3& matrix,
                              const Rect& clip, const Color& color, int32_t drawMode,
                              const Rect& srcRect, bool blend, void* destBits, int32_t destPitch,
                              int32_t formatCode);
    static void BltTrianglesTexInto(Image* texture, const TriVertex (*vertices)[3],
                                    int32_t numTriangles, const Rect& clip, const Color& color,
                                    int32_t drawMode, float tx, float ty, bool blend,
                                    void* destBits, int32_t destPitch, int32_t formatCode);
    // The 512-entry additive table of the application (a built-in copy without one).
    const uint8_t* GetSaturationTable() const;
    // The display the native caches are made for; null without one.
    NativeDisplay* GetAppDisplay() const;
    // Frees an owned array and forgets it.
    template <class T> static void FreeArray(T*& array)
    {
        delete[] array;
        array = nullptr;
    }
    // Drops the premultiplied display copy and both run tables.
    void FreeDerivedCaches();
    void FreePalette();

private:
    // Makes bits (width x height words and the guard word after them, from
    // new[]) the image's pixels in place of the old ones and the palette.
    void TakeBits(uint32_t* bits, int32_t width, int32_t height, bool commitBits);
    // Fills out (GetPixelCount() words) from the palette, the native cache or
    // zeros, in that order of preference; the image is not changed.
    void DecodePixelsInto(uint32_t* out) const;
    // The alpha flags from every pixel (or the palette), with new witnesses.
    void ScanAlphaFlags();
    // The alpha flags after changes inside mAlphaStaleArea only; false when
    // that cannot tell and the whole picture must be scanned.
    bool UpdateAlphaFlagsInArea();
};

} // namespace Vela
