#pragma once
// Blocks that switch something of the whole scene off for their span:
// oCLightOverrideCineBloc ("Disable all lights") hides every light of the
// scene visible at its entry and shows exactly those again at its exit;
// oCPreventPhysicWorldUpdateCineBloc ("Physic world sleep") stops the
// stepping of the scene's physics world.
//
// Blocks of one kind that overlap in a scene share one hold: the first entry
// hides the lights (or saves the world's update flag and clears it), the
// last exit shows them (or puts the saved flag back), so a block still
// running is never undone by another's exit, and a world paused by other
// code stays paused. A light that left the scene during the block is not
// touched again. Without a game scene (or, for the pause, without a physics
// world) a block does nothing. A skip enters, runs and exits both within the
// fast-forward. Main thread only.

#include "Cinematic/oCineBloc.h"

class oCGameScene;

class oCLightOverrideCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCLightOverrideCineBloc, oIDurationCineBloc, 127232432)
public:
	oCLightOverrideCineBloc() : oIDurationCineBloc(1.f) {}
	oCLightOverrideCineBloc(oCLightOverrideCineBloc const&) = delete;
	// An entered block leaves its hold without touching the scene, which may
	// be gone.
	~oCLightOverrideCineBloc() override;

	// Unloading exits a block still entered, so the lights come back.
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	// The blocks holding the scene's lights hidden (0 without a hold).
	static unsigned _GetHoldCount(oCGameScene const& scene);

private:
	oCGameScene* m_pHeldScene = nullptr; // not owned; set while entered in a scene
};

class oCPreventPhysicWorldUpdateCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCPreventPhysicWorldUpdateCineBloc, oIDurationCineBloc, 293532184)
public:
	oCPreventPhysicWorldUpdateCineBloc() : oIDurationCineBloc(1.f) {}
	oCPreventPhysicWorldUpdateCineBloc(oCPreventPhysicWorldUpdateCineBloc const&) = delete;
	~oCPreventPhysicWorldUpdateCineBloc() override;

	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

private:
	oCGameScene* m_pHeldScene = nullptr; // not owned; set while entered in a scene with a world
};
