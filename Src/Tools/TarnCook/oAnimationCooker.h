#pragma once
// The TarnCook rules for animations. An animation source "*.animsrc" cooks
// into an animation (binary object file at its cooked path); it is text, one
// statement per line, '#' starting a comment:
//
//     format F2A2                    # key format: Plain or F2A2, before any track
//     track Hips                     # a track, named after its bone
//     key 0    1 0 0 0    0 0.95 0   # time (s), rotation axis x y z and angle
//     key 0.5  1 0 0 5    0 0.97 0   #   (degrees), translation x y z
//     track Spine
//     key 0    0 0 1 0    0 0.1 0
//
// Keys are relative to the parent bone, as bones' local bind poses are. Key
// times start at 0 or later and ascend strictly; every track has a key, and
// a track name is given once. The axis needs no unit length (a zero axis
// only with angle 0). The animation is as long as its longest track.
//
// An animation set source "*.animset" cooks into an animation set; each
// statement names an entry and the animation source (in the set's own
// archive) that it holds, cooked inline:
//
//     Idle = Walker/Idle.animsrc
//     Walk = Walker/Walk.animsrc
//
// A source that does not parse fails the cook with "<file>:<line>: <reason>"
// on stderr (the animation source's own file and line for an entry's
// animation) and leaves no cooked file. A set is cooked again when one of its
// animation sources changed.

#include "Kernel/Strings/oString.h"
#include "Resource/oCooking.h"

class oCAnimation;
class oCAnimSet;
class oCArchive;
class oCQuaternion;
class oCVec3;

class oCAnimationCooker : public oIResourceCooker
{
public:
	oCAnimationCooker();
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};

class oCAnimSetCooker : public oIResourceCooker
{
public:
	oCAnimSetCooker();
	bool IsCookUpToDate(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};

// Fills the animation's tracks, duration and key format from the source
// text; false with "<name>:<line>: <reason>" in error.
bool oBuildAnimationSource(char const* name, oCTStr<char> const& text, oCAnimation& animation, oCTString<char>& error);
// Fills the set from its source text, reading the animation sources from
// the archive; false with "<name>:<line>: <reason>" in error.
bool oBuildAnimationSet(char const* name, oCTStr<char> const& text, oCArchive& archive, oCAnimSet& set, oCTString<char>& error);

// The rotation by degrees about an axis of any length (none for angle 0);
// false for a zero axis with another angle. Sources that carry rotations
// (keys, bones) write them this way.
bool oAxisDegrees(oCVec3 const& axis, float degrees, oCQuaternion& out);
