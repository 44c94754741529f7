/*
 * Turns the pieces of a path into lists of positioned picture records, then draws those lists into
 * two images. LayOutPathTrack picks record types by piece kind, by mAlternate and by the direction
 * between the piece's ends, and notes in TubeSpans which path positions each tube covers.
 * RenderBoardDecor only reads the records, so the paths have to be laid out before it runs. Each
 * tube end is recorded twice, as a cap for the image passed as under and as a part for the one
 * passed as over. Both steps accept a missing stage from CurrentStageImages.
 */
#include "game/play/CGame.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CLevelData.h"
#include "game/play/PlayState.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"

#include <cmath>
#include <cstdlib>

// The track under the chains of the list modes: track tiles and connector marks along each
// path, tubes the chains pass through, and the two board images they are drawn into once.

namespace Vela
{

namespace
{

// A walker along a path with a bird's position fields.
struct PathWalker
{
    float x = 0;
    float y = 0;
    float pathPos = 0;
    // Stays 0 for the single lookups of PointOnPath; the dotted run sets it to its tile spacing.
    float pathSpeed = 0;
};

struct PathPoint
{
    float x;
    float y;
};

// Takes a position along the path, not a pixel distance, and lets PointAt fill in x and y on a
// throwaway walker.
PathPoint PointOnPath(const CLevelPath& path, float position)
{
    PathWalker walker;
    walker.pathPos = position;
    path.PointAt(walker);
    return {walker.x, walker.y};
}

// How far a diagonal run's cursor moves per tile, by kind 2..8.
struct Slant
{
    // The x part of the move, with b as the y part. Both are sizes without sign; LayOutPathTrack
    // adds the signs from the direction of travel. Slots 0, 1 and 5 are no diagonals and stay
    // zero.
    float a;
    float b;
};
constexpr Slant kSlants[9] = {{0, 0}, {0, 0},    {2.5f, 6},    {4.5f, 4.5f}, {6, 2.5f},
                              {0, 0}, {6, 2.5f}, {4.5f, 4.5f}, {2.5f, 6}};

// The number of tube bodies for a piece's length: one up to the limit, else the length in
// limits, rounded.
int32_t TubeCount(uint32_t length, uint32_t limit, float inverse)
{
    if (length <= limit)
        return 1;
    // The inverse has to be 1 / limit. With limit 46, a length of 100 gives 2.17 and so 2 bodies,
    // while 120 gives 2.61 and so 3.
    const float v = static_cast<float>(length) * inverse;
    const int32_t whole = static_cast<int32_t>(v);
    return std::ceil(v) - v >= 0.5f ? whole : whole + 1;
}

} // namespace

// Null without an app or with a stage number outside the table, so callers test the result. The
// pointer leads into the app's own table and must not be deleted.
const StageImages* CGame::CurrentStageImages() const
{
    if (!mApp || mApp->mCurrentStage < 0 || mApp->mCurrentStage >= GameApp::kStageRecords)
        return nullptr;
    return &mApp->mStageImages[mApp->mCurrentStage];
}

// Only appends, to the shared record lists as well as to the path's spans, so laying out the same
// path twice without emptying them would double its records. An index outside the level's paths is
// ignored.
void CGame::LayOutPathTrack(int32_t pathIndex)
{
    if (pathIndex < 0 || static_cast<size_t>(pathIndex) >= PlayLevel.mPaths.size())
        return;
    const CLevelPath& path = PlayLevel.mPaths[static_cast<size_t>(pathIndex)];
    if (TubeSpans.size() <= static_cast<size_t>(pathIndex))
        TubeSpans.resize(static_cast<size_t>(pathIndex) + 1);
    std::vector<TubeSpan>& spans = TubeSpans[static_cast<size_t>(pathIndex)];
    const StageImages* stage = CurrentStageImages();
    const float pointCount = static_cast<float>(path.GetPointCount());
    auto tile = [](std::vector<CTrackTile>& list, float x, float y, int32_t type) {
        list.push_back({x, y, type});
    };
    auto span = [&spans](int32_t begin, int32_t end) { spans.push_back({begin, end}); };

    const std::vector<CTrackPiece>& pieces = path.mTrackPieces;
    for (size_t k = 0; k < pieces.size(); ++k)
    {
        const CTrackPiece& piece = pieces[k];
        const PathPoint s = PointOnPath(path, piece.mStart);
        tile(mConnectorMarks, s.x, s.y, piece.mConnector);
        // A piece holds no end of its own: it runs to the start of the next piece, and the last
        // one stops two short of the point count. The pieces therefore have to be in path order.
        const float e = k + 1 < pieces.size() ? pieces[k + 1].mStart : pointCount - 2;
        const PathPoint end = PointOnPath(path, e);
        const bool alt = piece.mAlternate != 0;
        const int32_t kind = piece.mKind;

        if (kind == CTrackPiece::kDotted)
        {
            // The factor is 1/1.3, the inverse of the walker's speed below. A piece from 100 to
            // 127 gives n = 20, so at most 21 tiles, fewer if the path ends first.
            const int32_t n = static_cast<int32_t>((e - piece.mStart) * 0.7692308f);
            PathWalker walker;
            walker.x = s.x;
            walker.y = s.y;
            walker.pathPos = piece.mStart;
            walker.pathSpeed = 1.3f;
            for (int32_t j = 0; j <= n; ++j)
            {
                if (path.IsAtEnd(walker))
                    break;
                tile(mTrackTiles, walker.x, walker.y, alt ? 17 : 0);
                if (!path.PointAt(walker))
                    break;
            }
        }
        else if (kind == CTrackPiece::kVertical || kind == CTrackPiece::kHorizontal)
        {
            const bool vertical = kind == CTrackPiece::kVertical;
            const MemoryImage* picture = stage ? stage->mPieces[kind] : nullptr;
            // Neighbouring tiles overlap by 4 pixels in a vertical run and by 5 in a horizontal
            // one. A picture 44 high gives a step of 40, so a run from y 300 up to 180 has n = 3
            // and tiles at 300, 260, 220 and 180. The alternate look is spaced by the plain
            // picture too.
            const float step = vertical ? static_cast<float>((picture ? picture->mHeight : 0) - 4)
                                        : static_cast<float>((picture ? picture->mWidth : 0) - 5);
            const float d = vertical ? s.y - end.y : s.x - end.x;
            // Without a picture to measure the run is one tile.
            const int32_t n = step > 0 ? std::abs(static_cast<int32_t>(d / step)) : 0;
            const float direction = d >= 0 ? -1.0f : 1.0f;
            const int32_t type = vertical ? (alt ? 9 : 1) : (alt ? 13 : 5);
            for (int32_t i = 0; i <= n; ++i)
            {
                const float along = direction * static_cast<float>(i) * step;
                if (vertical)
                    tile(mTrackTiles, s.x, s.y + along, type);
                else
                    tile(mTrackTiles, s.x + along, s.y, type);
            }
        }
        else if ((kind >= CTrackPiece::kRisingSteep && kind <= CTrackPiece::kRisingShallow) ||
                 (kind >= CTrackPiece::kFallingShallow && kind <= CTrackPiece::kFallingSteep))
        {
            // The factor is 1/6.5, and 6.5 is the length of a (2.5, 6) move. A piece of length 70
            // gives n = 10 and so 11 tiles, counting the one at the start.
            const int32_t n = static_cast<int32_t>(static_cast<float>(piece.mLength) * 0.15384616f);
            const Slant slant = kSlants[kind];
            float dx = 0;
            float dy = 0;
            if (kind <= CTrackPiece::kRisingShallow)
            {
                // Screen y grows downward, so a rising piece is either followed down to the left
                // or up to the right; the falling kinds take the other two diagonals.
                if (s.y < end.y && end.x < s.x)
                    dx = -slant.a, dy = slant.b;
                else if (s.y > end.y && end.x > s.x)
                    dx = slant.a, dy = -slant.b;
            }
            else if (s.y > end.y && end.x < s.x)
            {
                dx = -slant.a, dy = -slant.b;
            }
            else if (s.y < end.y && end.x > s.x)
            {
                dx = slant.a, dy = slant.b;
            }
            float cx = s.x;
            float cy = s.y;
            for (int32_t i = 0; i <= n; ++i)
            {
                // Types double as indexes into the stage's mPieces when drawn, with the alternate
                // look 8 places after the plain one.
                tile(mTrackTiles, cx, cy, alt ? kind + 8 : kind);
                cx += dx;
                cy += dy;
            }
        }
        else if (kind == CTrackPiece::kTubeVertical)
        {
            const int32_t c = TubeCount(piece.mLength, 46, 0.02173913f);
            const int32_t d = static_cast<int32_t>(piece.mStart);
            const float tx = s.x;
            const float ty = s.y + 18;
            const float fc = static_cast<float>(c);
            if (s.y < end.y)
            {
                // Spans are in path positions, not pixels, at about 11 per body. With start 200
                // and two bodies this covers 202 to 229, and the upward case below covers 194 to
                // 220.
                span(d + 2, 11 * c + d + 7);
                tile(mTubeCaps, tx, ty - 26, 22);
                tile(mTubeParts, tx, ty - 16, 22);
                tile(mTubeCaps, tx, ty + 46 * fc + 4, 23);
                for (int32_t i = 0; i < c; ++i)
                    tile(mTubeParts, tx, ty + 45 * static_cast<float>(i), 18);
                tile(mTubeParts, tx, ty + 45 * fc + 4, 23);
            }
            else if (s.y > end.y)
            {
                // Type 22 is the upper end and 23 the lower one whichever way the path runs, so
                // going up the tube starts with 23 and finishes with 22.
                span(d - 6, 11 * c + d - 2);
                tile(mTubeCaps, tx, ty + 6, 23);
                tile(mTubeParts, tx, ty + 6, 23);
                tile(mTubeCaps, tx, ty - 46 * fc - 25, 22);
                // Going up, the first body already lies one spacing back from the start: two
                // bodies sit at ty - 45 and ty - 90, where the downward case uses ty and ty + 45.
                for (int32_t i = 1; i <= c; ++i)
                    tile(mTubeParts, tx, ty - 45 * static_cast<float>(i), 18);
                tile(mTubeParts, tx, ty - 45 * fc - 16, 22);
            }
        }
        else if (kind == CTrackPiece::kTubeHorizontal)
        {
            const int32_t c = TubeCount(piece.mLength, 44, 0.022727273f);
            const int32_t d = static_cast<int32_t>(piece.mStart);
            const float tx = s.x;
            const float ty = s.y - 12;
            const float fc = static_cast<float>(c);
            // One span serves both directions here. Type 24 is the left end and 25 the right one.
            span(d - 2, 11 * c + d + 2);
            if (s.x < end.x)
            {
                tile(mTubeCaps, tx - 32, ty, 24);
                tile(mTubeParts, tx - 18, ty, 24);
                tile(mTubeCaps, tx + 44 * (fc - 1) + 40, ty, 25);
                for (int32_t i = 0; i < c; ++i)
                    tile(mTubeParts, tx + 43 * static_cast<float>(i), ty, 19);
                tile(mTubeParts, tx + 43 * fc, ty, 25);
            }
            else if (s.x > end.x)
            {
                const float x0 = tx + 5;
                tile(mTubeCaps, x0, ty, 25);
                tile(mTubeParts, x0, ty, 25);
                tile(mTubeCaps, x0 - 44 * fc - 27, ty, 24);
                for (int32_t i = 1; i <= c; ++i)
                    tile(mTubeParts, x0 - 43 * static_cast<float>(i), ty, 19);
                tile(mTubeParts, x0 - 43 * fc - 18, ty, 24);
            }
        }
        else if (kind == CTrackPiece::kTubeRising)
        {
            const int32_t c = TubeCount(piece.mLength, 45, 0.022222223f);
            const int32_t d = static_cast<int32_t>(piece.mStart);
            const float tx = s.x + 4;
            const float ty = s.y - 8;
            // The offset on each axis after all bodies; 31.5 both ways is about 44.5 pixels along
            // the diagonal. Type 26 marks the upper right end and 27 the lower left.
            const float r = 31.5f * static_cast<float>(c);
            if (s.y < end.y && end.x < s.x)
            {
                span(d + 1, 12 * c + d + 5);
                tile(mTubeCaps, tx + 1, ty - 3, 26);
                tile(mTubeParts, tx + 1, ty + 3, 26);
                tile(mTubeCaps, tx - r - 19, ty + r + 18, 27);
                tile(mTubeParts, tx - r - 12, ty + r + 15, 27);
                for (int32_t i = 1; i <= c; ++i)
                    tile(mTubeParts, tx - 31.5f * static_cast<float>(i),
                         ty + 31.5f * static_cast<float>(i), 20);
            }
            else if (s.y > end.y && end.x > s.x)
            {
                span(d - 7, 12 * c + d - 3);
                tile(mTubeCaps, tx - 19, ty + 18, 27);
                tile(mTubeParts, tx - 12, ty + 15, 27);
                tile(mTubeCaps, tx + r + 1, ty - r - 3, 26);
                tile(mTubeParts, tx + r + 1, ty - r + 3, 26);
                for (int32_t i = 0; i < c; ++i)
                    tile(mTubeParts, tx + 31.5f * static_cast<float>(i),
                         ty - 31.5f * static_cast<float>(i), 20);
            }
        }
        else if (kind == CTrackPiece::kTubeFalling)
        {
            const int32_t c = TubeCount(piece.mLength, 45, 0.022222223f);
            const int32_t d = static_cast<int32_t>(piece.mStart);
            const float tx = s.x - 4;
            const float ty = s.y - 8;
            const float r = 31.5f * static_cast<float>(c);
            // Type 29 is the lower right end and 28 the upper left, so a path going up starts at
            // 29.
            if (s.y > end.y && end.x < s.x)
            {
                span(d - 7, 12 * c + d - 3);
                tile(mTubeCaps, tx + 31.5f, ty + 31.5f, 29);
                tile(mTubeParts, tx + 31.5f, ty + 31.5f, 29);
                tile(mTubeCaps, tx - r + 15, ty - r + 15, 28);
                tile(mTubeParts, tx - r + 22, ty - r + 22, 28);
                for (int32_t i = 0; i < c; ++i)
                    tile(mTubeParts, tx - 31.5f * static_cast<float>(i),
                         ty - 31.5f * static_cast<float>(i), 21);
            }
            else if (s.y < end.y && end.x > s.x)
            {
                // One body step more than r, because the bodies here start at i = 1. With two
                // bodies they sit at 31.5 and 63 from tx, and the far end at 95.5.
                const float q = 31.5f * static_cast<float>(c + 1);
                span(d + 1, 12 * c + d + 5);
                tile(mTubeCaps, tx + 15, ty + 15, 28);
                tile(mTubeParts, tx + 22, ty + 22, 28);
                tile(mTubeCaps, tx + q + 1, ty + q + 1, 29);
                tile(mTubeParts, tx + q + 1, ty + q + 1, 29);
                for (int32_t i = 1; i <= c; ++i)
                    tile(mTubeParts, tx + 31.5f * static_cast<float>(i),
                         ty + 31.5f * static_cast<float>(i), 21);
            }
        }
        // Kinds 9 to 17 and above 21 have nothing beyond their connector mark.
    }
}

namespace
{

// A tube picture of the stage (its table index) and its offset from a record's point.
struct TubePicture
{
    // The record type to match. Ends have the same type in both tables but different pictures: 22
    // is picture 6 as a cap and 7 as a part.
    int32_t type;
    int32_t picture;
    float dx;
    float dy;
};

constexpr TubePicture kCapPictures[] = {{22, 6, -5, 13},    {23, 8, -5, 13},   {24, 1, 13, 0},
                                        {25, 3, 13, 0},     {26, 11, -13, 5},  {27, 13, -13, 5},
                                        {28, 16, -13, -13}, {29, 18, -13, -13}};
// Holds the bodies, types 18 to 21, as well as the ends; the cap table has ends only.
constexpr TubePicture kPartPictures[] = {
    {18, 5, -5, 13},  {19, 0, 13, 0},   {20, 10, -13, -13}, {21, 15, -13, -13},
    {22, 7, -5, 13},  {23, 9, -5, 13},  {24, 2, 13, 0},     {25, 4, 13, 0},
    {26, 12, -13, 5}, {27, 14, -13, 5}, {28, 17, -13, -13}, {29, 19, -13, -13}};

// Draws in record order, so later records cover earlier ones. A type missing from the table or a
// null picture is passed over, and the array reference lets N follow the table's length.
template <size_t N>
void DrawTubes(Graphics& g, const std::vector<CTrackTile>& records, const StageImages& stage,
               const TubePicture (&table)[N])
{
    for (const CTrackTile& record : records)
    {
        for (const TubePicture& entry : table)
        {
            if (entry.type != record.type)
                continue;
            if (MemoryImage* picture = stage.mTubes[entry.picture])
                g.DrawImageF(picture, record.x + entry.dx, record.y + entry.dy);
            break;
        }
    }
}

} // namespace

void CGame::RenderBoardDecor()
{
    RenderBoardDecor(BoardImage1, BoardImage2);
}

void CGame::RenderBoardDecor(MemoryImage* under, MemoryImage* over)
{
    // Counted up before the stage test, so the serial changes even when nothing gets drawn.
    ++BoardImageSerial;
    const StageImages* stage = CurrentStageImages();
    if (!stage)
        return;
    if (under)
    {
        Graphics g(under);
        // Caps go in before the track tiles, so the track covers them where they meet.
        DrawTubes(g, mTubeCaps, *stage, kCapPictures);
        for (const CTrackTile& record : mTrackTiles)
        {
            // Keeps a type outside the picture table from being used as an index.
            if (record.type < 0 || record.type >= StageImages::kPieces)
                continue;
            if (MemoryImage* picture = stage->mPieces[record.type])
                g.DrawImageF(picture, record.x + 13, record.y + 31);
        }
    }
    // With no tube parts the over image is left untouched.
    if (over && !mTubeParts.empty())
    {
        Graphics g(over);
        DrawTubes(g, mTubeParts, *stage, kPartPictures);
    }
}

} // namespace Vela
