#pragma once
// What an entity sees, flat in the XZ plane.
//
// The line-of-sight component computes the visibility polygon around its eye
// within a radius, against the occluder segments of the scene's
// line-of-sight context, and shows it as a flat fan with a material (a
// vision cone on the ground). The polygon is recomputed at activation, then
// every frame or only when the radius changes:
//
//     per distinct segment end v: a ray towards v of length max(|v - c|, r √2)
//       and two side rays turned by ± the spread; v visible: v, then the
//       farther side ray's end; v hidden: where the central ray stops
//     plus four corner rays at 45°, 135°, 225°, 315° (an empty
//       neighbourhood still yields the square around the circle)
//     sorted by angle, largest first
//
// What blocks it: the occluder components (GameEntity/Sight/oEntityCpntLosOccluder.h).
//
// Without a line-of-sight context nothing is gathered or cast and the fan is
// empty. A negative or non-finite radius is reported and gives an empty
// polygon. Main thread only.

#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oProceduralMesh.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Spatial/oLineOfSight.h"

// The gathered segments by the angle under which the eye sees them, so that
// a ray tests only the segments of its angle's bucket instead of all of
// them: the sight polygon casts two rays per segment end, which against
// every segment would cost the square of the segments in range. Each
// segment goes into the buckets of its angular span widened by one bucket
// on both sides; one whose end nearly touches the eye (where rounding could
// carry a hit past its span) is tested by every ray. The answer is exactly
// that of testing every segment: the smallest crossing fraction, or 1.
class oCLosAngularIndex
{
public:
	void Build(oCVec2 const& centre, oCTVector<oCLosSegment> const& segments);
	float Cast(oCVec2 const& ray) const;

private:
	unsigned _Bucket(float angle) const;

	oCTVector<oCLosSegment> const* m_pSegments = nullptr;
	oCVec2 m_v2Centre;
	unsigned m_uBuckets = 0;
	oCTVector<unsigned> m_auStarts; // m_uBuckets + 1 offsets into m_auItems
	oCTVector<unsigned> m_auItems;
	oCTVector<unsigned> m_auEverywhere;
	oCTVector<unsigned> m_auFirst; // per segment: first bucket, then its count
	oCTVector<unsigned> m_auCount;
};

class oCEntityCpntLineOfSightSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntLineOfSightSettings, oIEntityCpntSettings, 263659645)
public:
	static constexpr unsigned c_uMinor = 6;

	oCEntityCpntLineOfSightSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 500; }

	// Use ray caster (minor 3 on), a dropped float (minors 0 to 4), spread
	// (minor 1 on), every frame (4 on), material (2 on), radius (5 on),
	// locator (6 on).
	bool Serialize(oISerializer& s) override;
	// Loads the material when set; registers the picker and the locator.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	oC3dGraphicObjectCpntLocator const& Ui_GetLocatorSettings() const { return m_oLocator; }
	void Ui_SetLocatorSettings(oC3dGraphicObjectCpntLocator const&) {}

	bool m_bUseRayCaster = false;
	float m_fSpread = 0.0001f; // radians each side ray turns
	bool m_bEveryFrame = false;
	oCTResourceRef<oCMaterial> m_rMaterial;
	oCEntityCpntValuePicker m_oRadius; // float
	oC3dGraphicObjectCpntLocator m_oLocator;
};

class oCEntityCpntLineOfSight : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntLineOfSight, oIEntityCpnt, 263659647)
public:
	static constexpr int c_iLastUpdatePriority = 95;
	static constexpr float c_fCornerFactor = 1.4142135f;

	oCEntityCpntLineOfSightSettings const& Settings() const { return GetSettingsAs<oCEntityCpntLineOfSightSettings>(); }

	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void LastUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	void _UpdateLos();
	void _OnLosRadiusChange(oCEntityValueUnion const& value);
	void _ComputeLosToVertexWithTraverser(oCVec2 const& centre, oCVec2 const& toVertex, float radius);
	void _ComputeLosToVertexWithoutTraverser(oCVec2 const& centre, oCVec2 const& toVertex, float radius);

	// Relative to the centre, largest angle first.
	oCTVector<oCVec2> const& GetPolygon() const { return m_aPolygon; }
	oCTVector<oCLosSegment> const& GetSegments() const { return m_aSegments; }
	oCTVector<oCVec2> const& GetVertices() const { return m_aVertices; }
	oCManualMesh const& GetMesh() const { return m_oMesh; }
	oCBasic3dGraphNode const& GetNode() const { return m_oNode; }
	unsigned GetUpdateCount() const { return m_uUpdates; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	// The distinct ends of the gathered segments.
	void _GatherVertices();
	// The central ray along u × L, its side rays and the vertex rule.
	void _AddVertexResult(oCVec2 const& toVertex, oCVec2 const& ray, float length, float t, oCVec2 const& furthest);

	oCEntityCpntValueListener m_oRadiusListener;
	oCLosSegmentInRangeTraverser m_oCollector;
	oCTVector<oCLosSegment> m_aSegments;
	oCTVector<oCVec2> m_aVertices;
	oCLosRayCastTraverser m_oRayCaster;
	oCLosAngularIndex m_oIndex;
	oCTVector<oCVec2> m_aPolygon;
	struct oSAnglePoint
	{
		float m_fAngle;
		oCVec2 m_v2Point;
	};
	oCTVector<oSAnglePoint> m_aSorted; // reused by each sort
	oCBasic3dGraphNode m_oNode;
	oCManualMesh m_oMesh;
	oCWorldLocator m_oLocator;
	unsigned m_uUpdates = 0;
	bool m_bReported = false;
};
