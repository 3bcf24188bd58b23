"""The first play level's two training posts, for make_road_level.py.

    TrainingPost1, TrainingPost2
        posts on the courtyard's west side, by the stranger and the elder
        (the first between their talk zones' east ends, the second west of
        them), in sight of the spawn and at least 2 m off every way the
        heroes walk from it (north to the gate, south to the road, west to
        the stranger) and off the courtyard's crates and glass pane; a hero
        running west across the courtyard north of the spawn meets the
        first. Each is a game hittable counting as an enemy, so the
        heroes' blows land on it and give them combo; its node is flagged an
        enemy, so the heroes' focus and auto-snap find it; its box stops the
        characters. It holds no hit points and no physics: it never dies and
        never moves.

    TrainingPost1Solid, TrainingPost2Solid
        a static collision box of each post's size at its place, with no
        look of its own: the navigation bake reads the level's static
        collision, so the posts are holes in the mesh and paths go round.

Each object is found again by the marker comment before its block.
"""

import arena_pickups
import enemy_templates
import road_arena_gate
import road_pursuer

POSTS = [("TrainingPost1", (-2.5, 0.0, 3.4)), ("TrainingPost2", (-6.3, 0.0, 3.0))]
# [m] the half size of a post's box: its padded block and stake, 2 m high.
POST_HALF = (0.3, 1.0, 0.3)
MESH = "TrainingPost"
# The wood surface's user-flag bit (bit 8 + kind 7), the timber's.
SURFACE_WOOD = 1 << (8 + 7)

CLASSES = dict(road_arena_gate.CLASSES)
CLASSES.update({
    "value": road_pursuer.CLASSES["value"],
    "union": road_pursuer.CLASSES["union"],
    "look": enemy_templates.CLASSES["look"],
    "gpn": enemy_templates.CLASSES["gpn"],
    "hittable_base": enemy_templates.CLASSES["hittable_base"],
    "hittable": enemy_templates.CLASSES["hittable"],
    "volume": "oCEntityCpntCollisionVolumeSettings[262190939](1.13)<[207651625]",
})


def solid_block(post, at, course_block, geometry, collision):
    """The post's box as static collision: course_block's object with the
    post's collision mesh and no mesh drawn (the entity draws the post)."""
    block = course_block(post + "Solid", at, 0.0, MESH, SURFACE_WOOD,
                         geometry, collision)
    drawn = block.index("s|(null)=%s.meshsrc" % MESH)
    block[drawn - 1:drawn + 1] = ["s|(null)=", "s|(null)="]
    return block


def place_posts(lines, table, class_index, place_object, object_head, float_text, course_block, class_of):
    # The quarry's writers import the road's script: taken here, not at load.
    import quarry_movers
    c = {key: class_index(lines, table, text) for key, text in CLASSES.items()}
    w = enemy_templates.Writer(c, float_text)
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    put = lambda marker, key, block: place_object(lines, table, marker, name(key), lambda index: block, False)
    for post, at in POSTS:
        own = [put("The look of %s." % post, "look", w.head("Look", True) + arena_pickups.look(w, MESH)),
               put("The box of %s, which the blows touch." % post, "volume",
                   w.head("Volume", True) + quarry_movers.box_volume(w, c, POST_HALF)),
               put("The game hittable of %s: an enemy to the blows, no hit points." % post, "hittable",
                   w.head("Body", True) + quarry_movers.hittable(w)),
               put("The node of %s, flagged an enemy for the heroes' focus." % post, "gpn",
                   w.head("Node", True) + w.gpn(road_pursuer.ENEMY_FLAG))]
        place_object(lines, table, "The training post %s on the courtyard's west side." % post, name("spawner"),
                     lambda index, p=post, a=at, o=own: road_arena_gate.spawner_block(c, object_head, float_text, p, a, o), True)
    geometry = class_of(lines, table, "oCGoCptGeometry")
    collision = class_of(lines, table, "oCGoCptStaticShapeList")
    for post, at in POSTS:
        place_object(lines, table, "The solid box of %s, which the navigation bake reads." % post, "oCStaticColMeshGO",
                     lambda index, b=solid_block(post, at, course_block, geometry, collision): b, True)
