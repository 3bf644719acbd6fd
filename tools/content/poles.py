# Writes the pole skin models (assets/Models/Pole.*.yaml); run from the repository root.
# Each pole stands on y = 0 (the hand end) and reaches y = 4, in short segments so it
# bends smoothly along the pole's bones.
import colorsys
L = 4.0
N = 20
def lerp(a, b, t): return a + (b - a) * t
def hexc(c): return "#%02X%02X%02X" % tuple(int(round(max(0, min(1, x)) * 255)) for x in c)
def rgb(h): h = h.lstrip('#'); return tuple(int(h[i:i+2], 16) / 255 for i in (0, 2, 4))
def mix(a, b, t): a, b = rgb(a), rgb(b); return hexc(tuple(lerp(a[i], b[i], t) for i in range(3)))
def radius(t): return 0.055 * (1.0 - 0.35 * t)

def pole(name, comment, color_at, extras=(), mat_at=None):
    parts = []
    for i in range(N):
        t0, t1 = i / N, (i + 1) / N
        tm = (t0 + t1) / 2
        p = {"shape": "cylinder", "radius": round(radius(tm), 4), "height": round(L / N, 4), "segments": 8,
             "position": [0, round(L * tm, 4), 0], "color": color_at(tm)}
        m = mat_at(tm) if mat_at else None
        if m: p["material"] = m
        parts.append(p)
    parts.extend(extras)
    lines = [f"# {name}: {comment}", "# Generated shape: 20 segments from the hand end (y = 0) to the tip (y = 4).", "parts:"]
    for p in parts:
        lines.append("  - shape: " + p["shape"])
        for k, v in p.items():
            if k == "shape": continue
            if isinstance(v, str): v = f'"{v}"'
            lines.append(f"    {k}: {v}")
    open(f"assets/Models/{name}.yaml", "w").write("\n".join(lines) + "\n")

def ring(t, color, tube=0.022, r=None, material=None):
    d = {"shape": "torus", "radius": round((r or radius(t)) + 0.004, 4), "tube": tube, "segments": 10, "sides": 4,
         "position": [0, round(L * t, 4), 0], "color": color}
    if material: d["material"] = material
    return d
def ball(t, color, r=0.075, material=None):
    d = {"shape": "sphere", "radius": r, "segments": 8, "rings": 6, "position": [0, round(L * t, 4), 0], "color": color}
    if material: d["material"] = material
    return d
def grip(color):
    return [{"shape": "cylinder", "radius": 0.066, "height": 0.5, "segments": 8, "position": [0, 0.3, 0], "color": color}]

pole("Pole.Gold", "the first pole: plain gold with a dark leather grip.",
     lambda t: "#FFC93C", grip("#5A3A1A") + [ball(1.0, "#FFE27A", 0.06), ball(0.0, "#5A3A1A", 0.065)])
pole("Pole.Steel", "brushed steel with red tape bands (the bots carry this one).",
     lambda t: "#C9D3DD" if int(t * N) % 2 else "#B8C3CE",
     grip("#2A2E3D") + [ring(t, "#E8423A", 0.03) for t in (0.35, 0.6, 0.85)] + [ball(1.0, "#E8423A", 0.06)])
pole("Pole.Candy", "candy cane: red and white stripes, a white knob at the tip.",
     lambda t: "#F23B4C" if int(t * N) % 2 == 0 else "#FFFFFF", [ball(1.0, "#FFFFFF", 0.08), ball(0.0, "#F23B4C", 0.07)])
pole("Pole.Ocean", "deep blue shading to aqua, white rings, a white tip.",
     lambda t: mix("#1E5FD8", "#3FE0F0", t), [ring(t, "#FFFFFF", 0.025) for t in (0.25, 0.5, 0.75)] + [ball(1.0, "#FFFFFF", 0.07)]
     + grip("#123C8C"))
pole("Pole.Bamboo", "green bamboo with dark knots every half unit and a pale tip.",
     lambda t: mix("#8CCB4A", "#B7DE6A", t), [ring(k / 8, "#4E8A2A", 0.03) for k in range(1, 8)] + [ball(1.0, "#E4F2B0", 0.06)])
pole("Pole.Neon", "night black with glowing green stripes and a glowing tip.",
     lambda t: "#39FF88" if int(t * N) % 4 == 1 else "#1C1A33",
     [ball(1.0, "#7DFFB5", 0.085, "Reward")] + grip("#0E0D1C"), mat_at=lambda t: "Reward" if int(t * N) % 4 == 1 else None)
pole("Pole.Royal", "royal purple with gold bands, a gold grip and a crowned tip.",
     lambda t: "#6B2FB8", [ring(t, "#FFC928", 0.03, material="Reward") for t in (0.2, 0.45, 0.7)] + grip("#FFC928")
     + [ball(1.0, "#FFC928", 0.09, "Reward"), ring(0.975, "#FFC928", 0.035, 0.07, "Reward")])
pole("Pole.Fire", "fire: red at the hand, orange in the middle, a glowing yellow tip.",
     lambda t: mix("#E0201C", "#FF8A1E", t * 1.6) if t < 0.6 else mix("#FF8A1E", "#FFE03A", (t - 0.6) / 0.4),
     [ball(1.0, "#FFF07A", 0.09, "Reward")] + grip("#5A1410"), mat_at=lambda t: "Reward" if t > 0.75 else None)
bands = ["#FF3B3B", "#FF9A1F", "#FFE23A", "#3DD45C", "#2E9BFF", "#5A4BFF", "#C04BFF"]
pole("Pole.Rainbow", "seven bands of the rainbow from the hand to the tip, a white star tip.",
     lambda t: bands[min(6, int(t * 7))], [ball(1.0, "#FFFFFF", 0.075)] + grip("#2A2230"))
