/*
 * Sets the axes and the roll of living particles, and for the speed orientation their size factor
 * too. Each settings class reads and writes its values in Serialize and names its effector through
 * GetRuntimeClass; UpdateTank casts GetSettings() back to that settings type without a check, so
 * the two classes must stay paired. The first three effectors all assign m_v3At, so the last one
 * to run on a particle decides it, whereas the self rotation adds to what is there.
 */
#include "Render/Particles/oParticleOrientEffectors.h"

#include <cmath>

#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Exact float equality works because nothing has been subtracted from the life yet. An
	// effector that changes m_fLife or m_fTotalLife earlier in the same update makes this false
	// for a new particle.
	bool InFirstUpdate(oCParticleTankSprite const& p) { return p.m_fLife == p.m_fTotalLife; }
} // namespace

// --- forced orientation --------------------------------------------------------------------------

void oC3dParticleEffectorForceOrientSettings::StaticConstructor(oCMetaClass& meta)
{
	// The same c_uMinor goes to oParticleEffectorMinor in Serialize, so a change to the stored
	// fields needs a higher minor here and a branch there that still reads the older layouts.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Force orientation"));
	oREGISTER_PROPERTY(meta, oC3dParticleEffectorForceOrientSettings, GetOrientation, UiSetOrientation, c_uOrientationPropertyId)
	->SetLabel(oCTStrLiteral<char>("Orientation"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorForceOrientSettings, m_bOnStartOnly, 101923546);
}
oREGISTER_CLASS(oC3dParticleEffectorForceOrientSettings)

void oC3dParticleEffectorForceOrient::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorForceOrient)

oIMetaClass const* oC3dParticleEffectorForceOrientSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorForceOrient>::MetaClass();
}

bool oC3dParticleEffectorForceOrientSettings::Serialize(oISerializer& s)
{
	// The steps sit in a lambda so that each early return, good or bad, still passes through
	// oParticleEffectorLoaded below.
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!oSTSerialize<oCQuaternion>::Serialize(s, m_qOrientation, nullptr))
			return false;
		if (!s.IsSaving() && !(std::isfinite(m_qOrientation.m_fX) && std::isfinite(m_qOrientation.m_fY) &&
								 std::isfinite(m_qOrientation.m_fZ) && std::isfinite(m_qOrientation.m_fW)))
			return false;
		// The unused bool is still read, because it takes up space in the stream and whatever is
		// stored next would otherwise be read from the wrong place.
		if (minor == 1)
		{
			bool dropped = false;
			if (!s.Serialize(dropped, nullptr))
				return false;
		}
		// Minors 0 to 2 carry no flag, so m_bOnStartOnly keeps the value it had before the call,
		// false on a fresh object.
		if (minor <= 2)
			return true;
		return s.Serialize(m_bOnStartOnly, nullptr);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorForceOrient::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	oC3dParticleEffectorForceOrientSettings const& settings = *static_cast<oC3dParticleEffectorForceOrientSettings const*>(GetSettings());
	oCMatrix4 const& m = oParticleEmitMatrix(context);
	// Both axes are the same for the whole tank, so they are worked out once before the loop. When
	// m_bOnStartOnly is off, particles follow a changing emit matrix at each update; when it is
	// on, they keep the axes from their first update.
	oCVec3 const up = m.TransformVector(settings.m_qOrientation.ComputeUp());
	oCVec3 const at = m.TransformVector(settings.m_qOrientation.ComputeAt());
	bool const startOnly = settings.m_bOnStartOnly;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		if (startOnly && !InFirstUpdate(p))
			return;
		p.m_v3At = at;
		p.m_v3Up = up;
	});
}

// --- random orientation --------------------------------------------------------------------------

void oC3dParticleEffectorRandomOrientSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Random orientation"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorRandomOrientSettings, m_v3AngleMin, 198072564)
	->SetUnit(oCUnit::Rad);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorRandomOrientSettings, m_v3AngleMax, 198072565)
	->SetUnit(oCUnit::Rad);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorRandomOrientSettings, m_bOnStartOnly, 198072566);
}
oREGISTER_CLASS(oC3dParticleEffectorRandomOrientSettings)

void oC3dParticleEffectorRandomOrient::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorRandomOrient)

oIMetaClass const* oC3dParticleEffectorRandomOrientSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorRandomOrient>::MetaClass();
}

bool oC3dParticleEffectorRandomOrientSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!oSTSerialize<oCVec3>::Serialize(s, m_v3AngleMin, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3AngleMax, nullptr))
			return false;
		if (!s.IsSaving() && !(oParticleIsFinite(m_v3AngleMin) && oParticleIsFinite(m_v3AngleMax)))
			return false;
		// Data of minor 0 ends after the two bounds, and the flag then stays as it was, true on a
		// fresh object.
		return minor == 0 || s.Serialize(m_bOnStartOnly, nullptr);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorRandomOrient::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	oC3dParticleEffectorRandomOrientSettings const& settings = *static_cast<oC3dParticleEffectorRandomOrientSettings const*>(GetSettings());
	oCVec3 const lo = settings.m_v3AngleMin;
	// Raising each upper bound to its lower one keeps the ranges given to GetFloat from being
	// reversed. A minimum of 1 with a maximum of 0.5 becomes the range 1 to 1.
	oCVec3 const hi(std::max(settings.m_v3AngleMax.m_fX, lo.m_fX), std::max(settings.m_v3AngleMax.m_fY, lo.m_fY),
		std::max(settings.m_v3AngleMax.m_fZ, lo.m_fZ));
	bool const startOnly = settings.m_bOnStartOnly;
	oCRandom& random = GetRandom();
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		// Skipped particles draw nothing, so with the flag on the generator advances only for new
		// particles. With it off, each living particle gets a fresh orientation at every update.
		if (startOnly && !InFirstUpdate(p))
			return;
		// Separate statements fix the order of the draws. Written as constructor arguments they
		// could be evaluated in any order, and the same seed could then give different angles on
		// another compiler.
		float const x = random.GetFloat(lo.m_fX, hi.m_fX);
		float const y = random.GetFloat(lo.m_fY, hi.m_fY);
		float const z = random.GetFloat(lo.m_fZ, hi.m_fZ);
		oCQuaternion q;
		q.SetFromEuler(oCVec3(x, y, z));
		// The at axis is taken from the negated right axis, not from ComputeAt as in the forced
		// orientation, so the same quaternion points particles differently in the two effectors.
		p.m_v3At = -q.ComputeRight();
		p.m_v3Up = q.ComputeUp();
	});
}

// --- speed orientation ---------------------------------------------------------------------------

void oC3dParticleEffectorOrientWithSpeedSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Orient with speed"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorOrientWithSpeedSettings, m_fSpeedRatio, 239194042);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorOrientWithSpeedSettings, m_fWidth, 239194043);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorOrientWithSpeedSettings, m_bStaticSize, c_uStaticSizeAttributeId);
}
oREGISTER_CLASS(oC3dParticleEffectorOrientWithSpeedSettings)

void oC3dParticleEffectorOrientWithSpeed::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorOrientWithSpeed)

oIMetaClass const* oC3dParticleEffectorOrientWithSpeedSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorOrientWithSpeed>::MetaClass();
}

bool oC3dParticleEffectorOrientWithSpeedSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!s.Serialize(m_fSpeedRatio, nullptr) || !s.Serialize(m_fWidth, nullptr))
			return false;
		if (!s.IsSaving() && !(std::isfinite(m_fSpeedRatio) && std::isfinite(m_fWidth)))
			return false;
		return minor == 0 || s.Serialize(m_bStaticSize, nullptr);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorOrientWithSpeed::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	oC3dParticleEffectorOrientWithSpeedSettings const& settings =
		*static_cast<oC3dParticleEffectorOrientWithSpeedSettings const*>(GetSettings());
	float const ratio = settings.m_fSpeedRatio, width = settings.m_fWidth;
	// The negated test also catches a NaN ratio. Leaving here skips the at axis as well as the
	// stretch, even when the size is static.
	if (!(ratio > 0.f))
		return;
	bool const stretch = !settings.m_bStaticSize;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		float s = std::sqrt(p.m_v3Speed.Dot(p.m_v3Speed));
		// Below this speed the direction is unreliable and the division could blow up, so the
		// particle keeps its previous at axis. Setting s to 0 then makes a stretched particle's X
		// factor 0, so it has no length while at rest.
		if (s > 3e-6f)
			p.m_v3At = p.m_v3Speed * (1.f / s);
		else
			s = 0.f;
		if (stretch)
		{
			// For a velocity of (3, 0, 4), s is 5 and at is (0.6, 0, 0.8); a ratio of 0.5 and a
			// width of 0.1 multiply the size factor by (2.5, 0.1). Multiplying keeps the scaling
			// of effectors that ran earlier.
			p.m_v2SizeFactor.m_fX *= s * ratio;
			p.m_v2SizeFactor.m_fY *= width;
		}
	});
}

// --- self rotation -------------------------------------------------------------------------------

void oC3dParticleEffectorSelfRotateSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Self rotation"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-selfrot.png"));
	oIMetaProperty* speed = oREGISTER_PROPERTY(meta, oC3dParticleEffectorSelfRotateSettings, GetSpeed, UiSetSpeed, 79640532);
	speed->SetLabel(oCTStrLiteral<char>("Speed"));
	speed->SetUnit(oCUnit::Rad_S);
	oIMetaProperty* acceleration =
		oREGISTER_PROPERTY(meta, oC3dParticleEffectorSelfRotateSettings, GetAcceleration, UiSetAcceleration, 79640686);
	acceleration->SetLabel(oCTStrLiteral<char>("Acceleration"));
	acceleration->SetUnit(oCUnit::Rad_S2);
}
oREGISTER_CLASS(oC3dParticleEffectorSelfRotateSettings)

void oC3dParticleEffectorSelfRotate::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorSelfRotate)

oIMetaClass const* oC3dParticleEffectorSelfRotateSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorSelfRotate>::MetaClass();
}

bool oC3dParticleEffectorSelfRotateSettings::Serialize(oISerializer& s)
{
	bool ok = oI3dParticleEffectorSetting::Serialize(s) && s.Serialize(m_fSpeed, nullptr) && s.Serialize(m_fAcceleration, nullptr);
	// Values are tested only on a read; a save writes whatever the members hold.
	if (ok && !s.IsSaving() && !(std::isfinite(m_fSpeed) && std::isfinite(m_fAcceleration)))
		ok = false;
	return oParticleEffectorLoaded(s, *this, ok);
}

void oC3dParticleEffectorSelfRotate::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	oC3dParticleEffectorSelfRotateSettings const& settings = *static_cast<oC3dParticleEffectorSelfRotateSettings const*>(GetSettings());
	float const dt = context.m_oTime.m_fDelta;
	// The acceleration feeds the particle's own m_fRotSpeed and leaves m_fSpeed alone, so turn
	// depends only on the time step. At the default speed, a step of 1/60 s turns the roll by
	// about 0.052 radians, or 3 degrees.
	float const turn = settings.m_fSpeed * dt, spin = settings.m_fAcceleration * dt;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		p.m_fRot += turn;
		p.m_fRotSpeed += spin;
	});
}
