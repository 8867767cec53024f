#pragma once
// Where a note window sits and how its size changes: its limits, the edge
// bands that resize it, and the steps in which it unrolls.
#include <vector>

namespace qht {

inline constexpr int kNoteInnerWidth = 201;
inline constexpr int kNoteInnerHeight = 229;
inline constexpr int kNoteMinWidth = 115;
inline constexpr int kNoteMaxWidth = 800;
inline constexpr int kNoteMinHeight = 60;
inline constexpr int kNoteMaxHeight = 600;
inline constexpr int kEdgeBand = 5;
// A new note moves right and down by this many pixels for each unit of its id.
inline constexpr int kCascadeStep = 10;

enum class EdgeHit { kClient, kLeft, kRight, kTop, kBottom, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// What the point (x, y) of a window `width` × `height` grabs: an edge or a
// corner within the bands along them, otherwise the window's inside.
EdgeHit EdgeHitAt(int x, int y, int width, int height);

// How far right and down a new note moves from the centre of the screen for
// reminder `id`: kCascadeStep × id while that leaves the note within `room`
// pixels, counted again from the centre beyond, so that no note opens out of sight.
int CascadeOffset(int id, int room);

// The heights a note passes through as it unrolls from `start` to `target`,
// growing by target div 8 each step; the last is `target`.
std::vector<int> UnrollHeights(int start, int target);

}  // namespace qht
