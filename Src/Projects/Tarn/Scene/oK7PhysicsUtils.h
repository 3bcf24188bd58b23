#pragma once
// The game's physics vocabulary and the small queries its characters share.
//
// The sixteen collision flags of the engine's filters get the game's labels
// and colours (oSK7PhysicsFlags), the named filter presets every collision
// volume, character and destructible picks from are registered, and the 32-bit
// user flag word of physics objects is given its meaning (oSK7PhysicsUserFlags):
// bits 0 to 7 designer flags ("No slide", "Force Slide", ...), bits 8 to 15
// the ground surface kinds (bit 8 + oSSurfaceFlag::EType). The start-up hook
// of the flag-manager stage installs the labels, colours and presets before
// any level loads; the queries below keep no state.
//
//     float y = 0.f;
//     if (oK7PhysicsUtils::GetGroundYPos(scene, position, y))
//         position.m_fY = y;
//     int const kind = oK7PhysicsUtils::GetSurfaceFlag(*object, hitPoint); // -1: none
//
// Main thread only.

#include <cstdint>

#include "Basis/oFlagSet.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oPlane.h"
#include "Math/Vectors/oVec.h"
#include "Physics/oPhysicFilter.h"

class oCDetourRequestProfile;
class oCGameScene;
class oCK7EntityCpntPhysic;
class oIGame;
class oIPhysicObject;

struct oSK7PhysicsFlags
{
	enum EType : unsigned
	{
		Ground = 0,
		Wall,
		AntiFallWall,
		EnemyDodge,
		HeroDodge,
		MiscDodge,
		Attack,
		AttackReceiver,
		Misc,
		Platform,
		Opaque,
		SoundBlocker,
		PathFinding,
		MovingSolidObject,
		PathFindingHole,
		PathFindingIgnore,
		Count
	};
	// Empty / black past the table.
	static oCTStr<char> GetLabel(unsigned bit);
	static oCColor GetColor(unsigned bit);
};

struct oSK7PhysicsUserFlags
{
	enum EType : unsigned
	{
		NoSlide = 0,
		ForceSlide = 1,
		Slip = 2,
		NoRespawnHere = 3,
		// Bit of the first surface kind: bit c_uFirstSurfaceBit + kind.
		FirstSurfaceBit = 8,
	};
	static constexpr unsigned c_uLabelCount = 16;
	// Empty past the table.
	static oCTStr<char> GetLabel(unsigned bit);
};

struct oSSurfaceFlag
{
	enum EType : int
	{
		Earth,
		Grass,
		Water,
		Dirt,
		Stone,
		Snow,
		Ice,
		Wood,
		Count,
		None = -1,
	};
	static oCTStr<char> GetLabel(int kind);
};

// One result of the frustum projection query.
struct oSK7ProjectedPosAndNormal
{
	oCVec3 m_v3Pos;
	oCVec3 m_v3Normal; // the plane's, pointing out of the view
};

// One filter preset of the game, as registered.
struct oSK7PhysicsPreset
{
	char const* m_szName;
	oCTStr<char> const* m_pIcon;
	uint32_t m_uId;
	uint16_t m_u16Group;
	uint16_t m_u16Mask;
};

extern oCTStr<char> const c_asK7PhysicsFlagsLabels[oSK7PhysicsFlags::Count];
extern oCColor const c_acK7PhysicsFlagsColor[oSK7PhysicsFlags::Count];
// "No slide", "Force Slide", "Slip", "No Respawn Here", "Unused 4" ...
// "Unused 7", then the surface kinds "Earth" ... "Wood".
extern oCTStr<char> const c_asK7PhysicUserFlagsLabel[oSK7PhysicsUserFlags::c_uLabelCount];
// Help texts of the designer flags (empty where there is none).
extern oCTStr<char> const c_asK7PhysicUserFlagsHelp[oSK7PhysicsUserFlags::c_uLabelCount];
// Editor icons of the user flags (empty where there is none).
extern oCTStr<char> const* const c_asK7PhysicUserFlagsIcons[oSK7PhysicsUserFlags::c_uLabelCount];
// "Earth", "Grass", "Water", "Dirt", "Stone", "Snow", "Ice", "Wood".
extern oCTStr<char> const c_asSurfaceFlagTypeLabels[oSSurfaceFlag::Count];

namespace oK7PhysicsUtils
{
	// "Interactible Not Opaque" once shared the id of "Interactible"; it has
	// its own now, and filters stored with the shared id keep their words.
	inline constexpr uint32_t c_uInteractiblePresetId = 287585259;
	inline constexpr uint32_t c_uInteractibleNotOpaquePresetId = 287585260;
	inline constexpr unsigned c_uPresetCount = 39;
	// The presets in registration order.
	extern oSK7PhysicsPreset const c_aoPresets[c_uPresetCount];

	// Group 0xFFFF, mask bit 0 ("Ground"): what the ground probes hit. Built
	// at start-up (a custom filter).
	extern oCPhysicFilter GroundRayCastFilter;
	// Appends the presets to the default flags manager.
	void InitializePhysicsPresets();

	// A ray from 100 above to 100 below p with GroundRayCastFilter: the hit's
	// height, or the lowest float (and false) without one.
	bool GetGroundYPos(oCGameScene& scene, oCVec3 const& p, float& y);
	// The character's margin-safe ray from 100 above to 100 below p with its
	// settings' filter; false without a component or a hit (y untouched).
	bool FindPositionYOnCollisions(oCK7EntityCpntPhysic const* physic, oCVec3 const& p, float& y);
	// The immediate closest hit with a ray-cast filter; back faces kept.
	bool QuickRayCast(oCGameScene& scene, oCVec3 const& from, oCVec3 const& to, oCPhysicRaycastFilter const& filter, oCVec3* hitPos,
		oCVec3* hitNormal);

	// On a height-map object the character-interaction effector under
	// (p.x, p.z) answers; on any other object its user flag word.
	bool DoesSurfaceHasFlag(oIPhysicObject const& o, oCVec3 const& p, oSSurfaceFlag::EType kind);
	// The surface kind, or None.
	oSSurfaceFlag::EType GetSurfaceFlag(oIPhysicObject const& o, oCVec3 const& p);
	oCFlagSet GetUserFlags(oIPhysicObject const& o, oCVec3 const& p);

	// The game camera's frustum for the size of the main render window (a
	// 1 x 1 viewport without one).
	void ComputeGameCameraFrustum(oIGame& game, oCFrustum& f);
	oCVec3 const& GetGameCameraRequiredUp(oIGame& game);
	// Visible when no plane has n.p > w + margin; a frustum without planes
	// sees everything.
	bool CheckPositionVisibleInCameraFrustum(oCVec3 const& p, float margin, oCFrustum const& f);
	// p projected on each plane (top and far skippable), nearest first, a
	// later plane first among equal distances, pushed out by margin when
	// positive; true when a plane was used.
	bool ComputeSortedClosestPositionsOutsideCameraFrustumAndNormals(oCVec3 const& p, float margin, oCFrustum const& f,
		oCTVector<oSK7ProjectedPosAndNormal>& out, bool skipTop, bool skipFar);
	// A copy whose polygon search extents are (0.0001, y, 0.0001).
	void ComputeXZRestrictedPathFindingProfile(oCDetourRequestProfile const& in, oCDetourRequestProfile& out);
} // namespace oK7PhysicsUtils

// The start-up hook (flag-manager stage): labels, colours, visibility and
// presets on start; nothing on shut-down (the engine empties the manager).
void _oK7InitPhysicFilters(bool start);
