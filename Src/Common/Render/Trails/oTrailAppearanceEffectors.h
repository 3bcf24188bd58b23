#pragma once
// The trail effectors that change how a ribbon looks: colour ramp, colour
// constant, alpha ramp, fade with age, size ramp and UV ramp. Each is a
// settings/runtime pair over the bases of Render/Trails/oTrailBases.h; every
// update recomputes the values from the points, so a runtime keeps no state
// per trail:
//
//     oC3dTrailEffectorSizeRampSettings& size = ...;   // a record the group owns
//     size.m_fSizeFactor = 2.f;                        // twice the width at emission
//     settings.m_oModifiers.AddSetting(size);
//
// Curves and ramps are read at a point's age ratio (0 for a newborn point, 1
// for a dead one; oCTrailPoint::ComputeAgeRatio). Trails without points are
// skipped; recycled trails are changed like fed ones. Effectors apply in the
// group's order: a later one that writes the same value wins. Main thread.

#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"
#include "Math/Geometry/oInterval.h"
#include "Render/Trails/oTrailBases.h"

// --- colour ramp ---------------------------------------------------------------------------------

class oC3dTrailEffectorColorRampSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorColorRampSettings, oI3dTrailEffectorSetting, 290416858)
public:
	// Red at 0 to transparent black at 1, valid over [0, 1].
	oC3dTrailEffectorColorRampSettings();
	oC3dTrailEffectorColorRampSettings(oC3dTrailEffectorColorRampSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// The ramp; its valid range is [0, 1] again afterwards.
	bool Serialize(oISerializer& s) override;
	oCColor ColorAtLife(float ratio) const { return m_oColorOverTime.EvalAt(ratio); }

	oCColorRamp m_oColorOverTime;
};

class oC3dTrailEffectorColorRamp : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorColorRamp, oI3dTrailEffector, 290416855)
public:
	// The head starts with the ramp at 0.
	void Init(oCTrailEmitPoint& point) override;
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
};

// --- colour constant -----------------------------------------------------------------------------

class oC3dTrailEffectorColorConstantSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorColorConstantSettings, oI3dTrailEffectorSetting, 290416897)
public:
	oC3dTrailEffectorColorConstantSettings() = default;
	oC3dTrailEffectorColorConstantSettings(oC3dTrailEffectorColorConstantSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	bool Serialize(oISerializer& s) override;

	oCColor m_oColor = oCColor(1.f, 0.f, 0.f, 1.f);
};

// Colours only the head at an emitter's start; the points keep it.
class oC3dTrailEffectorColorConstant : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorColorConstant, oI3dTrailEffector, 290416891)
public:
	// The active flag and the colour.
	void OnSettingsChanged() override;
	void Init(oCTrailEmitPoint& point) override;
	void UpdateTank(oCTrailTank&, oCTrailEffectorCtx const&) override {}

	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
};

// --- alpha ramp ----------------------------------------------------------------------------------

class oC3dTrailEffectorAlphaRampSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorAlphaRampSettings, oI3dTrailEffectorSetting, 290416874)
public:
	// A constant 1.
	oC3dTrailEffectorAlphaRampSettings();
	oC3dTrailEffectorAlphaRampSettings(oC3dTrailEffectorAlphaRampSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	bool Serialize(oISerializer& s) override;
	float GetAlphaAtLife(float ratio) const { return m_oAlphaOverTime.EvalAtLinear(ratio).m_fY; }

	oCControlPointCurve m_oAlphaOverTime;
};

class oC3dTrailEffectorAlphaRamp : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorAlphaRamp, oI3dTrailEffector, 290416871)
public:
	void Init(oCTrailEmitPoint& point) override;
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
};

// --- fade with age -------------------------------------------------------------------------------

class oC3dTrailEffectorFadeWithAgeSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorFadeWithAgeSettings, oI3dTrailEffectorSetting, 293644220)
public:
	// A straight line from (0, 0) to (1, 1) over one second.
	oC3dTrailEffectorFadeWithAgeSettings();
	oC3dTrailEffectorFadeWithAgeSettings(oC3dTrailEffectorFadeWithAgeSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// A read refuses a duration that is not a number.
	bool Serialize(oISerializer& s) override;
	// A fed trail (age ≥ 0) fades in over the duration, a let-go one (age
	// -1 - seconds since) fades out over it; a duration of 0 or below shows
	// a fed trail at once (the curve at 1) and hides a let-go one (at 0).
	float GetAlphaAtAge(float age) const;

	oCControlPointCurve m_oAlphaOverAge;
	float m_fFadeDuration = 1.f; // seconds
};

// Per trail, not per point: the trail's alpha factor.
class oC3dTrailEffectorFadeWithAge : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorFadeWithAge, oI3dTrailEffector, 293644203)
public:
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
};

// --- size ramp -----------------------------------------------------------------------------------

class oC3dTrailEffectorSizeRampSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorSizeRampSettings, oI3dTrailEffectorSetting, 290416866)
public:
	// A constant 1, factor 1.
	oC3dTrailEffectorSizeRampSettings();
	oC3dTrailEffectorSizeRampSettings(oC3dTrailEffectorSizeRampSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// A read refuses a factor that is not finite.
	bool Serialize(oISerializer& s) override;
	// Without the factor.
	float GetSizeAtLife(float ratio) const { return m_oSizeOverTime.EvalAtLinear(ratio).m_fY; }

	oCControlPointCurve m_oSizeOverTime;
	float m_fSizeFactor = 1.f;
};

// Sizes against each point's size at emission, so updates never compound.
class oC3dTrailEffectorSizeRamp : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorSizeRamp, oI3dTrailEffector, 290416862)
public:
	void Init(oCTrailEmitPoint& point) override;
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
};

// --- UV ramp -------------------------------------------------------------------------------------

class oC3dTrailEffectorUvRampSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorUvRampSettings, oI3dTrailEffectorSetting, 290416914)
public:
	// Both curves a constant 1, no random range.
	oC3dTrailEffectorUvRampSettings();
	oC3dTrailEffectorUvRampSettings(oC3dTrailEffectorUvRampSettings const&) = delete;
	oIMetaClass const* GetRuntimeClass() const override;
	// A read refuses a range that is not finite.
	bool Serialize(oISerializer& s) override;
	// (U curve, V curve) at the ratio.
	oCVec2 GetUvAtLife(float ratio) const;

	oCControlPointCurve m_oUOffsetOverTime;
	oCControlPointCurve m_oVOffsetOverTime;
	oCFloatInterval m_oRandomRange = oCFloatInterval(0.f, 0.f);
	bool m_bRandom = false; // random: two draws per point and update, U then V
};

// Without randomness U takes the curve plus the range's minimum and V the
// curve plus its maximum.
class oC3dTrailEffectorUvRamp : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectorUvRamp, oI3dTrailEffector, 290416910)
public:
	void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) override;
};
