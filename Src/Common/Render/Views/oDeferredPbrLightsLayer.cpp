#include "Render/Views/oDeferredPbrLightsLayer.h"

#include <algorithm>
#include <cmath>

#include "Basis/oCamera.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oPlane.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Module/oGfxView.h"
#include "Render/Scene/oLightTypeMaterial.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShader.h"

void oCDeferredPbrLightsRenderLayer::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCDeferredPbrLightsRenderLayer)

namespace
{
	// Dynamic mesh buffers of request value 5, built under a resource lock.
	template <class TBuild>
	oCTResourcePtr<oCMeshBuffer> BuildVolume(TBuild const& build)
	{
		oCTResourcePtr<oCMeshBuffer> buffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(5));
		if (oCMeshBuffer* b = buffer.Get())
		{
			b->Lock();
			b->GrabMeshes().Clear();
			oSTriangleMesh& mesh = b->GrabMeshes().GrabSingle();
			build(mesh);
			mesh.GenerateNormals();
			b->InvalidateAllLockFlags();
			b->Unlock();
		}
		return buffer;
	}

	template <class TMaterial>
	oILightTypeMaterial* NewDefault()
	{
		TMaterial* material = oNew<TMaterial>();
		material->Init();
		return material;
	}

	bool IsFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
	bool IsFinite(oCColor const& c) { return std::isfinite(c.m_fR) && std::isfinite(c.m_fG) && std::isfinite(c.m_fB) && std::isfinite(c.m_fA); }

	// The camera's normalised viewing direction; (0, 0, 1) when it has
	// (almost) no length.
	oCVec3 ViewDirection(oCCamera const& camera)
	{
		oCVec3 const d = camera.GetTarget() - camera.GetPosition();
		float const square = d.Dot(d);
		if (!(square >= 1e-7f))
			return oCVec3(0.f, 0.f, 1.f);
		return d * (1.f / std::sqrt(square));
	}

	// Just inside the near clip plane, so that rounding never clips the quad.
	constexpr float c_fQuadClipDepth = 0.99999f;

	int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1
												: 0; }

	// The pixels (bottom-left origin, within size) that the eight corners of
	// the box local places cover under viewProjection, one pixel wider each
	// way for rounding; false when a corner is not in front of the eye (its
	// projection has no bound). Row vectors: clip = corner * local * viewProjection.
	bool ScreenRectOf(oCMatrix4 const& local, oCVec3 const& low, oCVec3 const& high, oCMatrix4 const& viewProjection,
		oCUInt2 const& size, oCIntRect& rect)
	{
		oCMatrix4 toClip;
		toClip.Mul(viewProjection, local);
		float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
		for (unsigned c = 0; c < 8; ++c)
		{
			float const p[4] = {(c & 1) ? high.m_fX : low.m_fX, (c & 2) ? high.m_fY : low.m_fY, (c & 4) ? high.m_fZ : low.m_fZ, 1.f};
			float clip[4] = {};
			for (int j = 0; j < 4; ++j)
				for (int i = 0; i < 4; ++i)
					clip[j] += p[i] * toClip.m_af[i][j];
			if (!(clip[3] > 1e-5f))
				return false;
			float const x = clip[0] / clip[3], y = clip[1] / clip[3];
			minX = c == 0 || x < minX ? x : minX;
			maxX = c == 0 || x > maxX ? x : maxX;
			minY = c == 0 || y < minY ? y : minY;
			maxY = c == 0 || y > maxY ? y : maxY;
		}
		auto pixel = [](float ndc, unsigned extent, float pad) {
			float const v = std::floor((ndc * 0.5f + 0.5f) * float(extent) + pad);
			return int(v < 0.f ? 0.f : v > float(extent) ? float(extent)
														 : v);
		};
		int const left = pixel(minX, size.m_uX, -1.f), right = pixel(maxX, size.m_uX, 2.f);
		int const bottom = pixel(minY, size.m_uY, -1.f), top = pixel(maxY, size.m_uY, 2.f);
		rect = oCIntRect(left, bottom, right - left, top - bottom);
		// A rect of no area still has one side: the scissor then passes nothing.
		if (rect.IsEmpty())
			rect.m_i2Size.m_iX = 0, rect.m_i2Size.m_iY = 1;
		return true;
	}
}

// What one Render call shares with its draws.
struct oCDeferredPbrLightsRenderLayer::oSFrame
{
	oIRenderModule* m_pModule = nullptr;
	oCCamera m_oCamera;
	oCMatrix4 m_m4View;
	oCMatrix4 m_m4ViewProjection;
	oCMatrix4 m_m4InvView;
	oCMatrix4 m_m4InvViewProjection;
	oCVec3 m_v3Eye;
	oCVec3 m_v3ViewDirection;
	oCFrustum m_oFrustum;
	oCRenderContext m_oCameraContext;
	oCRenderContext m_oScreenContext;
	oCRenderStates m_oStates;
	oCRenderState m_oState;
	unsigned m_uAttachments = 1;
	oCRenderEffect m_oEffect;
	oCMaterial* m_pMaterial = nullptr;
	oCDrawPrimitiveEx m_oVolume;
	oCDrawPrimitiveEx m_oQuad;
	oCUInt2 m_u2Size;
	oCIntRect m_oWhole;
	// The bound material may replace the target's old contents.
	bool m_bReplaces = false;
	// The old contents are still there; m_oStale is what to clear of them.
	bool m_bStale = false;
	oCIntRect m_oStale;
	// What this frame wrote.
	oCIntRect m_oWritten;
	// The bound program keeps the values it was sent: within one material
	// run only the first light sends the type material's whole set, the
	// others what their light parameters set again. m_abSent holds which
	// parameters the first light sent, to mark them again when the run ends.
	bool m_bRunSent = false;
	oCTVector<uint8_t> m_abSent;
};

oCDeferredPbrLightsRenderLayer::oCDeferredPbrLightsRenderLayer() : m_pFrame(oNew<oSFrame>())
{
	m_pSphere = BuildVolume([](oSTriangleMesh& mesh) { mesh.BuildSphere(oCVec3(0.f, 0.f, 0.f), 1.f, 16, 12); });
	m_pBox = BuildVolume([](oSTriangleMesh& mesh) {
		mesh.BuildBox(oCVec3(-0.5f, -0.5f, 0.f), oCVec3(0.5f, 0.5f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f), false);
	});
	m_aapMaterials[oSLightType::Ambient].AddCopy(NewDefault<oCGenPbrAmbLightTypeMaterial>());
	m_aapMaterials[oSLightType::Directional].AddCopy(NewDefault<oCGenPbrDirLightTypeMaterial>());
	m_aapMaterials[oSLightType::Spot].AddCopy(NewDefault<oCGenPbrSpotLightTypeMaterial>());
	m_aapMaterials[oSLightType::Omni].AddCopy(NewDefault<oCGenPbrOmniLightTypeMaterial>());
}

oCDeferredPbrLightsRenderLayer::~oCDeferredPbrLightsRenderLayer()
{
	for (oCTVector<oILightTypeMaterial*>& list : m_aapMaterials)
		for (oILightTypeMaterial* material : list)
			oDelete(material);
	oDelete(m_pFrame);
}

// --- light type materials ----------------------------------------------------------------

bool oCDeferredPbrLightsRenderLayer::OverrideDefaultLightTypeMaterial(oILightTypeMaterial* material, int lightType)
{
	unsigned const type = lightType == oSLightType::Directional || lightType == oSLightType::Spot || lightType == oSLightType::Omni
							  ? unsigned(lightType)
							  : unsigned(oSLightType::Ambient);
	oCTVector<oILightTypeMaterial*>& list = m_aapMaterials[type];
	// Destroying slot 0 and then keeping it would leave a dangling material.
	if (!material || list[0] == material)
		return false;
	oDelete(list[0]);
	list[0] = material;
	m_abOwnDefault[type] = false;
	return true;
}

bool oCDeferredPbrLightsRenderLayer::AddNewLightTypeMaterial(oILightTypeMaterial* material, int lightType)
{
	if (!material)
		return false;
	unsigned const type = lightType == oSLightType::Ambient || lightType == oSLightType::Spot || lightType == oSLightType::Omni
							  ? unsigned(lightType)
							  : unsigned(oSLightType::Directional);
	m_aapMaterials[type].AddCopy(material);
	return true;
}

bool oCDeferredPbrLightsRenderLayer::BindGeometryBuffers(oIRenderLayer const& gbufferLayer)
{
	oCRenderTarget const* target = gbufferLayer.GetRenderTarget();
	if (!target)
		return false;
	for (oCTVector<oILightTypeMaterial*>& list : m_aapMaterials)
		for (oILightTypeMaterial* material : list)
			material->BindGeometryBuffers(*target);
	return true;
}

// --- sorting -------------------------------------------------------------------------------

int oCDeferredPbrLightsRenderLayer::CompareByMaterial(oSLightRenderSettings const& a, oSLightRenderSettings const& b)
{
	if (a.m_u8MaterialSlot != b.m_u8MaterialSlot)
		return a.m_u8MaterialSlot < b.m_u8MaterialSlot ? -1 : 1;
	if (a.m_pLightMaterial != b.m_pLightMaterial)
		return std::less<oCMaterial const*>()(a.m_pLightMaterial, b.m_pLightMaterial) ? -1 : 1;
	return 0;
}

int oCDeferredPbrLightsRenderLayer::CompareByPriority(oSLightRenderSettings const& a, oSLightRenderSettings const& b)
{
	return Sign(int(int8_t(a.m_u8Priority)) - int(int8_t(b.m_u8Priority)));
}

int oCDeferredPbrLightsRenderLayer::CompareByIntensity(oSLightRenderSettings const& a, oSLightRenderSettings const& b)
{
	if (a.m_fDiffuseIntensity > b.m_fDiffuseIntensity)
		return -1;
	return a.m_fDiffuseIntensity < b.m_fDiffuseIntensity ? 1 : 0;
}

void oCDeferredPbrLightsRenderLayer::_SortLightListByIntensity(oCTVector<oSLightRenderSettings>& list)
{
	std::sort(list.begin(), list.end(), [](auto const& a, auto const& b) { return CompareByIntensity(a, b) < 0; });
}

void oCDeferredPbrLightsRenderLayer::_SortLightListByPriority(oCTVector<oSLightRenderSettings>& list)
{
	std::sort(list.begin(), list.end(), [](auto const& a, auto const& b) { return CompareByPriority(a, b) < 0; });
}

// --- lists ---------------------------------------------------------------------------------

bool oCDeferredPbrLightsRenderLayer::_IsLightVisible(oCCamera const& camera, oSLightRenderSettings const& light, oCVec3 const& position,
	float) const
{
	if (light.m_eLightType < oSLightType::Spot)
		return true;
	if (m_fMaxLightDistance == 0.f)
		return true;
	oCVec3 const d = position - camera.GetEyePosition();
	return std::sqrt(d.Dot(d)) <= m_fMaxLightDistance;
}

template <class TLight>
void oCDeferredPbrLightsRenderLayer::_CreateLightList(oSFrame const& frame, oCTNodeList<TLight>& lights, oCTVector<oSLightRenderSettings>& out)
{
	for (TLight* light = lights.GetFirst(); light; light = oCTNodeList<TLight>::GetNext(light))
	{
		// Not a number counts as not 0 here; the finiteness check below drops it.
		if (!light->TakesPartIn(oSLightRenderPipeline::Deferred) || !light->IsVisible() || light->m_fDiffuseIntensity == 0.f)
			continue;
		oSLightRenderSettings settings(*light);
		// A light of non-finite values would write NaN or infinity into every
		// pixel it touches of the float target.
		if (!std::isfinite(settings.m_fDiffuseIntensity) || !IsFinite(settings.m_cColor) || !IsFinite(settings.m_v3Position) ||
			!std::isfinite(settings.m_fRange))
			continue;
		bool const reaching = settings.m_eLightType == oSLightType::Omni || settings.m_eLightType == oSLightType::Spot;
		if (reaching && !(settings.m_fRange > 0.f))
			continue;
		if (!light->CullingTest(frame.m_oFrustum, frame.m_oCamera))
			continue;
		if (_IsLightVisible(frame.m_oCamera, settings, settings.m_v3Position, settings.m_fRange))
			out.AddCopy(settings);
	}
	if (!out.IsEmpty())
		std::sort(out.begin(), out.end(), [](auto const& a, auto const& b) { return CompareByMaterial(a, b) < 0; });
}

void oCDeferredPbrLightsRenderLayer::_ConstructLightLists(oSFrame const& frame)
{
	// Truncated, not cleared: the lists refill every frame.
	for (oCTVector<oSLightRenderSettings>& list : m_aaLists)
		list.Truncate(0);
	_CreateLightList(frame, m_pSceneGraph->GrabAmbientLights(), m_aaLists[oSLightType::Ambient]);
	_CreateLightList(frame, m_pSceneGraph->GrabDirectionalLights(), m_aaLists[oSLightType::Directional]);
	_CreateLightList(frame, m_pSceneGraph->GrabSpotLights(), m_aaLists[oSLightType::Spot]);
	_CreateLightList(frame, m_pSceneGraph->GrabOmniLights(), m_aaLists[oSLightType::Omni]);
	_SortLightListByPriority(m_aaLists[oSLightType::Directional]);
}

// --- frame ---------------------------------------------------------------------------------

void oCDeferredPbrLightsRenderLayer::Render(oCRenderPipeline&, oCGfxView const& view)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!m_pSceneGraph || !m_pCamera || !module)
		return;
	oSFrame& frame = *m_pFrame;
	frame.m_oEffect = oCRenderEffect();
	frame.m_oState.Reset();
	frame.m_oStates.Reset();
	frame.m_pModule = module;
	// Fog off: the projection ends at the camera's own far plane.
	frame.m_oCamera = *m_pCamera;
	frame.m_oCamera.SetFog(false, m_pCamera->GetFogStart(), m_pCamera->GetFogEnd());

	module->SetRenderTarget(GetRenderTarget());
	module->PrepareRender(*this, view);

	oCUInt2 const size = view.GetSize();
	oCMatrix4 projection;
	frame.m_oCamera.ComputeViewMatrix(frame.m_m4View);
	frame.m_oCamera.ComputeProjectionMatrix(size, projection, true, false);
	frame.m_m4ViewProjection.Mul(projection, frame.m_m4View);
	frame.m_m4InvView.Invert(frame.m_m4View);
	if (!frame.m_m4InvViewProjection.TryInvert(frame.m_m4ViewProjection))
		frame.m_m4InvViewProjection = oCMatrix4::Identity;
	frame.m_v3Eye = frame.m_m4InvView.GetTranslation();
	frame.m_v3ViewDirection = ViewDirection(frame.m_oCamera);
	frame.m_oCameraContext = oCRenderContext(frame.m_m4View, projection);
	// The quad is already in clip space, at z 0: on GL's -1..1 clip depth
	// that is window depth 0.5, and the less test would drop every surface
	// nearer than it. The screen projection puts it on the near plane.
	oCMatrix4 onNearPlane = oCMatrix4::Identity;
	onNearPlane.m_af[2][2] = 0.f;
	onNearPlane.m_af[3][2] = -c_fQuadClipDepth;
	frame.m_oScreenContext = oCRenderContext(oCMatrix4::Identity, onNearPlane);
	frame.m_oCamera.ComputeFrustum(frame.m_oFrustum, size);

	oCRenderTarget const* target = GetRenderTarget();
	frame.m_uAttachments = target && target->GetColorCount() ? target->GetColorCount() : 1;
	// The old contents: known only for the same target, colours and size in
	// the same context (a new texture or a lost context holds anything).
	oCUInt2 const targetSize = target ? target->GetSize() : size;
	frame.m_u2Size = targetSize;
	frame.m_oWhole = oCIntRect(0, 0, int(targetSize.m_uX), int(targetSize.m_uY));
	oCTexture const* colors[2] = {target && target->GetColorCount() > 0 ? target->GetColor(0).Get() : nullptr,
		target && target->GetColorCount() > 1 ? target->GetColor(1).Get() : nullptr};
	bool const known = m_bLitKnown && target == m_pLitTarget && colors[0] == m_apLitColors[0] && colors[1] == m_apLitColors[1] &&
					   targetSize == m_u2LitSize && module->GetContextLossCount() == m_uLitContextLosses;
	frame.m_oStale = known ? m_oLitRect : frame.m_oWhole;
	frame.m_bStale = !frame.m_oStale.IsEmpty();
	frame.m_oWritten = oCIntRect();
	frame.m_oStates.m_oScissor = oCIntRect();
	for (unsigned i = 0; i < frame.m_uAttachments && i < oCRenderState::c_uTargetCount; ++i)
		frame.m_oState.m_aTargets[i].m_uBlendMode = oSBlendMode::OneOne;
	frame.m_oStates.m_uZTest = oSZTestMode::Less;
	frame.m_oStates.m_bDepthWrite = false;
	frame.m_oStates.RegisterRenderState(frame.m_oState);
	module->ApplyRenderStates(frame.m_oStates);

	frame.m_oQuad.m_pMeshBuffer = module->GetFullScreenQuadMesh();
	frame.m_oQuad.m_pGeometry = frame.m_oQuad.m_pMeshBuffer;

	_ConstructLightLists(frame);
	static unsigned const c_auOrder[c_uTypeCount] = {oSLightType::Ambient, oSLightType::Directional, oSLightType::Omni, oSLightType::Spot};
	for (unsigned type : c_auOrder)
		_DrawAllLights(frame, type);
	if (frame.m_bStale)
		_ClearStale(frame);
	frame.m_oStates.m_oScissor = oCIntRect();
	module->ApplyRenderStates(frame.m_oStates);
	module->EndRender(*this, view);
	m_bLitKnown = true;
	m_oLitRect = frame.m_oWritten;
	m_pLitTarget = target;
	m_apLitColors[0] = colors[0];
	m_apLitColors[1] = colors[1];
	m_u2LitSize = targetSize;
	m_uLitContextLosses = module->GetContextLossCount();
}

void oCDeferredPbrLightsRenderLayer::_ClearStale(oSFrame& frame)
{
	frame.m_bStale = false;
	// Outside the stale rectangle the target holds zeros already. Through
	// the scissor Mesa clears by drawing a quad, which llvmpipe shades pixel
	// by pixel; a whole clear it does tile by tile, a few times cheaper: past
	// a quarter of the target the whole is cleared.
	oCIntRect const& stale = frame.m_oStale;
	bool const whole = 4.0 * double(stale.m_i2Size.m_iX) * double(stale.m_i2Size.m_iY) >
					   double(frame.m_oWhole.m_i2Size.m_iX) * double(frame.m_oWhole.m_i2Size.m_iY);
	frame.m_pModule->ClearColorRect(oCColor(0.f, 0.f, 0.f, 0.f), whole ? frame.m_oWhole : stale);
	frame.m_pModule->ApplyRenderStates(frame.m_oStates);
}

bool oCDeferredPbrLightsRenderLayer::_BeginWrite(oSFrame& frame, bool fullScreen)
{
	if (!frame.m_bStale)
		return false;
	if (!fullScreen || !frame.m_bReplaces)
	{
		_ClearStale(frame);
		return false;
	}
	// Every pixel is written once: no blending and no depth test, so that
	// the pass leaves exactly what it would add to a cleared target.
	frame.m_bStale = false;
	oCRenderStates replace = frame.m_oStates;
	oCRenderState block = frame.m_oState;
	for (unsigned k = 0; k < oCRenderState::c_uTargetCount; ++k)
		block.m_aTargets[k].m_uBlendMode = oSBlendMode::None;
	replace.RegisterRenderState(block);
	replace.m_uZTest = oSZTestMode::None;
	replace.m_oScissor = oCIntRect();
	frame.m_pModule->ApplyRenderStates(replace);
	return true;
}

void oCDeferredPbrLightsRenderLayer::_DrawAllLights(oSFrame& frame, unsigned lightType)
{
	oCTVector<oSLightRenderSettings>& list = m_aaLists[lightType];
	if (list.IsEmpty())
		return;
	oIRenderModule& module = *frame.m_pModule;
	oCDrawPrimitiveEx& primitive = frame.m_oVolume;
	primitive = oCDrawPrimitiveEx();
	primitive.m_pMeshBuffer = lightType == oSLightType::Directional ? m_pBox.Get() : m_pSphere.Get();
	primitive.m_pGeometry = primitive.m_pMeshBuffer;
	oCTVector<oILightTypeMaterial*> const& materials = m_aapMaterials[lightType];
	oILightTypeMaterial* typeMaterial = nullptr;
	oCMaterial* bound = nullptr;
	for (unsigned i = 0; i < list.GetLength(); ++i)
	{
		oSLightRenderSettings& light = list[i];
		if (i == 0 || CompareByMaterial(light, list[i - 1]) != 0)
		{
			_EndMaterialRun(frame, typeMaterial, bound);
			bound = nullptr;
			// An index past the list draws with slot 0.
			unsigned const slot = light.m_u8MaterialSlot < materials.GetLength() ? light.m_u8MaterialSlot : 0;
			typeMaterial = materials[slot];
			oCMaterial* material = light.m_pLightMaterial ? const_cast<oCMaterial*>(light.m_pLightMaterial) : typeMaterial->GetMaterial();
			frame.m_pMaterial = material;
			if (!material)
				continue;
			typeMaterial->m_pInvViewProj->SetValue(frame.m_m4InvViewProjection);
			// The view matrix, not an inverse projection: the light shaders read it so.
			typeMaterial->m_pInvProj->SetValue(frame.m_m4View);
			typeMaterial->m_pInvView->SetValue(frame.m_m4InvView);
			typeMaterial->m_pEyePos->SetValue(frame.m_v3Eye);
			typeMaterial->m_pInvViewProj->SetModified();
			typeMaterial->m_pInvProj->SetModified();
			typeMaterial->m_pInvView->SetModified();
			typeMaterial->m_pEyePos->SetModified();
			primitive.m_pMaterial = material;
			primitive.ClearVariant();
			frame.m_oEffect.m_pVariant = primitive.SelectShaderVariant(frame.m_oScreenContext, false, nullptr);
			if (frame.m_oEffect.m_pVariant && frame.m_oEffect.Bind())
			{
				frame.m_oEffect.m_bBound = true;
				bound = material;
				module.ApplyMaterial(*material, frame.m_oEffect);
				if (light.m_pLightMaterial && typeMaterial->GetMaterial())
					module.ApplyParamsToShaderVariant(
						*frame.m_oEffect.m_pVariant, typeMaterial->GetMaterial()->GetParams(), oCShaderParamApplyHint(0, false));
				unsigned const blend = material->m_uAlphaMode == oCMaterial::AlphaMode::Blend ? oSBlendMode::Alpha : oSBlendMode::OneOne;
				frame.m_bReplaces = blend == oSBlendMode::OneOne && !light.m_pLightMaterial && slot == 0 && m_abOwnDefault[lightType];
				for (unsigned k = 0; k < frame.m_uAttachments && k < oCRenderState::c_uTargetCount; ++k)
					frame.m_oState.m_aTargets[k].m_uBlendMode = blend;
				frame.m_oStates.RegisterRenderState(frame.m_oState);
				module.ApplyRenderStates(frame.m_oStates);
			}
		}
		if (bound && frame.m_oEffect.IsBound())
			_DrawLight(frame, lightType, light, *typeMaterial);
	}
	_EndMaterialRun(frame, typeMaterial, bound);
}

void oCDeferredPbrLightsRenderLayer::_EndMaterialRun(oSFrame& frame, oILightTypeMaterial* typeMaterial, oCMaterial* bound)
{
	if (frame.m_bRunSent && typeMaterial)
	{
		oCShaderParamSet& params = typeMaterial->GrabParams();
		for (unsigned i = 0; i < params.GetParamCount() && i < frame.m_abSent.GetLength(); ++i)
			if (frame.m_abSent[i])
				params.GetParam(i)->SetModified();
	}
	frame.m_bRunSent = false;
	if (!frame.m_oEffect.IsBound())
		return;
	if (bound)
		frame.m_pModule->UnApplyMaterial(*bound);
	frame.m_oEffect.Unbind();
	frame.m_oEffect.m_bBound = false;
}

void oCDeferredPbrLightsRenderLayer::_DrawLight(oSFrame& frame, unsigned lightType, oSLightRenderSettings& light, oILightTypeMaterial& typeMaterial)
{
	oIRenderModule& module = *frame.m_pModule;
	typeMaterial.ApplyLightParam(light);
	oCShaderParamSet& params = typeMaterial.GrabParams();
	frame.m_oEffect.ApplyParams(params, oCShaderParamApplyHint(0, true));
	unsigned const count = params.GetParamCount();
	if (!frame.m_bRunSent)
	{
		frame.m_bRunSent = true;
		frame.m_abSent.Truncate(0);
		for (unsigned i = 0; i < count; ++i)
			frame.m_abSent.AddCopy(uint8_t(params.GetParam(i)->IsModified()));
	}
	for (unsigned i = 0; i < count; ++i)
		params.GetParam(i)->SetModified(false);
	oCMaterial& material = *frame.m_pMaterial;
	float const nearDistance = frame.m_oCamera.GetNear();
	oCVec3 const& direction = frame.m_v3ViewDirection;
	oCVec3 const eye = frame.m_oCamera.GetPosition();
	bool volume = false;
	oCMatrix4 local = oCMatrix4::Identity;
	if (lightType == oSLightType::Omni)
	{
		float const along = (light.m_v3Position - eye).Dot(direction);
		volume = !(nearDistance + light.m_fRange > along);
		local.SetOrientation(oCQuaternion::Identity, oCVec3(light.m_fRange, light.m_fRange, light.m_fRange));
		local.SetTranslation(light.m_v3Position);
	}
	else if (lightType == oSLightType::Directional && light.m_pLight && light.m_pLight->m_bBounded)
	{
		oC3dDirectionalLight const& source = static_cast<oC3dDirectionalLight const&>(*light.m_pLight);
		float const depth = source.m_bUseRangeAsDepth ? source.m_fRange : source.m_fFar;
		oCVec2 const extent = source.GetExtent();
		local.SetOrientation(light.m_qRotation, oCVec3(extent.m_fX, extent.m_fY, depth));
		local.SetTranslation(light.m_v3Position);
		// The light box in the world; its nearest corner along the view.
		oCMatrix4 placement = oCMatrix4::Identity;
		placement.SetOrientation(light.m_qRotation);
		placement.SetTranslation(light.m_v3Position);
		oCBox3 bounds = oCBox3::Empty;
		bounds.Extend(placement, oCVec3(-extent.m_fX * 0.5f, -extent.m_fY * 0.5f, source.m_fNear), oCVec3(extent.m_fX * 0.5f, extent.m_fY * 0.5f, depth));
		float nearest = 0.f;
		for (unsigned c = 0; c < 8; ++c)
		{
			oCVec3 const corner((c & 1) ? bounds.m_v3Max.m_fX : bounds.m_v3Min.m_fX, (c & 2) ? bounds.m_v3Max.m_fY : bounds.m_v3Min.m_fY,
				(c & 4) ? bounds.m_v3Max.m_fZ : bounds.m_v3Min.m_fZ);
			float const along = (corner - eye).Dot(direction);
			nearest = c == 0 || along < nearest ? along : nearest;
		}
		volume = !(nearDistance > nearest);
	}
	if (volume)
	{
		// The unit sphere lies within its box of -1..1; the light box is the
		// unit box itself.
		bool const sphere = lightType == oSLightType::Omni;
		oCIntRect rect;
		if (!ScreenRectOf(local, sphere ? oCVec3(-1.f, -1.f, -1.f) : oCVec3(-0.5f, -0.5f, 0.f), oCVec3(sphere ? 1.f : 0.5f, sphere ? 1.f : 0.5f, 1.f),
				frame.m_m4ViewProjection, frame.m_u2Size, rect))
			rect = frame.m_oWhole;
		_BeginWrite(frame, false);
		frame.m_oWritten.ComputeUnion(oCIntRect(frame.m_oWritten), rect);
		if (frame.m_oStates.m_oScissor != rect)
		{
			frame.m_oStates.m_oScissor = rect;
			module.ApplyRenderStates(frame.m_oStates);
		}
		oCDrawPrimitiveEx& primitive = frame.m_oVolume;
		primitive.m_m4World = local;
		module.ApplyPrimitiveParams(material, primitive, frame.m_oCameraContext, frame.m_oEffect);
		module.DrawPrimitive(primitive, &frame.m_oCameraContext, &frame.m_oEffect);
		module.UnApplyPrimitiveParams(material, primitive);
		return;
	}
	oCDrawPrimitiveEx& quad = frame.m_oQuad;
	if (!quad.m_pMeshBuffer)
		return;
	// Omni and spot lights fade to nothing at their radius: outside the
	// screen rectangle of their sphere the quad would only add zeros.
	oCIntRect rect = frame.m_oWhole;
	if (lightType == oSLightType::Omni || lightType == oSLightType::Spot)
	{
		oCMatrix4 sphere = oCMatrix4::Identity;
		sphere.SetOrientation(oCQuaternion::Identity, oCVec3(light.m_fRange, light.m_fRange, light.m_fRange));
		sphere.SetTranslation(light.m_v3Position);
		oCIntRect bounded;
		if (ScreenRectOf(sphere, oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f), frame.m_m4ViewProjection, frame.m_u2Size, bounded))
			rect = bounded;
	}
	bool const whole = rect == frame.m_oWhole;
	oCIntRect const scissor = whole ? oCIntRect() : rect;
	if (frame.m_oStates.m_oScissor != scissor)
	{
		frame.m_oStates.m_oScissor = scissor;
		module.ApplyRenderStates(frame.m_oStates);
	}
	bool const replaced = _BeginWrite(frame, whole);
	frame.m_oWritten.ComputeUnion(oCIntRect(frame.m_oWritten), rect);
	quad.m_pMaterial = &material;
	quad.m_m4World = oCMatrix4::Identity;
	module.ApplyPrimitiveParams(material, quad, frame.m_oScreenContext, frame.m_oEffect);
	module.DrawPrimitive(quad, &frame.m_oScreenContext, &frame.m_oEffect);
	module.UnApplyPrimitiveParams(material, quad);
	if (replaced)
		module.ApplyRenderStates(frame.m_oStates);
}
