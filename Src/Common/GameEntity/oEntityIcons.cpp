/*
 * Builds the icon constants that the header declares, each from the path of a PNG under
 * Editor/Icon. Including that header gives them external linkage: a const at namespace scope is
 * otherwise local to its source file, and users elsewhere would fail to link. Within the file they
 * are constructed in the order written, but C++ sets no order between source files for objects
 * that need construction at run time. A static initialiser elsewhere should therefore not count on
 * reading one of them.
 */
#include "GameEntity/oEntityIcons.h"

namespace oIcons
{
	// The string here is the one link between a constant and its picture. Another picture needs
	// only a new path, and no user of the constant changes; a mistyped path still compiles, so
	// check it against the file on disk.
	oCTStr<char> const EntitySettings("Editor/Icon/icon_entity_settings_16.png", true, true);
	oCTStr<char> const Entity("Editor/Icon/icon_entity_16.png", true, true);
	oCTStr<char> const EntityCpnt("Editor/Icon/icon_entity_cpnt_16.png", true, true);
	oCTStr<char> const EntitySpawner("Editor/Icon/icon_entity_spawner_16.png", true, true);
	oCTStr<char> const EntitySector("Editor/Icon/icon_entity_sector_16.png", true, true);
	oCTStr<char> const EntitySpyWnd("Editor/Icon/icon_window_entityspy_32.png", true, true);
	oCTStr<char> const EntityCpntActivateOnStart("Editor/Icon/Button-Play-Test-icon.png", true, true);
	oCTStr<char> const EntityCpntAutoDeactivate("Editor/Icon/icon_lightning.png", true, true);
	oCTStr<char> const EntityCpntSavable("Editor/Icon/Save-icon.png", true, true);
	oCTStr<char> const EntityCpntDisable("Editor/Icon/Button-Delete-icon.png", true, true);
	oCTStr<char> const EntityCpntRandom("Editor/Icon/random-16.png", true, true);
	oCTStr<char> const EntityCpntGpn("Editor/Icon/gpn.png", true, true);
	oCTStr<char> const EntityCpntDamage("Editor/Icon/gooey-impact.png", true, true);
	oCTStr<char> const EntitySpyWndFind("Editor/Icon/entityspy-find-32.png", true, true);
	oCTStr<char> const EntitySpyWndPick("Editor/Icon/entityspy-pick-32.png", true, true);
	oCTStr<char> const EntityCpntDrawDebug("Editor/Icon/debug-draw-32.png", true, true);
	oCTStr<char> const EntityCpntSpy("Editor/Icon/16-eye-opened.png", true, true);
	oCTStr<char> const EntityCpntLog("Editor/Icon/TabLog.png", true, true);
	oCTStr<char> const EntityCpntStateMachine("Editor/Icon/checkbox-tree.png", true, true);
	oCTStr<char> const EntityCpntState("Editor/Icon/state16.png", true, true);
	oCTStr<char> const EntityCpntTester("Editor/Icon/Tester.png", true, true);
	oCTStr<char> const EntityCpntValueMixer("Editor/Icon/funnel.png", true, true);
	oCTStr<char> const EntityCpntGameCall("Editor/Icon/icon_signal_go_32.png", true, true);
	oCTStr<char> const EntityCpntGpnDetector("Editor/Icon/rss.png", true, true);
	oCTStr<char> const EntityCpntGpnDetectorLos("Editor/Icon/rss-target.png", true, true);
	oCTStr<char> const EntityCpntGpnAutoDetect("Editor/Icon/radar-sweep.png", true, true);
	// File names follow the picture rather than the constant, as with game_dead.png here, so
	// search by constant name when looking for the users of an icon.
	oCTStr<char> const EntityCpntDespawn("Editor/Icon/game_dead.png", true, true);
	oCTStr<char> const EntityCpntAnimClip("Editor/Icon/jump-across.png", true, true);
	oCTStr<char> const EntityCpntLookAt("Editor/Icon/eye-target.png", true, true);
	oCTStr<char> const EntityCpntRootMotion("Editor/Icon/stairs-goal.png", true, true);
	oCTStr<char> const EntityCpntHittable("Editor/Icon/target-dummy.png", true, true);
	oCTStr<char> const EntityCpntHitPoint("Editor/Icon/medical-pack.png", true, true);
	oCTStr<char> const EntityCpntBasicDynamic("Editor/Icon/fall-down.png", true, true);
	oCTStr<char> const EntityCpntTimeScale("Editor/Icon/sands-of-time.png", true, true);
	oCTStr<char> const EntityCpntAttackPosComputer("Editor/Icon/digital-trace.png", true, true);
	oCTStr<char> const EntityCpntSwipeAttack("Editor/Icon/wind-slap.png", true, true);
	oCTStr<char> const EntityCpntProjectileAttack("Editor/Icon/gunshot.png", true, true);
	oCTStr<char> const EntityCpntCollisionAttack("Editor/Icon/punch-blast.png", true, true);
	oCTStr<char> const EntityCpntProjectile("Editor/Icon/dart.png", true, true);
	oCTStr<char> const EntityCpntKeyController("Editor/Icon/button-finger.png", true, true);
	oCTStr<char> const EntityCpntEntitySpawner("Editor/Icon/teleport.png", true, true);
	oCTStr<char> const EntityCpntRename("Editor/Icon/entity-cpnt-rename.png", true, true);
	// These three drop the Entity prefix, so a search for EntityCpnt misses them.
	oCTStr<char> const CpntSequence("Editor/Icon/Sequence.png", true, true);
	oCTStr<char> const CpntSelector("Editor/Icon/Selector.png", true, true);
	oCTStr<char> const CpntValueAnim("Editor/Icon/16-sinus.png", true, true);
	// The names from here on are general words in the shared oIcons namespace. A second definition
	// of one of them in another source file would clash at link time.
	oCTStr<char> const Locator("Editor/Icon/icon_locator_32.png", true, true);
	oCTStr<char> const Animation("Editor/Icon/icon_animation_32.png", true, true);
	oCTStr<char> const Eye("Editor/Icon/icon_eye_32.png", true, true);
	oCTStr<char> const ColMesh("Editor/Icon/icon_colmesh_32.png", true, true);
	oCTStr<char> const PathFinding("Editor/Icon/icon_pathfinding_32.png", true, true);
	oCTStr<char> const Character("Editor/Icon/16-character.png", true, true);
	oCTStr<char> const Script("Editor/Icon/icon_script_32.png", true, true);
	// _RegisterSettings gives this icon to both named event settings classes, so a new path
	// changes the two together.
	oCTStr<char> const Gear("Editor/Icon/icon_gear_32.png", true, true);
} // namespace oIcons
