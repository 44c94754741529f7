/*
 * Draws the level files and stage maps as half-size contact sheets in PNG form. Write reads each
 * level file back through CLevelData::Read, so a sheet shows what the reader makes of the data,
 * and DrawBoard paints it into one cell of a shared Canvas. Read and DrawBoard must be given the
 * same variant, because the paths come out of the reader already fitted to it while coins and
 * deflectors are picked here.
 */
#include "tools/datagen/LevelPreview.h"

#include "game/play/CLevelData.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/DataNames.h"

#include <filesystem>

namespace DataGen
{

namespace
{

constexpr int32_t kCellWidth = kScreenWidth / 2;
constexpr int32_t kCellHeight = kScreenHeight / 2;

// Halves the board position and centres a square on it. With x = 101 and r = 2 the square covers
// columns 48 to 52 of the cell; r = 0 paints a single pixel.
void Dot(Canvas& canvas, int32_t ox, int32_t oy, float x, float y, int32_t r, uint32_t color)
{
    canvas.FillRect(ox + static_cast<int32_t>(x / 2) - r, oy + static_cast<int32_t>(y / 2) - r,
                    2 * r + 1, 2 * r + 1, color);
}

// Later marks cover earlier ones, so the dense path points come first and the marks that must stay
// visible follow.
void DrawBoard(Canvas& canvas, int32_t ox, int32_t oy, const Vela::CLevelData& level,
               int32_t variant)
{
    canvas.FillRect(ox, oy, kCellWidth, kCellHeight, 0xFF203040);
    canvas.FillRect(ox + static_cast<int32_t>(kFieldLeft / 2),
                    oy + static_cast<int32_t>(kFieldTop / 2),
                    static_cast<int32_t>((kFieldRight - kFieldLeft) / 2),
                    static_cast<int32_t>((kFieldBottom - kFieldTop) / 2), 0xFF2A4058);
    static const uint32_t kPathColors[3] = {0xFFF0F0F0, 0xFFA0E0FF, 0xFFFFC0A0};
    for (const Vela::CLevelPath& path : level.mPaths)
    {
        const uint32_t color = kPathColors[path.mIndex % 3];
        for (const Vela::CPathPoint& p : path.mPoints)
            Dot(canvas, ox, oy, p.mX, p.mY, 0, color);
        for (const Vela::CTrackPiece& piece : path.mTrackPieces)
        {
            // mStart may have a fraction, which is dropped to get a point index. A piece starting
            // beyond the points is left out.
            const uint32_t i = static_cast<uint32_t>(piece.mStart);
            if (i >= path.mPoints.size())
                continue;
            const bool tube = piece.mKind >= Vela::CTrackPiece::kTubeVertical;
            Dot(canvas, ox, oy, path.mPoints[i].mX, path.mPoints[i].mY, tube ? 3 : 1,
                tube ? 0xFF40C0FF : 0xFFFFE040);
        }
        if (!path.mPoints.empty())
            Dot(canvas, ox, oy, path.mPoints[0].mX, path.mPoints[0].mY, 2, 0xFF40FF40);
        // The end figure, as the reader leaves it: its top-left corner.
        canvas.FillRect(ox + (path.mEndFigureX + 75) / 2 - 3, oy + (path.mEndFigureY + 65) / 2 - 3,
                        7, 7, 0xFFFF4040);
        for (const Vela::CMarkerPoint& m : path.mMarkers)
            Dot(canvas, ox, oy, m.mX + 8.0f, m.mY + 8.0f, 2, 0xFFFFA0FF);
    }
    const Vela::CLevelVariant& v = level.mVariants[variant];
    for (const Vela::CCoinPoint& coin : v.mCoinPoints)
        Dot(canvas, ox, oy, coin.mX, coin.mY, 2, 0xFFFFD700);
    for (const Vela::CDeflector& d : v.mDeflectors)
        Dot(canvas, ox, oy, d.mX, d.mY, 3, 0xFFFF60C0);
}

} // namespace

bool LevelPreview::Write(const std::string& out, int32_t variant, std::string* error)
{
    std::filesystem::create_directories(out);
    for (int32_t mode = 0; mode < kModeCount; ++mode)
    {
        for (int32_t file = 1; file <= kStageCount; ++file)
        {
            // Five columns by two rows hold the ten levels of one file. Each file gets a fresh
            // canvas, so nothing carries over from the sheet before.
            Canvas sheet(5 * kCellWidth, 2 * kCellHeight);
            for (int32_t level = 1; level <= kLevelsPerStage; ++level)
            {
                const std::string name = std::string("data/levels/") + kModeFolders[mode] +
                                         "/level" + std::to_string(file) + "-" +
                                         std::to_string(level) + ".lev";
                // A new object for each level keeps the paths and coins of the previous one from
                // mixing in.
                Vela::CLevelData board;
                if (!Vela::CLevelData::Read(name, board, variant, kScreenWidth, kScreenHeight,
                                            false, error))
                    return false;
                // Fills the sheet row by row: level 7 goes to column 1, row 1, counted from 0.
                DrawBoard(sheet, (level - 1) % 5 * kCellWidth, (level - 1) / 5 * kCellHeight, board,
                          variant);
            }
            if (!sheet.WritePng(out + "/" + kModeFolders[mode] + std::to_string(file) + ".png"))
                return false;
        }
    }
    Canvas maps(5 * kCellWidth, kCellHeight);
    for (int32_t map = 0; map < kMapCount; ++map)
    {
        Vela::CLevelData board;
        // Maps are read and drawn as variant 0 whatever variant was asked for, with one column for
        // each map.
        if (!Vela::CLevelData::Read("data/levels/map" + std::to_string(map) + ".lev", board, 0,
                                    kScreenWidth, kScreenHeight, true, error))
            return false;
        DrawBoard(maps, map * kCellWidth, 0, board, 0);
    }
    return maps.WritePng(out + "/maps.png");
}

} // namespace DataGen
