#pragma once
// The painted source layers of a height-map terrain (oCBasicHeightMapGo),
// and the selectors through which its generators and effectors name them.
//
//     oIHmInputLayer                  a grid of points over the terrain's size
//       oCHmInputLayerHeight          one float per point (layer 0 by convention)
//       oIHmColorByteInputLayer       bytes per point, sampled channel by channel
//         oCHmInputLayerColor         RGBA (layer 1: the ground sub-layers)
//         oCHmInputLayerByteColorChannel  one byte
//
// Each layer keeps an invalidated rectangle in points: InvalidateAll covers
// the grid, the terrain empties it after a generation, and generators ask
// whether their tile's rectangle meets it to rebuild only what changed.
// Whoever changes a buffer calls the terrain's InputModified(layer index).
//
//     oCHmInputLayerSelector sel(1, 2);    // layer 1, sub-layer 2 (blue)
//     sel.Setup(list, *oCTRegisterClass<oCHmInputLayerColor>::MetaClass());
//     if (oIHmInputLayer* layer = sel.GetLayer()) ...
//
// Stored grids: the point count, then a raw block "HeightMap" of exactly
// the grid's bytes. A read refuses a side of 1 point, one side 0 without the
// other, a side above c_uMaxPointsPerAxis or a block that is not the
// grid's size; the layer is then left empty (point count (0, 0)), which
// every query reads as zero. Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oImage.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Game/Terrain/oHmSampling.h"

class oCBasicHeightMapGo;
class oCGameScene;
class oCImage;
class oIHmGenerator;
class oIHmLayerEffector;
class oCHmInputLayerSelectorList;

class oIHmInputLayer : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIHmInputLayer, oISerializable, 284661730)
	oREFLECTED_ABSTRACT
public:
	// Larger grids are refused when read (an RGBA layer of 8193² points is
	// 256 MiB).
	static constexpr unsigned c_uMaxPointsPerAxis = 8193;
	// The rectangle a generation leaves: meets nothing.
	static constexpr oCIntRect c_oEmptyRect = oCIntRect(2147483647, 2147483647, int32_t(-2147483647 - 1), int32_t(-2147483647 - 1));

	oIHmInputLayer() = default;
	oIHmInputLayer(oIHmInputLayer const&) = delete;
	oIHmInputLayer& operator=(oIHmInputLayer const&) = delete;

	bool Serialize(oISerializer& s) override;
	// The display name, else the default short name.
	void BuildShortName(oCTString<char>& out) const override;

	virtual void Setup(oCBasicHeightMapGo& hm) { m_pHm = &hm; }
	// A copy of the buffer's bytes; restoring takes only a copy of the
	// buffer's current byte size, then invalidates everything.
	virtual oCTVector<unsigned char> SaveForUndo() const { return oCTVector<unsigned char>(); }
	virtual void RestoreFromUndo(oCTBuffer<unsigned char const> const&) {}
	virtual unsigned GetSubLayerCount() const { return 1; }
	// "<display name>-<i>".
	virtual oCTString<char> GetSubLayerDisplayName(unsigned i) const;

	oCBasicHeightMapGo* GetHm() const { return m_pHm; }
	oCGameScene* GetScene() const;
	oCUInt2 const& GetPointCount() const { return m_u2PointCount; }
	// Terrain size / point count per axis; (0, 0) without a terrain or points.
	oCVec2 GetSizeByPoint() const;
	oCTString<char> const& GetDisplayName() const { return m_sDisplayName; }
	void SetDisplayName(oCTStr<char> const& name) { m_sDisplayName = oCTString<char>(name); }

	void InvalidateAll() { m_oInvalidRect = oCIntRect(0, 0, int32_t(m_u2PointCount.m_uX), int32_t(m_u2PointCount.m_uY)); }
	void ClearInvalidation() { m_oInvalidRect = c_oEmptyRect; }
	// Adds a painted rectangle (in points) to the invalidated one.
	void InvalidateRect(oCIntRect const& r);
	oCIntRect const& GetInvalidRect() const { return m_oInvalidRect; }
	// Strict overlap with the invalidated rectangle on both axes.
	bool IsBufferRectInvalidated(oCIntRect const& r) const;
	// r in terrain-local units; its position and size in points (truncated)
	// meet the invalidated rectangle, the far edges included.
	bool IsRectInvalidated(oCFloatRect const& r) const;

	// Strict overlap of two point rectangles, without overflow.
	static bool _Overlap(oCIntRect const& inv, oCIntRect const& r);

protected:
	// The point count read (checked), or written; false for a refused count.
	// elementBytes sizes the grid against what the stream still holds.
	bool _SerializePointCount(oISerializer& s, unsigned elementBytes);
	// The grid's raw block: on reading v is sized to the point count first.
	template <class T>
	bool _SerializeGrid(oISerializer& s, oCTVector<T>& v);
	uint64_t _GetGridCount() const { return uint64_t(m_u2PointCount.m_uX) * m_u2PointCount.m_uY; }
	// After a refused read: no points, no name.
	void _ResetLayer();

	oCUInt2 m_u2PointCount;
	oCTString<char> m_sDisplayName;
	oCBasicHeightMapGo* m_pHm = nullptr;
	oCIntRect m_oInvalidRect;
};

class oIHmColorByteInputLayer : public oIHmInputLayer
{
	oREFLECTED_VIRTUAL_CLASS(oIHmColorByteInputLayer, oIHmInputLayer, 288143928)
	oREFLECTED_ABSTRACT
public:
	// Data stored before this class existed names oIHmInputLayer as parent:
	// it reads through this class (version 1.0).
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	virtual unsigned GetBufferStride() const = 0;
	virtual unsigned char const* GetBuffer() const = 0;
	virtual void WriteToImage(oCImage& image) const = 0;
	// The image becomes the layer; the terrain rebuilds its colour texture
	// and everything is invalidated. False, the layer unchanged, for an
	// image of fewer than 2 or more than c_uMaxPointsPerAxis points a side.
	virtual bool ReadFromImage(oCImage const& image) = 0;

	// The sub-layer selects the byte inside each point.
	oCHmByteSampleHelper GetSampleHelper(unsigned subLayer) const;

protected:
	static bool _IsImageAccepted(oCImage const& image);
	// After an import: the terrain's colour texture, then InvalidateAll.
	void _AfterImport();
};

class oCHmInputLayerColor : public oIHmColorByteInputLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCHmInputLayerColor, oIHmColorByteInputLayer, 284732034)
public:
	static constexpr unsigned c_uNameCount = 5;

	oCHmInputLayerColor();

	bool Serialize(oISerializer& s) override;
	oCTVector<unsigned char> SaveForUndo() const override;
	void RestoreFromUndo(oCTBuffer<unsigned char const> const& bytes) override;
	// 5 (no channel, red, green, blue, alpha), or 4 with the flag.
	unsigned GetSubLayerCount() const override { return m_bFourSubLayers ? 4u : 5u; }
	oCTString<char> GetSubLayerDisplayName(unsigned i) const override;
	unsigned GetBufferStride() const override { return 4; }
	unsigned char const* GetBuffer() const override { return reinterpret_cast<unsigned char const*>(m_aBuffer.GetData()); }
	void WriteToImage(oCImage& image) const override;
	bool ReadFromImage(oCImage const& image) override;

	oCTVector<oCColor4u> const& GetColors() const { return m_aBuffer; }
	// Sets the point count and the texels (count x × count y of them).
	bool SetColors(oCUInt2 const& count, oCTBuffer<oCColor4u const> const& colors);
	oCTVector<oCColor4u>& GrabColors() { return m_aBuffer; }
	bool m_bFourSubLayers = false;
	oCTString<char> m_asNames[c_uNameCount];

private:
	oCTVector<oCColor4u> m_aBuffer;
};

class oCHmInputLayerByteColorChannel : public oIHmColorByteInputLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCHmInputLayerByteColorChannel, oIHmColorByteInputLayer, 288141842)
public:
	bool Serialize(oISerializer& s) override;
	oCTVector<unsigned char> SaveForUndo() const override { return m_aBuffer; }
	void RestoreFromUndo(oCTBuffer<unsigned char const> const& bytes) override;
	unsigned GetBufferStride() const override { return 1; }
	unsigned char const* GetBuffer() const override { return m_aBuffer.GetData(); }
	// Pixel i = (b, b, b, 255); reading takes the red channel.
	void WriteToImage(oCImage& image) const override;
	bool ReadFromImage(oCImage const& image) override;

	oCTVector<unsigned char> const& GetBytes() const { return m_aBuffer; }
	bool SetBytes(oCUInt2 const& count, oCTBuffer<unsigned char const> const& bytes);

private:
	oCTVector<unsigned char> m_aBuffer;
};

class oCHmInputLayerHeight : public oIHmInputLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCHmInputLayerHeight, oIHmInputLayer, 284662227)
public:
	bool Serialize(oISerializer& s) override;
	oCTVector<unsigned char> SaveForUndo() const override;
	void RestoreFromUndo(oCTBuffer<unsigned char const> const& bytes) override;
	oCTString<char> GetSubLayerDisplayName(unsigned) const override { return m_sDisplayName; }

	oCTVector<float> const& GetHeights() const { return m_afHeights; }
	// For modification: the minimum and maximum are then stale.
	oCTVector<float>& GrabHeights()
	{
		m_bMinMaxStale = true;
		return m_afHeights;
	}
	bool SetHeights(oCUInt2 const& count, oCTBuffer<float const> const& heights);
	// x = minimum, y = maximum; recomputed first when stale.
	oCVec2 GetMinMaxHeights();
	oCVec2 const& GetStoredMinMaxHeights() const { return m_v2MinMax; }
	bool IsMinMaxStale() const { return m_bMinMaxStale; }
	// Over every height; (largest float, -largest float) without heights.
	void _RecomputeMinMaxHeights();
	// In place, column by column: each point becomes the mean of its four
	// neighbours (the point itself standing for one outside the grid), the
	// points already smoothed in this pass used as they now are.
	void Smooth();

private:
	oCTVector<float> m_afHeights;
	oCVec2 m_v2MinMax;
	bool m_bMinMaxStale = true;
};

// --- selectors -------------------------------------------------------------------------

class oCHmInputLayerSelector : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCHmInputLayerSelector, oISerializable, 285232512)
public:
	static constexpr uint32_t c_uNone = 0xFFFFFFFFu;

	oCHmInputLayerSelector() = default;
	oCHmInputLayerSelector(uint32_t layer, uint32_t subLayer) : m_uLayerIndex(layer), m_uSubLayerIndex(subLayer) {}
	// Only the indices are copied: the copy is bound to no list.
	oCHmInputLayerSelector(oCHmInputLayerSelector const& o) : oISerializable(o), m_uLayerIndex(o.m_uLayerIndex), m_uSubLayerIndex(o.m_uSubLayerIndex) {}
	oCHmInputLayerSelector& operator=(oCHmInputLayerSelector const& o)
	{
		m_uLayerIndex = o.m_uLayerIndex;
		m_uSubLayerIndex = o.m_uSubLayerIndex;
		return *this;
	}

	// The layer index (u32), the sub-layer index (u32).
	bool Serialize(oISerializer& s) override;

	// Joins the list, takes its terrain, and accepts only layers of that
	// class or derived.
	void Setup(oCHmInputLayerSelectorList& list, oIMetaClass const& requiredClass);
	oCBasicHeightMapGo* GetHm() const { return m_pHm; }
	// Null for none, an index past the terrain's layers or another class.
	oIHmInputLayer* GetLayer() const;
	// "-", the sub-layer's name, or the wrong-type and invalid-index texts.
	oCTString<char> UiGetName() const;

	uint32_t m_uLayerIndex = 0;
	uint32_t m_uSubLayerIndex = 0;

private:
	oCHmInputLayerSelectorList* m_pList = nullptr;
	oCBasicHeightMapGo* m_pHm = nullptr;
	oIMetaClass const* m_pRequiredClass = nullptr;
};

class oCHmInputLayerSelectorList
{
public:
	// Binding anew forgets the selectors registered before.
	void Setup(oIHmGenerator& generator);
	void Setup(oIHmLayerEffector& effector);
	void _Add(oCHmInputLayerSelector& selector) { m_apSelectors.AddCopy(&selector); }

	// Some selector's layer exists and reports the rectangle invalidated.
	bool IsRectInvalidated(oCFloatRect const& rect) const;
	// Some selector selects that layer index.
	bool GetDependOnInputIndex(unsigned layerIndex) const;

	oCTVector<oCHmInputLayerSelector*> const& GetSelectors() const { return m_apSelectors; }
	oCBasicHeightMapGo* GetHm() const { return m_pHm; }
	oIHmGenerator* GetGenerator() const { return m_pGenerator; }
	oIHmLayerEffector* GetEffector() const { return m_pEffector; }

private:
	oCTVector<oCHmInputLayerSelector*> m_apSelectors;
	oCBasicHeightMapGo* m_pHm = nullptr;
	oIHmGenerator* m_pGenerator = nullptr;
	oIHmLayerEffector* m_pEffector = nullptr;
};
