#pragma once
// What the composite-effect tests share: descriptions built in code (particle
// effects of one point emitter, control, event and stick-time blocks), a
// subscriber that counts stopped signals, and particle counts.

#include <gtest/gtest.h>

#include "Cinematic/oTimeControlBlocs.h"
#include "Game/Vfx/oParticleObjects.h"
#include "Game/Vfx/oScheduledVfx.h"
#include "Game/Vfx/oVfxCineBlocs.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Render/Particles/oVisualEffectParticle.h"
#include "Support/TestSerialization.h"

constexpr float c_fVfxTestFrame = 1.f / 60.f;

// A particle effect of one point emitter: rate per second, particles living
// life seconds, seeded so runs repeat.
inline oCVisualEffectParticleSetting& oVfxTestAddParticle(oCScheduledVfxSettings& s, char const* name, float rate = 60.f, float life = 0.25f)
{
	oCVisualEffectParticleSetting& p = oTestNewRecord<oCVisualEffectParticleSetting>();
	p.m_sName = name;
	oC3dParticleEmitterSettings& e = oTestNewRecord<oC3dParticleEmitterSettings>();
	e.m_eShape = oSShapeType::Point;
	e.m_fRate = rate;
	e.m_oLife = oCFloatInterval(life, life);
	p.m_oEffectSetting.m_oEmitters.AddSetting(e);
	p.m_oEffectSetting.m_uRandomSeed = 7;
	s.m_oSetting.AddSetting(p);
	return p;
}

inline oCVfxControlCineBloc& oVfxTestAddControl(oCScheduledVfxSettings& s, char const* vfx, float start, float duration)
{
	oCVfxControlCineBloc& b = oTestNewRecord<oCVfxControlCineBloc>();
	b.m_sVfxName = vfx;
	b.SetStartTime(start);
	b.SetDuration(duration);
	s.m_oCine.AddBloc(b);
	return b;
}

template <class T>
T& oVfxTestAddInstant(oCScheduledVfxSettings& s, char const* name, float start)
{
	T& b = oTestNewRecord<T>();
	b.SetBlocName(oCTStr<char>(name));
	b.SetStartTime(start);
	s.m_oCine.AddBloc(b);
	return b;
}

// The particles alive in the i-th runtime of an effect, when it is a particle kind.
inline unsigned oVfxTestParticles(oCScheduledVfx& vfx, unsigned i = 0)
{
	oCVisualEffectParticle* p = dynamic_cast<oCVisualEffectParticle*>(vfx.GrabPool().GetRuntime(i));
	return p ? p->GetEffect().GetHolder().GetTank().GetParticleCount() : 0u;
}

struct oSVfxStopCounter
{
	unsigned m_uStops = 0;
	void OnStopped(oCScheduledVfx&) { ++m_uStops; }
	void Watch(oCScheduledVfx& vfx) { vfx.m_oStoppedSignal.Add(this, &oSVfxStopCounter::OnStopped); }
};

// A placed object carrying a particle component "Burst", saved with it: the
// library has no such object (entities carry the component), the stored
// level of the tests does.
class oCTestParticleCptGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCTestParticleCptGo, oCPosRotGo, 0x7E57F001)
public:
	oCTestParticleCptGo() : m_rCpt(*oNew<oCGoCptParticleEffect>()) { _AddOwnedComponent(m_rCpt, oCTStrLiteral<char>("Burst")); }
	bool Serialize(oISerializer& s) override { return oCPosRotGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_rCpt), nullptr); }
	void GetWorldOBox(oCOBox3&) const override {}
	oCGoCptParticleEffect& m_rCpt; // owned by the object
};
