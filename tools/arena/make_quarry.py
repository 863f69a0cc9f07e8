#!/usr/bin/env python3
"""Writes the Quarry arena (assets/Arenas/TestArena.txt) in the arena text form.

The committed text file is the source of truth; this script is how it was first laid out, kept so the
map can be regenerated after larger edits:  python3 tools/arena/make_quarry.py > assets/Arenas/TestArena.txt
"""
import argparse
import math
import random
import sys


class CommandLine(argparse.ArgumentParser):
    """Refuses a wrong command line with one line on stderr and status 2 (argparse adds the usage)."""

    def error(self, message):
        self.exit(2, "%s: %s (see --help)\n" % (self.prog, message))


CommandLine(description="Prints the Quarry arena in the arena text form on stdout, e.g. "
            "python3 tools/arena/make_quarry.py > assets/Arenas/TestArena.txt").parse_args()

SX, SY, SZ = 48, 12, 48
GROUND = 3  # characters stand at y = 3 (top of the grass layer at y = 2)

LEGEND = [
    ('.', 'Air'), ('#', 'Stone'), ('g', 'Grass'), ('d', 'Dirt'), ('c', 'Cobblestone'), ('s', 'Sand'),
    ('v', 'Gravel'), ('p', 'Planks'), ('w', 'Wood'), ('l', 'Leaves'), ('b', 'Brick'), ('k', 'StoneBrick'),
    ('~', 'Water'), ('x', 'Crate'), ('r', 'RedFlower'), ('y', 'YellowFlower'), ('t', 'TallGrass'),
    ('D', 'DarkStone'),
]
SOLID = set('#gdcsvpwbkxD')
PLANTS = set('ryt')

grid = [[['.' for _ in range(SX)] for _ in range(SZ)] for _ in range(SY)]


def put(x, y, z, c):
    if 0 <= x < SX and 0 <= y < SY and 0 <= z < SZ:
        grid[y][z][x] = c


def box(x0, y0, z0, x1, y1, z1, c):
    """Fills the cells x0..x1, y0..y1, z0..z1 (inclusive)."""
    for y in range(y0, y1 + 1):
        for z in range(z0, z1 + 1):
            for x in range(x0, x1 + 1):
                put(x, y, z, c)


# Ground: bedrock, dirt, grass.
box(0, 0, 0, SX - 1, 0, SZ - 1, 'D')
box(0, 1, 0, SX - 1, 1, SZ - 1, 'd')
box(0, 2, 0, SX - 1, 2, SZ - 1, 'g')

# Outer walls, five blocks high, with a stone-brick cap.
for y in range(GROUND, GROUND + 5):
    c = 'k' if y == GROUND + 4 else 'c'
    box(0, y, 0, SX - 1, y, 0, c)
    box(0, y, SZ - 1, SX - 1, y, SZ - 1, c)
    box(0, y, 0, 0, y, SZ - 1, c)
    box(SX - 1, y, 0, SX - 1, y, SZ - 1, c)

# Team bases: gravel yards behind a low brick parapet with a gap in the middle.
box(2, 2, 2, 17, 2, 9, 'v')
box(30, 2, 38, 45, 2, 45, 'v')
for x in range(2, 18):
    if x not in (9, 10):
        put(x, GROUND, 10, 'b')
for x in range(30, 46):
    if x not in (37, 38):
        put(x, GROUND, 37, 'b')

# Raised walkway across the middle (top cells at y = 6, walking height 7), on four pillars,
# with a ramp of one-block steps at each end.
WALK_Y = 6
box(14, WALK_Y, 23, 33, WALK_Y, 24, 'p')
for px in (14, 20, 27, 33):
    box(px, GROUND, 23, px, WALK_Y - 1, 24, 'w')
for i in range(4):  # west ramp rises eastwards to x = 13, east ramp rises westwards to x = 34
    box(10 + i, GROUND, 23, 10 + i, GROUND + i, 24, 'c')
    box(37 - i, GROUND, 23, 37 - i, GROUND + i, 24, 'c')

# Two platforms, three blocks high (walking height 6), each with a ramp of steps.
PLAT_Y = 5
box(36, GROUND, 8, 43, PLAT_Y, 15, '#')
box(36, PLAT_Y, 8, 43, PLAT_Y, 15, 'k')
for i in range(3):  # ramp on the platform's west side, rising eastwards
    box(33 + i, GROUND, 11, 33 + i, GROUND + i, 12, 'c')
box(4, GROUND, 32, 11, PLAT_Y, 39, '#')
box(4, PLAT_Y, 32, 11, PLAT_Y, 39, 'k')
for i in range(3):  # ramp on the platform's east side, rising westwards
    box(14 - i, GROUND, 35, 14 - i, GROUND + i, 36, 'c')

# Pillars for cover, two by two, four high, and crates.
for (px, pz) in ((20, 15), (27, 15), (20, 31), (27, 31), (16, 40), (31, 7)):
    box(px, GROUND, pz, px + 1, GROUND + 3, pz + 1, 'k')
for (cx, cz, h) in ((24, 12, 1), (23, 35, 1), (40, 28, 2), (7, 17, 2), (44, 20, 1), (3, 28, 1)):
    box(cx, GROUND, cz, cx, GROUND + h - 1, cz, 'x')

# The pool: two blocks of water sunk into the ground, with a sand rim.
POOL = (30, 27, 36, 33)  # x0, z0, x1, z1 of the water
box(POOL[0] - 1, 2, POOL[1] - 1, POOL[2] + 1, 2, POOL[3] + 1, 's')
box(POOL[0], 1, POOL[1], POOL[2], 2, POOL[3], '~')

# Trees: a wood trunk with a crown of leaves.
def tree(x, z, height=4):
    for y in range(GROUND, GROUND + height):
        put(x, y, z, 'w')
    top = GROUND + height
    for dy, r in ((-1, 2), (0, 2), (1, 1)):
        for dz in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if abs(dx) == r and abs(dz) == r and r == 2:
                    continue
                y = top + dy
                if grid[y][z + dz][x + dx] == '.':
                    put(x + dx, y, z + dz, 'l')
    put(x, top + 2, z, 'l')


for (tx, tz) in ((42, 33), (5, 44 - 2), (24, 44), (5, 22 - 2)):
    tree(tx, tz)

# Flowers and grass tufts on free grass.
rng = random.Random(7)
placed = 0
while placed < 60:
    x, z = rng.randrange(1, SX - 1), rng.randrange(1, SZ - 1)
    if grid[2][z][x] == 'g' and grid[GROUND][z][x] == '.' and grid[GROUND + 1][z][x] == '.':
        put(x, GROUND, z, rng.choice('tttry'))
        placed += 1


# --- placed objects ---------------------------------------------------------------------------

def solid(x, y, z):
    if not (0 <= x < SX and 0 <= y < SY and 0 <= z < SZ):
        return False
    return grid[y][z][x] in SOLID


def surface(x, z, below):
    """Height of the top of the highest solid block in column (x, z) under height `below`."""
    for y in range(min(int(math.floor(below)), SY - 1), -1, -1):
        if solid(x, y, z):
            return y + 1
    return 0


def water(x, y, z):
    return 0 <= y < SY and grid[y][z][x] == '~'


SPAWNS = [('Blue', 5, 4, 3, 3), ('Blue', 9.5, 4, 3, 3), ('Blue', 14, 4, 3, 3), ('Blue', 9.5, 7.5, 6, 2),
          ('Red', 34, 44, 3, 3), ('Red', 38.5, 44, 3, 3), ('Red', 43, 44, 3, 3), ('Red', 38.5, 40.5, 6, 2),
          ('None', 24, 19, 4, 4), ('None', 17, 27.5, 3, 3)]
PICKUPS = [('HEALTH', 24, WALK_Y + 1, 23.5, 20), ('ARMOR', 40, PLAT_Y + 1, 12, 30), ('ARMOR', 8, PLAT_Y + 1, 36, 30),
           ('AMMO', 12, GROUND, 13, 15), ('AMMO', 36, GROUND, 34, 15), ('HEALTH', 26, GROUND, 38, 20),
           ('HEALTH', 22, GROUND, 8, 20), ('AMMO', 43.5, GROUND, 22.5, 15)]

WAYPOINTS = []  # (x, z, walking height)
for x in (4.5, 12.5, 20.5, 28.5, 36.5, 43.5):
    for z in (4.5, 12.5, 18.5, 29.5, 36.5, 43.5):
        WAYPOINTS.append((x, z, None))
WAYPOINTS += [(8.5, 23.5, None), (39.5, 23.5, None), (16.5, 23.5, WALK_Y + 1), (24.5, 23.5, WALK_Y + 1),
              (31.5, 23.5, WALK_Y + 1), (39.5, 11.5, PLAT_Y + 1), (41.5, 14.5, PLAT_Y + 1),
              (7.5, 35.5, PLAT_Y + 1), (6.5, 33.5, PLAT_Y + 1), (17.5, 35.5, None), (31.5, 11.5, None),
              (24.5, 27.5, None), (24.5, 20.5, None)]

points = []
for (x, z, h) in WAYPOINTS:
    ix, iz = int(x), int(z)
    top = surface(ix, iz, SY) if h is None else h
    if h is None and top != GROUND:
        continue  # something stands there
    if solid(ix, top, iz) or solid(ix, top + 1, iz) or water(ix, top - 1, iz):
        continue
    points.append((x, top + 0.5, z))


def walkable(a, b):
    """A bot can walk from a to b in a straight line: one-block steps up, drops of up to four,
    two free cells above the ground all the way, no water."""
    dist = math.hypot(b[0] - a[0], b[2] - a[2])
    steps = max(2, int(dist / 0.2))
    prev = None
    for i in range(steps + 1):
        t = i / steps
        x, z = a[0] + (b[0] - a[0]) * t, a[2] + (b[2] - a[2]) * t
        ref = a[1] + (b[1] - a[1]) * t + 1.0
        ix, iz = int(math.floor(x)), int(math.floor(z))
        h = surface(ix, iz, ref)
        if water(ix, h, iz) or water(ix, h - 1, iz) or solid(ix, h, iz) or solid(ix, h + 1, iz):
            return False
        if prev is not None and (h - prev > 1 or prev - h > 4):
            return False
        prev = h
    return abs(prev - (b[1] - 0.5)) < 1e-6


links = []
for i, a in enumerate(points):
    near = sorted((math.dist(a, b), j) for j, b in enumerate(points) if j != i)
    mine = [j for d, j in near if d <= 11.5 and walkable(a, points[j])][:6]
    links.append(mine)

# Every waypoint must reach every other one.
for start in range(len(points)):
    seen, todo = {start}, [start]
    while todo:
        for j in links[todo.pop()]:
            if j not in seen:
                seen.add(j)
                todo.append(j)
    if len(seen) != len(points):
        sys.exit(f"waypoint {start} reaches only {len(seen)} of {len(points)}")

out = []
out.append('// Quarry: a walled quarry floor with two team yards, a raised walkway, two platforms,')
out.append('// a pool and a few trees. Grid rows run along z (first row z = 0), columns along x.')
out.append('arena Quarry')
out.append(f'size {SX} {SY} {SZ}')
out.append('')
out.append('legend')
for c, title in LEGEND:
    out.append(f'{c} {title}')
out.append('end')
for y in range(SY):
    if all(c == '.' for row in grid[y] for c in row):
        continue
    out.append('')
    out.append(f'layer {y}')
    for z in range(SZ):
        out.append(''.join(grid[y][z]))
    out.append('end')


def num(v):
    return f'{v:g}'


out.append('')
out.append('// Spawn areas: team, centre on the ground, size along x and z.')
for team, x, z, w, d in SPAWNS:
    out.append(f'spawn {team} {num(x)} {GROUND} {num(z)} {num(w)} {num(d)}')
out.append('')
out.append('// Pick-ups: kind, position, respawn seconds.')
for kind, x, y, z, t in PICKUPS:
    out.append(f'pickup {kind} {num(x)} {num(y)} {num(z)} {num(t)}')
out.append('')
out.append('// Bot waypoints: id, position, then the waypoints a bot can walk to from there.')
for i, p in enumerate(points):
    out.append(f'waypoint {i + 1} {num(p[0])} {num(p[1])} {num(p[2])} -> ' + ' '.join(str(j + 1) for j in links[i]))
out.append('')
out.append('// Falling off the world kills; the pool splashes.')
out.append('deathzone -16 -12 -16 64 -3 64')
out.append(f'waterzone {POOL[0]} 1 {POOL[1]} {POOL[2] + 1} 2.9 {POOL[3] + 1}')
out.append('')
out.append(f'camera 24 30 -14 look 24 2 24')
print('\n'.join(out))
