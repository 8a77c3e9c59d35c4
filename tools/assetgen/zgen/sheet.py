"""A contact sheet: every generated picture at the size the program draws it,
on the program's own backdrop, with captions in the generated font."""
from PIL import Image

from .glyphs import CHARS, NATIVE_H, file_name

WHITE = (255, 255, 255)
DIM = (120, 120, 140)
ACCENT = (255, 200, 50)
RED = (220, 50, 50)
GOOD = (100, 200, 100)


class TextRenderer:
    """The program's layout rules for glyph text, so captions here look as
    they will on screen."""

    def __init__(self, glyphs):
        self.raw = {ch: glyphs[file_name(ch)] for ch in CHARS if file_name(ch) in glyphs}
        self.cache = {}

    def glyph(self, ch, h, colour):
        key = (ch, h, colour)
        if key in self.cache:
            return self.cache[key]
        raw = self.raw.get(ch)
        if raw is None:
            return None
        gh = max(1, int(NATIVE_H.get(ch, 86) * (h / 86.0)))
        gw = max(1, raw.width * gh // raw.height)
        g = raw.resize((gw, gh), Image.BILINEAR)
        r, gg, b, a = g.split()
        tint = Image.merge("RGBA", (r.point(lambda v: v * colour[0] // 255), gg.point(lambda v: v * colour[1] // 255),
                                    b.point(lambda v: v * colour[2] // 255), a))
        self.cache[key] = tint
        return tint

    def render(self, text, h, colour):
        gap = max(1, h // 14)
        entries = []
        for ch in text.lower():
            if ch == " ":
                entries.append((None, h // 2, 0))
                continue
            g = self.glyph(ch, h, colour)
            if g is not None:
                entries.append((g, g.width, h - g.height))
            else:
                entries.append((None, h // 3, 0))
        width = max(1, sum(e[1] for e in entries) + max(0, len(entries) - 1) * gap)
        out = Image.new("RGBA", (width, h), (0, 0, 0, 0))
        x = 0
        for g, w, off in entries:
            if g is not None:
                out.alpha_composite(g, (x, max(0, off)) if off >= 0 else (x, 0))
            x += w + gap
        return out

    def draw(self, sheet, text, h, colour, x, y, anchor="midleft"):
        img = self.render(text, h, colour)
        if anchor == "center":
            x -= img.width // 2
        y -= h // 2
        sheet.alpha_composite(img, (int(x), int(y)))
        return img.width


def _paste(sheet, img, x, y):
    sheet.alpha_composite(img, (int(x), int(y)))


def _scaled(img, w, h):
    return img.resize((w, h), Image.BILINEAR)


def contact_sheet(files):
    """files maps a path relative to assets/ to its image."""
    def get(p):
        return files[p]

    bg = get("sprites/editorandgame/other/bg.png")
    glyphs = {p.split("/")[-1]: im for p, im in files.items() if p.startswith("font/")}
    text = TextRenderer(glyphs)
    W, H = 1280, 2200
    sheet = Image.new("RGBA", (W, H), (20, 20, 30, 255))
    sheet.alpha_composite(bg.resize((W, H), Image.BILINEAR))

    def head(y, caption):
        text.draw(sheet, caption, 22, ACCENT, 20, y)

    y = 20
    head(y, "Menu pictures")
    y += 24
    _paste(sheet, get("sprites/menu/logo.png"), 20, y)
    x = 760
    for p in ("settings.png",):
        _paste(sheet, get("sprites/menu/" + p), x, y)
        _paste(sheet, _scaled(get("sprites/menu/" + p), 28, 28), x + 80, y)
    _paste(sheet, get("sprites/menu/new.png"), x + 130, y)
    _paste(sheet, get("sprites/menu/playlevel.png"), x + 200, y)
    y += 96
    x = 20
    for p, label in (("make.png", "Editor"), ("iconeditor.png", "Icon Editor"), ("createbutton.png", "Create"),
                     ("mappacks.png", "Map Packs"), ("delete.png", "Delete")):
        _paste(sheet, get("sprites/menu/" + p), x, y)
        text.draw(sheet, label, 16, DIM, x + 64, y + 142, "center")
        x += 180
    y += 170
    x = 20
    for m in ("cube", "ship", "ball", "wave"):
        for state in ("on", "off"):
            _paste(sheet, get("sprites/menu/%stab%s.png" % (m, state)), x, y)
            x += 134
    y += 160

    head(y, "Palette at editor size")
    y += 30
    from .catalogue import PALETTE
    x = 20
    base = y + 120
    for pid, label, path in PALETTE:
        img = get(path)
        _paste(sheet, img, x, base - img.height)
        x += 62
    y = base + 30
    head(y, "Palette items as the editor lists them")
    y += 20
    x = 20
    for i, (pid, label, path) in enumerate(PALETTE[:12]):
        tile = Image.new("RGBA", (100, 100), (60, 60, 90, 255) if i == 0 else (35, 35, 55, 255))
        tile.alpha_composite(_scaled(get(path), 60, 60), (20, 6))
        _paste(sheet, tile, x, y)
        x += 100
    y += 110
    head(y, "Play test size")
    y += 20
    x = 20
    base = y + 150
    for pid, label, path in PALETTE:
        img = get(path)
        w, h = int(img.width * 1.3), int(img.height * 1.3)
        _paste(sheet, _scaled(img, w, h), x, base - h)
        x += 62
    y = base + 10
    tile = get("sprites/editorandgame/other/floor.png")
    q = tile.crop((0, 0, tile.width // 4, tile.height))
    t60 = _scaled(q, q.width * 60 // q.height, 60)
    t78 = _scaled(t60, int(t60.width * 1.3), int(t60.height * 1.3))
    for k in range(0, W, t78.width):
        _paste(sheet, t78, k, y)
    y += 88
    ceil = t78.transpose(Image.FLIP_TOP_BOTTOM)
    for k in range(0, W, ceil.width):
        _paste(sheet, ceil, k, y)
    y += 90

    head(y, "Player icons")
    y += 24
    x = 20
    icons = [p for p in files if "/gamemodes/" in p and "/portals/" not in p]
    for i, p in enumerate(sorted(icons, key=_icon_order)):
        _paste(sheet, get(p), x, y)
        x += 86
        if x > W - 90:
            x = 20
            y += 88
    y += 100
    head(y, "Players in the play test")
    y += 20
    x = 20
    for p in sorted([p for p in icons if "/cube/" in p], key=_icon_order):
        _paste(sheet, _scaled(_scaled(get(p), 54, 54), 70, 70), x, y)
        x += 80
    small = _scaled(_scaled(get("sprites/editorandgame/gamemodes/cube/cube (7).png"), 54, 54), 35, 35)
    for p in sorted([p for p in icons if "/ship/" in p], key=_icon_order):
        s = _scaled(_scaled(get(p), 75, 43), 97, 55)
        cx, cy = x + 50, y + 40
        _paste(sheet, s, cx - s.width // 2, cy - s.height // 2)
        _paste(sheet, small, cx - 17, cy - 13 - 17)
        x += 110
    for p in sorted([p for p in icons if "/ball/" in p], key=_icon_order)[:3]:
        _paste(sheet, _scaled(_scaled(get(p), 54, 54), 70, 70).rotate(-30, Image.BILINEAR, expand=True), x, y - 8)
        x += 90
    y += 90
    x = 20
    for i, p in enumerate(sorted([p for p in icons if "/wave/" in p], key=_icon_order)):
        w = _scaled(_scaled(get(p), 54, 54), 70, 70).rotate(45 if i % 2 == 0 else -45, Image.BILINEAR, expand=True)
        _paste(sheet, w, x, y)
        x += 100
    y += 120

    head(y, "Glyph font")
    y += 36
    for h, col in ((52, WHITE), (36, ACCENT), (22, DIM), (16, WHITE), (12, DIM)):
        text.draw(sheet, "Level Complete! Your Levels 12 level(s)  100%", h, col, 20, y)
        y += h + 10
    text.draw(sheet, "abcdefghijklmnopqrstuvwxyz 0123456789 %", 32, GOOD, 20, y + 6)
    y += 48
    text.draw(sheet, "Click again to confirm!", 14, RED, 20, y)
    text.draw(sheet, "ESC - back to editor  Space/Click - jump", 14, DIM, 320, y)
    y += 30
    music = sorted(p for p in files if p.startswith("music/"))
    head(y, "Music: " + "  ".join(m.split("/")[-1][:-4].replace("_", " ") for m in music))
    y += 30
    return sheet.crop((0, 0, W, min(H, y + 10)))


def _icon_order(p):
    import re
    mode = ["cube", "ship", "ball", "wave"].index(p.split("/")[-2])
    n = int(re.findall(r"\d+", p.split("/")[-1])[0])
    return (mode, n)
