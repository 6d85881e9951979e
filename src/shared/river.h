// The river's geometry, shared by the scene, the scroller, the reset and the renderer.
#pragma once

namespace lily {

// One river block, in world units along +z; the scroller moves a block on by exactly this much.
inline constexpr float kBlockLength = 5.0f;
// The river's starting layout: block j's centre at local z 5j + 2.5, so the frog's first pad
// (entry 0 of block 0) is at z 0.
inline constexpr float kFirstBlockZ = 2.5f;
// Along z between two rows of pads: a block holds two rows.
inline constexpr float kRowSpacing = kBlockLength / 2.0f;
// The run camera's holder starts (and every reset puts it back) at this world z along the river.
inline constexpr float kCameraHolderStartZ = 24.11376f;

}  // namespace lily
