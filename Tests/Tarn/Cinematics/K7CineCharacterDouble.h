#pragma once
// A hero controller whose cinematic states are a small state machine of
// its own, for the tests of the cinematic-character mix-in and of the
// blocks that drive it: Step(dt) walks the entity toward the destination
// the mix-in published (m_fWalkSpeed, 0: never arrives), then turns it
// toward the direction at m_fTurnSpeed once there (0: never turns), then
// runs the current state's update handler; every step leaves a line of
// state, position and facing in m_aTrace.
//
// K7CineCharacter: a game scene where such heroes spawn, alone or through
// the spawner "Hero" of a level that also holds the mark "Mark", with a
// cinematic resolving through that spawner.
//
// The double adds the mix-in as a base only while the controller does not
// carry it itself, so it keeps one mix-in when the controller grows its own.

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "Cinematic/oCinematic.h"
#include "GameEntity/Anim/oEntityCpntAnimPlayer.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "K7GameSceneFixture.h"
#include "Tarn/Cinematics/oK7EntityMoveToCineBloc.h"
#include "Tarn/Cinematics/oK7CinematicCharacter.h"
#include "Tarn/Heroes/oK7HeroController.h"

struct oSK7NoMixIn
{
};
template <class C>
using oTK7MixInUnlessCarried = std::conditional_t<std::is_base_of_v<oIK7CinematicCharacter, C>, oSK7NoMixIn, oIK7CinematicCharacter>;

class oCK7CineHeroDouble : public oCK7EntityCpntHeroController, public oTK7MixInUnlessCarried<oCK7EntityCpntHeroController>
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CineHeroDouble, oCK7EntityCpntHeroController, 95770)
public:
	enum class EState
	{
		Standard,
		MoveTo,
		PlayAnim,
	};

	oCK7CineHeroDouble()
	{
		CinematicCharacterGrabValueSignal(c_iDestinationSignalId)->Add(this, &oCK7CineHeroDouble::_OnDestination);
		CinematicCharacterGrabValueSignal(c_iPrecisionSignalId)->Add(this, &oCK7CineHeroDouble::_OnValue);
		CinematicCharacterGrabValueSignal(c_iHasOrientationSignalId)->Add(this, &oCK7CineHeroDouble::_OnHasOrientation);
		CinematicCharacterGrabValueSignal(c_iDirectionSignalId)->Add(this, &oCK7CineHeroDouble::_OnDirection);
		CinematicCharacterGrabValueSignal(c_iOrientationOKSignalId)->Add(this, &oCK7CineHeroDouble::_OnValue);
	}

	// --- the slots --------------------------------------------------------------------
	bool CinematicMoveToIsCurrentlyInThisState() const override { return m_eState == EState::MoveTo; }
	bool CinematicPlayAnimIsCurrentlyInThisState() const override { return m_eState == EState::PlayAnim; }
	oCEntity* _CinematicCharacterGrabEntity() override { return GetEntity(); }
	void _CinematicCharacterChangeStateToPlayAnimStateForceRestart() override { _Switch(EState::PlayAnim); }
	void _CinematicCharacterChangeStateToTheStandardState() override { _Switch(EState::Standard); }
	void _CinematicMoveToLaunchState(bool forceRestart) override
	{
		if (m_eState != EState::MoveTo || forceRestart)
			_Switch(EState::MoveTo);
	}
	bool _CinematicMoveToIsAtDestination() override
	{
		oCVec3 const d = GetEntity()->GetPosition() - m_v3SeenDestination;
		bool const at = d.GetSquareNorm() < 1e-6f;
		if (at && m_iFirstArrival < 0)
			m_iFirstArrival = m_iStep;
		return at;
	}
	oIEntityCpnt* _CinematicMoveToGetStateComponent() override { return m_pMoveCpnt; }
	void _CinematicPlayAnimLaunchState(bool forceRestart) override
	{
		if (m_eState != EState::PlayAnim || forceRestart)
			_Switch(EState::PlayAnim);
	}
	oIEntityCpnt* _CinematicPlayAnimGetStateComponent() override { return m_pAnimCpnt; }
	oTEntityValueSignal* GrabValueSignal(int id) override
	{
		oTEntityValueSignal* signal = CinematicCharacterGrabValueSignal(id);
		return signal ? signal : oCK7EntityCpntHeroController::GrabValueSignal(id);
	}

	// --- the test's frame ---------------------------------------------------------------
	void Step(float dt)
	{
		++m_iStep;
		m_oTime.Increment(dt);
		oCEntity& entity = *GetEntity();
		if (m_eState == EState::MoveTo)
		{
			oCVec3 const to = m_v3SeenDestination - entity.GetPosition();
			float const length = to.GetNorm();
			if (length > 0.f && m_fWalkSpeed > 0.f)
				entity.SetPosition(length <= m_fWalkSpeed * dt ? m_v3SeenDestination : entity.GetPosition() + to * (m_fWalkSpeed * dt / length));
			else if (length == 0.f && m_fTurnSpeed > 0.f && m_bSeenHasOrientation)
				_TurnToward(m_fTurnSpeed * dt);
			_CinematicMoveToStateUpdate(m_oTime);
		}
		else if (m_eState == EState::PlayAnim)
			_CinematicPlayAnimStateUpdate(m_oTime);
		m_aTrace.push_back(Line());
	}
	std::string Line() const
	{
		static char const* const names[] = {"standard", "move", "anim"};
		oCVec3 const p = GetEntity()->GetPosition();
		char text[128];
		std::snprintf(text, sizeof(text), "%d %s (%.2f %.2f %.2f) %.1f", m_iStep, names[int(m_eState)], p.m_fX, p.m_fY, p.m_fZ, FacingDegrees());
		return text;
	}
	// Heading of the entity's forward axis, from +Z toward +X.
	float FacingDegrees() const
	{
		oCVec3 const at = GetEntity()->GetOrientation().ComputeAt();
		return std::atan2(at.m_fX, at.m_fZ) * 57.29578f;
	}

	EState m_eState = EState::Standard;
	float m_fWalkSpeed = 1.f; // [Units: m/s]
	float m_fTurnSpeed = 0.f; // [Units: rad/s]
	oIEntityCpnt* m_pMoveCpnt = nullptr;
	oIEntityCpnt* m_pAnimCpnt = nullptr;
	int m_iStep = 0;
	int m_iFirstArrival = -1;
	oSTime m_oTime;
	std::vector<std::string> m_aTrace;
	std::vector<std::string> m_asStates; // "+move", "-move", ... in order
	std::vector<std::string> m_asValues; // the value signals as heard
	oCVec3 m_v3SeenDestination = oCVec3(0.f, 0.f, 0.f);
	bool m_bSeenHasOrientation = false;
	oCVec3 m_v3SeenDirection = oCVec3(1.f, 0.f, 0.f);

private:
	void _Switch(EState to)
	{
		static char const* const names[] = {"standard", "move", "anim"};
		if (m_eState == EState::MoveTo)
			_CinematicMoveToStateLeave();
		else if (m_eState == EState::PlayAnim)
			_CinematicPlayAnimStateLeave();
		m_asStates.push_back(std::string("-") + names[int(m_eState)]);
		m_eState = to;
		m_asStates.push_back(std::string("+") + names[int(to)]);
		if (to == EState::MoveTo)
			_CinematicMoveToStateEnter();
		else if (to == EState::PlayAnim)
			_CinematicPlayAnimStateEnter();
	}
	void _OnValue(oCEntityValueUnion const& value)
	{
		char text[96];
		switch (value.GetType())
		{
		case oCEntityValueUnion::Vec3:
			std::snprintf(text, sizeof(text), "v(%.2f %.2f %.2f)", value.GetVec3().m_fX, value.GetVec3().m_fY, value.GetVec3().m_fZ);
			break;
		case oCEntityValueUnion::Float:
			std::snprintf(text, sizeof(text), "f%g", value.GetFloat());
			break;
		default:
			std::snprintf(text, sizeof(text), "b%d", int(value.GetBool()));
			break;
		}
		m_asValues.push_back(text);
	}
	void _OnDestination(oCEntityValueUnion const& value)
	{
		m_v3SeenDestination = value.GetVec3();
		_OnValue(value);
	}
	void _OnHasOrientation(oCEntityValueUnion const& value)
	{
		m_bSeenHasOrientation = value.GetBool();
		_OnValue(value);
	}
	void _OnDirection(oCEntityValueUnion const& value)
	{
		m_v3SeenDirection = value.GetVec3();
		_OnValue(value);
	}
	void _TurnToward(float maxAngle)
	{
		oCVec3 const at = GetEntity()->GetOrientation().ComputeAt();
		float const current = std::atan2(at.m_fX, at.m_fZ);
		float const wanted = std::atan2(m_v3SeenDirection.m_fX, m_v3SeenDirection.m_fZ);
		float delta = std::remainder(wanted - current, 6.2831853f);
		delta = std::fmax(-maxAngle, std::fmin(maxAngle, delta));
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), current + delta);
		GetEntity()->SetOrientation(q);
	}
};

class oCK7CineHeroDoubleSettings : public oCK7EntityCpntHeroControllerSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CineHeroDoubleSettings, oCK7EntityCpntHeroControllerSettings, 95771)
public:
	oIMetaClass const* GetCpntMetaClass() const override { return oCTRegisterClass<oCK7CineHeroDouble>::MetaClass(); }
};

inline constexpr float c_fFrame = 1.f / 60.f;

inline oCQuaternion TurnY(float degrees)
{
	oCQuaternion q;
	q.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), degrees * 3.14159265f / 180.f);
	return q;
}

// A placed mark the move-to block sends the character to.
class oCK7CineMarkGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CineMarkGo, oCPosRotGo, 95772)
public:
	void GetWorldOBox(oCOBox3&) const override {}
};

// A stand-in for the block that drives the character.
class oCK7DriverBloc : public oIDurationCineBloc
{
public:
	oCK7DriverBloc() : oIDurationCineBloc(1.f) {}
	oIMetaClass const* GetMetaClass() const override { return oCTRegisterClass<oIDurationCineBloc>::MetaClass(); }
	unsigned GetClassId() const override { return oIDurationCineBloc::c_uClassId; }
};

class K7CineCharacter : public K7GameSceneFixture
{
protected:
	void TearDown() override
	{
		if (m_pLevel)
		{
			m_oCine.GrabPlayer().Stop();
			m_oCine.UnloadBlocsData();
			m_oScene.RemoveLevel(*m_pLevel);
		}
		K7GameSceneFixture::TearDown();
	}
	// A hero (the double, an animation player and a "Walk" state, none
	// active) at the origin facing +Z.
	oCK7CineHeroDouble& Hero(oCEntitySpawnerGo* spawner = nullptr)
	{
		oCEntitySettings& settings = Template({oNew<oCK7CineHeroDoubleSettings>(), oNew<oCEntityCpntAnimPlayerSettings>(), State("Walk")});
		for (oIEntityCpntSettings* entry : settings.GetOwnEntityCpntSettings())
			entry->SetActivateOnStart(false);
		oCEntity* entity = spawner ? spawner->SpawnEntity(settings) : Spawn(settings);
		entity->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity);
		return *Find<oCK7CineHeroDouble>(*entity);
	}
	static oIEntityCpntSettings* State(char const* name)
	{
		auto* state = oNew<oCEntityCpntStateSettings>();
		state->SetName(oCTStr<char>(name));
		return state;
	}
	// A level with the spawner "Hero", the mark "Mark" and the cinematic
	// resolving through the spawner.
	oCK7CineHeroDouble& Stage(oCVec3 const& mark, oCQuaternion const& markRot = oCQuaternion::Identity)
	{
		m_pLevel = std::make_unique<oCGameLevel>();
		oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
		spawner->SetGoName(oCTStrLiteral<char>("Hero"));
		m_pLevel->AddGameObject(*spawner);
		m_pMark = oNew<oCK7CineMarkGo>();
		m_pMark->SetGoName(oCTStrLiteral<char>("Mark"));
		m_pMark->SetInitialPos(mark);
		m_pMark->SetInitialRot(markRot);
		m_pLevel->AddGameObject(*m_pMark);
		m_oScene.AddLevel(*m_pLevel, true);
		m_pSpawner = spawner;
		m_oCine.SetScene(&m_oScene);
		m_oCine.GrabContext().m_pGoPtrOwner = spawner;
		m_oCine.SetDuration(10.f);
		return Hero(spawner);
	}
	oCK7EntityMoveToCineBloc& AddMove(float start, float duration)
	{
		auto& move = *oNew<oCK7EntityMoveToCineBloc>();
		move.SetStartTime(start);
		move.SetDuration(duration);
		move.m_oEntitySpawner.SetTargetName(oCTStrLiteral<char>("Hero"));
		move.m_oDestination.SetTargetName(oCTStrLiteral<char>("Mark"));
		m_oCine.AddBloc(move);
		return move;
	}
	// One frame: the cinematic, then the controller.
	void Frame(oCK7CineHeroDouble& hero)
	{
		m_oTime.Increment(c_fFrame);
		m_oCine.GrabPlayer().Update(m_oTime);
		hero.Step(c_fFrame);
	}
	// Frames until the playhead passes t + 0.05 s (at most limit frames):
	// a held playhead stops one frame past the block's end.
	int FramesUntilPast(oCK7CineHeroDouble& hero, float t, int limit)
	{
		int frames = 0;
		while (frames < limit && m_oCine.GrabPlayer().GetTime() <= t + 0.05f)
		{
			Frame(hero);
			++frames;
		}
		return frames;
	}

	int RunNeverArriving(bool atStart);

	oCCinematic m_oCine;
	std::unique_ptr<oCGameLevel> m_pLevel;
	oCEntitySpawnerGo* m_pSpawner = nullptr;
	oCK7CineMarkGo* m_pMark = nullptr;
	oSTime m_oTime;
};
