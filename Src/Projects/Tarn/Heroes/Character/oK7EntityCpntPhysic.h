#pragma once
// The body motion of heroes and enemies, run after every other component has
// placed the entity for the frame: gravity with a terminal fall speed,
// ground under the feet, walls refused, small steps climbed, slopes
// followed, edges slid off, knock-back bumps, and what the entity stands on
// (ground flag, normal, user flags, surface kind, filter, height above
// ground) for the controllers, the footsteps and the scene to read.
//
// The component never moves the entity its own way: it resolves the move
// between the last position it accepted and where the entity is now. Three
// modes (settings m_eMode):
//   0  one vertical ray under the entity, optionally after a forward test
//      ray (the enemy controller switches it on during bumps);
//   1  inert: the entity is never moved, not even by bumps;
//   2  sweeps of the entity's collision-volume shape through the world
//      (the sweep mover, oK7EntityCpntPhysicSweep.cpp).
//
//     physic->BumpImpulse(direction, 4.f, 0.5f, 0.f); // knock-back; the entity's
//                                                     // hittable hears its start and end
//     oCVec3 normal;
//     if (physic->IsOnGround(normal)) ...
//
// Settings with a NaN or infinite value, and a sweep mode whose volume is
// missing or not convex, are reported once and leave the component inert
// (mode 2 without a volume still applies the bump and the fall speed). Every
// query runs on the main thread: the post-update never joins a parallel batch.

#include <cfloat>

#include "GameEntity/oEntityCpnt.h"
#include "Math/Vectors/oVec.h"
#include "Physics/oPhysicFilter.h"

class oCEntity;
class oCEntityCpntCollisionVolume;
class oCGameNamedEvent;
class oCK7EntityCpntHittable;
class oIPhysicObject;
class oIPhysicWorld;

struct oSK7PhysicMode
{
	enum EType : uint32_t
	{
		SimpleRaycast = 0,
		Inert = 1,
		SweepTest = 2,
		Count
	};
};

class oCK7EntityCpntPhysicSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPhysicSettings, oIEntityCpntSettings, 275234360)
public:
	static constexpr unsigned c_uMinor = 19;

	oCK7EntityCpntPhysicSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 999; }
	// By position, each field from the minor that brought it; the fields of
	// older files are read and dropped (minors 8 to 11: the old bool picks
	// mode 1 or 0; minors 8 and below: step height 1, step-down 0).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Every float finite and the mode known; otherwise false with the first
	// fault in why.
	bool Validate(char const*& why) const;

	float m_fGravity = -9.81f;             // [Units: m/s²] negative is down
	float m_fMaxFallSpeed = -30.f;         // [Limit: <= 0] [Units: m/s] the fall speed never goes below it
	oCPhysicFilter m_oPhysicFilter;        // every ray and sweep of the component
	oCEntityCpntPicker m_oCollisionVolume; // the shape swept in mode 2
	float m_fStepHeight = 0.3f;            // [Limit: >= 0] [Units: m] highest step climbed
	float m_fStepDownDistance = 0.1f;      // [Limit: >= 0] [Units: m] ground this far below is snapped to
	float m_fReservedValue = 10.f;         // stored, never read
	uint32_t m_eMode = oSK7PhysicMode::SimpleRaycast;
	float m_fMaxSlopeAngleNoSlide = 1.3962634f; // [Limit: 0 to pi/2] [Units: rad] on "No slide" ground
	float m_fRaycastHeight = 1.5f;              // [Limit: > 0] [Units: m] mode 0's ray starts this far above the feet
	float m_fFallHeightProbeDistance = 100.f;   // [Limit: >= 0] [Units: m] probe of the height above ground
	float m_fNoGripMinHitHeight = 0.1f;         // [Limit: >= 0] [Units: m] touches this low always grip
	float m_fMaxSlopeAngle = 1.0471976f;        // [Limit: 0 to pi/2] [Units: rad] steepest walkable ground
};

class oCK7EntityCpntPhysic : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPhysic, oIEntityCpnt, 275234394)
public:
	static constexpr int c_iPostUpdatePrioritySweep = 96;
	static constexpr int c_iPostUpdatePriority = 94;
	// Height above the feet at which the entity is kept and lands.
	static constexpr float c_fLandingLift = 0.02f;
	// How far below the feet ground is still looked for.
	static constexpr float c_fProbeBelowFeet = 0.0201f;
	static constexpr float c_fInitialBumpDeceleration = 10.f; // [Units: m/s²]

	oCK7EntityCpntPhysicSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntPhysicSettings>(); }

	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;

	// --- for other components ---------------------------------------------------------------
	bool IsOnGround(oCVec3& normal) const;
	void SetFallSpeed(oCVec3 const& velocity);
	// Ignored unless duration > 0 and every value is finite. A deceleration
	// above 0 replaces the bump's; 0 adds |speed / duration| to it, which
	// the end of the bump resets, so only overlapping bumps sum.
	void BumpImpulse(oCVec3 const& direction, float speed, float duration, float deceleration);
	void ResetBump();
	void ActivateTestMoveWithRayInSimpleRaycastMode(float rayDistance, bool pushBack, float pushBackDistance);
	void DeactivateTestMoveWithRayInSimpleRaycastMode();
	void ForceNewValidPositionByDynamicMovingBoard(oCVec3 const& position) { m_v3LastValidPosition = position; }
	// Something carries the entity up this frame (a geyser's column moved it
	// up before the post-update): the rise is kept, neither snapped back to
	// the ground within the step-down nor lowered by the probe under the
	// feet, and gravity does not pull against the carrier (the fall speed
	// stays at 0 or above). Holds for the next post-update only.
	void CarryUp() { m_bCarryUp = true; }
	bool IsCarriedUp() const { return m_bCarryUp; }
	// False while the settings or the volume were refused.
	bool IsUsable() const { return m_bUsable; }
	// Rays and sweeps of the last updates (benchmarks and tests read it).
	unsigned GetQueryCount() const { return m_uQueries; }
	void ResetQueryCount() { m_uQueries = 0; }

	// --- queries shared with the sweep mover and the game's utilities ------------------------
	// A ray started behind its start (0.1, then 0.05, then 0) so that
	// surfaces touching the start are found despite the collision margins;
	// a hit behind the start is never reported. At most three casts.
	bool _SafeRaycastDespiteBulletMargins(oCPhysicFilter const& filter, oCVec3 const& from, oCVec3 const& to, oCVec3* hitPoint, oCVec3* hitNormal,
		oIPhysicObject** hitObject) const;
	// end pulled back toward from by epsilon (end = from when the segment is
	// not longer); the remaining length.
	static float __ModifyMoveEndPointWithEpsilon(oCVec3 const& from, oCVec3& end, float epsilon);
	// The volume swept from from to to with the settings' filter; contact:
	// where it stops. False without a hit or a volume in a world.
	bool SweepTest(oCVec3 const& from, oCVec3 const& to, oCVec3& contact) const { return _SweepTest(from, to, &contact, nullptr, nullptr, nullptr); }
	static float _ModifyRayIntersectionPointWithEpsilon(oCVec3 const& from, oCVec3& end) { return __ModifyMoveEndPointWithEpsilon(from, end, 0.05f); }
	static float _ModifySweepTestIntersectionPointWithEpsilon(oCVec3 const& from, oCVec3& end)
	{
		return __ModifyMoveEndPointWithEpsilon(from, end, 0.005f);
	}
	float _ComputeGravityMove(float gravity, float dt);
	float _RaycastComputeFallHeightFromPosition(oCVec3 const& position) const;
	static float _ComputeStepDownDeltaYForTest(float height, float stepDown, float gravityMove)
	{
		return (-c_fProbeBelowFeet - height) + std::min(gravityMove, -stepDown);
	}
	void _ComputeSimpleStaticVerticalRaycastStartAndEndFromPosition(
		oCVec3 const& position, float stepDown, float gravityMove, oCVec3& start, oCVec3& end) const;
	void _UpdateGroundFlags(oIPhysicObject const& object, oCVec3 const& point);
	void _ResetGroundFlags();
	bool _HasNoSlide(oIPhysicObject const* object, oCVec3 const& point) const;

	// --- ground state, read directly by other components ---------------------------------------
	float m_fFallSpeed = 0.f; // [Units: m/s] never below the settings' maximum; 0 on landing
	oCVec3 m_v3BumpVelocity = oCVec3(0.f, 0.f, 0.f);
	float m_fBumpDeceleration = c_fInitialBumpDeceleration; // [Units: m/s²]
	oCVec3 m_v3LastValidPosition = oCVec3(0.f, 0.f, 0.f);
	bool m_bOnGround = false;
	oCVec3 m_v3GroundNormal = oCVec3(0.f, 1.f, 0.f);
	uint32_t m_uGroundUserFlags = 0;
	int32_t m_iGroundSurfaceFlag = -1;
	oCPhysicFilter m_oGroundFilter = oCPhysicFilter(0, 0);
	float m_fFallHeight = FLT_MAX; // [Units: m] 0 on ground, FLT_MAX when the probe finds nothing
	// False from an activation or a teleport until the next ground probe
	// (never in the inert mode): the ground state above is not measured yet.
	bool m_bGroundProbed = false;
	oCEntityCpntCollisionVolume* m_pCollisionVolume = nullptr; // the entity's
	oCK7EntityCpntHittable* m_pHittable = nullptr;             // its first, told of bump starts and ends
	bool m_bGravityActive = true;
	bool m_bStepDownActive = true;
	bool m_bMoveAlongSlopeActive = true;
	int32_t m_iPostUpdatePriority = 0;
	bool m_bTestMoveWithRay = false;
	float m_fTestMoveRayDistance = 1.f;
	bool m_bTestMovePushBack = false;
	float m_fTestMovePushBackDistance = 0.05f;

	// The six events, as designers' components send them.
	static char const* const c_aszEvents[6];

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _InitializeSimpleGravityModeParameters();
	void _OnEntityTeleport(oCEntity& entity);
	void _OnEvent(oCGameNamedEvent const& event);
	void _UpdateBump(float dt);
	void _EndBump();
	void _UpdateSimpleRaycast(float gravity, float stepDown, float dt);
	void _Land(oIPhysicObject* object, oCVec3 const& hit);
	oIPhysicWorld* _World() const;
	bool _RayCast(oCVec3 const& from, oCVec3 const& to, oCVec3* hitPoint, oCVec3* hitNormal, oIPhysicObject** hitObject) const
	{
		return _SafeRaycastDespiteBulletMargins(Settings().m_oPhysicFilter, from, to, hitPoint, hitNormal, hitObject);
	}

	// --- the sweep mover (mode 2) -------------------------------------------------------------
	void _UpdateSweepTest_2(float gravity, float stepDown, oSTime const& time);
	bool _SweepTest(oCVec3 const& from, oCVec3 const& to, oCVec3* contact, oCVec3* normal, oIPhysicObject** object, oCVec3* point) const;
	float _SweepTestComputeFallHeightFromPosition(oCVec3 const& position) const;
	bool _SweepTestTryToFindTheCollidedFaceNormal_2(oCVec3 const& move, oCVec3 const& point, oCVec3& normal) const;
	bool _SweepTestTryToFindABetterGroundNormal(oCVec3 const& position, float raise, float stepDown, oCVec3& normal) const;
	void _UpdateMoveEndAlongSlopeIfAllowed(bool noSlide, oCVec3 const& normal, oCVec3 const& start, oCVec3& end) const;
	bool _IsSlopeAllowedForStepping_2(oCVec3 const& start, oIPhysicObject const* object, oCVec3 const& point, oCVec3 const& normal) const;
	bool _MustNotGripOnCollision(oCVec3 const& move, float raise, oCVec3 const& contact, oIPhysicObject const* object, oCVec3 const& point,
		oCVec3 const& normal, oCVec3& outNormal) const;
	void _SweepLand(oCVec3 const& contact, oIPhysicObject* object, oCVec3 const& point, oCVec3 const& lastMove, float raise, float stepDown);
	void _SweepAirborne(oCVec3 const& position, oCVec3 const& probeFrom);

	mutable unsigned m_uQueries = 0;
	bool m_bCarryUp = false; // asked for the next post-update
	bool m_bCarried = false; // the running post-update's
	bool m_bUsable = true;
	bool m_bReported = false;
};

// Named constants the mover shares.
inline constexpr float g_cfSquareMinXZMoveForRayOnMoveAboveStepUp = 1e-10f;
inline constexpr float g_cfSweepTestNoGripRayStartDeltaRadius = 0.0070530791f;
inline constexpr float g_cfSweepTestNoGripNormalEqualDotDelta = 0.98480773f;
