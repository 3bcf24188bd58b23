"""The quarry approach's hazards, placed by tools/make_quarry_level.py:

    QuarryCrateSettings  the crate template: a 1 m crate's look and box,
                         breaking (despawned) on "OBJECT_DESTROYED" or
                         "OBJECT_DESTROYED_BY_MAGNETIC"
    QuarryCrateStack     a stack of three such crates on the approach's west
                         side, 14 m north of the entrance: its spawner makes
                         them, the stack piles them (a quarter turn each,
                         within 0.1 rad) and a blow breaks the crate at its
                         height, the ones above falling into its place; its
                         node, flagged an enemy, is what the heroes' blow
                         finds
    QuarryTent           a Grunt tent on the approach's east side, its door
                         towards the path: 10 hit points, two Grunts
                         ("enemies:GruntSettings") 3 s after the start and
                         again 3 s after each death, at most two alive at
                         once; they appear on its door's threshold and step
                         out (stunned once the tent is down, but on Hard),
                         then go on as enemies do
    QuarryIcicle1, 2     icicles 4 m over the approach's path, 3 m past the
                         entrance: a hero within 1.5 m of one drops it; it
                         falls at 4 m/s to the ground its ground calculator
                         measures each frame below it, shatters, grows back
                         1 s later and is armed 1 s after that; falling,
                         its spike takes 2 hit points off a hero it
                         touches and shatters on him (the icicle is gone
                         until it grows back); either shatter throws a
                         spray of ice where it broke (QuarryIcicleShatter)
                         and plays "event:/sfx/icicle_shatter" there
    QuarryIcicleShatter  the shatter's effect: 40 pale blue shards flung up
                         and out from the break, fading within 0.8 s
    QuarryWind           a wind 3 m deep across the approach, 10.5 m past
                         the entrance, blowing south at 2 m/s (a ghost box
                         8 m wide, 3 m high); the wall stub on its north
                         face by the east cliff (QuarryHazardRocks) shelters
                         a lane in its lee
    QuarryGeyser         a geyser column by the ledge, on the approach's
                         east side 3 m before the yard: its ghost column
                         (2.5 m high) lifts hero 1 (and hero 2) at up to
                         5 m/s, accelerating 8 m/s each second, onto
    QuarryHazardRocks    the ledge (1.5 m high against the east cliff) and
                         the wind's wall stub (Meshes/QuarryHazardRocks.*)
    QuarrySun            the level's sun as a spawned directional light
                         (the sun copied from the first play level keeps
                         its lens flare, its own light switched off): its
                         direction, colour and intensity, deferred
    QuarryCanopy         a canopy light over the crate stack, lighting only
                         its 4 m box, turned and coloured as QuarrySun

Values as the level stores them; called through place_yard(lines, table,
helpers)."""

import arena_logic
import enemy_templates
import make_arena_level as arena
import make_road_level as road
import quarry_movers
import road_gate_cinematic
import road_pursuer

CLASSES = {
    "hittable_base": enemy_templates.CLASSES["hittable_base"],
    "hittable": enemy_templates.CLASSES["hittable"],
    "volume": quarry_movers.CLASSES["volume"],
    "crate_stack": "oCK7EntityCpntCrateStackSettings[293554338](1.2)<[274195053]",
    "gpn": road_pursuer.CLASSES["gpn"],
    "enemy_spawner": "oCK7EntityCpntEnemySpawnerSettings[273923000](1.14)<[207651625]",
    "listener": "oCEntityCpntNamedEventListenerSettings[278935827](1.1)<[207651625]",
    "despawn": "oCEntityCpntDespawnSettings[265043361](1.0)<[207651625]",
    "tent": "oCK7EntityCpntTentControllerSettings[280847802](1.5)<[274195053]",
    "hp": enemy_templates.CLASSES["hp"],
    "timer": enemy_templates.CLASSES["timer"],
    "icicle": "oCK7EntityCpntIcicleControllerSettings[289746822](1.2)<[274195053]",
    "attack": "oCEntityCpntCollisionAttackSettings[282644606](1.3)<[207651625]",
    "k7damage": enemy_templates.CLASSES["k7damage"],
    "state": enemy_templates.CLASSES["state"],
    "ground": "oCK7EntityCpntGroundCalculatorSettings[289727385](1.1)<[207651625]",
    "geyser": "oCK7EntityCpntGeyserControllerSettings[289818201](1.4)<[207651625]",
    "wind": "oCK7EntityCpntWindControllerSettings[290253482](1.3)<[207651625]",
    "detector": quarry_movers.CLASSES["detector"],
    "around": quarry_movers.CLASSES["around"],
    "common": quarry_movers.CLASSES["common"],
    "filter": quarry_movers.CLASSES["filter"],
    "traverser_base": quarry_movers.CLASSES["traverser_base"],
    "light_base": "oIEntityCpntLightSettings[280596504](1.5)<[207651625]",
    "directional": "oCEntityCpntDirectionalLightSettings[280659815](1.11)<[280596504]",
    "canopy": "oCK7EntityCpntCanopyLightSettings[288612737](1.0)<[280659815]",
    "fx": "oCEntityCpntFxSettings[214760590](1.2)<[207651625]",
    "fx_setup": "oCEntityCpntFxSetup[214760588](1.2)<[1941868]",
    "sound": "oCEntityCpntFModEventSettings[289663544](1.4)<[207651625]",
    "event": "oCFModDataDrivenEvent[8860](1.2)<[8810]",
    "vfx_settings": "oCScheduledVfxSettings[5413163](1.2)<[1941868]",
    "cinematic": "oCCinematic[20520020](1.2)<[1941868]",
    "vfx_control": "oCVfxControlCineBloc[127740852](1.1)<[20520189]",
    "vfx_list": "oCVisualEffectSettings[136134221](1.0)<[79610629]",
    "particle": "oCVisualEffectParticleSetting[136134406](1.0)<[136134186]",
    "effect": "oC3dParticleEffectSetting[81621757](1.6)<[79609644]",
    "modifiers": "oCParticleModifiersSettings[79443520](1.0)<[79610629]",
    "emitters": "oCParticleEmittersSettings[79479851](1.0)<[79610629]",
    "renderers": "oCParticleRenderersSettings[79644586](1.0)<[79610629]",
    "emitter": "oC3dParticleEmitterSettings[282566515](1.1)<[79480026]",
    "colour": "oCColorValueCompute[283161140](1.0)<[283169428]",
    "billboard": "oI3dBillboardParticleRendererSettings[79647733](1.2)<[79644801]",
    "alpha_ramp": "oC3dParticleEffectorAlphaRampSettings[156240222](1.3)<[79442090]",
}
CRATE_TEMPLATE = "QuarryCrateSettings"
# The template's own place: out of the way, under the approach's floor.
TEMPLATE_AT = (0.0, -10.0, -30.0)
CRATE_SIZE = 1.0
STACK_NAME, STACK_AT, STACK_COUNT = "QuarryCrateStack", (-2.5, 0.0, -6.0), 3
EVENTS = ("OBJECT_DESTROYED", "OBJECT_DESTROYED_BY_MAGNETIC")
# The tent, turned a quarter so that its door (local +Z) faces west.
TENT_NAME, TENT_AT, TENT_ROTATION = "QuarryTent", (2.8, 0.0, -11.0), (0.0, -0.707106769, 0.0, 0.707106769)
TENT_HALF, TENT_HIT_POINTS, TENT_CAP, TENT_GRUNTS, TENT_DELAY = (1.2, 0.8, 1.2), 10.0, 2, 2, 3.0
# Where its Grunts appear, in the tent's frame: on the door's threshold, a
# Grunt's half width and a little more past the box's front face (inside
# the box its solid volume would hold them), facing out along local +Z.
TENT_DOOR = (0.0, 0.0, TENT_HALF[2] + 0.35 + 0.05)


# The icicles: where they hang, the hero's reach that drops them, their fall.
ICICLES = [("QuarryIcicle1", (-0.6, 4.0, -17.0)), ("QuarryIcicle2", (0.7, 4.0, -16.0))]
ICICLE_REACH, ICICLE_FALL_SPEED, ICICLE_HALF = 1.5, 4.0, (0.15, 0.4, 0.15)
# What a falling icicle's spike does to a hero it touches: hit points off
# (Brannic has 8, a Grunt's blow takes 1) and the knock-back (m/s, s). The
# spike is a ghost about the icicle's box meeting the heroes' bodies but not
# the enemies' group, in which the icicle's own box sits.
ICICLE_DAMAGE, ICICLE_PUSH = 2.0, (3.0, 0.2)
SPIKE_MASK = 0xFFFF & ~2
GROUND_OFFSET_SIGNAL = 265472356
# The shatter: its effect object, the shards' particle effect (how many,
# how long they live, their size, speed and spread, their colour range),
# the effect's length, and the sound event played where it broke.
SHATTER_VFX, SHARDS = "QuarryIcicleShatter", "Shards"
SHARD_COUNT, SHARD_LIFE, SHARD_SIZE = 40, (0.5, 0.8), (0.25, 0.4)
SHARD_SPEED, SHARD_SPREAD, SHARD_RADIUS = (0.0, 3.0, 0.0), (1.6, 1.0, 1.6), 0.15
SHARD_COLOURS = ((0.75, 0.88, 1.0, 1.0), (0.95, 0.98, 1.0, 1.0))
SHATTER_LENGTH, SHARD_SEED, WORLD_SPACE, SPHERE = 0.8, 17, 1, 6
SHARD_MATERIAL = ("samples", "Materials\\\\default_particle.mat.ot")
SHATTER_EVENT = "sfx/icicle_shatter"
BANKS = ("Sounds", "Tarn.bankset")
# The wind: its centre (the box about it), its half sizes along the entity's
# own axes (x across, z along the wind), a half turn so that its +Z blows
# south, down the approach, its strength.
WIND_NAME, WIND_AT, WIND_HALF = "QuarryWind", (0.0, 1.5, -8.1), (3.9, 1.5, 1.5)
WIND_ROTATION, WIND_STRENGTH = (0.0, 1.0, 0.0, 0.0), 2.0
# The wall stub that shelters from it (size, centre), on the box's upwind
# (north) face by the east cliff: a lane in its lee.
WALL = ((1.2, 2.0, 0.4), (2.2, 1.0, -6.9))
# The geyser, its column (half sizes, the column standing on the ground) and
# its lift; the ledge it lifts onto (size, centre) against the east cliff.
GEYSER_NAME, GEYSER_AT, GEYSER_HALF = "QuarryGeyser", (1.6, 0.0, -3.0), (0.7, 1.25, 0.7)
GEYSER_PUSH, GEYSER_MAX_LIFT = 8.0, 5.0
LEDGE = ((1.6, 1.5, 3.0), (3.2, 0.75, -3.0))
ROCKS = "QuarryHazardRocks"
# The spawned sun; the canopy light over the crate stack: its place, its
# intensity, the half size of the box it lights and its range.
SUN_NAME, SUN_FROM = "QuarrySun", "Sun"
CANOPY_NAME, CANOPY_AT, CANOPY_INTENSITY, CANOPY_EXTENT, CANOPY_RANGE = "QuarryCanopy", (-2.5, 4.0, -6.0), 0.6, 2.0, 6.0
DEFERRED = 2
# The hazards' ghosts: in the attack group, which the heroes' bodies meet,
# and out of the ground and wall groups that probes and rays look for.
GHOST_GROUP = 1 << 6


def height_curve(w):
    """The height factor over the cycle: two points, (0, 0) to (1, 1), linear
    (their handles 0.1 either side), sampled every 1/60 of the cycle."""
    point = lambda x, y: ["f|(null)=" + w.f(v) for v in (x, y, x - 0.1, y, x + 0.1, y)] + ["b|(null)=1", "i|(null)=1"]
    return ["u|(null)=2", "u|Vector.Length=2"] + point(0.0, 0.0) + point(1.0, 1.0) + \
        ["b|(null)=1", "b|(null)=0", "f|(null)=0", "f|(null)=1", "f|(null)=0.0166666675"]


def geyser(w):
    """The geyser's settings: the height curve, height 2 m over a cycle of
    2 s from 0, the push, its column, no graphic object, the lift (both
    heroes), the lift's loss of 2 m/s each second out of the column."""
    return w.head("Geyser", True) + height_curve(w) + w.value("(null)", 2.0) + w.value("(null)", 2.0) + w.value("(null)", 0.0) + \
        w.value("(null)", GEYSER_PUSH) + w.picker("(null)", "Column") + w.picker("(null)") + w.value("(null)", GEYSER_MAX_LIFT) + \
        w.value("(null)", True) + w.value("(null)", 2.0)


def wind(w):
    """The wind's settings: the strength, its box, no pushing-hero component,
    the least strength 0.1, the partner's share 0.1."""
    return w.head("Wind", True) + w.value("(null)", WIND_STRENGTH) + w.picker("(null)", "Box") + w.picker("(null)") + \
        w.value("(null)", 0.1) + w.value("(null)", 0.1)


def icicle(w):
    """The icicle's settings: the hittable, the offset to the ground its
    "Ground" publishes, its collision attack "Attack", its volume, the fall
    speed, regrowth 1 s, armed 1 s later, its detector "Below"; the drop
    switches the attack on, either shatter plays "Shatter", the regrowth
    "Regrow"; dropped by the detector only, no random wait."""
    return w.head("Icicle", True) + quarry_movers.hittable(w) + w.value("(null)", (0.0, 0.0, 0.0), "Ground", GROUND_OFFSET_SIGNAL) + \
        w.picker("(null)", "Attack") + w.picker("(null)", "Volume") + w.value("(null)", ICICLE_FALL_SPEED) + w.value("(null)", 1.0) + \
        w.value("(null)", 1.0) + w.picker("(null)", "Below") + w.picker("(null)", "Attack") + w.picker("(null)", "Shatter") * 2 + \
        w.picker("(null)", "Regrow") + w.value("(null)", False) + w.value("(null)", True) + w.value("(null)", 10.0) + \
        w.value("(null)", False) + w.value("(null)", 0.0) + w.value("(null)", 0.15)


def spike_volume(w, c):
    """The spike: a ghost box about the icicle's own, in the ghosts' group,
    blind to the enemies' group."""
    lines = w.head("Spike", True) + quarry_movers.box_volume(w, c, ICICLE_HALF, True, GHOST_GROUP)
    at = lines.index("u|Mask=65535")
    lines[at] = "u|Mask=%d" % SPIKE_MASK
    return lines


def spike_damage(w):
    """The spike's game damage: its hit points off, pushed at its speed for
    its time, "Enemy Attack" on heroes only (the Grunt blow's form)."""
    t = enemy_templates
    return w.head("Blow", False, True) + ["f|(null)=" + w.f(ICICLE_DAMAGE), "f|(null)=1", "f|(null)=" + w.f(ICICLE_PUSH[0]),
                                          "f|(null)=" + w.f(ICICLE_PUSH[1]), "f|(null)=0", "f|(null)=10", "f|(null)=5"] + \
        w.picker("(null)") + w.picker("(null)") + w.value("(null)", ICICLE_DAMAGE) + ["i|(null)=%d" % t.ENEMY_ATTACK] + \
        w.value("(null)") * 3 + w.value("(null)", (0.0, 0.0, 0.0)) + w.value("(null)", False) * 2 + \
        ["u|Vector.Length=%d" % t.FILTERS] + ["u|Vector[%d]=%d" % (k, 1 if k == t.HERO_FILTER else 2) for k in range(t.FILTERS)]


def spike_attack(w):
    """The attack of the falling spike: every frame while on, each entity
    it touches hit once with "Blow"; off until the drop switches it on."""
    return w.head("Attack", False) + w.picker("(null)") + w.picker("(null)", "Blow") + w.picker("(null)", "Spike") + \
        ["b|(null)=0"] + w.picker("(null)")


def shatter_sound(w, c):
    """The shatter's sound, a one-shot: each shatter starts one 3D
    instance of the event where the icicle broke, which plays out there;
    full volume, no parameter."""
    ids = road_gate_cinematic.event_id("event:/" + SHATTER_EVENT)
    return w.head("ShatterSound", False, True) + ["m_oEvent=C%d" % c["event"], "{", "u|Version=4", "s|(null)=" + BANKS[0],
                                              "s|(null)=" + BANKS[1], "s|EventName=" + SHATTER_EVENT] + \
        ["u|m_u32Val%d=%d" % (k + 1, v) for k, v in enumerate(ids)] + \
        ["b|m_bLegacy=0", "b|m_bOverridePitch=0", "b|m_bOverrideRadius=0", "f|(null)=-1", "f|(null)=1"] + ["f|(null)=0"] * 5 + \
        ["f|m_fVolume=1", "u|Vector.Length=0", "}", "b|m_bRestartOnEnd=0"] + w.locator() + w.value("(null)", 1.0) + \
        ["u|Vector.Length=0", "b|m_bFollowGamePause=1"]


def shatter_fx(w, c, setup):
    """The shatter's effect component: its one setup, the effects let
    finish when it stops."""
    return w.head("ShatterFx", False) + ["b|(null)=0", "u|Vector.Length=1", "Vector[0]=&%d" % setup]


def shatter_setup(w):
    """The setup: the shatter's effect at the icicle's origin, left where
    it started (the icicle moves back up while the shards still fly), no
    override."""
    return ["i|(null)=2", "s|(null)=" + SHATTER_VFX] + w.locator() + w.value("(null)", 1.0) + ["b|(null)=1", "i|(null)=0"] + \
        w.value("(null)", (0.0, 0.0, 0.0)) + ["i|(null)=0"] + w.locator() + w.value("(null)", (0.0, 0.0, 1.0))


def shard_emitter(w, c):
    """The shards' emitter: one burst at the start and nothing after, each
    shard of its life and size, flung at the speed about its spread from a
    sphere round the break, coloured within the range."""
    f = lambda *values: ["f|(null)=" + w.f(v) for v in values]
    colour = ["(null)=C%d" % c["colour"], "{", "u|(null)=0", "i|(null)=0", "u|(null)=2"] + f(*(SHARD_COLOURS[0] + SHARD_COLOURS[1])) + \
        ["u|(null)=0"] + f(0, 1) + ["u|Vector.Length=2"] + f(0, 1, 1, 1, 1, 1, 1, 1, 1, 1) + ["}"]
    return f(0) + ["b|(null)=0", "u|(null)=%d" % SHARD_COUNT] + f(*SHARD_LIFE) + ["u|(null)=0"] + f(0) + ["b|(null)=0"] + \
        f(*SHARD_SIZE) + f(0, 0) + ["i|(null)=0"] + f(0, 0, 0, 0, 0, 0) + colour + ["b|(null)=0"] + f(*SHARD_SPEED) + \
        f(*SHARD_SPREAD) + ["i|(null)=%d" % SPHERE] + f(0, 0, 0, 0, 0, 0) + f(90, 1) + ["b|(null)=1"] + f(0, 0, 0, 0) + \
        ["b|(null)=0"] + f(SHARD_RADIUS) + ["b|(null)=0"] + f(0, 0, 0, 1)


def shard_fade(w):
    """Each shard fades from opaque to nothing over its life (a linear
    ramp of two points, sampled every 1/60)."""
    return ["b|(null)=1", "u|(null)=2", "u|Vector.Length=2", "f|(null)=0", "f|(null)=1", "f|(null)=-0.1", "f|(null)=1", "f|(null)=0.1",
            "f|(null)=1", "b|(null)=1", "i|(null)=1", "f|(null)=1", "f|(null)=0", "f|(null)=0.9", "f|(null)=0", "f|(null)=1.1",
            "f|(null)=0", "b|(null)=1", "i|(null)=1", "b|(null)=1", "b|(null)=0", "f|(null)=0", "f|(null)=1", "f|(null)=0.0166666675",
            "b|(null)=0", "u|(null)=0", "u|(null)=0", "b|(null)=0"]


def shards(c, emitter, fade, renderer):
    """The particle effect: the fade, the emitter, the billboards, in the
    world's space, with its own seed."""
    group = lambda key, items: ["(null)=C%d" % c[key], "{", "u|Vector.Length=%d" % len(items)] + \
        ["Vector[%d]=&%d" % (k, i) for k, i in enumerate(items)] + ["}"]
    return ["s|(null)=" + SHARDS, "(null)=C%d" % c["effect"], "{"] + group("modifiers", [fade]) + group("emitters", [emitter]) + \
        group("renderers", [renderer]) + ["b|(null)=0", "u|(null)=%d" % SHARD_SEED, "i|(null)=%d" % WORLD_SPACE, "b|(null)=1", "}"]


def shatter_vfx(h, c, particle, control):
    """The effect object: its one particle effect, started by its timeline
    at 0 for the effect's length, played once."""
    return h["object_head"](SHATTER_VFX, True) + h["floats"](*(TEMPLATE_AT + (0.0, 0.0, 0.0, 1.0))) + \
        ["(null)=C%d" % c["vfx_settings"], "{", "(null)=C%d" % c["vfx_list"], "{", "u|Vector.Length=1", "Vector[0]=&%d" % particle, "}",
         "(null)=C%d" % c["cinematic"], "{", "u|Vector.Length=1", "Vector[0]=&%d" % control, "f|(null)=" + h["float_text"](SHATTER_LENGTH),
         "b|(null)=0", "}", "b|(null)=0", "f|(null)=0", "}"]


def place_shatter(lines, table, h, c, w, name):
    """The shatter's effect object and what it holds."""
    place = h["place_object"]
    emitter = place(lines, table, "The icicle shatter's shards: one burst.", name("emitter"), lambda index: shard_emitter(w, c), False)
    fade = place(lines, table, "The icicle shatter's shards fade over their life.", name("alpha_ramp"), lambda index: shard_fade(w), False)
    renderer = place(lines, table, "The icicle shatter's shards, drawn as soft billboards.", name("billboard"),
                     lambda index: ["b|(null)=1", "s|(null)=" + SHARD_MATERIAL[0], "s|(null)=" + SHARD_MATERIAL[1], "i|(null)=0"], False)
    particle = place(lines, table, "The icicle shatter's particle effect.", name("particle"),
                     lambda index: shards(c, emitter, fade, renderer), False)
    control = place(lines, table, "The icicle shatter's timeline: the shards from the start.", name("vfx_control"),
                    lambda index: ["f|(null)=0", "b|(null)=1", "s|(null)=", "u|(null)=0", "f|(null)=" + h["float_text"](SHATTER_LENGTH),
                                   "s|(null)=" + SHARDS, "b|(null)=0"], False)
    place(lines, table, "The icicles' shatter effect.", "oCVFxSettingsGo", lambda index: shatter_vfx(h, c, particle, control), True)


def icicle_state(w, name, on, off):
    """A one-shot state: switches on, then off, the named components."""
    return w.head(name, False, True) + w.names(on) + w.names(off) + ["u|Vector.Length=0"] * 4


def ground_calculator(w):
    """A ground calculator measuring every frame (not auto-deactivating)
    from the entity's origin."""
    return w.head("Ground", True) + w.locator() + ["u|Version=1", "u|PresetId=4294967295", "u|Group=0", "u|Mask=0"]


def listener(w, event):
    """A listener of the crate's own event, switching "Break" on."""
    return ["s|m_sEventName=" + event, "u|m_eScope=0"] + w.picker("m_oTarget", "Break")


def crate_stack(w):
    """The stack's settings: the hittable, no collision volume picked,
    gravity 9.81, the crate size, its spawner, jitter 0.1, no empty
    component."""
    return w.head("Stack", True) + quarry_movers.hittable(w) + w.picker("(null)") + ["f|(null)=9.81000042"] + \
        ["f|(null)=" + w.f(CRATE_SIZE)] * 3 + w.picker("(null)", "Crates") + ["f|(null)=0.100000001"] + w.picker("(null)")


def crate_spawner(w):
    """The stack's crates: three of the template on the entity's place, on
    the stack's activation only."""
    return w.head("Crates", False) + ["i|(null)=2", "s|(null)=level:" + CRATE_TEMPLATE] + w.locator() + \
        ["f|(null)=0", "u|(null)=1", "u|(null)=0", "i|(null)=2", "s|(null)=", "b|(null)=0", "u|(null)=94"] + \
        w.picker("(null)") + w.picker("(null)") + w.union_value("(null)", "", 1, "0", STACK_COUNT, 0) + ["b|(null)=0"] + \
        w.union_value("(null)", "", 0, "0", 0, 0) + w.union_value("(null)", "", 0, "0", 0, 0) + ["b|(null)=1"]


def tent(w):
    """The tent's settings: the hittable, no reaction components, stun 4 s,
    exit 0.5 m, side blows from 2 m, no exit component, the cap."""
    return w.head("Tent", True) + quarry_movers.hittable(w) + w.picker("(null)") * 7 + ["f|(null)=4", "f|(null)=0.5"] + \
        w.value("(null)", 2.0) + w.picker("(null)") + w.union_value("(null)", "", 1, "0", TENT_CAP, 0)


def tent_door(w):
    """The tent's Grunts: two in its doorway (TENT_DOOR, facing out), when
    "DoorClock" ends; each death starts the clock again."""
    return w.head("Door", False) + ["i|(null)=2", "s|(null)=" + arena.GRUNT_TEMPLATE] + arena_logic.offset_locator(w, TENT_DOOR) + \
        ["f|(null)=0", "u|(null)=1", "u|(null)=0", "i|(null)=2", "s|(null)=", "b|(null)=0", "u|(null)=94"] + \
        w.picker("(null)", "DoorClock") + w.picker("(null)") + w.union_value("(null)", "", 1, "0", TENT_GRUNTS, 0) + \
        ["b|(null)=0"] + w.union_value("(null)", "", 0, "0", 0, 0) + w.union_value("(null)", "", 0, "0", 0, 0) + ["b|(null)=1"]


def place_yard(lines, table, h):
    # The modules before may have grown the head (a dependency): the
    # objects' class table found again.
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    c = dict(h["classes"])
    c.update({key: h["class_index"](lines, table, text) for key, text in CLASSES.items()})
    w = enemy_templates.Writer(c, h["float_text"])
    place = h["place_object"]
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    look_class = enemy_templates.CLASSES["look"][:enemy_templates.CLASSES["look"].index("[")]
    half = CRATE_SIZE / 2

    own = [place(lines, table, "The crate's look.", look_class, lambda index: h["look"]("Crate"), False),
           place(lines, table, "The crate's box.", name("volume"),
                 lambda index: w.head("Volume", True) + quarry_movers.box_volume(w, c, (half, half, half)), False)]
    for event in EVENTS:
        own.append(place(lines, table, "The crate breaks on %s." % event, name("listener"),
                         lambda index, e=event: w.head("On" + e.title().replace("_", ""), True) + listener(w, e), False))
    own.append(place(lines, table, "The crate's breaking: it goes.", name("despawn"), lambda index: w.head("Break", False, True), False))
    template = h["object_head"](CRATE_TEMPLATE, True) + h["floats"](*(TEMPLATE_AT + (0.0, 0.0, 0.0, 1.0))) + \
        ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=0", "u|Vector.Length=%d" % len(own)] + \
        ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(own)] + ["}"]
    place(lines, table, "The crate template of the stacks.", "oCEntitySettingsGo", lambda index: template, True)

    height = STACK_COUNT * CRATE_SIZE / 2
    stack = [place(lines, table, "The crate stack's controller.", name("crate_stack"), lambda index: crate_stack(w), False),
             place(lines, table, "The crate stack's crates.", name("enemy_spawner"), lambda index: crate_spawner(w), False)]
    volume = w.head("Volume", True) + quarry_movers.box_volume(w, c, (half, height, half))
    # The stack's entity stands at the pile's centre: its box about it.
    at = [k for k, line in enumerate(volume) if line.startswith("f|value[]=")][13]
    volume[at] = "f|value[]=0"
    stack.append(place(lines, table, "The crate stack's box, round its three crates.", name("volume"), lambda index: volume, False))
    stack.append(place(lines, table, "The crate stack's node, flagged an enemy for the heroes' blow.", name("gpn"),
                       lambda index: w.head("Node", True) + w.gpn(road_pursuer.ENEMY_FLAG), False))
    place(lines, table, "The crate stack on the approach's west side.", "oCEntitySpawnerGo",
          lambda index: h["spawner_block"](STACK_NAME, STACK_AT, stack), True)

    hp = "%g" % TENT_HIT_POINTS
    own = [place(lines, table, "The tent's look.", look_class, lambda index: h["look"]("QuarryTent"), False),
           place(lines, table, "The tent's box.", name("volume"),
                 lambda index: w.head("Volume", True) + quarry_movers.box_volume(w, c, TENT_HALF), False),
           place(lines, table, "The tent's controller: at most two of its Grunts alive.", name("tent"), lambda index: tent(w), False),
           place(lines, table, "The tent's hit points.", name("hp"),
                 lambda index: w.head("HP", True) + w.picker("(null)", "Tent") + w.picker("(null)") * 3 + ["f|(null)=" + hp] +
                 w.union_value("(null)", "", 0, hp, 0, 0), False),
           place(lines, table, "The tent's Grunts.", name("enemy_spawner"), lambda index: tent_door(w), False),
           place(lines, table, "The tent's clock: its Grunts %g s after the start or a death." % TENT_DELAY, name("timer"),
                 lambda index: w.head("DoorClock", True) + w.timer(TENT_DELAY, "Door"), False)]
    block = h["spawner_block"](TENT_NAME, TENT_AT, own)
    place(lines, table, "The Grunt tent on the approach's east side, its door facing the path.", "oCEntitySpawnerGo",
          lambda index: turned(h, block, TENT_NAME, TENT_AT, TENT_ROTATION), True)
    place_hazards(lines, table, h, c, w, name, look_class)
    place_lights(lines, table, h, c, w, name)


def place_hazards(lines, table, h, c, w, name, look_class):
    """The icicles and their shatter, the wind, the geyser and the rocks by
    them."""
    place = h["place_object"]
    place_shatter(lines, table, h, c, w, name)
    for icicle_name, at in ICICLES:
        around = place(lines, table, "%s's reach: %g m around it." % (icicle_name, ICICLE_REACH), name("around"),
                       lambda index: w.around_within(ICICLE_REACH), False)
        setup = place(lines, table, "%s's shatter effect's setup." % icicle_name, name("fx_setup"), lambda index: shatter_setup(w), False)
        own = [place(lines, table, "%s's look." % icicle_name, look_class, lambda index: h["look"]("QuarryIcicle"), False),
               place(lines, table, "%s's box, which the stone hits." % icicle_name, name("volume"),
                     lambda index: w.head("Volume", True) + quarry_movers.box_volume(w, c, ICICLE_HALF, group=2), False),
               place(lines, table, "%s's controller." % icicle_name, name("icicle"), lambda index: icicle(w), False),
               place(lines, table, "%s's ground, measured every frame below it." % icicle_name, name("ground"),
                     lambda index: ground_calculator(w), False),
               place(lines, table, "%s's detector of the hero below." % icicle_name, name("detector"),
                     lambda index, a=around: w.head("Below", True) + w.detector_of(road_pursuer.HERO_FLAG, a), False),
               place(lines, table, "%s's spike: what the falling icicle touches." % icicle_name, name("volume"),
                     lambda index: spike_volume(w, c), False),
               place(lines, table, "%s's blow on a hero it falls on." % icicle_name, name("k7damage"),
                     lambda index: spike_damage(w), False),
               place(lines, table, "%s's attack while it falls." % icicle_name, name("attack"), lambda index: spike_attack(w), False),
               place(lines, table, "%s's shatter effect." % icicle_name, name("fx"), lambda index, s=setup: shatter_fx(w, c, s), False),
               place(lines, table, "%s's shatter sound." % icicle_name, name("sound"), lambda index: shatter_sound(w, c), False),
               place(lines, table, "%s's shatter: the attack stops, the icicle is gone in a spray of ice." % icicle_name, name("state"),
                     lambda index: icicle_state(w, "Shatter", ["ShatterFx", "ShatterSound"], ["Attack", "Look"]), False),
               place(lines, table, "%s's regrowth: the icicle is back." % icicle_name, name("state"),
                     lambda index: icicle_state(w, "Regrow", ["Look"], []), False)]
        place(lines, table, "%s, over the approach's path." % icicle_name, "oCEntitySpawnerGo",
              lambda index, n=icicle_name, p=at, o=own: h["spawner_block"](n, p, o), True)

    own = [place(lines, table, "The wind's box: what it blows.", name("volume"),
                 lambda index: w.head("Box", True) + quarry_movers.box_volume(w, c, WIND_HALF, True, GHOST_GROUP, 0.0), False),
           place(lines, table, "The wind's controller.", name("wind"), lambda index: wind(w), False)]
    block = h["spawner_block"](WIND_NAME, WIND_AT, own)
    place(lines, table, "The wind across the approach, blowing south.", "oCEntitySpawnerGo",
          lambda index: turned(h, block, WIND_NAME, WIND_AT, WIND_ROTATION), True)

    own = [place(lines, table, "The geyser's look.", look_class, lambda index: h["look"]("QuarryGeyser"), False),
           place(lines, table, "The geyser's column: what it lifts.", name("volume"),
                 lambda index: w.head("Column", True) + quarry_movers.box_volume(w, c, GEYSER_HALF, True, GHOST_GROUP), False),
           place(lines, table, "The geyser's controller.", name("geyser"), lambda index: geyser(w), False)]
    place(lines, table, "The geyser by the ledge.", "oCEntitySpawnerGo", lambda index: h["spawner_block"](GEYSER_NAME, GEYSER_AT, own), True)

    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    geometry = road.class_of(lines, table, "oCGoCptGeometry")
    collision = road.class_of(lines, table, "oCGoCptStaticShapeList")
    block = road.course_block(ROCKS, (0.0, 0.0, 0.0), 0.0, ROCKS, road.SURFACE_STONE, geometry, collision)
    place(lines, table, "The geyser's ledge and the wind's wall stub.", "oCStaticColMeshGO", lambda index: block, True)


def light_fields(w, colour, intensity, near, far, extent, reach, only_in_extent):
    """A directional light's settings after the common head: no shadow (map
    factor 1, culling undefined, bias 0), no material, priority 0, deferred,
    not following the camera, a black border."""
    return ["f|(null)=" + w.f(v) for v in colour + (intensity,)] + ["b|(null)=0", "u|(null)=1", "u|(null)=2", "f|(null)=0",
                                                                     "s|(null)=", "s|(null)=", "i|(null)=0", "i|(null)=%d" % DEFERRED,
                                                                     "b|(null)=0"] + \
        ["f|(null)=" + w.f(v) for v in (near, far, extent, extent)] + ["b|(null)=0"] * 3 + \
        ["f|(null)=" + w.f(reach), "i|(null)=0", "b|(null)=%d" % only_in_extent, "b|(null)=0"]


def sun_of(lines):
    """The copied sun's place (position, rotation), colour, diffuse
    intensity, shadow extent, near and far, and the line of its light's
    visible-on-start flag."""
    at = lines.index("s|(null)=" + SUN_FROM)
    floats = lambda k, n: tuple(float(lines[i].split("=", 1)[1]) for i in range(k, k + n))
    first = next(k for k in range(at, len(lines)) if all(lines[i].startswith("f|(null)=") for i in range(k, k + 7)))
    light = next(k for k in range(at, len(lines)) if lines[k].startswith("(null)=C") and lines[k + 2] == "b|(null)=0" and
                 lines[k + 7].startswith("b|(null)="))
    end = lines.index("}", light)
    return floats(first, 3), floats(first + 3, 4), floats(light + 3, 4), floats(light + 9, 1)[0], floats(end - 3, 3), light + 7


def place_lights(lines, table, h, c, w, name):
    """The spawned sun, and the canopy light that follows it."""
    place = h["place_object"]
    at, rotation, colour, intensity, (extent, near, far), visible = sun_of(lines)
    # The copied sun lights no more: the spawned one does.
    lines[visible] = "b|(null)=0"
    sun = place(lines, table, "The quarry's sun: its light.", name("directional"),
                lambda index: w.head("Light", True) + light_fields(w, colour, intensity, near, far, extent, 100.0, False), False)
    block = h["spawner_block"](SUN_NAME, at, [sun])
    place(lines, table, "The quarry's sun, spawned, so that the canopy light can follow it.", "oCEntitySpawnerGo",
          lambda index: turned(h, block, SUN_NAME, at, rotation), True)
    canopy = place(lines, table, "The canopy light over the crate stack: the sun's direction and colour, in its box only.", name("canopy"),
                   lambda index: w.head("Canopy", True) + light_fields(w, (1.0, 1.0, 1.0, 1.0), CANOPY_INTENSITY, 0.1, CANOPY_RANGE,
                                                                       CANOPY_EXTENT, CANOPY_RANGE, True) + quarry_movers.go_ptr("level:" + SUN_NAME),
                   False)
    place(lines, table, "The canopy over the crate stack.", "oCEntitySpawnerGo", lambda index: h["spawner_block"](CANOPY_NAME, CANOPY_AT, [canopy]),
          True)


def turned(h, block, name, at, rotation):
    """A spawner block with its rotation set (the four numbers after its
    position)."""
    head = len(h["object_head"](name, True))
    out = list(block)
    out[head + 3:head + 7] = ["f|(null)=" + h["float_text"](v) for v in rotation]
    return out


def yard_meshes(ground):
    """The tent's look: a box of cloth-coloured stone, its base at y = 0; the
    icicle's and the geyser's looks; the ledge and the wall stub."""
    x, y, z = TENT_HALF
    rocks = []
    for size, at in (LEDGE, WALL):
        rocks += ["shape box %g %g %g" % size, "at %g %g %g" % at]
    return {
        "QuarryIcicle.meshsrc": ["# An icicle of the quarry: %g m long, its tip at y = 0; written by tools/quarry_hazards.py." % (2 * ICICLE_HALF[1]),
                                 "shape column %g %g 6" % (ICICLE_HALF[0], 2 * ICICLE_HALF[1]), "at 0 0 0", "material Materials/Glass.mat.ot"],
        "QuarryGeyser.meshsrc": ["# The quarry geyser's water: a column %g m high on the ground; written by tools/quarry_hazards.py."
                                 % (2 * GEYSER_HALF[1]), "shape column %g %g 12" % (GEYSER_HALF[0], 2 * GEYSER_HALF[1]), "at 0 0 0",
                                 "material Materials/Glass.mat.ot"],
        ROCKS + ".meshsrc": ["# The geyser's ledge and the wind's wall stub on the approach; written by tools/quarry_hazards.py."] +
        sum(([rocks[k], rocks[k + 1], "material Materials/Stone.mat.ot"] for k in range(0, len(rocks), 2)), []),
        ROCKS + ".colsrc": ["# The collision of the geyser's ledge and the wind's wall stub: the boxes of %s.meshsrc." % ROCKS] + rocks,
        "QuarryTent.meshsrc": ["# The quarry's Grunt tent: %g m by %g m, %g m high, its base at y = 0; written by tools/quarry_hazards.py."
                                   % (2 * x, 2 * z, 2 * y), "shape box %g %g %g" % (2 * x, 2 * y, 2 * z), "at 0 %g 0" % y,
                                   "material Materials/Crate.mat.ot"]}
