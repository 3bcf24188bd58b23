/*
 * Holds a Recast configuration in cells and keeps it in step with limits given in metres and
 * factors. The walkable height, climb and radius setters convert to cells with the current cell
 * size and store the rounded metres back; changing a cell size converts those stored values again.
 * The order of calls therefore matters: cell sizes first, limits after. Serialize rebuilds the
 * values that older data lacks, and Validate is the check to pass before the tile counts are used.
 */
#include "Detour/Build/oDetourNavMeshConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

void oCDetourNavMeshConfig::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Detour config"));
	meta.SetVersion(oCVersion(1, c_uMinorVersion));
	meta.SetIcon(oIcons::PathFinding);
	// The editor's and text files' view in metres; the binary form stores the fields.
	g_sCurrentCategory = oCTStrLiteral<char>("Walkable limits");
	oIMetaProperty* slope = oREGISTER_PROPERTY(meta, oCDetourNavMeshConfig, GetWalkableSlopeAngle, SetWalkableSlopeAngle, 55010000);
	slope->SetLabel(oCTStrLiteral<char>("Slope"));
	slope->AddConstraint(*oNew<oCTClampMetaConstraint<float>>(0.f, 90.f));
	oIMetaProperty* const metres[] = {
		oREGISTER_PROPERTY(meta, oCDetourNavMeshConfig, GetDesiredWalkableHeight, SetDesiredWalkableHeight, 55010001),
		oREGISTER_PROPERTY(meta, oCDetourNavMeshConfig, GetWalkableClimb, SetWalkableClimb, 55010004),
		oREGISTER_PROPERTY(meta, oCDetourNavMeshConfig, GetWalkableRadius, SetWalkableRadius, 55010005)
	};
	char const* const labels[] = {"Stair (desired)", "Walkable climb", "Walkable radius"};
	for (int i = 0; i < 3; ++i)
	{
		metres[i]->SetLabel(oCTStr<char>(labels[i]));
		metres[i]->SetUnit(oCUnit::M);
		metres[i]->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(1e-7f));
	}
	oREGISTER_PROPERTY(meta, oCDetourNavMeshConfig, GetNormalizedWalkableHeight, SetNormalizedWalkableHeight, 55010002)
	->SetLabel(oCTStrLiteral<char>("Stair (quantums)"));
	oIMetaProperty* quantized = oREGISTER_READ_ONLY_PROPERTY(meta, oCDetourNavMeshConfig, GetQuantizedWalkableHeight, 55010003);
	quantized->SetLabel(oCTStrLiteral<char>("Stair (quantized)"));
	quantized->SetUnit(oCUnit::M);
	g_sCurrentCategory = oCTStrLiteral<char>("");
}
oREGISTER_CLASS(oCDetourNavMeshConfig)

namespace
{
	constexpr float c_fMinSize = 1e-7f;
}

// Rounds to the nearest cell, so the grid can end up to half a cell short of the box: 10 units at
// 0.3 are 33.3 cells and give 33.
void RcCalcGridSize(oCVec3 const& min, oCVec3 const& max, float cellSize, int* width, int* height)
{
	*width = int((max.m_fX - min.m_fX) / cellSize + 0.5f);
	*height = int((max.m_fZ - min.m_fZ) / cellSize + 0.5f);
}

oCDetourNavMeshConfig::oCDetourNavMeshConfig()
{
	// Zeroing first leaves the fields not set below at 0, tileSize among them, which Validate
	// rejects until a tile size is set.
	std::memset(&m_oRecast, 0, sizeof(m_oRecast));
	rcConfig& c = m_oRecast;
	c.cs = 0.3f;
	c.ch = 0.2f;
	c.bmin[0] = c.bmin[1] = c.bmin[2] = -1.f;
	c.bmax[0] = c.bmax[1] = c.bmax[2] = 1.f;
	RcCalcGridSize(oCVec3(-1.f), oCVec3(1.f), c.cs, &c.width, &c.height);
	c.walkableSlopeAngle = 45.f;
	// The defaults give 2 / 0.2 = 10 cells of height, 2 of climb, a radius of 0.6 / 0.3 = 2 cells
	// and so a border of 5.
	c.walkableHeight = int(std::ceil(m_fWalkableHeight / c.ch));
	c.walkableClimb = int(std::floor(0.5f / c.ch));
	c.walkableRadius = int(std::ceil(m_fWalkableRadius / c.cs));
	c.borderSize = c.walkableRadius + 3;
	c.maxEdgeLen = 12;
	c.maxSimplificationError = 1.3f;
	c.minRegionArea = 64;
	c.mergeRegionArea = 400;
	c.maxVertsPerPoly = 6;
	c.detailSampleDist = m_fDetailSampleDistFactor * c.cs;
	c.detailSampleMaxError = m_fDetailSampleErrorFactor * c.ch;
}

bool oCDetourNavMeshConfig::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinorVersion : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Newer data is refused before its fields are read, since their layout is not known here.
	if (!s.IsSaving() && minor > c_uMinorVersion)
	{
		oReportError("Detour", "navigation configuration version 1.%u is newer than 1.%u", minor, c_uMinorVersion);
		return false;
	}
	rcConfig& c = m_oRecast;
	// The order of these fields is the stored format. The chain stops at the first failure, and
	// the fields read until then keep their new values.
	bool ok = s.Serialize(c.cs, nullptr) && s.Serialize(c.ch, nullptr) && s.Serialize(c.walkableSlopeAngle, nullptr) &&
			  s.Serialize(c.walkableHeight, nullptr) && s.Serialize(c.walkableClimb, nullptr) && s.Serialize(c.walkableRadius, nullptr) &&
			  s.Serialize(c.maxEdgeLen, nullptr) && s.Serialize(c.maxSimplificationError, nullptr) && s.Serialize(c.minRegionArea, nullptr) &&
			  s.Serialize(c.mergeRegionArea, nullptr) && s.Serialize(c.maxVertsPerPoly, nullptr) &&
			  s.Serialize(c.detailSampleDist, nullptr) && s.Serialize(c.detailSampleMaxError, nullptr);
	for (int i = 0; ok && i < 3; ++i)
		ok = s.Serialize(c.bmin[i], nullptr);
	for (int i = 0; ok && i < 3; ++i)
		ok = s.Serialize(c.bmax[i], nullptr);
	ok = ok && s.Serialize(c.width, nullptr) && s.Serialize(c.height, nullptr);
	if (ok && (s.IsSaving() || minor >= 2))
		ok = s.Serialize(c.borderSize, nullptr) && s.Serialize(c.tileSize, nullptr) && s.Serialize(m_iMinRegionSide, nullptr) &&
			 s.Serialize(m_iMergeRegionSide, nullptr);
	ok = ok && s.Serialize(m_fWalkableHeight, nullptr) && s.Serialize(m_fWalkableClimb, nullptr) && s.Serialize(m_fWalkableRadius, nullptr);
	// Minor 0 ends with one more float; it is read and dropped so that the stream stands where the
	// next data starts.
	if (ok && !s.IsSaving() && minor == 0)
	{
		float obsolete = 0.f;
		ok = s.Serialize(obsolete, nullptr);
	}
	if (!ok)
		return false;
	if (!s.IsSaving() && minor <= 1)
	{
		// Older files kept only the areas and the Recast distances: derive
		// the designer's values from them.
		m_iMinRegionSide = int(std::sqrt(float(std::max(c.minRegionArea, 0))));
		// The side is the root of the area, truncated: 400 gives 20, and so does 410. A negative
		// area counts as 0, as its root would be NaN.
		m_iMergeRegionSide = int(std::sqrt(float(std::max(c.mergeRegionArea, 0))));
		m_fDetailSampleDistFactor = c.cs > 0.f ? c.detailSampleDist / c.cs : 0.f;
		m_fDetailSampleErrorFactor = c.ch > 0.f ? c.detailSampleMaxError / c.ch : 0.f;
		// Also fills in the border size, which this older data does not hold; the guard avoids
		// dividing by a cell size of zero.
		if (c.cs > 0.f)
			_QuantizeRadius();
	}
	return true;
}

// The first check that fails gives the message, and on success the message is left untouched. The
// negated comparisons also reject NaN.
bool oCDetourNavMeshConfig::Validate(oCTString<char>& message) const
{
	rcConfig const& c = m_oRecast;
	char text[160];
	text[0] = 0;
	if (c.tileSize < 1 || c.tileSize > c_iMaxTileSize)
		std::snprintf(text, sizeof(text), "tile size %d cells is outside 1 to %d", c.tileSize, c_iMaxTileSize);
	else if (!(c.cs > 0.f) || !(c.ch > 0.f) || !std::isfinite(c.cs) || !std::isfinite(c.ch))
		std::snprintf(text, sizeof(text), "cell size %g and cell height %g must be positive", double(c.cs), double(c.ch));
	else if (c.width < 1 || c.height < 1)
		std::snprintf(text, sizeof(text), "the grid of %d x %d cells is empty", c.width, c.height);
	else if (c.maxVertsPerPoly < 3 || c.maxVertsPerPoly > 6)
		std::snprintf(text, sizeof(text), "%d vertices a polygon is outside 3 to 6", c.maxVertsPerPoly);
	if (text[0] == 0)
		return true;
	message = oCTStr<char>(text);
	return false;
}

void oCDetourNavMeshConfig::SetWalkableSlopeAngle(float degrees) { m_oRecast.walkableSlopeAngle = std::clamp(degrees, 0.f, 89.f); }

// Rounds up and keeps the rounded metres: at a cell height of 0.2, 1.7 becomes 9 cells and 1.8 m.
void oCDetourNavMeshConfig::SetDesiredWalkableHeight(float metres)
{
	m_oRecast.walkableHeight = int(std::ceil(metres / m_oRecast.ch));
	m_fWalkableHeight = float(m_oRecast.walkableHeight) * m_oRecast.ch;
}

void oCDetourNavMeshConfig::SetNormalizedWalkableHeight(unsigned cells)
{
	m_oRecast.walkableHeight = int(cells);
	m_fWalkableHeight = float(cells) * m_oRecast.ch;
}

void oCDetourNavMeshConfig::SetWalkableClimb(float metres)
{
	m_oRecast.walkableClimb = int(std::floor(metres / m_oRecast.ch));
	m_fWalkableClimb = float(m_oRecast.walkableClimb) * m_oRecast.ch;
}

void oCDetourNavMeshConfig::SetWalkableRadius(float metres)
{
	m_fWalkableRadius = metres;
	_QuantizeRadius();
}

void oCDetourNavMeshConfig::_QuantizeRadius()
{
	m_oRecast.walkableRadius = int(std::ceil(m_fWalkableRadius / m_oRecast.cs));
	m_oRecast.borderSize = m_oRecast.walkableRadius + 3;
	m_fWalkableRadius = float(m_oRecast.walkableRadius) * m_oRecast.cs;
}

void oCDetourNavMeshConfig::SetDesiredMinRegionArea(int side)
{
	m_iMinRegionSide = side;
	m_oRecast.minRegionArea = side * side;
}

void oCDetourNavMeshConfig::SetDesiredMergeRegionArea(int side)
{
	m_iMergeRegionSide = side;
	m_oRecast.mergeRegionArea = side * side;
}

// Factors under 0.9 give 0, which turns off Recast's sampling of the detail mesh;
// SetProbeCellWidth repeats this cutoff, so the two must change together.
void oCDetourNavMeshConfig::SetDesiredDetailSampleDist(float factor)
{
	m_fDetailSampleDistFactor = factor;
	m_oRecast.detailSampleDist = factor < 0.9f ? 0.f : factor * m_oRecast.cs;
}

void oCDetourNavMeshConfig::SetDesiredDetailSampleMaxError(float factor)
{
	m_fDetailSampleErrorFactor = factor;
	m_oRecast.detailSampleMaxError = factor * m_oRecast.ch;
}

void oCDetourNavMeshConfig::SetProbeCellWidth(float cellSize)
{
	rcConfig& c = m_oRecast;
	// Set before the rest, because the grid, the radius and the sample distance are all computed
	// from it. The lower bound keeps a zero or negative size out of the divisions.
	c.cs = std::max(cellSize, c_fMinSize);
	rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
	_QuantizeRadius();
	c.detailSampleDist = m_fDetailSampleDistFactor < 0.9f ? 0.f : m_fDetailSampleDistFactor * c.cs;
}

void oCDetourNavMeshConfig::SetProbeCellHeight(float cellHeight)
{
	rcConfig& c = m_oRecast;
	c.ch = std::max(cellHeight, c_fMinSize);
	_QuantizeHeights();
	c.detailSampleMaxError = m_fDetailSampleErrorFactor * c.ch;
}

// Rounds the stored metres, which are already rounded, so changes add up: a climb of 0.4 m at a
// cell height of 0.5 becomes 0 cells and 0 m, and stays 0 when the cell height shrinks again.
void oCDetourNavMeshConfig::_QuantizeHeights()
{
	rcConfig& c = m_oRecast;
	c.walkableHeight = int(std::ceil(m_fWalkableHeight / c.ch));
	m_fWalkableHeight = float(c.walkableHeight) * c.ch;
	c.walkableClimb = int(std::floor(m_fWalkableClimb / c.ch));
	m_fWalkableClimb = float(c.walkableClimb) * c.ch;
}

void oCDetourNavMeshConfig::SetBounding(oCBox3 const& box)
{
	rcConfig& c = m_oRecast;
	c.bmin[0] = box.m_v3Min.m_fX;
	c.bmin[1] = box.m_v3Min.m_fY;
	c.bmin[2] = box.m_v3Min.m_fZ;
	c.bmax[0] = box.m_v3Max.m_fX;
	c.bmax[1] = box.m_v3Max.m_fY;
	c.bmax[2] = box.m_v3Max.m_fZ;
	// Replaces cell counts set by hand. A box whose maximum lies below its minimum gives a count
	// under 1, which Validate reports.
	rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
}

oCBox3 oCDetourNavMeshConfig::GetBounding() const
{
	rcConfig const& c = m_oRecast;
	oCBox3 box;
	box.m_v3Min = oCVec3(c.bmin[0], c.bmin[1], c.bmin[2]);
	box.m_v3Max = oCVec3(c.bmax[0], c.bmax[1], c.bmax[2]);
	return box;
}

unsigned oCDetourNavMeshConfig::GetTilesCountMaxX() const
{
	// Rounds up so that a partial tile counts: 100 cells in tiles of 64 give (100 + 63) / 64 = 2.
	int const t = m_oRecast.tileSize;
	return t > 0 && m_oRecast.width > 0 ? unsigned((m_oRecast.width + t - 1) / t) : 0u;
}

unsigned oCDetourNavMeshConfig::GetTilesCountMaxY() const
{
	// The grid's height runs along z, so this counts tiles along z and not upwards.
	int const t = m_oRecast.tileSize;
	return t > 0 && m_oRecast.height > 0 ? unsigned((m_oRecast.height + t - 1) / t) : 0u;
}
