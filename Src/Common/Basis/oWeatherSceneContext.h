#pragma once
// oCWeatherSceneContext: the weather of one scene, which is its wind. The
// weather settings objects publish the wind here every frame, in run-time
// units; the grass and the wind particle effector read it and never the
// level objects.
//
//     oCWeatherSceneContext* weather = oNew(oCWeatherSceneContext);
//     scene.AddSceneContext(*weather);
//     weather->m_oEnvironment.m_v3WindDirection = oCVec3(1.f, 0.f, 0.f);
//     weather->m_oEnvironment.m_bWindActive = true;
//     scene.DestroySceneContext(*weather);
//
// Written during the game update on the main thread; the particle updates
// that run afterwards (on workers too) only read it.

#include "Basis/oGameScene.h"
#include "Math/Vectors/oVec.h"

class oCWeatherSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCWeatherSceneContext, oIGameSceneContext, 295090907)
public:
	// The published wind, all zero (and off) until something publishes it.
	struct oSEnvironmentDatas
	{
		oCVec3 m_v3WindDirection = oCVec3(0.f, 0.f, 0.f); // not normalised; readers do above a squared length of 3e-6
		float m_fWindForce = 0.f;                         // 0 to 1 for 0 to 100 %
		float m_fWindAngularFrequency = 0.f;              // radians per second
		bool m_bWindActive = false;
	};

	oCWeatherSceneContext() = default;
	oCWeatherSceneContext(oCWeatherSceneContext const&) = delete;
	oCWeatherSceneContext& operator=(oCWeatherSceneContext const&) = delete;

	// The scene's weather context, or null when it has none.
	static oCWeatherSceneContext* Find(oIGameScene const& scene);
	// The published direction normalised when its squared length exceeds
	// 3e-6, else as it is.
	static oCVec3 NormalizedDirection(oCVec3 const& direction);

	oSEnvironmentDatas m_oEnvironment;
};
