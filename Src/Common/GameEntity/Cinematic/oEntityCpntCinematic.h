#pragma once
// The cinematic component: plays a timeline cinematic attached to its
// entity, without any animation. Each activation plays it from 0, once, at
// frame speed, up to its duration, where the player stops (exiting the
// blocks) and the time stays until the component is deactivated (which
// stops it, exiting the blocks still entered). Its blocks act relative to the entity: the cinematic context's
// transform follows the entity's orientation and position every frame, and
// named events the cinematic raises for its receiver are raised on the
// entity. The animation-free counterpart of the animatic node.
//
// The component plays its own copy of the settings' cinematic (block
// clones); block data is loaded from Link to Unlink. Main thread only.

#include "Cinematic/oCinematic.h"
#include "Engine/Objects/oGameObject.h"
#include "GameEntity/oEntityCpnt.h"

class oCEntity;

// What every component playing its own copy of its settings' cinematic does
// at Init: the copy (a block that cannot be cloned leaves an empty, inert
// cinematic rather than half of one: reported, false), then the context
// names the host as receiver of named events, in the entity's scene and
// its template's level. The host adds itself as a user (a typed pointer).
bool oCopyEntityCinematic(oCCinematic& own, oCCinematic const& source, oIGameNamedEventReceiver& host, oCEntity& entity);
// The copy's blocks point back at its context: none may outlive the host.
void oReleaseEntityCinematic(oCCinematic& own);

class oCEntityCpntCinematicSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCinematicSettings, oIEntityCpntSettings, 289226561)
public:
	oCEntityCpntCinematicSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1055; }
	// The base, then the cinematic.
	bool Serialize(oISerializer& s) override;
	// The base, then these settings join the cinematic's context as a user.
	void OnGameRegister(oCEntitySettings& owner) override;
	// Block data unloaded, the settings leave the context, the base.
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The base check, then the cinematic's.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	oCCinematic m_oCinematic;
};

class oCEntityCpntCinematic : public oIEntityCpnt, public oIGameNamedEventReceiver
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCinematic, oIEntityCpnt, 289226562)
public:
	static constexpr int c_iPostUpdatePriority = 100;

	oCEntityCpntCinematic() = default;
	oCEntityCpntCinematic(oCEntityCpntCinematic const&) = delete;
	oCEntityCpntCinematic& operator=(oCEntityCpntCinematic const&) = delete;
	~oCEntityCpntCinematic() override;

	void Init(oCEntity& entity) override;
	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override { PlayerUpdate(time); }
	// Raised on the entity.
	void OnGameNamedEvent(oCGameNamedEvent const& event) override;

	// From 0, not looping.
	void PlayerStart();
	void PlayerStop();
	// Advances by the frame delta, clamped so the time stays within [0, the
	// duration], after the context transform follows the entity.
	void PlayerUpdate(oSTime const& time);
	void SetCurAnimTime(float t) { m_oCinematic.GrabPlayer()._SetTime(t); }

	oCCinematic const& GetCinematic() const { return m_oCinematic; }
	oCCinematic& GrabCinematic() { return m_oCinematic; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _UpdateContextTransform();

	oCCinematic m_oCinematic;
	bool m_bCopied = false;
};
