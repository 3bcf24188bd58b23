#pragma once
// A placed light of the level-object library for the frame tests: named,
// at a position, of a colour and diffuse intensity, added to the level
// (which then owns it).
//
//     oCDirectionnalLightGo& sun = oTestPlacedLight<oCDirectionnalLightGo>(level, "Sun", at, colour, 1.2f);

#include "Engine/Scene/oGameLevel.h"
#include "Game/Lights/oLightGo.h"
#include "Kernel/Containers/oAlloc.h"

template <class T>
T& oTestPlacedLight(oCGameLevel& level, char const* name, oCVec3 const& at, oCColor const& colour, float intensity)
{
	T* light = oNew<T>();
	light->SetGoName(oCTStr<char>(name));
	light->SetInitialPos(at);
	light->GrabLightComponent().SetColor(colour);
	light->GrabLightComponent().SetDiffuseIntensity(intensity);
	level.AddGameObject(*light);
	return *light;
}
