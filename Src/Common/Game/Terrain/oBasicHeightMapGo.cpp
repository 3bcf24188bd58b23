/*
 * Loads, saves and runs a height-map terrain, from stored grids or layers through to generator
 * output and point queries. A read ends in SetupAll, registration then marks everything invalid,
 * and OnPostGameRegister runs the first GenMeshes. GenMeshes fills the colour texture, writes the
 * material parameters, lets the generators build and only then clears the invalid rects they may
 * consult. Edits re-enter through InputModified. Queries turn world XZ into local XZ by
 * subtracting the position, and use either the input layers or the built-in buffers. The point
 * count, the size and the size by point must change together, so the setters and SetupAll
 * recompute the last one.
 */
#include "Game/Terrain/oBasicHeightMapGo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"
#include "Game/Terrain/oHmLayerEffector.h"
#include "Math/Geometry/oBox.h"
#include "Physics/oPhysicUserFlagsMgr.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	typedef oCTArrayScheduleStep<oCBasicHeightMapGo, &oCBasicHeightMapGo::GameUpdate> oTHeightMapStep;

	// Zero is accepted on either axis, meaning an empty grid. Callers run this before they size a
	// buffer from the product of the two counts.
	bool oIsCountAccepted(oCUInt2 const& c)
	{
		return c.m_uX <= oCBasicHeightMapGo::c_uMaxPointsPerAxis && c.m_uY <= oCBasicHeightMapGo::c_uMaxPointsPerAxis;
	}

	// The isfinite tests matter for infinity, which would pass the > 0 tests. A positive size is
	// also what lets ApplyMaterialParamsTo divide by it.
	bool oIsSizeAccepted(oCVec2 const& size)
	{
		return std::isfinite(size.m_fX) && std::isfinite(size.m_fY) && size.m_fX > 0.f && size.m_fY > 0.f;
	}

	// A function-local static is built on first use, so the id does not depend on the order in
	// which static objects of different source files are constructed.
	oCGfxId const& oFloorOffsetId()
	{
		static oCGfxId const s_oId("u_flooroffset");
		return s_oId;
	}
	oCGfxId const& oFloorScaleId()
	{
		static oCGfxId const s_oId("u_floorscale");
		return s_oId;
	}
	oCGfxId const& oMixMapId()
	{
		static oCGfxId const s_oId("u_mixmap");
		return s_oId;
	}

	// Null entries are skipped, and the list is emptied afterwards, so a second call finds nothing
	// left to destroy.
	template <class T>
	void oDestroyAll(oCTVector<T*>& v)
	{
		for (T* obj : v)
			if (obj)
				oISerializable::DestroyObject(obj);
		v.Clear();
	}
} // namespace

void oCBasicHeightMapGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic Heightmap");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::HeightMap);
}
oREGISTER_CLASS(oCBasicHeightMapGo)

oCBasicHeightMapGo::oCBasicHeightMapGo() = default;

oCBasicHeightMapGo::~oCBasicHeightMapGo()
{
	// The priority and step id must be the ones given to RegisterToScheduler in OnGameRegister.
	if (GetScene())
		oTHeightMapStep::UnregisterFromScheduler(GetScene()->GrabScheduler(), *this, c_iStepPriority, c_uStepId);
	_DestroyOwned();
}

void oCBasicHeightMapGo::_DestroyOwned()
{
	oDestroyAll(m_apGenerators);
	oDestroyAll(m_apEffectors);
	oDestroyAll(m_apInputLayers);
}

// --- stored form --------------------------------------------------------------------------

bool oCBasicHeightMapGo::_SaveColorMap(oISerializer& s)
{
	// Dimensions of (0, 0) stand for "no colour map". They are written when there is no texture,
	// no raw pixels, or fewer locked bytes than width × height × 4, and the reader then expects no
	// pixel block. A 256 × 256 map is followed by 262144 bytes.
	oCUInt2 dims(0, 0);
	oCTexture* texture = m_pColorTexture.Get();
	if (texture && texture->HasSize() && texture->GetRawPixels() &&
		texture->GetLockedSize() >= uint64_t(texture->GetWidth()) * texture->GetHeight() * 4)
		dims = texture->GetSize();
	if (!oSTSerialize<oCUInt2>::Serialize(s, dims, nullptr))
		return false;
	if (dims.m_uX == 0 || dims.m_uY == 0)
		return true;
	return s.Serialize(texture->GetRawPixels(), unsigned(uint64_t(dims.m_uX) * dims.m_uY * 4), "ColorMap");
}

bool oCBasicHeightMapGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving uses the newest layout; reading follows the minor found in the stream. The sequence
	// of the calls is the format, so a new field needs a new minor and a matching test in the
	// reading half.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	oCPhysicUserFlagsMgr const& flagsMgr = g_oDefaultPhysicUserFlagsMgr;
	if (saving)
	{
		// With input layers the built-in heights and colour map are left out of the stream, and
		// the reader skips both blocks under the same condition.
		bool const layers = !m_apInputLayers.IsEmpty();
		// The product is taken in 64 bits: in 32 bits 65536 × 65536 would wrap to 0 and match an
		// empty height list. GrabHeights lets callers resize the list without touching the point
		// count, hence the test.
		if (!layers && uint64_t(m_afHeights.GetLength()) != uint64_t(m_u2PointCount.m_uX) * m_u2PointCount.m_uY)
			return false; // a block no reader would accept
		bool ok = oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, nullptr) &&
				  oSTSerialize<oCUInt2>::Serialize(s, m_u2PointCount, nullptr) &&
				  oSerializeOwnedPtrVector(s, m_apInputLayers, nullptr);
		if (ok && !layers)
			ok = s.Serialize(static_cast<void*>(m_afHeights.GetData()), unsigned(m_afHeights.GetLength() * 4), "HeightMap");
		ok = ok && oSTSerialize<oCVec2>::Serialize(s, m_v2Size, nullptr) && m_oPhysicFilter.Serialize(s, nullptr) &&
			 s.Serialize(m_bStoredFlag1, nullptr) && s.Serialize(m_bColorTextureValid, nullptr);
		if (ok && !layers)
			ok = _SaveColorMap(s);
		// Flag 3 goes out before flag 2, and the reader takes them in that order.
		return ok && oSerializeOwnedPtrVector(s, m_apGenerators, nullptr) && s.Serialize(m_bStoredFlag3, nullptr) &&
			   s.Serialize(m_bStoredFlag2, nullptr) && flagsMgr.SerializeFlags(s, m_oPhysicUserFlags, "typeof(_oCTFlagSet)", nullptr) &&
			   oSerializeOwnedPtrVector(s, m_apEffectors, nullptr);
	}

	// Reading: everything goes aside first. What the reader created stays
	// the reader's to destroy when the read fails.
	oCTResourceRef<oCMaterial> material;
	oCUInt2 count;
	oCTVector<oIHmInputLayer*> layers;
	oCTVector<float> heights;
	// Values that start from the members survive a read of an old minor that does not store them:
	// below minor 2 the current size stays, below minor 3 the current filter.
	oCVec2 size = m_v2Size;
	oCPhysicFilter filter = m_oPhysicFilter;
	// Starting values for minors that lack these fields; flag 1, for one, is true below minor 4.
	bool flag1 = true, flag2 = false, flag3 = false, colorValid = false;
	oCUInt2 colorDims(0, 0);
	oCTVector<oCColor4u> colorMap;
	oCTVector<oIHmGenerator*> generators;
	oCFlagSet userFlags = m_oPhysicUserFlags;
	oCTVector<oIHmLayerEffector*> effectors;

	if (!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, material, nullptr) || !oSTSerialize<oCUInt2>::Serialize(s, count, nullptr) ||
		!oIsCountAccepted(count))
		return false;
	uint64_t const points = uint64_t(count.m_uX) * count.m_uY;
	if (minor >= 8 && !oSerializeOwnedPtrVector(s, layers, nullptr))
		return false;
	// Minors 1 to 4 store the heights as a vector with its own length, which must agree with the
	// point count read before it.
	if (minor >= 1 && minor <= 4)
	{
		if (!oSTSerialize<oCTVector<float>>::Serialize(s, heights, nullptr) || uint64_t(heights.GetLength()) != points)
			return false;
	}
	// From minor 5 the heights are a raw block without a length, so the point count alone says how
	// many bytes to take.
	if (minor >= 5 && layers.IsEmpty())
	{
		// Tested before SetLength, so a damaged count cannot cause a huge allocation. A 1000 ×
		// 1000 grid needs 4000000 bytes still in the stream.
		if (points * 4 > s.GetBytesLeftHint())
			return false;
		heights.SetLength(unsigned(points));
		if (!s.Serialize(static_cast<void*>(heights.GetData()), unsigned(points * 4), "HeightMap"))
			return false;
	}
	// These minors carry a string here that is no longer used. It must still be read, or the
	// fields after it would start at the wrong byte.
	if (minor >= 1 && minor <= 4)
	{
		oCTString<char> dropped;
		if (!s.Serialize(dropped, ""))
			return false;
	}
	if (minor >= 2 && (!oSTSerialize<oCVec2>::Serialize(s, size, nullptr) || !oIsSizeAccepted(size)))
		return false;
	if (minor >= 3 && !filter.Serialize(s, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(flag1, nullptr))
		return false;
	if (minor >= 5)
	{
		if (!s.Serialize(colorValid, nullptr))
			return false;
		// Only a terrain without layers has a colour map block: dimensions first, then four bytes
		// per texel unless the dimensions give zero texels.
		if (layers.IsEmpty())
		{
			if (!oSTSerialize<oCUInt2>::Serialize(s, colorDims, nullptr) || !oIsCountAccepted(colorDims))
				return false;
			uint64_t const texels = uint64_t(colorDims.m_uX) * colorDims.m_uY;
			if (texels != 0)
			{
				if (texels * 4 > s.GetBytesLeftHint())
					return false;
				colorMap.SetLength(unsigned(texels));
				if (!s.Serialize(static_cast<void*>(colorMap.GetData()), unsigned(texels * 4), "ColorMap"))
					return false;
			}
		}
	}
	// Two values stored up to minor 6 are read and dropped, to keep the stream position right.
	if (minor <= 6)
	{
		unsigned droppedInt = 0;
		float droppedFloat = 0.f;
		if (!s.Serialize(droppedInt, "") || !s.Serialize(droppedFloat, ""))
			return false;
	}
	if (minor >= 7 && (!oSerializeOwnedPtrVector(s, generators, nullptr) || !s.Serialize(flag3, nullptr) || !s.Serialize(flag2, nullptr)))
		return false;
	if (minor >= 9 && !flagsMgr.SerializeFlags(s, userFlags, "typeof(_oCTFlagSet)", nullptr))
		return false;
	if (minor >= 10 && !oSerializeOwnedPtrVector(s, effectors, nullptr))
		return false;
	// A null entry fails the read, because SetupAll and the loops elsewhere dereference the
	// entries of these lists without a test.
	for (oIHmInputLayer const* l : layers)
		if (!l)
			return false;
	for (oIHmGenerator const* g : generators)
		if (!g)
			return false;
	for (oIHmLayerEffector const* e : effectors)
		if (!e)
			return false;

	// All read: the new state replaces the old one.
	_DestroyOwned();
	// From here on nothing can make the read fail, so the terrain is not left half replaced.
	m_rMaterial = material;
	m_u2PointCount = count;
	m_apInputLayers = layers;
	m_afHeights = heights;
	// Zero dimensions when no own heights were read, so that InvalidateAll gives this buffer an
	// empty rect.
	m_aBuffers[0].m_u2Dimensions = heights.IsEmpty() ? oCUInt2(0, 0) : count;
	m_v2Size = size;
	m_oPhysicFilter = filter;
	m_bStoredFlag1 = flag1;
	m_bStoredFlag2 = flag2;
	m_bStoredFlag3 = flag3;
	m_bColorTextureValid = colorValid;
	// With layers, or below minor 5, the texture is not touched here. For layers it is filled by
	// GenInternalTextureFromInputs at the next generation.
	if (minor >= 5 && layers.IsEmpty())
	{
		m_aBuffers[1].m_u2Dimensions = colorDims;
		if (colorMap.IsEmpty())
			m_pColorTexture = nullptr; // the colours of an earlier read are not this terrain's
		else
		{
			_InitInternalTexture(colorDims);
			// Filling raises m_bColorTextureValid, which is why the stored flag is applied after
			// this call and not before it.
			_FillInternalTexture(colorMap.GetLength() * 4, oCTBuffer2<oCColor4u const>(colorMap.GetData(), colorDims.m_uX, colorDims.m_uY),
				true, colorDims);
		}
		// The stored flag says whether the colours are meaningful.
		m_bColorTextureValid = colorValid && !colorMap.IsEmpty();
	}
	m_apGenerators = generators;
	m_oPhysicUserFlags = userFlags;
	m_apEffectors = effectors;
	SetupAll();
	return true;
}

void oCBasicHeightMapGo::SetupAll()
{
	// The lists must hold no null entries when this is called, which matters for lists filled
	// through the Grab accessors.
	for (oIHmGenerator* g : m_apGenerators)
		g->Setup(*this);
	for (oIHmInputLayer* l : m_apInputLayers)
		l->Setup(*this);
	_UpdateSizeByPoint();
	// Uses the dimensions kept in m_aBuffers, so those must be set before SetupAll runs.
	InvalidateAll();
	for (oIHmLayerEffector* e : m_apEffectors)
		e->Setup(*this);
}

void oCBasicHeightMapGo::_UpdateSizeByPoint()
{
	// Divides by the number of points, not by the number of gaps: 512 units over 256 points gives
	// 2. An axis without points gets 0 instead of a division by zero.
	m_v2SizeByPoint = oCVec2(m_u2PointCount.m_uX ? m_v2Size.m_fX / float(m_u2PointCount.m_uX) : 0.f,
		m_u2PointCount.m_uY ? m_v2Size.m_fY / float(m_u2PointCount.m_uY) : 0.f);
}

// A refused size leaves the old one in place. Nothing is regenerated here, and the material
// parameters keep the former scale until they are applied again.
bool oCBasicHeightMapGo::SetSize(oCVec2 const& size)
{
	if (!oIsSizeAccepted(size))
		return false;
	m_v2Size = size;
	_UpdateSizeByPoint();
	return true;
}

// Refuses a buffer whose length is not exactly x × y: a count of (4, 3) needs 12 floats. The
// buffer is copied, so the caller keeps its own. No rect is invalidated and no mesh is built by
// this call.
bool oCBasicHeightMapGo::SetHeights(oCUInt2 const& count, oCTBuffer<float const> const& heights)
{
	if (!oIsCountAccepted(count) || uint64_t(heights.GetLength()) != uint64_t(count.m_uX) * count.m_uY)
		return false;
	m_u2PointCount = count;
	m_afHeights.CopyFrom(heights);
	m_aBuffers[0].m_u2Dimensions = count;
	_UpdateSizeByPoint();
	return true;
}

// --- life cycle ---------------------------------------------------------------------------

void oCBasicHeightMapGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	// Emptied first, so registering again does not list a limiter twice. The pointers are borrowed
	// from the level, not owned.
	m_apLimiters.Clear();
	if (oCGameLevel const* level = GetLevel())
		for (oCGameObject* go : level->GetGameObjects())
			if (go && go->GetClassId() == oCBasicHeightMapLimiterGo::c_uClassId)
				m_apLimiters.AddCopy(static_cast<oCBasicHeightMapLimiterGo const*>(go));
	for (oIHmGenerator* g : m_apGenerators)
		g->OnGameRegister();
	for (oIHmLayerEffector* e : m_apEffectors)
		e->OnGameRegister();
	// Parameters are later written to this clone, not to the material m_rMaterial refers to.
	m_pMaterialInstance = oCMaterial::RequestClone(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
	InvalidateAll();
	// Generation is only requested here; OnPostGameRegister carries it out and lowers the flag, so
	// a second call there does nothing.
	m_bGenerationPending = true;
	if (oCGameScene* scene = GetScene())
		oTHeightMapStep::RegisterToScheduler(scene->GrabScheduler(), *this, oCTStrLiteral<char>("HeightMap"), c_iStepPriority, c_uStepId, false);
}

void oCBasicHeightMapGo::OnPostGameRegister()
{
	oCPosRotGo::OnPostGameRegister();
	if (!m_bGenerationPending)
		return;
	GenMeshes(oCHmGenerationOptions{false, true});
	m_bGenerationPending = false;
}

void oCBasicHeightMapGo::OnGameUnregister()
{
	// Leaving the step comes first, so GameUpdate no longer reaches the generators through it
	// while they are taken down.
	if (oCGameScene* scene = GetScene())
		oTHeightMapStep::UnregisterFromScheduler(scene->GrabScheduler(), *this, c_iStepPriority, c_uStepId);
	m_pMaterialInstance = nullptr;
	m_pMixMapMaterial = nullptr;
	for (oIHmLayerEffector* e : m_apEffectors)
		e->OnGameUnregister();
	for (oIHmGenerator* g : m_apGenerators)
		g->OnGameUnregister();
	// Destroy starts only after every effector and generator has been unregistered. The objects
	// stay in their lists; _DestroyOwned is what deletes them.
	for (oIHmLayerEffector* e : m_apEffectors)
		e->Destroy();
	for (oIHmGenerator* g : m_apGenerators)
		g->Destroy();
	m_apLimiters.Clear();
	oCPosRotGo::OnGameUnregister();
}

// Called through the scheduler step, so a terrain registered without a scene gets no updates from
// it.
void oCBasicHeightMapGo::GameUpdate(oSTime const& time)
{
	for (oIHmGenerator* g : m_apGenerators)
		g->Update(time);
}

void oCBasicHeightMapGo::SetVisible(bool visible)
{
	oCPosRotGo::SetVisible(visible);
	for (oIHmGenerator* g : m_apGenerators)
		g->SetVisible(visible);
}

void oCBasicHeightMapGo::SetInitialPos(oCVec3 const& pos)
{
	// The base call comes first, so the generators are told of the move after it has been made.
	oCPosRotGo::SetInitialPos(pos);
	for (oIHmGenerator* g : m_apGenerators)
		g->OnTransformChanged();
}

// --- generation ---------------------------------------------------------------------------

void oCBasicHeightMapGo::_ClearInvalidations()
{
	for (oSBuffer& b : m_aBuffers)
		b.m_oInvalidRect = oIHmInputLayer::c_oEmptyRect;
	for (oIHmInputLayer* l : m_apInputLayers)
		l->ClearInvalidation();
}

// Builds in dependency order: colour texture, material parameters, then generators. A disabled
// generator gets Destroy instead, so switching one off takes effect at the next generation.
void oCBasicHeightMapGo::GenMeshes(oCHmGenerationOptions const& options)
{
	GenInternalTextureFromInputs();
	if (m_pMaterialInstance)
		ApplyMaterialParamsTo(*m_pMaterialInstance);
	for (oIHmGenerator* g : m_apGenerators)
		if (g->IsEnabled())
			g->Generate(options);
		else
			g->Destroy();
	// Last, because IsRectInvalidated and IsBufferRectInvalidated must still report the changed
	// areas while Generate runs.
	_ClearInvalidations();
}

void oCBasicHeightMapGo::InputModified(unsigned layerIndex)
{
	// A change of layer 0 rebuilds all enabled generators, whatever their selectors name. Other
	// layers rebuild only the generators that select them.
	if (layerIndex == 0)
	{
		GenMeshes(oCHmGenerationOptions{false, false});
		return;
	}
	// The texture must be refilled before the generators below run, since FindColorTexture hands
	// it out.
	if (layerIndex == 1)
		GenInternalTextureFromInputs();
	for (oIHmGenerator* g : m_apGenerators)
		for (oCHmInputLayerSelector const* sel : g->GetSelectorList().GetSelectors())
			if (sel->m_uLayerIndex == layerIndex)
			{
				if (g->IsEnabled())
					g->Generate(oCHmGenerationOptions{false, false});
				else
					g->Destroy();
				// One match is enough: a generator with two selectors on the same layer, say for
				// two sub layers, is still rebuilt once.
				break;
			}
	// Its readers have rebuilt what it invalidated.
	if (layerIndex < m_apInputLayers.GetLength())
		m_apInputLayers[layerIndex]->ClearInvalidation();
}

void oCBasicHeightMapGo::InvalidateAll()
{
	for (oIHmInputLayer* l : m_apInputLayers)
		l->InvalidateAll();
	// The rect spans the whole buffer: dimensions of (256, 128) give (0, 0, 256, 128).
	for (oSBuffer& b : m_aBuffers)
		b.m_oInvalidRect = oCIntRect(0, 0, int32_t(b.m_u2Dimensions.m_uX), int32_t(b.m_u2Dimensions.m_uY));
}

// Answers for input layers only; without any, or with an index past the end, the result is false.
bool oCBasicHeightMapGo::IsRectInvalidated(oCFloatRect const& rect, unsigned layerIndex) const
{
	return layerIndex < m_apInputLayers.GetLength() && m_apInputLayers[layerIndex]->IsRectInvalidated(rect);
}

bool oCBasicHeightMapGo::IsBufferRectInvalidated(oCIntRect const& rect, unsigned layerIndex) const
{
	// As soon as there is one input layer, the rects of the built-in buffers are ignored, even for
	// an index the layers do not cover.
	if (!m_apInputLayers.IsEmpty())
		return layerIndex < m_apInputLayers.GetLength() && m_apInputLayers[layerIndex]->IsBufferRectInvalidated(rect);
	return layerIndex < 2 && oIHmInputLayer::_Overlap(m_aBuffers[layerIndex].m_oInvalidRect, rect);
}

void oCBasicHeightMapGo::GenInternalTextureFromInputs()
{
	// Without a colour layer at index 1 the texture stays as it is, which keeps the colour map
	// that Serialize read for a terrain without layers.
	if (m_apInputLayers.GetLength() < 2 || !m_apInputLayers[1]->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCHmInputLayerColor>::MetaClass()))
		return;
	oCHmInputLayerColor const& layer = *static_cast<oCHmInputLayerColor const*>(m_apInputLayers[1]);
	oCUInt2 const& count = layer.GetPointCount();
	// The colours are viewed as a two-dimensional grid below, so their number must match the point
	// count exactly.
	if (count.m_uX == 0 || count.m_uY == 0 || uint64_t(layer.GetColors().GetLength()) != uint64_t(count.m_uX) * count.m_uY)
		return;
	_InitInternalTexture(count);
	_FillInternalTexture(layer.GetColors().GetLength() * 4, oCTBuffer2<oCColor4u const>(layer.GetColors().GetData(), count.m_uX, count.m_uY),
		true, count);
}

void oCBasicHeightMapGo::_InitInternalTexture(oCUInt2 const& dimensions)
{
	// A texture of another size would be filled past its pixels: make it anew.
	if (m_pColorTexture && m_pColorTexture->HasSize() && m_pColorTexture->GetSize() != dimensions)
		m_pColorTexture = nullptr;
	// An existing texture of the right size is reused, and so is one that has no size yet; the
	// fill that follows gives it its dimensions.
	if (!m_pColorTexture)
		m_pColorTexture = oCTexture::RequestEmpty(dimensions, oCRscRequest(c_uColorTextureRequest));
}

void oCBasicHeightMapGo::_FillInternalTexture(unsigned byteCount, oCTBuffer2<oCColor4u const> const& pixels, bool setDimensions,
	oCUInt2 const& dimensions)
{
	oCTexture* texture = m_pColorTexture.Get();
	if (!texture)
		return;
	texture->Lock();
	if (setDimensions)
		texture->SetDimensions(dimensions);
	// Measured after SetDimensions, so it reflects the new size. The copy takes the smallest of
	// the stated bytes, the room and the source: 4096 bytes from a 32 × 32 source into a 64 × 64
	// texture with room for 16384.
	uint64_t const room = texture->HasSize() ? uint64_t(texture->GetWidth()) * texture->GetHeight() * 4 : 0;
	uint64_t const bytes = std::min<uint64_t>({byteCount, room, pixels.GetCount() * 4});
	if (void* raw = room ? texture->GetOrAllocPixelsRawSize(room, 4) : nullptr)
		if (bytes && pixels.GetData())
			memcpy(raw, pixels.GetData(), size_t(bytes));
	texture->Unlock();
	m_bColorTextureValid = true;
}

oCGfxId const& oCBasicHeightMapGo::GetMixMapId() { return oMixMapId(); }

void oCBasicHeightMapGo::ApplyMaterialParams()
{
	if (m_pMaterialInstance)
		ApplyMaterialParamsTo(*m_pMaterialInstance);
}

void oCBasicHeightMapGo::ApplyMaterialParamsTo(oCMaterial& material)
{
	oCShaderParamSet const& params = material.GetParams();
	oIShaderParam* offset = params._FindParam(oFloorOffsetId());
	// The class id is compared before the cast, since a material may use this name for a parameter
	// of another type. If the parameter is absent, m_v2FloorOffset keeps its old value.
	if (offset && offset->GetClassId() == oCVec2ShaderParam::c_uClassId)
	{
		// Taken from the initial position, not from GetPos. With x at 100 and a size of 512, (356
		// - 100) × (1 / 512) gives 0.5, the middle of the terrain.
		m_v2FloorOffset = oCVec2(-m_v3InitialPos.m_fX, -m_v3InitialPos.m_fZ);
		static_cast<oCVec2ShaderParam*>(offset)->SetValue(m_v2FloorOffset);
	}
	oIShaderParam* scale = params._FindParam(oFloorScaleId());
	if (scale && scale->GetClassId() == oCVec2ShaderParam::c_uClassId)
	{
		m_v2FloorScale = oCVec2(1.f / m_v2Size.m_fX, 1.f / m_v2Size.m_fY);
		static_cast<oCVec2ShaderParam*>(scale)->SetValue(m_v2FloorScale);
	}
}

// --- queries ------------------------------------------------------------------------------

float oCBasicHeightMapGo::GetHeightAt(oCVec2 const& xz) const
{
	oCVec3 const pos = GetPos();
	// Subtraction is enough to reach local space, because the terrain has no rotation. The y of a
	// 2D position is the world z.
	oCVec2 const local(xz.m_fX - pos.m_fX, xz.m_fY - pos.m_fZ);
	// Layer 0 holds the heights whenever there are layers.
	if (!m_apInputLayers.IsEmpty())
	{
		oIHmInputLayer const* layer = m_apInputLayers[0];
		// When layer 0 is of another kind, the answer is the object's own height and the built-in
		// buffer is not consulted.
		if (!layer->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCHmInputLayerHeight>::MetaClass()))
			return pos.m_fY;
		oCHmInputLayerHeight const& h = *static_cast<oCHmInputLayerHeight const*>(layer);
		// Sampled heights are relative to the object: a local 3 on a terrain at y 10 gives 13.
		return oHmGetLocalHeightAtLocalPos(h.GetHeights().GetBuffer(), h.GetPointCount(), h.GetSizeByPoint(), local) + pos.m_fY;
	}
	if (!_HasGrid())
		return pos.m_fY;
	return oHmGetLocalHeightAtLocalPos(m_afHeights.GetBuffer(), m_u2PointCount, m_v2SizeByPoint, local) + pos.m_fY;
}

oCTexture* oCBasicHeightMapGo::FindColorTexture() const
{
	// The built texture wins over the one held by the mix map material. The pointer returned is
	// not an extra reference, so it must not be kept beyond the texture's life.
	if (m_bColorTextureValid && m_pColorTexture)
		return m_pColorTexture.Get();
	if (!m_pMixMapMaterial)
		return nullptr;
	oIShaderParam* param = m_pMixMapMaterial->GetParams()._FindParam(oMixMapId());
	if (!param || param->GetClassId() != oCTextureShaderParam::c_uClassId)
		return nullptr;
	return static_cast<oCTextureShaderParam*>(param)->m_tValue.Get();
}

namespace
{
	// Returns all zeros when the texture cannot be read on this grid, which
	// GetHmGroundSubLayerIndex reports as 0, the same as unpainted ground.
	oCColor4u oSampleTexture(oCTexture const* texture, oCUInt2 const& count, oCVec2 const& sizeByPoint, oCVec2 const& local)
	{
		// The texture's pixels must cover the grid sampled.
		if (!texture || !texture->HasSize() || !texture->GetRawPixels() || texture->GetSize() != count ||
			texture->GetLockedSize() < uint64_t(count.m_uX) * count.m_uY * 4)
			return oCColor4u(0, 0, 0, 0);
		oCTBuffer<oCColor4u const> const colors(static_cast<oCColor4u const*>(texture->GetRawPixels()), count.m_uX * count.m_uY);
		return oHmGetColorAtLocalPos(colors, count, sizeByPoint, local);
	}
} // namespace

oCColor4u oCBasicHeightMapGo::GetColorAt(oCVec2 const& xz) const
{
	// The texture is layer 1's whenever there are layers: sample it on its grid.
	if (m_apInputLayers.GetLength() >= 2)
		return GetColorAt(*m_apInputLayers[1], xz);
	// With one layer or none, the texture is sampled on the terrain's own point count.
	oCVec3 const pos = GetPos();
	return oSampleTexture(FindColorTexture(), m_u2PointCount, m_v2SizeByPoint, oCVec2(xz.m_fX - pos.m_fX, xz.m_fY - pos.m_fZ));
}

oCColor4u oCBasicHeightMapGo::GetColorAt(oIHmInputLayer const& layer, oCVec2 const& xz) const
{
	oCVec3 const pos = GetPos();
	return oSampleTexture(FindColorTexture(), layer.GetPointCount(), layer.GetSizeByPoint(), oCVec2(xz.m_fX - pos.m_fX, xz.m_fY - pos.m_fZ));
}

int oCBasicHeightMapGo::GetHmGroundSubLayerIndex(oCVec2 const& xz) const
{
	if (m_apInputLayers.GetLength() < 2)
		return 0;
	oCColor4u const c = GetColorAt(*m_apInputLayers[1], xz);
	// The last channel that is not zero wins, whatever its strength: (200, 0, 1, 0) gives 3 for
	// blue, although red is far stronger.
	if (c.m_uA != 0)
		return 4;
	if (c.m_uB != 0)
		return 3;
	if (c.m_uG != 0)
		return 2;
	return c.m_uR != 0 ? 1 : 0;
}

oCHmCharacterInteractionLayerEffector* oCBasicHeightMapGo::GetEffectorAtLocalPos(oCVec2 const& xz) const
{
	// This call subtracts the terrain's position itself, so xz has to be in world space here.
	int const g = GetHmGroundSubLayerIndex(xz);
	for (oIHmLayerEffector* e : m_apEffectors)
	{
		oCHmInputLayerSelector const& sel = e->GetSelector();
		// The first match in list order wins. The index may be 0, so an effector whose selector
		// names sub layer 0 answers for unpainted ground.
		if (sel.m_uLayerIndex == 1 && sel.m_uSubLayerIndex == unsigned(g) &&
			e->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCHmCharacterInteractionLayerEffector>::MetaClass()))
			return static_cast<oCHmCharacterInteractionLayerEffector*>(e);
	}
	return nullptr;
}

void oCBasicHeightMapGo::ComputeInputLayerIndexFromDrawPass(unsigned pass, unsigned& layer, unsigned& subLayer) const
{
	// Draw passes count through the sub layers of layer after layer. With sub layer counts of 1
	// and 4, pass 3 skips layer 0 and becomes layer 1, sub layer 2.
	unsigned first = 0;
	for (unsigned i = 0; i < m_apInputLayers.GetLength(); ++i)
	{
		unsigned const n = m_apInputLayers[i]->GetSubLayerCount();
		if (pass < first + n)
		{
			layer = i;
			subLayer = pass - first;
			return;
		}
		first += n;
	}
	// A pass beyond the last sub layer yields (0, 0), which the caller cannot tell from pass 0.
	layer = 0;
	subLayer = 0;
}

void oCBasicHeightMapGo::ComputeNormalBinormalTangent(unsigned i, unsigned j, oCVec3& normal, oCVec3& binormal, oCVec3& tangent) const
{
	// Works on the built-in heights only; layer 0 is not looked at.
	oHmComputeNormalBinormalTangent(m_afHeights.GetBuffer(), m_u2PointCount, m_v2SizeByPoint, i, j, normal, binormal, tangent);
}

void oCBasicHeightMapGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_m4Transform.SetTranslation(GetPos());
	// The position sits in the transform, so the box itself stays local. Its vertical range is
	// fixed and does not follow the heights.
	box.m_b3Box.m_v3Min = oCVec3(0.f, -100.f, 0.f);
	box.m_b3Box.m_v3Max = oCVec3(m_v2Size.m_fX, 100.f, m_v2Size.m_fY);
}

void oCBasicHeightMapGo::GetWorldAABox(oCBox3& box) const
{
	oCVec3 const p = GetPos();
	// World coordinates, with a fixed range of 1000 above and below the object: at y 50 the box
	// runs from -950 to 1050.
	box.m_v3Min = oCVec3(p.m_fX, p.m_fY - 1000.f, p.m_fZ);
	box.m_v3Max = oCVec3(p.m_fX + m_v2Size.m_fX, p.m_fY + 1000.f, p.m_fZ + m_v2Size.m_fY);
}

oCTriBool oCBasicHeightMapGo::FindTerrainIntersection(unsigned index, oCVec3 const& start, oCVec3 const& end, oCVec3& hit, oCBox3& box) const
{
	// Stops at the first enabled generator that reports a hit, so list order decides, not the
	// distance from start. The result is true or false, not undetermined.
	for (oIHmGenerator const* g : m_apGenerators)
		if (g->IsEnabled() && g->FindTerrainIntersection(index, start, end, hit, box).IsTrue())
			return oCTriBool(true);
	return oCTriBool(false);
}

bool oCBasicHeightMapGo::IsTileOutofLimits(oCBox3 const& box) const
{
	// One limiter must contain the box by itself. The list is the one collected at registration,
	// so without limiters no tile is out of limits.
	for (oCBasicHeightMapLimiterGo const* l : m_apLimiters)
		if (l->Contains(box))
			return true;
	return false;
}
