#pragma once
// Value computes: a small stored description of how a value is obtained
// each time one is needed (a constant, one of two constants picked at
// random, a random value between two constants, a random sample of a ramp).
// oCColorValueCompute gives emitters the colour of new particles:
//
//     oCColorValueCompute colour(oColors::Red, oColors::Blue);
//     colour.m_eMode = oSValueComputeMode::RandomBetweenTwoConstant;
//     oCColor const c = colour.ComputeColor(); // red to blue, channel by channel
//
// Every random choice comes from the C library generator (rand()), not the
// particle generators: a seeded effect does not fix its colours.

#include "Kernel/Numbers/oColor.h"
#include "Math/Curves/oRamp.h"
#include "Math/Geometry/oInterval.h"
#include "Reflection/oMetaEnum.h"
#include "Serialization/oSerializer.h"

struct oSValueComputeMode
{
	enum EType : int
	{
		Constant = 0,                 // "Constant": the first constant
		PickBetweenTwoConstant = 1,   // "Pick Between Two Constant"
		RandomBetweenTwoConstant = 2, // "Random Between Two Constant"
		RandomFromRamp = 3,           // "Random From Ramp"
		Count = 4
	};
};
oDECLARE_ENUM(oSValueComputeMode::EType, 283169420)

class oIValueCompute : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIValueCompute, oISerializable, 283169428)
	oREFLECTED_ABSTRACT
public:
	// Object files before this format minor version store no format word.
	static constexpr unsigned c_uFirstFormatWordFileMinor = 14;

	// A format word (0) from format minor 14 on, then the mode; a stored mode
	// outside the four fails the read.
	bool Serialize(oISerializer& s) override;

	oSValueComputeMode::EType m_eMode = oSValueComputeMode::Constant;

protected:
	oIValueCompute() = default;
	oIValueCompute(oIValueCompute const&) = default;
	oIValueCompute& operator=(oIValueCompute const&) = default;
};

class oCColorValueCompute : public oIValueCompute
{
	oREFLECTED_VIRTUAL_CLASS(oCColorValueCompute, oIValueCompute, 283161140)
public:
	static constexpr uint32_t c_uFormatWithRamp = 2;

	// Transparent black and opaque white, no ramp key.
	oCColorValueCompute() = default;
	// The two constants, and a white ramp over [0, 1].
	oCColorValueCompute(oCColor const& first, oCColor const& second);

	// By mode: 1 one of the two (the first when rand() is odd), 2 each
	// channel between the two, 3 the ramp at a random place, else the first.
	oCColor ComputeColor() const;

	// The base, a format word (2; absent before format minor 14, where it
	// reads as 0), the constants, the ramp from format 2 on; an older form
	// rebuilds the ramp from the two constants at 0 and 1.
	bool Serialize(oISerializer& s) override;

	oCColorInterval m_oColors;
	oCColorRamp m_oRamp;
};
