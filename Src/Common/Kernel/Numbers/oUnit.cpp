/*
 * Builds the table of physical dimensions and their units as static objects and chooses default
 * display units. Each unit adds itself to its dimension while it is constructed, so definition
 * order decides which one is the base, and the scales and offsets are relative to that one. The
 * defaults come later, from a start-up hook; until it runs, a dimension answers its first unit.
 * oCUnitConvert reads the default once, when it is set, and from then on only holds pointers to
 * its units.
 */
#include "Kernel/Numbers/oUnit.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

oCUnitDimension::oCUnitDimension(oCTStr<char> const& name) : m_sName(name), m_pDefaultDisplay(nullptr) {}

// The unit list detaches units that outlive their dimension.
oCUnitDimension::~oCUnitDimension() {}

// Appending keeps the earliest unit in front, where GetBaseUnit looks for it.
void oCUnitDimension::AddUnit(oCUnit* unit)
{
	unit->m_pDimension = this;
	m_oUnits.InsertLast(unit);
}

void oCUnitDimension::RemoveUnit(oCUnit* unit)
{
	// Makes a second removal, or the removal of another dimension's unit, a no-op.
	if (!m_oUnits.Contains(unit)) return;
	m_oUnits.Remove(unit);
	// The unit may be in the middle of its destructor, so the default must not keep pointing at
	// it; with null, GetDefaultDisplay falls back to the first unit left.
	if (m_pDefaultDisplay == unit) m_pDefaultDisplay = nullptr;
}

// The walk goes from newest to oldest, so of two dimensions with the same name the one constructed
// last is found. The name is the text given at construction: "Angular speed", not AngleSpeed.
oCUnitDimension* oCUnitDimension::Find(oCTStr<char> const& name)
{
	for (oCUnitDimension* p = GetFirst(); p; p = p->GetNext())
		if (p->m_sName.Equals(name)) return p;
	return nullptr;
}

// The scale must not be 0, because ToBase and Convert divide by it.
oCUnit::oCUnit(oCUnitDimension& dimension, oCTStr<char> const& symbol, oCTStr<char> const& label, float scale,
	float offset)
	: m_sSymbol(symbol),
	  m_sLabel(label.IsEmpty() ? symbol : label), m_pDimension(&dimension), m_fScale(scale), m_fOffset(offset)
{
	dimension.AddUnit(this);
}

oCUnit::~oCUnit()
{
	// A unit that outlived its dimension is already detached and its m_pDimension dangles, so
	// membership is tested before the pointer is used. The static units below go before their
	// dimensions, since statics are destroyed in reverse order of construction.
	if (IsInList()) m_pDimension->RemoveUnit(this);
}

void oCUnitConvert::Set(oCUnit const& unit)
{
	m_pCompute = &unit;
	oCUnit const* pDisplay = unit.GetDimension()->GetDefaultDisplay();
	// On a fresh object after start-up, Set(M_S) picks KM_H for display, so 10 is shown as 36.
	// Set(KM_H) finds itself as the default and leaves the display null, so values pass through
	// unconverted.
	if (pDisplay != &unit) m_pDisplay = pDisplay;
}

oCTStr<char> oCUnitConvert::GetLabel() const
{
	if (m_pDisplay) return m_pDisplay->GetLabel();
	if (m_pCompute) return m_pCompute->GetLabel();
	return oCTStr<char>();
}

oCTStr<char> oCUnitConvert::GetSymbol() const
{
	if (m_pDisplay) return m_pDisplay->GetSymbol();
	if (m_pCompute) return m_pCompute->GetSymbol();
	return oCTStr<char>();
}

// Dimensions and their units, in this order: construction within one file
// follows the definitions, and each dimension exists before its units.
#define oUNIT_TEXT(s) oCTStrLiteral<char>(s)
oCUnitDimension oCUnitDimension::Duration(oUNIT_TEXT("Duration"));
oCUnit oCUnit::S(oCUnitDimension::Duration, oUNIT_TEXT("s"), oUNIT_TEXT("seconds"), 1.0f, 0.0f);
// 2 s become 2 * 1000 + 0 = 2000 ms, and ToBase gives (2000 - 0) / 1000 = 2 again.
oCUnit oCUnit::MS(oCUnitDimension::Duration, oUNIT_TEXT("ms"), oUNIT_TEXT("milli-seconds"), 1000.0f, 0.0f);
oCUnitDimension oCUnitDimension::Distance(oUNIT_TEXT("Distance"));
oCUnit oCUnit::M(oCUnitDimension::Distance, oUNIT_TEXT("m"), oUNIT_TEXT("meters"), 1.0f, 0.0f);
oCUnit oCUnit::KM(oCUnitDimension::Distance, oUNIT_TEXT("km"), oUNIT_TEXT("kilometers"), 0.001f, 0.0f);
// Convert needs no detour through metres: 250000 cm in KM is 250000 * 0.001 / 100 = 2.5.
oCUnit oCUnit::CM(oCUnitDimension::Distance, oUNIT_TEXT("cm"), oUNIT_TEXT("centimeters"), 100.0f, 0.0f);
oCUnitDimension oCUnitDimension::Speed(oUNIT_TEXT("Speed"));
oCUnit oCUnit::M_S(oCUnitDimension::Speed, oUNIT_TEXT("m/s"), oUNIT_TEXT("meters per second"), 1.0f, 0.0f);
oCUnit oCUnit::KM_H(oCUnitDimension::Speed, oUNIT_TEXT("km/h"), oUNIT_TEXT("kilometers per hour"), 3.6f, 0.0f);
oCUnitDimension oCUnitDimension::Acceleration(oUNIT_TEXT("Acceleration"));
oCUnit oCUnit::M_S2(oCUnitDimension::Acceleration, oUNIT_TEXT("m/s2"), oUNIT_TEXT("meters per square seconds"), 1.0f, 0.0f);
// The scale is 1 / 9.81, so 9.81 m/s2 is shown as about 1 g.
oCUnit oCUnit::G(oCUnitDimension::Acceleration, oUNIT_TEXT("g"), oUNIT_TEXT("earth gravity units"), 0.101936795f, 0.0f);
oCUnit oCUnit::KM_HS(oCUnitDimension::Acceleration, oUNIT_TEXT("km/h/s"), oUNIT_TEXT("kilometers per hour per second"), 3.6f, 0.0f);
oCUnitDimension oCUnitDimension::Angle(oUNIT_TEXT("Angle"));
oCUnit oCUnit::Rad(oCUnitDimension::Angle, oUNIT_TEXT("rad"), oUNIT_TEXT("radians"), 1.0f, 0.0f);
oCUnit oCUnit::Deg(oCUnitDimension::Angle, oUNIT_TEXT("deg"), oUNIT_TEXT("degrees"), 57.29578f, 0.0f);
oCUnitDimension oCUnitDimension::AngleSpeed(oUNIT_TEXT("Angular speed"));
oCUnit oCUnit::Rad_S(oCUnitDimension::AngleSpeed, oUNIT_TEXT("rad/s"), oUNIT_TEXT("radians per second"), 1.0f, 0.0f);
oCUnit oCUnit::Deg_S(oCUnitDimension::AngleSpeed, oUNIT_TEXT("deg/s"), oUNIT_TEXT("degrees per second"), 57.29578f, 0.0f);
oCUnit oCUnit::R_S(oCUnitDimension::AngleSpeed, oUNIT_TEXT("r/s"), oUNIT_TEXT("rotations per second"), 0.15915494f, 0.0f);
// The scale is 60 / 2pi: 6.2831855 rad/s is one rotation per second, or 60 per minute.
oCUnit oCUnit::R_M(oCUnitDimension::AngleSpeed, oUNIT_TEXT("r/m"), oUNIT_TEXT("rotations per minute"), 9.549296f, 0.0f);
oCUnitDimension oCUnitDimension::AngleAcceleration(oUNIT_TEXT("Angular acceleration"));
oCUnit oCUnit::Rad_S2(oCUnitDimension::AngleAcceleration, oUNIT_TEXT("rad/s2"), oUNIT_TEXT("rotation per square seconds"), 1.0f, 0.0f);
oCUnit oCUnit::Deg_S2(oCUnitDimension::AngleAcceleration, oUNIT_TEXT("deg/s2"), oUNIT_TEXT("degree per square seconds"), 57.29578f, 0.0f);
oCUnit oCUnit::R_S2(oCUnitDimension::AngleAcceleration, oUNIT_TEXT("r/s2"), oUNIT_TEXT("rotation per square seconds"), 0.15915494f, 0.0f);
// The minute is squared, so the scale is 3600 / 2pi and 1 r/s2 equals 3600 r/m2.
oCUnit oCUnit::R_M2(oCUnitDimension::AngleAcceleration, oUNIT_TEXT("r/m2"), oUNIT_TEXT("rotation per square minutes"), 572.95776f, 0.0f);
oCUnitDimension oCUnitDimension::Frequency(oUNIT_TEXT("Frequency"));
oCUnit oCUnit::_S(oCUnitDimension::Frequency, oUNIT_TEXT("/s"), oUNIT_TEXT("per second"), 1.0f, 0.0f);
oCUnit oCUnit::FPS(oCUnitDimension::Frequency, oUNIT_TEXT("fps"), oUNIT_TEXT("frames per second"), 1.0f, 0.0f);
// All three frequency units have scale 1, so converting between them changes the text and not the
// number; Match still answers 1 for them, not 0.
oCUnit oCUnit::Hz(oCUnitDimension::Frequency, oUNIT_TEXT("Hz"), oUNIT_TEXT("Hertz"), 1.0f, 0.0f);
oCUnitDimension g_oUnitRatio(oUNIT_TEXT("Ratio"));
oCUnit oCUnit::Ratio(g_oUnitRatio, oUNIT_TEXT("x"), oUNIT_TEXT("ratio"), 1.0f, 0.0f);
oCUnit oCUnit::Percent(g_oUnitRatio, oUNIT_TEXT("%"), oUNIT_TEXT("percents"), 100.0f, 0.0f);
oCUnitDimension oCUnitDimension::RatioSpeed(oUNIT_TEXT("Ratio speed"));
oCUnit oCUnit::Ratio_S(oCUnitDimension::RatioSpeed, oUNIT_TEXT("x/s"), oUNIT_TEXT("ratio per second"), 1.0f, 0.0f);
oCUnit oCUnit::Percent_S(oCUnitDimension::RatioSpeed, oUNIT_TEXT("%/s"), oUNIT_TEXT("percents per second"), 100.0f, 0.0f);
oCUnitDimension g_oUnitSize(oUNIT_TEXT("Memory size"));
oCUnit oCUnit::B(g_oUnitSize, oUNIT_TEXT("B"), oUNIT_TEXT("byte"), 1.0f, 0.0f);
oCUnit oCUnit::Kb(g_oUnitSize, oUNIT_TEXT("KB"), oUNIT_TEXT("Kilobyte"), 1.0f / 1024.0f, 0.0f);
oCUnit oCUnit::Mb(g_oUnitSize, oUNIT_TEXT("MB"), oUNIT_TEXT("Megabyte"), 1.0f / 1048576.0f, 0.0f);
oCUnitDimension oCUnitDimension::Weight(oUNIT_TEXT("Weight"));
oCUnit oCUnit::Kg(oCUnitDimension::Weight, oUNIT_TEXT("kg"), oUNIT_TEXT("Kilogram"), 1.0f, 0.0f);
oCUnitDimension oCUnitDimension::Pixels(oUNIT_TEXT("Pixels"));
oCUnit oCUnit::Pixels(oCUnitDimension::Pixels, oUNIT_TEXT("px"), oUNIT_TEXT("pixels"), 1.0f, 0.0f);
oCUnitDimension oCUnitDimension::Samples(oUNIT_TEXT("Samples"));
oCUnit oCUnit::Samples(oCUnitDimension::Samples, oUNIT_TEXT("spp"), oUNIT_TEXT("samples per pixels"), 1.0f, 0.0f);
oCUnitDimension oCUnitDimension::Temperature(oUNIT_TEXT("Temperature"));
oCUnit oCUnit::C(oCUnitDimension::Temperature, oUNIT_TEXT("degC"), oUNIT_TEXT("Celsius degree"), 1.0f, 0.0f);
// The only offset in the table: 20 degC gives 20 * 1 + 273.15 = 293.15 K. The way back must
// subtract the offset before dividing by the scale, as ToBase does.
oCUnit oCUnit::K(oCUnitDimension::Temperature, oUNIT_TEXT("K"), oUNIT_TEXT("Kelvin"), 1.0f, 273.15f);
oCUnitDimension oCUnitDimension::Luminance(oUNIT_TEXT("Luminance"));
oCUnit oCUnit::Nit(oCUnitDimension::Luminance, oUNIT_TEXT("nt"), oUNIT_TEXT("Nit (cd/m2)"), 1.0f, 0.0f);
oCUnit oCUnit::FootLambert(oCUnitDimension::Luminance, oUNIT_TEXT("fL"), oUNIT_TEXT("foot-lambert"), 0.29188558f, 0.0f);
oCUnitDimension oCUnitDimension::None(oUNIT_TEXT("No dimension"));
// The symbol is empty but the label is not, so the label is kept rather than replaced by the
// symbol. GetBestUnit ends here when a pair has no unit at all.
oCUnit oCUnit::None(oCUnitDimension::None, oCTStr<char>(), oUNIT_TEXT("No unit"), 1.0f, 0.0f);
oCUnitDimension oCUnitDimension::AreaDensity(oUNIT_TEXT("AreaDensity"));
oCUnit oCUnit::Unit_M2(oCUnitDimension::AreaDensity, oCTStr<char>(), oUNIT_TEXT("Unit/m2"), 1.0f, 0.0f);
#undef oUNIT_TEXT

void _oInitTermUnits(bool start)
{
	// Nothing to undo on the stop pass: the defaults stay until the units themselves are
	// destroyed.
	if (!start) return;
	oCUnitDimension::Duration.SetDefaultDisplay(&oCUnit::S);
	oCUnitDimension::Distance.SetDefaultDisplay(&oCUnit::M);
	// Here the default differs from the base unit, unlike seconds and metres above. Dimensions not
	// listed, such as Acceleration, show their first unit.
	oCUnitDimension::Speed.SetDefaultDisplay(&oCUnit::KM_H);
	oCUnitDimension::Angle.SetDefaultDisplay(&oCUnit::Deg);
	oCUnitDimension::AngleSpeed.SetDefaultDisplay(&oCUnit::R_S);
	oCUnitDimension::AngleAcceleration.SetDefaultDisplay(&oCUnit::R_S2);
	g_oUnitRatio.SetDefaultDisplay(&oCUnit::Percent);
	oCUnitDimension::RatioSpeed.SetDefaultDisplay(&oCUnit::Percent_S);
	g_oUnitSize.SetDefaultDisplay(&oCUnit::Mb);
}

// Constructing this object registers the hook, so the defaults are not yet set while static
// initialisers run; an oCUnitConvert built then from Rad gets no display unit.
static oCGlobalFunction s_oUnitsInitTermHook(&_oInitTermUnits, oStartup::c_uLateMetaClasses, nullptr);
