#pragma once
// Building the Detour data of one tile from what a triangle builder gathered
// (oDetourTriangleBuilderOutput.h), through Recast's pipeline, to
// dtCreateNavMeshData:
//
//     oCParamInBuildTileMesh in;
//     in.m_iCellX = x; in.m_iCellZ = z;
//     in.m_pBoxMin = &tileBox.m_v3Min; in.m_pBoxMax = &tileBox.m_v3Max;
//     oCTBuffer<unsigned char> data = oDetourBuildTileMesh(config, in, out);
//     ... dtFree(data.GetData()) unless handed on.
//
// Reads only its arguments and fresh Recast objects: any worker may run it.

#include <recastnavigation/Recast.h>

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"

class oCDetourNavMeshConfig;
class oCParamOutDetourTriangleBuilder;

// The off-mesh connections of one tile build, as dtCreateNavMeshData takes
// them; as many as a mesh holds links.
struct oCDetourOffMeshLinksInfo
{
	static constexpr unsigned c_uCapacity = 256;

	float m_afVerts[c_uCapacity * 6];
	float m_afRadii[c_uCapacity];
	uint8_t m_auDirections[c_uCapacity];
	uint8_t m_auAreas[c_uCapacity];
	uint16_t m_auFlags[c_uCapacity];
	unsigned m_auUserIds[c_uCapacity];
	unsigned m_uCount = 0;

	void Clear() { m_uCount = 0; }
	// False when full. The flag byte is the link's area and its flags.
	bool Add(oCVec3 const& start, oCVec3 const& end, float radius, bool bidirectional, uint8_t flags, unsigned id);
};

struct oCParamInBuildTileMesh
{
	int m_iCellX = 0x7FFFFFFF;
	int m_iCellZ = 0x7FFFFFFF;
	oCVec3 const* m_pBoxMin = nullptr;
	oCVec3 const* m_pBoxMax = nullptr;
	oCDetourOffMeshLinksInfo m_oLinks;
};

// Recast's build context with its logs and timers switched on but doing
// nothing (a timer reads -1).
class oCDetourContext : public rcContext
{
public:
	oCDetourContext() : rcContext(true) {}

protected:
	void doResetLog() override {}
	void doLog(rcLogCategory, char const*, int) override {}
	void doResetTimers() override {}
	void doStartTimer(rcTimerLabel) override {}
	void doStopTimer(rcTimerLabel) override {}
	int doGetAccumulatedTime(rcTimerLabel) const override { return -1; }
};

// Recast's box and convex-polygon area marking with a mask: a walkable span
// (area not 0) the library's own tests select gets
// area = (area AND NOT mask) OR (value AND mask); unwalkable spans stay so.
void oDetourMarkBoxAreaMasked(float const* bmin, float const* bmax, uint8_t value, uint8_t mask, rcCompactHeightfield& chf);
void oDetourMarkConvexPolyAreaMasked(float const* verts, int count, float hmin, float hmax, uint8_t value, uint8_t mask,
	rcCompactHeightfield& chf);

// The library's creation parameters filled with a built polygon mesh and its
// detail mesh (the rest zeroed), as both the tiled and untiled builds start.
struct dtNavMeshCreateParams;
void oDetourFillCreateParams(rcPolyMesh const& pm, rcPolyMeshDetail const& detail, dtNavMeshCreateParams& p);

// The tile's Detour data (allocated with dtAlloc, the caller's to free with
// dtFree), or an empty buffer when the triangles give no polygon.
oCTBuffer<unsigned char> oDetourBuildTileMesh(oCDetourNavMeshConfig const& config, oCParamInBuildTileMesh const& in,
	oCParamOutDetourTriangleBuilder const& out);
