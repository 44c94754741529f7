#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/GraphicsState.h"
#include "framework/graphics/Rect.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace Vela
{

class Font;
class Image;
class Transform;
class DDImage;
class KeptRecord;
class TransformMatrix3;

// The drawing context: translates and clips every call, then hands it to the
// destination image. Made on the stack for one drawing pass; a context on no
// image draws into the static empty image and only measures.
class Graphics : public GraphicsState
{
public:
    explicit Graphics(Image* destImage = nullptr);
    // Copies the current state; the saved states stay behind.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // A heap copy owned by the caller.
    Graphics* Create() const;

    void PushState();
    void PopState();

    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetDrawMode(int32_t drawMode) { mDrawMode = drawMode; }
    int32_t GetDrawMode() const { return mDrawMode; }
    void SetColorizeImages(bool colorize) { mColorizeImages = colorize; }
    bool GetColorizeImages() const { return mColorizeImages; }
    void SetFastStretch(bool fastStretch) { mFastStretch = fastStretch; }
    void SetLinearBlend(bool linearBlend) { mLinearBlend = linearBlend; }

    // Runs draw, whose draws all land inside area (before translation) and read nothing but
    // key, this context's state and the pixels they land on. When the same draw met the same
    // pixels before on this image, what it left is put back instead, in one copy.
    void DrawKept(std::vector<int64_t> key, const Rect& area, const std::function<void()>& draw);
    // The same for a draw described by what it draws: it is run first on a copy of this context
    // that draws nothing and takes down each draw (DrawRecorder). Either way this context's
    // state afterwards is what the draw left.
    void DrawKept(const std::function<void(Graphics&)>& draw);
    // The same, with the draw taken down only when inputs, this context's state or the image
    // differ from those record was taken with: inputs hold every value the draw reads apart
    // from this context's state and the pixels it lands on, the pictures it draws among them
    // (StillPicture::AddImage; those it reaches through others, as a font's glyphs, by
    // MemoryImage::PictureChanges).
    void DrawKept(KeptRecord& record, std::vector<int64_t> inputs,
                  const std::function<void(Graphics&)>& draw);

    void Translate(int32_t x, int32_t y);
    // Only ever narrows the clip; restoring a saved state widens it again.
    void ClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // Whether draws confined to rows [top, bottom) (before translation) leave every pixel
    // alone: the clip holds none of those rows.
    bool ClipsAwayRows(int64_t top, int64_t bottom) const;

    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void FillRect(const Rect& rect) { FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    // An outline of (width + 1) x (height + 1) pixels.
    void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void DrawRect(const Rect& rect) { DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void DrawLine(int32_t startX, int32_t startY, int32_t endX, int32_t endY);

    void DrawImage(Image* image, int32_t x, int32_t y);
    void DrawImage(Image* image, int32_t x, int32_t y, const Rect& srcRect);
    void DrawImageMirror(Image* image, int32_t x, int32_t y, bool mirror);
    void DrawImageMirror(Image* image, int32_t x, int32_t y, const Rect& srcRect, bool mirror);
    void DrawImageF(Image* image, float x, float y);
    void DrawImageF(Image* image, float x, float y, const Rect& srcRect);
    void DrawImageStretched(Image* image, const Rect& destRect, const Rect& srcRect);
    // The centre is relative to the source rectangle's top-left corner,
    // which is placed at (x, y) before rotating.
    void DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX,
                           float centerY, const Rect* srcRect = nullptr);
    // Rotates about the middle of the source.
    void DrawImageRotated(Image* image, float x, float y, double angle,
                          const Rect* srcRect = nullptr);
    void DrawImageRotated(Image* image, int32_t x, int32_t y, double angle, int32_t centerX,
                          int32_t centerY, const Rect* srcRect = nullptr);
    void DrawImageMatrix(Image* image, const TransformMatrix3& matrix, const Rect& srcRect, float x,
                         float y);
    // Puts the centre of the source, moved by the transform, at (x, y).
    void DrawImageTransform(Image* image, const Transform& transform, const Rect& srcRect, float x,
                            float y, bool floatPosition);
    void DrawImageTransform(Image* image, const Transform& transform, float x, float y);

    // Cels outside the image's grid draw nothing.
    void DrawImageCel(Image* image, int32_t x, int32_t y, int32_t column, int32_t row);
    void DrawImageCel(Image* image, int32_t x, int32_t y, int32_t cel);
    void DrawImageCelF(Image* image, float x, float y, int32_t column, int32_t row,
                       bool mirror = false);
    void DrawImageRotatedCelF(Image* image, float x, float y, int32_t column, int32_t row,
                              double angle, float centerX, float centerY);
    void DrawImageRotatedCel(Image* image, int32_t x, int32_t y, int32_t column, int32_t row,
                             double angle, int32_t centerX, int32_t centerY);
    void DrawImageTransformCel(Image* image, float x, float y, int32_t column, int32_t row,
                               const Transform& transform);

    // A nine-part frame: fixed corners, tiled edges and a tiled centre.
    void DrawImageBox(const Rect& srcRect, const Rect& destRect, Image* image);
    void DrawImageBox(const Rect& destRect, Image* image);

    // y is the baseline.
    void DrawString(const std::string& text, int32_t x, int32_t y);

    // One line from `offset`, `length` characters (negative: to the end), with
    // justification -1 left, 0 centred, 1 right within `width` and ^RRGGBB^
    // colour changes that stay in force after the call. Returns the width of
    // what is output; with `draw` clear it only measures.
    int32_t WriteString(const std::string& text, int32_t x, int32_t y, int32_t width = -1,
                        int32_t justification = -1, bool draw = true, int32_t offset = 0,
                        int32_t length = -1);
    // Word-wraps the text into the rectangle's width from its top; a line
    // spacing of -1 is the font's. Returns the height used; the widest line
    // goes to `maxWidth` when given. The colour is left as it was.
    int32_t WriteWordWrapped(const Rect& rect, const std::string& text, int32_t lineSpacing = -1,
                             int32_t justification = -1, int32_t* maxWidth = nullptr);
    // What WriteWordWrapped would return, measured without drawing.
    int32_t GetWordWrappedHeight(int32_t width, const std::string& text, int32_t lineSpacing = -1,
                                 int32_t* maxWidth = nullptr);

private:
    std::list<GraphicsState> mStateStack;

    // Runs draw on a copy of this context that takes each draw down, into record.
    void TakeDown(KeptRecord& record, const std::function<void(Graphics&)>& draw) const;
    // The draw kept by record's key on image, drawn whole or in parts, or put back.
    void DrawRecorded(DDImage& image, const KeptRecord& record,
                      const std::function<void(Graphics&)>& draw);

    // The colour image draws are modulated by.
    Color GetImageColor() const { return mColorizeImages ? mColor : Color::White; }
    int32_t TranslateX(int32_t x) const { return TruncToInt32(mTransX + x); }
    int32_t TranslateY(int32_t y) const { return TruncToInt32(mTransY + y); }
    // Positions near the ends of the int range are held there rather than
    // converted out of range.
    static int32_t TruncToInt32(float value)
    {
        if (std::isnan(value))
            return 0;
        if (value <= -2147483648.0f)
            return INT32_MIN;
        if (value >= 2147483648.0f)
            return INT32_MAX;
        return static_cast<int32_t>(value);
    }
    // The cel's source rectangle, or false when the cel is outside the grid.
    static bool GetCelRect(const Image* image, int32_t column, int32_t row, Rect& celRect);
};

} // namespace Vela
