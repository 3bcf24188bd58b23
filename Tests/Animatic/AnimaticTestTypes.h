#pragma once
// What the animatic tests share: draws handed to oRand() in order, animations
// and a one-bone skeleton built in memory, animatics holding them, and a
// cinematic block that traces every hook with the time it got.

#include <string>
#include <vector>

#include "Animatic/oAnimatic.h"
#include "Cinematic/oCineBloc.h"
#include "Math/Vectors/oQuaternion.h"
#include "Render/Animation/oAnimation.h"
#include "Render/Meshes/oSkeleton.h"

// oRand() answers the given draws in turn (the last one again past the end)
// while the object lives, and counts them.
class oCTestDraws
{
public:
	explicit oCTestDraws(std::vector<int> draws);
	~oCTestDraws();
	oCTestDraws(oCTestDraws const&) = delete;
	oCTestDraws& operator=(oCTestDraws const&) = delete;
	static unsigned Count();
};

// Every hook of every traced block: "name>(delta,current) " on entering, "~"
// on update, "<" on exit.
std::string& oAnimaticTrace();

class oCAnimaticTraceBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimaticTraceBloc, oIDurationCineBloc, 95611)
public:
	oCAnimaticTraceBloc() : oIDurationCineBloc(1.f) {}
	void Entering(oSTime const& t) override;
	void Update(oSTime const& t) override;
	void Exiting(oSTime const& t) override;
};

// A loaded animation of the duration whose single "Root" track holds one
// key (turned by rotation, at position) at 0 and at the end.
oCTResourcePtr<oCAnimation> oTestAnimation(char const* name, float duration, oCQuaternion const& rotation = oCQuaternion::Identity,
	oCVec3 const& position = oCVec3(0.f, 0.f, 0.f));
// A skeleton of one bone, "Root".
oCTResourcePtr<oCSkeleton> oTestRootSkeleton();
// The animatic holds the animation under a reference named after it; a
// traced block named blocName spans [0, blocDuration] of its cinematic.
void oTestHold(oCAnimatic& animatic, oCTResourcePtr<oCAnimation> const& animation, char const* blocName = nullptr,
	float blocDuration = 0.f);
// The libraries the built resources live in, emptied.
void oTestClearAnimaticLibraries();
