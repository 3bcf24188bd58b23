#pragma once
// oCWeatherSceneContext: the weather of one scene. For now it only joins and
// leaves its scene; the particles' wind and the weather effects will live
// here.
//
//     oCWeatherSceneContext* weather = oNew(oCWeatherSceneContext);
//     scene.AddSceneContext(*weather);
//     scene.DestroySceneContext(*weather);
//
// Main thread only.

#include "Basis/oGameScene.h"

class oCWeatherSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCWeatherSceneContext, oIGameSceneContext, 0x0E83E101)
public:
	oCWeatherSceneContext() = default;
};
