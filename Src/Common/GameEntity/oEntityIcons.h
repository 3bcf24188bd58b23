#pragma once
// Editor icons of the entity system (editor data only), and the generic icons
// its categories use.

#include "Reflection/oMetaCategory.h"

namespace oIcons
{
	extern oCTStr<char> const EntitySettings, Entity, EntityCpnt, EntitySpawner, EntitySector, EntitySpyWnd, EntityCpntActivateOnStart,
		EntityCpntAutoDeactivate, EntityCpntSavable, EntityCpntDisable, EntityCpntRandom, EntityCpntGpn, EntityCpntDamage;
	extern oCTStr<char> const EntitySpyWndFind, EntitySpyWndPick, EntityCpntDrawDebug, EntityCpntSpy, EntityCpntLog, EntityCpntStateMachine,
		EntityCpntState, EntityCpntTester, EntityCpntValueMixer, EntityCpntGameCall, EntityCpntGpnDetector, EntityCpntGpnDetectorLos,
		EntityCpntGpnAutoDetect, EntityCpntDespawn, EntityCpntAnimClip, EntityCpntLookAt, EntityCpntRootMotion, EntityCpntHittable,
		EntityCpntHitPoint, EntityCpntBasicDynamic, EntityCpntTimeScale, EntityCpntAttackPosComputer, EntityCpntSwipeAttack,
		EntityCpntProjectileAttack, EntityCpntCollisionAttack, EntityCpntProjectile, EntityCpntKeyController, EntityCpntEntitySpawner,
		EntityCpntRename, CpntSequence, CpntSelector, CpntValueAnim;
	// Generic icons of the categories.
	extern oCTStr<char> const Locator, Animation, Eye, ColMesh, PathFinding, Character, Script, Gear;
} // namespace oIcons
