#!/usr/bin/python3
"""Draws every picture of the editor's resource table.

One design language for the whole editor (see the art notes of the project):
dark graphite panels, amber for values and states, teal for the highlight
variant, one light from the top. Pictures are drawn at twice the size they
are shown at, except where the looks show them 1:1 (the 195 px cutoff and
macro knobs, the 43 x 76 bars). Every picture is made from code, so any of
them can be redrawn by changing a line here.

    draw_pictures.py --out DIR [--sheet FILE] [--composite FILE]

writes DIR/picture_NNN.png for each index in use. The output is the same
byte for byte on every run with the same cairo and fonts.
"""

import argparse
import io
import math
import os
import random
import subprocess
import sys

import cairo

# ---------------------------------------------------------------- palette

GRAPHITE_TOP = 0xFF1C1E22
GRAPHITE_BOTTOM = 0xFF25282D
RAISED = 0xFF2E3137
INSET = 0xFF141518
HAIRLINE = 0xFF3A3D44
BORDER = 0xFF303030
AMBER = 0xFFECC24B
AMBER_DIM = 0xFFA4811E
AMBER_GLOW = 0x66ECC24B
TEAL = 0xFF4BC7EC
ALARM = 0xFFEC1313
TEXT = 0xFFE6E6E6
QUIET = 0xFF838383
WHITE = 0xFFFFFFFF
SHADOW = 0x88000000
MACRO_COLOURS = (0xFF9D1919, 0xFF195797, 0xFFA0682D, 0xFF1E5D48)

# The knob travel of the editor's sliders (clockwise from the top) and of
# the macro knobs, which turn a little further.
KNOB_START = 1.25 * math.pi
KNOB_END = 2.75 * math.pi
MACRO_START = 3.9584069
MACRO_END = 8.6770792

# Film strips: a ridged ring that the looks turn with the knob (the last
# frame, which they never show, repeats frame 0).
CUTOFF_FRAMES = 24
MACRO_FRAMES = 30

FONT_TEXT = "Inter"
FONT_DISPLAY = "Jura"


def channels(c):
    return ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, ((c >> 24) & 255) / 255.0


def mix(c1, c2, t):
    a = channels(c1)
    b = channels(c2)
    v = [a[i] + (b[i] - a[i]) * t for i in range(4)]
    return (int(round(v[3] * 255)) << 24) | (int(round(v[0] * 255)) << 16) | (int(round(v[1] * 255)) << 8) | int(
        round(v[2] * 255))


def lighter(c, t):
    return mix(c, 0xFF000000 | 0xFFFFFF, t) & 0x00FFFFFF | (c & 0xFF000000)


def darker(c, t):
    return mix(c, 0xFF000000, t) & 0x00FFFFFF | (c & 0xFF000000)


def with_alpha(c, a):
    return (int(round(a * 255)) << 24) | (c & 0xFFFFFF)


def colour(ctx, c, alpha=1.0):
    r, g, b, a = channels(c)
    ctx.set_source_rgba(r, g, b, a * alpha)


def stop(grad, pos, c, alpha=1.0):
    r, g, b, a = channels(c)
    grad.add_color_stop_rgba(pos, r, g, b, a * alpha)


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(s)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(fo)
    return s, ctx


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def polar(cx, cy, angle, r):
    """A point at a knob angle (clockwise from the top) and radius."""
    return cx + r * math.sin(angle), cy - r * math.cos(angle)


def soft_shadow(ctx, w, h, draw_shape, blur, dx=0.0, dy=0.0, c=SHADOW):
    """Fills a blurred copy of a shape: drawn small, then scaled up smoothly."""
    f = max(1.0, blur / 1.5)
    sw, sh = int(math.ceil(w / f)) + 2, int(math.ceil(h / f)) + 2
    small, sctx = surface(sw, sh)
    sctx.scale(1.0 / f, 1.0 / f)
    sctx.translate(dx, dy)
    draw_shape(sctx)
    colour(sctx, c)
    sctx.fill()
    ctx.save()
    ctx.scale(f, f)
    pat = cairo.SurfacePattern(small)
    pat.set_filter(cairo.FILTER_GOOD)
    ctx.set_source(pat)
    ctx.paint()
    ctx.restore()


def disc_shadow(ctx, cx, cy, r, dy, blur, c=SHADOW):
    g = cairo.RadialGradient(cx, cy + dy, max(0.0, r - blur), cx, cy + dy, r + blur)
    for i in range(9):
        t = i / 8.0
        stop(g, t, c, 0.5 + 0.5 * math.cos(math.pi * t))
    ctx.set_source(g)
    ctx.arc(cx, cy + dy, r + blur, 0, 2 * math.pi)
    ctx.fill()


def glow_ring(ctx, cx, cy, r_in, r_out, c, strength=0.7):
    """A soft ring of light between two radii, strongest just outside r_in."""
    g = cairo.RadialGradient(cx, cy, r_in - 2, cx, cy, r_out)
    span = r_out - (r_in - 2)
    peak = 4.0 / span
    stop(g, 0.0, c, 0.0)
    stop(g, peak, c, 0.85 * strength)
    for i in range(1, 7):
        t = peak + (1.0 - peak) * i / 6.0
        stop(g, t, c, 0.85 * strength * (1.0 - i / 6.0) ** 2)
    ctx.set_source(g)
    ctx.arc(cx, cy, r_out, 0, 2 * math.pi)
    ctx.fill()


def text(ctx, s, x, y, size, c, family=FONT_TEXT, bold=False, align="centre", spacing=0.0, alpha=1.0):
    """Draws a line of text; y is the baseline, x the anchor per align."""
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    width = text_width(ctx, s, spacing)
    if align == "centre":
        x -= width / 2.0
    elif align == "right":
        x -= width
    colour(ctx, c, alpha)
    for ch in s:
        ctx.move_to(x, y)
        ctx.show_text(ch)
        x += ctx.text_extents(ch).x_advance + spacing


def text_width(ctx, s, spacing=0.0):
    return sum(ctx.text_extents(ch).x_advance for ch in s) + spacing * max(0, len(s) - 1)


def cap_height(size):
    return size * 0.727


# ---------------------------------------------------------------- knobs


class KnobStyle:
    def __init__(self, body_top, body_bottom, face_centre, face_edge, pointer, bevel_light, groove):
        self.body_top = body_top
        self.body_bottom = body_bottom
        self.face_centre = face_centre
        self.face_edge = face_edge
        self.pointer = pointer
        self.bevel_light = bevel_light
        self.groove = groove


GRAPHITE_KNOB = KnobStyle(0xFF454950, 0xFF24272C, 0xFF3A3E45, 0xFF2C2F35, AMBER, 0xFF70747C, 0xFF141518)
BLACK_KNOB = KnobStyle(0xFF2C2E33, 0xFF0E0F11, 0xFF1F2125, 0xFF141518, AMBER, 0xFF565A61, 0xFF050506)
GRAPHITE_KNOB_WHITE = KnobStyle(0xFF454950, 0xFF24272C, 0xFF3A3E45, 0xFF2C2F35, WHITE, 0xFF70747C, 0xFF141518)
BLACK_KNOB_WHITE = KnobStyle(0xFF2C2E33, 0xFF0E0F11, 0xFF1F2125, 0xFF141518, WHITE, 0xFF565A61, 0xFF050506)


def draw_face(ctx, cx, cy, rf, st):
    """The cap's face: concentric, so it can turn with the pointer."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, rf)
    stop(g, 0.0, st.face_centre)
    stop(g, 0.7, mix(st.face_centre, st.face_edge, 0.55))
    stop(g, 1.0, st.face_edge)
    ctx.set_source(g)
    ctx.arc(cx, cy, rf, 0, 2 * math.pi)
    ctx.fill()


def draw_cap(ctx, cx, cy, r, rf, st, scale):
    """Shadow, skirt with its top-lit bevel, groove and face."""
    disc_shadow(ctx, cx, cy, r, 2 * scale, 6 * scale)
    g = cairo.LinearGradient(0, cy - r, 0, cy + r)
    stop(g, 0.0, st.body_top)
    stop(g, 1.0, st.body_bottom)
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    # Bevel: a rim lit from the top, dark towards the bottom.
    g = cairo.LinearGradient(0, cy - r, 0, cy + r)
    stop(g, 0.0, st.bevel_light)
    stop(g, 0.45, st.bevel_light, 0.15)
    stop(g, 1.0, 0xFF000000, 0.5)
    ctx.set_source(g)
    ctx.set_line_width(1.0 * scale)
    ctx.arc(cx, cy, r - 0.5 * scale, 0, 2 * math.pi)
    ctx.stroke()
    colour(ctx, st.groove)
    ctx.arc(cx, cy, rf + 1.0 * scale, 0, 2 * math.pi)
    ctx.fill()
    draw_face(ctx, cx, cy, rf, st)


def draw_end_dots(ctx, cx, cy, r, a0, a1, scale):
    colour(ctx, 0xFF5A5D63)
    for a in (a0, a1):
        x, y = polar(cx, cy, a, r)
        ctx.arc(x, y, 1.1 * scale, 0, 2 * math.pi)
        ctx.fill()


def knob_base(w, h, cx, cy, r, rf, st, scale, dots=True):
    s, ctx = surface(w, h)
    draw_cap(ctx, cx, cy, r, rf, st, scale)
    if dots:
        draw_end_dots(ctx, cx, cy, r + 5 * scale, KNOB_START, KNOB_END, scale)
    return s


def knob_pointer(w, h, cx, cy, rf, st, scale, r_from=0.32, r_to=0.86):
    """The face again with the pointer line on it, pointing to the top."""
    s, ctx = surface(w, h)
    draw_face(ctx, cx, cy, rf, st)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(2.0 * scale)
    colour(ctx, st.pointer)
    ctx.move_to(cx, cy - rf * r_from)
    ctx.line_to(cx, cy - rf * r_to)
    ctx.stroke()
    return s


def knob_highlight(w, h, cx, cy, r, c, scale, width=8):
    s, ctx = surface(w, h)
    glow_ring(ctx, cx, cy, r, r + width * scale, c)
    return s


# ---------------------------------------------------------------- film strips


def turning_ridges(ctx, cx, cy, r_in, r_out, a0, a1, cycles, phase, width, c_dark, c_light):
    """A grip ring seen through the channel of the knob's travel: ridges one
    period (the travel over cycles) apart, moved on by phase (0 to 1) of a
    period. Lit from the top; a ridge fades as it slides under either end."""
    period = (a1 - a0) / cycles
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for j in range(-1, cycles + 1):
        a = a0 + (j + phase) * period
        fade = min(1.0, max(0.0, (a - a0) / (0.5 * period)), max(0.0, (a1 - a) / (0.5 * period)))
        if fade <= 0.0:
            continue
        light = 0.5 + 0.5 * math.cos(a)
        x0, y0 = polar(cx, cy, a, r_in)
        x1, y1 = polar(cx, cy, a, r_out)
        # The ridge's shaded flank, then its lit crest.
        colour(ctx, 0xFF000000, 0.55 * fade)
        ctx.set_line_width(width * 1.9)
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.stroke()
        colour(ctx, mix(c_dark, c_light, light), fade)
        ctx.set_line_width(width)
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.stroke()


def film_strip(frames, size, draw_frame):
    s, ctx = surface(frames * size, size)
    for k in range(frames):
        ctx.save()
        ctx.rectangle(k * size, 0, size, size)
        ctx.clip()
        ctx.translate(k * size, 0)
        draw_frame(ctx, k)
        ctx.restore()
    return s


def frame_phase(frames, k):
    """How far (in periods) frame k has moved the ridges: the looks show the
    frames from frames - 2 down to 0 within each stretch of the travel, so the
    ridges turn with the knob, one period per stretch."""
    return ((frames - 2 - k) % (frames - 1)) / float(frames - 1)


# The stretches of travel the looks run a strip's frames through.
CUTOFF_CYCLES = 23
MACRO_CYCLES = 12
CUTOFF_RING = dict(cx=97.5, cy=97.5, r_in=76.0, r_out=87.0, width=2.6)
MACRO_RING = dict(cx=97.5, cy=97.5, r_in=53.0, r_out=62.0, width=2.2)


def cutoff_strip():
    g = CUTOFF_RING

    def frame(ctx, k):
        turning_ridges(ctx, g["cx"], g["cy"], g["r_in"], g["r_out"], KNOB_START, KNOB_END, CUTOFF_CYCLES,
                       frame_phase(CUTOFF_FRAMES, k), g["width"], 0xFF44474E, 0xFFB4B8BF)

    return film_strip(CUTOFF_FRAMES, 195, frame)


def macro_strip():
    g = MACRO_RING

    def frame(ctx, k):
        # The channel, under the ridges of every frame.
        colour(ctx, INSET)
        ctx.set_line_width(g["r_out"] - g["r_in"] + 5.0)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.arc(g["cx"], g["cy"], 0.5 * (g["r_in"] + g["r_out"]), MACRO_START - math.pi / 2 - 0.04,
                MACRO_END - math.pi / 2 + 0.04)
        ctx.stroke()
        turning_ridges(ctx, g["cx"], g["cy"], g["r_in"], g["r_out"], MACRO_START, MACRO_END, MACRO_CYCLES,
                       frame_phase(MACRO_FRAMES, k), g["width"], 0xFF44474E, 0xFFB4B8BF)

    return film_strip(MACRO_FRAMES, 195, frame)


def cutoff_base():
    s, ctx = surface(195, 195)
    cx = cy = 97.5
    # The channel the ring sits in.
    ctx.set_line_width(18)
    colour(ctx, INSET)
    ctx.arc_negative(cx, cy, 81.5, KNOB_END - math.pi / 2 + 0.06, KNOB_START - math.pi / 2 - 0.06)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    draw_cap(ctx, cx, cy, 50, 42, BLACK_KNOB, 1.0)
    # A fine concentric dish on the face, for the large knob only.
    for rr, a in ((30, 0.10), (18, 0.08)):
        colour(ctx, WHITE, a)
        ctx.set_line_width(1)
        ctx.arc(cx, cy, rr, 0, 2 * math.pi)
        ctx.stroke()
    return s


def cutoff_overlay():
    s, ctx = surface(195, 195)
    glow_ring(ctx, 97.5, 97.5, 50, 64, AMBER, 0.6)
    return s


MACRO_FACE = KnobStyle(0xFF3A3E45, 0xFF1E2025, 0xFFD4D1CA, 0xFFA9A69F, 0xFF000000, 0xFF7A7E86, 0xFF101113)


def macro_knob(i):
    """A dark cap ringed in the macro's colour round a light dial, on which
    the look draws its pointer in the same colour."""
    s, ctx = surface(195, 195)
    cx = cy = 97.5
    c = MACRO_COLOURS[i]
    disc_shadow(ctx, cx, cy, 47, 2, 6)
    g = cairo.LinearGradient(0, cy - 47, 0, cy + 47)
    stop(g, 0.0, 0xFF3A3E45)
    stop(g, 1.0, 0xFF1C1E22)
    ctx.set_source(g)
    ctx.arc(cx, cy, 47, 0, 2 * math.pi)
    ctx.fill()
    g = cairo.LinearGradient(0, cy - 44, 0, cy + 44)
    stop(g, 0.0, lighter(c, 0.12))
    stop(g, 1.0, darker(c, 0.35))
    ctx.set_source(g)
    ctx.set_line_width(3)
    ctx.arc(cx, cy, 42.5, 0, 2 * math.pi)
    ctx.stroke()
    colour(ctx, 0xFF101113)
    ctx.arc(cx, cy, 36, 0, 2 * math.pi)
    ctx.fill()
    g = cairo.RadialGradient(cx, cy - 10, 3, cx, cy, 35)
    stop(g, 0.0, 0xFFBDBAB3)
    stop(g, 1.0, 0xFF86837D)
    ctx.set_source(g)
    ctx.arc(cx, cy, 35, 0, 2 * math.pi)
    ctx.fill()
    return s


def macro_overlay():
    s, ctx = surface(195, 195)
    cx = cy = 97.5
    # Bevel light on the coloured rim and a soft sheen on the face.
    g = cairo.LinearGradient(0, cy - 47, 0, cy + 47)
    stop(g, 0.0, WHITE, 0.55)
    stop(g, 0.4, WHITE, 0.0)
    stop(g, 1.0, 0xFF000000, 0.45)
    ctx.set_source(g)
    ctx.set_line_width(1.0)
    ctx.arc(cx, cy, 46.5, 0, 2 * math.pi)
    ctx.stroke()
    g = cairo.LinearGradient(0, cy - 35, 0, cy + 10)
    stop(g, 0.0, WHITE, 0.2)
    stop(g, 1.0, WHITE, 0.0)
    ctx.set_source(g)
    ctx.arc(cx, cy, 35, 0, 2 * math.pi)
    ctx.fill()
    return s


# ---------------------------------------------------------------- bars (shown 1:1)


def bar_background():
    s, ctx = surface(43, 76)
    cx = 21.5
    # Scale ticks on both sides of the slot, over the cap's travel.
    colour(ctx, HAIRLINE)
    for k in range(9):
        y = 13.5 + k * (42.0 / 8)
        ln = 5 if k in (0, 4, 8) else 3
        ctx.rectangle(cx - 9 - ln, y - 0.5, ln, 1)
        ctx.rectangle(cx + 9, y - 0.5, ln, 1)
        ctx.fill()
    rounded_rect(ctx, cx - 3, 6, 6, 64, 3)
    colour(ctx, INSET)
    ctx.fill()
    rounded_rect(ctx, cx - 3, 6, 6, 64, 3)
    ctx.set_line_width(1)
    colour(ctx, 0xFF000000, 0.6)
    ctx.stroke()
    ctx.move_to(cx - 2, 69.5)
    ctx.line_to(cx + 2, 69.5)
    colour(ctx, WHITE, 0.08)
    ctx.stroke()
    return s


def bar_level():
    """The fader cap: its centre line is the level."""
    s, ctx = surface(43, 76)
    x, y, w, h = 8.5, 4.5, 26, 18
    soft_shadow(ctx, 43, 76, lambda c: rounded_rect(c, x, y, w, h, 3), 4, 0, 2)
    rounded_rect(ctx, x, y, w, h, 3)
    g = cairo.LinearGradient(0, y, 0, y + h)
    stop(g, 0.0, 0xFF4A4E56)
    stop(g, 0.5, 0xFF33363C)
    stop(g, 1.0, 0xFF26292E)
    ctx.set_source(g)
    ctx.fill()
    rounded_rect(ctx, x + 0.5, y + 0.5, w - 1, h - 1, 2.5)
    ctx.set_line_width(1)
    g = cairo.LinearGradient(0, y, 0, y + h)
    stop(g, 0.0, WHITE, 0.22)
    stop(g, 0.5, WHITE, 0.03)
    stop(g, 1.0, 0xFF000000, 0.4)
    ctx.set_source(g)
    ctx.stroke()
    colour(ctx, AMBER)
    ctx.rectangle(x + 3, y + h / 2 - 1, w - 6, 2)
    ctx.fill()
    return s


def bar_highlight(c):
    s, ctx = surface(44, 77)
    for i in range(6):
        rounded_rect(ctx, 22 - 6 - i, 5 - i, 12 + 2 * i, 66 + 2 * i, 6 + i)
        colour(ctx, c, 0.16 * (1 - i / 6.0))
        ctx.set_line_width(2)
        ctx.stroke()
    return s


# ---------------------------------------------------------------- buttons and icons


def button_body(ctx, x, y, w, h, r, state, base=RAISED):
    c = base
    if state == "over":
        c = lighter(base, 0.10)
    elif state == "down":
        c = darker(base, 0.25)
    soft_shadow(ctx, int(x + w + 8), int(y + h + 8), lambda k: rounded_rect(k, x, y, w, h, r), 5, 0, 2)
    rounded_rect(ctx, x, y, w, h, r)
    g = cairo.LinearGradient(0, y, 0, y + h)
    stop(g, 0.0, lighter(c, 0.06))
    stop(g, 1.0, darker(c, 0.08))
    ctx.set_source(g)
    ctx.fill()
    rounded_rect(ctx, x + 1, y + 1, w - 2, h - 2, r - 1)
    g = cairo.LinearGradient(0, y, 0, y + h)
    stop(g, 0.0, WHITE, 0.14 if state != "down" else 0.04)
    stop(g, 0.35, WHITE, 0.0)
    stop(g, 1.0, 0xFF000000, 0.35)
    ctx.set_source(g)
    ctx.set_line_width(2)
    ctx.stroke()


def icon_colour(state):
    return {"normal": 0xFFBFC2C7, "over": 0xFFE6E6E6, "down": AMBER}[state]


def stroke_style(ctx, width):
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)


def gear(ctx, cx, cy, r, c):
    teeth = 8
    ctx.new_path()
    for i in range(teeth * 2):
        a0 = i * math.pi / teeth
        rr = r if i % 2 == 0 else r * 0.74
        for t in (0.12, 0.88):
            x, y = polar(cx, cy, a0 + t * math.pi / teeth, rr)
            ctx.line_to(x, y)
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, r * 0.36, 2 * math.pi, 0)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    colour(ctx, c)
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def settings_button(state):
    s, ctx = surface(38, 38)
    button_body(ctx, 1, 1, 36, 35, 6, state)
    gear(ctx, 19, 18.5, 10, icon_colour(state))
    return s


def help_button(state):
    s, ctx = surface(38, 40)
    button_body(ctx, 1, 1, 36, 37, 6, state)
    c = icon_colour(state)
    stroke_style(ctx, 3.6)
    colour(ctx, c)
    ctx.arc(19, 15, 5.5, math.pi * 1.05, math.pi * 2.25)
    x, y = polar(19, 15, math.pi * 0.75 + math.pi / 2, 5.5)
    ctx.curve_to(x - 2, y + 2, 19, 19, 19, 22)
    ctx.stroke()
    ctx.arc(19, 28.5, 2.1, 0, 2 * math.pi)
    ctx.fill()
    return s


def forum_button():
    s, ctx = surface(38, 38)
    button_body(ctx, 1, 1, 36, 35, 6, "normal")
    c = icon_colour("normal")
    stroke_style(ctx, 3.0)
    colour(ctx, c)
    rounded_rect(ctx, 8, 9, 17, 12, 4)
    ctx.stroke()
    ctx.move_to(12, 21)
    ctx.line_to(11, 25.5)
    ctx.line_to(16, 21)
    ctx.stroke()
    colour(ctx, c, 0.75)
    ctx.move_to(28, 14)
    ctx.line_to(30, 14)
    ctx.arc(30, 18, 4, -math.pi / 2, 0)
    ctx.line_to(34, 22)
    ctx.arc(30, 22, 4, 0, math.pi / 2)
    ctx.line_to(29, 29.5)
    ctx.line_to(26, 26)
    ctx.line_to(20, 26)
    ctx.stroke()
    return s


def led(ctx, cx, cy, r, on):
    if on:
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, r * 2.6)
        stop(g, 0.0, AMBER, 0.5)
        stop(g, 1.0, AMBER, 0.0)
        ctx.set_source(g)
        ctx.arc(cx, cy, r * 2.6, 0, 2 * math.pi)
        ctx.fill()
    colour(ctx, AMBER if on else 0xFF3D3A33)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    colour(ctx, WHITE, 0.45 if on else 0.08)
    ctx.arc(cx - r * 0.3, cy - r * 0.3, r * 0.35, 0, 2 * math.pi)
    ctx.fill()


def routing_switch(post):
    """Two lit marks: PRE above POST, the active one with its lamp on."""
    s, ctx = surface(102, 82)
    x, y, w, h = 18, 4, 82, 74
    button_body(ctx, x, y, w, h, 6, "normal", base=0xFF1F2125)
    for row, name in ((0, "PRE"), (1, "POST")):
        on = (row == 1) == post
        cy = y + 21 + row * 32
        led(ctx, x + 15, cy, 4.5, on)
        text(ctx, name, x + 28, cy + cap_height(19) / 2, 19, TEXT if on else QUIET, bold=True, align="left",
             spacing=1.0)
    ctx.set_line_width(2)
    colour(ctx, HAIRLINE)
    ctx.move_to(x + 8, y + h / 2)
    ctx.line_to(x + w - 8, y + h / 2)
    ctx.stroke()
    return s


def note_glyph(ctx, x, y, size, c):
    """An eighth note: head at (x, y), stem up."""
    colour(ctx, c)
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(-0.35)
    ctx.scale(1.0, 0.72)
    ctx.arc(0, 0, size * 0.26, 0, 2 * math.pi)
    ctx.restore()
    ctx.fill()
    stroke_style(ctx, size * 0.1)
    sx = x + size * 0.22
    ctx.move_to(sx, y - size * 0.05)
    ctx.line_to(sx, y - size * 0.95)
    ctx.curve_to(sx + size * 0.1, y - size * 0.6, sx + size * 0.45, y - size * 0.6, sx + size * 0.38, y - size * 0.3)
    ctx.stroke()


def clock_glyph(ctx, cx, cy, r, c, width):
    stroke_style(ctx, width)
    colour(ctx, c)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.stroke()
    ctx.move_to(cx, cy - r * 0.6)
    ctx.line_to(cx, cy)
    ctx.line_to(cx + r * 0.45, cy + r * 0.25)
    ctx.stroke()


def tempo_image(synced):
    s, ctx = surface(82, 26)
    rounded_rect(ctx, 1, 1, 80, 24, 6)
    colour(ctx, 0xFF3A3220 if synced else INSET)
    ctx.fill()
    rounded_rect(ctx, 1.5, 1.5, 79, 23, 5.5)
    ctx.set_line_width(1.5)
    colour(ctx, AMBER_DIM if synced else HAIRLINE)
    ctx.stroke()
    c = AMBER if synced else 0xFFBFC2C7
    if synced:
        note_glyph(ctx, 15, 17, 14, c)
    else:
        clock_glyph(ctx, 16, 13, 6.5, c, 2.0)
    text(ctx, "SYNC" if synced else "TIME", 50, 13 + cap_height(13) / 2, 13, c, bold=True, spacing=1.2)
    return s


def tempo_switch(synced):
    s, ctx = surface(64, 54)
    button_body(ctx, 2, 2, 60, 50, 6, "normal", base=0xFF3A3220 if synced else RAISED)
    c = AMBER if synced else 0xFFBFC2C7
    if synced:
        note_glyph(ctx, 28, 27, 20, c)
    else:
        clock_glyph(ctx, 32, 19, 9, c, 3.0)
    text(ctx, "SYNC" if synced else "TIME", 32, 44, 12, c, bold=True, spacing=1.2)
    return s


def arrow_button(w, h, direction, state):
    s, ctx = surface(w, h)
    cx, cy, r = w / 2.0, h / 2.0, 22.0
    disc_shadow(ctx, cx, cy, r, 2, 5)
    c = {"normal": RAISED, "over": lighter(RAISED, 0.10), "down": darker(RAISED, 0.25)}[state]
    g = cairo.LinearGradient(0, cy - r, 0, cy + r)
    stop(g, 0.0, lighter(c, 0.06))
    stop(g, 1.0, darker(c, 0.1))
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    g = cairo.LinearGradient(0, cy - r, 0, cy + r)
    stop(g, 0.0, WHITE, 0.16)
    stop(g, 0.4, WHITE, 0.0)
    stop(g, 1.0, 0xFF000000, 0.4)
    ctx.set_source(g)
    ctx.set_line_width(2)
    ctx.arc(cx, cy, r - 1, 0, 2 * math.pi)
    ctx.stroke()
    stroke_style(ctx, 4)
    colour(ctx, icon_colour(state))
    d = 1 if direction > 0 else -1
    ctx.move_to(cx - 3 * d, cy - 8)
    ctx.line_to(cx + 5 * d, cy)
    ctx.line_to(cx - 3 * d, cy + 8)
    ctx.stroke()
    return s


def word_button(w, h, word, state, size):
    s, ctx = surface(w, h)
    button_body(ctx, 1, 1, w - 2, h - 2, 6, state)
    text(ctx, word, w / 2.0, h / 2.0 + cap_height(size) / 2, size, icon_colour(state), bold=True, spacing=1.5)
    return s


def close_button():
    s, ctx = surface(50, 50)
    button_body(ctx, 2, 2, 46, 45, 6, "normal")
    stroke_style(ctx, 4)
    colour(ctx, 0xFFBFC2C7)
    ctx.move_to(17, 16.5)
    ctx.line_to(33, 32.5)
    ctx.move_to(33, 16.5)
    ctx.line_to(17, 32.5)
    ctx.stroke()
    return s


def folder_thumbnail():
    s, ctx = surface(512, 508)
    rounded_rect(ctx, 0, 0, 512, 508, 36)
    g = cairo.LinearGradient(0, 0, 0, 508)
    stop(g, 0.0, 0xFF2A2D33)
    stop(g, 1.0, 0xFF1A1C20)
    ctx.set_source(g)
    ctx.fill()
    rounded_rect(ctx, 4, 4, 504, 500, 32)
    ctx.set_line_width(8)
    colour(ctx, HAIRLINE)
    ctx.stroke()
    # A folder drawn in line, the way the small icons are.
    stroke_style(ctx, 20)
    colour(ctx, AMBER_DIM)
    ctx.move_to(116, 170)
    ctx.line_to(116, 136)
    ctx.line_to(210, 136)
    ctx.line_to(240, 170)
    ctx.stroke()
    rounded_rect(ctx, 96, 170, 320, 210, 22)
    ctx.stroke()
    stroke_style(ctx, 14)
    colour(ctx, AMBER_DIM, 0.55)
    for k in range(3):
        ctx.move_to(160, 238 + k * 44)
        ctx.line_to(352 - k * 50, 238 + k * 44)
    ctx.stroke()
    return s


def browser_banner():
    s, ctx = surface(406, 184)
    rounded_rect(ctx, 0, 0, 406, 184, 12)
    g = cairo.LinearGradient(0, 0, 0, 184)
    stop(g, 0.0, 0xFF25282D)
    stop(g, 1.0, 0xFF1A1C20)
    ctx.set_source(g)
    ctx.fill()
    rounded_rect(ctx, 1, 1, 404, 182, 11)
    ctx.set_line_width(2)
    colour(ctx, HAIRLINE)
    ctx.stroke()
    text(ctx, "CINDRAVEL", 203, 100, 46, TEXT, family=FONT_DISPLAY, spacing=9)
    ctx.set_line_width(2)
    colour(ctx, AMBER_DIM)
    ctx.move_to(120, 122)
    ctx.line_to(286, 122)
    ctx.stroke()
    text(ctx, "PATCHES", 203, 150, 18, QUIET, bold=True, spacing=6)
    return s


def follow_toggle(on):
    """A padlock: closed and lit keeps the page, open follows the control."""
    s, ctx = surface(36, 43)
    c = AMBER if on else 0xFF9A9DA3
    stroke_style(ctx, 3.6)
    colour(ctx, c)
    if on:
        ctx.move_to(10.5, 21)
        ctx.line_to(10.5, 14)
        ctx.arc(18, 14, 7.5, math.pi, 2 * math.pi)
        ctx.line_to(25.5, 21)
    else:
        ctx.move_to(10.5, 21)
        ctx.line_to(10.5, 10)
        ctx.arc(18, 10, 7.5, math.pi, 2 * math.pi)
        ctx.line_to(25.5, 13)
    ctx.stroke()
    rounded_rect(ctx, 6, 20, 24, 18, 4)
    ctx.fill()
    colour(ctx, 0xFF141518)
    ctx.arc(18, 27.5, 2.4, 0, 2 * math.pi)
    ctx.fill()
    ctx.rectangle(17, 28, 2, 5)
    ctx.fill()
    return s


def wave_points(kind, x0, y0, w, h, n=64):
    pts = []
    for i in range(n + 1):
        t = i / float(n)
        if kind == "sine":
            v = math.sin(2 * math.pi * t)
        elif kind == "sine_inv":
            v = -math.sin(2 * math.pi * t)
        else:
            raise ValueError(kind)
        pts.append((x0 + t * w, y0 + h / 2.0 - v * h / 2.0))
    return pts


def lfo_button(w, h, kind, on):
    s, ctx = surface(w, h)
    button_body(ctx, 2, 2, w - 4, h - 4, 6, "normal", base=0xFF3A3220 if on else RAISED)
    c = AMBER if on else 0xFF9A9DA3
    x0, x1 = 10.0, w - 10.0
    cy = h / 2.0
    if kind == "sign":
        stroke_style(ctx, 3.2)
        colour(ctx, c)
        for i, (x, y) in enumerate(wave_points("sine_inv" if on else "sine", x0, cy - 9, x1 - x0, 18)):
            if i == 0:
                ctx.move_to(x, y)
            else:
                ctx.line_to(x, y)
        ctx.stroke()
    else:
        # Bipolar: a wave about the middle line; unipolar: above the floor.
        stroke_style(ctx, 2.0)
        colour(ctx, c, 0.55)
        base = cy if not on else cy + 9
        ctx.move_to(x0 - 2, base)
        ctx.line_to(x1 + 2, base)
        ctx.stroke()
        stroke_style(ctx, 3.2)
        colour(ctx, c)
        amp = 9 if not on else 8
        mid = cy if not on else cy + 9 - 8
        for i, (x, y) in enumerate(wave_points("sine", x0, mid - amp, x1 - x0, 2 * amp)):
            if on:
                y = min(y, cy + 9)
            if i == 0:
                ctx.move_to(x, y)
            else:
                ctx.line_to(x, y)
        ctx.stroke()
    return s


def select_button():
    return word_button(90, 38, "SELECT", "normal", 15)


def plus_minus(plus):
    s, ctx = surface(30, 30)
    button_body(ctx, 1, 1, 28, 27, 5, "normal")
    stroke_style(ctx, 3.2)
    colour(ctx, 0xFFBFC2C7)
    ctx.move_to(9, 14.5)
    ctx.line_to(21, 14.5)
    if plus:
        ctx.move_to(15, 8.5)
        ctx.line_to(15, 20.5)
    ctx.stroke()
    return s


# ---------------------------------------------------------------- tinted icons (white on transparency)


def icon_surface():
    s, ctx = surface(40, 26)
    stroke_style(ctx, 3.2)
    colour(ctx, WHITE)
    return s, ctx


def polyline(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.stroke()


def type_icon(kind):
    s, ctx = icon_surface()
    x0, x1, y0, y1 = 4.0, 36.0, 4.0, 22.0
    w, h = x1 - x0, y1 - y0
    ym = (y0 + y1) / 2
    n = 48
    if kind == "sine":
        polyline(ctx, [(x0 + w * i / n, ym - math.sin(2 * math.pi * i / n) * h / 2) for i in range(n + 1)])
    elif kind == "triangle":
        polyline(ctx, [(x0, ym), (x0 + w / 4, y0), (x0 + 3 * w / 4, y1), (x1, ym)])
    elif kind == "square":
        polyline(ctx, [(x0, y1), (x0, y0), (x0 + w / 2, y0), (x0 + w / 2, y1), (x1, y1), (x1, y0)])
    elif kind == "saw":
        polyline(ctx, [(x0, y1), (x0 + w / 2, y0), (x0 + w / 2, y1), (x1, y0), (x1, y1)])
    elif kind == "parabola":
        pts = []
        for i in range(n + 1):
            t = (i / n * 2) % 1.0 if i < n else 1.0
            v = 1 - (2 * t - 1) ** 2
            pts.append((x0 + w * i / n, y1 - v * h))
        polyline(ctx, pts)
    elif kind == "nphase":
        pts = []
        for i in range(n + 1):
            t = i / n
            v = math.sin(2 * math.pi * (t + 0.35 * math.sin(2 * math.pi * t)))
            pts.append((x0 + w * t, ym - v * h / 2))
        polyline(ctx, pts)
    elif kind == "biphase":
        pts = []
        for i in range(n + 1):
            t = i / n
            v = math.sin(4 * math.pi * t) if t < 0.5 else 0.55 * math.sin(4 * math.pi * t)
            pts.append((x0 + w * t, ym - v * h / 2))
        polyline(ctx, pts)
    elif kind == "varislope":
        polyline(ctx, [(x0, y1), (x0 + w * 0.12, y0), (x0 + w * 0.5, y1), (x0 + w * 0.62, y0), (x1, y1)])
    elif kind == "noise":
        rnd = random.Random(17)
        pts = [(x0 + w * i / 12.0, ym + (rnd.random() * 2 - 1) * h / 2) for i in range(13)]
        polyline(ctx, pts)
    elif kind == "steps":
        ctx.set_line_cap(cairo.LINE_CAP_SQUARE)
        ctx.set_line_join(cairo.LINE_JOIN_MITER)
        levels = (0.3, 0.85, 0.55, 0.1, 0.7)
        pts = []
        for i, v in enumerate(levels):
            y = y1 - v * h
            pts += [(x0 + w * i / 5.0, y), (x0 + w * (i + 1) / 5.0, y)]
        polyline(ctx, pts)
    elif kind == "adsr":
        polyline(ctx, [(x0, y1), (x0 + w * 0.16, y0), (x0 + w * 0.36, ym), (x0 + w * 0.7, ym), (x1, y1)])
    elif kind == "follower":
        # The contour that follows a signal's peaks, over a faint signal.
        rnd = random.Random(5)
        ctx.set_line_width(2.0)
        colour(ctx, WHITE, 0.5)
        for i in range(9):
            t = (i + 0.5) / 9.0
            amp = (0.35 + 0.65 * math.sin(math.pi * t)) * (0.6 + 0.4 * rnd.random())
            x = x0 + w * t
            ctx.move_to(x, y1)
            ctx.line_to(x, y1 - amp * h * 0.8)
        ctx.stroke()
        ctx.set_line_width(3.2)
        colour(ctx, WHITE)
        polyline(ctx, [(x0 + w * i / n, y1 - (0.2 + 0.8 * math.sin(math.pi * i / n) ** 0.8) * h) for i in range(n + 1)])
    else:
        raise ValueError(kind)
    return s


def macro_tab_icon(number):
    s, ctx = icon_surface()
    text(ctx, "M%d" % number, 20, 13 + cap_height(19) / 2, 19, WHITE, bold=True, spacing=0.5)
    return s


def macro_slider(i, second):
    """The curve range's thumbs: a small up-pointing wedge in the macro colour."""
    s, ctx = surface(26, 21)
    c = MACRO_COLOURS[i]
    if second:
        c = lighter(c, 0.4)
    ctx.move_to(13, 1)
    ctx.line_to(25, 20)
    ctx.line_to(1, 20)
    ctx.close_path()
    colour(ctx, c)
    ctx.fill()
    return s


# ---------------------------------------------------------------- displays


def display_panel(w, h, r, rows, cols, centre_line=True, tint=None):
    s, ctx = surface(w, h)
    rounded_rect(ctx, 0, 0, w, h, r)
    g = cairo.LinearGradient(0, 0, 0, h)
    stop(g, 0.0, 0xFF101114)
    stop(g, 1.0, 0xFF17191C)
    ctx.set_source(g)
    ctx.fill()
    if tint is not None:
        rounded_rect(ctx, 0, 0, w, h, r)
        g = cairo.LinearGradient(0, 0, 0, h)
        stop(g, 0.0, tint, 0.16)
        stop(g, 1.0, tint, 0.04)
        ctx.set_source(g)
        ctx.fill()
    ctx.save()
    rounded_rect(ctx, 0, 0, w, h, r)
    ctx.clip()
    ctx.set_line_width(1.0)
    colour(ctx, 0xFF2A2D33)
    for k in range(1, cols):
        x = round(w * k / cols) + 0.5
        ctx.move_to(x, 0)
        ctx.line_to(x, h)
    for k in range(1, rows):
        y = round(h * k / rows) + 0.5
        ctx.move_to(0, y)
        ctx.line_to(w, y)
    ctx.stroke()
    if centre_line:
        colour(ctx, 0xFF363A41)
        ctx.set_line_width(2.0)
        ctx.move_to(0, h / 2.0)
        ctx.line_to(w, h / 2.0)
        ctx.stroke()
    # Inner shadow along the top: the display sits below the panel.
    g = cairo.LinearGradient(0, 0, 0, 10)
    stop(g, 0.0, 0xFF000000, 0.55)
    stop(g, 1.0, 0xFF000000, 0.0)
    ctx.set_source(g)
    ctx.rectangle(0, 0, w, 10)
    ctx.fill()
    ctx.restore()
    rounded_rect(ctx, 1, 1, w - 2, h - 2, r - 1)
    ctx.set_line_width(2)
    colour(ctx, HAIRLINE)
    ctx.stroke()
    return s


def macro_page_background(i):
    s = display_panel(434, 290, 10, 4, 4, centre_line=False, tint=MACRO_COLOURS[i])
    ctx = cairo.Context(s)
    # The identity curve, faint: where a linear response would run.
    ctx.set_line_width(2)
    ctx.set_dash([6, 6])
    colour(ctx, lighter(MACRO_COLOURS[i], 0.35), 0.35)
    ctx.move_to(2, 288)
    ctx.line_to(432, 2)
    ctx.stroke()
    return s


# ---------------------------------------------------------------- the editor plate


def frame_to_plate(v):
    """The frame shows the 1856 x 1100 plate at half size, one pixel in."""
    return 2.0 * (v - 1)


class Plate:
    W, H = 1856, 1100

    def __init__(self):
        self.s, self.ctx = surface(self.W, self.H)

    def rect(self, x, y, w, h):
        return frame_to_plate(x), 2.0 * y, 2.0 * w, 2.0 * h


def panel(ctx, x, y, w, h, top=0xFF212328, bottom=0xFF1B1D21):
    r = 10
    rounded_rect(ctx, x, y, w, h, r)
    g = cairo.LinearGradient(0, y, 0, y + h)
    stop(g, 0.0, top)
    stop(g, 1.0, bottom)
    ctx.set_source(g)
    ctx.fill()
    rounded_rect(ctx, x + 1, y + 1, w - 2, h - 2, r - 1)
    ctx.set_line_width(2)
    colour(ctx, BORDER)
    ctx.stroke()
    # The one light from the top: a brighter top edge.
    ctx.save()
    rounded_rect(ctx, x + 2, y + 2, w - 4, h - 4, r - 2)
    ctx.clip()
    colour(ctx, WHITE, 0.06)
    ctx.rectangle(x, y + 2, w, 2)
    ctx.fill()
    ctx.restore()


def inset(ctx, x, y, w, h, r=8, c=INSET):
    rounded_rect(ctx, x, y, w, h, r)
    colour(ctx, c)
    ctx.fill()
    ctx.save()
    rounded_rect(ctx, x, y, w, h, r)
    ctx.clip()
    g = cairo.LinearGradient(0, y, 0, y + 8)
    stop(g, 0.0, 0xFF000000, 0.6)
    stop(g, 1.0, 0xFF000000, 0.0)
    ctx.set_source(g)
    ctx.rectangle(x, y, w, 8)
    ctx.fill()
    ctx.restore()
    # Light catches the lower lip of the recess.
    ctx.move_to(x + r, y + h + 1)
    ctx.line_to(x + w - r, y + h + 1)
    ctx.set_line_width(2)
    colour(ctx, WHITE, 0.05)
    ctx.stroke()


def caption(ctx, s, x, y, size=18, c=0xFF5C5F66, spacing=4.0, align="centre"):
    text(ctx, s, x, y, size, c, bold=True, spacing=spacing, align=align)


def editor_plate():
    p = Plate()
    ctx = p.ctx
    g = cairo.LinearGradient(0, 0, 0, p.H)
    stop(g, 0.0, GRAPHITE_TOP)
    stop(g, 1.0, GRAPHITE_BOTTOM)
    ctx.set_source(g)
    ctx.paint()

    def fr(x, y, w, h, m=2):
        X, Y, W, H = p.rect(x, y, w, h)
        return X + m, Y + m, W - 2 * m, H - 2 * m

    # The five panels of the frame.
    params = fr(0, 0, 336, 247)
    macros = fr(0, 247, 336, 303)
    filt = fr(336, 0, 255, 550)
    glob = fr(591, 0, 336, 165)
    mods = fr(591, 165, 336, 385)
    for r in (params, macros, glob, mods):
        panel(ctx, *r)
    panel(ctx, *filt, top=0xFF1A1C20, bottom=0xFF16181B)

    # Parameters panel: the name, the patch display, meter wells.
    X, Y, _, _ = p.rect(0, 0, 0, 0)
    text(ctx, "CINDRAVEL", frame_to_plate(168), 2 * 40, 46, 0xFFD9D6CF, family=FONT_DISPLAY, spacing=10)
    colour(ctx, AMBER_DIM)
    ctx.rectangle(frame_to_plate(168) - 60, 2 * 48, 120, 2)
    ctx.fill()
    caption(ctx, "BRASSMOOR", frame_to_plate(168), 2 * 62, 15, 0xFF5C5F66, 6.0)
    x, y, w, h = p.rect(50, 76, 242, 47)
    inset(ctx, x, y, w, h, 10)
    for mx in (55, 278):
        x, y, w, h = p.rect(mx - 2, 157, 15, 66)
        inset(ctx, x, y, w, h, 4, 0xFF0E0F11)

    # Macros: scribble strips for the names under the knobs.
    for lx, ly in ((51, 363), (190, 363), (51, 505), (190, 505)):
        x, y, w, h = p.rect(lx - 1, ly - 1, 99, 18)
        rounded_rect(ctx, x, y, w, h, 6)
        g = cairo.LinearGradient(0, y, 0, y + h)
        stop(g, 0.0, 0xFFC9C5BC)
        stop(g, 1.0, 0xFFB3AFA6)
        ctx.set_source(g)
        ctx.fill()
        rounded_rect(ctx, x + 1, y + 1, w - 2, h - 2, 5)
        ctx.set_line_width(2)
        colour(ctx, 0xFF000000, 0.35)
        ctx.stroke()

    # Filter column: the band group below the drive knobs.
    ly = 2 * 326
    caption(ctx, "BANDS", frame_to_plate(463.5), ly + 7, 16, 0xFF55585F, 5.0)
    colour(ctx, HAIRLINE)
    ctx.rectangle(frame_to_plate(350), ly, frame_to_plate(463.5) - 44 - frame_to_plate(350), 2)
    ctx.rectangle(frame_to_plate(463.5) + 44, ly, frame_to_plate(577) - frame_to_plate(463.5) - 44, 2)
    ctx.fill()

    # Global panel: the display that holds the name, the value and the scope.
    x, y, w, h = p.rect(615 - 6, 31, 275 + 12, 128)
    inset(ctx, x, y, w, h, 10, 0xFF111215)

    # Modulation section: chips for the tab icons, slots for the amounts,
    # the page well.
    sx = 591
    for i in range(12):
        tx = sx + (22 * i + 26 if i < 8 else 22 * (i - 8) + 215)
        x, y, w, h = p.rect(tx, 165, 20, 13)
        rounded_rect(ctx, x + 1, y + 3, w - 2, h - 4, 4)
        colour(ctx, 0xFFB9B5AC if i < 8 else 0xFFC9C5BC)
        ctx.fill()
        x, y, w, h = p.rect(tx + 2, 178, 16, 77)
        inset(ctx, x, y, w, h, 3, 0xFF121316)
    x, y, w, h = p.rect(sx + 28, 256, 272, 268)
    rounded_rect(ctx, x, y, w, h, 2)
    colour(ctx, 0xFF000000, 0.16)
    ctx.fill()
    return p.s


# ---------------------------------------------------------------- the table


def knob_set(size, centre, r, rf, style, width=8):
    return {
        "base": lambda: knob_base(size, size, centre, centre, r, rf, style, 2.0),
        "pointer": lambda: knob_pointer(size, size, centre, centre, rf, style, 2.0),
        "highlight": lambda: knob_highlight(size, size, centre, centre, r, AMBER, 2.0, width),
        "variant": lambda: knob_highlight(size, size, centre, centre, r, TEAL, 2.0, width),
    }


def pivot(size):
    """Where the looks turn a pointer: the integer half of the half size."""
    return 2.0 * ((size // 2) // 2)


DEFAULT_KNOB = knob_set(190, pivot(190), 50, 40, GRAPHITE_KNOB)
BLACK_KNOB_SET = knob_set(190, pivot(190), 50, 40, BLACK_KNOB)
BLACK_LARGE_KNOB = knob_set(278, pivot(278), 74, 60, BLACK_KNOB_WHITE)
LARGE_KNOB = knob_set(278, pivot(278), 64, 52, GRAPHITE_KNOB_WHITE)


def mod_knob(w, h, r, rf, ticks):
    cx, cy = pivot(w), pivot(h)

    def base():
        s, ctx = surface(w, h)
        if ticks:
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_width(2)
            for k in range(11):
                a = KNOB_START + k * (KNOB_END - KNOB_START) / 10
                colour(ctx, 0xFF5A5D63 if k not in (0, 10) else 0xFF7A7D83)
                ctx.move_to(*polar(cx, cy, a, r + 7))
                ctx.line_to(*polar(cx, cy, a, r + (13 if k in (0, 5, 10) else 11)))
                ctx.stroke()
        draw_cap(ctx, cx, cy, r, rf, GRAPHITE_KNOB, 2.0)
        return s

    def hover():
        s, ctx = surface(w, h)
        glow_ring(ctx, cx, cy, r, r + 12, AMBER)
        ctx.set_line_width(2)
        colour(ctx, AMBER, 0.9)
        ctx.arc(cx, cy, r + 3, 0, 2 * math.pi)
        ctx.stroke()
        return s

    return {
        "base": base,
        "pointer": lambda: knob_pointer(w, h, cx, cy, rf, GRAPHITE_KNOB, 2.0, 0.25, 0.84),
        "hover": hover,
    }


MOD_KNOB = mod_knob(116, 114, 38, 30, False)
LARGE_MOD_KNOB = mod_knob(134, 134, 44, 35, True)

TYPE_ICONS = (
    (320, "sine"), (275, "triangle"), (30, "square"), (68, "saw"), (218, "parabola"), (284, "nphase"),
    (326, "biphase"), (94, "varislope"), (225, "noise"), (222, "steps"), (129, "adsr"), (58, "follower"))


def pictures():
    """index -> (width, height, role, drawing function)."""
    t = {}

    def put(index, w, h, role, fn):
        assert index not in t, index
        t[index] = (w, h, role, fn)

    put(273, 1856, 1100, "editor background", editor_plate)
    for index, state in ((42, "normal"), (208, "over"), (16, "down")):
        put(index, 38, 38, "settings " + state, lambda s=state: settings_button(s))
    for index, state in ((280, "normal"), (33, "over"), (73, "down")):
        put(index, 38, 40, "help " + state, lambda s=state: help_button(s))
    put(87, 38, 38, "forum", forum_button)
    put(169, 102, 82, "routing POST (on)", lambda: routing_switch(True))
    put(35, 102, 82, "routing PRE (off)", lambda: routing_switch(False))
    for name, knob, ids, size in (("default", DEFAULT_KNOB, (66, 228, 141, 174), 190),
                                  ("black", BLACK_KNOB_SET, (202, 255, 220, 203), 190),
                                  ("black large", BLACK_LARGE_KNOB, (77, 98, 211, 20), 278),
                                  ("large", LARGE_KNOB, (21, 105, 3, 100), 278)):
        for index, part in zip(ids, ("base", "pointer", "highlight", "variant")):
            put(index, size, size, name + " knob " + part, knob[part])
    put(267, 43, 76, "bar background", bar_background)
    put(177, 43, 76, "bar level", bar_level)
    put(252, 44, 77, "bar highlight", lambda: bar_highlight(AMBER))
    put(238, 44, 77, "bar highlight variant", lambda: bar_highlight(TEAL))
    put(32, 195, 195, "cutoff knob base", cutoff_base)
    put(57, 195, 195, "cutoff highlight", cutoff_overlay)
    put(144, 4680, 195, "cutoff ring strip", cutoff_strip)
    put(93, 550, 206, "oscilloscope", lambda: display_panel(550, 206, 10, 4, 8))
    put(164, 326, 126, "viewer", lambda: display_panel(326, 126, 8, 4, 8))
    put(325, 82, 26, "tempo image TIME", lambda: tempo_image(False))
    put(119, 82, 26, "tempo image SYNC", lambda: tempo_image(True))
    put(104, 64, 54, "tempo switch off", lambda: tempo_switch(False))
    put(269, 64, 54, "tempo switch on", lambda: tempo_switch(True))
    put(36, 56, 54, "prev normal", lambda: arrow_button(56, 54, -1, "normal"))
    put(85, 54, 54, "prev over", lambda: arrow_button(54, 54, -1, "over"))
    put(103, 54, 54, "prev down", lambda: arrow_button(54, 54, -1, "down"))
    put(162, 54, 54, "next normal", lambda: arrow_button(54, 54, 1, "normal"))
    put(212, 54, 54, "next over", lambda: arrow_button(54, 54, 1, "over"))
    put(307, 54, 54, "next down", lambda: arrow_button(54, 54, 1, "down"))
    for index, state in ((231, "normal"), (235, "over"), (239, "down")):
        put(index, 70, 28, "save " + state, lambda s=state: word_button(70, 28, "SAVE", s, 13))
    put(40, 50, 50, "browser close", close_button)
    put(81, 406, 184, "browser banner", browser_banner)
    put(193, 512, 508, "folder thumbnail", folder_thumbnail)
    put(48, 36, 43, "follow on", lambda: follow_toggle(True))
    put(247, 36, 43, "follow off", lambda: follow_toggle(False))
    for index, kind in TYPE_ICONS:
        put(index, 40, 26, "type " + kind, lambda k=kind: type_icon(k))
    for i, index in enumerate((71, 216, 9, 274)):
        put(index, 40, 26, "macro tab %d" % (i + 1), lambda n=i + 1: macro_tab_icon(n))
    put(88, 46, 44, "polarity bipolar (off)", lambda: lfo_button(46, 44, "polarity", False))
    put(265, 46, 44, "polarity unipolar (on)", lambda: lfo_button(46, 44, "polarity", True))
    put(241, 46, 46, "sign normal (off)", lambda: lfo_button(46, 46, "sign", False))
    put(309, 46, 46, "sign invert (on)", lambda: lfo_button(46, 46, "sign", True))
    put(123, 90, 38, "select", select_button)
    for index, part in zip((96, 289, 102), ("base", "pointer", "hover")):
        put(index, 134, 134, "large mod knob " + part, LARGE_MOD_KNOB[part])
    for index, part in zip((214, 153, 125), ("base", "pointer", "hover")):
        put(index, 116, 114, "mod knob " + part, MOD_KNOB[part])
    put(46, 30, 30, "plus", lambda: plus_minus(True))
    put(158, 30, 30, "minus", lambda: plus_minus(False))
    put(306, 5850, 195, "macro ring strip", macro_strip)
    put(70, 195, 195, "macro overlay", macro_overlay)
    for i, index in enumerate((155, 132, 83, 142)):
        put(index, 195, 195, "macro knob %d" % (i + 1), lambda n=i: macro_knob(n))
    for i, index in enumerate((147, 150, 84, 55)):
        put(index, 26, 21, "macro thumb %d" % (i + 1), lambda n=i: macro_slider(n, False))
    for i, index in enumerate((91, 92, 128, 4)):
        put(index, 26, 21, "macro thumb %d b" % (i + 1), lambda n=i: macro_slider(n, True))
    for i, index in enumerate((262, 167, 54, 290)):
        put(index, 434, 290, "macro page %d" % (i + 1), lambda n=i: macro_page_background(n))
    return t


# ---------------------------------------------------------------- checks and sheets


def check_fonts():
    """Text in the pictures must come from the faces the build embeds."""
    for pattern, expect in (("Inter", "Inter-Regular"), ("Inter:weight=bold", "Inter-Bold"),
                            ("Jura", "Jura-Regular")):
        try:
            found = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True, capture_output=True,
                                   text=True).stdout
        except (OSError, subprocess.CalledProcessError) as e:
            sys.exit("draw_pictures: fc-match failed (%s)" % e)
        if expect not in os.path.basename(found):
            sys.exit("draw_pictures: font %s resolves to %s; install fonts-inter and fonts-jura" % (pattern, found))


def contact_sheet(drawn, path):
    order = sorted(drawn)
    pad, label_h, col_w, max_h = 16, 30, 300, 240
    width = 5 * col_w + 2 * pad
    # Lay small pictures out in rows of five, big ones on rows of their own.
    rows, row, y = [], [], pad
    placed = []
    for index in order:
        s = drawn[index]
        w, h = s.get_width(), s.get_height()
        if w > col_w - pad or h > max_h:
            f = min((width - 2 * pad) / float(w), 400.0 / h, 1.0) if w > 2 * col_w else min(
                (col_w * 2 - pad) / float(w), max_h * 1.5 / h, 1.0)
            placed.append(("big", index, f))
        else:
            placed.append(("small", index, 1.0))
    layout = []
    x = pad
    line_h = 0
    for kind, index, f in [p for p in placed if p[0] == "small"] + [p for p in placed if p[0] == "big"]:
        s = drawn[index]
        w, h = int(s.get_width() * f), int(s.get_height() * f)
        cell_w = max(w, 120) + pad
        if x + cell_w > width - pad or (kind == "big" and x > pad and w > width / 2):
            x = pad
            y += line_h + label_h + pad
            line_h = 0
        layout.append((index, x, y, f))
        x += cell_w
        line_h = max(line_h, h)
    height = y + line_h + label_h + pad
    sheet, ctx = surface(width, height)
    colour(ctx, 0xFF2B2B2B)
    ctx.paint()
    for index, x, y, f in layout:
        s = drawn[index]
        w, h = s.get_width() * f, s.get_height() * f
        # A checkerboard shows where a picture is transparent.
        ctx.save()
        ctx.rectangle(x, y, w, h)
        ctx.clip()
        for cy in range(int(y), int(y + h) + 8, 8):
            for cx in range(int(x), int(x + w) + 8, 8):
                colour(ctx, 0xFF3A3A3A if ((cx - int(x)) // 8 + (cy - int(y)) // 8) % 2 else 0xFF444444)
                ctx.rectangle(cx, cy, 8, 8)
                ctx.fill()
        ctx.restore()
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(f, f)
        ctx.set_source_surface(s, 0, 0)
        ctx.paint()
        ctx.restore()
        text(ctx, "%d  %dx%d" % (index, s.get_width(), s.get_height()), x, y + h + 18, 14, 0xFFDDDDDD,
             align="left")
    sheet.write_to_png(path)


def composite(drawn, path):
    """A rough editor at 930 x 550: the plate with the pictures where the
    sections will put them, to judge the whole."""
    s, ctx = surface(930, 550)
    colour(ctx, 0xFF000000)
    ctx.paint()

    def put(index, x, y, w=None, h=None, angle=None, pivot_xy=None):
        pic = drawn[index]
        pw, ph = pic.get_width(), pic.get_height()
        w = pw / 2.0 if w is None else w
        h = ph / 2.0 if h is None else h
        ctx.save()
        ctx.translate(x, y)
        if angle is not None:
            px, py = pivot_xy
            ctx.translate(px, py)
            ctx.rotate(angle)
            ctx.translate(-px, -py)
        ctx.scale(w / pw, h / ph)
        ctx.set_source_surface(pic, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()

    def knob(base, pointer, x, y, size, p, hl=None):
        if hl is not None:
            put(hl, x, y, size, size)
        put(base, x, y, size, size)
        pw = drawn[pointer].get_width()
        q = (pw // 2) // 2
        put(pointer, x + size // 2 - q, y + size // 2 - q, angle=KNOB_START + p * (KNOB_END - KNOB_START),
            pivot_xy=(q, q))

    def label(s_, x, y, w, size, c, family="Dosis", bold=False):
        ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                             cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(size)
        tw = ctx.text_extents(s_).x_advance
        colour(ctx, c)
        ctx.move_to(x + (w - tw) / 2, y + size * 0.8)
        ctx.show_text(s_)

    put(273, 1, 0, 928, 550)
    # Filter column.
    fx = 336
    put(32, fx + 30, 6, 195, 195)
    put(57, fx + 30, 6, 195, 195)
    ring = drawn[144]
    p = 0.31
    k = 1.0 / 23
    r = p - math.floor(p / k) * k
    i = int(r / (k / 23))
    frame = 23 - i
    frame = frame - 1 if frame > 0 else frame
    ctx.save()
    ctx.rectangle(fx + 30, 6, 195, 195)
    ctx.clip()
    ctx.set_source_surface(ring, fx + 30 - 195 * frame, 6)
    ctx.paint()
    ctx.restore()
    ctx.save()
    ctx.translate(fx + 30 + 97.5, 6 + 97.5)
    ctx.rotate(KNOB_START + p * (KNOB_END - KNOB_START))
    kk = 195 // 4 - 15
    ctx.move_to(0, -kk)
    ctx.line_to(5, -0.8 * kk)
    ctx.line_to(-5, -0.8 * kk)
    ctx.close_path()
    colour(ctx, WHITE)
    ctx.fill()
    ctx.restore()
    label("Cutoff", fx + 30, 6 + 195 - 3 - 165, 195, 14, WHITE)
    knob(77, 98, fx + 0, 133, 139, 0.4)
    knob(77, 98, fx + 116, 133, 139, 0.7)
    label("Reso", fx, 133 + 15, 139, 14, WHITE)
    label("Disto", fx + 116, 133 + 15, 139, 14, WHITE)
    put(169, fx + 195, 131, 51, 41)
    knob(202, 255, fx + 80, 199, 95, 0.5, hl=203)
    label("Tone", fx + 80, 199 + 77, 95, 14, 0xFF8E8059)
    knob(21, 105, fx + 0, 360, 139, 0.25)
    knob(21, 105, fx + 116, 360, 139, 0.5, hl=100)
    knob(66, 228, fx + 80, 440, 95, 0.6)
    for (nm, x, y, w) in (("Band", fx, 360 + 97 + 7, 139), ("Width", fx, 360 + 97 + 21, 139),
                          ("Band", fx + 116, 360 + 97 + 7, 139), ("Delay", fx + 116, 360 + 97 + 21, 139),
                          ("Band", fx + 80, 440 + 68 + 7, 95), ("Count", fx + 80, 440 + 68 + 21, 95)):
        label(nm, x, y, w, 14, 0xFF806B32)
    # Parameters panel.
    for bx, p in ((75, 0.7), (134, 0.3), (168, 0.5), (223, 0.8)):
        put(267, bx, 151, 43, 76)
        top = int((1 + (1 - p) * 74 - 1) * 1.15 * 0.5)
        ctx.save()
        ctx.rectangle(bx, 151, 43, 76)
        ctx.clip()
        put(177, bx, 151 + top, 43, 76)
        ctx.restore()
    for (nm, bx) in (("IN", 75), ("ADSR Sens.", 134), ("ADSR Dens.", 168), ("OUT", 223)):
        label(nm, bx - 20, 226, 83, 13, AMBER_DIM, family="Inter")
    for mx in (55, 61, 278, 284):
        for sgm in range(9):
            colour(ctx, AMBER if sgm > 2 else 0xBB838383)
            ctx.rectangle(mx, 159 + sgm * 7, 5, 6)
            ctx.fill()
    put(36, 50, 77, 27, 27)
    put(162, 50 + 215, 77, 27, 27)
    put(231, 50 + 207, 76 + 33, 35, 14)
    label("Za dide vezorad", 50, 76 + 4, 242, 18, AMBER_DIM, family="Inter")
    put(42, 54, 135, 19, 19)
    put(280, 76, 135, 19, 19)
    put(87, 273, 135, 19, 19)
    # Macros.
    strip = drawn[306]
    for i, (kx, ky) in enumerate(((2, 247 - 35), (141, 247 - 35), (2, 247 + 107), (141, 247 + 107))):
        ctx.save()
        ctx.rectangle(kx, ky, 195, 195)
        ctx.clip()
        ctx.set_source_surface(strip, kx - 195 * (6 + 5 * i), ky)
        ctx.paint()
        ctx.restore()
        put((155, 132, 83, 142)[i], kx, ky, 195, 195)
        put(70, kx, ky, 195, 195)
        ctx.save()
        ctx.translate(kx + 97.5, ky + 97.5)
        ctx.rotate(MACRO_START + 0.3 * (i + 1) * (MACRO_END - MACRO_START) / 1.3)
        kk = 195 // 4 - 15
        ctx.move_to(0, -kk)
        ctx.line_to(5, -0.8 * kk)
        ctx.line_to(-5, -0.8 * kk)
        ctx.close_path()
        colour(ctx, MACRO_COLOURS[i])
        ctx.fill()
        ctx.restore()
        label("Macro %d" % (i + 1), kx + 49, ky + 151, 97, 16, 0x99000000, family="Inter")
    # Global panel.
    gx = 591
    label("Cutoff Frequency", gx + 24, 35, 120, 15, AMBER_DIM, family="Inter", bold=True)
    label("1254 Hz", gx + 219, 35, 80, 15, AMBER_DIM, family="Inter")
    put(93, gx + 24, 52, 275, 103)
    ctx.set_line_width(2)
    colour(ctx, AMBER)
    for xx in range(0, 275, 2):
        yy = 52 + 51 + 30 * math.sin(xx / 20.0) * math.exp(-xx / 400.0)
        if xx == 0:
            ctx.move_to(gx + 24 + xx, yy)
        else:
            ctx.line_to(gx + 24 + xx, yy)
    ctx.stroke()
    # Modulation section.
    my = 165
    for m in range(8):
        tx = gx + 22 * m + 26
        icon = drawn[TYPE_ICONS[[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11][m]][0]]
        ctx.save()
        ctx.translate(tx, my)
        ctx.scale(0.5, 0.5)
        ctx.set_source_rgba(0, 0, 0, 1.0 if m == 0 else 0.5)
        ctx.mask_surface(icon, 0, 0)
        ctx.restore()
        colour(ctx, 0xBBA4811E, 1.0 if m == 0 else 0.5)
        ctx.rectangle(tx + 1, my + 13, 1, 77)
        ctx.rectangle(tx + 19, my + 13, 1, 77)
        ctx.fill()
        colour(ctx, AMBER_DIM)
        ctx.rectangle(tx + 2, my + 51, 16, 1)
        ctx.fill()
    for i in range(4):
        tx = gx + 22 * i + 215
        icon = drawn[(71, 216, 9, 274)[i]]
        ctx.save()
        ctx.translate(tx, my)
        ctx.scale(0.5, 0.5)
        r_, g_, b_, _ = channels(MACRO_COLOURS[i])
        ctx.set_source_rgba(r_, g_, b_, 0.5)
        ctx.mask_surface(icon, 0, 0)
        ctx.restore()
        colour(ctx, MACRO_COLOURS[i], 0.5)
        ctx.rectangle(tx + 1, my + 13, 1, 77)
        ctx.rectangle(tx + 19, my + 13, 1, 77)
        ctx.fill()
    colour(ctx, AMBER_DIM)
    ctx.set_line_width(1)
    ctx.rectangle(gx + 27 + 0.5, my + 90 + 0.5, 273, 269)
    ctx.move_to(gx + 27, my + 114 + 0.5)
    ctx.line_to(gx + 300, my + 114 + 0.5)
    ctx.move_to(gx + 27, my + 341 + 0.5)
    ctx.line_to(gx + 300, my + 341 + 0.5)
    ctx.stroke()
    label("Sine", gx + 29, 259, 89, 12, AMBER_DIM, family="Inter")
    label("12.50 %", gx + 122, 260, 55, 12, AMBER_DIM, family="Inter")
    label("[40 Hz, 2.1 kHz]", gx + 190, 261, 100, 10, AMBER_DIM, family="Inter")
    put(247, gx + 282, 257, 17, 21)
    put(164, gx + 61, 290, 163, 63)
    ctx.set_line_width(1.5)
    colour(ctx, AMBER_DIM)
    for xx in range(0, 164):
        yy = 290 + 31.5 - 28 * math.sin(2 * math.pi * xx / 163.0)
        if xx == 0:
            ctx.move_to(gx + 61 + xx, yy)
        else:
            ctx.line_to(gx + 61 + xx, yy)
    ctx.stroke()
    put(241, gx + 33, 291, 23, 23)
    put(88, gx + 33, 327, 23, 23)
    for (cx_, cy_, cw, ch, nm, v) in ((0, 358, 124, 58, "Period", 0.4), (124, 358, 57, 58, "Phase", 0.0),
                                      (179, 358, 57, 58, "S&H", 0.2), (234, 358, 57, 58, "Smooth", 0.6),
                                      (124, 426, 57, 58, "Dist Amnt.", 0.5), (179, 426, 57, 58, "Dist Off.", 0.3),
                                      (234, 426, 57, 58, "Chaos", 0.1)):
        x0 = gx + cx_ + cw // 2 - 29
        put(214, x0, cy_ + ch // 2 - 28, 58, 57)
        put(153, x0, cy_ + ch // 2 - 28, angle=KNOB_START + v * (KNOB_END - KNOB_START), pivot_xy=(29, 28))
        label(nm, gx + cx_, cy_ + ch - 8, cw, 13, AMBER_DIM, family="Inter")
    put(119, gx + cx_ * 0 + 124 - 41, 358 + 29 - 5, 41, 13)
    put(96, gx + 227 + 1, 286 + 1, 67, 67)
    put(289, gx + 227 + 1, 286 + 1, angle=KNOB_START + 0.8 * (KNOB_END - KNOB_START), pivot_xy=(33, 33))
    label("Gain", gx + 227, 286 + 54, 68, 14, AMBER_DIM, family="Inter", bold=True)
    label("Cutoff Frequency", gx + 29, 508, 150, 12, AMBER_DIM, family="Inter")
    put(123, gx + 256, 506, 46, 17)
    s.write_to_png(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", help="folder for picture_NNN.png")
    ap.add_argument("--sheet", help="contact sheet PNG to write")
    ap.add_argument("--composite", help="rough 930 x 550 editor PNG to write")
    ap.add_argument("--list", action="store_true", help="print the indexes in use and stop")
    ap.add_argument("--compare", metavar="DIR", help="draw again and compare with DIR's pictures")
    args = ap.parse_args()
    table = pictures()
    if args.list:
        print(";".join(str(i) for i in sorted(table)))
        return
    check_fonts()
    if args.out:
        os.makedirs(args.out, exist_ok=True)
    drawn = {}
    differ = []
    for index, (w, h, role, fn) in sorted(table.items()):
        s = fn()
        if (s.get_width(), s.get_height()) != (w, h):
            sys.exit("draw_pictures: picture %d (%s) is %dx%d, not %dx%d" % (index, role, s.get_width(),
                                                                             s.get_height(), w, h))
        s.flush()
        drawn[index] = s
        name = "picture_%03d.png" % index
        if args.out:
            s.write_to_png(os.path.join(args.out, name))
        if args.compare:
            buf = io.BytesIO()
            s.write_to_png(buf)
            try:
                with open(os.path.join(args.compare, name), "rb") as f:
                    same = f.read() == buf.getvalue()
            except OSError:
                same = False
            if not same:
                differ.append(index)
    if differ:
        sys.exit("draw_pictures: drawn again, these pictures differ: %s" % differ)
    if args.sheet:
        contact_sheet(drawn, args.sheet)
    if args.composite:
        composite(drawn, args.composite)


if __name__ == "__main__":
    main()
