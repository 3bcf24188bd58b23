/*
 * Lowers particle alpha in two ways, by spent life and by distance to the game's camera. Each
 * settings class holds what is stored and names its effector through GetRuntimeClass; the
 * effector's UpdateTank then walks the living particles and writes m_oColor.m_fA. The life fade
 * assigns alpha while the camera fade multiplies it, so running the camera fade first would lose
 * its result.
 */
#include "Render/Particles/oParticleFadeEffectors.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Basis/oGameScene.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Serialization/oValueTypeSerialize.h"

// --- life fade -----------------------------------------------------------------------------------

void oC3dParticleEffectorFadeWithLifeSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Fade with life"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-fadelife.png"));
}
oREGISTER_CLASS(oC3dParticleEffectorFadeWithLifeSettings)

void oC3dParticleEffectorFadeWithLife::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorFadeWithLife)

oIMetaClass const* oC3dParticleEffectorFadeWithLifeSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorFadeWithLife>::MetaClass();
}

bool oC3dParticleEffectorFadeWithLifeSettings::Serialize(oISerializer& s)
{
	return oParticleEffectorLoaded(s, *this, oI3dParticleEffectorSetting::Serialize(s));
}

void oC3dParticleEffectorFadeWithLife::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	// The fraction is the share of life already spent: with 1 s left of 4 s it is 0.75, so alpha
	// becomes 0.25.
	oTForEachLivingParticle(tank, [](oCParticleTankSprite& p) { p.m_oColor.m_fA = 1.f - oParticleLifeFraction(p); });
}

// --- near-camera fade ----------------------------------------------------------------------------

void oC3dParticleEffectorFadeNearCamSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Fade Near Cam"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorFadeNearCamSettings, m_oFadeInterval, 202770354)
	->SetUnit(oCUnit::M);
}
oREGISTER_CLASS(oC3dParticleEffectorFadeNearCamSettings)

void oC3dParticleEffectorFadeNearCam::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorFadeNearCam)

oIMetaClass const* oC3dParticleEffectorFadeNearCamSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorFadeNearCam>::MetaClass();
}

bool oC3dParticleEffectorFadeNearCamSettings::Serialize(oISerializer& s)
{
	bool ok = oI3dParticleEffectorSetting::Serialize(s) && oSTSerialize<oCFloatInterval>::Serialize(s, m_oFadeInterval, nullptr);
	// Only a read is checked. A NaN or infinite bound puts the 1 to 3 m interval back, so the
	// member holds usable numbers even though the load still counts as failed.
	if (ok && !s.IsSaving() && !(std::isfinite(m_oFadeInterval.m_fMin) && std::isfinite(m_oFadeInterval.m_fMax)))
	{
		m_oFadeInterval = oCFloatInterval(1.f, 3.f);
		ok = false;
	}
	return oParticleEffectorLoaded(s, *this, ok);
}

void oC3dParticleEffectorFadeNearCam::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	if (!context.m_pContextScene)
		return;
	oCCamera const* camera = context.m_pContextScene->GetGameCamera();
	if (!camera)
		return;
	// A missing node or emit matrix counts as identity, so its step leaves the camera position
	// unchanged.
	oCMatrix4 const& world = context.m_pNode ? context.m_pNode->GetWorldTransform() : oCMatrix4::Identity;
	oCMatrix4 m;
	m.Mul(context.m_pEmitMatrix ? *context.m_pEmitMatrix : oCMatrix4::Identity, world);
	oCVec3 const eye = m.OrthoInvTransformPoint(camera->GetPosition());
	oCFloatInterval const& band = static_cast<oC3dParticleEffectorFadeNearCamSettings const*>(GetSettings())->m_oFadeInterval;
	float const n = band.m_fMin, f = band.m_fMax;
	float const n2 = n * n, f2 = f * f;
	// With bounds of 0 or more, an empty or reversed band never reaches the ramp below, and the 0
	// avoids dividing by zero here.
	float const inv = f > n ? 1.f / (f - n) : 0.f;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		oCVec3 const d = p.m_v3Pos - eye;
		float const d2 = d.Dot(d);
		if (d2 >= f2)
			return;
		// For a band of 1 to 3 m, a particle at 2 m has d2 = 4, between 1 and 9, and its alpha is
		// multiplied by (2 - 1) * 0.5 = 0.5.
		if (d2 < n2)
			p.m_oColor.m_fA = 0.f;
		else
			p.m_oColor.m_fA *= (std::sqrt(d2) - n) * inv;
	});
}
