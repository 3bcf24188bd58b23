#pragma once
// Level-file test types of the entity context and spawner tests.
//
// oCTracePhaseCpntSettings is a stored component: its priority, the phases it
// joins while active (bits: 1 pre, 2 step, 4 post, 8 last), whether it pushes
// its entity at 1 m/s along x while active, and the step run at which it asks
// its entity's destruction (0: never). Every update writes one line into the
// scene trace: "<name> <phase> <priority> d=<delta> t=<time> x=<entity x>".
//
// oSPhaseWorld is a scene runner with an entity context whose passes (the
// dispatches, the despawn pass, the waiting list) also write their lines.

#include <string>

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityModifiers.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Support/SceneRunner.h"

class oCTracePhaseCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTracePhaseCpntSettings, oIEntityCpntSettings, 0x7E57C201)
public:
	oCTracePhaseCpntSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, then priority, phases, velocity, destroy-at-step.
	bool Serialize(oISerializer& s) override;

	int m_iPriority = 0;
	unsigned m_uPhases = 0;
	bool m_bVelocity = false;
	int m_iDestroyAtStep = 0;
};

class oCTracePhaseCpnt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCTracePhaseCpnt, oIEntityCpnt, 0x7E57C202)
public:
	oCTracePhaseCpnt() = default;

	void Destroy() override;
	void PreUpdate(oSTime const& time) override { _Line("pre", time); }
	void StepUpdate(oSTime const& time) override;
	void PostUpdate(oSTime const& time) override { _Line("post", time); }
	void LastUpdate(oSTime const& time) override { _Line("last", time); }

protected:
	void InternActivate() override { _Join(true); }
	void InternDeactivate() override { _Join(false); }

private:
	oCTracePhaseCpntSettings const& _Settings() const { return GetSettingsAs<oCTracePhaseCpntSettings>(); }
	std::string _Name() const;
	void _Line(char const* phase, oSTime const& time) const;
	// Joins (leaves) the phases of the settings and pushes (stops pushing).
	void _Join(bool join);
	void _ConnectToPost(int priority) { ConnectToPostUpdate(priority); }

	oCEntityVec3Modifier m_oPush{oCVec3(1.f, 0.f, 0.f)};
	int m_iSteps = 0;
};

// The runner's scene with an entity context added before any level.
struct oSPhaseWorld
{
	oSPhaseWorld();
	~oSPhaseWorld();
	oSPhaseWorld(oSPhaseWorld const&) = delete;
	oSPhaseWorld& operator=(oSPhaseWorld const&) = delete;

	void _OnPass(oCEntitySceneContext::EPass pass, oSTime const& time);

	// Before the runner: the levels leave (their spawners unregister) while
	// the context still lives.
	oCEntitySceneContext m_oContext;
	oCSceneRunner m_oRun;
	bool m_bTracePasses = true;
};
