#!/usr/bin/env python3
"""Writes the five chooser layouts (band-aids, gauzes, brush colours, stamps,
adornments): one panel with a 3 x 3 grid of picture tiles and a close button.
The rest of assets/UI is written by hand. Run by hand and commit the output:

    python3 tools/contentgen/choosers.py assets/UI
"""
import json
import sys
from pathlib import Path

COLUMNS = [110, 300, 490]
ROWS = [550, 350, 150]

# file, the tool shown at the top, button names ("Button_01" or "Button_1"),
# the picture on tile i (1-based) and its scale on the 200-unit tile.
CHOOSERS = [
    ("UI_Band_Aid.json", "item_bandaid.png", "Button_0%d", "chuangketie_%02d.png", "0.8"),
    ("UI_ShaBu.json", "item_gauze.png", "Button_0%d", "shabubao_xiao_%02d.png", "0.9"),
    ("UI_Brush.json", "btn_brushes.png", "Button_%d", "brush_color_%02d.png", "1.3"),
    ("UI_Picture.json", "btn_stamp.png", "Button_%d", "tuan_%02d.png", "1.4"),
    ("UI_Adorn.json", "btn_ornament.png", "Button_0%d", "zhuangshiwu_%02d.png", "1.0"),
]


def layout(icon, button, picture, scale):
    lines = [
        '{',
        '  "size": [640, 960],',
        '  "root": {',
        '    "type": "Layout", "name": "Panel_root", "size": [640, 960],',
        '    "backgroundColor": [40, 20, 60, 110], "touchEnabled": true,',
        '    "children": [',
        '      { "type": "ImageView", "name": "Image_bg", "image": "panel_chooser.png", "position": [320, 500],',
        '        "children": [',
        '          { "type": "ImageView", "name": "Image_icon", "image": "%s", "position": [300, 700], '
        '"scale": 0.6 },' % icon,
    ]
    for i in range(9):
        lines += [
            '          { "type": "Button", "name": "%s", "tag": %d, "normal": "chuangketie_bg_01.png",'
            ' "pressed": "chuangketie_bg_01_down.png",' % (button % (i + 1), i),
            '            "position": [%d, %d], "scale": 0.8,' % (COLUMNS[i % 3], ROWS[i // 3]),
            '            "children": [ { "type": "ImageView", "name": "Image_choice", "image": "%s", '
            '"position": [100, 100], "scale": %s } ] },' % (picture % (i + 1), scale),
        ]
    lines += [
        '          { "type": "Button", "name": "Button_close", "normal": "btn_close.png",'
        ' "pressed": "btn_close_down.png", "position": [548, 728] }',
        '        ] }',
        '    ]',
        '  }',
        '}',
        '',
    ]
    return "\n".join(lines)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/UI")
    for name, *fields in CHOOSERS:
        text = layout(*fields)
        json.loads(text)
        (out / name).write_text(text)


if __name__ == "__main__":
    main()
