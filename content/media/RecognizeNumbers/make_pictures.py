#!/usr/bin/env python3
"""Writes the number lesson's SVG pictures and its recipe.json (run from this folder).

Each number 1..10 has a button picture (the digit over its count of dots) and a detail picture
(the digit beside its count of apples); each group has a title picture. Flat style, app colours.
"""
import json

CN = ["一", "二", "三", "四", "五", "六", "七", "八", "九", "十"]
GROUPS = [(1, 5, "1～5"), (6, 10, "6～10")]
BASE = "Study/Stu_0/RecognizeNumbers"
FONT = "WenQuanYi Micro Hei"


def dots(n, x0, y0, w, h, r, colour):
    cols = 5
    rows = (n + cols - 1) // cols
    out = []
    for k in range(n):
        row, col = divmod(k, cols)
        in_row = min(cols, n - row * cols)
        step = w / cols
        x = x0 + (w - in_row * step) / 2 + step * (col + 0.5)
        y = y0 + h / 2 + (row - (rows - 1) / 2) * step
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{colour}"/>')
    return "\n  ".join(out)


def apple(x, y, s):
    return (f'<g transform="translate({x:.1f},{y:.1f}) scale({s})">'
            '<path d="M0,-30 C-28,-44 -52,-16 -46,12 C-40,40 -16,52 0,42 C16,52 40,40 46,12 '
            'C52,-16 28,-44 0,-30 Z" fill="#EB5757"/>'
            '<path d="M0,-30 C2,-42 6,-50 12,-56" stroke="#6B4F2A" stroke-width="6" fill="none" '
            'stroke-linecap="round"/>'
            '<path d="M6,-44 C20,-60 38,-56 40,-48 C26,-40 14,-40 6,-44 Z" fill="#27AE60"/></g>')


def outside(n):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" width="256" height="256">
  <text x="128" y="150" font-family="{FONT}" font-size="140" font-weight="bold" fill="#2F80ED" text-anchor="middle">{n}</text>
  {dots(n, 18, 170, 220, 70, 13, "#FF9F1C")}
</svg>
'''


def inside(n):
    cols = 5
    items = []
    rows = (n + cols - 1) // cols
    for k in range(n):
        row, col = divmod(k, cols)
        in_row = min(cols, n - row * cols)
        x = 300 + (500 - in_row * 100) / 2 + 100 * (col + 0.5)
        y = 200 + (row - (rows - 1) / 2) * 120
        items.append(apple(x, y, 0.9))
    body = "\n  ".join(items)
    return f'''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 800 400" width="800" height="400">
  <rect x="8" y="8" width="784" height="384" rx="24" fill="#FFFFFF" stroke="#2F80ED" stroke-width="6"/>
  <text x="160" y="270" font-family="{FONT}" font-size="240" font-weight="bold" fill="#2F80ED" text-anchor="middle">{n}</text>
  {body}
</svg>
'''


def title(text):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 320 96" width="320" height="96">
  <rect x="0" y="0" width="320" height="96" rx="48" fill="#FF9F1C"/>
  <text x="160" y="66" font-family="{FONT}" font-size="52" font-weight="bold" fill="#2D2D2D" text-anchor="middle">{text}</text>
</svg>
'''


def main():
    package = []
    for n in range(1, 11):
        open(f"n{n}.svg", "w").write(outside(n))
        open(f"n{n}_inside.svg", "w").write(inside(n))
        package.append({"out": f"{BASE}/Pictures/n{n}.png", "svg": f"n{n}.svg",
                        "width": 256, "height": 256})
        package.append({"out": f"{BASE}/Pictures/n{n}_inside.png", "svg": f"n{n}_inside.svg",
                        "width": 800, "height": 400})
        package.append({"out": f"{BASE}/Sounds/n{n}.wav", "speech": f"{CN[n - 1]}。"})
        package.append({"out": f"{BASE}/Sounds/n{n}_count.wav",
                        "speech": "，".join(CN[:n]) + "。", "speed": 150})
        package.append({"out": f"{BASE}/Sounds/n{n}_apples.wav",
                        "speech": f"{CN[n - 1]}个苹果。"})
    for g, (a, b, text) in enumerate(GROUPS):
        open(f"group{g + 1}.svg", "w").write(title(text))
        package.append({"out": f"{BASE}/Pictures/group{g + 1}.png", "svg": f"group{g + 1}.svg",
                        "width": 320, "height": 96})
    json.dump({"package": package}, open("recipe.json", "w"), ensure_ascii=False, indent=1)
    open("recipe.json", "a").write("\n")


if __name__ == "__main__":
    main()
