#!/usr/bin/env python3
"""Writes the navigation mesh of one of the demo's play levels (the Yard,
levels:yard.n2, or the Hall, levels:hall.n2) in the text form ".cenm" to
standard output.

The walkable floor is the room's inside, x and z from -10 to 10, less the
footprints of what stands on it: walls, crates (the stacked ones as one box
round them), props and the ramp. Gates, barrels and characters are the AI's
own obstacles and stay off the list. The floor is cut into rectangles along
every footprint's sides (and at least every 2.5 m); each free rectangle
becomes two triangles, wound so that every border edge's normal (dz, -dx)
points into the walkable area.

    python3 tools/level_navmesh.py yard > data/demo/levels/yard.cenm
    python3 tools/level_navmesh.py hall > data/demo/levels/hall.cenm
"""
import sys

ROOM = (-10.0, 10.0, -10.0, 10.0)
# x0, x1, z0, z1
YARD = {
    "wall_mid": (-3.0, 3.0, -3.25, -2.75),
    "crate1": (-7.5, -6.5, -3.9, -2.9),
    "crate2": (-9.0, -8.0, -2.0, -1.0),  # falls to the floor where it starts
    "crate_a, crate_b": (-4.9, -3.5, -0.6, 0.8),
    "crate_hidden": (-0.5, 0.5, -6.5, -5.5),
    "barrel": (8.0, 9.0, 1.5, 2.5),  # rolls where it falls
    "barrel_a": (4.0, 5.0, -1.5, -0.5),
    "ramp": (-8.5, -5.5, -9.0, -5.0),
    "wall_alcove_w": (4.75, 5.25, -10.0, -4.0),
    "wall_alcove_n, gate1's east post": (7.95, 10.0, -4.5, -4.0),
    "console1": (8.95, 9.45, -3.65, -2.95),
}
HALL = {
    "pillar_w": (-4.25, -3.75, -3.0, 3.0),
    "pillar_e": (1.0, 7.0, 1.75, 2.25),
    "crate_1 .. crate_3": (-1.6, 0.7, -6.7, -5.5),
}
LEVELS = {"yard": YARD, "hall": HALL}
MAX_SPAN = 2.5


def cuts(low, high, sides):
    points = sorted({low, high} | {s for s in sides if low < s < high})
    out = [points[0]]
    for p in points[1:]:
        steps = int((p - out[-1]) / MAX_SPAN - 1e-9) + 1
        start = out[-1]
        out += [start + (p - start) * k / steps for k in range(1, steps + 1)]
    return out


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in LEVELS:
        sys.exit("usage: level_navmesh.py yard|hall")
    FOOTPRINTS = LEVELS[sys.argv[1]]
    xs = cuts(ROOM[0], ROOM[1], [v for f in FOOTPRINTS.values() for v in f[:2]])
    zs = cuts(ROOM[2], ROOM[3], [v for f in FOOTPRINTS.values() for v in f[2:]])

    def free(i, j):
        cx, cz = (xs[i] + xs[i + 1]) / 2, (zs[j] + zs[j + 1]) / 2
        return not any(x0 < cx < x1 and z0 < cz < z1 for x0, x1, z0, z1 in FOOTPRINTS.values())

    vertices, numbers = [], {}

    def vertex(i, j):
        if (i, j) not in numbers:
            numbers[(i, j)] = len(vertices)
            vertices.append((xs[i], zs[j]))
        return numbers[(i, j)]

    triangles, sides = [], {}
    for j in range(len(zs) - 1):
        for i in range(len(xs) - 1):
            if not free(i, j):
                continue
            a, b, c, d = vertex(i, j), vertex(i, j + 1), vertex(i + 1, j), vertex(i + 1, j + 1)
            for tri in ((a, b, c), (c, b, d)):
                t = len(triangles)
                triangles.append(tri)
                for k in range(3):
                    v0, v1 = tri[k], tri[(k + 1) % 3]
                    key = (min(v0, v1), max(v0, v1))
                    if key in sides:
                        sides[key][1] = t
                    else:
                        sides[key] = [t, 65535, v0, v1]

    lines = [str(len(vertices))]
    lines += ["%g 0 %g" % v for v in vertices]
    lines.append(str(len(triangles)))
    lines += ["%d %d %d" % t for t in triangles]
    lines.append(str(len(sides)))
    lines += ["%d %d %d %d" % tuple(s) for s in sides.values()]
    print("\n".join(lines))


if __name__ == "__main__":
    main()
