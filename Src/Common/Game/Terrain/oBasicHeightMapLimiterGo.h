#pragma once
// oCBasicHeightMapLimiterGo: an oriented box on the ground where the
// height-map terrains of its level produce no tiles (under buildings, in
// caves). A terrain collects its level's limiters when it registers; its
// tiled generators hide every tile whose world box a limiter contains.
// Containment looks at X and Z only: the box's height range counts as
// -100000 to 100000.
//
//     limiter.SetInitialPos(oCVec3(20, 0, 20));   // box follows
//     limiter.Scale(oCVec3(2, 1, 2));            // 20 × 3 × 20
//     bool cut = limiter.Contains(tileBox);
//
// The world box is recomputed on reading, on registration, after
// SetInitialPos, SetInitialRot and Scale; moving it at run time (SetPos,
// SetRot) does not move the box. Main thread only.

#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oBox.h"

class oCBasicHeightMapLimiterGo : public oCDynPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicHeightMapLimiterGo, oCDynPosRotGo, 300038241)
public:
	static constexpr float c_fHeightRange = 100000.f;

	oCBasicHeightMapLimiterGo();

	// The dynamic part, then the size; a read recomputes the box. A size
	// that is not finite and positive is refused.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void GetWorldOBox(oCOBox3& box) const override { box = m_oWorldBox; }
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;

	// Per axis, each component at least 1.
	void Scale(oCVec3 const& factor);
	bool Contains(oCBox3 const& box) const;
	oCVec3 const& GetSize() const { return m_v3Size; }
	oCOBox3 const& GetWorldBox() const { return m_oWorldBox; }
	// Current rotation and position, local box -size / 2 to size / 2.
	void _RecomputeBoxes();

private:
	oCVec3 m_v3Size = oCVec3(10.f, 3.f, 10.f);
	oCOBox3 m_oWorldBox;
};
