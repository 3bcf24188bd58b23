#pragma once
// The parameters a tiled navigation mesh is built with: the voxel size, the
// agent's walkable limits, region and simplification thresholds, the grid's
// box and the tile size. It keeps Recast's record in cells beside the
// designer's values in metres, and every setter keeps the two consistent:
//
//     oCDetourNavMeshConfig c;
//     c.SetProbeCellWidth(0.3f);          // cell size; radius cells follow
//     c.SetWalkableClimb(0.5f);           // floor(0.5 / 0.2) = 2 cells, 0.4 m
//     c.SetBounding(box);                 // width and height in cells
//     c.SetTileSize(64);
//     if (c.Validate(message)) ... GetTilesCountMaxX() ...
//
// Heights quantize up (an agent never fits where it does not), climbs down
// (it never climbs more than asked), radii up. Serialized inside its mesh.

#include <recastnavigation/Recast.h>

#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oBox.h"
#include "Serialization/oSerializer.h"

class oCDetourNavMeshConfig : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourNavMeshConfig, oISerializable, 23044913)
public:
	static constexpr unsigned c_uMinorVersion = 2;
	// The largest tile side accepted: Recast's spans and Detour's vertices
	// are 16-bit.
	static constexpr int c_iMaxTileSize = 4096;

	oCDetourNavMeshConfig();

	bool Serialize(oISerializer& s) override;

	// A grid can be laid out: a tile size of at least 1 (the constructor
	// leaves 0), a positive cell size and height, a non-empty box. The
	// message says what is wrong.
	bool Validate(oCTString<char>& message) const;

	rcConfig const& GetRecastConfig() const { return m_oRecast; }

	void SetWalkableSlopeAngle(float degrees);
	float GetWalkableSlopeAngle() const { return m_oRecast.walkableSlopeAngle; }
	void SetDesiredWalkableHeight(float metres);
	float GetDesiredWalkableHeight() const { return m_fWalkableHeight; }
	void SetNormalizedWalkableHeight(unsigned cells);
	unsigned GetNormalizedWalkableHeight() const { return unsigned(m_oRecast.walkableHeight); }
	float GetQuantizedWalkableHeight() const { return float(m_oRecast.walkableHeight) * m_oRecast.ch; }
	void SetWalkableClimb(float metres);
	float GetWalkableClimb() const { return m_fWalkableClimb; }
	void SetWalkableRadius(float metres);
	float GetWalkableRadius() const { return m_fWalkableRadius; }

	void SetDesiredMinRegionArea(int side);
	int GetDesiredMinRegionArea() const { return m_iMinRegionSide; }
	void SetDesiredMergeRegionArea(int side);
	int GetDesiredMergeRegionArea() const { return m_iMergeRegionSide; }
	void SetDesiredDetailSampleDist(float factor);
	float GetDesiredDetailSampleDist() const { return m_fDetailSampleDistFactor; }
	void SetDesiredDetailSampleMaxError(float factor);
	float GetDesiredDetailSampleMaxError() const { return m_fDetailSampleErrorFactor; }

	void SetProbeCellWidth(float cellSize);
	float GetProbeCellWidth() const { return m_oRecast.cs; }
	void SetProbeCellHeight(float cellHeight);
	float GetProbeCellHeight() const { return m_oRecast.ch; }
	void SetProbeWidthCount(unsigned cells) { m_oRecast.width = int(cells); }
	unsigned GetProbeWidthCount() const { return unsigned(m_oRecast.width); }
	void SetProbeHeightCount(unsigned cells) { m_oRecast.height = int(cells); }
	unsigned GetProbeHeightCount() const { return unsigned(m_oRecast.height); }

	// Never read back: the getters compute the sizes from the grid.
	void SetBoundingVolumeHorizontalSize(float size) { m_fStoredHorizontalSize = size; }
	void SetBoundingVolumeVerticalSize(float size) { m_fStoredVerticalSize = size; }
	float GetBoundingVolumeHorizontalSize() const { return float(m_oRecast.width) * m_oRecast.cs; }
	float GetBoundingVolumeVerticalSize() const { return float(m_oRecast.height) * m_oRecast.ch; }

	void SetBounding(oCBox3 const& box);
	oCBox3 GetBounding() const;

	void SetEdgeMaxLength(int cells) { m_oRecast.maxEdgeLen = cells; }
	void SetMaxVertPerPoly(int count) { m_oRecast.maxVertsPerPoly = count; }
	void SetMaxSimplificationError(float cells) { m_oRecast.maxSimplificationError = cells; }

	// The tile side in cells. Stored data and the owner set it; 0 until then.
	void SetTileSize(int cells) { m_oRecast.tileSize = cells; }
	int GetTileSize() const { return m_oRecast.tileSize; }
	int GetBorderSize() const { return m_oRecast.borderSize; }

	// Tiles along x and z: cells over tile size, rounded up; 0 while the tile
	// size is not positive (validate first).
	unsigned GetTilesCountMaxX() const;
	unsigned GetTilesCountMaxY() const;

private:
	void _QuantizeRadius();
	void _QuantizeHeights();

	// The designer's values, before quantization into m_oRecast's cells.
	float m_fWalkableHeight = 2.f;           // [Limit: > 0] [Units: m] headroom an agent needs
	float m_fWalkableClimb = 0.4f;           // [Limit: >= 0] [Units: m] ledge an agent steps up
	float m_fWalkableRadius = 0.6f;          // [Limit: >= 0] [Units: m] agent radius eroded from walls
	int m_iMinRegionSide = 8;                // [Limit: >= 0] [Units: cells] side of the smallest island kept
	int m_iMergeRegionSide = 20;             // [Limit: >= 0] [Units: cells] side under which regions merge
	float m_fDetailSampleDistFactor = 1.f;   // [Units: cell sizes] detail sampling step [Limit: under 0.9 samples none]
	float m_fDetailSampleErrorFactor = 0.2f; // [Limit: >= 0] [Units: cell heights] detail height error
	float m_fStoredHorizontalSize = 0.f;     // [Units: m] as stored, never read back
	float m_fStoredVerticalSize = 0.f;       // [Units: m] as stored, never read back
	rcConfig m_oRecast;                      // Recast's record: its fields say their own units
};

// Recast's grid size of a box: (max - min) / cell size + 0.5, truncated.
void RcCalcGridSize(oCVec3 const& min, oCVec3 const& max, float cellSize, int* width, int* height);
