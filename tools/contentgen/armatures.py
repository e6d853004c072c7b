#!/usr/bin/env python3
"""Writes the armature files (*.ExportJson) of the content pack.

Each armature is a few bones showing sprite frames of the art sheets and a
handful of movements written as key frames (60 frames a second). Run by hand
after a change and commit the output:

    python3 tools/contentgen/armatures.py assets

With --frames FILE (tools/assetgen/frames.txt) every display frame and sheet
is checked against the art list first.
"""
import argparse
import json
import sys
from pathlib import Path

FPS = 60


# ----------------------------------------------------------------- building


def bone(name, parent="", pos=(0, 0), displays=(), scale=None, rot=0, z=0):
    b = {"name": name, "parent": parent, "position": list(pos)}
    if scale is not None and scale != 1:
        b["scale"] = list(scale) if isinstance(scale, (tuple, list)) else scale
    if rot:
        b["rotation"] = rot
    if z:
        b["z"] = z
    b["displays"] = list(displays)
    return b


def key(frame, pos=None, scale=None, rot=None, opacity=None, display=None, tween=None):
    k = {"frame": frame}
    if pos is not None:
        k["position"] = [round(pos[0], 2), round(pos[1], 2)]
    if scale is not None:
        k["scale"] = [round(s, 3) for s in scale] if isinstance(scale, (tuple, list)) else round(scale, 3)
    if rot is not None:
        k["rotation"] = round(rot, 2)
    if opacity is not None:
        k["opacity"] = int(opacity)
    if display is not None:
        k["display"] = display
    if tween is not None:
        k["tween"] = tween
    return k


def movement(name, duration, loop, tracks, blend=4, events=()):
    m = {"name": name, "duration": duration, "loop": loop, "blend": blend,
         "bones": {b: merge(t) for b, t in tracks.items()}}
    if events:
        m["events"] = [{"frame": f, "name": n, "bone": b} for f, n, b in events]
    return m


def armature(name, size, bones, movements, anchor=(0.5, 0.5)):
    return ({"name": name, "size": list(size), "anchor": list(anchor), "bones": bones},
            {"name": name, "frameRate": FPS, "movements": movements})


def keys(channel, points, **extra):
    """[(frame, value), ...] for one channel ("pos", "scale", "rot", "opacity")."""
    return [key(f, **{channel: v}, **extra) for f, v in points]


CHANNELS = ("position", "scale", "rotation", "opacity")


def _pair(v):
    return list(v) if isinstance(v, list) else [v, v]


def _at(points, frame):
    """A channel's value at `frame`: linear between its keys, held outside them."""
    if frame <= points[0][0]:
        return points[0][1]
    for (f0, v0), (f1, v1) in zip(points, points[1:]):
        if f0 <= frame <= f1:
            t = (frame - f0) / (f1 - f0)
            if isinstance(v0, list) or isinstance(v1, list):
                a, b = _pair(v0), _pair(v1)
                return [round(x + (y - x) * t, 3) for x, y in zip(a, b)]
            return round(v0 + (v1 - v0) * t, 3)
    return points[-1][1]


def merge(*tracks):
    """Joins key-frame lists of one bone into one track.

    A key frame of the file format gives every channel (a missing one means
    the bind pose), so each channel given anywhere in the lists is written
    on every key frame, with the value it has there between its own keys.
    """
    points = {c: {} for c in CHANNELS}
    displays, holds = {}, set()
    for t in tracks:
        for k in t:
            for c in CHANNELS:
                if c in k:
                    points[c][k["frame"]] = k[c]
            if "display" in k:
                displays[k["frame"]] = k["display"]
            if k.get("tween") is False:
                holds.add(k["frame"])
    frames = sorted({f for c in CHANNELS for f in points[c]} | set(displays))
    out = []
    for f in frames:
        k = {"frame": f}
        for c in CHANNELS:
            if points[c]:
                v = _at(sorted(points[c].items()), f)
                k[c] = int(round(v)) if c == "opacity" else v
        if f in displays:
            k["display"] = displays[f]
        if f in holds:
            k["tween"] = False
        out.append(k)
    return out


# --------------------------------------------------------------- the files

def loading():
    """The loading screens' heart that beats and three dots that hop in turn."""
    bones = [bone("heart", pos=(48, 40), displays=["loading_heart.png"])]
    for i in range(3):
        bones.append(bone("dot%d" % (i + 1), pos=(118 + 42 * i, 34), displays=["loading_dot.png"]))

    def moves(period, hop, lean):
        tracks = {"heart": merge(
            keys("scale", [(0, 1.0), (period // 6, 1.18), (period // 3, 0.96), (period // 2, 1.12),
                           (2 * period // 3, 1.0), (period, 1.0)]),
            keys("rot", [(0, 0), (period // 4, lean), (3 * period // 4, -lean), (period, 0)]))}
        for i in range(3):
            start = i * period // 6
            tracks["dot%d" % (i + 1)] = merge([
                key(0, pos=(0, 0), opacity=140, scale=1.0), key(start, pos=(0, 0), opacity=140, scale=1.0),
                key(start + period // 8, pos=(0, hop), opacity=255, scale=1.2),
                key(start + period // 4, pos=(0, 0), opacity=140, scale=1.0),
                key(period, pos=(0, 0), opacity=140, scale=1.0)])
        return tracks

    return [armature("LoadAnimation", (240, 80), bones, [
        movement("Ani_loading", 60, True, moves(60, 16, 6)),
        movement("Ani_loading1", 72, True, moves(72, 22, 10)),
    ])]


ROLE_SHEETS = ["Picture/Role%d.plist", "Picture/face.plist"]

# The face parts on a head of `w` units, as offsets from the head's centre;
# the art puts eyes and mouth at the same fractions on every head.
def face_bones(head, w, parts_scale):
    eye_x, eye_y, mouth_y = 0.17 * w, (0.5 - 0.53) * w, (0.5 - 0.72) * w
    s = parts_scale
    return [
        bone("Layer_eye_left", head, (-eye_x, eye_y), ["eye_white.png", "eye_closed.png"], scale=s),
        bone("Layer_eyeball_left", "Layer_eye_left", (0, 0), ["eyeball.png"]),
        bone("Layer_eye_right", head, (eye_x, eye_y), ["eye_white.png", "eye_closed.png"], scale=s),
        bone("Layer_eyeball_right", "Layer_eye_right", (0, 0), ["eyeball.png"]),
        bone("Layer_brow_left", head, (-eye_x, eye_y + 0.19 * w), ["brow.png"], scale=s),
        bone("Layer_brow_right", head, (eye_x, eye_y + 0.19 * w), ["brow.png"], scale=[-s, s]),
        bone("Layer_blush_left", head, (-0.27 * w, (0.5 - 0.66) * w), ["blush.png"], scale=s),
        bone("Layer_blush_right", head, (0.27 * w, (0.5 - 0.66) * w), ["blush.png"], scale=s),
        bone("Layer_mouth", head, (0, mouth_y), ["mouth_normal.png", "mouth_happy.png", "mouth_sad.png"],
             scale=s),
        bone("Layer_tear", head, (-0.2 * w, (0.5 - 0.62) * w), ["tear.png"], scale=s),
    ]


def face_state(frame, eyes=0, mouth=0, blush=False, tear=False):
    """Display keys that put every face part in a known state at `frame`."""
    return {
        "Layer_eye_left": [key(frame, display=eyes)],
        "Layer_eye_right": [key(frame, display=eyes)],
        "Layer_eyeball_left": [key(frame, display=0 if eyes == 0 else -1)],
        "Layer_eyeball_right": [key(frame, display=0 if eyes == 0 else -1)],
        "Layer_mouth": [key(frame, display=mouth)],
        "Layer_blush_left": [key(frame, display=0 if blush else -1)],
        "Layer_blush_right": [key(frame, display=0 if blush else -1)],
        "Layer_tear": [key(frame, display=0 if tear else -1)],
    }


def add(tracks, more):
    for b, ks in more.items():
        tracks[b] = merge(tracks.get(b, []), ks)
    return tracks


def face_movements(head, body, squint_bones=("Layer_eye_left", "Layer_eye_right")):
    """normal (breathing), sad, smile (happy) and eyeclose (blink); none loops."""
    normal = add({
        head: merge(keys("rot", [(0, 0), (30, 2), (90, -2), (120, 0)]),
                    keys("pos", [(0, (0, 0)), (60, (0, -5)), (120, (0, 0))])),
        body: keys("scale", [(0, (1, 1)), (60, (1.02, 0.98)), (120, (1, 1))]),
        "Layer_brow_left": [key(0, pos=(0, 0), rot=0)],
        "Layer_brow_right": [key(0, pos=(0, 0), rot=0)],
    }, face_state(0))
    sad = add({
        head: merge(keys("pos", [(0, (0, -4)), (45, (0, -12)), (90, (0, -4))]),
                    keys("rot", [(0, -3), (45, 3), (90, -3)])),
        body: keys("scale", [(0, (1, 0.99)), (45, (1.01, 0.97)), (90, (1, 0.99))]),
        "Layer_brow_left": [key(0, pos=(0, 4), rot=-16)],
        "Layer_brow_right": [key(0, pos=(0, 4), rot=16)],
        "Layer_tear": merge([key(0, display=-1)],
                            [key(12, pos=(0, 0), opacity=255, display=0), key(66, pos=(0, -46), opacity=0),
                             key(90, pos=(0, -46), opacity=0)]),
        "Layer_eyeball_left": [key(0, pos=(0, -4))],
        "Layer_eyeball_right": [key(0, pos=(0, -4))],
    }, {k: v for k, v in face_state(0, mouth=2).items() if k != "Layer_tear"})
    smile = add({
        head: merge(keys("pos", [(0, (0, 0)), (12, (0, 14)), (26, (0, 0)), (40, (0, 8)), (54, (0, 0)),
                                 (60, (0, 0))]),
                    keys("scale", [(0, 1.0), (12, 1.05), (26, 1.0), (60, 1.0)]),
                    keys("rot", [(0, 0), (20, 4), (40, -4), (60, 0)])),
        body: keys("scale", [(0, (1, 1)), (12, (0.97, 1.04)), (26, (1, 1)), (60, (1, 1))]),
        "Layer_brow_left": [key(0, pos=(0, 8), rot=6)],
        "Layer_brow_right": [key(0, pos=(0, 8), rot=-6)],
        "Layer_blush_left": [key(0, opacity=0), key(14, opacity=255), key(60, opacity=255)],
        "Layer_blush_right": [key(0, opacity=0), key(14, opacity=255), key(60, opacity=255)],
    }, face_state(0, mouth=1, blush=True))
    for b in squint_bones:
        smile[b] = merge(smile[b], [key(0, scale=(1, 1)), key(12, scale=(1, 0.8)), key(48, scale=(1, 0.8)),
                                    key(60, scale=(1, 1))])
    blink = add({
        head: [key(0, pos=(0, 0), rot=0)],
        "Layer_brow_left": [key(0, pos=(0, 0)), key(6, pos=(0, -4)), key(16, pos=(0, 0))],
        "Layer_brow_right": [key(0, pos=(0, 0)), key(6, pos=(0, -4)), key(16, pos=(0, 0))],
    }, face_state(0))
    for side in ("left", "right"):
        blink["Layer_eye_%s" % side] = [key(0, display=0), key(4, display=1), key(14, display=0)]
        blink["Layer_eyeball_%s" % side] = [key(0, display=0), key(4, display=-1), key(14, display=0)]
    return normal, sad, smile, blink


def role(n):
    """Patient n: shoulders and head behind the big hand; the hand never moves."""
    head, body = "Layer_head", "Layer_body"
    bones = [
        bone(body, pos=(320, 700), displays=["role%d_body.png" % n], scale=0.9),
        bone(head, pos=(320, 852), displays=["role%d_head.png" % n], scale=0.85, z=1),
    ] + face_bones(head, 240, 1.0) + [
        bone("Layer_hand", pos=(320, 470), displays=["role%d_hand.png" % n], scale=0.9, z=2),
    ]
    normal, sad, smile, blink = face_movements(head, body)
    return [armature("Role%d" % n, (640, 960), bones, [
        movement("Ani_normal", 120, False, normal, blend=6),
        movement("Ani_sad", 90, False, sad, blend=6),
        movement("Ani_smile", 60, False, smile, blend=4),
        movement("Ani_eyeclose", 24, False, blink, blend=2),
    ])]


def home():
    title = armature("HomeTitle", (520, 260), [
        bone("title", pos=(260, 130), displays=["home_title.png"], scale=0.88),
        bone("star_left", pos=(34, 226), displays=["star.png"]),
        bone("star_right", pos=(488, 40), displays=["star.png"]),
    ], [movement("Ani_normal", 120, True, {
        "title": merge(keys("rot", [(0, -2), (60, 2), (120, -2)]),
                       keys("scale", [(0, 1.0), (30, 1.04), (60, 1.0), (90, 1.04), (120, 1.0)])),
        "star_left": merge(keys("scale", [(0, 0.6), (30, 1.2), (60, 0.6), (120, 0.6)]),
                           keys("rot", [(0, 0), (120, 360)])),
        "star_right": merge(keys("scale", [(0, 0.6), (60, 0.6), (90, 1.2), (120, 0.6)]),
                            keys("rot", [(0, 0), (120, -360)])),
    })])
    start = armature("HomeStart", (260, 260), [
        bone("glow", pos=(130, 130), displays=["start_glow.png"]),
        bone("play", pos=(130, 130), displays=["btn_play.png"]),
    ], [movement("Ani_start", 40, False, {
        "glow": [key(0, scale=0.6, opacity=255, rot=0), key(40, scale=1.35, opacity=0, rot=90)],
        "play": keys("scale", [(0, (1, 1)), (6, (1.12, 0.86)), (14, (0.9, 1.12)), (24, (1.04, 0.98)),
                               (40, (1, 1))]),
    }, blend=0)])
    people = []
    for name, prefix in (("HomeDoctor", "home_doctor"), ("HomeNurse", "home_nurse")):
        head, body = "Layer_head", "Layer_body"
        bones = [
            bone(body, pos=(300, 420), displays=[prefix + "_body.png"]),
            bone(head, pos=(300, 640), displays=[prefix + "_head.png"], z=1),
        ] + face_bones(head, 200, 0.85)
        normal, _, smile, blink = face_movements(head, body)
        # The idle cycle waits for one loop of Ani_normal, so it loops here.
        # The home screen places them by their box: a wide box keeps them
        # clear of the start button and fully off-screen before they walk in.
        people.append(armature(name, (600, 700), bones, [
            movement("Ani_normal", 120, True, normal, blend=6),
            movement("Ani_smile", 60, False, smile),
            movement("Ani_eyeclose", 24, False, blink, blend=2),
        ]))
    return [title, start] + people


def clock():
    """Ticks once round in 5 s, then rings: the "time" event stops the ticking."""
    ring = [key(302 + i * 3, rot=(8 if i % 2 else -8), scale=1.06) for i in range(10)]
    return [armature("Clock", (160, 200), [
        bone("face", pos=(80, 90), displays=["clock_face.png"]),
        bone("pivot", "face", (0, 0)),
        bone("hand", "pivot", (0, 24), ["clock_hand.png"]),
    ], [movement("Ani_time", 336, False, {
        "face": [key(0, scale=0.2, rot=0), key(12, scale=1.1, rot=0), key(20, scale=1.0, rot=0),
                 key(300, scale=1.0, rot=0)] + ring + [key(333, scale=1.12, rot=0), key(336, scale=1.0, rot=0)],
        "pivot": [key(f, rot=6 * (f // 5), tween=False) for f in range(0, 301, 5)],
    }, blend=0, events=[(300, "time", "hand")])])]


def shake():
    return [armature("Shake", (240, 260), [
        bone("lines_left", pos=(34, 130), displays=["shake_lines.png"]),
        bone("lines_right", pos=(206, 130), displays=["shake_lines.png"], scale=[-1, 1]),
        bone("phone", pos=(120, 130), displays=["shake_phone.png"]),
    ], [movement("Ani_shake", 40, True, {
        "phone": merge(keys("rot", [(0, 0), (10, -16), (20, 0), (30, 16), (40, 0)]),
                       keys("pos", [(0, (0, 0)), (10, (-10, 0)), (20, (0, 0)), (30, (10, 0)), (40, (0, 0))])),
        "lines_left": keys("opacity", [(0, 60), (10, 255), (20, 60), (40, 60)]),
        "lines_right": keys("opacity", [(0, 60), (20, 60), (30, 255), (40, 60)]),
    })])]


def perfect():
    stars = [(40, 620), (520, 640), (30, 360), (530, 330), (90, 60), (470, 70)]
    bones = [bone("badge", pos=(470, 600), displays=["perfect_badge.png"], scale=0.45, z=1)]
    tracks = {"badge": merge(keys("rot", [(0, -10), (60, 10), (120, -10)]),
                             keys("scale", [(0, 1.0), (15, 1.12), (30, 1.0), (120, 1.0)]))}
    for i, p in enumerate(stars):
        name = "star%d" % (i + 1)
        bones.append(bone(name, pos=p, displays=["star_big.png" if i % 2 else "star.png"]))
        start = (i * 20) % 120
        tracks[name] = merge(
            keys("scale", sorted({(0, 0.4), (start, 0.4), (min(start + 30, 120), 1.2), (min(start + 60, 120), 0.4),
                                  (120, 0.4)})),
            keys("rot", [(0, 0), (120, 180 if i % 2 else -180)]))
    return [armature("Perfect", (560, 700), bones, [movement("Ani_perfect", 120, True, tracks)])]


# Tool number -> picture stem; item_<stem>.png is the tool.
TOOLS = ["light", "smoke", "press", "bandaid", "spray", "shower", "wipe", "tweezers", "shaker", "potion",
         "cotton", "ointment", "quick_spray", "clipper", "gauze_scrape", "gauze_scratch", "gauze", "magnifier",
         "microscope", "zoom_smoke", "zoom_ointment", "zoom_loop", "zoom_spray"]

# The effect a tool shows while it hits: picture, place in the tool's box
# (160 x 160, y up), turn, and z (below 0: behind the tool). The lamp and the
# shower point up and to the left in their pictures: their beam and water
# leave the head that way and the tool turns head-down while it hits.
TOOL_FX = {
    "light": ("fx_light_beam.png", (-40, 210), 135, -1),
    "shower": ("fx_water.png", (30, 190), 135, -1),
    "smoke": ("fx_smoke.png", (80, 190), 0, 1),
    "zoom_smoke": ("fx_smoke.png", (80, 190), 0, 1),
    "spray": ("fx_spray_mist.png", (168, 136), 0, 1),
    "quick_spray": ("fx_spray_mist.png", (160, 150), 0, 1),
    "zoom_spray": ("fx_spray_mist.png", (160, 124), 0, 1),
    "potion": ("fx_spray_mist.png", (150, 150), 0, 1),
}

# The game sprays these from the left of the tool while their nozzles point
# right in the pictures, so they turn round when picked up and back when put
# down.
TURN_ROUND = {"spray", "quick_spray", "zoom_spray"}

# The head-down turn of the lamp and the shower while they hit.
HEAD_DOWN = -135


def tool_hit(stem):
    """The hit movement: (duration, loop, blend, tracks); lengths set the pace of hits."""
    hidden_fx = {"fx": [key(0, display=-1)]} if stem in TOOL_FX else {}
    if stem == "light":  # turns head-down and shines; the monster fades under it
        return 90, False, 2, {
            "body": [key(0, rot=0), key(12, rot=HEAD_DOWN), key(45, rot=HEAD_DOWN + 5), key(78, rot=HEAD_DOWN),
                     key(90, rot=0)],
            "fx": [key(0, display=-1), key(12, display=0, opacity=0, scale=(0.7, 0.5)),
                   key(22, opacity=230, scale=(1, 1)), key(45, opacity=160, scale=(1.06, 1)),
                   key(68, opacity=230, scale=(1, 1)), key(78, opacity=0, scale=(1, 1)),
                   key(80, display=-1, opacity=0)],
        }
    if stem == "shower":  # held head-down over the hand, swaying while the water runs
        return 40, False, 8, {
            "body": keys("rot", [(0, HEAD_DOWN), (10, HEAD_DOWN - 8), (30, HEAD_DOWN + 8), (40, HEAD_DOWN)]),
            "fx": [key(0, display=0, opacity=230, scale=(1, 0.9)), key(20, opacity=255, scale=(1, 1.05)),
                   key(40, opacity=230, scale=(1, 0.9))],
        }
    if stem in ("smoke", "zoom_smoke", "zoom_loop"):  # a puff; smoke and zoom_loop hit at every loop
        t = {"body": merge(keys("rot", [(0, 0), (12, -8), (24, 8), (36, 0)]),
                           keys("scale", [(0, 1.0), (18, 1.08), (36, 1.0)]))}
        if stem in TOOL_FX:
            t["fx"] = [key(0, display=0, opacity=0, scale=0.5, pos=(0, 0)), key(12, opacity=220, scale=1.0),
                       key(36, opacity=0, scale=1.5, pos=(0, 40))]
        return 36, stem != "zoom_smoke", 2, t
    if stem in ("spray", "potion", "quick_spray", "zoom_spray"):  # a squeeze and a puff
        tilt = 35 if stem == "potion" else 10  # the potion pours to the right
        return 36, False, 2, {
            "body": merge(keys("scale", [(0, (1, 1)), (6, (1.08, 0.9)), (14, (1, 1)), (36, (1, 1))]),
                          keys("rot", [(0, 0), (8, tilt), (24, tilt), (36, 0)])),
            "fx": [key(0, display=0, opacity=0, scale=0.4), key(8, opacity=255, scale=1.0),
                   key(30, opacity=0, scale=1.6), key(36, display=-1, opacity=0)],
        }
    if stem == "press":  # pushes down twice
        return 40, False, 2, {"body": keys("scale", [(0, (1, 1)), (8, (1.1, 0.82)), (16, (1, 1)),
                                                     (24, (1.1, 0.82)), (32, (1, 1)), (40, (1, 1))])}
    # Rubbing to and fro over the monster.
    track = {"body": merge(keys("pos", [(0, (0, 0)), (10, (-14, 4)), (20, (14, -4)), (30, (-10, 2)),
                                        (40, (0, 0))]),
                           keys("rot", [(0, 0), (10, -8), (20, 8), (30, -5), (40, 0)]))}
    track.update(hidden_fx)
    return 40, False, 2, track


def turned_round(tracks):
    """The same tracks with the tool's picture mirrored left to right."""
    body = []
    for k in merge(tracks.get("body", [key(0)])):
        scale = k.get("scale", 1)
        sx, sy = scale if isinstance(scale, list) else (scale, scale)
        body.append(dict(k, scale=[-sx, sy]))
    return dict(tracks, body=body)


def tool(stem):
    bones = [bone("body", pos=(80, 80), displays=["item_%s.png" % stem])]
    if stem in TOOL_FX:
        frame, pos, rot, z = TOOL_FX[stem]
        bones.append(bone("fx", "body", (pos[0] - 80, pos[1] - 80), [frame], rot=rot, z=z))
    hide_fx = {"fx": [key(0, display=-1)]} if stem in TOOL_FX else {}
    pick = 1.2 if stem in ("magnifier", "microscope") else 1.12

    def with_fx(t):
        t.update(hide_fx)
        return t

    turn = stem in TURN_ROUND
    duration, loop, hit_blend, hit = tool_hit(stem)
    if turn:
        normal = {"body": merge(keys("scale", [(0, (1, 1)), (6, (0, pick)), (12, (-pick, pick)), (18, (-1, 1))]),
                                keys("rot", [(0, 0), (6, 6), (18, 0)]))}
        release = {"body": keys("scale", [(0, (-1, 1)), (6, (0, 1.06)), (12, (1.06, 1.06)), (16, (1, 1))])}
    else:
        normal = {"body": merge(keys("scale", [(0, 1.0), (6, pick), (18, 1.0)]),
                                keys("rot", [(0, 0), (6, -6), (18, 0)]))}
        release = {"body": keys("scale", [(0, 0.88), (8, 1.06), (16, 1.0)])}
    trigger = {"body": merge(keys("rot", [(0, 0), (6, 10), (12, -10), (18, 6), (24, 0)]),
                             keys("scale", [(0, 1.0), (12, 1.1), (24, 1.0)]))}
    if turn:
        trigger, hit = turned_round(trigger), turned_round(hit)
    return armature("Item_%s" % stem, (160, 160), bones, [
        movement("Ani_normal", 18, False, with_fx(normal)),
        movement("Ani_trigger", 24, False, with_fx(trigger)),
        movement("Ani_hit", duration, loop, hit, blend=hit_blend),
        movement("Ani_release", 16, False, with_fx(release), blend=8 if stem in ("light", "shower") else 4),
    ])


def items():
    return [tool(stem) for stem in TOOLS]


def monsters():
    out = []
    for stem in ("marker_zoom", "marker_microscope"):  # markers call the magnifying tools
        out.append(armature("Monster_" + stem, (120, 120), [
            bone("ring", pos=(60, 60), displays=["star_big.png"], scale=0.9, z=-1),
            bone("body", pos=(60, 60), displays=[stem + ".png"]),
        ], [movement("Ani_normal", 60, True, {
            "ring": merge(keys("rot", [(0, 0), (60, 180)]),
                          keys("opacity", [(0, 90), (30, 220), (60, 90)])),
            "body": keys("scale", [(0, 1.0), (15, 1.15), (30, 1.0), (60, 1.0)]),
        })]))
    for stem in ["germ_%d" % i for i in range(1, 5)] + ["mite_%d" % i for i in range(1, 4)]:
        wobble = 20 if stem.startswith("germ") else 12
        out.append(armature("Monster_" + stem, (120, 120), [
            bone("body", pos=(60, 60), displays=["monster_%s.png" % stem]),
        ], [movement("Ani_normal", 48, True, {"body": merge(
            keys("scale", [(0, (1, 1)), (12, (1.1, 0.9)), (24, (1, 1)), (36, (0.92, 1.08)), (48, (1, 1))]),
            keys("rot", [(0, 0), (12, wobble), (36, -wobble), (48, 0)]))})]))
    for stem in ["pustule_%d" % i for i in range(1, 4)]:  # throbbing sores
        out.append(armature("Monster_" + stem, (120, 120), [
            bone("body", pos=(60, 60), displays=["monster_%s.png" % stem]),
        ], [movement("Ani_normal", 60, True, {
            "body": keys("scale", [(0, 1.0), (10, 1.12), (20, 1.0), (30, 1.08), (40, 1.0), (60, 1.0)])})]))
    return out


FILES = {
    "Picture/LoadAnimation.ExportJson": (["Picture/ui.plist"], loading),
    "Ani/LoadAnimation/LoadAnimation.ExportJson": (["Picture/ui.plist"], loading),
    "Picture/Home.ExportJson": (["Picture/home.plist", "Picture/face.plist", "Picture/ui.plist"], home),
    "Picture/Clock.ExportJson": (["Picture/ui.plist"], clock),
    "Picture/Shake.ExportJson": (["Picture/ui.plist"], shake),
    "Picture/Perfect.ExportJson": (["Picture/ui.plist"], perfect),
    "Picture/Items.ExportJson": (["Picture/items.plist"], items),
    "Picture/Monsters.ExportJson": (["Picture/monsters.plist", "Picture/ui.plist"], monsters),
}
for _n in range(6):
    FILES["Picture/Role%d.ExportJson" % _n] = ([s % _n if "%d" in s else s for s in ROLE_SHEETS],
                                              (lambda n=_n: role(n)))


# ------------------------------------------------------------------ writing

def tidy(value):
    """Numbers to three decimals, whole ones without a trailing ".0"."""
    if isinstance(value, float):
        value = round(value, 3)
        return int(value) if value.is_integer() else value
    if isinstance(value, list):
        return [tidy(v) for v in value]
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    return value


def dump(value):
    return json.dumps(tidy(value), separators=(", ", ": "))


def render(sheets, pairs):
    """Tidy JSON: one bone or key frame per line."""
    out = ["{", '  "sheets": %s,' % dump(sheets), '  "armatures": [']
    for i, (arm, _) in enumerate(pairs):
        head = {k: arm[k] for k in ("name", "size", "anchor")}
        out.append("    { %s," % dump(head)[1:-1])
        out.append('      "bones": [')
        out += ["        %s%s" % (dump(b), "," if j + 1 < len(arm["bones"]) else "")
                for j, b in enumerate(arm["bones"])]
        out.append("      ] }%s" % ("," if i + 1 < len(pairs) else ""))
    out.append("  ],")
    out.append('  "animations": [')
    for i, (_, anim) in enumerate(pairs):
        out.append('    { "name": %s, "frameRate": %d, "movements": [' % (dump(anim["name"]), anim["frameRate"]))
        for j, m in enumerate(anim["movements"]):
            head = {k: m[k] for k in ("name", "duration", "loop", "blend")}
            out.append("      { %s," % dump(head)[1:-1])
            tail = '      }' + ("," if j + 1 < len(anim["movements"]) else "")
            out.append('        "bones": {')
            names = list(m["bones"])
            for k, b in enumerate(names):
                frames = m["bones"][b]
                out.append("          %s: [" % dump(b))
                out += ["            %s%s" % (dump(f), "," if x + 1 < len(frames) else "")
                        for x, f in enumerate(frames)]
                out.append("          ]%s" % ("," if k + 1 < len(names) else ""))
            out.append("        }%s" % ("," if "events" in m else ""))
            if "events" in m:
                out.append('        "events": %s' % dump(m["events"]))
            out.append(tail)
        out.append("    ] }%s" % ("," if i + 1 < len(pairs) else ""))
    out += ["  ]", "}", ""]
    return "\n".join(out)


def read_frames(path):
    """The art list: the set of sheets and, for each frame, the sheet it is on."""
    sheets, frames, sheet = set(), {}, None
    for line in Path(path).read_text().splitlines():
        parts = line.split()
        if not parts or parts[0].startswith("#"):
            continue
        if parts[0] == "SHEET":
            sheet = parts[1]
            sheets.add(sheet)
        elif parts[0] != "FILE":
            frames[parts[0]] = sheet
    return sheets, frames


def check(name, sheets, pairs, known_sheets, known_frames):
    problems = []
    for s in sheets:
        if s not in known_sheets:
            problems.append("%s: sheet %s is not in the art list" % (name, s))
    for arm, anim in pairs:
        bone_names = {b["name"] for b in arm["bones"]}
        for b in arm["bones"]:
            for d in b["displays"]:
                if d not in known_frames:
                    problems.append("%s: %s bone %s shows %s, which is not in the art list"
                                    % (name, arm["name"], b["name"], d))
                elif known_frames[d] not in sheets:
                    problems.append("%s: %s bone %s shows %s from %s, which the file does not load"
                                    % (name, arm["name"], b["name"], d, known_frames[d]))
        for m in anim["movements"]:
            for b, frames in m["bones"].items():
                if b not in bone_names:
                    problems.append("%s: %s/%s animates unknown bone %s" % (name, arm["name"], m["name"], b))
                seen = [f["frame"] for f in frames]
                if len(seen) != len(set(seen)) or seen != sorted(seen):
                    problems.append("%s: %s/%s bone %s has key frames out of order" % (name, arm["name"],
                                                                                      m["name"], b))
                if seen and seen[-1] > m["duration"]:
                    problems.append("%s: %s/%s bone %s runs past the movement's end" % (name, arm["name"],
                                                                                       m["name"], b))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("assets", nargs="?", default="assets")
    parser.add_argument("--frames", help="tools/assetgen/frames.txt, to check every picture name")
    args = parser.parse_args()
    problems = []
    outputs = {}
    known = read_frames(args.frames) if args.frames else None
    for name, (sheets, build) in FILES.items():
        pairs = build()
        if known:
            problems += check(name, sheets, pairs, *known)
        outputs[name] = render(sheets, pairs)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    for name, text in outputs.items():
        json.loads(text)
        path = Path(args.assets) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
