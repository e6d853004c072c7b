#!/usr/bin/python3
"""usage: preview_smoke.py MENDORA ASSET_DIR PREVIEW WORK_DIR

Smoke test of tools/contentgen/preview.py against the game: the selection
screen as the game shows it headless, and UI_Select.json drawn by the
preview over the same background, must agree within a stated bound. The
bound is the mean over all pixels of the largest channel difference, in
0..255: the two measure 19 (the game dims the side cards and lights the
middle one in code, which a layout does not say); the layout drawn 20
units off measures 50, upside down 104. Exits 77 (skipped) without cairo.
"""
import subprocess
import sys
from pathlib import Path

BOUND = 28

try:
    import cairo
except ImportError:
    print("python3-cairo is not installed; skipped")
    sys.exit(77)


def pixels(path):
    surface = cairo.ImageSurface.create_from_png(str(path))
    surface.flush()
    return surface.get_width(), surface.get_height(), surface.get_stride(), bytes(surface.get_data())


def main():
    mendora, assets, preview, work = sys.argv[1:5]
    work = Path(work)
    work.mkdir(parents=True, exist_ok=True)
    script = work / "select.mendora"
    script.write_text("frames 2\nwait 2\ntap @Button_start\nwait 1.5\nscreenshot game.png\n")
    (work / "game.png").unlink(missing_ok=True)
    subprocess.run([mendora, "--headless", "--seed", "1", "--assets", assets, "--data", str(work / "data"),
                    "--script", str(script)], cwd=work, check=True, stdout=subprocess.DEVNULL)
    subprocess.run([preview, assets, "layout", "UI_Select.json", str(work / "preview.png"),
                    "--under", "game_bg.png"], check=True)
    w, h, sa, a = pixels(work / "game.png")
    w2, h2, sb, b = pixels(work / "preview.png")
    if (w, h) != (w2, h2):
        print("the game's screenshot is %dx%d, the preview %dx%d" % (w, h, w2, h2))
        return 1
    total = 0
    for y in range(h):
        ra, rb = y * sa, y * sb
        for x in range(0, 4 * w, 4):
            total += max(abs(a[ra + x + k] - b[rb + x + k]) for k in range(3))
    mean = total / (w * h)
    print("mean largest channel difference %.1f of 255 (bound %d)" % (mean, BOUND))
    return 0 if mean <= BOUND else 1


if __name__ == "__main__":
    sys.exit(main())
