/*
 * Gathers lens flare quads into groups that share a material, texture and occlusion flag, and
 * draws each group as one additive mesh. A runtime pool puts its runtimes into the layer as quads;
 * at render time the layer hands every group the view-projection matrix, and the group has each
 * quad append its geometry. Pool, layer, group and quad refer to one another by raw pointer, so
 * joining and leaving must keep both directions in step. The pool also feeds the emission position
 * to its query primitive and turns the samples counted there into a fade of the intensity.
 */
#include "Render/Scene/oLensFlare.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oAssert.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oQueryRenderLayer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Basis/oCamera.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Shaders/oShader.h"
#include "Render/Shaders/oShaderCompileParams.h"
#include "Render/Shaders/oShaderParam.h"
#include "Spatial/oTriangleMesh.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Scene/oLensFlareElements.h"

#include <algorithm>
#include <cmath>

// Maps the visible share to a brightness factor without a jump: the ramp reaches exactly 1 where
// the upper branch takes over, since (0.55 - 0.25) / 0.3 = 1.
float oLensFlareVisibilityFactor(float visibleRatio)
{
	// Not a number fades out as a hidden flare does.
	if (!(visibleRatio > 0.25f))
		return 0.f;
	if (visibleRatio >= 0.55f)
		return 1.f;
	// A share of 0.4 gives 0.15 / 0.3 = 0.5, half brightness.
	return (visibleRatio - 0.25f) / 0.3f;
}

// Column j of the matrix yields component j, with row 3 added as the translation. Callers must
// check w before they divide by it.
oCVec4 oLensFlareProject(oCMatrix4 const& m, oCVec3 const& p)
{
	float out[4];
	for (int j = 0; j < 4; ++j)
		out[j] = p.m_fX * m.m_af[0][j] + p.m_fY * m.m_af[1][j] + p.m_fZ * m.m_af[2][j] + m.m_af[3][j];
	return oCVec4(out[0], out[1], out[2], out[3]);
}

// --- oILensRenderQuad ------------------------------------------------------------------

void oILensRenderQuad::SetMaterial(oCTResourcePtr<oCMaterial> const& material) { SetMaterialAndTexture(material, m_pTexture); }

// The unchanged half of the key is passed back as it is, so one function handles every change of
// key.
void oILensRenderQuad::SetTexture(oCTResourcePtr<oCTexture> const& texture) { SetMaterialAndTexture(m_pMaterial, texture); }

// Both halves are stored before the layer is told, so changing the two together moves the quad
// once and makes no group for a half-changed key.
void oILensRenderQuad::SetMaterialAndTexture(oCTResourcePtr<oCMaterial> const& material, oCTResourcePtr<oCTexture> const& texture)
{
	m_pMaterial = material;
	m_pTexture = texture;
	if (m_pLayer)
		m_pLayer->_QuadMaterialOrTextureChanged(*this);
}

// A plain quad appends nothing, and a group made only of such quads skips its draw.
void oILensRenderQuad::BuildMesh(oSTriangleMesh&, oCMatrix4 const&, oCCamera const&, float, oCTResourcePtr<oCRenderTarget> const&, bool) const {}

// --- oSLensQuadGroup -------------------------------------------------------------------

namespace
{
	oCGfxId const& TextureId()
	{
		static oCGfxId const s_oId("u_texture");
		return s_oId;
	}

	// Additive colour over the target, no depth test.
	oCRenderStates const& AdditiveStates()
	{
		// Built on the first call and shared by every group afterwards.
		static oCRenderStates const s_oStates = [] {
			oCRenderStates states;
			oCRenderState blend;
			blend.m_aTargets[0].m_bColorWrite = true;
			blend.m_aTargets[0].m_uBlendMode = oSBlendMode::Additive;
			states.RegisterRenderState(blend);
			return states;
		}();
		return s_oStates;
	}
} // namespace

void oSLensQuadGroup::Render(oIRenderModule& module, oCMatrix4 const& viewProjection, oCCamera const& camera, float aspect,
	oCTResourcePtr<oCRenderTarget> const& depthBuffer)
{
	// Without a buffer the group is skipped for this frame, and the request is made again on the
	// next one.
	if (!m_pMeshBuffer.Get())
		m_pMeshBuffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(5));
	oCMeshBuffer* buffer = m_pMeshBuffer.Get();
	if (!buffer)
		return;
	buffer->m_bUpdateInPlace = true;
	// One mesh refilled in place: its storage, and on the GPU its streams,
	// stay from frame to frame.
	buffer->Lock();
	buffer->m_uChannelMask = 45;
	buffer->AddLockFlags(0x1FF);
	oSTriangleMesh& mesh = buffer->GrabMeshes().GrabSingle();
	// Room for a quad per element while the group grows, so the frame a
	// hidden flare first shows allocates nothing.
	if (m_apQuads.GetLength() > m_uSizedQuads)
	{
		// Three quads reserve 12 vertices and 6 triangles. The size only grows, so removing quads
		// never shrinks it.
		m_uSizedQuads = m_apQuads.GetLength();
		mesh.SetVertexCount(4 * m_uSizedQuads);
		mesh.SetTriangleCount(2 * m_uSizedQuads);
	}
	// Drops the last frame's geometry, and also the counts set just above when the group grew; the
	// quads then append from zero.
	mesh.Truncate(0, 0);
	// The test compares before it decrements, so the body sees length - 1 down to 0 and the
	// unsigned index never wraps into an access.
	for (unsigned i = m_apQuads.GetLength(); i-- > 0;)
		m_apQuads[i]->BuildMesh(mesh, viewProjection, camera, aspect, depthBuffer, m_bOcclusionCheck);
	// Read while the buffer is still locked. The early return comes after Unlock, so every Lock on
	// this path is matched.
	bool const empty = mesh.GetNbTriangles() == 0;
	buffer->Unlock();
	if (empty || !m_pMaterial)
		return;

	// The quads write device coordinates already, hence the variant without a vertex transform.
	oCShaderCompileParam word;
	word.Set(oCShaderCompileParam::CustomizeOutColor, 0);
	word.Set(oCShaderCompileParam::NoVertexTransform, 1);
	word.Set(oCShaderCompileParam::LightCount, 6);
	if (m_pTextureParam)
		m_pTextureParam->SetValue(oTTexturePtr(m_pTexture));
	oCRenderEffect effect;
	effect.SetVariant(*m_pMaterial, word);
	if (effect.Bind())
	{
		// The group's texture and the additive states are applied after the material, so they are
		// the last ones set before the draw.
		module.ApplyMaterial(*m_pMaterial, effect);
		effect.ApplyParams(m_oParams, oCShaderParamApplyHint(0, true));
		module.ApplyRenderStates(AdditiveStates());
		oCDrawPrimitiveEx primitive;
		primitive.m_pMeshBuffer = buffer;
		primitive.m_pGeometry = buffer;
		primitive.m_pMaterial = m_pMaterial;
		module.DrawPrimitive(primitive, nullptr, &effect);
		effect.Unbind();
		module.UnApplyMaterial(*m_pMaterial);
	}
}

// --- oCLensRenderLayer -----------------------------------------------------------------

void oCLensRenderLayer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCLensRenderLayer)

oCLensRenderLayer::oCLensRenderLayer()
	: oCDependantRenderLayer(oCTStrLiteral<char>("Lens render layer"))
{
}

oCLensRenderLayer::~oCLensRenderLayer()
{
	// Back pointers are cleared directly, because _Unlink would delete groups and shrink the
	// arrays being walked here.
	for (oSLensQuadGroup* group : m_apGroups)
	{
		for (oILensRenderQuad* quad : group->m_apQuads)
		{
			quad->m_pLayer = nullptr;
			quad->m_pGroup = nullptr;
			// The first quad of a pool clears the pool's layer pointer, so the pool's remaining
			// quads fail the GetLayer test and it is told once.
			if (oILensFlareRsRuntime* runtime = dynamic_cast<oILensFlareRsRuntime*>(quad))
				if (runtime->m_pPool && runtime->m_pPool->GetLayer() == this)
					runtime->m_pPool->_LayerGone();
		}
		oDelete(group);
	}
}

void oCLensRenderLayer::Render(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	oCDependantRenderLayer::Render(pipeline, view);
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// Returns before PrepareRender, so each PrepareRender that does run meets its EndRender, even
	// when the camera test below draws nothing.
	if (m_apGroups.IsEmpty() || !module)
		return;
	module->PrepareRender(*this, view);
	if (m_pCamera && !m_pCamera->IsOrthographic())
	{
		oCUInt2 const size = view.GetSize();
		oCMatrix4 viewProjection;
		m_pCamera->ComputeViewProjectionMatrix(size, viewProjection, false, false);
		// 1920 by 1080 gives about 1.78; a height of zero falls back to 1 instead of dividing by
		// it.
		float const aspect = size.m_uY ? float(size.m_uX) / float(size.m_uY) : 1.f;
		for (unsigned i = m_apGroups.GetLength(); i-- > 0;)
			m_apGroups[i]->Render(*module, viewProjection, *m_pCamera, aspect, m_pDepthBuffer);
	}
	module->EndRender(*this, view);
}

unsigned oCLensRenderLayer::GetQuadCount() const
{
	unsigned count = 0;
	for (oSLensQuadGroup const* group : m_apGroups)
		count += group->m_apQuads.GetLength();
	return count;
}

// Searches linearly and compares pointers, so two equal materials at different addresses get
// separate groups. A null material is a valid key, but its group is never drawn.
oSLensQuadGroup& oCLensRenderLayer::_FindOrCreateGroup(oCMaterial* material, oCTexture* texture, bool occlusionCheck)
{
	for (oSLensQuadGroup* group : m_apGroups)
		if (group->m_pMaterial == material && group->m_pTexture == texture && group->m_bOcclusionCheck == occlusionCheck)
			return *group;
	oSLensQuadGroup* group = oNew<oSLensQuadGroup>();
	group->m_pMaterial = material;
	group->m_pTexture = texture;
	group->m_bOcclusionCheck = occlusionCheck;
	group->m_pTextureParam = group->m_oParams.AddParamTexture(TextureId());
	m_apGroups.AddCopy(group);
	return *group;
}

// The index is taken before the append, so it names the slot the quad is about to fill. _Unlink
// relies on it to find the quad without a search.
void oCLensRenderLayer::_Link(oILensRenderQuad& quad, oSLensQuadGroup& group)
{
	quad.m_pLayer = this;
	quad.m_pGroup = &group;
	quad.m_uIndexInGroup = group.m_apQuads.GetLength();
	group.m_apQuads.AddCopy(&quad);
}

// Swap-removal keeps taking many quads out linear.
void oCLensRenderLayer::_Unlink(oILensRenderQuad& quad)
{
	// With quads A, B, C, D, removing B (index 1) copies D from slot 3 into slot 1, sets D's index
	// to 1 and drops slot 3. The order within the group therefore changes.
	oSLensQuadGroup& group = *quad.m_pGroup;
	unsigned const last = group.m_apQuads.GetLength() - 1;
	if (quad.m_uIndexInGroup != last)
	{
		oILensRenderQuad* moved = group.m_apQuads[last];
		group.m_apQuads[quad.m_uIndexInGroup] = moved;
		moved->m_uIndexInGroup = quad.m_uIndexInGroup;
	}
	group.m_apQuads.Remove(last);
	quad.m_pLayer = nullptr;
	quad.m_pGroup = nullptr;
	// The group may be deleted here, so callers must not touch it after _Unlink returns.
	if (group.m_apQuads.IsEmpty())
	{
		m_apGroups.FindAndRemove(&group);
		oDelete(&group);
	}
}

void oCLensRenderLayer::AddQuad(oILensRenderQuad& quad, bool occlusionCheck)
{
	oASSERT(!quad.m_pLayer);
	// A second add leaves the quad in its present group, even when the flag differs.
	if (quad.m_pLayer)
		return;
	_Link(quad, _FindOrCreateGroup(quad.GetMaterial(), quad.GetTexture(), occlusionCheck));
}

void oCLensRenderLayer::RemoveQuad(oILensRenderQuad& quad)
{
	// Also covers a quad in no layer, whose pointer is null, so removing twice does nothing.
	if (quad.m_pLayer != this)
		return;
	_Unlink(quad);
}

// Runs after the quad has stored its new key; the group still holds the old one, and comparing the
// two shows whether a move is needed.
void oCLensRenderLayer::_QuadMaterialOrTextureChanged(oILensRenderQuad& quad)
{
	if (quad.m_pLayer != this)
		return;
	oSLensQuadGroup* current = quad.m_pGroup;
	if (current->m_pMaterial == quad.GetMaterial() && current->m_pTexture == quad.GetTexture())
		return;
	// Copied out first, because unlinking the group's last quad deletes the group.
	bool const occlusionCheck = current->m_bOcclusionCheck;
	_Unlink(quad);
	_Link(quad, _FindOrCreateGroup(quad.GetMaterial(), quad.GetTexture(), occlusionCheck));
}

// --- settings and runtimes -------------------------------------------------------------

void oILensFlareRsSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oILensFlareRsSettings)

void oILensFlareRsRuntime::StaticConstructor(oCMetaClass&)
{
}
oREGISTER_CLASS(oILensFlareRsRuntime)

oIMetaClass const* oCLensFlareSettingsGroup::GetSettingsBaseClass() const
{
	return oCTRegisterClass<oILensFlareRsSettings>::MetaClass();
}

// The parameters are passed by reference, so the callback can edit the settings in place although
// this method is const.
void oCLensFlareSettingsGroup::IterateQuadParams(oCTCall1<oCAdvancedLensRenderQuadParam&, void> const& call) const
{
	if (!call.IsValid())
		return;
	for (oIRsSettings* settings : GetSettings())
		if (oCAdvancedLensFlareSettings* advanced = dynamic_cast<oCAdvancedLensFlareSettings*>(settings))
			call.Call(advanced->m_oParam);
}

oSLensFlareEmissionParam oILensFlareRsRuntime::_ComputeEmission() const
{
	oSLensFlareEmissionParam param;
	if (m_pPool)
		m_pPool->ComputeEmissionPositionAndDirection(param);
	return param;
}

bool oILensFlareRsRuntime::_IsPointOccluded(
	oCVec3 const& position, oCMatrix4 const&, oCCamera const& camera, oCTResourcePtr<oCRenderTarget> const& depthBuffer) const
{
	// Without a target or a render module nothing can be tested, and the point counts as visible.
	oCRenderTarget* target = depthBuffer.Get();
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!target || !module)
		return false;
	oCTexture const* colour = target->GetColorCount() ? target->GetColor(0).Get() : nullptr;
	oCUInt2 const size = colour ? colour->GetSize() : target->GetSize();
	if (size.m_uX == 0 || size.m_uY == 0)
		return false;
	oCMatrix4 viewProjection;
	// Recomputed for the target's own size, which may differ from that of the view being drawn;
	// the matrix passed in is not used.
	camera.ComputeViewProjectionMatrix(size, viewProjection, false, false);
	// The homogeneous divide: w is the distance along the view axis.
	oCVec4 const clip = oLensFlareProject(viewProjection, position);
	if (!(clip.m_fW > 0.f))
		return true;
	float const x = clip.m_fX / clip.m_fW, y = clip.m_fY / clip.m_fW;
	if (!(x >= -1.f && x <= 1.f && y >= -1.f && y <= 1.f))
		return false;
	// With a width of 1920, x = 0.5 maps to 0.75 * 1920 = 1440. At x = 1 the product is 1920, one
	// past the last column, so it is clamped to 1919.
	unsigned const px = std::min(unsigned(float(size.m_uX) * (x * 0.5f + 0.5f)), size.m_uX - 1);
	unsigned const py = std::min(unsigned(float(size.m_uY) * (y * 0.5f + 0.5f)), size.m_uY - 1);
	float const distance = module->ReadAndDecodeRenderTargetDepth(*target, oCUInt2(px, py), camera.GetNear(), camera.GetFar());
	// Written as a negation so that a depth that is not a number counts as hidden, as does one
	// equal to the point's distance.
	return !(distance > clip.m_fW);
}

void oILensFlareRsRuntime::_CheckOcclusionOnMesh(oSLensFlareEmissionParam const& param, oSTriangleMesh& mesh,
	oCMatrix4 const& viewProjection, oCCamera const& camera, oCTResourcePtr<oCRenderTarget> const& depthBuffer,
	unsigned vertexCountBefore, unsigned triangleCountBefore) const
{
	// An element that added no vertices skips the depth read.
	if (mesh.GetNbVertices() == vertexCountBefore || !depthBuffer.Get())
		return;
	if (!_IsPointOccluded(param.m_v3Position, viewProjection, camera, depthBuffer))
		return;
	// Cuts only the tail, so quads appended earlier by others stay; the counts must have been
	// taken just before this element appended.
	mesh.Truncate(vertexCountBefore, triangleCountBefore);
}

// --- oCLensFlareRuntimePool ------------------------------------------------------------

void oCLensFlareRuntimePool::RuntimeAdd(oIRsRuntime& runtime)
{
	oILensFlareRsRuntime* flare = dynamic_cast<oILensFlareRsRuntime*>(&runtime);
	if (!flare)
		return;
	flare->m_pPool = this;
	if (m_pLayer)
		m_pLayer->AddQuad(*flare, false);
}

// The layer holds a raw pointer to the quad, so the quad must leave it before the runtime goes
// away.
void oCLensFlareRuntimePool::RuntimeRemove(oIRsRuntime& runtime)
{
	oILensFlareRsRuntime* flare = dynamic_cast<oILensFlareRsRuntime*>(&runtime);
	if (!flare)
		return;
	if (m_pLayer)
		m_pLayer->RemoveQuad(*flare);
	flare->m_pPool = nullptr;
}

void oCLensFlareRuntimePool::AddToLayer(oCLensRenderLayer& layer, bool occlusionCheck)
{
	oASSERT(!m_pLayer);
	if (m_pLayer)
		return;
	m_pLayer = &layer;
	for (oIRsRuntime* runtime : GetRuntimes())
		if (oILensFlareRsRuntime* flare = dynamic_cast<oILensFlareRsRuntime*>(runtime))
			layer.AddQuad(*flare, occlusionCheck);
}

void oCLensFlareRuntimePool::RemoveFromLayer()
{
	// After _LayerGone this does nothing, so the layer may be destroyed before the pool detaches.
	if (!m_pLayer)
		return;
	for (oIRsRuntime* runtime : GetRuntimes())
		if (oILensFlareRsRuntime* flare = dynamic_cast<oILensFlareRsRuntime*>(runtime))
			m_pLayer->RemoveQuad(*flare);
	m_pLayer = nullptr;
}

void oCLensFlareRuntimePool::ComputeEmissionPositionAndDirection(oSLensFlareEmissionParam& param) const
{
	// Runs first because the primitive's position and enabled flag come from what the owner fills
	// in. It runs once per asking runtime, not once per frame, so it should give the same answer
	// each time.
	if (m_oEmissionCall.IsValid())
		m_oEmissionCall.Call(param);
	oCQueryRenderLayerPrim* prim = m_pQueryPrim;
	if (!prim)
		return;
	prim->m_v3Position = param.m_v3Position;
	prim->m_bEnabled = param.m_fIntensity > 0.f;
	// With "LastFrameLensFlareQuery" the slot issued a frame earlier.
	oCRenderPipeline const* pipeline = m_pLayer ? m_pLayer->GetPipeline() : nullptr;
	unsigned const counter = pipeline ? pipeline->GetRenderCounter() : 0u;
	// With the setting on, counter 7 reads slot 0 and counter 8 reads slot 1; with it off, slot 0
	// is always read.
	unsigned const slotIndex = oCRenderSettings::Get().m_bLastFrameLensFlareQuery ? 1u - (counter & 1u) : 0u;
	oSQueryRenderLayerSlot& slot = prim->m_aSlots[slotIndex];
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!prim->m_bEnabled)
	{
		// A flare that emits nothing has no use for a pending result, so the query in the chosen
		// slot is cancelled.
		if (module && slot.m_oQuery.m_uState == oCRenderQueryParams::Ended)
			module->CancelQuery(slot.m_oQuery);
		return;
	}
	// No expected samples means no share can be formed: the flare is dark, and the division below
	// never sees zero.
	if (slot.m_uExpectedSamples == 0)
	{
		param.m_fIntensity = 0.f;
		return;
	}
	if (module && slot.m_oQuery.m_uState == oCRenderQueryParams::Ended)
		module->GetQueryValue(slot.m_oQuery);
	// If the result is not ready yet, the slot's previous visibility is used again.
	if (slot.m_oQuery.m_uState == oCRenderQueryParams::Ready)
	{
		slot.m_uMeasuredSamples = slot.m_oQuery.m_uResult;
		// 40 samples of 100 expected give 0.4, which the factor below turns into half the
		// intensity.
		slot.m_fVisibility = float(slot.m_oQuery.m_uResult) / float(slot.m_uExpectedSamples);
	}
	param.m_fIntensity *= oLensFlareVisibilityFactor(slot.m_fVisibility);
}
