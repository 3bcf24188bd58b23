#pragma once
// What the entity animation tests share: animations and a skinned mesh
// built in memory, a cinematic block that traces its hooks, and a template
// of a walker with a graphic object driven by a player.
#include <string>

#include "Cinematic/oCineBloc.h"
#include "Game/AnimationTestGeometry.h"
#include "GameEntity/Anim/oEntityCpntAnimPlayer.h"
#include "GameEntity/Anim/oEntityCpntAnimatics.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "Logic/LogicTestTypes.h"

// "<name>>" on entering, "<name><" on exiting, into the entity trace.
class oCAnimTraceBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimTraceBloc, oIDurationCineBloc, 0x7E57C4A0)
public:
	oCAnimTraceBloc() : oIDurationCineBloc(1.f) {}
	void Entering(oSTime const& t) override;
	void Exiting(oSTime const& t) override;
};

// A loaded animation of that duration, a "Root" and a "Spine" track holding
// still.
oCTResourcePtr<oCAnimation> oAnimTestAnimation(char const* name, float duration);
// The triangle skinned to "Root" and "Spine".
oCTResourcePtr<oCGeometry> oAnimTestGeometry();
// A traced block spanning [start, start + duration] of the cinematic.
void oAnimAddTraceBloc(oCCinematic& cinematic, char const* name, float start, float duration);

// A walker: "Look" (graphic object, activated on start, driven by "Player"),
// "Player", and animatics added by the test.
struct oSAnimWalker
{
	oSAnimWalker();
	~oSAnimWalker();
	// A plain looping animatic handing itself to the player, its cinematic
	// as long as the animation and traced by a block of its name.
	oCEntityCpntAnimaticSettings& AddAnimatic(char const* name, float duration, float blend = 0.2f, bool toPlayer = true);
	oCEntity& Spawn();
	template <class T>
	T& Cpnt(char const* name)
	{
		return *static_cast<T*>(oLogicCpnt(*m_pEntity, name));
	}

	// First in, last out: the libraries empty once nothing holds their resources.
	struct oSLibraries
	{
		~oSLibraries();
	} m_oLibraries;
	oSTestTemplate m_oTemplate;
	oCEntityCpnt3dGraphicObjectSettings* m_pLook = nullptr;
	oCEntityCpntAnimPlayerSettings* m_pPlayer = nullptr;
	oSEntityWorld m_oWorld;
	oCEntity* m_pEntity = nullptr;
};
