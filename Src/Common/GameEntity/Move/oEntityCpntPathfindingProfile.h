#pragma once
// How one entity navigates: its agent radius, the box in which its path ends
// are searched, the area flags a path may and may not cross and their costs.
// From the radius it chooses the scene's navigation mesh the entity walks on
// and says every change of that choice on m_oNavMeshChangedSignal; the
// entity's path followers (go-to steering, attack position) take the mesh
// and the request profile from it. The choice is remade at link, on every
// mesh registration in the world and on every radius change; it does not
// depend on activation. Main thread only.
//
//     profile.m_oNavMeshChangedSignal.Add(this, &oCMine::_OnNavMesh);  // while active
//     if (profile.GetNavMesh()) request.Initialize(*profile.GetNavMesh());

#include "Detour/Flags/oDetourFlags.h"
#include "Detour/Requests/oDetourRequest.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Runtime/oSignal.h"

class oCDetourNavMeshByTiles;
class oCDetourSceneContext;

class oCEntityCpntPathfindingProfileSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPathfindingProfileSettings, oIEntityCpntSettings, 269950174)
public:
	static constexpr unsigned c_uAreaCount = 6;

	oCEntityCpntPathfindingProfileSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 200; }
	// Radius, search size, include and exclude flags, then the costs as a
	// counted array: missing costs read 0, extra ones are dropped.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Pre-start: a visible flag in both sets, no visible flag included, every
	// visible flag excluded: each a warning.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	oCEntityCpntValuePicker m_oRadius; // float, 0.5 [Limit: >= 0] [Units: m] agent radius
	float m_fPolySearchSize = 25.f;    // [Limit: > 0] [Units: m] full size of the box the path ends are searched in
	oCDetourFlagSet m_oIncludeFlags{oCDetourFlagSet::c_uAllFlags};
	oCDetourFlagSet m_oExcludeFlags;
	float m_afAreaCosts[c_uAreaCount] = {1.f, 1.f, 1.f, 1.f, 1.f, 1.f}; // [Limit: >= 0] per area
};

class oCEntityCpntPathfindingProfile : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPathfindingProfile, oIEntityCpnt, 269950176)
public:
	oCEntityCpntPathfindingProfileSettings const& Settings() const
	{
		return GetSettingsAs<oCEntityCpntPathfindingProfileSettings>();
	}

	void Link() override;
	void Unlink() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The mesh for the current radius at the entity position.
	void FindNavMesh();
	// Chooses again at the position only when there is no mesh or the
	// current one's bounds miss the start-extent box around it.
	void TryToFindNewNavMeshElsewhere();
	void TryToFindNewNavMeshElsewhere(oCVec3 const& position);

	float GetRadius() const { return m_oRadiusListener.GetValue().GetFloat(); }
	oCDetourNavMeshByTiles* GetNavMesh() const { return m_pNavMesh; }
	oCDetourRequestProfile const& GetRequestProfile() const { return m_oRequestProfile; }

	oCTCallSignal1<oCDetourNavMeshByTiles const*> m_oNavMeshChangedSignal;

private:
	void _FindNavMeshForRadius(float radius, oCVec3 const& position);
	void _OnRadiusChange(oCEntityValueUnion const& value);
	void _OnNavMeshRegistration(oCDetourNavMeshByTiles const& mesh);
	oCDetourSceneContext* _Navigation() const;

	oCEntityCpntValueListener m_oRadiusListener;
	oCDetourRequestProfile m_oRequestProfile;
	oCDetourNavMeshByTiles* m_pNavMesh = nullptr;
	oCDetourSceneContext* m_pSubscribed = nullptr; // the context whose world signals it joined
};
