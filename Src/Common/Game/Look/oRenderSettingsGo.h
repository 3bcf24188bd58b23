#pragma once
// The look of a level, set by designers with two level objects:
//
//     oCRenderSettingsGo       owns render-pipeline settings (bloom, grading,
//                              shadows...) and, with its apply-by-itself flag,
//                              puts them on the main view's settings stack at
//                              full intensity for the platform profiles it
//                              selects
//     oCRenderSettingsZoneGo   an oriented box that refers to render settings
//                              objects: while the camera is in the box or its
//                              fade margin their settings are on the stack,
//                              weighted by the camera's place
//
//     zone.m_v3Size = oCVec3(10.f, 3.f, 10.f);    // full extent, centred
//     zone.m_fFadeDistance = 2.f;                 // fades out over 2 m outside
//     zone.m_oRenderSettings.AddTargetName(oCTStrLiteral<char>("Dusk"));
//     zone.Contains(oCVec3(6.f, 0.f, 0.f));       // 0.5: 1 m past the face
//
// A negative fade distance fades in over that depth inside the box (a box
// at most twice that deep on some axis weighs 0 everywhere); 0 is a hard
// edge, bounds included. A settings object that unregisters takes every
// zone's user of it off the stack with its own, so nothing on the stack
// names an object that left. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Pointers/oGoPtrList.h"
#include "Game/Objects/oPlatformProfileSelector.h"
#include "Game/Objects/oPosRotGo.h"
#include "Kernel/Platform/oPlatform.h"
#include "Math/Geometry/oBox.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"

class oCRenderSettingsGo : public oIImmaterialGo, public oIRenderPipelineSettingsOwner
{
	oREFLECTED_VIRTUAL_CLASS(oCRenderSettingsGo, oIImmaterialGo, 256747219)
public:
	static constexpr unsigned c_uMinor = 2;

	oCRenderSettingsGo();
	// Deletes the settings it owns.
	~oCRenderSettingsGo() override;
	oCRenderSettingsGo(oCRenderSettingsGo const&) = delete;
	oCRenderSettingsGo& operator=(oCRenderSettingsGo const&) = delete;

	// The game-object part, the flag, (minor 0: a dropped bool), the settings
	// as owned objects, (from minor 2) the profile selector inline.
	bool Serialize(oISerializer& s) override;
	// The settings' registrations in order, the profile-change call, then
	// the object applies itself.
	void OnGameRegister() override;
	// Off the stack (with every user naming it), the call removed, the
	// settings' unregistrations in order.
	void OnGameUnregister() override;
	oCTVector<oIRenderPipelineSettings*> const& GetSettings() const override { return m_apSettings; }

	// On the main view's stack exactly when the flag is set and the current
	// profile is selected; off it otherwise.
	void ApplyItself();
	void OnPlatformProfileChange(oSPlatformProfile::EType) { ApplyItself(); }
	// Takes ownership.
	void AddSettings(oIRenderPipelineSettings& settings) { m_apSettings.AddCopy(&settings); }
	oCRenderPipelineSettingsUser const& GetUser() const { return m_oUser; }

	bool m_bApplyByItself = false;
	oCPlatformProfileSelector m_oProfiles;

private:
	void _DeleteSettings();

	oCTVector<oIRenderPipelineSettings*> m_apSettings; // owned
	oCRenderPipelineSettingsUser m_oUser;
};

class oCRenderSettingsZoneGo : public oCDynPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCRenderSettingsZoneGo, oCDynPosRotGo, 289050013)
public:
	static constexpr unsigned c_uMinor = 0;
	// No axis of the box goes below it when scaled.
	static constexpr float c_fMinSize = 0.5f;

	oCRenderSettingsZoneGo();
	~oCRenderSettingsZoneGo() override;
	oCRenderSettingsZoneGo(oCRenderSettingsZoneGo const&) = delete;
	oCRenderSettingsZoneGo& operator=(oCRenderSettingsZoneGo const&) = delete;

	// The placed part, the size, the fade distance, the list inline. A size
	// or fade that is not finite refuses the read.
	bool Serialize(oISerializer& s) override;
	// The first referenced object's name when the zone has none of its own.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	// One user per reference, owned by the resolved object (none when not
	// resolved), intensity 0.
	void GameStart() override;
	// Every user off the stack and dropped.
	void GameStop() override;
	// The users follow the camera's weight.
	void GameUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void GetWorldOBox(oCOBox3& box) const override;
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;

	// The weight of a world point, 0 to 1.
	float Contains(oCVec3 const& point) const;
	// Each axis of the size times its factor, at least c_fMinSize.
	void Scale(oCVec3 const& factors);
	// The box from the current rotation and position.
	void _RecomputeBoxes();
	// The active camera's position: the free camera while it is enabled.
	oCVec3 _GetDetectedPosition() const;

	bool IsInside() const { return m_bInside; }
	oCTVector<oCRenderPipelineSettingsUser> const& GetUsers() const { return m_aUsers; }
	oCMatrix4 const& GetWorldMatrix() const { return m_m4World; }

	oCVec3 m_v3Size = oCVec3(10.f, 3.f, 10.f);
	float m_fFadeDistance = 2.f;
	oCGoPtrList m_oRenderSettings;

private:
	void _RemoveUsers();

	oCMatrix4 m_m4World;
	oCBox3 m_b3Local = {oCVec3(-5.f, -1.5f, -5.f), oCVec3(5.f, 1.5f, 5.f)};
	bool m_bInside = false;
	oCTVector<oCRenderPipelineSettingsUser> m_aUsers;
};
