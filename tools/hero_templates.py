"""The heroes' and the dog's entity templates, for the heroes level
(tools/make_heroes_level.py).

Each hero is an oCEntitySettingsGo "<Hero>Settings" whose components are:
- "Look", its costume-0 mesh (Meshes/<Hero>.meshsrc), played by "Player";
- one animatic a clip of Animations/<Hero>.animset ("AnimIdle" ...), the
  cycles looping, the one-shots holding their last pose; the dash's takes
  its root's forward travel as root motion (ROOT_MOTION_CLIPS), which
  "RootMotion" moves the hero by (the controller's dash animatic);
- one engine state per controller state that has a clip ("DashState",
  "LightAttackState", ...): on, it switches its clip on; off, it switches
  it off; the one-shots (TIMED_STATES) with a clock of the clip's length
  whose end switches the state off, which the controller reads as done;
  the attacks switch "Strike" on with them;
- the moving states ("MoveState" on "Steer" and "Move", "FollowState" on
  "FollowGoTo" and "FollowMove", the cinematic move on "CineGoTo" and
  "CineMove"): the pad steering of the controller's left stick, go-to
  steerings to the controller's follow target and cinematic destination,
  and a character move on each (the move coefficient the controller's),
  idle in "Standing" (the idle clip), moving in "Running" (the run clip);
- "Controller", the hero controller (its hittable filter "Hero", which the
  enemies' blows name): its state links on those states, its
  hit points, physics, collision volume, aggro target, detectors, costume
  look, the costume locators on its bones and the three costume geometries
  (Meshes/<Hero>.meshsrc, <Hero>1, <Hero>2), Gorvald's flag and his crush
  clip; every other row at the settings' defaults;
- "HP", its hit points and health status, fed by the controller (a game
  hittable);
- "Body", the game's character physics sweeping the capsule (the root
  motion's moves too, so walls stop a dash);
- "Volume", a capsule standing on its feet;
- "Node", its positioning node in root "Body" flagged "Hero" (and, for a
  hero, his own name);
- "Focus", a detector of the enemies around (the attack target, the auto
  snaps, the dash target);
- "Target", "Reach", "Blow" and "Strike": the aggro target and the blow
  of the arena's hero body (tools/arena_fight.py);
- "Use", a detector of the nearest activable node (tools/arena_logic.py's
  flag) within USE_REACH: the controller's interaction detector, whose
  object the interaction key uses;
- the grab of an enemy (GRAB_STATES): "Grab", a detector of the nearest
  enemy node within GRAB_REACH, the controller's grab detector; "GrabState"
  plays the fifth attack's clip, whose event tries the grab, and runs
  "GrabTurn", a clock ending the held enemy's turn every GRAB_TURN seconds
  ("GrabTurnEnd" raises "COMBO_CARRY_ENEMY_END_TURN"), which the
  controller reads once the release is asked; "ThrowState", the grab's
  end, plays the fourth attack's clip, whose event lets the enemy go, and
  ends with it.
The dog, "PipkinSettings", has its look, player and clips, its controller
"Controller" (its hittable's rows, then its states, steerings and enemy
detector), a state per dog state (DOG_STATES), a go-to steering to its
destination and a character move on each, its ray physics and its node. The animatics' events are listed in
tools/make_hero_content.py (EVENTS): each is a game-named-event block of
the clip's cinematic, raised on the entity at its time.
The controller's rows are its stored form as the game's saver writes it
(ROWS): a picker names its settings field, which LINKS turns into the
component it picks.
"""

import arena_fight
import arena_logic
import enemy_templates
import make_hero_content as content
import road_pursuer

# The hero controller settings' rows after the common head, in stored order:
# ("P", label, field) a picker, ("V", label, kind, float, int, bool) a value
# picker, ("L", label, field) a locator, ("GORVALD",) the hero-2 flag,
# ("COSTUME", k) costume k's geometry, and plain lines.
ROWS = [
    ('P', 'm_oActivateOnHit', ''), ('P', '(null)', ''), ('P', '(null)', ''), ('P', '(null)', ''), ('P', '(null)', ''),
    ('V', '(null)', 2, '0', 0, 0), 'u|Vector.Length=8', ('V', 'Vector[0]', 2, '0', 0, 0), ('V', 'Vector[1]', 2, '0', 0, 0),
    ('V', 'Vector[2]', 2, '0', 0, 0), ('V', 'Vector[3]', 2, '0', 0, 0), ('V', 'Vector[4]', 2, '0', 0, 0),
    ('V', 'Vector[5]', 2, '0', 0, 0), ('V', 'Vector[6]', 2, '0', 0, 0), ('V', 'Vector[7]', 2, '0', 0, 0),
    ('P', '(null)', ''), 'f|(null)=1', 'b|(null)=0', 'b|(null)=0', 'b|(null)=0', 'b|(null)=0', 'b|(null)=0', 'b|(null)=0',
    'b|(null)=0', 'b|(null)=0', ('P', '(null)', ''), ('P', '(null)', ''), 'b|(null)=0', 'b|(null)=0',
    ('V', '(null)', 0, '1', 0, 0), ('V', '(null)', 2, '0', 0, 0), 'b|(null)=1', ('V', '(null)', 0, '0', 0, 0),
    ('V', '(null)', 2, '0', 0, 0), ('V', '(null)', 2, '0', 0, 0), ('P', '(null)', 'm_oLinkToEntitySpawner'),
    ('P', '(null)', 'm_oLinkToMoveState'), ('P', '(null)', 'm_oLinkToDashState'),
    ('P', '(null)', 'm_oLinkToLightAttackState'), ('P', '(null)', 'm_oLinkToAIFollowState'),
    ('P', '(null)', 'm_oLinkToAIExtraState'), ('P', '(null)', 'm_oLinkToCrushDolmarState'), 'f|(null)=2', 'f|(null)=0.5',
    'f|(null)=0.5', 'b|(null)=1', ('GORVALD',), 'i|(null)=100', 'i|(null)=99', ('L', '(null)', 'm_oCarryLocator'),
    'i|(null)=2', 's|(null)=', ('P', '(null)', 'm_oLinkToExtraState'), ('P', '(null)', 'm_oLinkToAILoadDolmarState'),
    ('P', '(null)', 'm_oLinkToAICarryDolmarState'), ('P', '(null)', 'm_oLinkToDolmarAutoDetect'),
    ('P', '(null)', 'm_oLinkToAttackTargetGpnDetector'), ('P', '(null)', 'm_oLinkToLoadDolmarState'),
    ('P', '(null)', 'm_oLinkToAICrushDolmarState'), ('P', '(null)', 'm_oLinkToCarryObjectState'),
    ('P', '(null)', 'm_oLinkToInteractionGpnDetector'), ('L', '(null)', 'm_oCarryObjectLocator'),
    ('V', '(null)', 0, '10', 0, 0), ('V', '(null)', 0, '1.5', 0, 0), ('P', '(null)', 'm_oLinkToPotionState'),
    ('P', '(null)', 'm_oLinkToPhysic'), ('P', '(null)', 'm_oLinkToSlideState'), 'f|(null)=0.523599029', 'f|(null)=1',
    'f|(null)=6', 'f|(null)=9.81000042', ('P', '(null)', 'm_oLinkToDashLookAt'), 'f|(null)=1.04719996',
    ('P', '(null)', 'm_oLinkToAISlideState'), ('P', '(null)', 'm_oLinkToDashAnimatic'),
    ('P', '(null)', 'm_oLinkToDashTargetGpnDetector'), 'f|(null)=0.600000024', 'f|(null)=0.25', 'f|(null)=15',
    'f|(null)=15', ('P', '(null)', 'm_oLinkToTeleportDisappearFeedback'), 'f|(null)=1', 'f|(null)=1.57079995',
    ('P', '(null)', 'm_oLinkToDeadState'), ('P', '(null)', 'm_oLinkToHitPoint'), ('P', '(null)', 'm_oLinkToHitState'),
    ('P', '(null)', 'm_oLinkToAIHitState'), 'f|(null)=5', ('P', '(null)', 'm_oLinkToDamagedFeedback'),
    'f|(null)=0.200000003', ('P', '(null)', 'm_oLinkToFallState'), ('P', '(null)', 'm_oLinkToAIFallState'), 'f|(null)=0',
    'f|(null)=0', 'f|(null)=2.5', ('P', '(null)', 'm_oLinkToUppercutState'), 'f|(null)=1',
    ('P', '(null)', 'm_oLinkToUppercutLoadedFeedback'), ('P', '(null)', 'm_oLinkToUppercutLoadingState'), 'f|(null)=100',
    ('P', '(null)', 'm_oLinkToSpecialComboBrannic360State'), ('P', '(null)', 'm_oLinkToSpecialComboGorvaldSwingState'),
    ('P', '(null)', 'm_oLinkToSpecialComboGorvald360State'), 'f|(null)=10', 'f|(null)=10', 'f|(null)=10', 'f|(null)=10',
    'f|(null)=10', 'f|(null)=10', 'f|(null)=10', 'f|(null)=0.5', 'f|(null)=1', 'f|(null)=2',
    ('P', '(null)', 'm_oLinkToFallReceptionState'), ('P', '(null)', 'm_oLinkToAIFallReceptionState'), 'f|(null)=4',
    ('P', '(null)', 'm_oLinkToDolmarCrushAnimClip'), ('P', '(null)', 'm_oLinkToAIFollowSteering'),
    ('P', '(null)', 'm_oLinkToLightAttackAutoSnapState'), ('P', '(null)', 'm_oLinkToAutoSnapGpnDetector0'),
    ('P', '(null)', 'm_oLinkToAutoSnapGpnDetector2'), 'f|(null)=11.1000004', 'f|(null)=0.899999976', 'f|(null)=20',
    'f|(null)=3', 'f|(null)=2', 'f|(null)=10', ('P', '(null)', 'm_oLinkToStunnedState'), 'f|(null)=0.300000012',
    'f|(null)=130', 'f|(null)=5', ('P', '(null)', 'm_oLinkToBrakeState'), 'u|(null)=3', 'f|(null)=5',
    'f|(null)=0.100000001', ('P', '(null)', 'm_oLinkToDrinkPotionState'), 'f|(null)=138.899994', 'f|(null)=0.5',
    ('P', '(null)', 'm_oLinkToUseDoorState'), 'f|(null)=4', ('P', '(null)', 'm_oLinkToAIUseDoorState'),
    'f|(null)=1.10000002', 'f|(null)=0.550000012', 'u|Vector.Length=0', 'f|(null)=0.0399999991', 'f|(null)=1.75',
    'f|(null)=2.5', 'f|(null)=4', 'f|(null)=3', 'f|(null)=16', 'u|(null)=3', 'f|(null)=2', 'f|(null)=5',
    ('P', '(null)', 'm_oLinkToSpecialComboBrannicPowerChargeState'), 'f|(null)=3.5',
    ('P', '(null)', 'm_oLinkToPathfindingProfile'), 'f|(null)=2', 'f|(null)=15', 'f|(null)=5', 'f|(null)=1.5',
    ('L', '(null)', 'm_oGrabbedEnemyLocator'), ('P', '(null)', 'm_oLinkToSpecialComboBrannicGrabEnemyState'),
    ('P', '(null)', 'm_oLinkToGrabEnemyGpnDetector'), 'b|(null)=0', 'f|(null)=5',
    ('P', '(null)', 'm_oLinkToGpnDetector130'), ('P', '(null)', 'm_oLinkToGpnDetector131'),
    ('P', '(null)', 'm_oLinkToPowerChargeGpnDetector'), ('P', '(null)', 'm_oLinkToSpecialComboGorvaldPowerChargeState'),
    'f|(null)=1', 'u|(null)=3', 'f|(null)=0.649999976', 'f|(null)=1', 'u|(null)=3', 's|(null)=', 's|(null)=',
    'u|(null)=4294967295', 's|(null)=', 'u|(null)=3', 's|(null)=', 's|(null)=', 'u|(null)=4294967295', 's|(null)=',
    'u|(null)=3', 's|(null)=', 's|(null)=', 'u|(null)=4294967295', 's|(null)=', 'u|(null)=3', 's|(null)=', 's|(null)=',
    'u|(null)=4294967295', 's|(null)=', ('P', '(null)', 'm_oLinkToUseLeverState'),
    ('P', '(null)', 'm_oLinkToInteractionGpnDetector2'), 'f|(null)=7', 'f|(null)=4', 'u|Version=1',
    'u|PresetId=4294967295', 'u|Group=0', 'u|Mask=0', ('V', '(null)', 0, '180', 0, 0), ('V', '(null)', 0, '360', 0, 0),
    ('P', '(null)', 'm_oLinkToCinematicMoveToState'), ('P', '(null)', 'm_oLinkToCinematicPlayAnimState'),
    ('P', '(null)', 'm_oLinkToCinematicMoveToSteering'), 'f|(null)=30',
    ('P', '(null)', 'm_oLinkToSpecialComboGorvaldGrabEnemyState'), ('P', '(null)', 'm_oLinkToAICinematicMoveToState'),
    ('P', '(null)', 'm_oLinkToAICinematicPlayAnimState'), 'f|(null)=0.600000024',
    ('P', '(null)', 'm_oLinkToAutoSnapGpnDetector1'), ('V', '(null)', 0, '180', 0, 0), 'f|(null)=1', 'f|(null)=1',
    'f|(null)=6', ('P', '(null)', 'm_oLinkToCollisionVolume'), ('P', '(null)', 'm_oLinkToUseCrankState'),
    'f|(null)=0.0199999996', ('P', '(null)', 'm_oLinkToWalkToLeverState'), ('P', '(null)', 'm_oLinkToWalkToLeverSteering'),
    'f|(null)=20', ('P', '(null)', 'm_oLinkToUseLeverEndState'), ('V', '(null)', 0, '5', 0, 0),
    ('P', '(null)', 'm_oLinkToSpecialComboBrannicGrabEnemyEndState'),
    ('P', '(null)', 'm_oLinkToSpecialComboGorvaldGrabEnemyEndState'), ('P', '(null)', 'm_oLinkToAggroTarget'),
    'f|(null)=1', 'f|(null)=2', ('V', '(null)', 0, '1', 0, 0), ('P', '(null)', 'm_oLinkToExtraCpnt'),
    ('P', '(null)', 'm_oLinkToAIAttackTargetGpnDetector'), 'f|(null)=0.699999988',
    ('P', '(null)', 'm_oLinkToAILightAttackState'), ('P', '(null)', 'm_oLinkToSwimState'),
    ('P', '(null)', 'm_oLinkToAISwimState'), 'f|(null)=2.5', 'f|(null)=0.5', 'f|(null)=3', 'f|(null)=5',
    ('P', '(null)', 'm_oLinkToDownState'), 'f|(null)=10', 'u|(null)=6', ('P', '(null)', 'm_oLinkToAnimPlayer'),
    'f|(null)=7.5', 'i|(null)=2', 's|(null)=', 'i|(null)=2', 's|(null)=',
    ('P', '(null)', 'm_oLinkToCollisionVolumeExtraction'), 'i|(null)=2', 's|(null)=', 'f|(null)=3', 'f|(null)=1',
    'f|(null)=7', ('P', '(null)', 'm_oLinkToCollectGpnDetector'), 'f|(null)=3', 'f|(null)=6',
    ('P', '(null)', 'm_oLinkToGrabDolmarState'), ('P', '(null)', 'm_oLinkToTeleportReappearFeedback'),
    ('P', '(null)', 'm_oLinkToLowHealthFeedback'), ('P', '(null)', 'm_oLinkToCostumeGraphicObject'), ('COSTUME', 0),
    ('COSTUME', 1), ('COSTUME', 2), 'f|(null)=0.150000006', ('P', '(null)', 'm_oLinkToEnemySpawner'), 'f|(null)=0.75',
    'f|(null)=3', 'f|(null)=4', 'f|(null)=1', 'f|(null)=2', ('P', '(null)', 'm_oLinkToAILightAttackAutoSnapState'),
    'f|(null)=0.150000006', 'f|(null)=5', 'f|(null)=3', ('V', '(null)', 0, '1', 0, 0),
    ('P', '(null)', 'm_oLinkToNotGrabbableFeedback'), ('P', '(null)', 'm_oLinkToSpecialComboHitFeedback'), 'b|(null)=0',
    'b|(null)=1', 'f|(null)=0.200000003', 'f|(null)=0.0500000007', 'f|(null)=15', 'f|(null)=3', 'f|(null)=1.25',
]


CLASSES = dict(enemy_templates.CLASSES)
CLASSES.update(arena_fight.CLASSES)
CLASSES.update({
    "hero": "oCK7EntityCpntHeroControllerSettings[268144985](1.155)<[274195053]",
    "dog": "oCK7EntityCpntPipkinControllerSettings[292752954](1.12)<[274195053]",
    "bloc": "oICineBloc[20520188](1.4)<[1941868]",
    "event": "oCVfxEventCineBloc[127731852](1.1)<[20520188]",
    "health": "oCK7EntityCpntHealthStatusSettings[275329642](1.0)<[266337267]",
    "pad": "oCK7EntityCpntPadSteeringSettings[288174273](1.0)<[207651625]",
    "k7move": "oCK7EntityCpntCharacterMoveSettings[274779332](1.4)<[207651625]",
    "rootmotion": "oCEntityCpntRootMotionSettings[266158977](1.2)<[207651625]",
})
# The clips whose animatic moves the hero by their root's horizontal travel
# (translation only: the root's turn stays on the bone).
ROOT_MOTION_CLIPS = ("Dash",)
ROOT_MOTION_TRANSLATION = 2

# Each controller state with a clip: its settings field, its component, its clip.
HERO_STATES = [("m_oLinkToDashState", "DashState", "Dash"), ("m_oLinkToLightAttackState", "LightAttackState", "Attack1"),
               ("m_oLinkToLightAttackAutoSnapState", "AutoSnapState", "Attack2"), ("m_oLinkToHitState", "HitState", "Hit"),
               ("m_oLinkToAIHitState", "AIHitState", "Hit"), ("m_oLinkToStunnedState", "StunnedState", "Stun"),
               ("m_oLinkToFallState", "FallState", "Fall"), ("m_oLinkToAIFallState", "AIFallState", "Fall"),
               ("m_oLinkToFallReceptionState", "LandState", "Land"), ("m_oLinkToAIFallReceptionState", "AILandState", "Land"),
               ("m_oLinkToSlideState", "SlideState", "Slide"), ("m_oLinkToAISlideState", "AISlideState", "Slide"),
               ("m_oLinkToSwimState", "SwimState", "Swim"), ("m_oLinkToAISwimState", "AISwimState", "Swim"),
               ("m_oLinkToCarryObjectState", "CarryState", "Carry"), ("m_oLinkToDownState", "DownState", "Down"),
               ("m_oLinkToDeadState", "DeadState", "Down")]
# Each hero's grab of an enemy: the reach for it (the fifth attack's clip,
# its event trying the grab) and the throw (the fourth's, its event letting
# the enemy go).
GRAB_STATES = {hero: [("m_oLinkToSpecialCombo%sGrabEnemyState" % hero, "GrabState", "Attack5"),
                      ("m_oLinkToSpecialCombo%sGrabEnemyEndState" % hero, "ThrowState", "Attack4")] for hero in ("Brannic", "Gorvald")}
OWN_STATES = {"Brannic": [("m_oLinkToDrinkPotionState", "DrinkState", "Drink")] + GRAB_STATES["Brannic"],
              "Gorvald": [("m_oLinkToLoadDolmarState", "LoadDolmarState", "LoadDolmar"),
                          ("m_oLinkToCrushDolmarState", "CrushDolmarState", "CrushDolmar")] + GRAB_STATES["Gorvald"]}
# The states that move the hero, without a clip of their own: what each
# switches on (the moves play the idle, walk and run clips).
MOVING_STATES = [("m_oLinkToMoveState", "MoveState", ["Steer", "Move"]),
                 ("m_oLinkToAIFollowState", "FollowState", ["FollowGoTo", "FollowMove"]),
                 ("m_oLinkToCinematicMoveToState", "CineMoveState", ["CineGoTo", "CineMove"]),
                 ("m_oLinkToAICinematicMoveToState", "AICineMoveState", ["CineGoTo", "CineMove"]),
                 ("m_oLinkToCinematicPlayAnimState", "CinePlayState", []),
                 ("m_oLinkToAICinematicPlayAnimState", "AICinePlayState", [])]
# The states that end by themselves with their clip: a clock of the clip's
# length switches them off, and the controller reads them as done. The
# attacks strike once as they start.
TIMED_STATES = ("DashState", "LightAttackState", "AutoSnapState", "HitState", "AIHitState", "LandState", "AILandState",
                "DrinkState", "CrushDolmarState", "ThrowState")
STRIKING_STATES = ("LightAttackState", "AutoSnapState")
# The swim states and the body's events they raise as they start and stop.
SWIM_STATES = ("SwimState", "AISwimState")
FLOAT_OFF = [("FloatNoGravity", "K7_PHYSIC_DEACTIVATE_GRAVITY"), ("FloatNoStepDown", "K7_PHYSIC_DEACTIVATE_STEP_DOWN")]
FLOAT_ON = [("SinkGravity", "K7_PHYSIC_ACTIVATE_GRAVITY"), ("SinkStepDown", "K7_PHYSIC_ACTIVATE_STEP_DOWN")]
# The clips that loop (the rest play once and hold their last pose).
LOOPS = ("Idle", "Walk", "Run", "Swim", "Carry", "Fall", "Slide", "Stun")
# Hit points, the capsule's radius and height (m).
BODIES = {"Brannic": (8.0, 0.35, 1.75), "Gorvald": (12.0, 0.45, 1.95), "Pipkin": (0.0, 0.25, 0.6)}
# Walking and running speeds (m/s): the stick's slow and fast ends, the
# follow speed of the partner and the dog.
SPEEDS = {"Brannic": (2.0, 5.0), "Gorvald": (2.0, 4.5), "Pipkin": (2.0, 5.5)}
# The controller's value signals the components follow: the left stick, the
# move coefficient, the partner's follow target, the cinematic destination
# (the cinematic character's); the pad steering's steering; the dog's
# destination.
LEFT_STICK, MOVE_COEFF, FOLLOW_TARGET, CINE_DESTINATION = 268144973, 279971416, 274004688, 293893727
PAD_STEERING, DOG_DESTINATION = 288176019, 292772179
# The heroes' physics: the "Hero K7-Physic" words (group bit 4, seeing the
# ground, walls and moving solids), sweeping the capsule (mode 2); the
# capsule itself an attack receiver (bit 7, seen by attacks, bit 6), so
# that no sweep meets its own hero.
HERO_GROUP, HERO_MASK, SWEEP = 1 << 4, (1 << 0) | (1 << 1) | (1 << 13), 2
CAPSULE_GROUP, CAPSULE_MASK = 1 << 7, 1 << 6
# The walkable navigation areas (the road's generator's flags 1 and 2) and
# the forbidden one.
HERO_AREAS = 6
# The heroes' detectors: enemies in focus (the attack target, the auto
# snaps, the dash target, the partner's attack target) within FOCUS m.
FOCUS = 8.0
FOCUS_LINKS = ("m_oLinkToAttackTargetGpnDetector", "m_oLinkToAutoSnapGpnDetector0", "m_oLinkToAutoSnapGpnDetector1",
               "m_oLinkToAutoSnapGpnDetector2", "m_oLinkToDashTargetGpnDetector", "m_oLinkToAIAttackTargetGpnDetector")
# How far a hero reaches an activable's node (m): a lever's, 1 m up, from
# beside it.
USE_REACH = 2.0
# The grab's reach (m): the nearest enemy node within it (a traverser of its
# own: another detector's cannot be shared), past a Grunt's
# half width from the hero's. While an enemy is held, its turn ends every
# GRAB_TURN seconds ("COMBO_CARRY_ENEMY_END_TURN"), which throws it once
# the grab's release was asked.
GRAB_REACH, GRAB_TURN = 1.8, 0.25
# The costume locators: the bone of the look each is on.
LOCATORS = {"m_oCarryLocator": "Head", "m_oCarryObjectLocator": "Head", "m_oGrabbedEnemyLocator": "LowerArm_R"}

# The dog's states (in its settings' order), what each switches on and
# whether a clock of its clip ends it.
DOG_STATES = [("Follow", ["FollowGo", "FollowGoMove"], None), ("Wander", ["WanderGo", "WanderGoMove"], None),
              ("CineMove", ["CineGo", "CineGoMove"], None), ("CinePlay", [], None),
              ("ToAttack", ["AttackGo", "AttackGoMove"], None), ("Attack", ["AnimBite"], "Bite"),
              ("Track", ["TrackGo", "TrackGoMove"], None), ("TrackEnd", ["AnimSit"], None),
              ("Collect", ["CollectGo", "CollectGoMove"], None), ("Off", ["AnimSit"], None), ("Bark", ["AnimBark"], "Bark")]
DOG_STEERINGS = ["FollowGo", "WanderGo", "CineGo", "CollectGo", "TrackGo", "AttackGo"]
# The dog's plain values (its settings' defaults) and its enemy search (m).
DOG_VALUES = [4, 7, 0.5, 3.5, 8, 15, 5, 15, 3.14159274, 4, 40, 3, 0.3, 4, 1.8, 1, 15]
DOG_REACH = 10.0


# A hero's rows: its hittable filter "Hero" (the first of the eight kinds)
# on, which the enemies' blows name; the dog's stays off.
HERO_ROWS = [('V', 'Vector[0]', 2, '0', 0, 1) if row == ('V', 'Vector[0]', 2, '0', 0, 0) else row for row in ROWS]


class Writer(enemy_templates.Writer):
    def controller(self, hero, links, rows=HERO_ROWS):
        out = []
        for row in rows:
            if isinstance(row, str):
                out.append(row)
            elif row[0] == "P":
                out += self.picker(row[1], links.get(row[2], ""))
            elif row[0] == "V":
                out += self.union_value(row[1], "", *row[2:])
            elif row[0] == "L":
                out += ["%s=C%d" % (row[1], self.c["locator"])] + self.bone(LOCATORS[row[2]])[1:]
            elif row[0] == "GORVALD":
                out.append("b|(null)=%d" % (hero == "Gorvald"))
            else:
                out += ["s|(null)=Meshes", "s|(null)=%s%s.meshsrc" % (hero, "" if row[1] == 0 else str(row[1]))]
        return out

    def dog(self, links):
        """The dog's controller: the hittable's rows (no filter flag), then
        its own in stored order."""
        p = lambda name: self.picker("(null)", links.get(name, ""))
        v = lambda k: ["f|(null)=" + self.f(DOG_VALUES[k])]
        out = self.controller("Pipkin", {}, ROWS[:len(enemy_templates.HITTABLE_ROWS)])
        out += p("Follow") + v(0) + v(1) + p("Wander") + sum((v(k) for k in range(2, 8)), []) + p("WanderGo") + p("CineGo") + \
            p("CineMove") + p("CinePlay") + p("ToAttack") + p("Attack") + p("Track") + p("TrackEnd") + p("Collect") + \
            p("CollectGo") + p("AttackGo") + p("TrackGo") + p("Enemies") + p("Badges") + p("Bones") + \
            sum((v(k) for k in range(8, 14)), []) + p("Off") + v(14) + p("Bark") + p("FollowGo") + v(15) + v(16)
        return out

    def clip(self, owner, clip, events=()):
        """The clip's animatic; its cinematic holds the event blocks (object
        indices) that raise the clip's named events on the entity."""
        lines = self.animatic(owner + clip, ())
        cinematic = lines.index("(null)=C%d" % self.c["cinematic"])
        lines[cinematic + 2:cinematic + 3] = ["u|Vector.Length=%d" % len(events)] + ["Vector[%d]=&%d" % e for e in enumerate(events)]
        at = lines.index("}", cinematic) + 1
        lines[at] = "b|(null)=%d" % (1 if clip in LOOPS else 0)
        if clip in ROOT_MOTION_CLIPS and owner != "Pipkin":
            lines[at + 1] = "i|(null)=%d" % ROOT_MOTION_TRANSLATION
        return lines

    def capsule(self, radius, height):
        return ["u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % CAPSULE_GROUP, "u|Mask=%d" % CAPSULE_MASK] + \
            self.value("(null)", radius) + \
            ["u|(null)=2", "i|(null)=4", "f|(null)=" + self.f(radius), "f|(null)=" + self.f(height - 2 * radius)] + \
            self.raised(height / 2) + enemy_templates.volume_tail(self, False)

    def switch(self, names):
        """A state switching the named components on with it, off after it."""
        on = self.names(names)
        return on + self.names([]) + ["u|Vector.Length=0"] * 3 + on

    def physic(self, group, mask, mode, volume):
        return ["f|(null)=-20", "f|(null)=-30", "u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % group, "u|Mask=%d" % mask] + \
            self.picker("(null)", volume) + \
            ["f|(null)=0.300000012", "f|(null)=0.300000012", "f|(null)=10", "u|(null)=%d" % mode, "f|(null)=1.39626336",
             "f|(null)=1.5", "f|(null)=100", "f|(null)=0.100000001", "f|(null)=1.04719758"]

    def pad(self, slow, fast):
        return self.value("(null)", slow) + self.value("(null)", (0.0, 0.0, 0.0), "Controller", LEFT_STICK) + \
            self.value("(null)", fast) + ["f|(null)=0.300000012", "f|(null)=0.899999976"]

    def k7move(self, steering, speeds, idle, moving, coeff):
        """A character move steered by the component's steering signal,
        between the speeds, its idle and moving states playing the clips."""
        cpnt, signal = steering
        return ["f|(null)=" + self.f(speeds[0]), "f|(null)=" + self.f(speeds[1]), "f|(null)=8", "f|(null)=12"] + \
            self.value("(null)", (0.0, 0.0, 0.0), cpnt, signal) + self.value("(null)", (0.0, 0.0, 0.0)) + \
            ["b|(null)=0", "b|(null)=1", "f|(null)=0.5", "f|(null)=-0.5"] + self.turn() + ["f|(null)=3", "f|(null)=5"] + \
            self.picker("(null)", "Look") + self.picker("(null)", idle) + self.picker("(null)", moving) + \
            (self.value("(null)", 1.0, "Controller", MOVE_COEFF) if coeff else self.value("(null)", 1.0)) + \
            ["f|(null)=0", "f|(null)=0", "b|(null)=0", "b|(null)=0"]

    def goto(self, speed, target):
        """Go-to steering to the controller's target along the paths of
        "Profile" (straight without a navigation mesh)."""
        return self.picker("m_oProfilePicker", "Profile") + self.value("m_oSpeed", speed) + ["f|m_fSlowDownDistance=1"] + \
            self.value("m_oTargetPosition", (0.0, 0.0, 0.0), "Controller", target) + \
            ["f|m_fArrivalRadius=0.300000012", "b|m_bDeactivateOnArrival=0", "b|m_bMoveStraightWithoutPath=1"]

    def profile(self, radius):
        return self.value("m_oRadius", radius) + ["f|m_fPolySearchSize=25"] + self.area_flags("m_oIncludeFlags", HERO_AREAS) + \
            self.area_flags("m_oExcludeFlags", enemy_templates.FORBIDDEN_AREAS) + ["u|Vector.Length=6"] + ["f|=1"] * 6


def look(w, mesh):
    return [("Look", "look", True, False, ["s|(null)=Meshes", "s|(null)=%s.meshsrc" % mesh, "u|Vector.Length=0", "u|Vector.Length=0",
                                           "b|(null)=0", "f|(null)=1", "b|(null)=0"] + w.locator() + w.value("(null)", 1.0) +
             w.value("(null)", "white") + w.value("(null)", True) + w.picker("(null)", "Player") +
             w.value("(null)", (0.0, 0.0, 0.0)) + ["b|(null)=1", "b|(null)=0"]),
            ("Player", "player", True, True, w.picker("(null)", "Look") + w.picker("(null)") + w.picker("(null)") +
             ["b|(null)=0", "f|(null)=0.200000003"])]


def clock(w, state, length):
    """A state's clock of the clip's length and the end that switches the
    state off."""
    return [(state + "Clock", "timer", False, False, w.timer(length, state + "End")),
            (state + "End", "state", False, True, w.names([]) + w.names([state]) + ["u|Vector.Length=0"] * 4)]


def length(clip, dog=False):
    return (content.dog_clip if dog else content.hero_clip)(clip)[0]


def moves(w, steerings, speeds, coeff):
    """A character move per (name, (steering component, its signal)), idle
    in "Standing", moving in "Running"."""
    return [(name, "k7move", False, False, w.k7move(steering, speeds, "Standing", "Running", coeff)) for name, steering in steerings]


def dog_components(w, traverser):
    rows = look(w, "Pipkin")
    rows += [("Anim" + clip, "animatic", False, False, w.clip("Pipkin", clip)) for clip in content.DOG_CLIPS]
    links = {"Enemies": "Enemies"}
    for state, on, clip in DOG_STATES:
        links[state] = "Dog" + state
        rows.append(("Dog" + state, "state", False, False, w.switch(on + (["Dog%sClock" % state] if clip else []))))
        if clip:
            rows += clock(w, "Dog" + state, length(clip, True))
    links.update({go: go for go in DOG_STEERINGS})
    rows += [("Standing", "state", False, False, w.switch(["AnimIdle"])), ("Running", "state", False, False, w.switch(["AnimRun"]))]
    rows += [(go, "goto", False, False, w.goto(SPEEDS["Pipkin"][1], DOG_DESTINATION)) for go in DOG_STEERINGS]
    rows += moves(w, [(go + "Move", (go, road_pursuer.GOTO_STEERING)) for go in DOG_STEERINGS], SPEEDS["Pipkin"], False)
    rows.append(("Profile", "profile", True, False, w.profile(BODIES["Pipkin"][1])))
    rows.append(("Controller", "dog", True, False, w.dog(links)))
    rows.append(("Body", "physic", True, False, w.physic(road_pursuer.PROBE_GROUP, road_pursuer.PROBE_MASK, 0, "")))
    rows.append(("Node", "gpn", True, False, w.gpn(road_pursuer.HERO_FLAG)))
    rows.append(("Enemies", "detector", True, False, w.detector_of(road_pursuer.ENEMY_FLAG, traverser("around", DOG_REACH))))
    return rows


def components(w, hero, event, traverser):
    """The template's components: name, class key, on at start, auto
    deactivating, the fields after the common head. event(clip, time, name)
    places an event block and gives its object index; traverser(kind,
    reach) a detector's traverser ("around" or "closest")."""
    if hero == "Pipkin":
        return dog_components(w, traverser)
    most, radius, height = BODIES[hero]
    rows = look(w, hero)
    clips = next(h for h in content.HEROES if h.name == hero).clips
    states = HERO_STATES + OWN_STATES[hero]
    links = {field: cpnt for field, cpnt, _ in states + MOVING_STATES}
    links.update({"m_oLinkToHitPoint": "HP", "m_oLinkToPhysic": "Body", "m_oLinkToCostumeGraphicObject": "Look",
                  "m_oLinkToAnimPlayer": "Player", "m_oLinkToAIFollowSteering": "FollowGoTo",
                  "m_oLinkToCinematicMoveToSteering": "CineGoTo", "m_oLinkToPathfindingProfile": "Profile",
                  "m_oLinkToCollisionVolume": "Volume", "m_oLinkToAggroTarget": "Target"})
    links.update({field: "Focus" for field in FOCUS_LINKS})
    links["m_oLinkToDashAnimatic"] = "AnimDash"
    if hero == "Gorvald":
        links["m_oLinkToDolmarCrushAnimClip"] = "AnimCrushDolmar"
    rows += [("Anim" + clip, "animatic", False, False,
              w.clip(hero, clip, [event(clip, t, name) for t, name in content.EVENTS.get(clip, ())])) for clip in clips]
    for _, cpnt, clip in states:
        extra = (["Strike"] if cpnt in STRIKING_STATES else []) + ([cpnt + "Clock"] if cpnt in TIMED_STATES else []) + \
            (["GrabTurn"] if cpnt == "GrabState" else [])
        if cpnt in SWIM_STATES:
            # Afloat: the body's gravity and step down off while it swims
            # (the swim moves it to the surface), on again as it stops.
            on = w.names(["Anim" + clip] + [name for name, _ in FLOAT_OFF])
            rows.append((cpnt, "state", False, False, on + w.names([]) + ["u|Vector.Length=0"] * 2 +
                         w.names([name for name, _ in FLOAT_ON]) + w.names(["Anim" + clip])))
            continue
        rows.append((cpnt, "state", False, False, w.switch(["Anim" + clip] + extra)))
        if cpnt in TIMED_STATES:
            rows += clock(w, cpnt, length(clip))
    rows += [(name, "sender", False, True, w.sender(event_name)) for name, event_name in FLOAT_OFF + FLOAT_ON]
    rows += [(cpnt, "state", False, False, w.switch(on)) for _, cpnt, on in MOVING_STATES]
    links["m_oLinkToInteractionGpnDetector2"] = "Use"
    links["m_oLinkToGrabEnemyGpnDetector"] = "Grab"
    rows += [("Standing", "state", False, False, w.switch(["AnimIdle"])), ("Running", "state", False, False, w.switch(["AnimRun"]))]
    slow, fast = SPEEDS[hero]
    rows.append(("Steer", "pad", False, False, w.pad(slow, fast)))
    rows.append(("FollowGoTo", "goto", False, False, w.goto(fast, FOLLOW_TARGET)))
    rows.append(("CineGoTo", "goto", False, False, w.goto(slow, CINE_DESTINATION)))
    rows += moves(w, [("Move", ("Steer", PAD_STEERING)), ("FollowMove", ("FollowGoTo", road_pursuer.GOTO_STEERING)),
                      ("CineMove", ("CineGoTo", road_pursuer.GOTO_STEERING))], (slow, fast), True)
    rows.append(("Profile", "profile", True, False, w.profile(radius)))
    rows.append(("Controller", "hero", True, False, w.controller(hero, links)))
    rows.append(("HP", "health", True, False, w.picker("(null)", "Controller") + w.picker("(null)") * 3 +
                 ["f|(null)=" + w.f(most)] + w.union_value("(null)", "", 0, w.f(most), 0, 0)))
    rows.append(("Body", "physic", True, False, w.physic(HERO_GROUP, HERO_MASK, SWEEP, "Volume")))
    rows.append(("Volume", "volume", True, False, w.capsule(radius, height)))
    # The root motion of the look's clips (the dash's) moves the hero, the
    # body's sweep then refusing walls as for any other move.
    rows.append(("RootMotion", "rootmotion", True, False, w.picker("(null)", "Look") + ["b|(null)=0"] + w.value("(null)", (0.0, 0.0, 0.0)) +
                 w.value("(null)", 1.0)))
    # Flagged by name too, for what looks for one hero (the pursuer finds Brannic).
    name_flag = road_pursuer.BRANNIC_FLAG if hero == "Brannic" else road_pursuer.GORVALD_FLAG
    rows.append(("Node", "gpn", True, False, w.gpn(road_pursuer.HERO_FLAG, name_flag)))
    rows.append(("Focus", "detector", True, False, w.detector_of(road_pursuer.ENEMY_FLAG, traverser("around", FOCUS))))
    # The blow, its reach and its strike, and the aggro target the enemies
    # take turns on: the arena's hero body's.
    fight = {row[0]: row for row in arena_fight.rows(w, traverser("closest", arena_fight.REACH))}
    rows += [fight[name] for name in ("Target", "Reach", "Blow", "Strike")]
    rows.append(("Use", "detector", True, False, w.detector_of(arena_logic.ACTIVABLE_FLAG, traverser("closest", USE_REACH))))
    # The grab: the nearest enemy in reach, and the held enemy's turns.
    rows.append(("Grab", "detector", True, False, w.detector_of(road_pursuer.ENEMY_FLAG, traverser("closest", GRAB_REACH))))
    rows.append(("GrabTurn", "timer", False, False, ["f|m_fRandomVariation=0"] + w.picker("m_oTickTarget", "GrabTurnEnd") +
                 w.picker("m_oEndTarget") + w.value("m_oStopValue", False) + ["b|m_bUnscaledTime=0"] +
                 w.value("m_oLoopDuration", GRAB_TURN) + w.union_value("m_oLoopCount", "", 1, "0", 0, 0)))
    rows.append(("GrabTurnEnd", "sender", False, True, w.sender("COMBO_CARRY_ENEMY_END_TURN")))
    return rows


def place_hero(lines, table, class_index, place_object, object_head, float_text, hero, position):
    """Writes the template "<Hero>Settings" and its components; returns the
    template's object index."""
    c = {key: class_index(lines, table, text) for key, text in CLASSES.items()}
    w = Writer(c, float_text)
    own = []

    def event(clip, time, name):
        return place_object(lines, table, "The %s's %s event %s." % (hero, clip, name), CLASSES["event"][:CLASSES["event"].index("[")],
                            lambda index: ["f|(null)=" + float_text(time), "b|(null)=1", "s|(null)=" + name, "u|(null)=0"], False)

    def traverser(kind, reach):
        key = "around" if kind == "around" else "closest"
        body = w.around_within(reach) if kind == "around" else \
            w.value("(null)", True) + ["b|(null)=0"] + w.value("(null)", (0.0, 0.0, 0.0)) + w.locator() + w.value("(null)", reach)
        return place_object(lines, table, "The %s's detector: %s within %g m." % (hero, kind, reach),
                            CLASSES[key][:CLASSES[key].index("[")], lambda index: body, False)
    for cpnt, key, on_start, auto_off, body in components(w, hero, event, traverser):
        name = CLASSES[key][:CLASSES[key].index("[")]
        own.append(place_object(lines, table, "The %s's %s component." % (hero, cpnt), name,
                                lambda index, b=w.head(cpnt, on_start, auto_off) + body: b, False))
    template = object_head(hero + "Settings", True) + ["f|(null)=" + float_text(v) for v in position + (0.0, 0.0, 0.0, 1.0)] + \
        ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=0", "u|Vector.Length=%d" % len(own)] + \
        ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(own)] + ["}"]
    return place_object(lines, table, "The %s's template." % hero, CLASSES["settings_go"][:CLASSES["settings_go"].index("[")],
                        lambda index: template, True)
