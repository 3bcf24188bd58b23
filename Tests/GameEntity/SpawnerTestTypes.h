#pragma once
// An entity spawned at the start of a level on the phase world: a spawner
// "Box" whose entity settings the test fills, the level added and started.
//
//     oCEntitySpawnerGo& box = oAddTestSpawner(level);
//     auto& light = oAddSpawnerCpnt<oCEntityCpntPointLightSettings>(box, "Light");
//     oBeginSpawnerLevel(world, level);       // spawned, one step run

#include "GameEntity/oEntitySpawnerGo.h"
#include "PhaseTraceTypes.h"

inline oCEntitySpawnerGo& oAddTestSpawner(oCGameLevel& level)
{
	oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
	spawner->SetGoName(oCTStrLiteral<char>("Box"));
	spawner->SetSpawnAtStart(true);
	level.AddGameObject(*spawner);
	return *spawner;
}

template <class S>
S& oAddSpawnerCpnt(oCEntitySpawnerGo& spawner, char const* name)
{
	S* s = oCTRegisterClass<S>::MetaClass()->template CreateObjectPtrT<S>();
	s->SetName(oCTStr<char>(name));
	spawner.GrabEntitySettings().AddEntityCpntSettings(*s);
	return *s;
}

inline void oBeginSpawnerLevel(oSPhaseWorld& world, oCGameLevel& level, float step = 1.f / 60.f)
{
	world.m_bTracePasses = false;
	world.m_oRun.AddLevel(level);
	world.m_oRun.Start();
	world.m_oRun.Step(step);
}
