#!/usr/bin/env python3
"""Writes the SVG sources and recipe.json of the strabismus test's pictures and clips.

Run from this folder after changing it; the build renders what recipe.json names."""
import json
import math

PKG = "Other/Othe_0/StrabismusSelfTest"
FONT = "WenQuanYi Micro Hei"
CN_DIGITS = ["零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二", "十三"]


def write(name, text):
    with open(name, "w", encoding="utf-8") as f:
        f.write(text)


def star(cx, cy, r, fill):
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy - rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>'


def direction_picture(clock):
    """The gaze target at `clock` o'clock on a faint clock ring, the head-still dot at the centre."""
    w, h, cx, cy, rx, ry = 550, 812, 275, 406, 215, 330
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">']
    for c in range(1, 13):
        a = math.radians(90 - c * 30)
        x, y = cx + rx * math.cos(a), cy - ry * math.sin(a)
        parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="10" fill="#BDBDBD"/>')
    a = math.radians(90 - clock * 30)
    x, y = cx + rx * math.cos(a), cy - ry * math.sin(a)
    parts.append(f'<line x1="{cx}" y1="{cy}" x2="{x:.1f}" y2="{y:.1f}" stroke="#2F80ED" stroke-width="6" '
                 'stroke-dasharray="14 12" stroke-linecap="round" opacity="0.5"/>')
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="14" fill="#2D2D2D"/>')
    parts.append(star(x, y, 56, "#FF9F1C"))
    parts.append(f'<circle cx="{x - 12:.1f}" cy="{y - 4:.1f}" r="4" fill="#2D2D2D"/>')
    parts.append(f'<circle cx="{x + 12:.1f}" cy="{y - 4:.1f}" r="4" fill="#2D2D2D"/>')
    parts.append(f'<path d="M{x - 9:.1f} {y + 8:.1f} Q{x:.1f} {y + 16:.1f} {x + 9:.1f} {y + 8:.1f}" '
                 'stroke="#2D2D2D" stroke-width="3" fill="none" stroke-linecap="round"/>')
    parts.append("</svg>\n")
    return "\n".join(parts)


def face(covered):
    """A child's face with an eye patch over the eye that is not tested."""
    patch_x = 188 if covered == "left" else 92  # the picture faces us: its right eye is on our left
    open_x = 92 if covered == "left" else 188
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="280" height="280" viewBox="0 0 280 280">
<circle cx="140" cy="150" r="118" fill="#FFD9B3"/>
<path d="M30 120 Q40 30 140 28 Q240 30 250 120 Q200 70 140 78 Q80 70 30 120 Z" fill="#5B3A29"/>
<circle cx="{open_x}" cy="150" r="22" fill="#FFFFFF" stroke="#2D2D2D" stroke-width="4"/>
<circle cx="{open_x}" cy="150" r="11" fill="#2D2D2D"/>
<ellipse cx="{patch_x}" cy="150" rx="40" ry="32" fill="#2F80ED"/>
<line x1="{patch_x - 40}" y1="146" x2="22" y2="120" stroke="#2F80ED" stroke-width="8"/>
<line x1="{patch_x + 40}" y1="146" x2="258" y2="120" stroke="#2F80ED" stroke-width="8"/>
<path d="M110 212 Q140 236 170 212" stroke="#C0504D" stroke-width="8" fill="none" stroke-linecap="round"/>
</svg>
'''


def point(lit):
    fill, ring = ("#FF9F1C", "#FFFFFF") if lit else ("#E0E0E0", "#BDBDBD")
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">
<circle cx="80" cy="80" r="72" fill="{fill}" stroke="{ring}" stroke-width="8"/>
</svg>
'''


def countdown(label, size):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">
<circle cx="200" cy="200" r="180" fill="#2F80ED"/>
<text x="200" y="{200 + size * 0.36:.0f}" font-family="{FONT}" font-size="{size}" fill="#FFFFFF" text-anchor="middle">{label}</text>
</svg>
'''


def main():
    package = []
    pics = f"{PKG}/Pictures"
    for i in range(12):
        write(f"direction_{i + 1}.svg", direction_picture(i + 1))
        package.append({"out": f"{pics}/direction_{i + 1}.png", "svg": f"direction_{i + 1}.svg",
                        "width": 550, "height": 812})
    for side in ("left", "right"):
        write(f"cover_{side}.svg", face(side))
    package.append({"out": f"{pics}/eye_left.png", "svg": "cover_right.svg", "width": 280, "height": 280})
    package.append({"out": f"{pics}/eye_right.png", "svg": "cover_left.svg", "width": 280, "height": 280})
    write("point_on.svg", point(True))
    write("point_off.svg", point(False))
    package.append({"out": f"{pics}/point_on.png", "svg": "point_on.svg", "width": 160, "height": 160})
    package.append({"out": f"{pics}/point_off.png", "svg": "point_off.svg", "width": 160, "height": 160})
    write("countdown_start.svg", countdown("放好手机", 80))
    package.append({"out": f"{pics}/Countdown/start.png", "svg": "countdown_start.svg", "width": 400, "height": 400})
    for t in range(1, 13):
        write(f"countdown_{t}.svg", countdown(str(t), 200))
        package.append({"out": f"{pics}/Countdown/{t}.png", "svg": f"countdown_{t}.svg",
                        "width": 400, "height": 400})

    snd = f"{PKG}/Sounds"
    speech = {
        "SS_请做好准备": "请做好准备，头不要动",
        "左眼斜视方向结束": "左眼方向看完了，请选出坚持五秒有困难的时间点",
        "右眼斜视方向结束": "右眼方向看完了，请选出坚持五秒有困难的时间点",
        "左眼斜视程度结束": "左眼程度看完了，请选出坚持五秒有困难的数字",
        "右眼斜视程度结束": "右眼程度看完了，请选出坚持五秒有困难的数字",
        "左眼斜视方向结束VR": "左眼方向看完了，请取下手机，选出坚持五秒有困难的时间点",
        "右眼斜视方向结束VR": "右眼方向看完了，请取下手机，选出坚持五秒有困难的时间点",
        "左眼斜视程度结束VR": "左眼程度看完了，请取下手机，选出坚持五秒有困难的数字",
        "右眼斜视程度结束VR": "右眼程度看完了，请取下手机，选出坚持五秒有困难的数字",
        "ST_VR请将手机放置": "请把手机放进眼镜盒",
    }
    # Step i shows clock position i + 1 and point number i + 1: its clip says that number.
    for i in range(13):
        speech[str(i)] = CN_DIGITS[i + 1]
    for t in range(1, 13):
        speech[f"倒计时{t}"] = CN_DIGITS[t]
    for name, text in speech.items():
        package.append({"out": f"{snd}/{name}.mp3", "speech": text})
    write("recipe.json", json.dumps({"package": package, "served": []}, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
