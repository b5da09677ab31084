#!/usr/bin/env python3
"""Writes the clock lesson's SVG pictures, its recipe.json and the lesson's data asset (run from
this folder).

Each clock time (on the hour and half past) has a list picture (clock face over the time), and
a detail page of five picture buttons with their speech: in the grid the clock face and the
digital time, in the column where the hour hand points, where the minute hand points, and what
time that makes. Flat style, app colours.
"""
import json
import math
import os

BASE = "Study/Stu_0/RecognizingTime"
DATA = f"../../packages/RecognizingTime/{BASE}/Data/RecognizingTimeData.json"
FONT = "WenQuanYi Micro Hei"
CN = ["", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"]
TIMES = [(3, 0), (3, 30), (6, 0), (6, 30), (9, 0), (9, 30), (12, 0), (12, 30)]


def face(h, m, size):
    """A clock face of `size` pixels, the hands at h:m."""
    c = size / 2
    r = size / 2 - 8
    parts = [f'<circle cx="{c}" cy="{c}" r="{r}" fill="#FFFFFF" stroke="#2F80ED" stroke-width="{size / 30:.1f}"/>']
    for k in range(60):
        a = math.radians(k * 6)
        inner = r * (0.86 if k % 5 == 0 else 0.92)
        x1, y1 = c + inner * math.sin(a), c - inner * math.cos(a)
        x2, y2 = c + r * 0.97 * math.sin(a), c - r * 0.97 * math.cos(a)
        w = size / 110 if k % 5 == 0 else size / 260
        parts.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="#6B6B6B" stroke-width="{w:.1f}"/>')
    for n in range(1, 13):
        a = math.radians(n * 30)
        x, y = c + r * 0.70 * math.sin(a), c - r * 0.70 * math.cos(a)
        parts.append(f'<text x="{x:.1f}" y="{y + size * 0.045:.1f}" font-family="{FONT}" font-size="{size * 0.12:.0f}" font-weight="bold" fill="#2D2D2D" text-anchor="middle">{n}</text>')
    hour = math.radians((h % 12 + m / 60) * 30)
    minute = math.radians(m * 6)
    for angle, length, width, colour in ((hour, 0.40, size / 22, "#EB5757"),
                                         (minute, 0.60, size / 40, "#2F80ED")):
        x, y = c + r * length * math.sin(angle), c - r * length * math.cos(angle)
        parts.append(f'<line x1="{c}" y1="{c}" x2="{x:.1f}" y2="{y:.1f}" stroke="{colour}" stroke-width="{width:.1f}" stroke-linecap="round"/>')
    parts.append(f'<circle cx="{c}" cy="{c}" r="{size / 36:.1f}" fill="#2D2D2D"/>')
    return "\n  ".join(parts)


def digits(h, m):
    return f"{h}:{m:02d}"


def spoken(h, m):
    return f"{CN[h]}点半" if m == 30 else f"{CN[h]}点"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">\n'
            f'  {body}\n</svg>\n')


def list_picture(h, m):
    return svg(320, 380, f'<g>{face(h, m, 300)}</g>'.replace("<g>", '<g transform="translate(10,4)">', 1) +
               f'\n  <text x="160" y="362" font-family="{FONT}" font-size="56" font-weight="bold" fill="#2D2D2D" text-anchor="middle">{digits(h, m)}</text>')


def face_picture(h, m):
    return svg(440, 440, face(h, m, 440))


def digital_picture(h, m):
    return svg(440, 440,
               '<rect x="10" y="70" width="420" height="300" rx="36" fill="#2D2D2D"/>\n'
               '  <rect x="34" y="94" width="372" height="180" rx="20" fill="#1B3B2B"/>\n'
               f'  <text x="220" y="228" font-family="{FONT}" font-size="128" font-weight="bold" fill="#6FE3A1" text-anchor="middle">{digits(h, m)}</text>\n'
               f'  <text x="220" y="340" font-family="{FONT}" font-size="48" fill="#FFFFFF" text-anchor="middle">{spoken(h, m)}</text>')


def strip(colour, label, text):
    return svg(1100, 150,
               '<rect x="4" y="4" width="1092" height="142" rx="24" fill="#FFFFFF" stroke="#BDBDBD" stroke-width="4"/>\n'
               f'  <rect x="28" y="27" width="200" height="96" rx="48" fill="{colour}"/>\n'
               f'  <text x="128" y="92" font-family="{FONT}" font-size="48" font-weight="bold" fill="#FFFFFF" text-anchor="middle">{label}</text>\n'
               f'  <text x="260" y="94" font-family="{FONT}" font-size="52" fill="#2D2D2D">{text}</text>')


def main():
    package, items = [], []

    def picture(name, text, w, h):
        open(f"{name}.svg", "w").write(text)
        package.append({"out": f"{BASE}/Pictures/{name}.png", "svg": f"{name}.svg", "width": w, "height": h})
        return f"{BASE}/Pictures/{name}.png"

    def speech(name, text):
        package.append({"out": f"{BASE}/Sounds/{name}.wav", "speech": text, "speed": 150})
        return f"{BASE}/Sounds/{name}.wav"

    for h, m in TIMES:
        key = f"t{h:02d}{m:02d}"
        nxt = h % 12 + 1
        if m == 0:
            hour_text, hour_say = f"时针指着 {h}", f"短短的时针指着{CN[h]}。"
            minute_text, minute_say = "分针指着 12", "长长的分针指着十二。"
            sum_text, sum_say = f"{h}点整", f"分针指着十二，就是整点：{CN[h]}点整。"
        else:
            hour_text, hour_say = f"时针在 {h} 和 {nxt} 中间", f"短短的时针走到{CN[h]}和{CN[nxt]}的中间。"
            minute_text, minute_say = "分针指着 6", "长长的分针指着六。"
            sum_text, sum_say = f"{h}点半", f"分针指着六，就是半点：{CN[h]}点半。"
        audio = [
            {"Layout": "Grid", "ItemSprite": picture(f"{key}_face", face_picture(h, m), 440, 440),
             "Clip": speech(f"{key}_face", f"看，这是{spoken(h, m)}。")},
            {"Layout": "Grid", "ItemSprite": picture(f"{key}_digital", digital_picture(h, m), 440, 440),
             "Clip": speech(f"{key}_digital", f"电子钟上写着{CN[h]}，冒号，{'三零' if m else '零零'}，就是{spoken(h, m)}。")},
            {"Layout": "Vertical", "ItemSprite": picture(f"{key}_hour", strip("#EB5757", "时针", hour_text), 1100, 150),
             "Clip": speech(f"{key}_hour", hour_say)},
            {"Layout": "Vertical", "ItemSprite": picture(f"{key}_minute", strip("#2F80ED", "分针", minute_text), 1100, 150),
             "Clip": speech(f"{key}_minute", minute_say)},
            {"Layout": "Vertical", "ItemSprite": picture(f"{key}_time", strip("#FF9F1C", "时间", sum_text), 1100, 150),
             "Clip": speech(f"{key}_time", sum_say)},
        ]
        items.append({"OutSprite": picture(key, list_picture(h, m), 320, 380), "AudioItems": audio})
    json.dump({"package": package}, open("recipe.json", "w"), ensure_ascii=False, indent=1)
    open("recipe.json", "a").write("\n")
    os.makedirs(os.path.dirname(DATA), exist_ok=True)
    json.dump({"ItemDataArray": items}, open(DATA, "w"), ensure_ascii=False, indent=1)
    open(DATA, "a").write("\n")


if __name__ == "__main__":
    main()
