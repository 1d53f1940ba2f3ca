#!/usr/bin/env python3
"""Where the manual's numbered callouts go on the editor screenshots, read from the editors' own
layout data: resources/tarsk.uidesc (views nest, so origins add up) and
bass-layout/OstrelsxLayout.h and .cpp (the bass editor's control table). Prints N:X:Y arguments for
kyt-docs-pictures callouts, in editor pixels, the circle just left of the control's middle.

  callouts.py tarsk UIDESC | callouts.py ostrel LAYOUT_H LAYOUT_CPP
"""
import re
import sys
import xml.etree.ElementTree as ET

# The numbers the pages' editor tables use, and the control each one points at.
TARSK = [
    (1, "s.osc.modulation"), (2, "range1"), (3, "osc2"), (4, "wave1"), (5, "debug.sse.enable"),
    (6, "mix1"), (7, "s.2.or.4pole"), (8, "s.filter.modulation"), (9, "cutoff"),
    (10, "filter.attack"), (11, "vca.attack"), (12, "s.adsr.release"), (13, "led"),
    (14, "global.current.channel"), (15, "channel.output"), (16, "channel.program"),
    (17, "global.copy"), (18, "filter.velocity"), (19, "channel.volume"),
    (20, "global.max.voices"),
]
OSTREL = [
    (1, "kPick", 1), (2, "kPickUp", 1), (3, "kRelease", 0), (4, "kShape", 0), (5, "kDamper", 0),
    (6, "kVolume", 0), (7, "kRandomTag", 6), (8, "kAboutTag", 5),
]
RADIUS = 9
# The sliders' handles stand where the screenshot (factory program 1) puts them: at track x +
# value x (slider width - handle width). The values are program 1's, as `kyt info` shows them.
SLIDERS = {
    "kPick": ("kPickSliderWidth", "kPickBitmap", 0.3333),
    "kPickUp": ("kPickupSliderWidth", "kPickupBitmap", 0.75),
}


def point(x, y, height):
    return max(RADIUS, x - RADIUS - 1), max(RADIUS, y + height / 2)


def tarsk(path):
    found = {}

    def walk(node, ox, oy):
        for view in node.findall("view"):
            x, y = (float(v) for v in view.get("origin", "0, 0").split(","))
            w, h = (float(v) for v in view.get("size", "0, 0").split(","))
            key = view.get("control-tag") or view.get("custom-view-name")
            if key and key not in found:
                found[key] = (ox + x, oy + y, h)
            walk(view, ox + x, oy + y)

    walk(ET.parse(path).getroot().find("template"), 0, 0)
    for number, key in TARSK:
        x, y, h = found[key]
        yield number, *point(x, y, h)


def ostrel(*paths):
    text = "".join(open(path).read() for path in paths)
    rows = {}
    for tag, kind, x, y in re.findall(r"\{(?:Parameter::)?(k\w+), ControlKind::(k\w+), (\d+), (\d+)\}",
                                      text):
        rows.setdefault(tag, (int(x), int(y)))
    for number, tag, _ in OSTREL:
        x, y = rows[tag]
        if tag in SLIDERS:
            width_name, bitmap_name, value = SLIDERS[tag]
            width = int(re.search(rf"{width_name} = (\d+);", text).group(1))
            handle_w, handle_h = (int(v) for v in re.search(
                rf"{bitmap_name}\{{\"[^\"]*\", (\d+), (\d+)\}}", text).groups())
            yield number, *point(x + value * (width - handle_w), y, handle_h)
            continue
        yield number, *point(x, y, 27 if tag not in ("kAboutTag",) else 20)


if __name__ == "__main__":
    which, paths = sys.argv[1], sys.argv[2:]
    print(" ".join(f"{n}:{x:.0f}:{y:.0f}" for n, x, y in (tarsk if which == "tarsk" else ostrel)(*paths)))
