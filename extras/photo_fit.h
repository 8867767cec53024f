#pragma once
// The size the photo window takes to fit its picture.

namespace qht {

struct WindowSize {
  int width;
  int height;
  bool operator==(const WindowSize&) const = default;
};

// The window fitted to a picture of `picture` pixels above a panel
// `panel_height` high: the picture's width and its height with the panel and
// a caption's room; 800 wide for a picture wider than 799, 600 high for one
// whose height with the panel passes 599. The window's minimum comes on top.
WindowSize PhotoWindowSize(WindowSize picture, int panel_height);

// The size a picture of `own` pixels is read at: its own while its pixels,
// at four bytes each, take no more than `limit_bytes`; else shrunk to fit
// `room` (no window shows more), keeping its shape.
WindowSize PictureReadSize(WindowSize own, WindowSize room, long long limit_bytes);

}  // namespace qht
