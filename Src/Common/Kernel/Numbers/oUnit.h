// Units of measure. The engine computes in base units (seconds, metres,
// radians, ratios); editors and debug displays show values in a convenient
// unit of the same dimension. Dimensions and units are static objects that
// live from static initialisation to exit.
#pragma once

#include <cstdint>

#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oStr.h"

class oCUnit;

// A named physical dimension with its units, in construction order; the first
// unit is the base unit. Every dimension is on one global list.
class oCUnitDimension : public oCTGlobalListNode<oCUnitDimension, 0u>
{
public:
	explicit oCUnitDimension(oCTStr<char> const& name);
	~oCUnitDimension();
	oCUnitDimension(oCUnitDimension const&) = delete;
	oCUnitDimension& operator=(oCUnitDimension const&) = delete;

	oCTStr<char> const& GetName() const { return m_sName; }

	// Appends the unit (which records its dimension) / takes it out.
	void AddUnit(oCUnit* unit);
	void RemoveUnit(oCUnit* unit);
	uint32_t GetUnitsCount() const { return m_oUnits.GetLength(); }
	oCUnit* GetFirstUnit() const { return m_oUnits.GetFirst(); }
	// The first unit; null for a dimension without units.
	oCUnit* GetBaseUnit() const { return m_oUnits.GetFirst(); }
	void SetDefaultDisplay(oCUnit* unit) { m_pDefaultDisplay = unit; }
	// The default display unit, else the base unit.
	oCUnit* GetDefaultDisplay() const { return m_pDefaultDisplay ? m_pDefaultDisplay : GetBaseUnit(); }

	// The global list of dimensions, most recently constructed first (walk it
	// with GetNext()).
	static oCUnitDimension* GetFirst()
	{
		oCList const* pList = GetGlobalList();
		return pList ? pList->GetFirst() : nullptr;
	}
	// Finds a dimension by name; null when there is none.
	static oCUnitDimension* Find(oCTStr<char> const& name);

	static oCUnitDimension Duration;
	static oCUnitDimension Distance;
	static oCUnitDimension Speed;
	static oCUnitDimension Acceleration;
	static oCUnitDimension Angle;
	static oCUnitDimension AngleSpeed;
	static oCUnitDimension AngleAcceleration;
	static oCUnitDimension Frequency;
	static oCUnitDimension RatioSpeed;
	static oCUnitDimension Weight;
	static oCUnitDimension Pixels;
	static oCUnitDimension Samples;
	static oCUnitDimension Temperature;
	static oCUnitDimension Luminance;
	static oCUnitDimension None;
	static oCUnitDimension AreaDensity;

private:
	oCTStr<char> m_sName;
	oCTNodeList<oCUnit, 0u> m_oUnits;
	oCUnit* m_pDefaultDisplay;
};

extern oCUnitDimension g_oUnitRatio; // "Ratio"
extern oCUnitDimension g_oUnitSize;  // "Memory size"

// One unit: a value v in the base unit is scale * v + offset in this unit.
class oCUnit : public oCTNodeListNode<oCUnit, 0u>
{
public:
	oCUnit(oCUnitDimension& dimension, oCTStr<char> const& symbol, oCTStr<char> const& label)
		: oCUnit(dimension, symbol, label, 1.0f, 0.0f)
	{
	}
	// An empty label takes the symbol.
	oCUnit(oCUnitDimension& dimension, oCTStr<char> const& symbol, oCTStr<char> const& label, float scale, float offset);
	~oCUnit();
	oCUnit(oCUnit const&) = delete;
	oCUnit& operator=(oCUnit const&) = delete;

	oCTStr<char> const& GetSymbol() const { return m_sSymbol; }
	oCTStr<char> const& GetLabel() const { return m_sLabel; }
	oCUnitDimension* GetDimension() const { return m_pDimension; }
	float GetScale() const { return m_fScale; }
	float GetOffset() const { return m_fOffset; }
	oCUnit* GetNextInDimension() const { return GetNext(); }

	oCUnit* GetBase() const { return m_pDimension->GetBaseUnit(); }
	bool IsBase() const { return GetBase() == this; }
	bool IsHomogeneous(oCUnit const& other) const { return m_pDimension == other.m_pDimension; }
	// A value in this unit expressed in the base unit, and back.
	float ToBase(float v) const { return (v - m_fOffset) / m_fScale; }
	float FromBase(float v) const { return v * m_fScale + m_fOffset; }
	// A value in unit from expressed in this unit.
	float Convert(oCUnit const& from, float v) const { return (v - from.m_fOffset) * m_fScale / from.m_fScale + m_fOffset; }
	// 0 the same unit, 1 another unit of the same dimension, 2 otherwise.
	uint32_t Match(oCUnit const& other) const { return this == &other ? 0u : (IsHomogeneous(other) ? 1u : 2u); }
	oCUnit* GetDefaultDisplay() const { return m_pDimension->GetDefaultDisplay(); }

	static oCUnit S, MS;
	static oCUnit M, KM, CM;
	static oCUnit M_S, KM_H;
	static oCUnit M_S2, G, KM_HS;
	static oCUnit Rad, Deg;
	static oCUnit Rad_S, Deg_S, R_S, R_M;
	static oCUnit Rad_S2, Deg_S2, R_S2, R_M2;
	static oCUnit _S, FPS, Hz;
	static oCUnit Ratio, Percent;
	static oCUnit Ratio_S, Percent_S;
	static oCUnit B, Kb, Mb;
	static oCUnit Kg;
	static oCUnit Pixels;
	static oCUnit Samples;
	static oCUnit C, K;
	static oCUnit Nit, FootLambert;
	static oCUnit None;
	static oCUnit Unit_M2;

private:
	friend class oCUnitDimension;
	oCTStr<char> m_sSymbol;
	oCTStr<char> m_sLabel;
	oCUnitDimension* m_pDimension;
	float m_fScale;
	float m_fOffset;
};

// The unit pair of a reflected value: the unit it is computed in and the one
// it is shown in.
class oCUnitConvert
{
public:
	static constexpr uint32_t c_uClassId = 0x10B2D4D5u;

	oCUnitConvert() : m_pCompute(nullptr), m_pDisplay(nullptr) {}
	oCUnitConvert(oCUnit const& compute) : oCUnitConvert() { Set(compute); }

	bool operator==(oCUnitConvert const& o) const { return m_pCompute == o.m_pCompute && m_pDisplay == o.m_pDisplay; }
	bool operator!=(oCUnitConvert const& o) const { return !(*this == o); }

	// The compute unit; its dimension's default display becomes the display
	// unit unless it is the compute unit itself (the display is then kept).
	void Set(oCUnit const& unit);
	void Set(oCUnit const& unit, oCUnit const& display)
	{
		m_pCompute = &unit;
		m_pDisplay = &display;
	}

	oCUnit const* GetComputeUnit() const { return m_pCompute; }
	oCUnit const* GetDisplayUnit() const { return m_pDisplay; }
	// The display unit, else the compute unit, else oCUnit::None.
	oCUnit const& GetBestUnit() const { return m_pDisplay ? *m_pDisplay : (m_pCompute ? *m_pCompute : oCUnit::None); }

	float ComputeToDisplay(float v) const
	{
		return (m_pCompute && m_pDisplay && m_pCompute != m_pDisplay) ? m_pDisplay->Convert(*m_pCompute, v) : v;
	}
	float DisplayToCompute(float v) const
	{
		return (m_pCompute && m_pDisplay && m_pCompute != m_pDisplay) ? m_pCompute->Convert(*m_pDisplay, v) : v;
	}

	bool CanConvert(oCUnitConvert const& other) const
	{
		return m_pCompute && other.m_pCompute && m_pCompute->IsHomogeneous(*other.m_pCompute);
	}
	// oCUnit::Match of the compute units; 3 when either is missing.
	uint32_t Match(oCUnitConvert const& other) const
	{
		return (m_pCompute && other.m_pCompute) ? m_pCompute->Match(*other.m_pCompute) : 3u;
	}

	// Of the display unit, else of the compute unit, else empty.
	oCTStr<char> GetLabel() const;
	oCTStr<char> GetSymbol() const;

	oCUnit const* m_pCompute;
	oCUnit const* m_pDisplay;
};

// Start-up hook (priority 4001): sets the default display unit of each
// dimension that has one.
void _oInitTermUnits(bool start);
