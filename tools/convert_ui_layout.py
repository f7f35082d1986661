#!/usr/bin/env python3
"""One-off conversion of the level furniture from absolute reference pixels to anchored layout.

The first furniture placed UI objects by reference pixels from the top-left (position) with the
size in the object's scale, children of sized objects at fractions of the parent's size. This
rewrites it into Canvas + UiRect: corner and edge elements anchored to their corner, panel
contents anchored to the centre, sizes in UiRect.size, scales back to 1.
"""
import json
import sys

REF_W, REF_H = 1280.0, 720.0
CORNER_GROUPS = {"canvas", "top_panel"}


def comps(o):
    return {c["type"]: c for c in o.get("components", [])}


def add_rect(o, anchor, size, pivot=(0.5, 0.5)):
    o.setdefault("components", []).append(
        {"type": "UiRect", "anchor_min": list(anchor), "anchor_max": list(anchor),
         "pivot": list(pivot), "size": [round(size[0], 2), round(size[1], 2)]})


def text_size(o):
    t = comps(o).get("Text")
    return (0.0, round(t.get("font_size", 32) * 1.3, 1)) if t else (0.0, 0.0)


def convert(o, parent_size, corner_mode):
    """parent_size: None for a full-screen parent (positions absolute), else its size in px."""
    pos = o.get("position", [0, 0])
    pos = [float(pos[0]), float(pos[1])]
    scale = o.get("scale")
    full_screen_group = parent_size is None and pos == [0.0, 0.0] and scale is None \
        and "Text" not in comps(o)
    if full_screen_group:
        for c in o.get("children", []):
            convert(c, None, corner_mode or o.get("id") in CORNER_GROUPS)
        return

    if parent_size is None:
        if corner_mode:
            anchor = (0.0 if pos[0] < REF_W / 2 else 1.0, 0.0 if pos[1] < REF_H / 2 else 1.0)
            if 500 <= pos[0] <= 780:  # the middle of the top strip stays in the middle
                anchor = (0.5, anchor[1])
        else:
            anchor = (0.5, 0.5)
        offset = [pos[0] - anchor[0] * REF_W, pos[1] - anchor[1] * REF_H]
    else:
        anchor = (0.5, 0.5)
        fractional = abs(pos[0]) <= 2 and abs(pos[1]) <= 2
        offset = [pos[0] * parent_size[0], pos[1] * parent_size[1]] if fractional else pos

    if scale is not None:
        s = [float(scale[0]), float(scale[1])]
        if parent_size is not None and s[0] <= 2 and s[1] <= 2:
            s = [s[0] * parent_size[0], s[1] * parent_size[1]]
        size = s
        o.pop("scale")
    else:
        size = text_size(o) if "Text" in comps(o) else (0.0, 0.0)
    o["position"] = [round(offset[0], 2), round(offset[1], 2)]
    add_rect(o, anchor, size)
    for c in o.get("children", []):
        convert(c, size if (size[0] > 0 or size[1] > 0) else (1.0, 1.0), False)


def main(path):
    t = json.load(open(path))
    canvas = next(c for c in t["children"] if c.get("id") == "canvas")
    if "Canvas" not in comps(canvas):
        canvas.setdefault("components", []).append({"type": "Canvas"})
    for c in canvas.get("children", []):
        convert(c, None, True)
    with open(path, "w") as f:
        json.dump(t, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1])
