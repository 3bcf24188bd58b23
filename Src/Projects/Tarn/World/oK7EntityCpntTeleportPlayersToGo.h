#pragma once
// oCK7EntityCpntTeleportPlayersToGo: a one-shot move of both heroes onto a
// level object's position (with its orientation when asked, else the
// identity); the scene's camera cuts after each hero's jump. A target that
// is unresolved answers (0, 0, 0), and a position of exactly (0, 0, 0)
// moves nobody: an object placed at the world origin cannot be a target.
// Stored (1.1): the settings base, the target, then (from minor 1) use
// target orientation. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpnt.h"
#include "Math/Vectors/oQuaternion.h"

class oCK7EntityCpntTeleportPlayersToGoSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntTeleportPlayersToGoSettings, oIEntityCpntSettings, 284309367)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntTeleportPlayersToGoSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	// The target's current place; (0, 0, 0) and the identity while unresolved.
	oCVec3 GetTargetGoPosition() const;
	oCQuaternion GetTargetGoOrientation() const;

	oCTGoPtr<oCGameObject> m_oTargetGo;
	bool m_bUseTargetOrientation = false;
};

class oCK7EntityCpntTeleportPlayersToGo : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntTeleportPlayersToGo, oIEntityCpnt, 284309368)
public:
	oCK7EntityCpntTeleportPlayersToGo() = default;
	oCK7EntityCpntTeleportPlayersToGoSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntTeleportPlayersToGoSettings>(); }

protected:
	void InternActivate() override;
};
