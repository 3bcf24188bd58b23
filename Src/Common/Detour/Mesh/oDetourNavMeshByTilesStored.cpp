// The stored form of the tiled mesh ("Tile mesh"), with the fields older
// files held and dropped since.
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Kernel/Runtime/oConsole.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	template <class T>
	bool oSkip(oISerializer& s)
	{
		T dropped{};
		return s.Serialize(dropped, nullptr);
	}
} // namespace

bool oCDetourNavMeshByTiles::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinorVersion : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Fields of the files up to a minor (never written) and from one on.
	auto upTo = [&](unsigned n) { return !saving && minor <= n; };
	auto from = [&](unsigned n) { return saving || minor >= n; };
	if (!saving && minor > c_uMinorVersion)
	{
		oReportError("Detour", "tile mesh version 1.%u is newer than 1.%u", minor, c_uMinorVersion);
		return false;
	}
	if (!saving)
	{
		// A read starts from an empty mesh: nothing of a failed read stays.
		_ReleaseLoadedTiles();
		m_apTiles.Clear();
	}
	if (upTo(10) && !oSkip<float>(s))
		return false;
	if (upTo(9) && !s.Serialize(m_iTileCapacity, nullptr))
		return false;
	if (!s.Serialize(m_iBuiltTileCount, nullptr) || !s.Serialize(m_iPolysPerTile, nullptr) || !s.Serialize(m_bReserved3, nullptr) ||
		!s.Serialize(m_bGridValid, nullptr) || !s.Serialize(m_fDebugHeightOffset, nullptr) || !s.Serialize(m_bInnerBoundaries, nullptr) ||
		!s.Serialize(m_bGridBuilt, nullptr))
		return false;
	if (upTo(12) && !oSkip<bool>(s))
		return false;
	if (upTo(4))
	{
		if (!oSTSerialize<oCVec3>::Serialize(s, m_b3LocalBounds.m_v3Min, nullptr) ||
			!oSTSerialize<oCVec3>::Serialize(s, m_b3LocalBounds.m_v3Max, nullptr))
			return false;
	}
	else if (!oSTSerialize<oCBox3>::Serialize(s, m_b3LocalBounds, nullptr))
		return false;
	if (!s.Serialize(m_bReserved2, nullptr))
		return false;
	if (upTo(11) && !oSkip<bool>(s))
		return false;
	for (bool& b : m_abReserved4To7)
		if (!s.Serialize(b, nullptr))
			return false;
	if (!s.Serialize(m_fReservedValue, nullptr) || !s.Serialize(m_bTileBoxes, nullptr) ||
		!oSTSerialize<oCBox3>::Serialize(s, m_b3WorldBounds, nullptr))
		return false;
	if (upTo(3))
	{
		// The off-mesh connections of the first files, dropped.
		int n = 0;
		if (!s.Serialize(n, nullptr))
			return false;
		if (n < 0 || uint64_t(n) * 11 > s.GetBytesLeftHint())
		{
			oReportError("Detour", "tile mesh announces %d old off-mesh connections", n);
			return false;
		}
		for (int i = 0; i < n; ++i)
			if (!oSkip<float>(s) || !oSkip<uint8_t>(s) || !oSkip<uint16_t>(s) || !oSkip<uint8_t>(s) || !oSkip<unsigned>(s))
				return false;
		for (int i = 0; i < 6 * n; ++i)
			if (!oSkip<float>(s))
				return false;
		if (!oSkip<int>(s))
			return false;
	}
	if (upTo(8))
	{
		// Files of that age held the tiles inside the mesh: the mesh owns them.
		if (!oSerializeOwnedPtrVector(s, m_apLoadedTiles, nullptr))
			return false;
		m_apTiles = m_apLoadedTiles;
	}
	if (upTo(13))
	{
		oCTVector<oISerializable*> links;
		bool const ok = oSerializeOwnedPtrVector(s, links, nullptr);
		for (oISerializable* link : links)
			if (link)
				oISerializable::DestroyObject(link);
		if (!ok)
			return false;
	}
	int inlineTileSize = 0;
	if (upTo(10))
	{
		// An obsolete inline configuration: only its tile size lives on.
		for (int i = 0; i < 6; ++i)
			if (!oSkip<float>(s))
				return false;
		for (int i = 0; i < 3; ++i)
			if (!oSkip<int>(s))
				return false;
		if (!oSkip<float>(s))
			return false;
		for (int i = 0; i < 3; ++i)
			if (!oSkip<int>(s))
				return false;
		if (!s.Serialize(inlineTileSize, nullptr))
			return false;
	}
	if (!s.Serialize(m_oConfig, nullptr))
		return false;
	if (upTo(10))
		m_oConfig.SetTileSize(inlineTileSize);
	if (!s.Serialize(m_bAllStaticShapes, nullptr) || !s.Serialize(m_iGridStamp, nullptr) || !s.Serialize(m_iTileCapacity, nullptr) ||
		!s.Serialize(m_iTileCountX, nullptr) || !s.Serialize(m_iTileCountZ, nullptr))
		return false;
	if (upTo(11) && !oSkip<bool>(s))
		return false;
	if (from(4) && !s.Serialize(m_uNextOffMeshLinkId, nullptr))
		return false;
	if (!saving && minor >= 6 && minor <= 10 && !oSkip<bool>(s))
		return false;
	if (from(7) && !s.Serialize(m_bRunTimeRebuild, nullptr))
		return false;
	if (from(8))
	{
		if (!s.Serialize(m_bEnabledStored, nullptr))
			return false;
	}
	else
		m_bEnabledStored = true;
	if (!saving)
	{
		// The tiling is used to size Detour's mesh and the grid: a stored one
		// that cannot be is refused here rather than later.
		int64_t const cells = int64_t(m_iTileCountX) * m_iTileCountZ;
		if (m_iTileCountX < 0 || m_iTileCountZ < 0 || m_iTileCapacity < 0 || m_iTileCapacity > c_iMaxTileCapacity || cells > m_iTileCapacity ||
			m_iPolysPerTile < 0 || m_iPolysPerTile > (1 << 22))
		{
			oReportError("Detour", "tile mesh stores a tiling of %d x %d tiles in %d, %d polygons a tile", m_iTileCountX, m_iTileCountZ,
				m_iTileCapacity, m_iPolysPerTile);
			_ReleaseLoadedTiles();
			m_apTiles.Clear();
			m_iTileCountX = m_iTileCountZ = m_iTileCapacity = m_iPolysPerTile = 0;
			// Every field was read: the reader stays in step, and the owner
			// leaves this mesh out (InitForLoad refuses it).
			m_bStoredTilingRefused = true;
			return true;
		}
		m_bStoredTilingRefused = false;
	}
	return true;
}
