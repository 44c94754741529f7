#pragma once

#include <cstdint>

namespace Vela
{

class MemoryImage;

// The pictures of one stage, loaded from its folder under data/images/layer/ while the
// stage is shown: background layers, poles, track pieces and tubes, connectors, the
// warning and deadline pictures and the optional palms. The record owns them.
struct StageImages
{
    static constexpr int32_t kLayers = 5;
    // Layer slot that holds the screen snapshot during a stage switch.
    static constexpr int32_t kSnapshotLayer = 4;
    static constexpr int32_t kColumns = 6;
    static constexpr int32_t kPieces = 18;
    static constexpr int32_t kTubes = 20;
    static constexpr int32_t kConnectors = 8;

    MemoryImage* mLayers[kLayers] = {};
    MemoryImage* mColumns[kColumns] = {};
    MemoryImage* mPieces[kPieces] = {};
    MemoryImage* mTubes[kTubes] = {};
    MemoryImage* mConnectors[kConnectors] = {};
    MemoryImage* mWarning = nullptr;
    MemoryImage* mDeadline = nullptr;
    MemoryImage* mDeadlineConnector = nullptr;
    MemoryImage* mPalmLeaf = nullptr;
    MemoryImage* mPalmLeavesBack = nullptr;
    MemoryImage* mPalmLeavesFront = nullptr;
    MemoryImage* mPalmShadow = nullptr;

    // The first background layer is loaded first; the record holds a stage once it is there.
    bool IsLoaded() const { return mLayers[0] != nullptr; }
    // Deletes every picture, the snapshot included.
    void Free();
};

} // namespace Vela
