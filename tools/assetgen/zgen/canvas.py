"""Supersampled vector drawing on premultiplied float RGBA.

Every picture is painted at SS times its final size from coverage masks and
then box-filtered down, which gives clean anti-aliased edges without relying
on any library's own anti-aliasing. Painting works in premultiplied alpha so
that translucent layers and the final reduction never darken edges.
"""
import math

import numpy as np
from PIL import Image, ImageDraw

SS = 4  # supersampling factor


def rgb(c):
    return np.array(c[:3], dtype=np.float32) / 255.0


class Mask:
    """A coverage mask (0..1 floats) at supersampled resolution."""

    def __init__(self, arr, ss):
        self.a = arr
        self.ss = ss

    def __or__(self, other):
        return Mask(np.maximum(self.a, other.a), self.ss)

    def __and__(self, other):
        return Mask(np.minimum(self.a, other.a), self.ss)

    def __sub__(self, other):
        return Mask(np.clip(self.a - other.a, 0.0, 1.0), self.ss)

    def dilated(self, r):
        """Grows the mask by r final pixels (a disc-shaped structuring element)."""
        return Mask(_dilate(self.a, r * self.ss), self.ss)

    def eroded(self, r):
        return Mask(1.0 - _dilate(1.0 - self.a, r * self.ss), self.ss)

def _dilate(a, r):
    r = int(round(r))
    if r <= 0:
        return a.copy()
    h, w = a.shape
    pad = np.pad(a, r, mode="constant")
    out = a.copy()
    # A disc is the union of horizontal runs: dilate rows by each run length.
    for dy in range(-r, r + 1):
        half = int(math.floor(math.sqrt(r * r - dy * dy)))
        rows = pad[r + dy:r + dy + h, :]
        run = rows[:, r:r + w].copy()
        for dx in range(-half, half + 1):
            np.maximum(run, rows[:, r + dx:r + dx + w], out=run)
        np.maximum(out, run, out=out)
    return out


class Canvas:
    def __init__(self, w, h, fill=None, ss=SS):
        self.ss = ss
        self.w, self.h = w, h
        self.W, self.H = w * ss, h * ss
        self.px = np.zeros((self.H, self.W, 4), dtype=np.float32)
        if fill is not None:
            self.px[..., :3] = rgb(fill)
            self.px[..., 3] = 1.0

    # -- masks ---------------------------------------------------------
    def _draw(self, fn):
        im = Image.new("L", (self.W, self.H), 0)
        fn(ImageDraw.Draw(im))
        return Mask(np.asarray(im, dtype=np.float32) / 255.0, self.ss)

    def _p(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def polygon(self, pts):
        return self._draw(lambda d: d.polygon(self._p(pts), fill=255))

    def ellipse(self, x0, y0, x1, y1):
        return self._draw(lambda d: d.ellipse([x0 * self.ss, y0 * self.ss, x1 * self.ss - 1, y1 * self.ss - 1], fill=255))

    def circle(self, cx, cy, r):
        return self.ellipse(cx - r, cy - r, cx + r, cy + r)

    def rect(self, x0, y0, x1, y1):
        return self._draw(lambda d: d.rectangle([x0 * self.ss, y0 * self.ss, x1 * self.ss - 1, y1 * self.ss - 1], fill=255))

    def rrect(self, x0, y0, x1, y1, r):
        return self._draw(lambda d: d.rounded_rectangle(
            [x0 * self.ss, y0 * self.ss, x1 * self.ss - 1, y1 * self.ss - 1], radius=max(0, r * self.ss), fill=255))

    def line(self, pts, width, round_caps=True):
        def f(d):
            p = self._p(pts)
            d.line(p, fill=255, width=max(1, int(round(width * self.ss))), joint="curve")
            if round_caps:
                rr = width * self.ss / 2
                for x, y in (p[0], p[-1]):
                    d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=255)
        return self._draw(f)

    def arc(self, cx, cy, r, a0, a1, width, steps=48):
        """A thick circular arc from angle a0 to a1 in degrees (0 = right, clockwise on screen)."""
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.line(pts, width)

    def text(self, s, font, x, y, anchor="mm"):
        """A mask of text; font must be an ImageFont sized for the supersampled canvas."""
        return self._draw(lambda d: d.text((x * self.ss, y * self.ss), s, font=font, fill=255, anchor=anchor))

    def empty(self):
        return Mask(np.zeros((self.H, self.W), dtype=np.float32), self.ss)

    def vgradient_mask(self, y0, y1):
        """0 at y0 rising to 1 at y1, as a mask for blending two colours."""
        ys = (np.arange(self.H, dtype=np.float32) + 0.5) / self.ss
        t = np.clip((ys - y0) / max(1e-6, (y1 - y0)), 0.0, 1.0)
        return Mask(np.repeat(t[:, None], self.W, axis=1), self.ss)

    # -- painting ------------------------------------------------------
    def paint(self, mask, colour, alpha=1.0):
        """Composites a flat colour over the canvas through the mask."""
        a = mask.a * alpha
        c = rgb(colour)
        inv = 1.0 - a
        self.px[..., :3] = self.px[..., :3] * inv[..., None] + c * a[..., None]
        self.px[..., 3] = self.px[..., 3] * inv + a

    # -- output --------------------------------------------------------
    def to_image(self):
        """Box-filters to final size, un-premultiplies and bleeds colour into
        fully transparent pixels so smooth scaling never shows a dark fringe."""
        p = self.px.reshape(self.h, self.ss, self.w, self.ss, 4).mean(axis=(1, 3))
        alpha = p[..., 3]
        col = np.zeros_like(p[..., :3])
        nz = alpha > 1e-6
        col[nz] = p[..., :3][nz] / alpha[nz][:, None]
        col = bleed(col, alpha)
        out = np.empty((self.h, self.w, 4), dtype=np.uint8)
        out[..., :3] = np.clip(np.rint(col * 255.0), 0, 255).astype(np.uint8)
        a8 = np.clip(np.rint(alpha * 255.0), 0, 255).astype(np.uint8)
        out[..., 3] = a8
        return Image.fromarray(out, "RGBA")


def bleed(col, alpha, threshold=0.5 / 255.0):
    """Gives every fully transparent pixel the alpha-weighted colour of its
    nearest visible neighbours, spreading outward ring by ring."""
    h, w = alpha.shape
    known = alpha > threshold
    if known.all():
        return col
    if not known.any():
        return col
    col = col.copy()
    weight = np.where(known, alpha, 0.0).astype(np.float32)
    acc_c = col * weight[..., None]
    while not known.all():
        pc = np.pad(acc_c, ((1, 1), (1, 1), (0, 0)))
        pw = np.pad(weight, 1)
        sum_c = np.zeros_like(acc_c)
        sum_w = np.zeros_like(weight)
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                if dx == 0 and dy == 0:
                    continue
                sum_c += pc[1 + dy:1 + dy + h, 1 + dx:1 + dx + w]
                sum_w += pw[1 + dy:1 + dy + h, 1 + dx:1 + dx + w]
        new = (~known) & (sum_w > 0)
        if not new.any():
            break
        col[new] = sum_c[new] / sum_w[new][:, None]
        weight[new] = 1.0
        acc_c[new] = col[new]
        known = known | new
    return col


def save_png(img, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    img.save(path, format="PNG", optimize=True)
