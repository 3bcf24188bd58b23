/*
 * Builds, hands out and frees the resources the whole renderer shares, and implements the few base
 * operations that need more than an inline body. LoadModuleResources fills one heap block behind
 * m_pResources; the getters read through that pointer and answer null while it is null, and
 * FreeModuleResources empties and deletes it. Between the two, StepRun publishes the time, and the
 * two quad functions draw through the virtual DrawPrimitive, so the back end decides what reaches
 * the screen. The render quality labels at the end are separate state, filled by a start-up hook.
 */
#include "Render/Module/oRenderModule.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Containers/oVector.h"
#include "Render/2d/o2dRenderModule.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/2d/oFont.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"

// What LoadModuleResources made; FreeModuleResources deletes it.
struct oSRenderModuleResources
{
	oCTResourcePtr<oCFont> m_pFont;
	oCTResourcePtr<oCTexture> m_pDefaultTexture;
	oCTResourcePtr<oCTexture> m_apConstantTextures[oSConstantTexture::Count];
	oCTResourcePtr<oCMaterial> m_apMaterials[oSDefaultMaterial::Count];
	// Borrowed from the archive manager: freeing the resources only drops the pointer.
	oCArchive* m_pShadersArchive = nullptr;
	oCTResourcePtr<oCMeshBuffer> m_ap2dIn3dQuads[2];
	oCFloatShaderParam* m_pTime = nullptr; // owned by the global parameter set
	// GetParamBlocManager hands out this member's address, so such a pointer is dead once the
	// resources are freed.
	oCShaderParamBlocManager m_oBlocManager;
	oCTResourcePtr<oCMeshBuffer> m_pFullScreenQuad;
	// Holds raw pointers into m_pFullScreenQuad, so it is reset before that reference is released.
	oCDrawPrimitiveEx m_oFullScreenPrimitive;
	// Draw2DTexuresIn3d's override: "u_diffuse" holds the texture only while it draws.
	oCMaterialOverride m_o2dIn3dOverride;
	oCTextureShaderParam* m_p2dIn3dDiffuse = nullptr; // owned by the override's pixel set
};

namespace
{
	// The local static is built on the first call, so the id exists whenever another static
	// initialiser asks for it.
	oCGfxId const& ColorId()
	{
		static oCGfxId const s_oId("u_color");
		return s_oId;
	}
	oCGfxId const& TimeId()
	{
		static oCGfxId const s_oId("time");
		return s_oId;
	}
	oCGfxId const& DiffuseId()
	{
		static oCGfxId const s_oId("u_diffuse");
		return s_oId;
	}
	// Made at static initialisation, like every graphics id the module names.
	oCGfxId const& s_oColorIdAtStart = ColorId();
	oCGfxId const& s_oTimeIdAtStart = TimeId();

	// Request flags of the constant textures: install now, keep the RAM copy,
	// no mips (37).
	constexpr unsigned c_uConstantTextureRequest = oCRscRequest::InstallNow | oCTexture::c_uRqKeepRamCopy | oCTexture::c_uRqNoMips;
	static_assert(c_uConstantTextureRequest == 37);

	struct oSConstantTextureColor
	{
		uint8_t m_au8Rgba[4];
	};
	// Indexed by oSConstantTexture, so the rows must keep that order. Each row is copied byte for
	// byte into the single pixel.
	constexpr oSConstantTextureColor c_aConstantTextureColors[oSConstantTexture::Count] = {
		{{255, 255, 255, 255}},
		{{0, 0, 0, 255}},
		{{255, 0, 0, 255}},
		{{255, 0, 0, 255}},
		{{255, 0, 0, 255}},
		{{0, 0, 0, 0}},
		{{136, 136, 136, 255}},
		{{128, 128, 255, 255}},
	};

	// "u_color" per default material; the first and the last have none.
	struct oSDefaultMaterialColor
	{
		bool m_bHasColor;
		oCColor m_oColor;
	};
	// Indexed by oSDefaultMaterial: entry 4, Red, gives (1, 0, 0, 1). Where the flag is false the
	// colour is not read and the material gets no "u_color" at all.
	oSDefaultMaterialColor const c_aDefaultMaterialColors[oSDefaultMaterial::Count] = {
		{false, oCColor(1.f, 1.f, 1.f, 1.f)},
		{true, oCColor(1.f, 1.f, 1.f, 1.f)},
		{true, oCColor(0.f, 0.f, 0.f, 1.f)},
		{true, oCColor(1.f, 1.f, 1.f, 1.f)},
		{true, oCColor(1.f, 0.f, 0.f, 1.f)},
		{true, oCColor(1.f, 1.f, 1.f, 1.f)},
		{false, oCColor(1.f, 1.f, 1.f, 1.f)},
	};

	// Four vertices (0, 1, 2, 3) as two triangles (0, 1, 3) and (1, 2, 3).
	oSTriangleMesh& BuildQuad(oCMeshBuffer& buffer)
	{
		// The triangles share the edge 1-3, so callers must number the corners around the
		// rectangle, which makes that edge the diagonal. A zigzag order would overlap the
		// triangles and leave a gap. Callers lock the buffer first and fill the vertices
		// afterwards.
		oSTriangleMesh& mesh = buffer.GrabMeshes().GrabSingle();
		mesh.SetVertexCount(4);
		oCTVector<oSTriangle>& triangles = mesh.SetTriangleCount(2);
		triangles[0] = oSTriangle(0, 1, 3);
		triangles[1] = oSTriangle(1, 2, 3);
		return mesh;
	}
}

oIRenderModule::oIRenderModule() : oIInfoFeed(0), oIScheduleStep(0, oCTStr<char>()) {}

// A virtual call made here runs this class's version, as the derived part is already gone. It does
// nothing if the resources were freed earlier.
oIRenderModule::~oIRenderModule() { FreeModuleResources(); }

void oIRenderModule::LoadModuleResources()
{
	// A second load keeps the existing resources, so pointers already handed out stay valid and
	// the step is not added twice.
	if (m_pResources)
		return;
	// The member is set before anything is filled because _CreateQuadMeshBuffer, called further
	// down, returns at once while it is null.
	oSRenderModuleResources& r = *(m_pResources = new oSRenderModuleResources());
	r.m_pFont = oCFont::Request(g_oDefaultFont, oCRscRequest(oCRscRequest::Default));
	r.m_pDefaultTexture = oCTexture::Request(c_rrDefaultResourceRef, oCRscRequest(oCRscRequest::Default));
	for (unsigned i = 0; i < oSConstantTexture::Count; ++i)
	{
		oCTResourcePtr<oCTexture> texture = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(c_uConstantTextureRequest));
		if (oCTexture* t = texture.Get())
		{
			t->Lock();
			t->SetDimensions(oCUInt2(1, 1));
			// Without pixel memory the colour is skipped, but the texture is still unlocked and
			// stored.
			if (uint8_t* pixels = static_cast<uint8_t*>(t->GetOrAllocPixelsRaw(4, 4)))
				for (unsigned k = 0; k < 4; ++k)
					pixels[k] = c_aConstantTextureColors[i].m_au8Rgba[k];
			t->Unlock();
		}
		r.m_apConstantTextures[i] = texture;
	}
	for (unsigned i = 0; i < oSDefaultMaterial::Count; ++i)
	{
		oCTResourcePtr<oCMaterial> material = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::DefaultMaterial));
		if (oCMaterial* m = material.Get())
		{
			m->Lock();
			// Empty is the one material left without a shader name.
			if (i != oSDefaultMaterial::Empty)
				m->SetShaderName(oCTStrLiteral<char>("u_EmissiveColor"));
			if (i == oSDefaultMaterial::Wireframe)
				m->m_bWireframe = true;
			m->Unlock();
			if (c_aDefaultMaterialColors[i].m_bHasColor)
				if (oCVec4ShaderParam* colour = m->GrabParams().AddParamVec4(ColorId()))
					colour->SetValueColor(c_aDefaultMaterialColors[i].m_oColor);
		}
		r.m_apMaterials[i] = material;
	}
	// The global set owns the parameter; the pointer is kept so that StepRun can write it each
	// time without a lookup.
	r.m_pTime = oCMaterial::ms_oGlobalParams.AddParamFloat(TimeId());
	for (oCTResourcePtr<oCMeshBuffer>& quad : r.m_ap2dIn3dQuads)
	{
		quad = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
		if (oCMeshBuffer* q = quad.Get())
		{
			q->Lock();
			oSTriangleMesh& mesh = BuildQuad(*q);
			for (oSVertex& v : mesh.m_aVertices)
			{
				// Four coincident corners make triangles of zero area, so the mesh shows nothing
				// until Draw2DTexuresIn3d writes a real rectangle into it.
				v.m_v3Position = oCVec3(0.f, 0.f, 0.f);
				v.m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
			}
			q->AddLockFlags(oCMeshBuffer::c_uLockVertices);
			q->Unlock();
		}
	}
	_CreateQuadMeshBuffer();
	r.m_pShadersArchive = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("shaders"), true);
	if (!r.m_pShadersArchive)
		oPlatform::MessageBoxOk("'shaders' archive not found. Engine cannto start properly", "Message");
	SetPriority(200);
	// Joined last, so the first StepRun finds every resource in place.
	oCMainScheduler::GetInstance().AddStep(*this);
}

void oIRenderModule::FreeModuleResources()
{
	// Lets an explicit free be followed by the destructor's own call.
	if (!m_pResources)
		return;
	oSRenderModuleResources& r = *m_pResources;
	r.m_pFont.Clear();
	r.m_pDefaultTexture.Clear();
	for (oCTResourcePtr<oCTexture>& t : r.m_apConstantTextures)
		t.Clear();
	for (oCTResourcePtr<oCMaterial>& m : r.m_apMaterials)
		m.Clear();
	r.m_pShadersArchive = nullptr;
	for (oCTResourcePtr<oCMeshBuffer>& q : r.m_ap2dIn3dQuads)
		q.Clear();
	// Destroyed singly while the pointer is still valid; the Clear of the whole set below would
	// leave it dangling.
	if (r.m_pTime)
		oCMaterial::ms_oGlobalParams.DestroyParam(*r.m_pTime);
	r.m_pTime = nullptr;
	// There is no scheduler to leave when the step is not joined to one.
	if (GetScheduler())
		GetScheduler()->RemoveStep(*this);
	oCMaterial::ms_oGlobalParams.Clear();
	oCMaterial::ms_oGlobalParams.ClearBlocs();
	r.m_oBlocManager.ClearAndFreeAll();
	r.m_oFullScreenPrimitive = oCDrawPrimitiveEx();
	r.m_pFullScreenQuad.Clear();
	r.m_o2dIn3dOverride.Clear();
	r.m_p2dIn3dDiffuse = nullptr;
	delete m_pResources;
	// With the pointer null again the getters answer null, and a later LoadModuleResources starts
	// afresh.
	m_pResources = nullptr;
}

void oIRenderModule::_CreateQuadMeshBuffer()
{
	// The quad is stored in the resource block, so the block has to exist first.
	if (!m_pResources)
		return;
	oCTResourcePtr<oCMeshBuffer> quad = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	if (oCMeshBuffer* q = quad.Get())
	{
		q->Lock();
		oSTriangleMesh& mesh = BuildQuad(*q);
		static oCVec3 const corners[4] = {oCVec3(-1.f, -1.f, 0.f), oCVec3(1.f, -1.f, 0.f), oCVec3(1.f, 1.f, 0.f), oCVec3(-1.f, 1.f, 0.f)};
		// Corner (-1, -1) takes coordinate (0, 0) and (1, 1) takes (1, 1), so both coordinates
		// grow with the position.
		static oCVec2 const coordinates[4] = {oCVec2(0.f, 0.f), oCVec2(1.f, 0.f), oCVec2(1.f, 1.f), oCVec2(0.f, 1.f)};
		for (unsigned i = 0; i < 4; ++i)
		{
			oSVertex& v = mesh.m_aVertices[i];
			v.m_v3Position = corners[i];
			v.m_v3Normal = oCVec3(0.f, 0.f, 1.f);
			v.m_v2TexCoord = coordinates[i];
			v.m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
		}
		q->AddLockFlags(oCMeshBuffer::c_uLockVertices);
		q->Unlock();
	}
	m_pResources->m_pFullScreenQuad = quad;
	// Raw pointers: the reference stored just above keeps the mesh alive for them. Both are null
	// if the request gave no buffer, and RenderFullScreenQuad then draws nothing.
	m_pResources->m_oFullScreenPrimitive.m_pMeshBuffer = quad.Get();
	m_pResources->m_oFullScreenPrimitive.m_pGeometry = quad.Get();
}

// The depth argument is ignored: the quad keeps the z of 0 it was built with.
void oIRenderModule::RenderFullScreenQuad(float)
{
	if (m_pResources && m_pResources->m_pFullScreenQuad.Get())
		DrawPrimitive(m_pResources->m_oFullScreenPrimitive, nullptr, nullptr);
}

void oIRenderModule::Draw2DTexuresIn3d(oCTexture& texture, oC2dUvRect const* rects, unsigned count, oCMaterial& material)
{
	// Only the first rectangle is drawn; none at all reads nothing.
	if (!m_pResources || !rects || count == 0)
		return;
	oSRenderModuleResources& r = *m_pResources;
	// The lowest bit of the view counter picks the mesh: view 7 uses quad 1, view 8 quad 0. Draws
	// within one view share the same mesh.
	oCMeshBuffer* quad = r.m_ap2dIn3dQuads[m_uViewCounter & 1].Get();
	if (!quad)
		return;
	if (oI2dRenderModule* module2d = oI2dRenderModule::GetSingleton())
		module2d->Flush2DTextureBuffer();
	oC2dUvRect const& rect = rects[0];
	quad->Lock();
	oSTriangleMesh& mesh = BuildQuad(*quad);
	// Same corner order as m_av2Uvs: left-top, right-top, right-bottom, left-bottom. Edges of -1,
	// 1, 0, 0 (left, top, right, bottom) give (-1, 1), (0, 1), (0, 0), (-1, 0).
	oCVec3 const corners[4] = {oCVec3(rect.m_fLeft, rect.m_fTop, 0.f), oCVec3(rect.m_fRight, rect.m_fTop, 0.f),
		oCVec3(rect.m_fRight, rect.m_fBottom, 0.f), oCVec3(rect.m_fLeft, rect.m_fBottom, 0.f)};
	for (unsigned i = 0; i < 4; ++i)
	{
		oSVertex& v = mesh.m_aVertices[i];
		v.m_v3Position = corners[i];
		v.m_v2TexCoord = rect.m_av2Uvs[i];
		v.m_oColor = rect.m_oColor;
	}
	quad->AddLockFlags(oCMeshBuffer::c_uLockVertices);
	quad->Unlock();

	// Added on the first draw and reused until FreeModuleResources clears the override and this
	// pointer together.
	if (!r.m_p2dIn3dDiffuse)
		r.m_p2dIn3dDiffuse = r.m_o2dIn3dOverride.m_oPxParams.AddParamTexture(DiffuseId());
	if (!r.m_p2dIn3dDiffuse)
		return;
	// Must be set before the override's parameters are applied below, or the draw would not see
	// this texture.
	r.m_p2dIn3dDiffuse->SetValue(oTTexturePtr(&texture));

	oCDrawPrimitiveEx primitive;
	primitive.m_pMeshBuffer = quad;
	primitive.m_pGeometry = quad;
	primitive.m_pMaterial = &material;
	primitive.m_pMaterialOverride = &r.m_o2dIn3dOverride;

	// The corners are already in clip space and the quad takes no lights.
	oCShaderCompileParam word;
	word.Set(oCShaderCompileParam::CustomizeOutColor, 0);
	word.Set(oCShaderCompileParam::NoVertexTransform, 1);
	word.Set(oCShaderCompileParam::LightCount, 6);
	oCRenderEffect effect;
	effect.SetVariant(material, word);
	// A failed bind skips the draw but still reaches the release of the texture at the end.
	if (effect.Bind())
	{
		effect.ApplyParams(material.GetParams(), oCShaderParamApplyHint(2, true));
		effect.ApplyParams(oCMaterial::ms_oGlobalParams, oCShaderParamApplyHint(2, true));
		// Applied after the material's own and the global parameters, so that the override's
		// "u_diffuse" has the last word.
		effect.ApplyParams(r.m_o2dIn3dOverride.m_oPxParams, oCShaderParamApplyHint(0, true));
		DrawPrimitive(primitive, nullptr, &effect);
		effect.Unbind();
	}
	// The module keeps no texture alive between draws.
	r.m_p2dIn3dDiffuse->SetValue(oTTexturePtr());
}

void oIRenderModule::EndRenderingUiOnView()
{
	if (oI2dRenderModule* module2d = oI2dRenderModule::GetSingleton())
		module2d->Flush2DTextureBuffer();
}

void oIRenderModule::StepRun(oSTime const& time)
{
	// Kept outside the test so that GetTime is current even when no resources are loaded.
	m_fTime = time.m_fCurrent;
	if (m_pResources && m_pResources->m_pTime)
		m_pResources->m_pTime->SetValue(time.m_fCurrent);
}

oCFont* oIRenderModule::GetDefaultFont() const { return m_pResources ? m_pResources->m_pFont.Get() : nullptr; }
oCTexture* oIRenderModule::GetDefaultTexture() const { return m_pResources ? m_pResources->m_pDefaultTexture.Get() : nullptr; }
oCTexture* oIRenderModule::GetConstantTexture(unsigned which) const
{
	// An index of Count or more gives null instead of reading past the array; a negative one
	// converts to a huge unsigned value and is refused too.
	return m_pResources && which < oSConstantTexture::Count ? m_pResources->m_apConstantTextures[which].Get() : nullptr;
}
oCMaterial* oIRenderModule::GetDefaultMaterial(unsigned which) const
{
	return m_pResources && which < oSDefaultMaterial::Count ? m_pResources->m_apMaterials[which].Get() : nullptr;
}
oCFloatShaderParam* oIRenderModule::GetTimeParam() const { return m_pResources ? m_pResources->m_pTime : nullptr; }
oCMeshBuffer* oIRenderModule::GetFullScreenQuadMesh() const { return m_pResources ? m_pResources->m_pFullScreenQuad.Get() : nullptr; }
oCMeshBuffer* oIRenderModule::Get2dIn3dQuadMesh(unsigned index) const
{
	return m_pResources && index < 2 ? m_pResources->m_ap2dIn3dQuads[index].Get() : nullptr;
}
oCArchive* oIRenderModule::GetShadersArchive() const { return m_pResources ? m_pResources->m_pShadersArchive : nullptr; }
oCShaderParamBlocManager* oIRenderModule::GetParamBlocManager() const { return m_pResources ? &m_pResources->m_oBlocManager : nullptr; }

oCTexture* oIRenderModule::BuildSafeTexture(oCTexture* texture) const
{
	// Being loaded is not enough: the texture must also be installed. A null texture takes the
	// white fallback as well.
	if (texture && texture->GetResourceState() == oIResource::ELoadState::Loaded && texture->IsInstalled())
		return texture;
	return GetConstantTexture(oSConstantTexture::White);
}

void oIRenderModule::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oIRenderModule)

unsigned oIRenderModule::CompileShader(oCTStr<char> const&, oCTStr<char> const&, oSCompileShaderParams const&)
{
	return 0;
}

float oIRenderModule::ReadAndDecodeRenderTargetDepth(oCRenderTarget& target, oCUInt2 const& pixel, float nearDistance, float farDistance)
{
	// Preset because the base ReadRenderTargetDepth leaves it untouched; a depth of 0 then decodes
	// to the near distance.
	float z = 0.0f;
	ReadRenderTargetDepth(target, pixel, z);
	// Undoes the perspective depth curve. With near 1 and far 100, z = 0 gives 200 / 200 = 1, z =
	// 1 gives 200 / 2 = 100, and z = 0.5 gives 200 / 101, about 1.98.
	return 2.0f * nearDistance * farDistance / (nearDistance + farDistance - (farDistance - nearDistance) * (2.0f * z - 1.0f));
}

void oIRenderModule::RequestShaderFile(oCTStr<char> const& name, oCTString<char>& file) const
{
	// Replaces whatever the caller's string held: "water" gives "water.px.ot".
	file = name;
	file += ".px.ot";
}

oCTStr<char> oIRenderModule::GetShaderExtension() const { return oCTStr<char>(); }

void oIRenderModule::GetParticleUvHeight(oCDrawPrimitive const&, float* u, float* v)
{
	// Either pointer may be null when the caller wants only the other height.
	if (u != nullptr) *u = 1.0f;
	if (v != nullptr) *v = 1.0f;
}

// The second four are the first four with u mirrored: (1, 0) becomes (0, 0), and v is unchanged.
oCVec2 const c_av2ParticleUvs[8] = {
	oCVec2(1, 0), oCVec2(0, 0), oCVec2(0, 1), oCVec2(1, 1), oCVec2(0, 0), oCVec2(1, 0), oCVec2(1, 1), oCVec2(0, 1)};

// --- render quality -------------------------------------------------------------------------

namespace
{
	// A local static, so the list is constructed on first use whatever the order of static
	// initialisation.
	oCTVector<oCTString<char>>& oRenderQualityLabels()
	{
		static oCTVector<oCTString<char>> s_vLabels;
		return s_vLabels;
	}
	// Level 3 is "Beautiful" in the list the hook fills.
	unsigned s_uCurrentRenderQuality = 3;

	void oRenderQualityHook(bool start)
	{
		oCTVector<oCTString<char>>& labels = oRenderQualityLabels();
		// Runs on start and on stop, so a restart does not double the labels. Labels registered
		// before the start call are dropped here.
		labels.Clear();
		if (!start) return;
		for (char const* label : {"Fastest", "Fast", "Good", "Beautiful", "Ultra"}) labels.AddCopy(oCTString<char>(label));
	}
	oCGlobalFunction s_oRenderQualityHook(&oRenderQualityHook, oStartup::c_uServices, "RenderQuality");
}

oCTStr<char> oRenderQuality::GetLabel(unsigned level)
{
	// With the five built-in labels, level 4 gives "Ultra" and level 5 the empty text.
	oCTVector<oCTString<char>> const& labels = oRenderQualityLabels();
	return level < labels.GetLength() ? oCTStr<char>(labels[level]) : oCTStr<char>();
}

unsigned oRenderQuality::GetCount() { return oRenderQualityLabels().GetLength(); }

unsigned oRenderQuality::RegisterNewQuality(oCTStr<char> const& label)
{
	// Added without a check for duplicates. After the five built-in labels the first new one gets
	// index 5.
	oRenderQualityLabels().AddCopy(oCTString<char>(label));
	return oRenderQualityLabels().GetLength() - 1;
}

unsigned oRenderQuality::GetCurrent() { return s_uCurrentRenderQuality; }

// Stored as given, without comparing it to GetCount; GetLabel answers a level beyond the list with
// empty text.
void oRenderQuality::SetCurrent(unsigned level) { s_uCurrentRenderQuality = level; }
