#!/usr/bin/python3
"""numpy re-implementations of the image effects and the monochrome
conversion, written from their descriptions, checked against the results of
the engine. Each manifest line is "<op> <arguments...> <source> <result>";
the arguments are key=value pairs. Prints every mismatch, exits 1 on any."""
import math
import struct
import sys

import numpy as np


def read_bmp(path):
    b = open(path, "rb").read()
    off, = struct.unpack_from("<I", b, 10)
    w, h, _, bits = struct.unpack_from("<iiHH", b, 18)
    used, = struct.unpack_from("<I", b, 46)
    stride = (bits * w + 31) // 32 * 4
    rows = np.frombuffer(b, np.uint8, stride * h, off).reshape(h, stride)
    table = np.frombuffer(b, np.uint8, off - 54, 54).reshape(-1, 4) if off > 54 else None
    return bits, w, h, rows, table


def pixels24(path):
    bits, w, h, rows, _ = read_bmp(path)
    assert bits == 24, path
    return rows[:, : 3 * w].reshape(h, w, 3).astype(np.int64)  # B, G, R; stored rows


def mono_bits(path):
    bits, w, h, rows, table = read_bmp(path)
    if bits == 32:
        px = rows.reshape(h, w, 4)
        return (px[:, :, 0] == 255).astype(np.int64), table
    assert bits == 1, path
    return np.unpackbits(rows, axis=1)[:, :w].astype(np.int64), table


def grey_effect(p):
    y = (p[..., 0] * 114478 + p[..., 1] * 586611 + p[..., 2] * 298912) // 1000000
    return np.stack([y, y, y], -1)


def effect(p, e):
    if e == 36213:
        return grey_effect(p)
    if e == 36214:
        y = grey_effect(p)[..., 0]
        return np.stack([y * 145 // 255, y * 200 // 255, y * 240 // 255], -1)
    if e == 36215:
        return 255 - p
    return p


def contrast(p, c):
    x = np.where(p == 0, 10, p).astype(np.float64)
    hi = (256.0 - 128.0 * np.power((256.0 - x) * 0.0078125, c)).astype(np.int64)
    lo = (128.0 * np.power(x * 0.0078125, c)).astype(np.int64)
    return np.minimum(np.where(x >= 129, hi, lo), 255)


def image_effect(p, e, brightness, c):
    p = effect(p, e)
    if c != 1.0:
        p = contrast(p, c)
    return np.clip(p + brightness, 0, 255)


PRESETS = [(127, 1, 1, 60), (159, 1, 1, 60), (191, 1, 1, 60), (127, 5, 5, 40), (159, 5, 5, 40),
           (191, 5, 5, 40), (127, 10, 10, 20), (159, 10, 10, 20), (191, 10, 10, 20)]
CAL = [int(v) for v in """48 54 61 100 107 130 137 144 147 151 154 157 160 162 164 165 167 169 171 172 174 176
176 177 178 179 180 181 182 183 183 184 185 186 187 188 189 189 190 191 192 192 193 194 194 195 195 196 196 197
198 198 199 199 200 200 201 202 202 203 203 204 204 205 206 206 207 207 208 208 209 209 209 210 210 210 211 211
211 212 212 213 213 213 214 214 214 215 215 215 216 216 216 217 217 218 218 218 219 219 219 220 220 220 221 221
222 222 222 223 223 223 224 224 224 224 225 225 225 225 226 226 226 226 227 227 227 228 228 228 228 229 229 229
229 230 230 230 230 231 231 231 231 232 232 232 232 233 233 233 233 234 234 234 234 235 235 235 235 236 236 236
236 237 237 237 237 238 238 238 239 239 239 239 240 240 240 240 240 241 241 241 241 241 241 242 242 242 242 242
243 243 243 243 243 244 244 244 244 244 245 245 245 245 245 246 246 246 246 246 247 247 247 247 247 248 248 248
248 248 249 249 249 249 249 250 250 250 250 250 251 251 251 251 251 252 252 252 252 252 253 253 253 253 253 254
254 254 254 254 255 255 255 255 255 255""".split()]


def hgrey(p):
    return ((p[..., 2] * 0.3 + p[..., 1] * 0.59) + p[..., 0] * 0.11).astype(np.int64)


def hokutosei(p, preset, sharpen=0, weight=32, mid_type=1):
    mid, high, low, curve = PRESETS[preset]
    h, w, _ = p.shape
    r0, E = int(25 * h / 100.0), int(50 * h / 100.0)
    c0, H = int(w * 25 / 100.0), int(50 * w / 100.0)
    count = np.bincount(p[r0:r0 + E, c0:c0 + H].ravel(), minlength=256)
    N = H * E * 3
    U = int(high * N / 100.0)
    u = 255
    if U >= 1:
        s, k = 0, 255
        while k >= 0:
            s += count[k]
            if s >= U:
                break
            k -= 1
        u = max(k, 0) - 1
    L = int(low * N / 100.0)
    l = 0
    if L > 0:
        s, k = 0, 0
        while k <= 255:
            s += count[k]
            if s >= L:
                break
            k += 1
        l = min(k, 255) + 1
    if not (u >= 1 and l <= 254 and u - 1 > l + 1):
        return p
    if mid_type == 0:
        m = int(np.argmax(count[:255])) if count[:255].any() else 0
    elif mid_type == 1:
        s = 0.0
        for k in range(255):
            s += k * (count[k] / N)
        m = int(s)
    elif mid_type == 2:
        c = np.cumsum(count[:255])
        idx = np.nonzero(c >= N // 2)[0]
        m = int(idx[0]) if len(idx) else 255
    else:
        m = (u - l - 2) // 2
    if m == 0:
        return p
    T = np.zeros(256, np.int64)
    for k in range(256):
        if k <= l:
            v = 0
        elif k >= u:
            v = 255
        elif k < m:
            v = mid * ((k - l - 1) / (m - l - 1))
        else:
            v = mid + (255 - mid) * (0.0 if k == m else (k - m) / (u - 1 - m))
        T[k] = min(max(int(v), 0), 255)
    out = T[p]
    if sharpen:
        flat = out.reshape(h, 3 * w)
        q = np.zeros((h + 4) * (3 * w + 12), np.int64)
        for y in range(h):
            q[(y + 2) * 3 * w + 6:(y + 2) * 3 * w + 6 + 3 * w] = flat[y]
        res = np.zeros_like(flat)
        for y in range(h):
            for x in range(3 * w):
                c = (y + 2) * 3 * w + 6 + x
                border = 0
                for dy in range(-2, 3):
                    for dx in range(-2, 3):
                        if abs(dy) == 2 or abs(dx) == 2:
                            border += q[c + dy * 3 * w + dx * 3]
                v = int((weight * q[c] - border) / (weight - 16))
                res[y, x] = min(max(v, 0), 255)
        out = res.reshape(h, w, 3)
    tone = np.array(CAL if curve not in (20, 40, 60, 80) else [min(i + curve, 255) for i in range(256)])
    out = tone[out]
    g = hgrey(out)
    return np.stack([g, g, g], -1)


MATRIX = [[[8, 136, 40, 168], [200, 72, 232, 104], [56, 184, 24, 152], [248, 120, 216, 88]],
          [[184, 72, 104, 152], [200, 8, 40, 232], [120, 136, 168, 88], [56, 248, 216, 24]],
          [[8, 40, 136, 232], [104, 72, 168, 200], [152, 248, 24, 56], [184, 216, 120, 88]]]


def grey(p, wr=30, wg=59, wb=11, gamma=100):
    g = (p[..., 0] * wb + p[..., 1] * wg + p[..., 2] * wr) // (wr + wg + wb)
    if gamma != 100:
        t = np.array([0] + [int(math.pow(i / 255.0, gamma / 100.0) * 255.0) for i in range(1, 256)])
        g = t[g % 256]
    return g


def laplacian(g):
    h, w = g.shape
    gp = np.pad(g, 1)
    n = np.full(g.shape, 4)
    n[0, :] -= 1
    n[-1, :] -= 1
    n[:, 0] -= 1
    n[:, -1] -= 1
    s = gp[:-2, 1:-1] + gp[2:, 1:-1] + gp[1:-1, :-2] + gp[1:-1, 2:]
    return (n + 1) * g - s


def jjn(g):
    h, w = g.shape
    A, B, C = [0.0] * (w + 4), [0.0] * (w + 4), [0.0] * (w + 4)
    w1, w3, w5, w7 = 0.020833333333333332, 0.0625, 0.10416666666666667, 0.14583333333333334
    out = np.zeros(g.shape, np.int64)
    for i in range(h):
        C[2] = 0.0
        for j in range(w):
            s = (A[j] * w1 + A[j + 1] * w3 + A[j + 2] * w5 + A[j + 3] * w3 + A[j + 4] * w1 + B[j] * w3 +
                 B[j + 1] * w5 + B[j + 2] * w7 + B[j + 3] * w5 + B[j + 4] * w3 + C[j] * w5 + C[j + 1] * w7)
            E = g[i, j] + s
            if E >= 128:
                out[i, j] = 1
                E -= 255
            e = E * 0.5
            C[j + 2] = C[j + 2] + e
            C[j + 3] = e
        A, B, C = B, C, A
    return out


def mono(p, kind, dither=1, edge=0, threshold=128, gamma=100, wr=30, wg=59, wb=11):
    g = grey(p, wr, wg, wb, gamma)
    h, w = g.shape
    M = np.array(MATRIX[dither])[np.arange(h)[:, None] % 4, np.arange(w)[None, :] % 4]
    if kind == 0 and edge:
        return (np.clip(laplacian(g), 0, 255) > M).astype(np.int64)
    if kind == 0:
        return (g > M).astype(np.int64)
    if kind == 1:
        return jjn(g)
    if kind == 2:
        return (laplacian(g) >= 0).astype(np.int64)
    return (g > threshold).astype(np.int64)


bad = 0
for line in open(sys.argv[1]):
    parts = line.split()
    op, src, res = parts[0], parts[-2], parts[-1]
    a = {k: float(v) if "." in v else int(v) for k, v in (x.split("=") for x in parts[1:-2])}
    p = pixels24(src)
    tolerance = 0
    if op == "effect":
        want, got = effect(p, a["e"]), pixels24(res)
    elif op == "image_effect":
        want, got = image_effect(p, a["e"], a["b"], a["c"]), pixels24(res)
        tolerance = 1
    elif op == "hokutosei":
        want = hokutosei(p, a["preset"], a.get("sharpen", 0), a.get("weight", 32), a.get("type", 1))
        got = pixels24(res)
        tolerance = 1
    elif op == "mono":
        want = mono(p, a["kind"], a.get("dither", 1), a.get("edge", 0), a.get("threshold", 128),
                    a.get("gamma", 100), a.get("wr", 30), a.get("wg", 59), a.get("wb", 11))
        got, table = mono_bits(res)
        if op == "mono" and a["kind"] == 1:
            mean_in = grey(p).mean() / 255.0
            if abs(got.mean() - mean_in) > 0.01:
                bad += 1
                print(f"{line.strip()}: light share {got.mean():.4f} against grey {mean_in:.4f}")
    else:
        raise SystemExit("unknown op " + op)
    diff = np.abs(want - got)
    if want.shape != got.shape or diff.max() > tolerance:
        bad += 1
        where = np.argwhere(diff > tolerance)[:3].tolist() if want.shape == got.shape else "shape"
        print(f"{line.strip()}: {int((diff > tolerance).sum())} differ, first at {where}")
sys.exit(1 if bad else 0)
