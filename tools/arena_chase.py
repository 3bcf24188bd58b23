"""The arena's navigation and its corner, for make_arena_level.py.

"ArenaNavMesh" is a multi-tile navigation mesh over the arena's floor:
2 x 2 tiles of 64 cells of 0.3 m, x and z within 19.2 m of the centre, y
from -1 to 4 m; TarnCook bakes its tiles from the floor, the ring and the
corner (walkable ground of the game's physics flags), as it bakes the first
play level's. The enemies' go-to steering walks its paths.

"ArenaCorner" is two stone walls 3 m high and 0.4 m thick meeting at a
right angle east of the Grunts' spawner (Meshes/ArenaCorner.meshsrc,
.colsrc): one along z at x = 6 from z = -0.2 to 6.2, one along x at z = 6
from x = 6.2 to 11.2. A hero in the corner's crook is reached from the
spawner only around the walls' southern end.

Each object is found again by the marker comment before its block.
"""

NAV_NAME = "ArenaNavMesh"
NAV_HALF, NAV_BOTTOM, NAV_TOP = 19.2, -1.0, 4.0
# The walls: centre (x, z) and size (x, z), 3 m high, standing on the floor.
WALL_HEIGHT = 3.0
WALLS = [((6.0, 3.0), (0.4, 6.4)), ((8.7, 6.0), (5.0, 0.4))]


def meshes():
    blocks = []
    for (x, z), (sx, sz) in WALLS:
        blocks += ["shape box %g %g %g" % (sx, WALL_HEIGHT, sz), "at %g %g %g" % (x, WALL_HEIGHT / 2, z)]
    mesh = ["# The arena's corner: two stone walls %g m high meeting at a right angle east" % WALL_HEIGHT,
            "# of the Grunts' spawner; written by tools/arena_chase.py."]
    for k in range(0, len(blocks), 2):
        mesh += blocks[k:k + 2] + ["material Materials/Stone.mat.ot"]
    collision = ["# The arena corner's collision: the walls of ArenaCorner.meshsrc."] + blocks
    return {"ArenaCorner.meshsrc": mesh, "ArenaCorner.colsrc": collision}


def place_chase(lines, table, road):
    """Writes the corner and the navigation mesh."""
    geometry = road.class_of(lines, table, "oCGoCptGeometry")
    collision = road.class_of(lines, table, "oCGoCptStaticShapeList")
    block = road.course_block("ArenaCorner", (0.0, 0.0, 0.0), 0.0, "ArenaCorner", road.SURFACE_STONE, geometry, collision)
    road.place_object(lines, table, "The arena's corner: two walls east of the spawner.", "oCStaticColMeshGO", lambda index: block, True)
    classes = {key: road.class_index(lines, table, text) for key, text in road.NAV_CLASSES.items()}
    mesh = road.place_object(lines, table, "The arena navigation mesh's tiles.", "oCDetourNavMeshByTiles",
                             lambda index: road.mesh_block(index, classes, NAV_HALF, NAV_BOTTOM, NAV_TOP)[2:-1], False)
    multi = road.multi_block(0, mesh, classes)
    body = [line if line != "s|(null)=" + road.NAV_NAME else "s|(null)=" + NAV_NAME for line in multi[3:-1]]
    road.place_object(lines, table, "The navigation mesh the arena's enemies walk on: TarnCook bakes its tiles.",
                      "oCBasicDetourMultiTileNavMeshGo", lambda index: body, True)
