#pragma once
// oC2dElementAnim: a named move, scale and rotation of a window over a
// normalised time, and oC2dElementAnimMgr, the process-wide registry that
// finds animations by name. Screens hold animations in level objects that
// register them under their own name while their level is registered;
// windows play them (PlayAnimation) or follow them while they fade in and
// out (their show/hide animation).
//
//     oC2dElementAnim grow;                          // identity by default
//     grow.m_oScaleAnim.Clear();
//     grow.m_oScaleAnim.SetOrInsertAt(0.f, oCVec2(0.f, 0.f));
//     grow.m_oScaleAnim.SetOrInsertAt(1.f, oCVec2(1.f, 1.f));
//     grow.m_sName = "Grow";
//     oC2dElementAnimMgr::Grab().Register2dElemAnim(grow);
//     window->PlayAnimation(oCTStrLiteral<char>("Grow"), false);
//
// Time runs through a cosine ease (0 at t = 0, 1 at t = 1) before the ramps
// are read; a ramp without keys is skipped. Stored form: the base, the
// duration, the move, scale and rotation ramps. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Math/Curves/oRamp.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

class oCUIWindow;

class oC2dElementAnim : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oC2dElementAnim, oISerializable, 263665083)
public:
	// One key at 0 on each ramp: no move, scale 1, no rotation.
	oC2dElementAnim();

	bool Serialize(oISerializer& s) override;
	virtual void OnGameRegister() {}
	virtual void OnGameUnregister() {}

	// The transform of a rectangle at pos (screen pixels) of size at time t
	// (0 to 1): scale about its centre, turned about its centre, moved in
	// units of its size.
	void UpdateTransform(oCVec2 const& pos, oCVec2 const& size, float t, oCMatrix2& out) const;
	// With the window's screen position and size.
	void UpdateTransform(oCUIWindow const& window, float t, oCMatrix2& out) const;
	// The eased time the ramps are read at: (1 + cos((t - 1) pi)) / 2 in [0, 1].
	static float Ease(float t);

	oCVec2Ramp m_oMoveAnim;  // in window widths and heights
	oCVec2Ramp m_oScaleAnim; // factors
	oCFloatRamp m_oRotAnim;  // radians
	float m_fDuration = 1.f; // seconds, when played
	oCTString<char> m_sName; // not stored: the owner's name
};

// Does not own the animations. Of equal names the first registered wins.
class oC2dElementAnimMgr
{
public:
	static oC2dElementAnimMgr& Grab();

	// Appended, also when the name is taken.
	void Register2dElemAnim(oC2dElementAnim const& anim);
	// Removed by identity; every window that plays it or follows it while
	// fading forgets it, so that no window keeps the freed animation.
	void Unregister2dElemAnim(oC2dElementAnim const& anim);
	// Exact, case-sensitive; null when none (or for an empty name).
	oC2dElementAnim const* FindAnim(oCTStr<char> const& name) const;
	unsigned GetCount() const { return m_apAnims.GetLength(); }

private:
	oCTVector<oC2dElementAnim const*> m_apAnims;
};
