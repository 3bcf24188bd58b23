"""The enemies' entity templates, for the levels that spawn them
(tools/make_arena_level.py).

Each enemy is an oCEntitySettingsGo whose components are:
- "Look", its mesh (Meshes/<Enemy>.meshsrc), played by "Player";
- one animatic a clip of Animations/<Enemy>.animset ("AnimIdle" ...), the
  cycles looping, the one-shots holding their last pose;
- one engine state per controller state ("BaseState", "AlertState", ...):
  on, it switches its clip on; off, it switches it off;
- "Brain", the enemy controller, on at start (so in its Base state), its
  state links on those states, its death-pose locators on three bones of
  the look;
- "HP", its hit points, fed by the controller (a game hittable);
- "Body", the game's character physics on one ray under its feet (seeing
  the ground only): the enemy stands on the floor where it was spawned;
- "Damage", the game damage its melee hit deals ("Enemy Attack", for
  heroes only), "Reach", a detector of the nearest node flagged "Hero"
  within SWING_REACH, and "Swing", a swipe attack of Damage on what Reach
  finds, one pass per activation: the attack state switches Reach and
  "SwingClock" on, whose end switches Swing on at the clip's hit frame (a
  blow cut short before it hurts nobody);
- "Profile", its path-finding profile (its radius on the navigation mesh,
  the enemies' areas, never the forbidden ones);
- "Volume", its collision volume: a box of its height and width standing on
  its feet, the controller's collision volume;
- "Node", its positioning node (flag "Enemy"), which the hero's blows find;
  the Dead state switches it off, so that blows pass over a body;
- sent somewhere ("ForcedToMoveState", the walk clip, as out of a tent's
  door): it walks there with "GoTo" and "Move", as in the states that walk;
- held by a hero ("CarriedState", the stun clip) and thrown
  ("ThrowedState", the hit clip): thrown, "ThrowBody", a ghost of its box
  seeing the enemies' boxes, is the volume of "ThrowAttack", which strikes
  each enemy it meets with "ThrowBlow" (THROW_DAMAGE, for enemies) as it
  goes through them; "ThrowWalls", a ghost of its box seeing the static
  world, is the controller's collision volume: the walls it meets turn the
  throw back (its bounces), the ground under it does not; "ThrowAim", a
  detector of the nearest node flagged "Enemy" within AIM_REACH ahead of
  it (AIM_ANGLE wide about its facing), is the controller's throw-target
  detector: the throw turns toward that enemy as it starts, at each
  bounce and after each enemy it strikes (leaving out the one it struck
  last); "ThrowPit", a detector of the nearest node flagged "Pit" (a
  ditch a throw goes into) within PIT_REACH ahead of it (PIT_ANGLE wide),
  is asked first (the second throw-target detector): a throw roughly
  toward a pit turns into it, whatever enemy stands in its way;
- "SleepState", the controller's sleep far from the heroes (beyond 40 m):
  it switches "Detect" off while the enemy sleeps;
- "Detect", a 6 m detector of nodes flagged "Hero" (no line of sight), and
  "Aggro", its aggro attacker on it (Melee for the Grunt, Strong Melee for
  the Brute; in attack range within 2.5 m), the controller's attacker;
- a clock per one-shot state ("AttackClock", "HitClock", "DieClock"): on with
  its state, it runs the clip's length once; at its end "AttackEnd" and
  "HitEnd" switch their state off (the controller reads the reaction as
  done), and "DieEnd" raises "CAN_CHECK_GROUND_DEATH", so the body settles.
- its behaviours, each switched on by the states it serves (BEHAVIOURS):
  the Grunt wanders in Base (within 2 m of where it came, inside the
  arena's ring; a wave's Grunt stands there instead, the roles below), walks to its alert position in
  Alert and to its slot around the hero in Aggro and MoveToAttack; the
  Brute keeps its post and, in Aggro, turns to the hero and strikes when
  its cooldown allows; the Captain wanders, and in combat leads (its
  ring around the hero, its attacks and its buffs of the others);
- "GoTo" walks the controller's move target (272380233) along the paths
  of "Profile" and "Move", the game's character move, turns that steering
  into walking at the controller's move coefficient (277115186), facing its
  look direction (279640045); both run in the states that walk (MOVERS);
  "Profile" is on from the start; without a navigation mesh "GoTo" walks
  straight.
A Grunt's hit points follow the game difficulty: "Toughness", a
difficulty-based value (HIT_POINTS), feeds its "HP" maximum; it comes after
"HP", so that its first value, sent at its link, reaches the linked "HP".
A calling Grunt (calls=True) runs the alert controller ("Brain": the
target found, it walks where "Aggro" says the hero is and strikes once he
is in range) and, entering Alert, calls the enemies around it: "Hear", a
detector of nodes flagged "Enemy" within CALL_RADIUS, and "Shout", one pass
of "Call" (a game damage of element "Alert", no points, for enemies) on
what it hears; an enemy in Base that hears it turns to Alert at the caller's
place, one already on its feet only takes the new place.
Every enemy's death counts in a camp: its hit points running out ("HP"'s
on-death picker) switch on "KillPoint", a camp value increment of one point
of "Raider_Kill", which adds to the scene's current camp and does nothing
outside one.
The Slinger is a ranged Grunt in a leather coat with a sling (Meshes/
Slinger.meshsrc, the Grunt's skeleton and clips) that keeps its post, on
a height over the yard, and throws stones instead of coming to blows: its
aggro attacker is Ranged, its detector sees a hero within its SLING_REACH;
in Aggro it turns to the hero and, whenever its cooldown allows, plays its
throw (Animations/SlingerThrow.animsrc), whose launch frame raises
"SLING_LAUNCH" on it. "Launch" hears it and switches "Sling" on, a
projectile attack that spawns one stone of "SlingStoneSettings"
(tools/enemy_slinger.py) at its hand's height and launches it along the
controller's direction to the hero, at the distance to him per second:
the stone takes its "Damage" (for heroes only) to what it hits and never
hits the Slinger.
The Captain is a Grunt in another coat (Meshes/Captain.meshsrc, the Grunt's
skeleton and clips) whose attack is its buff gesture (Animations/
CaptainBuff.animsrc): at the gesture's end "BuffEnd" raises
"PROCEED_BUFF_ATTACK" (the leader's buff lands) and ends the attack. One
gesture serves both of the leader's attacks.
The controller's settings are written row by row in their stored order
(the tables below), every row at its default but the links and locators.
"""

import road_pursuer

ROOT_MOTION_NONE = 0


def P(row, label="(null)"):
    """A link: a component picker, named after its row."""
    return ("P", label, row)


def V(row, kind, number, integer, flag, label="(null)"):
    """A value link: its row, its default's kind (0 float, 1 int, 2 bool)
    and its float, int and bool parts."""
    return ("V", label, row, kind, number, integer, flag)


def L(k):
    """The k-th death-pose locator."""
    return ("L", k)


# The game hittable's rows after the common head; of its eight filter
# flags, "Enemy" (the second) is set: blows meant for enemies land. The
# combo multiplier (1) applies: a hero's blow that lands gives him combo.
HITTABLE_ROWS = [
    P('', 'm_oActivateOnHit'), P(''), P(''), P(''), P(''), V('', 2, '0', 0, 0), 'u|Vector.Length=8',
    V('', 2, '0', 0, 0, label='Vector[0]'), V('', 2, '0', 0, 1, label='Vector[1]'),
    V('', 2, '0', 0, 0, label='Vector[2]'), V('', 2, '0', 0, 0, label='Vector[3]'),
    V('', 2, '0', 0, 0, label='Vector[4]'), V('', 2, '0', 0, 0, label='Vector[5]'),
    V('', 2, '0', 0, 0, label='Vector[6]'), V('', 2, '0', 0, 0, label='Vector[7]'), P(''), 'f|(null)=1',
    'b|(null)=0', 'b|(null)=0', 'b|(null)=0', 'b|(null)=0', 'b|(null)=0', 'b|(null)=0', 'b|(null)=0', 'b|(null)=0',
    P(''), P(''), 'b|(null)=0', 'b|(null)=0', V('', 0, '1', 0, 0), V('', 2, '0', 0, 1), 'b|(null)=1',
    V('', 0, '0', 0, 0), V('', 2, '0', 0, 0), V('', 2, '0', 0, 0),
]
# The controller's rows, from its first link on.
CONTROLLER_ROWS = [
    P('BaseState'), P('MoveToAttackState'), P('AttackState'), P('StunState'), P('HittedState'), P('IcedState'),
    P('AlertState'), P('TargetFoundState'), P('IceEffect'), P('Alerted'), V('AttackCooldown', 0, '5', 0, 0),
    V('BaseSpeedCoeff', 0, '0.649999976', 0, 0), V('AlertDecreaseTime', 0, '5', 0, 0), P('AggroState'),
    P('AggroAttacker'), V('AlertIncreaseTime', 0, '1', 0, 0), V('AlertDistance', 0, '6', 0, 0),
    V('AlertNearCoeff', 0, '3', 0, 0), P('ParryingState'), P('ReceivedHit'), P('ReceivedDamage'),
    V('ReservedFlag', 2, '0', 0, 0), V('PlayHitReaction', 2, '0', 0, 1), P('KnowPlayerPos'),
    V('CanBurn', 2, '0', 0, 1), P('OnFireState'), P('FlyingState'), P('ThrowedState'), P('AbsenceState'),
    P('CollisionVolume'), V('FlyDuration', 0, '4', 0, 0), V('FlyUpSpeed', 0, '70', 0, 0),
    V('BounceDamage', 0, '5', 0, 0), V('ThrowMaxBounces', 1, '0', 3, 0), V('ThrowSpeed', 0, '15', 0, 0),
    P('FlyReachedTop'), P('FlyOver'), P('ThrowBounce'), P('ThrowOver'), V('FlyDownSpeed', 0, '70', 0, 0),
    P('FlyingCrossSpawner'), V('RethrowSpeedGain', 0, '10', 0, 0), P('DeadState'), V('FlyMaxDistance', 0, '3', 0, 0),
    P('ThrowTargetDetector'), P('ShieldSpawner'), V('ThrowTouchComboIncrement', 0, '2', 0, 0), P('ThrowAttack'),
    P('ParryDamage'), P('SurprisedState'), V('StunExtension', 0, '3', 0, 0), V('ThrowMaxSnaps', 1, '0', 5, 0),
    V('ShieldEjectSpeed', 0, '20', 0, 0), P('Vulnerable'), V('VulnerableAbsenceTime', 0, '2', 0, 0),
    P('CarriedState'), V('VulnerableBumpTimeCoeff', 0, '1', 0, 0), V('VulnerableBumpCoeff', 0, '1', 0, 0),
    V('VulnerableComboGauge', 0, '2', 0, 0), V('Grabbable', 2, '0', 0, 1), 'f|(null)=4', 'f|(null)=7',
    P('ThrowTargetDetector2'), P('ForcedToMoveState'), V('JoinCombatMode', 2, '0', 0, 1), P('CinematicMoveToState'),
    P('CinematicPlayAnimState'), P('CinematicGoToSteering'), V('KillBumpCoeff', 0, '2', 0, 0),
    V('AttackCountBeforeCooldown', 1, '0', 1, 0), V('TargetPredictionChance', 0, '0.200000003', 0, 0),
    V('TargetPredictionPerDistance', 0, '0.0500000007', 0, 0), V('TargetPredictionOffset', 0, '0', 0, 0),
    P('HealthBuff'), P('SpeedBuff'), V('ThrowValue', 0, '20', 0, 0), V('ThrowSpeedUpgraded', 0, '25', 0, 0),
    V('ThrowValueUpgraded', 0, '20', 0, 0), V('FallAbsenceTime', 0, '2', 0, 0), P('EntitySleepState'),
    V('SleepDistance', 0, '40', 0, 0), P('Physic'), V('SlipFollowRateMoving', 0, '1.5', 0, 0),
    V('SlipFollowRateStill', 0, '1.24000001', 0, 0), V('SlipSlopeAccel', 0, '6', 0, 0),
    V('SlipMinSpeed', 0, '0', 0, 0), V('SlipMaxSpin', 0, '0.0199999996', 0, 0), V('HitSlipSpeed', 0, '10', 0, 0),
    V('SlipMaxAngle', 0, '0.872699976', 0, 0), V('IgnoreStun', 2, '0', 0, 0),
    V('SkipPathFindingCheck', 2, '0', 0, 0), P('AttackInterrupted'), L(1), L(2), L(3), 'f|(null)=0.200000003',
    'f|(null)=0.5', P('DeathPoseFallback'), 'u|(null)=2', V('CanBeStunned', 2, '0', 0, 1), P('IceMelted'),
    P('PathCheckGoToSteering'), V('IsWaveEnemy', 2, '0', 0, 0), V('ParryAngle', 0, '3.14159989', 0, 0),
    P('OffNavMesh'), 'f|(null)=1', 'f|(null)=1.89999998', P('FleeingState'), V('FleeDuration', 0, '1.5', 0, 0),
    P('ShoesGraphic'), P('NoShoesGraphic'), P('NoShoesSpawner'), V('NoShoesChance', 0, '1', 0, 0),
]

# Each state of the controller: its link row and its clip; the clips that
# play once (the rest loop).
STATES = [("BaseState", "Idle"), ("AlertState", "Alert"), ("TargetFoundState", "Alert"), ("AggroState", "Run"),
          ("MoveToAttackState", "Walk"), ("AttackState", "Attack"), ("HittedState", "Hit"), ("StunState", "Stun"),
          ("DeadState", "Die"), ("ThrowedState", "Hit"), ("CarriedState", "Stun"), ("ForcedToMoveState", "Walk")]
ONE_SHOTS = ("Alert", "Attack", "Hit", "Die", "Throw")
# The one-shot states timed by a clock: the clock, its end component and
# what that does (switch the state off, or raise the event).
CLOCKS = {"AttackState": ("AttackClock", "AttackEnd", "off"), "HittedState": ("HitClock", "HitEnd", "off"),
          "DeadState": ("DieClock", "DieEnd", "CAN_CHECK_GROUND_DEATH")}
# A thrown enemy's body: the blow each enemy it meets takes (hit points
# off, its knock-back speed in m/s and time in s, its stun in s).
THROW_DAMAGE, THROW_PUSH, THROW_STUN = 20.0, (6.0, 0.3), 1.5
# Where a thrown enemy looks for the next enemy to fly at: the nearest one
# within AIM_REACH (m) inside a wedge of AIM_ANGLE (radians, full opening)
# about its flight. The wedge keeps the thrower's aim: an enemy beside or
# behind the thrown one never pulls it round; the reach is about two
# thirds of a second's flight.
AIM_REACH, AIM_ANGLE = 10.0, 1.57079637
# A pit a throw goes into: a thrown enemy turns toward the nearest node
# flagged PIT_FLAG within PIT_REACH (m) inside a wedge of PIT_ANGLE
# (radians, full opening) about its facing, before any enemy, so a throw
# roughly toward the arena's ditch ends in its water. A level without
# such a node throws as before.
PIT_FLAG = 10
PIT_REACH, PIT_ANGLE = 24.0, 1.91986215
# The detector's reach (m), the attack range and approach offset (m).
DETECT_REACH, ATTACK_RANGE, APPROACH_OFFSET = 6.0, 2.5, 1.0
# How far the melee blow lands (m): past the attack range, by a hero's
# node radius and a step.
SWING_REACH = 3.0
# The damage's element "Enemy Attack" and its filter: of the eight
# hittable kinds, for "Hero" (the first), whatever the others.
ENEMY_ATTACK, HERO_FILTER, ENEMY_FILTER, FILTERS = 17, 0, 1, 8
NO_ELEMENT = 4
MELEE, STRONG_MELEE, RANGED, LEADER = 1, 2, 3, 5
CLIPS = ["Idle", "Walk", "Run", "Alert", "Attack", "Hit", "Stun", "Die"]
# The states in which an enemy walks: its go-to steering and character move
# run while one of them lasts (ForcedToMoveState: sent somewhere, as out of
# a tent's door, it walks there).
MOVERS = ("BaseState", "AlertState", "TargetFoundState", "AggroState", "MoveToAttackState", "ForcedToMoveState")
# Signals the movers follow: the controller's move target, move coefficient
# and look direction; the go-to steering's steering.
BRAIN_MOVE_TARGET, BRAIN_MOVE_COEFF, BRAIN_LOOK = 272380233, 277115186, 279640045
# The controller's direction (a unit vector) and distance to its target,
# from its feet to the hero's.
BRAIN_TARGET_DIRECTION, BRAIN_TARGET_DISTANCE = 282493647, 282493648
# No combat arena is named: a wanderer keeps to its area around where it
# came, which in the arena lies inside the ring, so that it stays within
# sight of what happens around its spawner.
WANDER_ARENA = ""
# The roles a template plays. A free enemy placed in a level roams in Base
# as BEHAVIOURS say and notices the hero within DETECT_REACH. A wave's enemy
# stands where it came in Base (no roaming behaviour, no walking) and
# notices the hero anywhere on a fight's ground (WAVE_REACH, across the
# arena's ring), so that once
# spawned it walks to him: Alert takes it to where it sees him, Aggro to
# its slot around him.
FREE, WAVE = "free", "wave"
WAVE_REACH = 32.0
ROAMING = ("wander",)
# The enemies: hit points (one number, or Easy, Medium and Hard), the death-pose bones, height and half width
# (m), the damage of one melee hit (hit points off a hero: Brannic has 8),
# the push of it (speed in m/s, duration in s), the walking speed (m/s), its
# attacker type, its clips' lengths (s) of the timed states and the hit
# frame of its attack clip (s: where the fist comes down). The clips'
# animation sources are the enemy's own (<Enemy><Clip>.animsrc) unless it
# borrows another's (skeleton), its extra clips, and the clip of a state it
# plays otherwise.
class Enemy:
    def __init__(self, hit_points, bones, height, half_width, damage, push, speed, aggro, lengths, hit_frame, skeleton=None,
                 extra_clips=(), state_clips=None, reach=None, cooldown=None):
        self.hit_points, self.bones, self.height, self.half_width = hit_points, bones, height, half_width
        self.damage, self.push, self.speed, self.aggro, self.lengths = damage, push, speed, aggro, lengths
        self.hit_frame = hit_frame
        self.skeleton, self.extra_clips, self.state_clips = skeleton, tuple(extra_clips), dict(state_clips or {})
        # A ranged enemy's detector reach (m) and its attack cooldown (s;
        # the controller's default 5 when None).
        self.reach, self.cooldown = reach, cooldown


ENEMIES = {
    "Grunt": Enemy((60.0, 100.0, 140.0), ("Hips", "Head", "Foot_L"), 1.7, 0.35, 1.0, (5.0, 0.2), 2.5, MELEE,
                   {"AttackState": 0.8, "HittedState": 0.4, "DeadState": 1.2}, 0.5),
    # Six and four of the heroes' blows.
    "Brute": Enemy(200.0, ("Hips", "Head", "Foot_L"), 2.1, 0.5, 2.0, (12.0, 0.4), 1.8, STRONG_MELEE,
                   {"AttackState": 1.04, "HittedState": 0.4, "DeadState": 1.2}, 0.65),
    "Captain": Enemy(135.0, ("Hips", "Head", "Foot_L"), 1.7, 0.35, 1.0, (5.0, 0.2), 2.5, LEADER,
                     {"AttackState": 1.2, "HittedState": 0.4, "DeadState": 1.2}, 0.6, skeleton="Grunt", extra_clips=("Buff",),
                     state_clips={"AttackState": "Buff"}),
    # Two of a hero's blows fewer than the Grunt; one stone takes a Grunt's
    # blow off a hero, with a nudge (a hero riding a platform stays on it).
    # Its hit frame is the throw's launch frame.
    "Slinger": Enemy(80.0, ("Hips", "Head", "Foot_L"), 1.7, 0.35, 1.0, (1.0, 0.1), 2.0, RANGED,
                     {"AttackState": 1.0, "HittedState": 0.4, "DeadState": 1.2}, 0.55, skeleton="Grunt", extra_clips=("Throw",),
                     state_clips={"AttackState": "Throw"}, reach=14.0, cooldown=2.5),
}
# The Slinger's throw: its reach (m), the event its throw clip raises at
# the launch frame and how high over its feet the stone leaves (m).
SLING_REACH = ENEMIES["Slinger"].reach
SLING_LAUNCH, SLING_HEIGHT = "SLING_LAUNCH", 1.5
SLING_STONE = "SlingStoneSettings"
# Each enemy's behaviours: name, kind, the states that switch it on.
BEHAVIOURS = {
    "Grunt": [("Wander", "wander", ("BaseState",)), ("NearAlert", "near_alert", ("AlertState",)),
              ("ToSlot", "to_slot", ("AggroState", "MoveToAttackState"))],
    "Brute": [("Hold", "keep", ("BaseState", "AlertState", "TargetFoundState")), ("Strike", "look_attack", ("AggroState",))],
    "Captain": [("Wander", "wander", ("BaseState",)), ("NearAlert", "near_alert", ("AlertState",)),
                ("Lead", "captain", ("TargetFoundState", "AggroState"))],
    "Slinger": [("Hold", "keep", ("BaseState", "AlertState", "TargetFoundState")), ("Strike", "look_attack", ("AggroState",))],
}
# The behaviours' numbers: the ring (reach, leave) of each kind, the
# wanderer's area (x, z) around its spawn without an arena and its wait
# (s), the alert look-around period (s), the leader's classic-attack
# distance (m), buff cooldown (s) and its two buff factors (speed, health).
RINGS = {"wander": (0.5, 3.0), "near_alert": (1.0, 3.0), "to_slot": (0.3, 1.0), "keep": (0.0, 1.5), "look_attack": (0.0, 3.0),
         "captain": (2.0, 4.0)}
WANDER_AREA, WANDER_WAIT, LOOK_AROUND = (4.0, 4.0), 2.0, 1.5
CLASSIC_DISTANCE, BUFF_COOLDOWN, BUFF_FACTORS = 1.5, 5.0, (1.5, 2.0)
# The spawner of what an enemy drops where it dies.
ENTITY_SPAWNER = "oCEntityCpntEntitySpawnerSettings[267629483](1.5)<[207651625]"

# A calling Grunt's reach (m) and the damage element of its call.
CALL_RADIUS, ALERT_ELEMENT = 8.0, 5
# A death inside a camp: one point of its "Raider_Kill" category.
RAIDER_KILL, KILL_POINTS = 1, 1
# The first id a difficulty-based value answers (+ the value's type: 0 float).
DIFFICULTY_VALUE_SIGNAL = 265472356

CLASSES = dict(road_pursuer.CLASSES)
CLASSES.update({
    "increment": "oCK7EntityCpntCampValueIncrementSettings[299428105](1.1)<[207651625]",
    "state": "oCEntityCpntStateSettings[260095302](1.1)<[207651625]",
    "hittable_base": "oCEntityCpntHittableSettings[266337261](1.0)<[207651625]",
    "hittable": "oCK7EntityCpntHittableSettings[274195053](1.18)<[266337261]",
    "controller": "oCK7EntityCpntCrazyEnemyControllerSettings[274522181](1.64)<[274195053]",
    "hp": "oCEntityCpntHitPointSettings[266337267](1.5)<[207651625]",
    "physic": "oCK7EntityCpntPhysicSettings[275234360](1.19)<[207651625]",
    "damage": "oCEntityCpntBasicDamageSettings[266681790](1.8)<[207651625]",
    "volume": "oCEntityCpntCollisionVolumeSettings[262190939](1.13)<[207651625]",
    "aggro": "oCK7EntityCpntAggroAttackerSettings[279966453](1.4)<[272380811]",
    "timer": "oCEntityCpntTimerSettings[260117221](1.5)<[207651625]",
    "sender": "oCEntityCpntNamedEventSenderSettings[265537006](1.1)<[207651625]",
    "behavior_base": "oIK7EntityCpntEnemyBehaviorSettings[274528044](1.3)<[207651625]",
    "wander": "oCK7EntityCpntWanderEnemyBehaviorSettings[274538616](1.1)<[274528044]",
    "near_alert": "oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings[279621385](1.1)<[274528044]",
    "to_slot": "oCK7EntityCpntMoveToAggroPositionEnemyBehaviorSettings[291204622](1.4)<[274528044]",
    "keep": "oCK7EntityCpntKeepPositionEnemyBehaviorSettings[274530596](1.0)<[274528044]",
    "look_attack": "oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehaviorSettings[280312177](1.0)<[274528044]",
    "captain": "oCK7EntityCpntTargetFoundCaptainBehaviorSettings[285604937](1.2)<[274528044]",
    "k7move": "oCK7EntityCpntCharacterMoveSettings[274779332](1.4)<[207651625]",
    "closest": "oCGpnDetectorClosestTraverserSettings[278533198](1.0)<[278500505]",
    "facing": "oCGpnDetectorFacingTraverserSettings[278533197](1.0)<[278500505]",
    "k7damage": "oCK7EntityCpntDamageSettings[274194110](1.6)<[266681790]",
    "swipe": "oCEntityCpntSwipeAttackSettings[266340559](1.5)<[207651625]",
    "alert_controller": "oCK7EntityCpntAlertEnemyControllerSettings[277833887](1.1)<[274522181]",
    "difficulty_value": "oCK7EntityCpntDifficultyBasedValueSettings[296663671](1.0)<[207651625]",
    "collision_attack": "oCEntityCpntCollisionAttackSettings[282644606](1.3)<[207651625]",
    "listener": "oCEntityCpntNamedEventListenerSettings[278935827](1.1)<[207651625]",
    "projectile_attack": "oCEntityCpntProjectileAttackSettings[267036627](1.3)<[207651625]",
    "event": "oCVfxEventCineBloc[127731852](1.1)<[20520188]",
})
# The navigation areas the enemies walk and those they never enter (as the
# pursuer's), the collision group and mask of enemy bodies.
ENEMY_AREAS, FORBIDDEN_AREAS = road_pursuer.ENEMY_AREAS, road_pursuer.FORBIDDEN_AREAS
VOLUME_GROUP, VOLUME_MASK = 2, 3
# A thrown enemy's wall probe: the group of the throw's own ray, seeing the
# static world only (not the enemies it goes through).
THROW_WALLS_GROUP, THROW_WALLS_MASK = 8, 1


class Writer(road_pursuer.Writer):
    def union_value(self, label, cpnt, kind, number, integer, flag):
        return ["%s=C%d" % (label, self.c["value"]), "{", "s|(null)=" + cpnt, "i|m_iSignalId=-1",
                "m_oDefault=C%d" % self.c["union"], "{", "i|m_eType=%d" % kind, "f|m_fValue=" + number,
                "i|m_iValue=%d" % integer, "b|m_bValue=%d" % flag] + ["f|(null)=0"] * 3 + ["f|(null)=1"] * 4 + \
            ["s|(null)=", "s|(null)=", "s|m_sValue=", "i|m_eUnit=0", "}", "}"]

    def bone(self, name):
        identity = [1.0 if r == k else 0.0 for r in range(4) for k in range(4)]
        return ["(null)=C%d" % self.c["locator"], "{"] + self.picker("m_oGraphicObject", "Look") + \
            ["s|m_sLocatorName=" + name] + ["f|value[]=" + self.f(x) for x in identity] + ["b|m_bExtraFlag=0", "}"]

    def rows(self, rows, links, bones):
        out = []
        for row in rows:
            if isinstance(row, str):
                out.append(row)
            elif row[0] == "P":
                out += self.picker(row[1], links.get(row[2], ""))
            elif row[0] == "V":
                out += self.union_value(row[1], "", *row[3:])
            else:
                out += self.bone(bones[row[1] - 1])
        return out

    def clip(self, enemy, clip, events=()):
        """The clip's animatic; its cinematic holds the event blocks (object
        indices) that raise the clip's named events on the enemy."""
        e = ENEMIES[enemy]
        source = enemy if e.skeleton is None or clip in e.extra_clips else e.skeleton
        lines = self.animatic(source + clip, ())
        cinematic = lines.index("(null)=C%d" % self.c["cinematic"])
        if events:
            lines[cinematic + 2:cinematic + 3] = ["u|Vector.Length=%d" % len(events)] + ["Vector[%d]=&%d" % e for e in enumerate(events)]
        # The animatic's loop flag follows its cinematic record.
        at = lines.index("}", cinematic) + 1
        lines[at] = "b|(null)=%d" % (0 if clip in ONE_SHOTS else 1)
        return lines

    def raised(self, height):
        """A locator on the entity's root raised by height."""
        lines = self.locator()
        at = [k for k, line in enumerate(lines) if line.startswith("f|value[]=")][13]
        lines[at] = "f|value[]=" + self.f(height)
        return lines

    def names(self, names):
        return ["u|Vector.Length=%d" % len(names)] + sum((self.picker("Vector[%d]" % k, n) for k, n in enumerate(names)), [])

    def state(self, clip, with_clip=(), off_on_start=()):
        """The six lists: on at activation the clip and its companions, off
        at activation off_on_start; off at deactivation the clip and its
        companions."""
        on = self.names(["Anim" + clip] + list(with_clip))
        return on + self.names(off_on_start) + ["u|Vector.Length=0"] * 3 + on

    def detector_of(self, flag, around):
        """A positioning-node detector of nodes carrying flag, no line of
        sight, through the traverser object at index around."""
        flags = lambda wanted: ["u|Vector.Length=%d" % road_pursuer.BODY_FLAGS] + \
            ["u|Vector[%d]=%d" % (k, 1 if k == wanted else 2) for k in range(road_pursuer.BODY_FLAGS)]
        return ["(null)=C%d" % self.c["common"], "{", "(null)=C%d" % self.c["filter"], "{", "i|m_iGpnId=%d" % road_pursuer.BODY_ROOT] + \
            flags(flag) + flags(None) + ["}"] + self.value("(null)", (0.0, 0.0, 0.0)) + self.locator() + \
            ["b|(null)=0", "f|(null)=1.5", "f|(null)=-0.5", "b|(null)=0", "b|(null)=1"] + self.value("(null)", False) + \
            self.value("(null)", False) + ["}", "u|Vector.Length=1", "Vector[0]=&%d" % around]

    def around_within(self, reach):
        return self.value("(null)", True) + ["b|(null)=0"] + self.value("(null)", (0.0, 0.0, 0.0)) + self.locator() + \
            self.value("(null)") + self.value("(null)", reach)

    def timer(self, length, end):
        """A clock of one loop of length seconds, activating end at its end."""
        return ["f|m_fRandomVariation=0"] + self.picker("m_oTickTarget") + self.picker("m_oEndTarget", end) + \
            self.value("m_oStopValue", False) + ["b|m_bUnscaledTime=0"] + self.value("m_oLoopDuration", length) + \
            self.union_value("m_oLoopCount", "", 1, "0", 1, 0)

    def float_union(self, v):
        """A bare value union holding the float v."""
        return ["(null)=C%d" % self.c["union"], "{", "i|m_eType=0", "f|m_fValue=" + self.f(v), "i|m_iValue=0", "b|m_bValue=0"] + \
            ["f|(null)=0"] * 3 + ["f|(null)=1"] * 4 + ["s|(null)=", "s|(null)=", "s|m_sValue=", "i|m_eUnit=0", "}"]

    def sender(self, event):
        return ["s|m_sEventName=" + event, "u|m_eScope=0"]

    def behaviour(self, kind, enemy):
        """A behaviour's fields: the base's (the controller "Brain", leave
        and reach distances, factor 1), then its kind's own."""
        reach, leave = RINGS[kind]
        out = self.picker("(null)", "Brain") + ["f|(null)=" + self.f(leave), "f|(null)=" + self.f(reach), "f|(null)=1"]
        if kind == "wander":
            out += ["f|(null)=0"] * 3 + ["f|(null)=" + self.f(v) for v in WANDER_AREA] + ["f|(null)=" + self.f(WANDER_WAIT),
                                                                                          "i|(null)=2", "s|(null)=" + WANDER_ARENA]
        elif kind == "near_alert":
            out += ["f|(null)=" + self.f(LOOK_AROUND)]
        elif kind == "keep":
            out += ["f|(null)=0"] * 3
        elif kind == "captain":
            out += ["f|(null)=" + self.f(CLASSIC_DISTANCE), "f|(null)=" + self.f(BUFF_COOLDOWN),
                    *self.value("(null)", BUFF_FACTORS[1]), *self.value("(null)", BUFF_FACTORS[0])]
        return out

    def k7move(self, enemy):
        """The character move: up to the go-to speed, its steering, facing
        the controller's look direction, at its move coefficient."""
        speed = ENEMIES[enemy].speed
        return ["f|(null)=1", "f|(null)=" + self.f(speed), "f|(null)=8", "f|(null)=4"] + \
            self.value("(null)", (0.0, 0.0, 0.0), "GoTo", road_pursuer.GOTO_STEERING) + \
            self.value("(null)", (0.0, 0.0, 0.0), "Brain", BRAIN_LOOK) + \
            ["b|(null)=0", "b|(null)=1", "f|(null)=0.5", "f|(null)=-0.5"] + \
            [line.replace("m_oTurnSettings=", "(null)=") for line in self.turn()] + ["f|(null)=1.5", "f|(null)=1.5"] + \
            self.picker("(null)", "Look") + self.picker("(null)") + self.picker("(null)") + \
            self.value("(null)", 1.0, "Brain", BRAIN_MOVE_COEFF) + ["f|(null)=0", "f|(null)=0", "b|(null)=0", "b|(null)=0"]

    def sling(self):
        """The Slinger's projectile attack: one stone of SLING_STONE at its
        hand's height per activation, along the controller's direction to
        the hero at the distance to him per second (so that, flying
        straight, it comes to his height over his feet in one second),
        carrying a record of "Damage", never hitting the Slinger."""
        return ["i|(null)=2", "s|(null)=level:" + SLING_STONE] + self.raised(SLING_HEIGHT) + ["f|(null)=10"] + \
            self.picker("(null)", "Damage") + self.value("(null)", (0.0, 0.0, 1.0), "Brain", BRAIN_TARGET_DIRECTION) + ["b|(null)=0"] + \
            self.value("(null)", 10.0, "Brain", BRAIN_TARGET_DISTANCE)

    def head_then(self, name, on_start, auto_off, then):
        """The common head, switching then on whenever this activates."""
        lines = self.head(name, on_start, auto_off)
        at = lines.index("m_oActivationTarget=C%d" % self.c["picker"])
        lines[at + 2:at + 4] = ["s|(null)=" + then, "s|(null)=" + then]
        return lines


def volume_tail(w, ghost):
    """The fields of the volume's stored form (1.13) after its locator: an
    extent without a mesh, soft extraction of priority 3, friction and
    restitution 0.5, no user flags, not kinematic, the ghost flag, scale 1."""
    return ["i|(null)=0", "s|(null)=", "s|(null)=", "b|(null)=1"] + w.union_value("(null)", "", 1, "0", 3, 0) + \
        ["f|(null)=0.5", "f|(null)=0.5", "u|(null)=0", "u|(null)=0", "// typeof(_oCTBitField)", "u|=0", "u|(null)=0",
         "b|(null)=0", "b|(null)=%d" % ghost] + w.value("(null)", (1.0, 1.0, 1.0))


def hit_points(enemy):
    """The enemy's hit points on Easy, Medium and Hard."""
    most = ENEMIES[enemy].hit_points
    return tuple(most) if isinstance(most, tuple) else (most,) * 3


def components(w, enemy, role=FREE, calls=False, drop=None):
    """The template's components in its role: name, class key, on at start,
    auto deactivating, the fields after the common head. A calling enemy
    runs the alert controller and calls those around it in Alert; one that
    drops spawns one entity of the drop's model where it dies ("Drop", on
    with its Dead state)."""
    e = ENEMIES[enemy]
    by_difficulty = isinstance(e.hit_points, tuple)
    most, bones = hit_points(enemy)[1], e.bones
    links = {state: state for state, _ in STATES}
    links["Physic"] = "Body"
    links["CollisionVolume"] = "ThrowWalls"
    links["AggroAttacker"] = "Aggro"
    links["EntitySleepState"] = "SleepState"
    links["ThrowAttack"] = "ThrowAttack"
    links["ThrowTargetDetector"] = "ThrowAim"
    links["ThrowTargetDetector2"] = "ThrowPit"
    look = ["s|(null)=Meshes", "s|(null)=%s.meshsrc" % enemy, "u|Vector.Length=0", "u|Vector.Length=0", "b|(null)=0",
            "f|(null)=1", "b|(null)=0"] + w.locator() + w.value("(null)", 1.0) + w.value("(null)", "white") + \
        w.value("(null)", True) + w.picker("(null)", "Player") + w.value("(null)", (0.0, 0.0, 0.0)) + ["b|(null)=1", "b|(null)=0"]
    rows = [("Look", "look", True, False, look),
            ("Player", "player", True, True, w.picker("(null)", "Look") + w.picker("(null)") + w.picker("(null)") +
             ["b|(null)=0", "f|(null)=0.200000003"])]
    ranged = e.aggro == RANGED
    rows += [("Anim" + clip, "animatic", False, False,
              w.clip(enemy, clip, [w.launch_index] if ranged and clip == e.state_clips.get("AttackState") else []))
             for clip in CLIPS + list(e.extra_clips)]
    behaviours = [b for b in BEHAVIOURS.get(enemy, []) if role == FREE or b[1] not in ROAMING]
    if calls:
        # Its controller walks it in Alert, where the attack-position
        # computer says the hero is.
        behaviours = [b for b in behaviours if b[1] != "near_alert"]
    movers = MOVERS if role == FREE else tuple(state for state in MOVERS if state != "BaseState")
    for state, clip in STATES:
        clip = e.state_clips.get(state, clip)
        clock = CLOCKS.get(state)
        companions = ([clock[0]] if clock else []) + [name for name, _, states in behaviours if state in states] + \
            (["GoTo", "Move"] if state in movers else []) + (["Reach", "SwingClock"] if state == "AttackState" and not ranged else []) + \
            (["Hear", "Shout"] if calls and state == "AlertState" else []) + \
            (["ThrowBody", "ThrowAttack", "ThrowWalls", "ThrowAim", "ThrowPit"] if state == "ThrowedState" else []) + (["Drop"] if drop and state == "DeadState" else [])
        rows.append((state, "state", False, False, w.state(clip, companions, ["Node"] if state == "DeadState" else [])))
        if clock:
            name, end, what = clock
            if state == "AttackState" and e.aggro == LEADER:
                # The buff lands at the gesture's end, which then ends the attack.
                rows.append((name, "timer", False, False, w.timer(e.lengths[state], "BuffEnd")))
                rows.append(("BuffEnd", "sender", False, True, w.sender("PROCEED_BUFF_ATTACK"), end))
            else:
                rows.append((name, "timer", False, False, w.timer(e.lengths[state], end)))
            rows.append((end, "sender", False, True, w.sender(what)) if what != "off" else
                        (end, "state", False, True, w.names([]) + w.names([state]) + ["u|Vector.Length=0"] * 4))
    for name, kind, _ in behaviours:
        rows.append((name, kind, False, False, w.behaviour(kind, enemy)))
    # Asleep far from the heroes: its detector off (its clip stopped with
    # the state it left), back on at waking.
    rows.append(("SleepState", "state", False, False, w.names([]) + w.names(["Detect"]) + ["u|Vector.Length=0"] * 2 +
                 w.names(["Detect"]) + w.names([])))
    # A ranged enemy's own cooldown, and its alert growing over its reach.
    own = {"AttackCooldown": e.cooldown, "AlertDistance": e.reach}
    controller_rows = [V(row[2], 0, w.f(own[row[2]]), 0, 0) if row[0] == "V" and own.get(row[2]) is not None else row
                       for row in CONTROLLER_ROWS]
    brain = w.rows(HITTABLE_ROWS + controller_rows, links, bones)
    if calls:
        links["AttackPosComputer"] = "Aggro"
        brain += w.rows([P("AttackPosComputer")], links, bones)
    rows.append(("Brain", "alert_controller" if calls else "controller", True, False, brain))
    rows.append(("HP", "hp", True, False, w.picker("(null)", "Brain") + w.picker("(null)", "KillPoint") + w.picker("(null)") * 2 + ["f|(null)=" + w.f(most)] +
                 (w.value("(null)", most, "Toughness", DIFFICULTY_VALUE_SIGNAL) if by_difficulty else
                  w.union_value("(null)", "", 0, w.f(most), 0, 0))))
    if by_difficulty:
        rows.append(("Toughness", "difficulty_value", True, False, sum((w.float_union(v) for v in hit_points(enemy)), [])))
    rows.append(("Body", "physic", True, False, ["f|(null)=-9.81000042", "f|(null)=-30", "u|Version=1", "u|PresetId=4294967295",
                                                 "u|Group=%d" % road_pursuer.PROBE_GROUP, "u|Mask=%d" % road_pursuer.PROBE_MASK] +
                 w.picker("(null)") +
                 ["f|(null)=0.300000012", "f|(null)=0.100000001", "f|(null)=10", "u|(null)=0", "f|(null)=1.39626336",
                  "f|(null)=1.5", "f|(null)=100", "f|(null)=0.100000001", "f|(null)=1.04719758"]))
    # The push's scale 1: the push is the knock-back's speed (m/s).
    rows.append(("Damage", "k7damage", False, True, ["f|(null)=" + w.f(e.damage), "f|(null)=1", "f|(null)=" + w.f(e.push[0]),
                                                     "f|(null)=" + w.f(e.push[1]), "f|(null)=0", "f|(null)=10", "f|(null)=5"] +
                 w.picker("(null)") + w.picker("(null)") + w.value("(null)", e.damage) + ["i|(null)=%d" % ENEMY_ATTACK] +
                 w.value("(null)") * 3 + w.value("(null)", (0.0, 0.0, 0.0)) + w.value("(null)", False) * 2 +
                 ["u|Vector.Length=%d" % FILTERS] + ["u|Vector[%d]=%d" % (k, 1 if k == HERO_FILTER else 2) for k in range(FILTERS)]))
    rows.append(("KillPoint", "increment", False, True, ["i|(null)=%d" % RAIDER_KILL] +
                 w.union_value("(null)", "", 1, "0", KILL_POINTS, 0) + w.union_value("(null)", "", 2, "0", 0, 0)))
    rows.append(("Reach", "detector", False, False, w.detector_of(road_pursuer.HERO_FLAG, w.reach_index)))
    # Thrown: its body strikes each enemy it meets once, for enemies only.
    rows.append(("ThrowBlow", "k7damage", False, True, ["f|(null)=" + w.f(THROW_DAMAGE), "f|(null)=1", "f|(null)=" + w.f(THROW_PUSH[0]),
                                                        "f|(null)=" + w.f(THROW_PUSH[1]), "f|(null)=0", "f|(null)=10", "f|(null)=5"] +
                 w.picker("(null)") + w.picker("(null)") + w.value("(null)", THROW_DAMAGE) + ["i|(null)=%d" % NO_ELEMENT] +
                 w.value("(null)", THROW_STUN) + w.value("(null)") * 2 + w.value("(null)", (0.0, 0.0, 0.0)) + w.value("(null)", False) * 2 +
                 ["u|Vector.Length=%d" % FILTERS] + ["u|Vector[%d]=%d" % (k, 1 if k == ENEMY_FILTER else 2) for k in range(FILTERS)]))
    rows.append(("ThrowAttack", "collision_attack", False, False, w.picker("(null)") + w.picker("(null)", "ThrowBlow") +
                 w.picker("(null)", "ThrowBody") + ["b|(null)=0"] + w.picker("(null)")))
    if drop:
        rows.append(("Drop", "entity_spawner", False, False, drop_spawner(w, drop)))
    if ranged:
        # The throw's launch event lets the stone go: one per throw.
        rows.append(("Launch", "listener", True, False, ["s|m_sEventName=" + SLING_LAUNCH, "u|m_eScope=0"] + w.picker("m_oTarget", "Sling")))
        rows.append(("Sling", "projectile_attack", False, True, w.sling()))
    else:
        rows.append(("SwingClock", "timer", False, False, w.timer(e.hit_frame, "Swing")))
        rows.append(("Swing", "swipe", False, True, w.picker("(null)") * 2 + w.picker("(null)", "Damage") + w.picker("(null)", "Reach")))
    if calls:
        rows.append(("Call", "k7damage", False, True, ["f|(null)=0", "f|(null)=1", "f|(null)=0", "f|(null)=0", "f|(null)=0",
                                                       "f|(null)=10", "f|(null)=5"] + w.picker("(null)") + w.picker("(null)") +
                     w.value("(null)", 0.0) + ["i|(null)=%d" % ALERT_ELEMENT] + w.value("(null)") * 3 +
                     w.value("(null)", (0.0, 0.0, 0.0)) + w.value("(null)", False) * 2 + ["u|Vector.Length=%d" % FILTERS] +
                     ["u|Vector[%d]=%d" % (k, 1 if k == ENEMY_FILTER else 2) for k in range(FILTERS)]))
        rows.append(("Hear", "detector", False, False, w.detector_of(road_pursuer.ENEMY_FLAG, w.call_index)))
        rows.append(("Shout", "swipe", False, True, w.picker("(null)") * 2 + w.picker("(null)", "Call") + w.picker("(null)", "Hear")))
    rows.append(("Profile", "profile", True, False, w.value("m_oRadius", e.half_width) + ["f|m_fPolySearchSize=25"] +
                 w.area_flags("m_oIncludeFlags", ENEMY_AREAS) + w.area_flags("m_oExcludeFlags", FORBIDDEN_AREAS) +
                 ["u|Vector.Length=6"] + ["f|=1"] * 6))
    rows.append(("GoTo", "goto", False, False, w.picker("m_oProfilePicker", "Profile") + w.value("m_oSpeed", e.speed) +
                 ["f|m_fSlowDownDistance=1"] + w.value("m_oTargetPosition", (0.0, 0.0, 0.0), "Brain", BRAIN_MOVE_TARGET) +
                 ["f|m_fArrivalRadius=0.200000003", "b|m_bDeactivateOnArrival=0", "b|m_bMoveStraightWithoutPath=1"]))
    rows.append(("Move", "k7move", False, False, w.k7move(enemy)))
    rows.append(("Volume", "volume", True, False, ["u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % VOLUME_GROUP,
                                                   "u|Mask=%d" % VOLUME_MASK] + w.value("(null)", e.half_width) +
                 ["u|(null)=2", "i|(null)=0"] + ["f|(null)=" + w.f(x) for x in (e.half_width, e.height / 2, e.half_width)] +
                 w.raised(e.height / 2) + volume_tail(w, False)))
    # What a thrown enemy strikes, on while it flies: a ghost of its box
    # seeing the enemies' boxes (the box itself is solid and records
    # nothing): it goes on through the enemies it strikes.
    rows.append(("ThrowBody", "volume", False, False, ["u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % VOLUME_GROUP,
                                                       "u|Mask=%d" % VOLUME_GROUP] + w.value("(null)", e.half_width) +
                 ["u|(null)=2", "i|(null)=0"] + ["f|(null)=" + w.f(x) for x in (e.half_width, e.height / 2, e.half_width)] +
                 w.raised(e.height / 2) + volume_tail(w, True)))
    # The walls a thrown enemy meets, on while it flies: a ghost of its box
    # seeing the static world, whose wall contacts turn the throw.
    rows.append(("ThrowWalls", "volume", False, False, ["u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % THROW_WALLS_GROUP,
                                                        "u|Mask=%d" % THROW_WALLS_MASK] + w.value("(null)", e.half_width) +
                 ["u|(null)=2", "i|(null)=0"] + ["f|(null)=" + w.f(x) for x in (e.half_width, e.height / 2, e.half_width)] +
                 w.raised(e.height / 2) + volume_tail(w, True)))
    # The next enemy ahead of a thrown one, on while it flies (so the
    # query costs nothing otherwise).
    rows.append(("ThrowAim", "detector", False, False, w.detector_of(road_pursuer.ENEMY_FLAG, w.aim_index)))
    rows.append(("ThrowPit", "detector", False, False, w.detector_of(PIT_FLAG, w.pit_index)))
    rows.append(("Node", "gpn", True, False, w.gpn(road_pursuer.ENEMY_FLAG)))
    rows.append(("Detect", "detector", True, False, w.detector_of(road_pursuer.HERO_FLAG, w.around_index)))
    rows.append(("Aggro", "aggro", True, False, w.picker("m_oDetectorPicker", "Detect") +
                 ["f|m_fMinRange=0", "f|m_fApproachOffset=" + w.f(APPROACH_OFFSET),
                  "f|m_fMaxRange=" + w.f(e.reach if ranged else ATTACK_RANGE)] +
                 w.picker("m_oProfilePicker", "Profile") + ["i|(null)=%d" % e.aggro, "i|(null)=0", "i|(null)=0", "i|(null)=0"] +
                 w.value("(null)", 0.5) + w.value("(null)", 0.15)))
    return rows


def place_around(lines, table, place_object, w, enemy, reach=DETECT_REACH, calls=False):
    """Writes the traverser objects the enemy's detectors look through and
    gives w their indices, which components() needs."""
    if calls:
        w.call_index = place_object(lines, table, "The %s's call: %g m around it." % (enemy, CALL_RADIUS),
                                    CLASSES["around"][:CLASSES["around"].index("[")], lambda index: w.around_within(CALL_RADIUS), False)
    w.around_index = place_object(lines, table, "The %s's detector: %g m around it." % (enemy, reach),
                                  CLASSES["around"][:CLASSES["around"].index("[")], lambda index: w.around_within(reach), False)
    w.reach_index = place_object(lines, table, "The %s's blow's reach: the nearest hero within %g m." % (enemy, SWING_REACH),
                                 CLASSES["closest"][:CLASSES["closest"].index("[")],
                                 lambda index: w.value("(null)", True) + ["b|(null)=0"] + w.value("(null)", (0.0, 0.0, 0.0)) +
                                 w.locator() + w.value("(null)", SWING_REACH), False)
    # Nearest first (distance weight 1, facing weight 0), about the entity's
    # own facing, along which the throw orients it.
    wedge = lambda reach, angle: lambda index: w.value("(null)", True) + ["b|(null)=0"] + w.value("(null)", (0.0, 0.0, 0.0)) + \
        w.locator() + w.value("(null)", reach) + w.value("(null)", angle) + w.value("(null)", (0.0, 0.0, 0.0)) + w.locator() + \
        ["f|(null)=0", "f|(null)=1"]
    w.aim_index = place_object(lines, table, "The %s's throw's aim: the nearest enemy within %g m ahead." % (enemy, AIM_REACH),
                               CLASSES["facing"][:CLASSES["facing"].index("[")], wedge(AIM_REACH, AIM_ANGLE), False)
    w.pit_index = place_object(lines, table, "The %s's throw's pit: the nearest pit within %g m ahead." % (enemy, PIT_REACH),
                               CLASSES["facing"][:CLASSES["facing"].index("[")], wedge(PIT_REACH, PIT_ANGLE), False)


def drop_spawner(w, model):
    """Fire and forget: one entity of the model at the enemy's place, as it
    stands (not attached, kept when the spawner goes off)."""
    return ["i|(null)=2", "s|(null)=level:" + model, "u|m_uCount=1"] + w.locator() + \
        ["u|(null)=2", "i|(null)=1", "f|Sphere radius=0", "b|m_bAttachToSpawner=0", "b|m_bDespawnOnDeactivate=0", "i|m_eEjection=0"] + \
        w.value("m_oEjectionForce", 0.0) + w.value("m_oImpactPos", (0.0, 0.0, 0.0)) + w.value("m_oEjectionDir", (0.0, 0.0, 1.0)) + \
        w.value("m_oImpactRadius", 1.0) + ["f|m_fDirectionalFactor=1", "f|m_fRadialFactor=1"]


def place_enemy(lines, table, class_index, place_object, object_head, float_text, enemy, position, role=FREE, template_name=None,
                calls=False, drop=None):
    """Writes the enemy's template "<template_name>Settings" (the enemy's
    name by default) in its role and its components, calling the others
    around it in Alert when calls is set; returns the template's object
    index."""
    classes = dict(CLASSES, entity_spawner=ENTITY_SPAWNER) if drop else CLASSES
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = Writer(c, float_text)
    who = template_name or enemy
    e = ENEMIES[enemy]
    place_around(lines, table, place_object, w, who, (e.reach or DETECT_REACH) if role == FREE else WAVE_REACH, calls)
    if e.aggro == RANGED:
        w.launch_index = place_object(lines, table, "The %s's throw's launch event." % who, CLASSES["event"][:CLASSES["event"].index("[")],
                                      lambda index: ["f|(null)=" + float_text(e.hit_frame), "b|(null)=1", "s|(null)=" + SLING_LAUNCH,
                                                     "u|(null)=0"], False)
    own = []
    for cpnt, key, on_start, auto_off, body, *then in components(w, enemy, role, calls, drop):
        name = classes[key][:classes[key].index("[")]
        head = w.head_then(cpnt, on_start, auto_off, then[0]) if then else w.head(cpnt, on_start, auto_off)
        own.append(place_object(lines, table, "The %s's %s component." % (who, cpnt), name, lambda index, b=head + body: b, False))
    template = object_head(who + "Settings", True) + ["f|(null)=" + float_text(v) for v in position + (0.0, 0.0, 0.0, 1.0)] + \
        ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=0", "u|Vector.Length=%d" % len(own)] + \
        ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(own)] + ["}"]
    return place_object(lines, table, "The %s's template." % who, CLASSES["settings_go"][:CLASSES["settings_go"].index("[")],
                        lambda index: template, True)
