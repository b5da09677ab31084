#!/usr/bin/env python3
"""Writes the two scenes of the strabismus test: the screen test (portrait) and the head-mounted
test (landscape, two eye views). Run from this folder after changing it."""
import json
import math
import os

PKG = "Other/Othe_0/StrabismusSelfTest"
OUT = os.path.join("..", "..", "packages", "StrabismusSelfTest", PKG)
PICS = f"{PKG}/Pictures"
SNDS = f"{PKG}/Sounds"
POINTS = 13
CN = ["零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"]
SPEECH = (["SS_请做好准备", "ST_VR请将手机放置"] + [str(i) for i in range(POINTS)] +
          [f"倒计时{t}" for t in range(12, 0, -1)] +
          [f"{e}眼斜视{p}结束{v}" for v in ("", "VR") for e in ("左", "右") for p in ("方向", "程度")])


def rect(anchor="center", pos=None, size=None, pivot=None, **extra):
    r = {"Anchor": anchor}
    if pivot: r["Pivot"] = pivot
    if pos: r["Position"] = pos
    if size: r["Size"] = size
    r.update(extra)
    return r


def node(name, r=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active: n["active"] = False
    if r: n["rect"] = r
    if components: n["components"] = components
    if children: n["children"] = children
    return n


def text(name, value, r, size=40, color="#2D2D2D", align="MiddleCenter"):
    return node(name, r, [{"type": "Text", "Text": value, "FontSize": size, "Alignment": align,
                           "Color": color, "RaycastTarget": False}])


def image(name, r, color="#FFFFFF", sprite=None, sliced=False, raycast=False, aspect=False, active=True):
    c = {"type": "Image", "Color": color, "RaycastTarget": raycast}
    if sprite: c["Sprite"] = sprite
    if sliced: c["Type"] = "Sliced"
    if aspect: c["PreserveAspect"] = True
    return node(name, r, [c], active=active)


def button(path, name, label, r, calls, primary=True, size=44, fill=None):
    """A rounded button; `calls` are (handler, arg) pairs on the manager (or (target, handler, arg))."""
    on_click = []
    for call in calls:
        if len(call) == 3:
            on_click.append({"target": call[0], "handler": call[1], "arg": call[2]})
        else:
            b = {"target": "Canvas", "handler": call[0]}
            if call[1] is not None: b["arg"] = call[1]
            on_click.append(b)
    return node(name, r, [
        {"type": "Image", "Color": fill or ("#2F80ED" if primary else "#FFFFFF"), "Sprite": "ui/rounded.png", "Type": "Sliced"},
        {"type": "Button", "TargetGraphic": f"{path}/{name}",
         "PressedColor": [0.66, 0.797, 0.827, 1] if primary else [0.86, 0.9, 0.96, 1], "OnClick": on_click},
    ], [text("Label", label, rect("stretch"), size, "#FFFFFF" if primary else "#2D2D2D")])


def panel_bg():
    return image("Background", rect("stretch"), "#FFF8EC", raycast=True)


def title(value, y=-48):
    return text("Title", value, rect("top", [0, y], [900, 120], [0.5, 1]), 56)


class Layout:
    """Sizes of one orientation: the canvas and where the main parts go."""
    def __init__(self, landscape):
        self.landscape = landscape
        self.w, self.h = (2048, 1536) if landscape else (1100, 1624)


def eye_panel(path, name, which, picture_key, start_handler, L):
    """The panel before a sequence: which eye, how to hold the head, and the start button."""
    kids = [panel_bg(), title("斜视自测")]
    for eye, label, other in (("L", "左眼", "右眼"), ("R", "右眼", "左眼")):
        hint = (f"遮住{other}，用{label}看。头不要动，眼睛跟着小星星看，每个位置坚持5秒"
                if which == "direction" else
                f"遮住{other}，用{label}看。头不要动，眼睛看亮起的圆点，每个点坚持5秒")
        if L.landscape:
            hint += "。开始后把手机放进眼镜盒"
        kids.append(node(f"{picture_key}{eye}", rect("stretch"), children=[
            image("Face", rect("center", [0, 220], [280, 280]), sprite=f"{PICS}/eye_{'left' if eye == 'L' else 'right'}.png"),
            text("Eye", f"测{label}", rect("center", [0, 20], [600, 90]), 56, "#2F80ED"),
            text("Hint", hint, rect("center", [0, -120], [min(L.w - 96, 1000), 180]), 40),
        ], active=False))
    kids.append(button(f"{path}/{name}", "Start", "开始", rect("bottom", [0, 200], [480, 120], [0.5, 0]),
                       [(start_handler, None)]))
    return node(name, rect("stretch"), children=kids)


def clock_choices(path, L, cx, cy, radius):
    """Twelve clock positions on a dial and "no difficult point" below it."""
    kids = [image("Dial", rect("center", [cx, cy], [2 * radius + 170, 2 * radius + 170]), "#FFFFFF", "ui/circle.png")]
    for c in range(1, 13):
        a = math.radians(90 - 30 * c)
        kids.append(button(path, f"C{c}", str(c), rect("center", [round(cx + radius * math.cos(a)), round(cy + radius * math.sin(a))], [120, 120]),
                           [("EmpToggleTrans", c)], primary=False, fill="#D6E6FF"))
    return kids


def eye_rows(path, L, y, kind):
    """Per eye: what was chosen and the button that tests (or retests) that eye."""
    rows = []
    for i, (key, label) in enumerate((("Left", "左眼"), ("Right", "右眼"))):
        x = -260 if i == 0 else 260
        eye_text = "TextDireaction%sEyeTime" if kind == "direction" else "TextLevel%sEye"
        handler = "ButDireactionLeftRightEyeTest" if kind == "direction" else "ButLevelLeftRightEyeTest"
        rows.append(node(f"{key}Eye", rect("center", [x, y], [480, 250]), [
            {"type": "Image", "Color": "#FFFFFF", "Sprite": "ui/rounded.png", "Type": "Sliced", "RaycastTarget": False}], [
            text("Choice", "未检测", rect("top", [0, -24], [440, 90], [0.5, 1]), 40, "#2D2D2D"),
            button(f"{path}/{key}Eye", "Test", f"{label}检测", rect("bottom", [0, 24], [400, 120], [0.5, 0]),
                   [(handler, i)], primary=False),
        ]))
    return rows


def direction_test(L):
    path = "Canvas/PanelDirectionTest"
    cy = 150 if not L.landscape else 20
    radius = 280 if not L.landscape else 340
    cx = 0 if not L.landscape else -500
    kids = [panel_bg(), title("选择方向"),
            text("Select", "", rect("top", [0, -180], [1000, 100], [0.5, 1]), 44)]
    kids += clock_choices(path, L, cx, cy, radius)
    kids.append(button(path, "None", "没有困难点", rect("center", [cx, cy - radius - 160], [400, 120]),
                       [("EmpToggleTrans", 20)], primary=False))
    rows_x, rows_y = (0, -500) if not L.landscape else (520, 120)
    for r in eye_rows(path, L, rows_y, "direction"):
        r["rect"]["Position"][0] += rows_x
        kids.append(r)
    kids.append(button(path, "Over", "下一步", rect("bottom", [rows_x, 60 if not L.landscape else 400], [480, 120], [0.5, 0]),
                       [("BtnDirectionTest", None)]))
    kids.append(node("EndOfTest", rect("stretch"), children=[
        image("Shade", rect("stretch"), "#00000080", raycast=True),
        node("Card", rect("center", [0, 0], [900, 640]), [
            {"type": "Image", "Color": "#FFFFFF", "Sprite": "ui/rounded.png", "Type": "Sliced"}], [
            text("Title", "测试结束", rect("top", [0, -48], [800, 90], [0.5, 1]), 56),
            text("Text", "没有坚持困难的方向，\n不需要再测程度。", rect("center", [0, 40], [800, 200]), 40),
            button(f"{path}/EndOfTest/Card", "Again", "再测一次", rect("bottom", [-210, 48], [380, 120], [0.5, 0]),
                   [("LoadScene", None)], primary=False, fill="#D6E6FF"),
            button(f"{path}/EndOfTest/Card", "Back", "返回", rect("bottom", [210, 48], [380, 120], [0.5, 0]),
                   [("BackNative", None)]),
        ]),
    ], active=False))
    return node("PanelDirectionTest", rect("stretch"), children=kids, active=False)


def level_test(L):
    path = "Canvas/PanelLevelTest"
    kids = [panel_bg(), title("选择数字"),
            text("Select", "", rect("top", [0, -180], [1000, 100], [0.5, 1]), 44)]
    gx, gy = (0, 250) if not L.landscape else (-500, 20)
    for n in range(1, 13):
        col, row = (n - 1) % 4, (n - 1) // 4
        kids.append(button(path, f"N{n}", str(n), rect("center", [gx + (col - 1.5) * 200, gy - (row - 1) * 170], [160, 140]),
                           [("LevelToggleTrans", n)], primary=False, size=56))
    rows_x, rows_y = (0, -250) if not L.landscape else (520, 120)
    for r in eye_rows(path, L, rows_y, "level"):
        r["rect"]["Position"][0] += rows_x
        kids.append(r)
    kids.append(button(path, "Over", "查看结果", rect("bottom", [rows_x, 120 if not L.landscape else 400], [480, 120], [0.5, 0]),
                       [("ButtonLevelTest", None)]))
    return node("PanelLevelTest", rect("stretch"), children=kids, active=False)


def result_page(L):
    path = "Canvas/PanelLevelResult"
    cards = []
    for i, (key, label) in enumerate((("Left", "左眼"), ("Right", "右眼"))):
        x = -270 if i == 0 else 270
        cards.append(node(f"{key}Eye", rect("center", [x, 120], [500, 520]), [
            {"type": "Image", "Color": "#FFFFFF", "Sprite": "ui/rounded.png", "Type": "Sliced", "RaycastTarget": False}], [
            text("Eye", label, rect("top", [0, -40], [440, 90], [0.5, 1]), 56, "#2F80ED"),
            text("DirectionLabel", "斜视类型", rect("top", [0, -160], [440, 60], [0.5, 1]), 30, "#6B6B6B"),
            text("Direction", "--", rect("top", [0, -220], [440, 90], [0.5, 1]), 56),
            text("LevelLabel", "斜视程度", rect("top", [0, -330], [440, 60], [0.5, 1]), 30, "#6B6B6B"),
            text("Level", "--", rect("top", [0, -390], [440, 90], [0.5, 1]), 56),
        ]))
    kids = [panel_bg(), title("检测结果")] + cards + [
        text("Note", "自测结果仅供参考，如有疑问请到医院检查。", rect("center", [0, -250], [1000, 90]), 30, "#6B6B6B"),
        button(path, "Next", "斜视检测", rect("bottom", [210, 120], [380, 120], [0.5, 0]), [("BtnLevelResult", None)]),
        button(path, "Again", "再测一次", rect("bottom", [-210, 120], [380, 120], [0.5, 0]), [("LoadScene", None)], primary=False),
    ]
    return node("PanelLevelResult", rect("stretch"), children=kids, active=False)


def anchors(path):
    """The eight edge anchors, clockwise from the top, and the size of one point."""
    spots = [("top", [0.5, 1]), ("top-right", [1, 1]), ("right", [1, 0.5]), ("bottom-right", [1, 0]),
             ("bottom", [0.5, 0]), ("bottom-left", [0, 0]), ("left", [0, 0.5]), ("top-left", [0, 1])]
    return [node(f"Pos{i}", rect(a, [0, 0], [0, 0])) for i, (a, _) in enumerate(spots)], [f"{path}/Pos{i}" for i in range(8)]


def screen_points(path):
    kids = []
    for k in range(POINTS):
        p = f"{path}/P{k}"
        kids.append(node(f"P{k}", rect("bottom-left", [0, 0], [80, 80]), [
            {"type": "Image", "Sprite": f"{PICS}/point_off.png", "RaycastTarget": False},
            {"type": "Toggle", "IsOn": False, "Interactable": False, "Group": path, "Graphic": f"{p}/On"},
        ], [image("On", rect("stretch"), sprite=f"{PICS}/point_on.png"),
            text("Number", str(k + 1), rect("stretch"), 36, "#2D2D2D")]))
    return kids


def common_manager(L):
    return {
        "TimeMangerList": [f"{PICS}/direction_{c}.png" for c in range(1, 13)],
        "PanelDirectionMain": "Canvas/PanelDirectionMain",
        "PanelEyeDirection": "Canvas/PanelDirectionGame/PanelEyeDirection",
        "PanelDirectionGame": "Canvas/PanelDirectionGame",
        "PanelTime": "Canvas/PanelDirectionGame/PanelTime",
        "PanelDirectionTest": "Canvas/PanelDirectionTest",
        "ImgDirectionL": "Canvas/PanelDirectionGame/PanelEyeDirection/ImgDirectionL",
        "ImgDirectionR": "Canvas/PanelDirectionGame/PanelEyeDirection/ImgDirectionR",
        "EndOfTest": "Canvas/PanelDirectionTest/EndOfTest",
        "BtnDirectionTestOver": "Canvas/PanelDirectionTest/Over",
        "TextDirectionSelect": "Canvas/PanelDirectionTest/Select",
        "TextDireactionLeftEyeTime": "Canvas/PanelDirectionTest/LeftEye/Choice",
        "TextDireactionRightEyeTime": "Canvas/PanelDirectionTest/RightEye/Choice",
        "ButDireactionLeftEyeTest": "Canvas/PanelDirectionTest/LeftEye/Test/Label",
        "ButDireactionRightEyeTest": "Canvas/PanelDirectionTest/RightEye/Test/Label",
        "LevelGame": "Canvas/PanelLevelGame/LevelGame",
        "EyelLevel": "Canvas/PanelLevelGame/EyelLevel",
        "PanelLevelGame": "Canvas/PanelLevelGame",
        "PanelLevelTest": "Canvas/PanelLevelTest",
        "PanelLevelResult": "Canvas/PanelLevelResult",
        "ImgLevelL": "Canvas/PanelLevelGame/EyelLevel/ImgLevelL",
        "ImgLevelR": "Canvas/PanelLevelGame/EyelLevel/ImgLevelR",
        "BtnLevelTest": "Canvas/PanelLevelTest/Over",
        "TextLevelSelect": "Canvas/PanelLevelTest/Select",
        "TextLevelLeftEye": "Canvas/PanelLevelTest/LeftEye/Choice",
        "TextLevelRightEye": "Canvas/PanelLevelTest/RightEye/Choice",
        "ButLevelLeftEye": "Canvas/PanelLevelTest/LeftEye/Test/Label",
        "ButLevelLRightEye": "Canvas/PanelLevelTest/RightEye/Test/Label",
        "TextDirectionResultLeft": "Canvas/PanelLevelResult/LeftEye/Direction",
        "TextLevelResultLeft": "Canvas/PanelLevelResult/LeftEye/Level",
        "TextDirectionResultRight": "Canvas/PanelLevelResult/RightEye/Direction",
        "TextLevelResultRight": "Canvas/PanelLevelResult/RightEye/Level",
        "Audio": "Canvas",
        "SoundClips": [f"{SNDS}/{n}.mp3" for n in SPEECH],
    }


def main_panel(L):
    path = "Canvas/PanelDirectionMain"
    intro = "斜视自测分两步：先看小星星找出难坚持的方向，再看圆点找出难坚持的位置。请家长陪同，孩子离屏幕约40厘米。"
    if L.landscape:
        intro = "戴眼镜盒测斜视：每次只让一只眼睛看到画面。先看小星星找方向，再看圆点找位置。"
    return node("PanelDirectionMain", rect("stretch"), children=[
        panel_bg(), title("斜视自测" if not L.landscape else "斜视自测（眼镜盒）"),
        image("Face", rect("center", [0, 300], [280, 280]), sprite=f"{PICS}/eye_left.png"),
        text("Intro", intro, rect("center", [0, 20], [min(L.w - 96, 1000), 220]), 40),
        text("Ask", "先测哪只眼睛？", rect("center", [0, -170], [800, 90]), 44, "#6B6B6B"),
        button(path, "Left", "测左眼", rect("center", [-220, -340], [400, 120]), [("BtnSelectLeftRightEye", 0)]),
        button(path, "Right", "测右眼", rect("center", [220, -340], [400, 120]), [("BtnSelectLeftRightEye", 1)]),
    ])


def test_pages(L, panel_time, level_game):
    """The pages both scenes share, after their backgrounds: the main panel, the two games (each
    with its stimulus node and its eye panel), the two test pages, the result page and the back
    button."""
    return [
        main_panel(L),
        node("PanelDirectionGame", rect("stretch"), children=[
            panel_time,
            eye_panel("Canvas/PanelDirectionGame", "PanelEyeDirection", "direction", "ImgDirection", "BtnEyeDirectionStart", L),
        ], active=False),
        node("PanelLevelGame", rect("stretch"), children=[
            level_game,
            eye_panel("Canvas/PanelLevelGame", "EyelLevel", "level", "ImgLevel", "BtnEyelLevel", L),
        ], active=False),
        direction_test(L),
        level_test(L),
        result_page(L),
        dict(node("Back", None, [{"type": "Button", "OnClick": [{"target": "Canvas", "handler": "BackNative"}]}]),
             prefab="prefabs/BackButton.prefab.json"),
    ]


def screen_scene():
    L = Layout(False)
    mgr = {"type": "SSGameManager", "TimeManger": "Canvas/PanelDirectionGame/PanelTime/Picture"}
    mgr.update(common_manager(L))
    lg = "Canvas/PanelLevelGame/LevelGame"
    anchor_nodes, anchor_paths = anchors(lg)
    mgr["LevelToggles"] = [f"{lg}/P{k}" for k in range(POINTS)]
    mgr["LevelPos"] = anchor_paths
    mgr["ImageLevelSize"] = f"{lg}/PointSize"
    canvas = node("Canvas", None, [
        {"type": "Canvas", "ReferenceResolution": [L.w, L.h], "MatchWidthOrHeight": 0},
        {"type": "AudioSource"}, mgr], [
        image("Background", rect("stretch"), "#FFF8EC"),
    ] + test_pages(
        L,
        node("PanelTime", rect("stretch"), children=[
            panel_bg(),
            image("Picture", rect("stretch", OffsetMin=[48, 48], OffsetMax=[-48, -216]), sprite=f"{PICS}/direction_1.png", aspect=True),
        ], active=False),
        node("LevelGame", rect("stretch"), [{"type": "ToggleGroup", "AllowSwitchOff": True}],
             [panel_bg(), node("PointSize", rect("bottom-left", [0, 0], [80, 80]), active=False)] + anchor_nodes + screen_points(lg),
             active=False)))
    return {"scene": "StrabismusSelfTest", "objects": [canvas]}


def eye_view(side):
    """One eye's half of the screen with its own copy of the stimulus."""
    path = f"Canvas/{side}View"
    pts = f"{path}/Points"
    anchor_nodes, anchor_paths = anchors(pts)
    # The points are drawn at 0.4 of their layout while lit, so they are kept apart by their size.
    points = [node(f"P{k}", rect("bottom-left", [0, 0], [72, 72]), [
        {"type": "Image", "Sprite": f"{PICS}/point_off.png", "RaycastTarget": False}],
        [text("Number", str(k + 1), rect("stretch"), 44, "#2D2D2D")]) for k in range(POINTS)]
    anchor_x = [0, 0.5] if side == "Left" else [0.5, 1]
    view = node(f"{side}View", {"AnchorMin": [anchor_x[0], 0], "AnchorMax": [anchor_x[1], 1],
                                "OffsetMin": [12, 12], "OffsetMax": [-12, -12]}, [
        {"type": "SSEyeView", "Root": path, "TimerRenderer": f"{path}/Timer",
         "LevelToggleObg": pts, "LevelToggles": [f"{pts}/P{k}" for k in range(POINTS)],
         "LevelPos": anchor_paths, "ImageLevelSize": f"{pts}/PointSize"}], [
        image("Paper", rect("stretch"), "#FFF8EC", sprite="ui/rounded.png", sliced=True),
        image("Timer", rect("stretch", OffsetMin=[40, 40], OffsetMax=[-40, -40]), sprite=f"{PICS}/Countdown/start.png", aspect=True),
        node("Points", rect("stretch"), children=[node("PointSize", rect("bottom-left", [0, 0], [72, 72]), active=False)] + anchor_nodes + points,
             active=False),
    ])
    return view


def head_mounted_scene():
    L = Layout(True)
    mgr = {"type": "SSGameManagerVR", "LCamera": "Canvas/LeftView", "RCamera": "Canvas/RightView",
           "Xuanzhong": f"{PICS}/point_on.png", "WeiXunZhong": f"{PICS}/point_off.png",
           "DaoJiShiing": [f"{PICS}/Countdown/start.png"] + [f"{PICS}/Countdown/{t}.png" for t in range(12, 0, -1)]}
    mgr.update(common_manager(L))
    canvas = node("Canvas", None, [
        {"type": "Canvas", "ReferenceResolution": [L.w, L.h], "MatchWidthOrHeight": 1},
        {"type": "AudioSource"}, mgr], [
        image("Background", rect("stretch"), "#2D2D2D"),
        eye_view("Left"), eye_view("Right"),
    ] + test_pages(L, node("PanelTime", rect("stretch"), active=False),
                   node("LevelGame", rect("stretch"), active=False)))
    return {"scene": "StrabismusSelfTestVR", "objects": [canvas]}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, scene in (("StrabismusSelfTest", screen_scene()), ("StrabismusSelfTestVR", head_mounted_scene())):
        with open(os.path.join(OUT, f"{name}.scene.json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(scene, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
