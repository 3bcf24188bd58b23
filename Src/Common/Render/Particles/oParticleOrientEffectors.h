#pragma once
// The orientation and rotation effectors. The first three write a
// particle's axes (m_v3Up, m_v3At), which the billboard renderer uses by its
// orientation type; the self rotation turns the billboard's roll.
// - forced orientation: one quaternion's up and at axes through the emit
//   matrix (not normalised: a scaled matrix gives scaled axes), to every
//   particle or only to those in their first update;
// - random orientation: Euler angles drawn per particle from the effector's
//   generator (three draws, x then y then z), at = the rotated -X axis;
// - speed orientation: at along the velocity, and unless the size is
//   static the size factor stretched by the speed: (s * ratio, width);
// - self rotation: roll += speed * dt, own spin speed += acceleration * dt.
// A particle is in its first update while its remaining life still equals
// its total life (the tank ages particles after the effectors).

#include "Math/Vectors/oQuaternion.h"
#include "Render/Particles/oParticleBases.h"

class oC3dParticleEffectorForceOrientSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorForceOrientSettings, oI3dParticleEffectorSetting, 136803776)
public:
	static constexpr unsigned c_uMinor = 3;
	// The editor id of the "Orientation" property.
	static constexpr unsigned c_uOrientationPropertyId = 136803777;

	oC3dParticleEffectorForceOrientSettings() = default;
	oC3dParticleEffectorForceOrientSettings(oC3dParticleEffectorForceOrientSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the quaternion; minor 1 holds a bool (dropped); the
	// start-only flag from minor 3. A read refuses a quaternion that is not a number.
	bool Serialize(oISerializer& s) override;
	oCQuaternion GetOrientation() const { return m_qOrientation; }
	void UiSetOrientation(oCQuaternion const& q) { m_qOrientation = q; }

	oCQuaternion m_qOrientation; // in the emit matrix's space
	bool m_bOnStartOnly = false;
};

class oC3dParticleEffectorForceOrient : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorForceOrient, oI3dParticleEffector, 136803775)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorRandomOrientSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorRandomOrientSettings, oI3dParticleEffectorSetting, 198072455)
public:
	static constexpr unsigned c_uMinor = 1;

	oC3dParticleEffectorRandomOrientSettings() = default;
	oC3dParticleEffectorRandomOrientSettings(oC3dParticleEffectorRandomOrientSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the two bounds, the flag from minor 1 (a read refuses
	// bounds that are not numbers).
	bool Serialize(oISerializer& s) override;

	oCVec3 m_v3AngleMin = oCVec3(0.f, 0.f, 0.f); // radians
	oCVec3 m_v3AngleMax = oCVec3(0.f, 0.f, 0.f); // a bound below its lower bound counts as the lower bound
	bool m_bOnStartOnly = true;
};

class oC3dParticleEffectorRandomOrient : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorRandomOrient, oI3dParticleEffector, 198072454)
public:
	void OnSettingsChanged() override { oI3dParticleEffector::OnSettingsChanged(); }
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorOrientWithSpeedSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorOrientWithSpeedSettings, oI3dParticleEffectorSetting, 101923403)
public:
	static constexpr unsigned c_uMinor = 1;
	// The editor id of m_bStaticSize.
	static constexpr unsigned c_uStaticSizeAttributeId = 239194044;

	oC3dParticleEffectorOrientWithSpeedSettings() = default;
	oC3dParticleEffectorOrientWithSpeedSettings(oC3dParticleEffectorOrientWithSpeedSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the ratio and the width, the static flag from minor 1.
	bool Serialize(oISerializer& s) override;

	float m_fSpeedRatio = 1.f; // stretch per unit of speed; 0 or less: the effector does nothing
	float m_fWidth = 0.1f;     // height factor of stretched particles
	bool m_bStaticSize = false;
};

class oC3dParticleEffectorOrientWithSpeed : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorOrientWithSpeed, oI3dParticleEffector, 101923401)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};

class oC3dParticleEffectorSelfRotateSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorSelfRotateSettings, oI3dParticleEffectorSetting, 79640394)
public:
	oC3dParticleEffectorSelfRotateSettings() = default;
	oC3dParticleEffectorSelfRotateSettings(oC3dParticleEffectorSelfRotateSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the speed, the acceleration.
	bool Serialize(oISerializer& s) override;
	float GetSpeed() const { return m_fSpeed; }
	float GetAcceleration() const { return m_fAcceleration; }
	void UiSetSpeed(float speed) { m_fSpeed = speed; }
	void UiSetAcceleration(float acceleration) { m_fAcceleration = acceleration; }

	float m_fSpeed = 3.1415927f; // radians per second added to the roll
	float m_fAcceleration = 0.f; // radians per second squared added to the own spin
};

class oC3dParticleEffectorSelfRotate : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorSelfRotate, oI3dParticleEffector, 79640254)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
};
