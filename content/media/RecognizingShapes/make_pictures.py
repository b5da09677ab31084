#!/usr/bin/env python3
"""Writes the shape lesson's SVG pictures, its recipe.json and the lesson's data asset (run from
this folder).

Each shape has a button picture (the shape over its name) and a detail picture (the shape large
on a card, with its name and what it has); clip 0 says the name, clip 1 tells about the shape.
Flat style, app colours.
"""
import json
import math
import os

BASE = "Study/Stu_0/RecognizingShapes"
DATA = f"../../packages/RecognizingShapes/{BASE}/Data/YunMuData.json"
FONT = "WenQuanYi Micro Hei"


def polygon(points):
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points) + " Z"


def star(cx, cy, outer, inner):
    pts = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.radians(-90 + 36 * k)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


# Each shape drawn in a box of 200 x 200 around (100, 100).
SHAPES = [
    ("circle", "圆形", "#2F80ED", '<circle cx="100" cy="100" r="84"/>',
     "没有角", "这是圆形。圆形圆圆的，没有角，可以滚来滚去。"),
    ("square", "正方形", "#FF9F1C", '<rect x="22" y="22" width="156" height="156"/>',
     "4条边一样长 4个直角", "这是正方形。正方形有四条一样长的边，四个直角。"),
    ("rectangle", "长方形", "#27AE60", '<rect x="6" y="46" width="188" height="108"/>',
     "4条边 4个直角", "这是长方形。长方形有四条边，对边一样长，四个直角。"),
    ("triangle", "三角形", "#EB5757", f'<path d="{polygon([(100, 14), (190, 176), (10, 176)])}"/>',
     "3条边 3个角", "这是三角形。三角形有三条边，三个角。"),
    ("oval", "椭圆形", "#9B51E0", '<ellipse cx="100" cy="100" rx="94" ry="62"/>',
     "没有角", "这是椭圆形。椭圆形像一个鸡蛋，扁扁的，没有角。"),
    ("trapezoid", "梯形", "#2F80ED",
     f'<path d="{polygon([(54, 40), (146, 40), (194, 160), (6, 160)])}"/>',
     "4条边 上短下长", "这是梯形。梯形有四条边，上面的边短，下面的边长。"),
    ("rhombus", "菱形", "#FF9F1C",
     f'<path d="{polygon([(100, 8), (176, 100), (100, 192), (24, 100)])}"/>',
     "4条边一样长", "这是菱形。菱形有四条一样长的边，看起来像风筝。"),
    ("star", "五角星", "#F2C94C", f'<path d="{star(100, 108, 96, 40)}"/>',
     "5个尖尖的角", "这是五角星。五角星有五个尖尖的角，像天上的星星。"),
]


def outside(name, colour, shape):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 320 320" width="320" height="320">
  <g transform="translate(60,16) scale(1)" fill="{colour}" stroke="#2D2D2D" stroke-width="4" stroke-linejoin="round">{shape}</g>
  <text x="160" y="292" font-family="{FONT}" font-size="56" font-weight="bold" fill="#2D2D2D" text-anchor="middle">{name}</text>
</svg>
'''


def inside(name, colour, shape, fact):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 700" width="1000" height="700">
  <rect x="8" y="8" width="984" height="684" rx="24" fill="#FFFFFF" stroke="#2F80ED" stroke-width="6"/>
  <g transform="translate(80,130) scale(2.2)" fill="{colour}" stroke="#2D2D2D" stroke-width="3" stroke-linejoin="round">{shape}</g>
  <text x="740" y="320" font-family="{FONT}" font-size="120" font-weight="bold" fill="#2D2D2D" text-anchor="middle">{name}</text>
  <text x="740" y="430" font-family="{FONT}" font-size="48" fill="#6B6B6B" text-anchor="middle">{fact}</text>
</svg>
'''


def main():
    package = []
    shapes = []
    for key, name, colour, shape, fact, about in SHAPES:
        open(f"{key}.svg", "w").write(outside(name, colour, shape))
        open(f"{key}_inside.svg", "w").write(inside(name, colour, shape, fact))
        package += [
            {"out": f"{BASE}/Pictures/{key}.png", "svg": f"{key}.svg", "width": 320, "height": 320},
            {"out": f"{BASE}/Pictures/{key}_inside.png", "svg": f"{key}_inside.svg",
             "width": 1000, "height": 700},
            {"out": f"{BASE}/Sounds/{key}.wav", "speech": f"{name}。"},
            {"out": f"{BASE}/Sounds/{key}_about.wav", "speech": about, "speed": 150},
        ]
        shapes.append({"OutSideSprite": f"{BASE}/Pictures/{key}.png",
                       "InSideSprite": f"{BASE}/Pictures/{key}_inside.png",
                       "Clips": [f"{BASE}/Sounds/{key}.wav", f"{BASE}/Sounds/{key}_about.wav"]})
    json.dump({"package": package}, open("recipe.json", "w"), ensure_ascii=False, indent=1)
    open("recipe.json", "a").write("\n")
    os.makedirs(os.path.dirname(DATA), exist_ok=True)
    json.dump({"YunMuList": shapes}, open(DATA, "w"), ensure_ascii=False, indent=1)
    open(DATA, "a").write("\n")


if __name__ == "__main__":
    main()
