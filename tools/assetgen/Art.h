// Shared pieces of the house style, and the drawings one family of pictures
// borrows from another (tools inside hint bubbles, monsters on case cards).
#pragma once

#include <functional>
#include <string>

#include "tools/assetgen/Canvas.h"

namespace assetgen {
class Catalog;
}

namespace assetgen::art {

/// The dark plum used for lines that are not a darker shade of their fill.
inline constexpr Rgb kInk = hex(0x4b2e45);
inline constexpr Rgb kRed = hex(0xff5a5f);
inline constexpr Rgb kOrange = hex(0xff9f1c);
inline constexpr Rgb kYellow = hex(0xffd23f);
inline constexpr Rgb kGreen = hex(0x5bd46d);
inline constexpr Rgb kTeal = hex(0x2ec4b6);
inline constexpr Rgb kBlue = hex(0x3fa7ff);
inline constexpr Rgb kPurple = hex(0x9b6dff);
inline constexpr Rgb kPink = hex(0xff7eb6);
inline constexpr Rgb kWhite = hex(0xffffff);
inline constexpr Rgb kCream = hex(0xfff6e5);

/// The outline colour of a filled shape: a deeper shade of the fill.
inline Rgb edge(Rgb fill) { return darker(fill, 0.42); }

/// Skin tone of patient `role` (0..5).
Rgb skinOf(int role);

/// How far a held button's face sinks into its shadow, in pixels (design units).
inline constexpr double kPressedSink = 4;

/// The pressed twin of the button picture `normal`: "btn_play.png" -> "btn_play_down.png".
std::string pressedName(const std::string& normal);
/// Adds the button picture `name` (a frame of `sheet`, or a standalone file
/// when `sheet` is empty) and its pressed twin, pressedName(name), of the same
/// size. `draw` gets `pressed`: then it draws the face kPressedSink lower on
/// a shadow that shrinks by as much; the twin is also a shade darker.
void buttonPictures(Catalog& cat, const std::string& sheet, const std::string& name, int width, int height,
                    const std::function<void(Canvas&, bool pressed)>& draw);

/// A glossy round button filling the canvas (a darker lip under it); held,
/// the face sits kPressedSink lower on the lip.
void buttonBase(Canvas& c, Rgb colour, bool pressed = false);

/// A pictogram drawn in a 100 x 100 box centred on the origin, in colour `k`.
using Glyph = std::function<void(Canvas&, Rgb)>;
/// A round button of the ui sheet and its pressed twin: the glyph in white
/// on a `colour` face, `glyphScale` of the button wide, with a short shadow.
/// `sheet` "" is the ui sheet.
void glyphButton(Catalog& cat, const std::string& name, int w, int h, Rgb colour, const Glyph& g,
                 double glyphScale = 0.55, const std::string& sheet = "");
/// A framed panel of `sheet` in the dialogs' style, sliced so the game may stretch it.
void panelPicture(Catalog& cat, const std::string& sheet, const std::string& name, int w, int h, Rgb frame,
                  Rgb inner = kCream);

/// The tray picture of tool `tool` (0..22), drawn to fill the canvas.
void drawTool(Canvas& c, int tool);
/// The monster of family `kind` ("scrape", "germ", ...), variant 1..4, filling the canvas.
void drawMonster(Canvas& c, const std::string& kind, int variant);
/// Patient `role`'s open hand, palm towards us, filling the canvas.
void drawHand(Canvas& c, int role);
/// Patient `role`'s head with hair, without eyes and mouth.
void drawHead(Canvas& c, int role);
/// Patient `role`'s whole face with a mood, filling the canvas.
void drawPortrait(Canvas& c, int role, Mood mood);

}  // namespace assetgen::art
