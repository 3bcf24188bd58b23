/*
 * Feeds path requests with the settings: Link copies the search box, flags and area costs into the
 * request profile, joins the world's mesh signals and makes the first mesh choice. Radius changes,
 * mesh registrations and explicit requests lead to the same choice in _FindNavMeshForRadius, the
 * one place that sets m_pNavMesh and calls the change signal. That choice reads the start extent
 * and usually the radius listener, so both have to be set up before it runs.
 */
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"

#include <string>

#include "Basis/oGameReport.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

void oCEntityCpntPathfindingProfileSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Pathfinding Profile");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::PathFinding);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::PathFinding());
}
oREGISTER_CLASS(oCEntityCpntPathfindingProfileSettings)

oCEntityCpntPathfindingProfileSettings::oCEntityCpntPathfindingProfileSettings() { m_oRadius.SetOwnerAndDefaultValue(*this, 0.5f); }

oIMetaClass const* oCEntityCpntPathfindingProfileSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass();
}

bool oCEntityCpntPathfindingProfileSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oRadius, "m_oRadius") || !s.Serialize(m_fPolySearchSize, "m_fPolySearchSize") ||
		!m_oIncludeFlags.Serialize(s, "m_oIncludeFlags") || !m_oExcludeFlags.Serialize(s, "m_oExcludeFlags"))
		return false;
	// Saving writes 6; loading replaces it with the stored length, which may differ.
	unsigned count = c_uAreaCount;
	if (!s.Serialize(count, "Vector.Length"))
		return false;
	for (unsigned i = 0; i < count; ++i)
	{
		// Elements past the sixth are still read, so that what follows the array is read from its
		// own place. A stored length of 8 reads eight costs and keeps six; a length of 4 fills
		// areas 0 to 3, and the loop below zeroes 4 and 5.
		float cost = i < c_uAreaCount ? m_afAreaCosts[i] : 0.f;
		if (!s.Serialize(cost, ""))
			return false;
		if (i < c_uAreaCount)
			m_afAreaCosts[i] = cost;
	}
	for (unsigned i = count; i < c_uAreaCount; ++i)
		m_afAreaCosts[i] = 0.f;
	return true;
}

void oCEntityCpntPathfindingProfileSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oRadius.OnGameRegister();
}

void oCEntityCpntPathfindingProfileSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// The picker leaves before the base, the reverse of OnGameRegister.
	m_oRadius.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntPathfindingProfileSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (type != oSGameCheck::PreStart)
		return;
	// With no visible flag at all these start values survive the loop, and both warnings below are
	// given.
	bool anyIncluded = false;
	bool allExcluded = true;
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
	{
		// Hidden flags do not count: one that is included does not silence the "all false"
		// warning.
		if (!g_oDetourFlagsMgr.GetFlagVisible(i))
			continue;
		bool const in = m_oIncludeFlags.GetFlag(i);
		bool const out = m_oExcludeFlags.GetFlag(i);
		if (in && out)
		{
			// The named string keeps the characters alive through the AddEntry call.
			std::string const text = std::string(g_oDetourFlagsMgr.GetFlagLabel(i).GetPtr()) + " flag is in included and excluded flag lists";
			report.AddEntry(oSGameReportLevel::Warn, oCTStr<char>(text.c_str()), 0, owner.GetGoOwner());
		}
		anyIncluded = anyIncluded || in;
		allExcluded = allExcluded && out;
	}
	if (!anyIncluded)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("All Include Flags are false, no path will be found"), 0, owner.GetGoOwner());
	if (allExcluded)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("All Exclude Flags are true, no path will be found"), 0, owner.GetGoOwner());
}

void oCEntityCpntPathfindingProfile::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntPathfindingProfile)

oCDetourSceneContext* oCEntityCpntPathfindingProfile::_Navigation() const
{
	// Null when the entity has no context, the context no scene, or the scene no Detour context;
	// both callers test for it.
	oCEntitySceneContext* entities = GrabEntity().GetEntityContext();
	oIGameScene* scene = entities ? entities->GetScene() : nullptr;
	return scene ? oFindDetourContext(*scene) : nullptr;
}

void oCEntityCpntPathfindingProfile::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntPathfindingProfileSettings const& s = Settings();
	// Kept so that Unlink leaves the signals of this very world instead of looking the context up
	// again.
	m_pSubscribed = _Navigation();
	if (m_pSubscribed)
	{
		m_pSubscribed->GrabWorld().m_oNavMeshRegistered.Add(this, &oCEntityCpntPathfindingProfile::_OnNavMeshRegistration);
		m_pSubscribed->GrabWorld().m_oNavMeshUnregistered.Add(this, &oCEntityCpntPathfindingProfile::_OnNavMeshRegistration);
	}
	// Extents reach to each side of the centre, so the full size is halved: 25 m gives 12.5 m each
	// way.
	float const e = s.m_fPolySearchSize * 0.5f;
	m_oRequestProfile.SetStartPolyExtent(oCVec3(e, e, e));
	m_oRequestProfile.SetEndPolyExtent(oCVec3(e, e, e));
	// Detour's filter passes a polygon that has at least one included flag and no excluded one, so
	// exclusion wins.
	m_oRequestProfile.GrabFilter().setIncludeFlags(s.m_oIncludeFlags.GetFlags());
	m_oRequestProfile.GrabFilter().setExcludeFlags(s.m_oExcludeFlags.GetFlags());
	for (unsigned i = 0; i < oCEntityCpntPathfindingProfileSettings::c_uAreaCount; ++i)
		m_oRequestProfile.SetCostArea(i, s.m_afAreaCosts[i]);
	m_oRadiusListener.Init(GrabEntity(), s.m_oRadius);
	m_oRadiusListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntPathfindingProfile::_OnRadiusChange));
	// Last, because the search reads the radius from the listener and the start extent from the
	// request profile.
	FindNavMesh();
}

void oCEntityCpntPathfindingProfile::Unlink()
{
	if (m_pSubscribed)
	{
		m_pSubscribed->GrabWorld().m_oNavMeshRegistered.Remove(this, &oCEntityCpntPathfindingProfile::_OnNavMeshRegistration);
		m_pSubscribed->GrabWorld().m_oNavMeshUnregistered.Remove(this, &oCEntityCpntPathfindingProfile::_OnNavMeshRegistration);
		m_pSubscribed = nullptr;
	}
	// Emptied before the listener goes, so no radius change starts a mesh search during the
	// teardown.
	m_oRadiusListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oRadiusListener.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntPathfindingProfile::FindNavMesh() { _FindNavMeshForRadius(GetRadius(), GrabEntity().GetPosition()); }

void oCEntityCpntPathfindingProfile::TryToFindNewNavMeshElsewhere() { TryToFindNewNavMeshElsewhere(GrabEntity().GetPosition()); }

void oCEntityCpntPathfindingProfile::TryToFindNewNavMeshElsewhere(oCVec3 const& position)
{
	// A mesh still in reach is kept even if another would now fit better. With the default size, a
	// position 10 m outside the bounds along one axis keeps it; 13 m outside searches again.
	if (!m_pNavMesh || !m_pNavMesh->IntersectWorldBounds(position, m_oRequestProfile.GetStartPolyExtent()))
		_FindNavMeshForRadius(GetRadius(), position);
}

void oCEntityCpntPathfindingProfile::_FindNavMeshForRadius(float radius, oCVec3 const& position)
{
	oCDetourSceneContext* navigation = _Navigation();
	if (!navigation)
		return;
	oCDetourNavMeshByTiles* const mesh = navigation->GrabWorld().FindBestNavMeshForAgentRadius(radius, position, m_oRequestProfile.GetStartPolyExtent());
	// The same mesh again is no change, so listeners are not called. Losing the mesh is one: they
	// then receive null.
	if (mesh == m_pNavMesh)
		return;
	// Stored before the call, so a listener that asks GetNavMesh gets the new mesh.
	m_pNavMesh = mesh;
	m_oNavMeshChangedSignal.Call(mesh);
}

void oCEntityCpntPathfindingProfile::_OnRadiusChange(oCEntityValueUnion const& value)
{
	// Takes the value handed in, so it does not matter whether GetRadius already returns the new
	// one.
	_FindNavMeshForRadius(value.GetFloat(), GrabEntity().GetPosition());
}

// Which mesh came or went is ignored; the whole choice is made again.
void oCEntityCpntPathfindingProfile::_OnNavMeshRegistration(oCDetourNavMeshByTiles const&) { FindNavMesh(); }

void oCEntityCpntPathfindingProfile::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (IsDebugDrawRequested())
		renderer.DrawCircleXZ(GrabEntity().GetPosition(), GetRadius(), oCImDrawOpt(oColors::Orange));
}
