#!/usr/bin/python3
"""Draws the console's skin pictures into resources/Skin/.

Every picture is drawn here from shapes, so the whole set keeps one look: a dark
navy ground, flat fills, rounded corners, light line icons, and one accent blue
for the pressed state. Sizes are the pixel sizes the windows use on a
1920 x 1080 desktop (the buttons take their normal picture's size).

Usage: draw_skins.py [output folder]   (default: resources/Skin beside this folder)
       draw_skins.py --uires [folder]   (Tarn's pictures; default: resources/uires/img)
Needs Debian's python3-cairo.
"""

import math
import os
import sys

import cairo

# Palette: the message box ground is RGB(15, 32, 57); the accent is the selected
# row's text blue RGB(0, 104, 248).
GROUND = (15 / 255, 32 / 255, 57 / 255)
GROUND_DEEP = (9 / 255, 20 / 255, 38 / 255)
ACCENT = (0 / 255, 104 / 255, 248 / 255)
ACCENT_EDGE = (70 / 255, 150 / 255, 255 / 255)

FACE = {
    "normal": dict(fill=(27 / 255, 45 / 255, 74 / 255), edge=(48 / 255, 72 / 255, 110 / 255),
                   ink=(220 / 255, 228 / 255, 240 / 255)),
    "pre": dict(fill=ACCENT, edge=ACCENT_EDGE, ink=(1.0, 1.0, 1.0)),
    "disable": dict(fill=(20 / 255, 30 / 255, 46 / 255), edge=(32 / 255, 44 / 255, 62 / 255),
                    ink=(74 / 255, 86 / 255, 104 / 255)),
}

GREEN = (61 / 255, 220 / 255, 132 / 255)
RED = (255 / 255, 90 / 255, 95 / 255)
AMBER = (255 / 255, 184 / 255, 64 / 255)

# Face height of the function-row buttons: the icon sits above the caption,
# which the button draws 72 pixels below its top.
ROW_H = 111
ICON_BAND = 68


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(s)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    return s, c


def rounded(c, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def face(c, w, h, state, radius=12):
    f = FACE[state]
    rounded(c, 1, 1, w - 2, h - 2, radius)
    c.set_source_rgb(*f["fill"])
    c.fill_preserve()
    c.set_line_width(2)
    c.set_source_rgb(*f["edge"])
    c.stroke()
    return f["ink"]


def ink(c, colour, width):
    c.set_source_rgb(*colour)
    c.set_line_width(width)


# Icons: each draws centred on (x, y) within a square of side s.

def icon_back(c, x, y, s, col):
    ink(c, col, s * 0.11)
    c.move_to(x + s * 0.34, y)
    c.line_to(x - s * 0.34, y)
    c.move_to(x - s * 0.06, y - s * 0.3)
    c.line_to(x - s * 0.36, y)
    c.line_to(x - s * 0.06, y + s * 0.3)
    c.stroke()


def icon_gear(c, x, y, s, col):
    c.set_source_rgb(*col)
    teeth = 8
    outer, inner = s * 0.42, s * 0.32
    for i in range(teeth * 2):
        a = math.pi * i / teeth
        r = outer if i % 2 == 0 else inner
        a0, a1 = a - math.pi / (teeth * 2.6), a + math.pi / (teeth * 2.6)
        c.line_to(x + r * math.cos(a0), y + r * math.sin(a0))
        c.line_to(x + r * math.cos(a1), y + r * math.sin(a1))
    c.close_path()
    c.new_sub_path()
    c.arc_negative(x, y, s * 0.14, 0, -2 * math.pi)
    c.fill()


def icon_minus(c, x, y, s, col):
    ink(c, col, s * 0.11)
    c.move_to(x - s * 0.32, y)
    c.line_to(x + s * 0.32, y)
    c.stroke()


def icon_cross(c, x, y, s, col):
    ink(c, col, s * 0.11)
    d = s * 0.28
    c.move_to(x - d, y - d)
    c.line_to(x + d, y + d)
    c.move_to(x + d, y - d)
    c.line_to(x - d, y + d)
    c.stroke()


def icon_chevron(c, x, y, s, col, direction):
    ink(c, col, s * 0.12)
    d = s * 0.2
    if direction == "left":
        pts = [(x + d, y - 2 * d), (x - d, y), (x + d, y + 2 * d)]
    elif direction == "right":
        pts = [(x - d, y - 2 * d), (x + d, y), (x - d, y + 2 * d)]
    elif direction == "up":
        pts = [(x - 2 * d, y + d), (x, y - d), (x + 2 * d, y + d)]
    else:
        pts = [(x - 2 * d, y - d), (x, y + d), (x + 2 * d, y - d)]
    c.move_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    c.stroke()


def icon_power(c, x, y, s, col):
    ink(c, col, s * 0.1)
    r = s * 0.34
    c.arc(x, y, r, -math.pi / 2 + 0.7, 3 * math.pi / 2 - 0.7)
    c.stroke()
    c.move_to(x, y - s * 0.46)
    c.line_to(x, y - s * 0.04)
    c.stroke()


def screen(c, x, y, w, h, col, width):
    ink(c, col, width)
    rounded(c, x - w / 2, y - h / 2, w, h, width)
    c.stroke()


def icon_fullscreen(c, x, y, s, col):
    # Four corner brackets pointing outwards: the strip filling the window.
    ink(c, col, s * 0.09)
    hw, hh, e = s * 0.46, s * 0.34, s * 0.18
    for sx in (-1, 1):
        for sy in (-1, 1):
            cx, cy = x + sx * hw, y + sy * hh
            c.move_to(cx - sx * e, cy)
            c.line_to(cx, cy)
            c.line_to(cx, cy - sy * e)
            c.stroke()
    c.set_source_rgb(*col)
    rounded(c, x - s * 0.24, y - s * 0.15, s * 0.48, s * 0.3, s * 0.04)
    c.fill()


def icon_dots(c, x, y, s, col):
    c.set_source_rgb(*col)
    for dx in (-0.28, 0.0, 0.28):
        c.arc(x + dx * s, y, s * 0.075, 0, 2 * math.pi)
        c.fill()


def icon_badge(c, x, y, s, col, digit):
    ink(c, col, s * 0.08)
    rounded(c, x - s * 0.36, y - s * 0.4, s * 0.72, s * 0.8, s * 0.12)
    c.stroke()
    c.select_font_face("Noto Sans CJK SC", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(s * 0.56)
    ext = c.text_extents(digit)
    c.move_to(x - ext.x_bearing - ext.width / 2, y - ext.y_bearing - ext.height / 2)
    c.show_text(digit)


def icon_recent(c, x, y, s, col):
    ink(c, col, s * 0.08)
    r = s * 0.36
    c.arc(x, y, r, math.pi * 1.15, math.pi * 2.95)
    c.stroke()
    a = math.pi * 1.15
    tx, ty = x + r * math.cos(a), y + r * math.sin(a)
    c.move_to(tx - s * 0.14, ty - s * 0.02)
    c.line_to(tx, ty)
    c.line_to(tx + s * 0.02, ty - s * 0.15)
    c.stroke()
    c.move_to(x, y - s * 0.2)
    c.line_to(x, y)
    c.line_to(x + s * 0.14, y + s * 0.1)
    c.stroke()


def icon_save_preset(c, x, y, s, col):
    ink(c, col, s * 0.08)
    w, h = s * 0.56, s * 0.8
    c.move_to(x - w / 2, y - h / 2)
    c.line_to(x + w / 2, y - h / 2)
    c.line_to(x + w / 2, y + h / 2)
    c.line_to(x, y + h / 2 - s * 0.2)
    c.line_to(x - w / 2, y + h / 2)
    c.close_path()
    c.stroke()
    c.move_to(x - s * 0.13, y - s * 0.1)
    c.line_to(x + s * 0.13, y - s * 0.1)
    c.move_to(x, y - s * 0.23)
    c.line_to(x, y + s * 0.03)
    c.stroke()


def icon_sliders(c, x, y, s, col):
    ink(c, col, s * 0.07)
    for i, knob in enumerate((0.15, -0.2, 0.05)):
        lx = x + (i - 1) * s * 0.3
        c.move_to(lx, y - s * 0.4)
        c.line_to(lx, y + s * 0.4)
        c.stroke()
        c.arc(lx, y + knob * s * 1.4, s * 0.09, 0, 2 * math.pi)
        c.fill()


def icon_all_screens(c, x, y, s, col):
    for dx in (-0.62, 0.0, 0.62):
        screen(c, x + dx * s, y, s * 0.5, s * 0.34, col, s * 0.06)


def icon_lock(c, x, y, s, col, closed):
    ink(c, col, s * 0.09)
    bw, bh = s * 0.62, s * 0.44
    rounded(c, x - bw / 2, y - s * 0.02, bw, bh, s * 0.07)
    c.fill()
    r = s * 0.19
    sx = x if closed else x + s * 0.2
    c.move_to(sx - r, y - s * 0.02 if closed else y - s * 0.12)
    c.line_to(sx - r, y - s * 0.18)
    c.arc(sx, y - s * 0.18, r, math.pi, 2 * math.pi)
    c.line_to(sx + r, y - s * 0.02)
    c.stroke()


def icon_trash(c, x, y, s, col):
    ink(c, col, s * 0.08)
    c.move_to(x - s * 0.36, y - s * 0.26)
    c.line_to(x + s * 0.36, y - s * 0.26)
    c.move_to(x - s * 0.1, y - s * 0.38)
    c.line_to(x + s * 0.1, y - s * 0.38)
    c.stroke()
    c.move_to(x - s * 0.27, y - s * 0.18)
    c.line_to(x - s * 0.21, y + s * 0.4)
    c.line_to(x + s * 0.21, y + s * 0.4)
    c.line_to(x + s * 0.27, y - s * 0.18)
    c.stroke()
    for dx in (-0.08, 0.08):
        c.move_to(x + dx * s, y - s * 0.08)
        c.line_to(x + dx * s, y + s * 0.28)
    c.stroke()


def icon_scene(c, x, y, s, col):
    """Two screens, the back one outlined, the front one filled; a clear gap keeps
    them apart on any ground, so one colour draws both."""
    ink(c, col, s * 0.07)
    rounded(c, x - s * 0.4, y - s * 0.3, s * 0.56, s * 0.42, s * 0.05)
    c.stroke()
    rounded(c, x - s * 0.16, y - s * 0.12, s * 0.56, s * 0.42, s * 0.05)
    c.save()
    c.set_operator(cairo.OPERATOR_CLEAR)
    c.set_line_width(s * 0.2)
    c.stroke_preserve()
    c.restore()
    c.fill_preserve()
    c.stroke()


def icon_camera(c, x, y, s, col):
    ink(c, col, s * 0.06)
    rounded(c, x - s * 0.45, y - s * 0.24, s * 0.62, s * 0.48, s * 0.07)
    c.stroke()
    c.move_to(x + s * 0.22, y - s * 0.08)
    c.line_to(x + s * 0.45, y - s * 0.22)
    c.line_to(x + s * 0.45, y + s * 0.22)
    c.line_to(x + s * 0.22, y + s * 0.08)
    c.close_path()
    c.stroke()


def write(surf, folder, name):
    surf.write_to_png(os.path.join(folder, name))


def icon_button(folder, base, w, h, draw, states=("normal", "pre"), icon_y=None, icon_s=None):
    """A button picture per state; the icon sits in the band above the caption
    for function-row buttons, or in the middle for plain icon buttons."""
    suffix = {"normal": "", "pre": "_pre", "disable": "_disable"}
    for state in states:
        s, c = surface(w, h)
        col = face(c, w, h, state)
        size = icon_s if icon_s else min(w, h) * 0.5
        y = icon_y if icon_y is not None else h / 2
        draw(c, w / 2, y, size, col)
        write(s, folder, base + suffix[state] + ".png")


def row_button(folder, base, w, draw):
    icon_button(folder, base, w, ROW_H, draw, icon_y=ICON_BAND / 2 + 4, icon_s=42)


def arrow_pair(folder, prefix, direction):
    names = {"normal": "_normal", "pre": "_highlight", "disable": "_disabled"}
    for state, suffix in names.items():
        s, c = surface(100, 50)
        col = face(c, 100, 50, state, radius=10)
        icon_chevron(c, 50, 25, 40, col, direction)
        write(s, folder, prefix + suffix + ".png")


def dialog_button(folder):
    for state, name in (("normal", "button-01.png"), ("pre", "button-01-select.png")):
        s, c = surface(220, 80)
        face(c, 220, 80, state, radius=14)
        write(s, folder, name)


def row_select(folder):
    s, c = surface(400, 60)
    rounded(c, 4, 4, 392, 52, 10)
    c.set_source_rgba(220 / 255, 232 / 255, 250 / 255, 0.94)
    c.fill()
    rounded(c, 4, 12, 6, 36, 3)
    c.set_source_rgb(*ACCENT)
    c.fill()
    write(s, folder, "bg_item_select.png")


def small_icon(folder, name, draw, colour=FACE["normal"]["ink"]):
    s, c = surface(40, 40)
    draw(c, 20, 20, 36, colour)
    write(s, folder, name)


def wall_ground(folder):
    w, h = 1280, 720
    s, c = surface(w, h)
    g = cairo.RadialGradient(w / 2, h / 2, h * 0.1, w / 2, h / 2, w * 0.7)
    g.add_color_stop_rgb(0, *GROUND)
    g.add_color_stop_rgb(1, *GROUND_DEEP)
    c.rectangle(0, 0, w, h)
    c.set_source(g)
    c.fill()
    c.set_source_rgba(1, 1, 1, 0.035)
    for gx in range(40, w, 80):
        for gy in range(40, h, 80):
            c.arc(gx, gy, 1.6, 0, 2 * math.pi)
            c.fill()
    write(s, folder, "tvwall.png")


def tile_state(folder, name, dot, slashed):
    w, h = 320, 180
    s, c = surface(w, h)
    c.rectangle(0, 0, w, h)
    c.set_source_rgb(*GROUND_DEEP)
    c.fill()
    muted = (92 / 255, 108 / 255, 132 / 255)
    icon_camera(c, w / 2, h / 2, 90, muted)
    if slashed:
        ink(c, RED, 6)
        c.move_to(w / 2 - 44, h / 2 + 40)
        c.line_to(w / 2 + 44, h / 2 - 40)
        c.stroke()
    c.set_source_rgb(*dot)
    c.arc(w - 22, 22, 8, 0, 2 * math.pi)
    c.fill()
    write(s, folder, name)


def logo(folder):
    s, c = surface(100, 100)
    c.arc(50, 50, 46, 0, 2 * math.pi)
    c.set_source_rgb(*FACE["normal"]["fill"])
    c.fill()
    ink(c, ACCENT_EDGE, 9)
    c.arc(50, 50, 26, math.pi * 0.28, math.pi * 1.72)
    c.stroke()
    c.set_source_rgb(*AMBER)
    c.arc(71, 50, 7, 0, 2 * math.pi)
    c.fill()
    write(s, folder, "logo.png")


def draw_all(folder):
    os.makedirs(folder, exist_ok=True)

    # Main window's top bar.
    icon_button(folder, "BACK", 72, 72, icon_back)
    icon_button(folder, "set", 84, 64, icon_gear, icon_s=34)
    icon_button(folder, "Min", 84, 64, icon_minus, icon_s=34)
    icon_button(folder, "Close", 84, 64, icon_cross, icon_s=34)

    # Paging arrows beside the wall pane and the tile strip.
    all_states = ("normal", "pre", "disable")
    icon_button(folder, "VideoListLeft", 76, 163, lambda c, x, y, s, col: icon_chevron(c, x, y, s, col, "left"),
                states=all_states, icon_s=56)
    icon_button(folder, "VideoListRight", 76, 163, lambda c, x, y, s, col: icon_chevron(c, x, y, s, col, "right"),
                states=all_states, icon_s=56)

    # Function row under the tile strip; the captions come from the language table.
    row_button(folder, "PowerOff", 130, lambda c, x, y, s, col: icon_power(c, x, y, s, RED if col == FACE["normal"]["ink"] else col))
    row_button(folder, "PowerOn", 130, lambda c, x, y, s, col: icon_power(c, x, y, s, GREEN if col == FACE["normal"]["ink"] else col))
    row_button(folder, "TxAll", 180, icon_fullscreen)
    row_button(folder, "PresetMore", 130, icon_dots)
    row_button(folder, "PresetRecent", 130, icon_recent)
    row_button(folder, "Preset", 130, icon_save_preset)
    row_button(folder, "CallEnviro", 136, icon_sliders)
    # The wall side panel (275 px) places its three quick-preset buttons 82 px apart
    # (left margin, centre, right margin of a 91-px slot); a button takes its
    # picture's width, so a picture wider than 82 px would overlap its neighbour.
    for n in ("1", "2", "3"):
        row_button(folder, "Preset_" + n, 78, lambda c, x, y, s, col, n=n: icon_badge(c, x, y, s, col, n))
    icon_button(folder, "All", 260, 90, icon_all_screens, icon_y=19, icon_s=40)

    # Layout lists: scroll buttons, the selected row and the row icons.
    arrow_pair(folder, "up", "up")
    arrow_pair(folder, "down", "down")
    row_select(folder)
    small_icon(folder, "lock.png", lambda c, x, y, s, col: icon_lock(c, x, y, s, AMBER, True))
    # Blue, so that it shows on the selected row's light ground as on the dark one.
    small_icon(folder, "unlock.png", lambda c, x, y, s, col: icon_lock(c, x, y, s, ACCENT, False))
    small_icon(folder, "delete.png", icon_trash, RED)
    # Blue like the open lock: the selected row's light ground swallows the light ink.
    small_icon(folder, "wscene2.png", icon_scene, ACCENT)

    # Dialog buttons, the wall pane's ground, the tiles' status pictures, the logo.
    dialog_button(folder)
    wall_ground(folder)
    tile_state(folder, "tx_online.png", GREEN, False)
    tile_state(folder, "tx_offline.png", RED, True)
    logo(folder)


# Tarn's pictures: kit skins hold their states side by side (normal, hover,
# pressed, disabled), so each is one strip.
KIT_STATES = (
    dict(fill=(27 / 255, 45 / 255, 74 / 255), edge=(48 / 255, 72 / 255, 110 / 255), ink=(220 / 255, 228 / 255, 240 / 255)),
    dict(fill=(36 / 255, 62 / 255, 102 / 255), edge=ACCENT_EDGE, ink=(1.0, 1.0, 1.0)),
    dict(fill=ACCENT, edge=ACCENT_EDGE, ink=(1.0, 1.0, 1.0)),
    FACE["disable"],
)


def kit_strip(folder, name, w, h, draw_state, states=4):
    s, c = surface(w * states, h)
    for i in range(states):
        c.save()
        c.translate(w * i, 0)
        draw_state(c, i, KIT_STATES[i])
        c.restore()
    write(s, folder, name)


def kit_button(folder, name, w, h, icon=None, radius=10):
    def draw(c, i, f):
        if icon is None or i > 0:
            rounded(c, 1, 1, w - 2, h - 2, radius)
            c.set_source_rgba(*f["fill"], 1.0 if icon is None else 0.85)
            c.fill_preserve()
            c.set_line_width(2)
            c.set_source_rgb(*f["edge"])
            c.stroke()
        if icon is not None:
            icon(c, w / 2, h / 2, min(w, h) * 0.5, f["ink"])
    kit_strip(folder, name, w, h, draw)


def kit_tab(folder, name, w, h):
    def draw(c, i, f):
        if i == 0:
            return
        rounded(c, 3, 3, w - 6, h - 6, 10)
        c.set_source_rgba(*FACE["normal"]["fill"], 0.55 if i == 1 else 0.95)
        c.fill()
        if i == 2:
            c.rectangle(w * 0.2, h - 6, w * 0.6, 3)
            c.set_source_rgb(*ACCENT)
            c.fill()
    kit_strip(folder, name, w, h, draw, states=3)


def kit_ground(folder, name, w, h, radius):
    s, c = surface(w, h)
    rounded(c, 1, 1, w - 2, h - 2, radius)
    c.set_source_rgb(*GROUND)
    c.fill_preserve()
    c.set_line_width(2)
    c.set_source_rgb(*FACE["normal"]["edge"])
    c.stroke()
    write(s, folder, name)


def kit_edit(folder, name, w, h):
    def draw(c, i, f):
        rounded(c, 1, 1, w - 2, h - 2, 6)
        c.set_source_rgb(*GROUND_DEEP)
        c.fill_preserve()
        c.set_line_width(2)
        c.set_source_rgb(*(f["edge"] if i < 3 else FACE["disable"]["edge"]))
        c.stroke()
    kit_strip(folder, name, w, h, draw)


def tab_icon(c, x, y, s, col, page):
    """The page icons: the console's screens for Lumora, a globe with the page
    number for the web pages."""
    if page == "LUMORA":
        icon_all_screens(c, x, y, s, col)
        return
    ink(c, col, s * 0.07)
    c.arc(x, y, s * 0.42, 0, 2 * math.pi)
    c.stroke()
    c.save()
    c.translate(x, y)
    c.scale(0.45, 1.0)
    c.arc(0, 0, s * 0.42, 0, 2 * math.pi)
    c.restore()
    c.stroke()
    c.move_to(x - s * 0.42, y)
    c.line_to(x + s * 0.42, y)
    c.stroke()
    icon_badge(c, x + s * 0.34, y + s * 0.3, s * 0.5, col, page[3:])


def login_ground(folder):
    w, h = 900, 650
    s, c = surface(w, h)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *GROUND)
    g.add_color_stop_rgb(1, *GROUND_DEEP)
    c.rectangle(0, 0, w, h)
    c.set_source(g)
    c.fill()
    c.set_source_rgba(1, 1, 1, 0.035)
    for gx in range(30, w, 60):
        for gy in range(30, h, 60):
            c.arc(gx, gy, 1.4, 0, 2 * math.pi)
            c.fill()
    write(s, folder, "bg_login.png")


def draw_uires(folder):
    os.makedirs(folder, exist_ok=True)
    for name, icon in (("btn_quit", icon_power), ("btn_return", icon_back), ("btn_min", icon_minus),
                       ("btn_set", icon_gear), ("btn_logout", icon_back), ("btn_close", icon_cross)):
        kit_button(folder, name + ".png", 48, 48, icon)
    kit_button(folder, "btn_common.png", 160, 48)
    kit_tab(folder, "tab_main.png", 160, 89)
    kit_tab(folder, "tab_setting.png", 180, 56)
    kit_edit(folder, "edit_bg.png", 60, 44)
    kit_ground(folder, "bg_msgbox.png", 120, 120, 16)
    login_ground(folder)
    logo(folder)
    pages = ["WEB%d" % n for n in range(1, 10)] + ["LUMORA"]
    states = (("NORMAL", (150 / 255, 160 / 255, 175 / 255)), ("HOVER", (1.0, 1.0, 1.0)), ("PRESSED", ACCENT_EDGE))
    for page in pages:
        for state, colour in states:
            s, c = surface(48, 48)
            tab_icon(c, 24, 24, 44, colour, page)
            write(s, folder, "ID_TABLE_%s_%s.png" % (page, state))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) > 1 and sys.argv[1] == "--uires":
        out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "uires", "img")
        draw_uires(os.path.normpath(out))
    else:
        out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "Skin")
        draw_all(os.path.normpath(out))
