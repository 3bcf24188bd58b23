#pragma once
// A polyline whose every point carries a width (the half-size of the path
// there): soldiers' paths. The width list always has one entry per point;
// every new point gets width 1.

#include "Math/Geometry/oArc.h"
#include "Math/Geometry/oLine3d.h"

class oCThickLine3d : public oCLine3d
{
public:
	static constexpr uint32_t c_uClassId = 0x01CCE393u;
	static constexpr float c_fDefaultWidth = 1.f;

	oCThickLine3d() = default;
	oCThickLine3d(oCThickLine3d const&) = default;
	oCThickLine3d& operator=(oCThickLine3d const&) = default;

	uint32_t GetClassId() const override { return c_uClassId; }

	void Clear() override;
	// From a plain line every point gets width 1.
	void CopyFrom(oCLine3d const& source) override;
	void AddPoint(oCVec3 const& point) override;
	void InsertPoint(unsigned index, oCVec3 const& point) override;
	void RemovePoint(unsigned index) override;
	// Each point ± its width; both corners at the origin for an empty line.
	void ComputeBoundingBox(oCBox3& box) const override;

	oCTVector<float> const& GetWidths() const { return m_aWidths; }
	float GetWidth(unsigned i) const { return m_aWidths[i]; }
	void SetWidth(unsigned i, float width) { m_aWidths[i] = width; }
	// width[s]·(1 − r) + width[s + 1]·r; the one width of a single point.
	float ComputeWidth(oCLine3dPosition const& pos) const;

	// Save form: the base's fields, then, only if they went through, one
	// unnamed field: the width vector. A loaded width list whose count
	// differs from the points' is brought back to one width per point and the
	// load reports failure. The serializer supplies
	// bool Field(oCTVector<oCVec3>&) and bool Field(oCTVector<float>&).
	template <class S>
	bool SerializeFields(S& serializer)
	{
		if (!oCLine3d::SerializeFields(serializer))
			return false;
		bool const bRead = serializer.Field(m_aWidths);
		bool const bMatch = ValidateWidths();
		return bRead && bMatch;
	}
	// True when there is one width per point; otherwise the list is cut or
	// padded with width 1 to match and false is returned.
	bool ValidateWidths();

private:
	oCTVector<float> m_aWidths;
};
