#pragma once
// What blocks sight: while active, the occluder component places a flat
// outline in the occluder tree of the scene's line-of-sight context, turned
// by its entity's heading and moved to its position; a dynamic one follows
// its entity every step, a static one keeps its activation placement. The
// outline is a rectangle of the size or a circle of the radius and segment
// count, centred on the origin of the entity's XZ plane, built once per
// registration of the settings and shared by every component made from
// them. An outline that encloses nothing (a size or radius not above 0, or
// not finite) is reported and left empty; so is an unknown shape. Without a
// line-of-sight context activation only joins the step. Main thread only.

#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "Spatial/oLineOfSight.h"

struct oSLosOccluderShape
{
	enum EType : int
	{
		Circle = 0,
		Rectangle = 1,
		Count = 2,
	};
	static constexpr unsigned c_uFirstValueId = 263639480;
	static constexpr unsigned c_uClassId = c_uFirstValueId - 1;
	// "Circle", "Rectangle"; empty out of range.
	static oCTStr<char> GetLabel(int index);
};
oDECLARE_ENUM(oSLosOccluderShape::EType, oSLosOccluderShape::c_uClassId)

class oCEntityCpntLosOccluderSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntLosOccluderSettings, oIEntityCpntSettings, 263639467)
public:
	static constexpr unsigned c_uMinor = 1;

	oCEntityCpntLosOccluderSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 500; }

	// Dynamic (minor 1 on), shape, radius, segment count, size, locator.
	bool Serialize(oISerializer& s) override;
	// Registers the locator, then rebuilds the outline.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The outline from the shape: a rectangle of the size, or a circle of the
	// radius and segment count, centred on the origin; empty for another
	// shape or a size that encloses nothing.
	void UpdateMesh();
	oC2dEdgeMesh const& GetEdgeMesh() const { return m_oEdgeMesh; }

	bool m_bDynamic = false;
	oSLosOccluderShape::EType m_eShape = oSLosOccluderShape::Circle;
	float m_fRadius = 1.f;
	unsigned m_uSegmentCount = 8;
	oCVec2 m_v2Size = oCVec2(1.f, 1.f);
	oC3dGraphicObjectCpntLocator m_oLocator;

private:
	oC2dEdgeMesh m_oEdgeMesh; // shared by every component of these settings
};

class oCEntityCpntLosOccluder : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntLosOccluder, oIEntityCpnt, 263639471)
public:
	static constexpr int c_iStepPriority = 100;

	oCEntityCpntLosOccluderSettings const& Settings() const { return GetSettingsAs<oCEntityCpntLosOccluderSettings>(); }

	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;

	// The translation's (x, z) and the heading's rotation.
	void _ComputeMatrix2(oCMatrix2& out) const;
	oCLineOfSightOccluder const& GetOccluder() const { return m_oOccluder; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCWorldLocator m_oLocator;
	oCLineOfSightOccluder m_oOccluder;
};
