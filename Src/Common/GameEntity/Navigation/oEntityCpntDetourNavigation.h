#pragma once
// Entity components that change the scene's navigation meshes at run time.
//
// "Detour Mark Area": an area mark, a box in the entity's space that follows
// it, rewriting the area flags of the polygons inside. A boolean value (a
// door's closed state) switches the dynamic flags between the mark's value
// (false) and its inverse within the six flags (true), so one component
// opens and closes a passage:
//
//     mark.m_oFlagsMask.SetFlags(1); mark.m_oFlagsValue.SetFlags(1);
//     mark.m_oDynamicFlagsMask.SetFlags(1);
//     mark.m_oDynamicState.SetCpntAndSignal("Door", c_iClosedSignal);
//
// The mark is in the world from Link to Unlink; its flags are written at
// activation, on each change of the state while active (published once on
// the dynamic-state value, 305115291) and again after every rebuild of the
// tiles while linked.
//
// "Detour Offmesh Link": off-mesh links between a start and an end value,
// one in every usable mesh whose agent radius the link's radius carries,
// made at activation and made again whenever a value changes.
//
// Stored forms (fields by position): "Detour Mark Area" 1.5: the settings
// base, (0 only) an int dropped, the local bounds, (up to 1) a bool
// dropped, inflate, mask, value, the dynamic state picker, (4) the dynamic
// mask (older: the mask). "Detour Offmesh Link" 1.0: the settings base, the
// start, end and radius pickers, bidirectional, use radius, the flags.
// Main thread only.

#include "Detour/Flags/oDetourFlags.h"
#include "Detour/Marks/oDetourAreaMark.h"
#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"

class oCDetourNavMeshByTiles;
class oCDetourOffMeshLink;
class oCDetourSceneContext;

class oCEntityCpntDetourMarkAreaSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntDetourMarkAreaSettings, oIEntityCpntSettings, 300801091)
public:
	static constexpr unsigned c_uMinor = 5;

	oCEntityCpntDetourMarkAreaSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 200; }
	bool GetDefaultActivateOnStart() const override { return true; }

	oCBox3 m_oLocalBounds{oCVec3(-1.f), oCVec3(1.f)}; // [Units: m]
	bool m_bInflate = true;
	oCDetourFlagSet m_oFlagsMask;
	oCDetourFlagSet m_oFlagsValue;
	oCDetourFlagSet m_oDynamicFlagsMask;
	oCEntityCpntValuePicker m_oDynamicState; // bool false
	// Debug drawing only; not stored.
	bool m_bDebugDrawFilled = false;
	float m_fDebugDrawAlpha = 0.3f; // [Limit: 0 to 1]
};

class oCEntityCpntDetourMarkArea : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntDetourMarkArea, oIEntityCpnt, 300802505)
public:
	static constexpr int c_iDynamicStateSignalId = 305115291;
	static constexpr int c_iPostUpdatePriority = 94;
	// "Path finding environment".
	static constexpr int c_iDebugDrawFlagId = 23044924;

	oCEntityCpntDetourMarkArea() = default;
	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCDetourAreaMark const& GetAreaMark() const { return m_oAreaMark; }
	bool GetDynamicState() const { return m_bDynamicState; }
	oCDetourSceneContext* GetNavigationContext() const { return m_pNavigationContext; }

	// mask 255: the mark's mask.
	void _ChangeAreaFlagsInBounds(unsigned char value, unsigned char mask, bool allMeshes);
	// The six flags of NOT the mark's value.
	void _ApplyAreaInvertedFlagsInBounds(unsigned char mask);
	void _UpdateDynamicFlagsInAreaBoundsIfNecessary(bool state, bool force);
	void _UpdateMarkAreaAllParameters();

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnRebuildFinished(bool);
	void _OnPosition(oCVec3 const&) { _UpdateMarkAreaAllParameters(); }
	void _OnOrientation(oCQuaternion const&) { _UpdateMarkAreaAllParameters(); }
	void _OnScale(oCVec3 const&) { _UpdateMarkAreaAllParameters(); }

	oCDetourAreaMark m_oAreaMark;
	bool m_bDynamicState = false;
	oTEntityValueSignal m_oDynamicStateSignal;
	oCMatrix4 m_oWorldMatrix;
	oCDetourSceneContext* m_pNavigationContext = nullptr;
	oCEntityCpntValueListener m_oDynamicStateListener;
};

class oCEntityCpntDetourOffmeshLinkSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntDetourOffmeshLinkSettings, oIEntityCpntSettings, 298904575)
public:
	oCEntityCpntDetourOffmeshLinkSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 200; }

	oCEntityCpntValuePicker m_oStartPosition; // vector, world space
	oCEntityCpntValuePicker m_oEndPosition;   // vector, world space
	oCEntityCpntValuePicker m_oLinkRadius;    // float 1: the link's radius and the largest agent radius served
	bool m_bBidirectional = false;
	bool m_bUseRadius = false;
	oCDetourFlagSet m_oFlags;
};

class oCEntityCpntDetourOffmeshLink : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntDetourOffmeshLink, oIEntityCpnt, 298904574)
public:
	// "Path finders".
	static constexpr int c_iDebugDrawFlagId = 272899671;

	oCEntityCpntDetourOffmeshLink() = default;
	~oCEntityCpntDetourOffmeshLink() override;
	void Link() override;
	void Unlink() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCTVector<oCDetourOffMeshLink*> const& GetLinks() const { return m_aLinks; }
	oCTVector<oCDetourNavMeshByTiles*> const& GetNavMeshes() const { return m_aNavMeshes; }
	bool IsBuilt() const { return m_bBuilt; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _BuildOffMeshLinks();
	void _DestroyOffmeshLinks();
	void _OnValueChanged(oCEntityValueUnion const&);

	oCTVector<oCDetourOffMeshLink*> m_aLinks;
	oCTVector<oCDetourNavMeshByTiles*> m_aNavMeshes;
	oCEntityCpntValueListener m_oStartListener;
	oCEntityCpntValueListener m_oEndListener;
	oCEntityCpntValueListener m_oRadiusListener;
	bool m_bBuilt = false;
};
