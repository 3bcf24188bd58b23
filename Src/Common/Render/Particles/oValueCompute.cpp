/*
 * Describes how a value is obtained and, for colours, produces one on request from two constants
 * or a ramp. The base class stores the mode, the colour class adds its data, and ComputeColor
 * switches on that mode at each call. Both levels write their own format word through the same
 * version test, so the base part must be read completely before the derived part begins.
 */
#include "Render/Particles/oValueCompute.h"

#include "Reflection/oMetaClass.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSValueComputeMode::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oEInputMethod"));
	meta.SetLabel(oCTStrLiteral<char>("Value compute enum"));
	meta.AddEnumValue(283169421, oSValueComputeMode::Constant, oCTStrLiteral<char>("oSValueComputeMode::Constant"),
		oCTStrLiteral<char>("Constant"));
	meta.AddEnumValue(283169422, oSValueComputeMode::PickBetweenTwoConstant, oCTStrLiteral<char>("oSValueComputeMode::PickBetweenTwoConstant"),
		oCTStrLiteral<char>("Pick Between Two Constant"));
	meta.AddEnumValue(283169423, oSValueComputeMode::RandomBetweenTwoConstant,
		oCTStrLiteral<char>("oSValueComputeMode::RandomBetweenTwoConstant"), oCTStrLiteral<char>("Random Between Two Constant"));
	meta.AddEnumValue(283169424, oSValueComputeMode::RandomFromRamp, oCTStrLiteral<char>("oSValueComputeMode::RandomFromRamp"),
		oCTStrLiteral<char>("Random From Ramp"));
}
oREGISTER_ENUM(oSValueComputeMode::EType)

void oIValueCompute::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Value compute")); }
oREGISTER_CLASS(oIValueCompute)

void oCColorValueCompute::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Color input method")); }
oREGISTER_CLASS(oCColorValueCompute)

namespace
{
	// Saving always writes the word. A read expects it from file minor 14 on; taking it from a
	// file of minor 13 would consume the mode instead and shift everything after it.
	bool HasFormatWord(oISerializer& s) { return s.IsSaving() || s.GetFileVersion().m_u16Minor >= oIValueCompute::c_uFirstFormatWordFileMinor; }
} // namespace

bool oIValueCompute::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// The base's word is written as 0, and its value is not examined after a read.
	uint32_t format = 0;
	if (HasFormatWord(s) && !s.Serialize(format, nullptr))
		return false;
	// The mode is checked as a plain int, so a refused value leaves m_eMode as it was.
	int mode = m_eMode;
	if (s.IsSaving())
		return _oSaveEnumValue(s, mode, nullptr, 0, oSValueComputeMode::Count);
	if (!_oLoadEnumValue(s, mode, nullptr, 0, oSValueComputeMode::Count))
		return false;
	m_eMode = oSValueComputeMode::EType(mode);
	return true;
}

oCColorValueCompute::oCColorValueCompute(oCColor const& first, oCColor const& second) : m_oColors(first, second)
{
	m_oRamp.SetValidRange(0.f, 1.f);
	m_oRamp.SetOrInsertAt(0.f, oCColor(1.f, 1.f, 1.f, 1.f));
	m_oRamp.SetOrInsertAt(1.f, oCColor(1.f, 1.f, 1.f, 1.f));
}

oCColor oCColorValueCompute::ComputeColor() const
{
	switch (m_eMode)
	{
	case oSValueComputeMode::PickBetweenTwoConstant: return m_oColors.GetOneOrAnother();
	case oSValueComputeMode::RandomBetweenTwoConstant: return m_oColors.GetRandom();
	case oSValueComputeMode::RandomFromRamp: return m_oRamp.EvalAtRand();
	// Covers Constant.
	default: return m_oColors.m_oMin;
	}
}

bool oCColorValueCompute::Serialize(oISerializer& s)
{
	if (!oIValueCompute::Serialize(s))
		return false;
	// Starting at 0 on a read sends files without the word down the branch that rebuilds the ramp.
	uint32_t format = s.IsSaving() ? c_uFormatWithRamp : 0u;
	if (HasFormatWord(s) && !s.Serialize(format, nullptr))
		return false;
	// Colours are read into a copy and committed at the end, so a failed read leaves m_oColors
	// unchanged. The ramp has no such copy.
	oCColorInterval colors = m_oColors;
	if (!oSTSerialize<oCColorInterval>::Serialize(s, colors, nullptr))
		return false;
	if (format >= c_uFormatWithRamp)
	{
		if (!oSTSerialize<oCColorRamp>::Serialize(s, m_oRamp, nullptr))
			return false;
	}
	else if (!s.IsSaving())
	{
		// The older form had no ramp: the one of the two constants stands for it.
		m_oRamp.Clear();
		// The old keys are gone by now, so the ramp holds just the two ends and RandomFromRamp
		// samples between the two constants.
		m_oRamp.SetValidRange(0.f, 1.f);
		m_oRamp.SetOrInsertAt(0.f, colors.m_oMin);
		m_oRamp.SetOrInsertAt(1.f, colors.m_oMax);
	}
	m_oColors = colors;
	return true;
}
