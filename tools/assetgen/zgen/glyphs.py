"""The display font: one white-on-transparent picture per character.

The program scales every glyph by its own table of native heights and stands
all of them on the text's bottom edge, so each picture is exactly that native
height with the ink resting on the bottom row. Letters are bold capitals;
round letters keep the font's overshoot above the cap line. Digits are drawn
at about half the letters' height, so they are emboldened to keep the same
stroke weight as the letters beside them.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .canvas import _dilate

FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

NATIVE_H = {}
for _c in "bdefhiklmnprtvxyz":
    NATIVE_H[_c] = 86
for _c in "ajuw":
    NATIVE_H[_c] = 87
for _c in "cgoqs":
    NATIVE_H[_c] = 89
for _c in "147":
    NATIVE_H[_c] = 43
for _c in "25":
    NATIVE_H[_c] = 44
for _c in "689":
    NATIVE_H[_c] = 45
for _c in "03":
    NATIVE_H[_c] = 46
NATIVE_H["%"] = 48

CHARS = "abcdefghijklmnopqrstuvwxyz0123456789%"

RENDER_PX = 600      # font size of the high-resolution master render
DIGIT_BOLDEN = 0.03  # extra stroke per side for digits, as a share of their height


def file_name(ch):
    return "percent.png" if ch == "%" else ch + ".png"


def _ink_mask(font, s):
    """The character's coverage at master resolution with its baseline row,
    as (array, baseline_y)."""
    ascent, descent = font.getmetrics()
    w = int(font.getlength(s)) + RENDER_PX
    h = ascent + descent + RENDER_PX // 2
    im = Image.new("L", (w, h), 0)
    ox, oy = RENDER_PX // 4, RENDER_PX // 4
    ImageDraw.Draw(im).text((ox, oy + ascent), s, font=font, fill=255, anchor="ls")
    return np.asarray(im, dtype=np.float32) / 255.0, oy + ascent


def _crop(a, base):
    ys, xs = np.nonzero(a > 0.02)
    y0, y1, x0, x1 = ys.min(), ys.max() + 1, xs.min(), xs.max() + 1
    return a[y0:y1, x0:x1], base - y1  # ink and its distance above the baseline


def _letter_ink(font, ch):
    """Master-resolution ink of an upper-case letter resting on the baseline."""
    up = ch.upper()
    a, base = _ink_mask(font, up)
    if up == "J":
        # The font's J hangs below the baseline; cut a piece out of its straight
        # stem so the hook rests on the baseline like every other capital.
        ink, _ = _crop(a, base)
        h_ref = _cap_height(font)
        drop = ink.shape[0] - h_ref
        cut_at = int(h_ref * 0.25)
        ink = np.concatenate([ink[:cut_at], ink[cut_at + drop:]], axis=0)
        return ink
    if up == "Q":
        # The tail would hang below the baseline: draw the O and give it a
        # tail that crosses the lower right of the bowl and ends on the baseline.
        o, obase = _ink_mask(font, "O")
        bowl, _ = _crop(o, obase)
        h, w = bowl.shape
        extra = int(w * 0.08)
        bowl = np.pad(bowl, ((0, 0), (0, extra)))
        im = Image.new("L", (w + extra, h), 0)
        t = w * 0.18  # stroke width of the tail
        x0, y0 = w * 0.54, h * 0.60
        x1, y1 = w * 1.10, h * 1.06
        ang = math.atan2(y1 - y0, x1 - x0)
        nx, ny = -math.sin(ang) * t / 2, math.cos(ang) * t / 2
        ImageDraw.Draw(im).polygon(
            [(x0 + nx, y0 + ny), (x0 - nx, y0 - ny), (x1 - nx, y1 - ny), (x1 + nx, y1 + ny)], fill=255)
        tail = np.asarray(im, dtype=np.float32) / 255.0
        gap = _dilate(tail, w * 0.045)
        ink = np.maximum(bowl * (1.0 - gap), tail)
        return ink
    ink, _ = _crop(a, base)
    return ink


_cap_cache = {}


def _cap_height(font):
    if "h" not in _cap_cache:
        a, base = _ink_mask(font, "H")
        ink, _ = _crop(a, base)
        _cap_cache["h"] = ink.shape[0]
    return _cap_cache["h"]


def _to_glyph(ink, scale, height):
    """Resamples master ink to the final height, keeping the font's proportions."""
    w = max(1, int(round(ink.shape[1] * scale)))
    im = Image.fromarray(np.clip(ink * 255.0, 0, 255).astype(np.uint8), "L")
    im = im.resize((w, height), Image.LANCZOS)
    alpha = np.asarray(im)
    out = np.zeros((height, w, 4), dtype=np.uint8)
    out[..., :3] = 255  # white everywhere, transparent pixels included: no fringe
    out[..., 3] = alpha
    return Image.fromarray(out, "RGBA")


def make_glyphs():
    """Returns {file name: image} for all 37 glyphs."""
    font = ImageFont.truetype(FONT_PATH, RENDER_PX)
    cap = _cap_height(font)
    out = {}
    letter_scale = 86.0 / cap
    for ch in CHARS:
        h = NATIVE_H[ch]
        if ch.isalpha():
            ink = _letter_ink(font, ch)
            out[file_name(ch)] = _to_glyph(ink, letter_scale, h)
        else:
            a, base = _ink_mask(font, ch)
            ink, _ = _crop(a, base)
            # Flat digits (1, 4, 7) fix the digit scale; round ones overshoot.
            flat, r = _digit_metrics(font)
            digit_scale = 43.0 / flat
            ink = _dilate(np.pad(ink, int(r) + 2), r)
            ink, _ = _crop(ink, ink.shape[0])
            out[file_name(ch)] = _to_glyph(ink, digit_scale, h)
    return out


def _digit_metrics(font):
    """Height of a flat digit after emboldening, and the emboldening radius,
    both at master resolution."""
    if "d" not in _cap_cache:
        a, base = _ink_mask(font, "1")
        ink, _ = _crop(a, base)
        r = DIGIT_BOLDEN * ink.shape[0]
        _cap_cache["d"] = (ink.shape[0] + 2 * int(round(r)), r)
    return _cap_cache["d"]


LICENSE_TEXT = """\
The glyph pictures in this folder are rendered from DejaVu Sans Bold
(fonts-dejavu-core), which is derived from Bitstream Vera Sans. Glyphs J, Q
and the digits are altered (J and Q rest on the baseline, digits are
emboldened). The pictures are not a font, and the font itself is not shipped.

Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.
Bitstream Vera is a trademark of Bitstream, Inc.
DejaVu changes are in public domain.

Bitstream Vera Fonts Copyright license:

Permission is hereby granted, free of charge, to any person obtaining a copy
of the fonts accompanying this license ("Fonts") and associated
documentation files (the "Font Software"), to reproduce and distribute the
Font Software, including without limitation the rights to use, copy, merge,
publish, distribute, and/or sell copies of the Font Software, and to permit
persons to whom the Font Software is furnished to do so, subject to the
following conditions:

The above copyright and trademark notices and this permission notice shall
be included in all copies of one or more of the Font Software typefaces.

The Font Software may be modified, altered, or added to, and in particular
the designs of glyphs or characters in the Fonts may be modified and
additional glyphs or characters may be added to the Fonts, only if the fonts
are renamed to names not containing either the words "Bitstream" or the word
"Vera".

This License becomes null and void to the extent applicable to Fonts or Font
Software that has been modified and is distributed under the "Bitstream
Vera" names.

The Font Software may be sold as part of a larger software package but no
copy of one or more of the Font Software typefaces may be sold by itself.

THE FONT SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS
OR IMPLIED, INCLUDING BUT NOT LIMITED TO ANY WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT OF COPYRIGHT, PATENT,
TRADEMARK, OR OTHER RIGHT. IN NO EVENT SHALL BITSTREAM OR THE GNOME
FOUNDATION BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, INCLUDING
ANY GENERAL, SPECIAL, INDIRECT, INCIDENTAL, OR CONSEQUENTIAL DAMAGES,
WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF
THE USE OR INABILITY TO USE THE FONT SOFTWARE OR FROM OTHER DEALINGS IN THE
FONT SOFTWARE.

Except as contained in this notice, the names of Gnome, the Gnome
Foundation, and Bitstream Inc., shall not be used in advertising or
otherwise to promote the sale, use or other dealings in this Font Software
without prior written authorization from the Gnome Foundation or Bitstream
Inc., respectively. For further information, contact: fonts at gnome dot
org.
"""
