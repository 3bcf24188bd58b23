#pragma once
// A level object's seat in its per-class step of the scene's scheduler
// (an oCTGameAtomArrayScheduleStep): it remembers the scene whose step holds
// the object, so joining twice adds it once and leaving uses the scheduler
// it joined, even after the object lost its scene.
//
//     oCSceneStepSeat m_oSeat;                      // member of the object
//     m_oSeat.Join<oTTimerStep>(GetScene(), *this); // nothing without a scene
//     m_oSeat.Leave<oTTimerStep>(*this);            // also in the destructor
//
// Main thread only.

#include "Engine/Scene/oGameScene.h"

class oCSceneStepSeat
{
public:
	oCSceneStepSeat() = default;
	oCSceneStepSeat(oCSceneStepSeat const&) = delete;
	oCSceneStepSeat& operator=(oCSceneStepSeat const&) = delete;

	template <class Step, class T>
	void Join(oCGameScene* scene, T& object)
	{
		if (m_pScene || !scene)
			return;
		Step::Register(scene->GrabScheduler(), object);
		m_pScene = scene;
	}
	template <class Step, class T>
	void Leave(T& object)
	{
		if (!m_pScene)
			return;
		Step::Unregister(m_pScene->GrabScheduler(), object);
		m_pScene = nullptr;
	}
	bool IsSeated() const { return m_pScene != nullptr; }
	// The scene whose step holds the object, or null.
	oCGameScene* GetScene() const { return m_pScene; }

private:
	oCGameScene* m_pScene = nullptr;
};
