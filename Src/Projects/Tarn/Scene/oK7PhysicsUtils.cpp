/*
 * Holds the project's vocabulary of physics bits and the filter presets built from them, and
 * answers ground, surface and camera frustum questions. At startup the hook at the end hands
 * labels, colours and presets to g_oDefaultPhysicFlagsMgr. The bit numbers tie these together: the
 * label and colour tables, the preset lists and the ground filter use the same sixteen bits, so
 * moving one means changing them all. Surface queries treat a height map apart, reading the
 * effector under the point in place of the object's own flags.
 */
#include "Tarn/Scene/oK7PhysicsUtils.h"

#include <cfloat>

#include "Detour/Requests/oDetourRequest.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oHmLayerEffector.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Render/Module/oRenderWindow.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

// The index is the bit number that the presets below use: 0 is Ground, 4 Hero dodge, 12
// Path-finding. Inserting a line would rename every bit after it.
oCTStr<char> const c_asK7PhysicsFlagsLabels[oSK7PhysicsFlags::Count] = {
	oCTStrLiteral<char>("Ground"),
	oCTStrLiteral<char>("Wall"),
	oCTStrLiteral<char>("Anti-fall wall"),
	oCTStrLiteral<char>("Enemy dodge"),
	oCTStrLiteral<char>("Hero dodge"),
	oCTStrLiteral<char>("Misc dodge"),
	oCTStrLiteral<char>("Attack"),
	oCTStrLiteral<char>("Attack receiver"),
	oCTStrLiteral<char>("Misc"),
	oCTStrLiteral<char>("Platform"),
	oCTStrLiteral<char>("Opaque"),
	oCTStrLiteral<char>("Sound blocker"),
	oCTStrLiteral<char>("Path-finding"),
	oCTStrLiteral<char>("Moving Solid Object"),
	oCTStrLiteral<char>("Path-finding Hole"),
	oCTStrLiteral<char>("Path-finding Ignore"),
};

oCColor const c_acK7PhysicsFlagsColor[oSK7PhysicsFlags::Count] = {
	oColors::DarkGreen,
	oColors::Orange,
	oColors::Yellow,
	oColors::Blue,
	oColors::Blue,
	oColors::Blue,
	oColors::DarkRed,
	oColors::LightRed,
	oColors::Brown,
	oColors::Cyan,
	oColors::Black,
	oColors::Black,
	oColors::Black,
	oColors::Black,
	oColors::Black,
	oColors::Black,
};

// The last eight repeat c_asSurfaceFlagTypeLabels in the same order, as surface kind k is stored
// at bit FirstSurfaceBit + k; the two tables have to change together.
oCTStr<char> const c_asK7PhysicUserFlagsLabel[oSK7PhysicsUserFlags::c_uLabelCount] = {
	oCTStrLiteral<char>("No slide"),
	oCTStrLiteral<char>("Force Slide"),
	oCTStrLiteral<char>("Slip"),
	oCTStrLiteral<char>("No Respawn Here"),
	oCTStrLiteral<char>("Unused 4"),
	oCTStrLiteral<char>("Unused 5"),
	oCTStrLiteral<char>("Unused 6"),
	oCTStrLiteral<char>("Unused 7"),
	oCTStrLiteral<char>("Earth"),
	oCTStrLiteral<char>("Grass"),
	oCTStrLiteral<char>("Water"),
	oCTStrLiteral<char>("Dirt"),
	oCTStrLiteral<char>("Stone"),
	oCTStrLiteral<char>("Snow"),
	oCTStrLiteral<char>("Ice"),
	oCTStrLiteral<char>("Wood"),
};

oCTStr<char> const c_asK7PhysicUserFlagsHelp[oSK7PhysicsUserFlags::c_uLabelCount] = {
	oCTStrLiteral<char>("Prevent heroes from sliding on this object."),
	oCTStrLiteral<char>("Force heroes to slide on this object (note : do not make horizontal faces, else the character will not be able to "
						"move and will be stuck in slide mode)."),
	oCTStrLiteral<char>("Slip (slippery floor)."),
};

// Only bit 0 has an icon; the other entries are null, so a reader must test the pointer.
oCTStr<char> const* const c_asK7PhysicUserFlagsIcons[oSK7PhysicsUserFlags::c_uLabelCount] = {&oIcons::Disable};

oCTStr<char> const c_asSurfaceFlagTypeLabels[oSSurfaceFlag::Count] = {
	oCTStrLiteral<char>("Earth"),
	oCTStrLiteral<char>("Grass"),
	oCTStrLiteral<char>("Water"),
	oCTStrLiteral<char>("Dirt"),
	oCTStrLiteral<char>("Stone"),
	oCTStrLiteral<char>("Snow"),
	oCTStrLiteral<char>("Ice"),
	oCTStrLiteral<char>("Wood"),
};

oCTStr<char> oSK7PhysicsFlags::GetLabel(unsigned bit)
{
	return bit < Count ? c_asK7PhysicsFlagsLabels[bit] : oCTStr<char>();
}

oCColor oSK7PhysicsFlags::GetColor(unsigned bit)
{
	return bit < Count ? c_acK7PhysicsFlagsColor[bit] : oColors::Black;
}

oCTStr<char> oSK7PhysicsUserFlags::GetLabel(unsigned bit)
{
	return bit < c_uLabelCount ? c_asK7PhysicUserFlagsLabel[bit] : oCTStr<char>();
}

oCTStr<char> oSSurfaceFlag::GetLabel(int kind)
{
	return kind >= 0 && kind < Count ? c_asSurfaceFlagTypeLabels[kind] : oCTStr<char>();
}

// --- presets -----------------------------------------------------------------------------------

namespace
{
	// The word of the listed bits.
	constexpr uint16_t oBits(std::initializer_list<unsigned> bits)
	{
		uint16_t word = 0;
		// The list {0, 10, 12} gives 1 + 1024 + 4096 = 5121, or 0x1401. Bits have to stay below
		// 16: the cast to uint16_t drops anything higher.
		for (unsigned bit : bits)
			word = uint16_t(word | (1u << bit));
		return word;
	}
} // namespace

namespace oK7PhysicsUtils
{
	// The first bit list is the group, what the object is, and the second the mask, what it meets.
	// "Hero K7-Physic" is 4 and meets 0, 1 and 13; "Ground" is 0, 10 and 12 and meets 3, 4 and 5,
	// so each carries a bit the other looks for. The invisible wall for the player meets only 4,
	// the one for everything else 3 and 5. Stored data refers to the ids, so an id must be unique
	// and must not change.
	oSK7PhysicsPreset const c_aoPresets[c_uPresetCount] = {
		{"Ground", &oIcons::ColMesh, 219484399, oBits({0, 10, 12}), oBits({3, 4, 5})},
		{"Ground Not Opaque", &oIcons::ColMesh, 293363789, oBits({0, 12}), oBits({3, 4, 5})},
		{"Ground Height-Map", &oIcons::HeightMap, 287569271, oBits({0, 10}), oBits({3, 4, 5})},
		{"Wall", &oIcons::ColMesh, 219485500, oBits({1, 10, 12}), oBits({3, 4, 5})},
		{"Invisible Wall For everything except player", &oIcons::ColMesh, 304416311, oBits({1, 12}), oBits({3, 5})},
		{"Invisible Wall For Player", &oIcons::ColMesh, 306065826, oBits({1, 12}), oBits({4})},
		{"Fake Ground To Build Pathfinding", &oIcons::ColMesh, 305387611, oBits({0, 12}), oBits({13})},
		{"Wall & Path-Finding Ignore", &oIcons::ColMesh, 303667832, oBits({1, 10, 15}), oBits({3, 4, 5})},
		{"Wall Not Opaque", &oIcons::ColMesh, 293639468, oBits({1, 12}), oBits({3, 4, 5})},
		{"Anti-fall wall", &oIcons::ColMesh, 219860420, oBits({2}), oBits({4})},
		{"Moving solid object", &oIcons::ColMesh, 299015510, oBits({10, 13}), oBits({4})},
		{"Moving solid object Not Opaque", &oIcons::ColMesh, 299054782, oBits({13}), oBits({4})},
		{"Hero K7-Physic", &oIcons::Character, 287570243, oBits({4}), oBits({0, 1, 13})},
		{"Hero dodge", &oIcons::Character, 287570250, oBits({4}), oBits({0, 1, 3, 4, 5, 13})},
		{"Hero dodge For Moving solid object ONLY", &oIcons::Character, 299061039, oBits({4}), oBits({13})},
		{"Dolmar dodge", &oIcons::Character, 297176885, oBits({1}), oBits({3, 4, 5})},
		{"Enemy K7-Physic", &oIcons::Entity, 219485592, oBits({3}), oBits({0, 1})},
		{"Enemy dodge", &oIcons::Entity, 287570212, oBits({3}), oBits({1, 3, 4, 5})},
		{"Static PNJ Dodge & Path-Finding Hole", &oIcons::Entity, 303656939, oBits({3, 14}), oBits({3, 4, 5})},
		{"Static object", &oIcons::Component, 287571259, oBits({1, 7, 10, 12}), oBits({3, 4, 5, 6})},
		{"Dynamic object", &oIcons::Component, 287246501, oBits({5}), oBits({0, 1, 3, 4, 5})},
		{"Attack", &oIcons::EntityCpntCollisionAttack, 287571578, oBits({6}), oBits({7})},
		{"Dead Zone Attack & Path-Finding Hole", &oIcons::EntityCpntCollisionAttack, 299430401, oBits({6, 12, 14}), oBits({7})},
		{"Attack receiver", &oIcons::EntityCpntCollisionAttack, 287571681, oBits({7}), oBits({6})},
		{"Attack & Attack Receiver", &oIcons::EntityCpntCollisionAttack, 290438025, oBits({6, 7}), oBits({6, 7})},
		{"Static Constant Damage", &oIcons::EntityCpntCollisionAttack, 287587412, oBits({0, 1, 6, 10, 12}), oBits({3, 4, 5, 7})},
		{"Platform", &oIcons::Component, 287572053, oBits({0, 9, 10}), oBits({3, 4, 5, 8})},
		{"Analog Pillar", &oIcons::Component, 296400047, oBits({0, 5, 9, 10}), oBits({0, 1, 3, 4, 5, 8})},
		{"Platform detector", &oIcons::Component, 287572913, oBits({8}), oBits({9})},
		{"Interactible", &oIcons::Component, c_uInteractiblePresetId, oBits({1, 7, 10, 12}), oBits({3, 4, 5, 6})},
		{"Interactible Not Opaque", &oIcons::Component, c_uInteractibleNotOpaquePresetId, oBits({1, 7, 12}), oBits({3, 4, 5, 6})},
		{"Tent", &oIcons::Component, 287584648, oBits({1, 3, 7, 10, 12}), oBits({3, 4, 5, 6})},
		{"Tent Door", &oIcons::Component, 293962389, oBits({1, 3, 7}), oBits({4, 5, 6})},
		{"Dynamic Destructible", &oIcons::EntityCpntDamage, 287585266, oBits({5}), oBits({0, 1, 3, 4, 5})},
		{"Static Destructible", &oIcons::EntityCpntDamage, 287585270, oBits({0, 1, 7, 10, 12}), oBits({3, 4, 5, 6})},
		{"Static Destructible & Path-Finding Ignore", &oIcons::EntityCpntDamage, 308598096, oBits({0, 1, 7, 10, 15}), oBits({3, 4, 5, 6})},
		{"Static Destructible Constant Damage", &oIcons::EntityCpntDamage, 287585273, oBits({0, 1, 6, 7, 10, 12}), oBits({3, 4, 5, 6, 7})},
		{"Projectile", &oIcons::EntityCpntProjectile, 287590989, oBits({5}), oBits({0, 1, 13})},
		{"Enemy Dead", &oIcons::Entity, 303572605, oBits({3}), oBits({0, 1, 13})},
	};

	// All sixteen group bits and a mask of bit 0 alone: the ray looks for nothing but Ground.
	oCPhysicFilter GroundRayCastFilter(0xFFFF, 0x0001);

	void InitializePhysicsPresets()
	{
		for (oSK7PhysicsPreset const& p : c_aoPresets)
			g_oDefaultPhysicFlagsMgr.AddFilterPreset(oCTStr<char>(p.m_szName), *p.m_pIcon, p.m_uId, p.m_u16Group, p.m_u16Mask);
		// Two presets once shared this id: what was stored with it is kept
		// as stored rather than turned into one of them.
		g_oDefaultPhysicFlagsMgr.KeepStoredWordsOf(c_uInteractiblePresetId);
	}

	// Casts from 100 above p to 100 below: for a p at height 20, from 120 down to -80, and ground
	// outside that span is not found. On failure y is left at -FLT_MAX, which a caller that
	// ignores the result will see.
	bool GetGroundYPos(oCGameScene& scene, oCVec3 const& p, float& y)
	{
		y = -FLT_MAX;
		oIPhysicWorld* world = scene.GetPhysicWorld();
		oCVec3 hit;
		if (!world || !world->RayCast(GroundRayCastFilter, p + oCVec3(0.f, 100.f, 0.f), p - oCVec3(0.f, 100.f, 0.f), &hit, nullptr, nullptr, false))
			return false;
		y = hit.m_fY;
		return true;
	}

	// Uses the same span as GetGroundYPos, but with the character's own filter, so it looks for
	// what that character collides with and not for Ground alone. Here y is left untouched on
	// failure.
	bool FindPositionYOnCollisions(oCK7EntityCpntPhysic const* physic, oCVec3 const& p, float& y)
	{
		if (!physic)
			return false;
		oCVec3 hit;
		if (!physic->_SafeRaycastDespiteBulletMargins(physic->Settings().m_oPhysicFilter, p + oCVec3(0.f, 100.f, 0.f),
				p - oCVec3(0.f, 100.f, 0.f), &hit, nullptr, nullptr))
			return false;
		y = hit.m_fY;
		return true;
	}

	bool QuickRayCast(oCGameScene& scene, oCVec3 const& from, oCVec3 const& to, oCPhysicRaycastFilter const& filter, oCVec3* hitPos,
		oCVec3* hitNormal)
	{
		oIPhysicWorld* world = scene.GetPhysicWorld();
		return world && world->RayCastRequest(filter, from, to, hitPos, hitNormal, nullptr, false);
	}

	namespace
	{
		// The height map that owns the object, or null.
		oCBasicHeightMapGo const* oOwnerHeightMap(oIPhysicObject const& o)
		{
			// The user data can belong to another class, so its metaclass is tested before the
			// static_cast, which checks nothing itself.
			oIMetaClass const* meta = o.m_oUserData.GetMetaClass();
			if (!meta || !o.m_oUserData.GetTarget() || !meta->IsKindOf(*oCTRegisterClass<oCBasicHeightMapGo>::MetaClass()))
				return nullptr;
			return static_cast<oCBasicHeightMapGo const*>(o.m_oUserData.GetTarget());
		}
	} // namespace

	bool DoesSurfaceHasFlag(oIPhysicObject const& o, oCVec3 const& p, oSSurfaceFlag::EType kind)
	{
		// On a height map the effector under x and z decides alone, and no effector means no
		// match. On other objects p plays no part, and the range test keeps a kind outside the
		// table from reading a bit that is not a surface bit.
		if (oCBasicHeightMapGo const* hm = oOwnerHeightMap(o))
		{
			oCHmCharacterInteractionLayerEffector const* e = hm->GetEffectorAtLocalPos(oCVec2(p.m_fX, p.m_fZ));
			return e && e->m_iSurfaceFlag == int(kind);
		}
		return kind >= 0 && kind < oSSurfaceFlag::Count && o.m_oSurfaceFlags.GetFlag(oSK7PhysicsUserFlags::FirstSurfaceBit + unsigned(kind));
	}

	oSSurfaceFlag::EType GetSurfaceFlag(oIPhysicObject const& o, oCVec3 const& p)
	{
		if (oCBasicHeightMapGo const* hm = oOwnerHeightMap(o))
		{
			oCHmCharacterInteractionLayerEffector const* e = hm->GetEffectorAtLocalPos(oCVec2(p.m_fX, p.m_fZ));
			return e ? oSSurfaceFlag::EType(e->m_iSurfaceFlag) : oSSurfaceFlag::None;
		}
		// The lowest surface bit wins: an object flagged both Grass and Stone is reported as
		// Grass, though DoesSurfaceHasFlag is true for either.
		for (int kind = 0; kind < oSSurfaceFlag::Count; ++kind)
			if (o.m_oSurfaceFlags.GetFlag(oSK7PhysicsUserFlags::FirstSurfaceBit + unsigned(kind)))
				return oSSurfaceFlag::EType(kind);
		return oSSurfaceFlag::None;
	}

	oCFlagSet GetUserFlags(oIPhysicObject const& o, oCVec3 const& p)
	{
		oCBasicHeightMapGo const* hm = oOwnerHeightMap(o);
		if (!hm)
			return o.m_oSurfaceFlags;
		oCFlagSet flags;
		if (oCHmCharacterInteractionLayerEffector const* e = hm->GetEffectorAtLocalPos(oCVec2(p.m_fX, p.m_fZ)))
			flags.SetValue(e->ComputeUserFlags());
		return flags;
	}

	void ComputeGameCameraFrustum(oIGame& game, oCFrustum& f)
	{
		oIEngine* engine = oIEngine::GetSingleton();
		oIRenderWindow* window = engine ? engine->GetMainRenderWindow() : nullptr;
		oCUInt2 const size = window ? window->GetPixelSize() : oCUInt2(1, 1);
		game.GrabGameCamera().ComputeFrustum(f, size);
	}

	oCVec3 const& GetGameCameraRequiredUp(oIGame& game) { return game.GrabGameCamera().GetRequiredUp(); }

	bool CheckPositionVisibleInCameraFrustum(oCVec3 const& p, float margin, oCFrustum const& f)
	{
		// The plane normals point out of the frustum, so a point is out once it lies more than
		// margin beyond one plane. With normal (1, 0, 0), distance 10 and margin 2, x = 11 still
		// counts as visible and x = 13 does not.
		for (uint32_t i = 0; i < f.GetCount(); ++i)
			if (f.GetPlane(i).m_v3Normal.Dot(p) > f.GetPlane(i).m_fDistance + margin)
				return false;
		return true;
	}

	// Projects p onto each plane kept and lists the results nearest first, each with its plane's
	// normal. For a p inside at x = 7 and a plane with normal (1, 0, 0) and distance 10, d is -3,
	// the projection has x = 10, and a margin of 1 carries it on to x = 11. With no plane left to
	// use the result is false and out is empty.
	bool ComputeSortedClosestPositionsOutsideCameraFrustumAndNormals(oCVec3 const& p, float margin, oCFrustum const& f,
		oCTVector<oSK7ProjectedPosAndNormal>& out, bool skipTop, bool skipFar)
	{
		// At most six planes: a fixed work list, sorted by insertion.
		oSK7ProjectedPosAndNormal work[oCPlaneSet::c_uMaxPlanes];
		float distances[oCPlaneSet::c_uMaxPlanes];
		unsigned count = 0;
		for (uint32_t i = 0; i < f.GetCount() && i < oCPlaneSet::c_uMaxPlanes; ++i)
		{
			// The skips rely on the order of the frustum's planes, with the top at index 2 and the
			// far plane at index 5.
			if ((i == 2 && skipTop) || (i == 5 && skipFar))
				continue;
			oCPlane const& plane = f.GetPlane(i);
			float const d = plane.m_v3Normal.Dot(p) - plane.m_fDistance;
			oCVec3 q = p - plane.m_v3Normal * d;
			float const square = d * d;
			unsigned at = 0;
			// Squaring drops the sign of d, so planes rank by distance alone, whichever side p is
			// on. On a tie the later plane goes first.
			while (at < count && distances[at] < square)
				++at;
			for (unsigned k = count; k > at; --k)
			{
				work[k] = work[k - 1];
				distances[k] = distances[k - 1];
			}
			// On the plane itself q - p has no direction to normalize, so such a point gets no
			// margin.
			if (margin > 0.f && square > c_fVecNormalizeSqEpsilon)
				q = q + (q - p).GetNormalized() * margin;
			work[at].m_v3Pos = q;
			work[at].m_v3Normal = plane.m_v3Normal;
			distances[at] = square;
			++count;
		}
		out.Clear();
		for (unsigned k = 0; k < count; ++k)
			out.AddCopy(work[k]);
		return count > 0;
	}

	void ComputeXZRestrictedPathFindingProfile(oCDetourRequestProfile const& in, oCDetourRequestProfile& out)
	{
		// The copy comes first, then only x and z of the two search extents shrink to almost
		// nothing. The height is kept, so the start and end polygons are looked for straight above
		// or below the point and not beside it.
		out = in;
		out.SetStartPolyExtent(oCVec3(0.0001f, in.GetStartPolyExtent().m_fY, 0.0001f));
		out.SetEndPolyExtent(oCVec3(0.0001f, in.GetEndPolyExtent().m_fY, 0.0001f));
	}
} // namespace oK7PhysicsUtils

void _oK7InitPhysicFilters(bool start)
{
	if (!start)
		return;
	for (unsigned bit = 0; bit < oSK7PhysicsFlags::Count; ++bit)
	{
		g_oDefaultPhysicFlagsMgr.SetFlagLabel(bit, c_asK7PhysicsFlagsLabels[bit]);
		g_oDefaultPhysicFlagsMgr.SetFlagColor(bit, c_acK7PhysicsFlagsColor[bit]);
		g_oDefaultPhysicFlagsMgr.SetFlagVisible(bit, true);
	}
	oK7PhysicsUtils::InitializePhysicsPresets();
}
// Constructing this static object registers the function for the flag managers' startup step.
static oCGlobalFunction s_oK7InitPhysicFiltersHook(&_oK7InitPhysicFilters, oStartup::c_uFlagManagers, "_oK7InitPhysicFilters");
