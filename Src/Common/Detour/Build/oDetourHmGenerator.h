#pragma once
// The navigation generator of a height-map terrain: terrain is no physics
// mesh the builders could collect, so while the terrain is in a scene with
// navigation this generator hands every tile build the part of the
// terrain's main height layer under the tile, as a regular grid of
// triangles with its own area flags.
//
//     oCDetourHmGenerator* nav = oNew<oCDetourHmGenerator>();
//     nav->m_u2Resolution = oCUInt2(1, 1);   // every height point
//     terrain.GrabGenerators().AddCopy(nav);
//
// The resolution step takes every n-th point along x and z (0 counts as 1):
// (2, 2) builds a quarter of the triangles. Nothing is kept between builds.
// Main thread only.
//
// Stored form (1.2): the generator base, the area flags (a flag-set
// record; files of minor 0 then take all six), from minor 2 the step.

#include "Detour/Flags/oDetourFlags.h"
#include "Game/Terrain/oHmGenerator.h"
#include "Kernel/Containers/oList.h"

struct oCParamInDetourTriangleBuilder;
class oCParamOutDetourTriangleBuilder;
class oCDetourSceneContext;

// The first column (or row) of a query starting d past the terrain's
// minimum: 0 when d <= 0, else floor(d / pointSize) lowered to a multiple
// of step, at most count - 2. count >= 2.
unsigned _oCDetourHmGenerator_ComputeIndexMin(float d, unsigned step, float pointSize, unsigned count);
// The last column (or row) of a query ending d past the terrain's minimum:
// ceil(d / pointSize) raised to a multiple of step; 1 below 2, else at most
// count - 1. count >= 2.
unsigned _oCDetourHmGenerator_ComputeIndexMax(float d, unsigned step, float pointSize, unsigned count);

class oCDetourHmGenerator : public oIHmGenerator, public oCTNodeListNode<oCDetourHmGenerator>
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourHmGenerator, oIHmGenerator, 284590083)
public:
	static constexpr unsigned c_uMinor = 2;
	// Reach of a tile's query beyond its box, past radius and cell, metres.
	static constexpr float c_fExtraMargin = 2.f;

	oCDetourHmGenerator() = default;
	~oCDetourHmGenerator() override;

	bool Serialize(oISerializer& s) override;
	// Into the navigation context of the terrain's scene, at the front.
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void Generate(oCHmGenerationOptions const&) override {}
	void Destroy() override {}

	void BuildTileMesh(oCParamInDetourTriangleBuilder const& in, oCParamOutDetourTriangleBuilder& out) const;

	oCDetourFlagSet m_oFlags{oCDetourFlagSet::c_uAllFlags};
	oCUInt2 m_u2Resolution = oCUInt2(2, 2);

private:
	oCDetourSceneContext* m_pContext = nullptr;
};
