// The program's icon: the window's (icon.png in the content pack) and the
// desktop's, in the sizes a menu and a software centre show and as a
// scalable picture, all drawn by the same code.
#pragma once

#include <string>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

/// A white heart with a red cross on a pink tile, the title's emblem,
/// readable from 16 to 256 pixels; fills the whole square canvas.
void drawIcon(Canvas& c);

/// Writes the desktop icons under `dir` as an icon theme lays them out:
/// <N>x<N>/apps/mendora.png for N = 48, 64, 128, 256 and
/// scalable/apps/mendora.svg. False with `error` when a file cannot be written.
bool writeDesktopIcons(const std::string& dir, std::string& error);

}  // namespace assetgen
