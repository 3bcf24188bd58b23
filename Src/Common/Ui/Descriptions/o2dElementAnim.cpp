/*
 * Turns a normalised time into a 2D matrix that scales, turns and moves a rectangle, and keeps the
 * list in which animations are looked up by name. A time is eased once, and the same eased value
 * reads the three ramps in turn. The registry stores bare addresses, so an animation must be
 * unregistered before it is freed.
 */
#include "Ui/Descriptions/o2dElementAnim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Reflection/oMetaClass.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Ui/oUIWindow.h"

void oC2dElementAnim::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("2d Element Anim");
}
oREGISTER_CLASS(oC2dElementAnim)

oC2dElementAnim::oC2dElementAnim()
{
	m_oMoveAnim.SetOrInsertAt(0.f, oCVec2(0.f, 0.f));
	m_oScaleAnim.SetOrInsertAt(0.f, oCVec2(1.f, 1.f));
	m_oRotAnim.SetOrInsertAt(0.f, 0.f);
}

bool oC2dElementAnim::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_fDuration, nullptr) && oSTSerialize<oCVec2Ramp>::Serialize(s, m_oMoveAnim, nullptr) &&
		   oSTSerialize<oCVec2Ramp>::Serialize(s, m_oScaleAnim, nullptr) && oSTSerialize<oCFloatRamp>::Serialize(s, m_oRotAnim, nullptr);
}

float oC2dElementAnim::Ease(float t)
{
	// Outside [0, 1] the cosine would swing back: a time past the end rests there.
	t = std::clamp(t, 0.f, 1.f);
	// Slow at both ends: 0.25 gives about 0.146, 0.5 gives 0.5.
	return std::clamp((1.f + std::cos((t - 1.f) * std::numbers::pi_v<float>)) * 0.5f, 0.f, 1.f);
}

void oC2dElementAnim::UpdateTransform(oCVec2 const& pos, oCVec2 const& size, float t, oCMatrix2& out) const
{
	float const e = Ease(t);
	oCVec2 const c(pos.m_fX + size.m_fX * 0.5f, pos.m_fY + size.m_fY * 0.5f);
	out = oCMatrix2::Identity;
	if (m_oScaleAnim.IsNotEmpty())
	{
		oCVec2 const s = m_oScaleAnim.EvalAt(e);
		// The offset c - c * s keeps the centre in place: with centre 100 and factor 0.5 it is 50,
		// and 100 * 0.5 + 50 is 100 again.
		out = oCMatrix2(s.m_fX, 0.f, 0.f, s.m_fY, c.m_fX - c.m_fX * s.m_fX, c.m_fY - c.m_fY * s.m_fY);
	}
	if (m_oRotAnim.IsNotEmpty())
	{
		float const a = m_oRotAnim.EvalAt(e);
		float const cs = std::cos(a), sn = std::sin(a);
		oCMatrix2 const rotation(cs, sn, -sn, cs, c.m_fX - cs * c.m_fX + sn * c.m_fY, c.m_fY - sn * c.m_fX - cs * c.m_fY);
		// Turned after scaling, about the same centre, so the centre still does not shift.
		out *= rotation;
	}
	if (m_oMoveAnim.IsNotEmpty())
	{
		oCVec2 const m = m_oMoveAnim.EvalAt(e);
		// Added last, so neither scale nor rotation alters the move: 0.5 on a width of 200 is 100
		// pixels.
		out.m_fTx += m.m_fX * size.m_fX;
		out.m_fTy += m.m_fY * size.m_fY;
	}
}

void oC2dElementAnim::UpdateTransform(oCUIWindow const& window, float t, oCMatrix2& out) const
{
	oCInt2 const pos = window.ComputeScreenPosition();
	UpdateTransform(oCVec2(float(pos.m_iX), float(pos.m_iY)), oCVec2(float(window.GetWidth()), float(window.GetHeight())), t, out);
}

// --- registry ---------------------------------------------------------------------------------

oC2dElementAnimMgr& oC2dElementAnimMgr::Grab()
{
	static oC2dElementAnimMgr s_oMgr;
	return s_oMgr;
}

// The vector holds pointers, so this copies the address and not the animation.
void oC2dElementAnimMgr::Register2dElemAnim(oC2dElementAnim const& anim) { m_apAnims.AddCopy(&anim); }

void oC2dElementAnimMgr::Unregister2dElemAnim(oC2dElementAnim const& anim)
{
	for (unsigned i = 0; i < m_apAnims.GetLength(); ++i)
		if (m_apAnims[i] == &anim)
		{
			m_apAnims.Remove(i);
			break;
		}
	// Done even when the animation was not in the list.
	oCUIWindow::_ForgetAnimation(anim);
}

oC2dElementAnim const* oC2dElementAnimMgr::FindAnim(oCTStr<char> const& name) const
{
	if (name.IsEmpty())
		return nullptr;
	for (oC2dElementAnim const* anim : m_apAnims)
		if (anim->m_sName == name)
			return anim;
	return nullptr;
}
