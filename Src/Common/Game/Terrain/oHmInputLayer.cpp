/*
 * Stores a terrain's painted grids, tracks which part of each changed, and resolves the selectors
 * that name them. Loading runs in a fixed order: the point count is checked against the bytes left
 * in the stream, the grid block is read at that size, then come the fields of later minor
 * versions. The shared rule is that a buffer holds exactly count x times count y elements; setters
 * refuse a mismatch and a failed read empties both. Changes widen one invalidated rectangle in
 * points, which selector lists test against a tile's rectangle in terrain units. Selectors keep
 * indices instead of layer pointers, so each query looks the layer up again.
 */
#include "Game/Terrain/oHmInputLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oHmGenerator.h"
#include "Game/Terrain/oHmLayerEffector.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Materials/oImage.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Each class in the hierarchy has its own minor version, so callers pass the id of the class
	// whose fields they are about to read. When saving, the current minor is returned and the
	// newest layout is written.
	unsigned oStoredMinor(oISerializer& s, unsigned classId, unsigned current)
	{
		return s.IsSaving() ? current : s.GetLoadedClassInfo(classId).GetMinorVersion();
	}

	bool oIsGridAccepted(oCUInt2 const& count)
	{
		if (count.m_uX == 0 && count.m_uY == 0)
			return true; // an empty layer, never painted
		// Both axes must pass: (2, 8193) is accepted, while (0, 5), (1, 64) and (8194, 2) are
		// refused.
		return count.m_uX >= 2 && count.m_uY >= 2 && count.m_uX <= oIHmInputLayer::c_uMaxPointsPerAxis &&
			   count.m_uY <= oIHmInputLayer::c_uMaxPointsPerAxis;
	}

	// A truncation toward zero that stays in the int range (NaN gives 0).
	int64_t oToPoints(float v)
	{
		// NaN is the one value that differs from itself. It has to be caught here because
		// converting it to an integer is undefined.
		if (!(v == v))
			return 0;
		double const d = std::trunc(double(v));
		// The bounds also catch infinities, whose conversion would be undefined too. At 4e9 a
		// side, the sums made in IsRectInvalidated stay far inside 64 bits.
		if (d > 4e9)
			return int64_t(4e9);
		if (d < -4e9)
			return int64_t(-4e9);
		return int64_t(d);
	}

	// The grid and its values together, or nothing when they disagree.
	template <class T>
	bool oAssignGrid(oCUInt2& count, oCTVector<T>& values, oCUInt2 const& newCount, oCTBuffer<T const> const& newValues)
	{
		// The product is taken in 64 bits so that a large count cannot wrap round to a matching
		// length. Both tests come before either assignment, so a refusal leaves the old grid
		// whole.
		if (!oIsGridAccepted(newCount) || uint64_t(newValues.GetLength()) != uint64_t(newCount.m_uX) * newCount.m_uY)
			return false;
		count = newCount;
		values.CopyFrom(newValues);
		return true;
	}

	template <class T>
	oCTVector<unsigned char> oBytesOf(oCTVector<T> const& v)
	{
		oCTVector<unsigned char> out;
		out.SetLength(unsigned(v.GetLength() * sizeof(T)));
		// An empty vector may have no storage, and memcpy must not be given a null pointer even
		// for zero bytes.
		if (!v.IsEmpty())
			memcpy(out.GetData(), v.GetData(), out.GetLength());
		return out;
	}

	// The bytes carry no point count, so their length is the only sign that they belong to the
	// present grid. A copy taken before a resize to another byte size is refused and v stays as it
	// was.
	template <class T>
	bool oRestoreBytes(oCTVector<T>& v, oCTBuffer<unsigned char const> const& bytes)
	{
		if (uint64_t(bytes.GetLength()) != uint64_t(v.GetLength()) * sizeof(T))
			return false;
		if (!v.IsEmpty())
			memcpy(v.GetData(), bytes.GetData(), bytes.GetLength());
		return true;
	}
} // namespace

// --- oIHmInputLayer ---------------------------------------------------------------------

void oIHmInputLayer::StaticConstructor(oCMetaClass& meta)
{
	// Keep this minor in step with the one _SerializePointCount passes to oStoredMinor. Saving
	// always writes the name, and a reader that saw minor 0 would skip it and take the name's
	// bytes for the grid.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetIcon(oIcons::Texture);
	oREGISTER_ATTRIBUTE(meta, oIHmInputLayer, m_sDisplayName, 277298115);
	oIMetaProperty* spacing = oREGISTER_READ_ONLY_PROPERTY(meta, oIHmInputLayer, GetSizeByPoint, 277298112);
	spacing->SetLabel("Points spacing");
	spacing->SetHelp("Distance between two points");
	spacing->SetUnit(oCUnit::M);
	oIMetaProperty* count = oREGISTER_READ_ONLY_PROPERTY(meta, oIHmInputLayer, GetPointCount, 277298114);
	count->SetLabel("Points count");
	count->SetHelp("Total resolution of the whole height map");
}
oREGISTER_CLASS(oIHmInputLayer)

bool oIHmInputLayer::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// The count itself is read by the grid's own form (_SerializePointCount),
	// which knows the size of a point.
	return true;
}

// Reads into locals and assigns the members only once everything has passed. It must run before
// _SerializeGrid, which takes its size from m_u2PointCount.
bool oIHmInputLayer::_SerializePointCount(oISerializer& s, unsigned elementBytes)
{
	unsigned const minor = oStoredMinor(s, c_uClassId, 1);
	if (s.IsSaving())
		return oSTSerialize<oCUInt2>::Serialize(s, m_u2PointCount, nullptr) && s.Serialize(m_sDisplayName, nullptr);
	oCUInt2 count;
	// Comparing with the bytes left stops a corrupt count before any grid is allocated. For
	// example, 8193 x 8193 points of 4 bytes need 268,500,996 bytes still in the stream.
	if (!oSTSerialize<oCUInt2>::Serialize(s, count, nullptr) || !oIsGridAccepted(count) ||
		uint64_t(count.m_uX) * count.m_uY * elementBytes > s.GetBytesLeftHint())
		return false;
	// Data of minor 0 holds no name, so the layer's name becomes empty.
	oCTString<char> name;
	if (minor >= 1 && !s.Serialize(name, nullptr))
		return false;
	m_u2PointCount = count;
	m_sDisplayName = name;
	return true;
}

// Elements are stored as they lie in memory, so T must be a plain type such as float or a packed
// colour. The template body lives in this .cpp, so only code here can instantiate it.
template <class T>
bool oIHmInputLayer::_SerializeGrid(oISerializer& s, oCTVector<T>& v)
{
	uint64_t const count = _GetGridCount();
	if (s.IsSaving())
	{
		// A buffer out of step with its count would store a grid no reader accepts.
		if (uint64_t(v.GetLength()) != count)
			return false;
		return s.Serialize(static_cast<void*>(v.GetData()), unsigned(count * sizeof(T)), "HeightMap");
	}
	// The block is read into a separate vector and swapped in on success; a short read leaves v
	// untouched.
	oCTVector<T> read;
	read.SetLength(unsigned(count));
	if (!s.Serialize(static_cast<void*>(read.GetData()), unsigned(count * sizeof(T)), "HeightMap"))
		return false;
	oSTTypeSwap<oCTVector<T>>::Swap(v, read);
	return true;
}

void oIHmInputLayer::_ResetLayer()
{
	m_u2PointCount = oCUInt2(0, 0);
	m_sDisplayName = oCTString<char>();
	m_oInvalidRect = oCIntRect();
}

void oIHmInputLayer::BuildShortName(oCTString<char>& out) const
{
	if (m_sDisplayName.IsNotEmpty())
		out = m_sDisplayName;
	else
		oISerializable::BuildShortName(out);
}

oCTString<char> oIHmInputLayer::GetSubLayerDisplayName(unsigned i) const
{
	oCTString<char> out;
	out.Print("%s-%u", m_sDisplayName.GetPtr(), i);
	return out;
}

oCGameScene* oIHmInputLayer::GetScene() const { return m_pHm ? m_pHm->GetScene() : nullptr; }

// Divides by the number of points, not by the intervals between them: 100 units over 50 points
// give 2, not 100 / 49.
oCVec2 oIHmInputLayer::GetSizeByPoint() const
{
	if (!m_pHm || m_u2PointCount.m_uX == 0 || m_u2PointCount.m_uY == 0)
		return oCVec2(0.f, 0.f);
	oCVec2 const size = m_pHm->GetSize();
	return oCVec2(size.m_fX / float(m_u2PointCount.m_uX), size.m_fY / float(m_u2PointCount.m_uY));
}

// Edges that only touch do not overlap: points 0 to 4 (start 0, size 5) miss a rectangle starting
// at 5. The starts are widened to 64 bits first, since c_oEmptyRect sits at the int limits.
bool oIHmInputLayer::_Overlap(oCIntRect const& inv, oCIntRect const& r)
{
	int64_t const ix = inv.m_i2TopLeft.m_iX, iy = inv.m_i2TopLeft.m_iY;
	int64_t const rx = r.m_i2TopLeft.m_iX, ry = r.m_i2TopLeft.m_iY;
	return ix < rx + r.m_i2Size.m_iX && rx < ix + inv.m_i2Size.m_iX && iy < ry + r.m_i2Size.m_iY && ry < iy + inv.m_i2Size.m_iY;
}

// Keeps a single bounding rectangle, so two distant strokes also cover the points between them.
// With position then size, (2, 3, 4, 5) joined with (10, 1, 2, 2) gives (2, 1, 10, 7).
void oIHmInputLayer::InvalidateRect(oCIntRect const& r)
{
	if (r.m_i2Size.m_iX <= 0 || r.m_i2Size.m_iY <= 0)
		return;
	// Nothing is pending yet, so r replaces the rectangle. Merging with a zero-sized one at (0, 0)
	// would stretch the result to the origin.
	if (m_oInvalidRect.m_i2Size.m_iX <= 0 || m_oInvalidRect.m_i2Size.m_iY <= 0)
	{
		m_oInvalidRect = r;
		return;
	}
	int64_t const x0 = std::min<int64_t>(m_oInvalidRect.m_i2TopLeft.m_iX, r.m_i2TopLeft.m_iX);
	int64_t const y0 = std::min<int64_t>(m_oInvalidRect.m_i2TopLeft.m_iY, r.m_i2TopLeft.m_iY);
	int64_t const x1 = std::max<int64_t>(int64_t(m_oInvalidRect.m_i2TopLeft.m_iX) + m_oInvalidRect.m_i2Size.m_iX, int64_t(r.m_i2TopLeft.m_iX) + r.m_i2Size.m_iX);
	int64_t const y1 = std::max<int64_t>(int64_t(m_oInvalidRect.m_i2TopLeft.m_iY) + m_oInvalidRect.m_i2Size.m_iY, int64_t(r.m_i2TopLeft.m_iY) + r.m_i2Size.m_iY);
	m_oInvalidRect = oCIntRect(int32_t(x0), int32_t(y0), int32_t(std::min<int64_t>(x1 - x0, INT32_MAX)), int32_t(std::min<int64_t>(y1 - y0, INT32_MAX)));
}

bool oIHmInputLayer::IsBufferRectInvalidated(oCIntRect const& r) const { return _Overlap(m_oInvalidRect, r); }

bool oIHmInputLayer::IsRectInvalidated(oCFloatRect const& r) const
{
	oCVec2 const s = GetSizeByPoint();
	// Written as a negated test so that a NaN spacing is turned away along with zero, before the
	// divisions below.
	if (!(s.m_fX > 0.f) || !(s.m_fY > 0.f))
		return false;
	int64_t const px = oToPoints(r.m_v2TopLeft.m_fX / s.m_fX), py = oToPoints(r.m_v2TopLeft.m_fY / s.m_fY);
	int64_t const sx = oToPoints(r.m_v2Size.m_fX / s.m_fX), sy = oToPoints(r.m_v2Size.m_fY / s.m_fY);
	int64_t const ix = m_oInvalidRect.m_i2TopLeft.m_iX, iy = m_oInvalidRect.m_i2TopLeft.m_iY;
	// Wider than _Overlap by design of its bounds: with a spacing of 2, a tile at 10 of size 20
	// gives px = 5 and sx = 10. A change starting at point 15 meets it (15 < 16), and so does one
	// covering points 0 to 4 (0 + 5 >= 5).
	return ix < px + sx + 1 && iy < py + sy + 1 && ix + m_oInvalidRect.m_i2Size.m_iX >= px && iy + m_oInvalidRect.m_i2Size.m_iY >= py;
}

// --- oIHmColorByteInputLayer -----------------------------------------------------------

void oIHmColorByteInputLayer::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Byte layer");
	meta.SetIcon(oIcons::Texture);
}
oREGISTER_CLASS(oIHmColorByteInputLayer)

bool oIHmColorByteInputLayer::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oIHmInputLayer::OnLoadingChangedClassHierarchy(info))
		return true;
	// Reached only when the base class has not already handled the change.
	return info.HandleNewIntermediateClass(oIHmInputLayer::ClassName(), ClassName(), false, 1, 0);
}

// Points at the chosen byte of the first point; the stride leads to the same byte of the next. For
// sub-layer 2 of an RGBA layer, point i is at byte i * 4 + 2. Sub-layer 4 has no byte there, so
// its data pointer is null.
oCHmByteSampleHelper oIHmColorByteInputLayer::GetSampleHelper(unsigned subLayer) const
{
	oCHmByteSampleHelper h;
	unsigned char const* buffer = GetBuffer();
	// A channel past the point's bytes has nothing to read.
	h.m_pData = buffer && subLayer < GetBufferStride() ? buffer + subLayer : nullptr;
	h.m_uStride = GetBufferStride();
	h.m_u2PointCount = m_u2PointCount;
	h.m_v2SizeByPoint = GetSizeByPoint();
	return h;
}

bool oIHmColorByteInputLayer::_IsImageAccepted(oCImage const& image)
{
	oCUInt2 const size = image.GetSize();
	// The explicit minimum of 2 is needed because oIsGridAccepted also lets (0, 0) through, which
	// an import must not.
	return size.m_uX >= 2 && size.m_uY >= 2 && oIsGridAccepted(size) && image.GetData();
}

// Call it once the new point count and buffer are in place: InvalidateAll takes its extent from
// the count, and the terrain rebuilds its texture from the inputs.
void oIHmColorByteInputLayer::_AfterImport()
{
	if (m_pHm)
		m_pHm->GenInternalTextureFromInputs();
	InvalidateAll();
}

// --- oCHmInputLayerColor ---------------------------------------------------------------

void oCHmInputLayerColor::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("RGBA layer");
	// Minor 1 added the four-sub-layer flag and minor 2 the names; Serialize tests the stored
	// minor in that order.
	meta.SetVersion(oCVersion(1, 3));
	meta.SetIcon(oCTStr<char>("Editor/Icon/heightmap-4layer.png"));
}
oREGISTER_CLASS(oCHmInputLayerColor)

oCHmInputLayerColor::oCHmInputLayerColor()
{
	char const* const names[c_uNameCount] = {"Red", "Green", "Blue", "Alpha", ""};
	for (unsigned i = 0; i < c_uNameCount; ++i)
		m_asNames[i] = names[i];
}

bool oCHmInputLayerColor::Serialize(oISerializer& s)
{
	unsigned const minor = oStoredMinor(s, c_uClassId, 3);
	bool ok = oIHmColorByteInputLayer::Serialize(s) && _SerializePointCount(s, 4) && _SerializeGrid(s, m_aBuffer);
	if (ok && minor >= 1)
		ok = s.Serialize(m_bFourSubLayers, nullptr);
	if (ok && minor >= 2)
	{
		unsigned count = c_uNameCount;
		// The stored length is checked before the loop because it indexes the fixed array
		// m_asNames. A shorter stored list leaves the remaining names as they were.
		ok = s.Serialize(count, "Array.Length") && (s.IsSaving() || count <= c_uNameCount);
		for (unsigned i = 0; ok && i < count; ++i)
			ok = s.Serialize(m_asNames[i], nullptr);
	}
	// Count and buffer are cleared together. Points left in the buffer beside a zero count would
	// make _SerializeGrid refuse the next save.
	if (!ok && !s.IsSaving())
	{
		_ResetLayer();
		m_aBuffer.Clear();
	}
	return ok;
}

oCTVector<unsigned char> oCHmInputLayerColor::SaveForUndo() const { return oBytesOf(m_aBuffer); }

void oCHmInputLayerColor::RestoreFromUndo(oCTBuffer<unsigned char const> const& bytes)
{
	if (oRestoreBytes(m_aBuffer, bytes))
		InvalidateAll();
}

oCTString<char> oCHmInputLayerColor::GetSubLayerDisplayName(unsigned i) const
{
	return i < c_uNameCount ? m_asNames[i] : oCTString<char>();
}

// Leaves the invalidated rectangle alone, unlike ReadFromImage and RestoreFromUndo, so the caller
// has to report the change.
bool oCHmInputLayerColor::SetColors(oCUInt2 const& count, oCTBuffer<oCColor4u const> const& colors)
{
	return oAssignGrid(m_u2PointCount, m_aBuffer, count, colors);
}

void oCHmInputLayerColor::WriteToImage(oCImage& image) const
{
	image.SetSize(m_u2PointCount);
	// The copy is as long as the buffer, while the image is sized from the point count. Code that
	// edits through GrabColors must therefore keep the length.
	if (!m_aBuffer.IsEmpty() && image.GetData())
		memcpy(image.GetData(), m_aBuffer.GetData(), m_aBuffer.GetLength() * sizeof(oCColor4u));
}

bool oCHmInputLayerColor::ReadFromImage(oCImage const& image)
{
	if (!_IsImageAccepted(image))
		return false;
	oCTBuffer2<oCColor4u> const& pixels = image.GetPixels();
	SetColors(image.GetSize(), oCTBuffer<oCColor4u const>(pixels.GetData(), unsigned(pixels.GetCount())));
	_AfterImport();
	return true;
}

// --- oCHmInputLayerByteColorChannel -----------------------------------------------------

void oCHmInputLayerByteColorChannel::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Single color layer");
	meta.SetIcon(oCTStr<char>("Editor/Icon/heightmap-1layer.png"));
}
oREGISTER_CLASS(oCHmInputLayerByteColorChannel)

bool oCHmInputLayerByteColorChannel::Serialize(oISerializer& s)
{
	bool const ok = oIHmColorByteInputLayer::Serialize(s) && _SerializePointCount(s, 1) && _SerializeGrid(s, m_aBuffer);
	if (!ok && !s.IsSaving())
	{
		_ResetLayer();
		m_aBuffer.Clear();
	}
	return ok;
}

void oCHmInputLayerByteColorChannel::RestoreFromUndo(oCTBuffer<unsigned char const> const& bytes)
{
	if (oRestoreBytes(m_aBuffer, bytes))
		InvalidateAll();
}

bool oCHmInputLayerByteColorChannel::SetBytes(oCUInt2 const& count, oCTBuffer<unsigned char const> const& bytes)
{
	return oAssignGrid(m_u2PointCount, m_aBuffer, count, bytes);
}

void oCHmInputLayerByteColorChannel::WriteToImage(oCImage& image) const
{
	image.SetSize(m_u2PointCount);
	oCColor4u* out = image.GetData();
	// The test on out ends the loop at once when the image has no pixels after SetSize.
	for (unsigned i = 0; out && i < m_aBuffer.GetLength(); ++i)
		out[i] = oCColor4u(m_aBuffer[i], m_aBuffer[i], m_aBuffer[i], 255);
}

bool oCHmInputLayerByteColorChannel::ReadFromImage(oCImage const& image)
{
	if (!_IsImageAccepted(image))
		return false;
	oCTBuffer2<oCColor4u> const& pixels = image.GetPixels();
	m_u2PointCount = image.GetSize();
	m_aBuffer.SetLength(unsigned(pixels.GetCount()));
	// Green, blue and alpha are dropped: (200, 10, 30, 255) becomes 200. A grey image written by
	// WriteToImage comes back unchanged.
	for (unsigned i = 0; i < m_aBuffer.GetLength(); ++i)
		m_aBuffer[i] = pixels.GetData()[i].m_uR;
	_AfterImport();
	return true;
}

// --- oCHmInputLayerHeight ---------------------------------------------------------------

void oCHmInputLayerHeight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Height layer");
	meta.SetVersion(oCVersion(1, 1));
	meta.SetIcon(oCTStr<char>("Editor/Icon/heightmap-height-layer.png"));
}
oREGISTER_CLASS(oCHmInputLayerHeight)

bool oCHmInputLayerHeight::Serialize(oISerializer& s)
{
	unsigned const minor = oStoredMinor(s, c_uClassId, 1);
	bool ok = oIHmInputLayer::Serialize(s) && _SerializePointCount(s, 4) && _SerializeGrid(s, m_afHeights);
	if (ok && minor >= 1)
		ok = oSTSerialize<oCVec2>::Serialize(s, m_v2MinMax, nullptr);
	if (!s.IsSaving())
	{
		if (!ok)
		{
			_ResetLayer();
			m_afHeights.Clear();
			m_v2MinMax = oCVec2(0.f, 0.f);
		}
		// The minimum and maximum read from the stream are used as they are, so GetMinMaxHeights
		// does not scan the grid after a load.
		m_bMinMaxStale = false;
	}
	return ok;
}

oCTVector<unsigned char> oCHmInputLayerHeight::SaveForUndo() const { return oBytesOf(m_afHeights); }

void oCHmInputLayerHeight::RestoreFromUndo(oCTBuffer<unsigned char const> const& bytes)
{
	if (!oRestoreBytes(m_afHeights, bytes))
		return;
	// The restored heights may have other extremes; the scan is put off until GetMinMaxHeights
	// asks for them.
	m_bMinMaxStale = true;
	InvalidateAll();
}

bool oCHmInputLayerHeight::SetHeights(oCUInt2 const& count, oCTBuffer<float const> const& heights)
{
	if (!oAssignGrid(m_u2PointCount, m_afHeights, count, heights))
		return false;
	m_bMinMaxStale = true;
	return true;
}

oCVec2 oCHmInputLayerHeight::GetMinMaxHeights()
{
	if (m_bMinMaxStale)
		_RecomputeMinMaxHeights();
	return m_v2MinMax;
}

void oCHmInputLayerHeight::_RecomputeMinMaxHeights()
{
	m_v2MinMax = oCVec2(FLT_MAX, -FLT_MAX);
	for (float h : m_afHeights)
	{
		// Both comparisons are false for NaN, so such a height changes neither bound.
		m_v2MinMax.m_fX = h < m_v2MinMax.m_fX ? h : m_v2MinMax.m_fX;
		m_v2MinMax.m_fY = h > m_v2MinMax.m_fY ? h : m_v2MinMax.m_fY;
	}
	m_bMinMaxStale = false;
}

void oCHmInputLayerHeight::Smooth()
{
	unsigned const w = m_u2PointCount.m_uX, d = m_u2PointCount.m_uY;
	// The neighbour offsets below rely on rows of w points, so a buffer out of step with the count
	// is left alone.
	if (uint64_t(m_afHeights.GetLength()) != uint64_t(w) * d)
		return;
	float* h = m_afHeights.GetData();
	for (unsigned i = 0; i < w; ++i)
		for (unsigned j = 0; j < d; ++j)
		{
			uint64_t const at = uint64_t(j) * w + i;
			float const self = h[at];
			float const right = i + 1 < w ? h[at + 1] : self;
			float const left = i > 0 ? h[at - 1] : self;
			float const far = j + 1 < d ? h[at + w] : self;
			float const near = j > 0 ? h[at - w] : self;
			// Left and near are already smoothed here, right and far are not. A 2 x 2 grid of 4,
			// 0, 0, 0 becomes 2, 0.5, 0.5, 0.25.
			h[at] = (right + left + far + near) * 0.25f;
		}
	m_bMinMaxStale = true;
}

// --- selectors ---------------------------------------------------------------------------

void oCHmInputLayerSelector::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Layer selector"); }
oREGISTER_CLASS(oCHmInputLayerSelector)

bool oCHmInputLayerSelector::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_uLayerIndex, nullptr) && s.Serialize(m_uSubLayerIndex, nullptr);
}

// The list must be set up first, because the terrain is copied from it here and its own Setup
// empties the registrations. The list keeps this selector's address, so the selector must not move
// or die while the list is in use.
void oCHmInputLayerSelector::Setup(oCHmInputLayerSelectorList& list, oIMetaClass const& requiredClass)
{
	list._Add(*this);
	m_pList = &list;
	m_pHm = list.GetHm();
	m_pRequiredClass = &requiredClass;
}

oIHmInputLayer* oCHmInputLayerSelector::GetLayer() const
{
	if (!m_pHm || m_uLayerIndex == c_uNone || m_uLayerIndex >= m_pHm->GetInputLayers().GetLength())
		return nullptr;
	oIHmInputLayer* layer = m_pHm->GetInputLayers()[m_uLayerIndex];
	if (!layer || (m_pRequiredClass && !layer->GetMetaClass()->IsKindOf(*m_pRequiredClass)))
		return nullptr;
	return layer;
}

oCTString<char> oCHmInputLayerSelector::UiGetName() const
{
	oCTString<char> out;
	// Tested first, since c_uNone would otherwise be reported as an invalid index.
	if (m_uLayerIndex == c_uNone)
		return oCTString<char>("-");
	if (!m_pHm || m_uLayerIndex >= m_pHm->GetInputLayers().GetLength() || !m_pHm->GetInputLayers()[m_uLayerIndex])
	{
		out.Print("*** Index %u invalid ***", m_uLayerIndex);
		return out;
	}
	// The index is known to hold a layer by now, so a null result can only mean the wrong class.
	if (oIHmInputLayer* layer = GetLayer())
		return layer->GetSubLayerDisplayName(m_uSubLayerIndex);
	oCTString<char> const label(m_pRequiredClass ? m_pRequiredClass->GetLabel() : oCTStr<char>(""));
	out.Print("*** Index %u is not of type '%s' ***", m_uLayerIndex, label.GetPtr());
	return out;
}

// Copies the generator's terrain pointer now, so the generator must already be attached to its
// terrain. Generator and effector exclude each other: binding one clears the other.
void oCHmInputLayerSelectorList::Setup(oIHmGenerator& generator)
{
	m_apSelectors.Clear();
	m_pGenerator = &generator;
	m_pEffector = nullptr;
	m_pHm = generator.GetHm();
}

void oCHmInputLayerSelectorList::Setup(oIHmLayerEffector& effector)
{
	m_apSelectors.Clear();
	m_pEffector = &effector;
	m_pGenerator = nullptr;
	m_pHm = effector.GetHm();
}

bool oCHmInputLayerSelectorList::IsRectInvalidated(oCFloatRect const& rect) const
{
	for (oCHmInputLayerSelector const* sel : m_apSelectors)
		if (oIHmInputLayer const* layer = sel->GetLayer())
			if (layer->IsRectInvalidated(rect))
				return true;
	return false;
}

// Compares bare indices without resolving the layer, so a selector counts even if its index holds
// no layer of the class it requires.
bool oCHmInputLayerSelectorList::GetDependOnInputIndex(unsigned layerIndex) const
{
	for (oCHmInputLayerSelector const* sel : m_apSelectors)
		if (sel->m_uLayerIndex == layerIndex)
			return true;
	return false;
}
