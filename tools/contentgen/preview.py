#!/usr/bin/python3
"""Draws layouts and armature poses into PNG files, to look at the content
without the game.

Needs Debian's python3-cairo and an asset folder with the drawn sheets (the
`assets` build target's output):

    tools/contentgen/preview.py build/x/assets layout UI_Game.json out.png \
        --under game_bg.png --armature Picture/Role0.ExportJson Role0 Ani_normal 0 320 480 1
    tools/contentgen/preview.py build/x/assets armature Picture/Items.ExportJson out.png

Sliced frames ("capInsets") are drawn nine-sliced, at their own size or at
the size a widget gives them, as the game draws them.

Layout positions, anchors and sizes follow docs/formats.md; armature poses
follow docs/armature-format.md (rotation positive clockwise, a key frame's
values relative to the bind pose, z below 0 under the parent's picture).
"""
import argparse
import json
import math
import re
import xml.etree.ElementTree as ET
from pathlib import Path

import cairo


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def plist_dict(node):
    out, items = {}, list(node)
    for k, v in zip(items[::2], items[1::2]):
        if v.tag == "dict":
            out[k.text] = plist_dict(v)
        elif v.tag in ("true", "false"):
            out[k.text] = v.tag == "true"
        else:
            out[k.text] = v.text
    return out


class Frames:
    """Every sprite frame of every sheet in the asset folder, as untrimmed pictures."""

    def __init__(self, assets):
        self.assets = Path(assets)
        self.frames = {}
        for plist in sorted(self.assets.glob("Picture/*.plist")):
            root = plist_dict(ET.parse(plist).getroot()[0])
            if "frames" not in root:
                continue
            sheet = cairo.ImageSurface.create_from_png(str(plist.with_suffix(".png")))
            for name, f in root["frames"].items():
                self.frames[name] = (sheet, f)
        self.cache = {}

    def get(self, name, file=False, size=None):
        """The untrimmed picture of a frame (or a file). A sliced frame (one
        with "capInsets") is laid out nine-sliced, as the game draws it: at
        its own "sourceSize", or at `size` (w, h) when a widget gives one."""
        key = (name, file, tuple(size) if size and self.sliced(name, file) else None)
        if key in self.cache:
            return self.cache[key]
        surface = None
        if file:
            path = self.assets / name
            if path.exists():
                surface = cairo.ImageSurface.create_from_png(str(path))
        elif name in self.frames:
            surface = self.frame(name, size if key[2] else None)
        self.cache[key] = surface
        return surface

    def sliced(self, name, file=False):
        return not file and name in self.frames and "capInsets" in self.frames[name][1]

    def frame(self, name, size):
        sheet, f = self.frames[name]
        x, y, w, h = numbers(f["frame"])
        ox, oy = numbers(f["offset"])
        sw, sh = numbers(f["sourceSize"])
        rotated = f.get("rotated")
        # The stored texels, upright.
        texels = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
        t = cairo.Context(texels)
        if rotated:
            t.translate(0, h)
            t.rotate(-math.pi / 2)
        t.set_source_surface(sheet, -x, -y)
        t.paint()
        if "capInsets" in f:
            # The texels stretch over the colour rect (the trimmed picture in
            # the full one); a widget's size grows or shrinks that box by as
            # much as it differs from the full size.
            cw, ch = numbers(f["sourceColorRect"])[2:] if "sourceColorRect" in f else (sw, sh)
            full_w, full_h = size if size else (sw, sh)
            cw, ch = max(cw + full_w - sw, 0), max(ch + full_h - sh, 0)
            surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, max(int(round(full_w)), 1),
                                         max(int(round(full_h)), 1))
            c = cairo.Context(surface)
            c.translate((full_w - cw) / 2 + ox, (full_h - ch) / 2 - oy)
            nine_slice(c, texels, numbers(f["capInsets"]), cw, ch)
            return surface
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(sw), int(sh))
        c = cairo.Context(surface)
        # Trimmed picture's top-left inside the untrimmed one (offset is y up).
        c.set_source_surface(texels, (sw - w) / 2 + ox, (sh - h) / 2 - oy)
        c.paint()
        return surface


def slices(length, start, middle, target):
    """(source start, source length, target start, target length) of the
    three pieces of one axis: the caps keep their size, the middle stretches;
    a target shorter than both caps shrinks them and leaves the middle out."""
    head, tail = start, length - start - middle
    if target < head + tail:
        k = target / (head + tail) if head + tail else 0
        return [(0, head, 0, head * k), (start + middle, tail, head * k, tail * k)]
    return [(0, head, 0, head), (start, middle, head, target - head - tail),
            (start + middle, tail, target - tail, tail)]


def nine_slice(c, texels, insets, w, h):
    """Draws `texels` cut by `insets` (l, t, w, h, y down) over (0, 0, w, h), y down."""
    l, t, iw, ih = insets
    for sx, sw_, dx, dw in slices(texels.get_width(), l, iw, w):
        for sy, sh_, dy, dh in slices(texels.get_height(), t, ih, h):
            if sw_ <= 0 or sh_ <= 0 or dw <= 0 or dh <= 0:
                continue
            c.save()
            c.rectangle(dx, dy, dw, dh)
            c.clip()
            c.translate(dx, dy)
            c.scale(dw / sw_, dh / sh_)
            c.set_source_surface(texels, -sx, -sy)
            c.get_source().set_extend(cairo.EXTEND_PAD)
            c.paint()
            c.restore()


def draw_picture(c, surface, w, h, alpha=1.0):
    """Draws `surface` stretched over (0, 0, w, h) of a y-up space."""
    if surface is None:
        c.rectangle(0, 0, w, h)
        c.set_source_rgba(1, 0, 1, 0.5)
        c.fill()
        return
    c.save()
    c.translate(0, h)
    c.scale(w / surface.get_width(), -h / surface.get_height())
    c.set_source_surface(surface, 0, 0)
    c.paint_with_alpha(alpha)
    c.restore()


# ------------------------------------------------------------------ layouts

def widget_size(frames, w):
    if "size" in w:
        return w["size"]
    if w["type"] == "Layout":
        return [0, 0]
    pic = frames.get(w.get("image") or w.get("normal") or "", w.get("resType") == "file")
    return [pic.get_width(), pic.get_height()] if pic else [0, 0]


def draw_widget(c, frames, w, show_hidden, alpha=1.0):
    if not w.get("visible", True):
        if not show_hidden:
            return
        alpha *= 0.35
    alpha *= w.get("opacity", 255) / 255
    size = widget_size(frames, w)
    anchor = w.get("anchor", [0, 0] if w["type"] == "Layout" else [0.5, 0.5])
    scale = w.get("scale", 1)
    sx, sy = (scale, scale) if not isinstance(scale, list) else scale
    c.save()
    c.translate(*w.get("position", [0, 0]))
    c.rotate(-math.radians(w.get("rotation", 0)))
    c.scale(sx, sy)
    c.translate(-anchor[0] * size[0], -anchor[1] * size[1])
    children = sorted(enumerate(w.get("children", [])), key=lambda p: (p[1].get("zOrder", 0), p[0]))
    for _, child in children:
        if child.get("zOrder", 0) < 0:
            draw_widget(c, frames, child, show_hidden, alpha)
    if w["type"] == "Layout":
        if "backgroundColor" in w:
            r, g, b, a = w["backgroundColor"]
            c.rectangle(0, 0, *size)
            c.set_source_rgba(r / 255, g / 255, b / 255, a / 255 * alpha)
            c.fill()
        if "image" in w:
            draw_picture(c, frames.get(w["image"], w.get("resType") == "file", w.get("size")), *size, alpha)
    elif w["type"] in ("ImageView", "Button"):
        name = w.get("image") or w.get("normal")
        draw_picture(c, frames.get(name, w.get("resType") == "file", w.get("size")), *size, alpha)
    elif w["type"] == "Text":
        c.save()
        c.scale(1, -1)
        c.set_font_size(w.get("fontSize", 24))
        r, g, b = w.get("textColor", [255, 255, 255])
        c.set_source_rgba(r / 255, g / 255, b / 255, alpha)
        text = w.get("text") or "(text)"
        ext = c.text_extents(text)
        c.move_to(size[0] / 2 - ext.width / 2, -size[1] / 2 + ext.height / 2)
        c.show_text(text)
        c.restore()
    for _, child in children:
        if child.get("zOrder", 0) >= 0:
            draw_widget(c, frames, child, show_hidden, alpha)
    c.restore()


# ---------------------------------------------------------------- armatures

def lerp(a, b, t):
    return a + (b - a) * t


def sample(track, frame):
    """Pose of one track at `frame`: (dx, dy, sx, sy, rot, opacity, display)."""
    def values(k):
        s = k.get("scale", 1)
        s = (s, s) if not isinstance(s, list) else s
        p = k.get("position", [0, 0])
        return [p[0], p[1], s[0], s[1], k.get("rotation", 0), k.get("opacity", 255)]

    display = None
    for k in track:
        if k["frame"] <= frame and "display" in k:
            display = k["display"]
    if frame <= track[0]["frame"]:
        return values(track[0]), display
    for a, b in zip(track, track[1:]):
        if a["frame"] <= frame <= b["frame"]:
            if a.get("tween", True) is False:
                return values(a), display
            t = (frame - a["frame"]) / (b["frame"] - a["frame"])
            return [lerp(x, y, t) for x, y in zip(values(a), values(b))], display
    return values(track[-1]), display


def draw_armature(c, frames, arm, move, frame, offsets=None):
    bones = arm["bones"]
    tracks = move["bones"] if move else {}
    children = {}
    for i, b in enumerate(bones):
        children.setdefault(b["parent"], []).append(i)

    def draw(i, alpha):
        b = bones[i]
        pose, display = ([0, 0, 1, 1, 0, 255], None)
        if b["name"] in tracks:
            pose, display = sample(tracks[b["name"]], frame)
        display = 0 if display is None else display
        s = b.get("scale", 1)
        s = (s, s) if not isinstance(s, list) else s
        extra = (offsets or {}).get(b["name"], (0, 0))
        c.save()
        c.translate(b["position"][0] + pose[0] + extra[0], b["position"][1] + pose[1] + extra[1])
        c.rotate(-math.radians(b.get("rotation", 0) + pose[4]))
        c.scale(s[0] * pose[2], s[1] * pose[3])
        a = alpha * pose[5] / 255
        kids = sorted(children.get(b["name"], []), key=lambda j: (bones[j].get("z", 0), j))
        for j in kids:
            if bones[j].get("z", 0) < 0:
                draw(j, a)
        if 0 <= display < len(b["displays"]):
            pic = frames.get(b["displays"][display])
            if pic is not None:
                c.translate(-pic.get_width() / 2, -pic.get_height() / 2)
                draw_picture(c, pic, pic.get_width(), pic.get_height(), a)
                c.translate(pic.get_width() / 2, pic.get_height() / 2)
        for j in kids:
            if bones[j].get("z", 0) >= 0:
                draw(j, a)
        c.restore()

    roots = sorted(children.get("", []), key=lambda j: (bones[j].get("z", 0), j))
    for j in roots:
        draw(j, 1.0)


def load_armature(assets, file, name):
    doc = json.loads((Path(assets) / file).read_text())
    arm = next(a for a in doc["armatures"] if a["name"] == name)
    anim = next(a for a in doc["animations"] if a["name"] == name)
    return arm, anim


def place_armature(c, frames, arm, anim, movement, frame, x, y, scale=1.0, offsets=None):
    move = next((m for m in anim["movements"] if m["name"] == movement), None)
    c.save()
    c.translate(x, y)
    c.scale(scale, scale)
    c.translate(-arm["anchor"][0] * arm["size"][0], -arm["anchor"][1] * arm["size"][1])
    draw_armature(c, frames, arm, move, frame, offsets)
    c.restore()


def y_up(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    c = cairo.Context(surface)
    c.set_source_rgb(0.82, 0.86, 0.9)
    c.paint()
    c.translate(0, height)
    c.scale(1, -1)
    return surface, c


def armature_sheet(frames, assets, file, out, only=None, columns=6, cell=240):
    doc = json.loads((Path(assets) / file).read_text())
    rows = []
    for arm in doc["armatures"]:
        if only and not re.search(only, arm["name"]):
            continue
        anim = next(a for a in doc["animations"] if a["name"] == arm["name"])
        for m in anim["movements"]:
            rows.append((arm, m))
    surface, c = y_up(columns * cell, len(rows) * cell)
    for r, (arm, m) in enumerate(rows):
        span = max(arm["size"]) or 1
        k = min(1.0, (cell - 40) / span)
        for col in range(columns):
            frame = m["duration"] * col / (columns - 1)
            cx, cy = col * cell + cell / 2, (len(rows) - r - 1) * cell + cell / 2 + 10
            c.save()
            c.translate(cx, cy)
            c.scale(k, k)
            c.translate(-arm["size"][0] / 2, -arm["size"][1] / 2)
            c.rectangle(0, 0, *arm["size"])
            c.set_source_rgba(0, 0, 0, 0.08)
            c.fill()
            draw_armature(c, frames, arm, m, frame)
            c.restore()
            c.save()
            c.translate(col * cell + 6, (len(rows) - r - 1) * cell + 8)
            c.scale(1, -1)
            c.set_source_rgb(0.1, 0.1, 0.2)
            c.set_font_size(13)
            c.show_text("%s %s f%d" % (arm["name"], m["name"], frame))
            c.restore()
    surface.write_to_png(out)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("assets")
    sub = p.add_subparsers(dest="what", required=True)
    lay = sub.add_parser("layout")
    lay.add_argument("layout")
    lay.add_argument("out")
    lay.add_argument("--under", action="append", default=[], help="a frame drawn full-screen first")
    lay.add_argument("--armature", nargs=7, action="append", default=[],
                     metavar=("FILE", "NAME", "MOVEMENT", "FRAME", "X", "Y", "SCALE"))
    lay.add_argument("--picture", nargs=3, action="append", default=[], metavar=("FRAME", "X", "Y"),
                     help="a frame centred at (X, Y), drawn between the armatures and the layout")
    lay.add_argument("--over", nargs=3, action="append", default=[], metavar=("FRAME", "X", "Y"),
                     help="a frame centred at (X, Y), drawn over the layout")
    lay.add_argument("--hidden", action="store_true", help="draw hidden widgets faintly")
    arm = sub.add_parser("armature")
    arm.add_argument("file")
    arm.add_argument("out")
    arm.add_argument("--only", help="a pattern the armature names must contain")
    args = p.parse_args()

    frames = Frames(args.assets)
    if args.what == "armature":
        armature_sheet(frames, args.assets, args.file, args.out, args.only)
        return
    doc = json.loads((Path(args.assets) / "UI" / args.layout).read_text())
    w, h = doc["size"]
    surface, c = y_up(int(w), int(h))
    for name in args.under:
        draw_picture(c, frames.get(name), w, h)
    for file, name, movement, frame, x, y, scale in args.armature:
        a, anim = load_armature(args.assets, file, name)
        place_armature(c, frames, a, anim, movement, float(frame), float(x), float(y), float(scale))
    def pictures(items):
        for name, x, y in items:
            pic = frames.get(name)
            c.save()
            c.translate(float(x) - pic.get_width() / 2, float(y) - pic.get_height() / 2)
            draw_picture(c, pic, pic.get_width(), pic.get_height())
            c.restore()

    pictures(args.picture)
    draw_widget(c, frames, doc["root"], args.hidden)
    pictures(args.over)
    surface.write_to_png(args.out)


if __name__ == "__main__":
    main()
