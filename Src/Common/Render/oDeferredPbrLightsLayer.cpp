/*
 * Adds up the light of a deferred scene in the layer's target, one draw per light. Render takes a
 * copy of the camera, fills the shared oSFrame with matrices and states, rebuilds the four light
 * lists from the scene graph and draws them by type. _DrawAllLights binds a shader once per run of
 * lights with the same material, and _DrawLight then draws each light as a mesh around its reach
 * or as a full-screen quad. The geometry buffers have to be bound to the light type materials
 * through BindGeometryBuffers, a step Render does not do itself.
 */
#include "Render/oDeferredPbrLightsLayer.h"

#include <algorithm>
#include <cmath>

#include "Basis/oCamera.h"
#include "Kernel/oAlloc.h"
#include "Math/oBox.h"
#include "Math/oPlane.h"
#include "Render/oDrawPrimitive.h"
#include "Render/oGfxView.h"
#include "Render/oLightTypeMaterial.h"
#include "Render/oMaterial.h"
#include "Render/oMeshBuffer.h"
#include "Render/oRenderContext.h"
#include "Render/oRenderModule.h"
#include "Render/oRenderStates.h"
#include "Render/oSceneGraph.h"
#include "Render/oShader.h"

void oCDeferredPbrLightsRenderLayer::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCDeferredPbrLightsRenderLayer)

	namespace
{
	// Dynamic mesh buffers of request value 5, built under a resource lock.
	template <class TBuild>
	oCTResourcePtr<oCMeshBuffer> BuildVolume(TBuild const& build)
	{
		// When the request gives no buffer, the build is skipped and an empty pointer is returned.
		oCTResourcePtr<oCMeshBuffer> buffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(5));
		if (oCMeshBuffer* b = buffer.Get())
		{
			b->Lock();
			b->GrabMeshes().Clear();
			oSTriangleMesh& mesh = b->GrabMeshes().GrabSingle();
			build(mesh);
			// Normals are derived from the finished triangles, so this has to follow the build.
			mesh.GenerateNormals();
			b->InvalidateAllLockFlags();
			b->Unlock();
		}
		return buffer;
	}

	template <class TMaterial>
	oILightTypeMaterial* NewDefault()
	{
		// The caller takes ownership; in this layer that is the material list, whose entries the
		// destructor deletes.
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
		// Written as a negated comparison so that a NaN length also takes the fallback. The limit
		// is on the squared length: 1e-7 is a distance of about 0.0003 between position and
		// target.
		if (!(square >= 1e-7f))
			return oCVec3(0.f, 0.f, 1.f);
		return d * (1.f / std::sqrt(square));
	}

	// Just inside the near clip plane, so that rounding never clips the quad.
	constexpr float c_fQuadClipDepth = 0.99999f;

	int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1
												: 0; }
}

// What one Render call shares with its draws.
struct oCDeferredPbrLightsRenderLayer::oSFrame
{
	oIRenderModule* m_pModule = nullptr;
	// A copy, so that switching fog off for this layer leaves the scene's camera as it was.
	oCCamera m_oCamera;
	oCMatrix4 m_m4View;
	oCMatrix4 m_m4ViewProjection;
	oCMatrix4 m_m4InvView;
	oCMatrix4 m_m4InvViewProjection;
	oCVec3 m_v3Eye;
	oCVec3 m_v3ViewDirection;
	oCFrustum m_oFrustum;
	// For light meshes placed in the world; the screen context below is for the quad, whose
	// corners are already in clip space.
	oCRenderContext m_oCameraContext;
	oCRenderContext m_oScreenContext;
	oCRenderStates m_oStates;
	oCRenderState m_oState;
	unsigned m_uAttachments = 1;
	// Stays bound across a run of lights that share a material, and is unbound before the next run
	// and at the end of the list.
	oCRenderEffect m_oEffect;
	// Material of the current run, null when it has none; _DrawLight relies on it being set.
	oCMaterial* m_pMaterial = nullptr;
	oCDrawPrimitiveEx m_oVolume;
	oCDrawPrimitiveEx m_oQuad;
};

// The frame data lives as long as the layer and is reused, so Render has to reset whatever must
// not carry over from the last frame.
oCDeferredPbrLightsRenderLayer::oCDeferredPbrLightsRenderLayer() : m_pFrame(oNew<oSFrame>())
{
	// Radius 1 around the origin, so scaling by a light's range gives a sphere of exactly that
	// reach.
	m_pSphere = BuildVolume([](oSTriangleMesh& mesh) { mesh.BuildSphere(oCVec3(0.f, 0.f, 0.f), 1.f, 16, 12); });
	// One unit wide and high around the z axis, but running from 0 to 1 in z: the light's position
	// is the centre of the starting face, and the scale in z is how far the box extends along the
	// light's direction.
	m_pBox = BuildVolume([](oSTriangleMesh& mesh) {
		mesh.BuildBox(oCVec3(-0.5f, -0.5f, 0.f), oCVec3(0.5f, 0.5f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f), false);
	});
	// Each type gets its default in slot 0. Overriding and the fallback for unknown slots index
	// slot 0 without checking, so a list must never become empty.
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
	// A type that is none of the three named here counts as Ambient, whereas
	// AddNewLightTypeMaterial falls back to Directional.
	unsigned const type = lightType == oSLightType::Directional || lightType == oSLightType::Spot || lightType == oSLightType::Omni
							  ? unsigned(lightType)
							  : unsigned(oSLightType::Ambient);
	oCTVector<oILightTypeMaterial*>& list = m_aapMaterials[type];
	// Destroying slot 0 and then keeping it would leave a dangling material.
	if (!material || list[0] == material)
		return false;
	// The layer owns its materials: the old default is destroyed and the new one will be deleted
	// with the layer, so the caller must not delete it.
	oDelete(list[0]);
	list[0] = material;
	return true;
}

bool oCDeferredPbrLightsRenderLayer::AddNewLightTypeMaterial(oILightTypeMaterial* material, int lightType)
{
	if (!material)
		return false;
	unsigned const type = lightType == oSLightType::Ambient || lightType == oSLightType::Spot || lightType == oSLightType::Omni
							  ? unsigned(lightType)
							  : unsigned(oSLightType::Directional);
	// The position in the list is the slot number lights refer to. With just the default present,
	// the first material added becomes slot 1. Ownership passes to the layer here too.
	m_aapMaterials[type].AddCopy(material);
	return true;
}

bool oCDeferredPbrLightsRenderLayer::BindGeometryBuffers(oIRenderLayer const& gbufferLayer)
{
	oCRenderTarget const* target = gbufferLayer.GetRenderTarget();
	if (!target)
		return false;
	// Reaches the materials held at this moment. One added or swapped in later has not seen the
	// target, so this has to be called again after such a change.
	for (oCTVector<oILightTypeMaterial*>& list : m_aapMaterials)
		for (oILightTypeMaterial* material : list)
			material->BindGeometryBuffers(*target);
	return true;
}

// --- sorting -------------------------------------------------------------------------------

int oCDeferredPbrLightsRenderLayer::CompareByMaterial(oSLightRenderSettings const& a, oSLightRenderSettings const& b)
{
	// Slot first, then the light's own material, so that lights sharing both end up side by side
	// and need one bind. Zero means the same binding can be kept, which is how _DrawAllLights uses
	// it.
	if (a.m_u8MaterialSlot != b.m_u8MaterialSlot)
		return a.m_u8MaterialSlot < b.m_u8MaterialSlot ? -1 : 1;
	// std::less gives a consistent order for unrelated pointers, which a plain < does not promise.
	if (a.m_pLightMaterial != b.m_pLightMaterial)
		return std::less<oCMaterial const*>()(a.m_pLightMaterial, b.m_pLightMaterial) ? -1 : 1;
	return 0;
}

int oCDeferredPbrLightsRenderLayer::CompareByPriority(oSLightRenderSettings const& a, oSLightRenderSettings const& b)
{
	// The stored byte is read as signed: 255 is -1 and sorts before 0, and 127 comes last. Lower
	// priorities are drawn first.
	return Sign(int(int8_t(a.m_u8Priority)) - int(int8_t(b.m_u8Priority)));
}

int oCDeferredPbrLightsRenderLayer::CompareByIntensity(oSLightRenderSettings const& a, oSLightRenderSettings const& b)
{
	// Brightest first: 5 against 2 gives -1.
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
	// Types numbered below Spot are exempt from the distance limit.
	if (light.m_eLightType < oSLightType::Spot)
		return true;
	// Zero means no limit. Otherwise the distance to the light's position counts, not to the edge
	// of its range: with a limit of 50, a light 60 away is dropped even if its range is 20.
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
		// From here on the tests work on a snapshot of the light, and this copy is what goes into
		// the list.
		oSLightRenderSettings settings(*light);
		// A light of non-finite values would write NaN or infinity into every
		// pixel it touches of the float target.
		if (!std::isfinite(settings.m_fDiffuseIntensity) || !IsFinite(settings.m_cColor) || !IsFinite(settings.m_v3Position) ||
			!std::isfinite(settings.m_fRange))
			continue;
		// Omni and spot lights need a positive range, which also becomes the scale of the omni
		// sphere. Other types may have a range of zero.
		bool const reaching = settings.m_eLightType == oSLightType::Omni || settings.m_eLightType == oSLightType::Spot;
		if (reaching && !(settings.m_fRange > 0.f))
			continue;
		if (!light->CullingTest(frame.m_oFrustum, frame.m_oCamera))
			continue;
		if (_IsLightVisible(frame.m_oCamera, settings, settings.m_v3Position, settings.m_fRange))
			out.AddCopy(settings);
	}
	// Brings equal materials together so that drawing rebinds as rarely as possible.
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
	// Replaces the material order for directional lights, so equal materials may end up apart.
	// That costs extra binds but stays correct, since _DrawAllLights compares each light with its
	// neighbour.
	_SortLightListByPriority(m_aaLists[oSLightType::Directional]);
}

// --- frame ---------------------------------------------------------------------------------

void oCDeferredPbrLightsRenderLayer::Render(oCRenderPipeline&, oCGfxView const& view)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// Without a graph, camera or module the target is left untouched, not even cleared.
	if (!m_pSceneGraph || !m_pCamera || !module)
		return;
	oSFrame& frame = *m_pFrame;
	// A fresh effect, so that no binding from an earlier frame is taken for a current one.
	frame.m_oEffect = oCRenderEffect();
	frame.m_oState.Reset();
	frame.m_oStates.Reset();
	frame.m_pModule = module;
	// Fog off: the projection ends at the camera's own far plane.
	frame.m_oCamera = *m_pCamera;
	frame.m_oCamera.SetFog(false, m_pCamera->GetFogStart(), m_pCamera->GetFogEnd());

	module->SetRenderTarget(GetRenderTarget());
	module->PrepareRender(*this, view);
	// Starts from black because the lights are blended on top of what the target holds.
	module->Clear(oCColor(0.f, 0.f, 0.f, 0.f), true, false, false);

	oCUInt2 const size = view.GetSize();
	oCMatrix4 projection;
	frame.m_oCamera.ComputeViewMatrix(frame.m_m4View);
	frame.m_oCamera.ComputeProjectionMatrix(size, projection, true, false);
	frame.m_m4ViewProjection.Mul(projection, frame.m_m4View);
	frame.m_m4InvView.Invert(frame.m_m4View);
	// A matrix that cannot be inverted leaves the identity in place of undefined values.
	if (!frame.m_m4InvViewProjection.TryInvert(frame.m_m4ViewProjection))
		frame.m_m4InvViewProjection = oCMatrix4::Identity;
	frame.m_v3Eye = frame.m_m4InvView.GetTranslation();
	frame.m_v3ViewDirection = ViewDirection(frame.m_oCamera);
	frame.m_oCameraContext = oCRenderContext(frame.m_m4View, projection);
	// The quad is already in clip space, at z 0: on GL's -1..1 clip depth
	// that is window depth 0.5, and the less test would drop every surface
	// nearer than it. The screen projection puts it on the near plane.
	oCMatrix4 onNearPlane = oCMatrix4::Identity;
	// Every z becomes 0 * z - 0.99999 while w stays 1. On a clip range of -1 to 1 that is a window
	// depth of (1 - 0.99999) / 2 = 0.000005.
	onNearPlane.m_af[2][2] = 0.f;
	onNearPlane.m_af[3][2] = -c_fQuadClipDepth;
	frame.m_oScreenContext = oCRenderContext(oCMatrix4::Identity, onNearPlane);
	frame.m_oCamera.ComputeFrustum(frame.m_oFrustum, size);

	oCRenderTarget const* target = GetRenderTarget();
	// At least one attachment is assumed, even without a target or colour buffers; the loops also
	// stop at the number of targets a render state can hold.
	frame.m_uAttachments = target && target->GetColorCount() ? target->GetColorCount() : 1;
	for (unsigned i = 0; i < frame.m_uAttachments && i < oCRenderState::c_uTargetCount; ++i)
		frame.m_oState.m_aTargets[i].m_uBlendMode = oSBlendMode::OneOne;
	// Lights are tested against the depth already there but write none, so one light's mesh cannot
	// hide the next light drawn.
	frame.m_oStates.m_uZTest = oSZTestMode::Less;
	frame.m_oStates.m_bDepthWrite = false;
	frame.m_oStates.RegisterRenderState(frame.m_oState);
	module->ApplyRenderStates(frame.m_oStates);

	frame.m_oQuad.m_pMeshBuffer = module->GetFullScreenQuadMesh();
	frame.m_oQuad.m_pGeometry = frame.m_oQuad.m_pMeshBuffer;

	// Needs the camera copy and the frustum computed above, since both are used for culling.
	_ConstructLightLists(frame);
	// The order matters once a material blends by alpha instead of adding, because such a light
	// covers part of what was drawn before it.
	static unsigned const c_auOrder[c_uTypeCount] = {oSLightType::Ambient, oSLightType::Directional, oSLightType::Omni, oSLightType::Spot};
	for (unsigned type : c_auOrder)
		_DrawAllLights(frame, type);
	module->EndRender(*this, view);
}

void oCDeferredPbrLightsRenderLayer::_DrawAllLights(oSFrame& frame, unsigned lightType)
{
	oCTVector<oSLightRenderSettings>& list = m_aaLists[lightType];
	if (list.IsEmpty())
		return;
	oIRenderModule& module = *frame.m_pModule;
	oCDrawPrimitiveEx& primitive = frame.m_oVolume;
	primitive = oCDrawPrimitiveEx();
	// Spot and ambient lights also get the sphere here, but _DrawLight draws them with the quad;
	// for them this primitive serves just to choose the shader variant.
	primitive.m_pMeshBuffer = lightType == oSLightType::Directional ? m_pBox.Get() : m_pSphere.Get();
	primitive.m_pGeometry = primitive.m_pMeshBuffer;
	oCTVector<oILightTypeMaterial*> const& materials = m_aapMaterials[lightType];
	oILightTypeMaterial* typeMaterial = nullptr;
	oCMaterial* bound = nullptr;
	for (unsigned i = 0; i < list.GetLength(); ++i)
	{
		oSLightRenderSettings& light = list[i];
		// A new run starts at the first light and wherever the material differs from the previous
		// one: for materials A, A, B the binding happens at lights 0 and 2.
		if (i == 0 || CompareByMaterial(light, list[i - 1]) != 0)
		{
			if (frame.m_oEffect.IsBound())
			{
				if (bound)
					module.UnApplyMaterial(*bound);
				frame.m_oEffect.Unbind();
				frame.m_oEffect.m_bBound = false;
			}
			// Stays null if the run has no material or its shader does not bind; the test below
			// then skips all lights of the run.
			bound = nullptr;
			// An index past the list draws with slot 0.
			unsigned const slot = light.m_u8MaterialSlot < materials.GetLength() ? light.m_u8MaterialSlot : 0;
			typeMaterial = materials[slot];
			// A light's own material replaces the shader, but the type material still supplies the
			// matrices and light values.
			oCMaterial* material = light.m_pLightMaterial ? const_cast<oCMaterial*>(light.m_pLightMaterial) : typeMaterial->GetMaterial();
			frame.m_pMaterial = material;
			if (!material)
				continue;
			// Set before the material is applied below, so that the values go out with it.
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
			// The primitive is reused from run to run, so the variant chosen for the previous
			// material must go.
			primitive.ClearVariant();
			// One variant serves the whole run, for mesh and quad draws alike.
			frame.m_oEffect.m_pVariant = primitive.SelectShaderVariant(frame.m_oScreenContext, false, nullptr);
			if (frame.m_oEffect.m_pVariant && frame.m_oEffect.Bind())
			{
				frame.m_oEffect.m_bBound = true;
				bound = material;
				module.ApplyMaterial(*material, frame.m_oEffect);
				// Applying the light's own material does not cover the type material's parameters,
				// among them the matrices just set, so these are sent separately.
				if (light.m_pLightMaterial && typeMaterial->GetMaterial())
					module.ApplyParamsToShaderVariant(
						*frame.m_oEffect.m_pVariant, typeMaterial->GetMaterial()->GetParams(), oCShaderParamApplyHint(0, false));
				// Blend materials mix by alpha; all other modes add their light. The state was
				// registered before this change, so it is registered and applied again.
				unsigned const blend = material->m_uAlphaMode == oCMaterial::AlphaMode::Blend ? oSBlendMode::Alpha : oSBlendMode::OneOne;
				for (unsigned k = 0; k < frame.m_uAttachments && k < oCRenderState::c_uTargetCount; ++k)
					frame.m_oState.m_aTargets[k].m_uBlendMode = blend;
				frame.m_oStates.RegisterRenderState(frame.m_oState);
				module.ApplyRenderStates(frame.m_oStates);
			}
		}
		if (bound && frame.m_oEffect.IsBound())
			_DrawLight(frame, lightType, light, *typeMaterial);
	}
	// The loop releases a binding only when another run begins, so the last one is released here.
	if (frame.m_oEffect.IsBound())
	{
		if (bound)
			module.UnApplyMaterial(*bound);
		frame.m_oEffect.Unbind();
		frame.m_oEffect.m_bBound = false;
	}
}

void oCDeferredPbrLightsRenderLayer::_DrawLight(oSFrame& frame, unsigned lightType, oSLightRenderSettings& light, oILightTypeMaterial& typeMaterial)
{
	oIRenderModule& module = *frame.m_pModule;
	// Lights of a run share one binding, so each light's values are written to the type material
	// and sent to the bound effect before its draw.
	typeMaterial.ApplyLightParam(light);
	frame.m_oEffect.ApplyParams(typeMaterial.GetParams(), oCShaderParamApplyHint(0, true));
	oCMaterial& material = *frame.m_pMaterial;
	float const nearDistance = frame.m_oCamera.GetNear();
	oCVec3 const& direction = frame.m_v3ViewDirection;
	oCVec3 const eye = frame.m_oCamera.GetPosition();
	bool volume = false;
	oCMatrix4 local = oCMatrix4::Identity;
	if (lightType == oSLightType::Omni)
	{
		// Distance of the light's centre along the view direction, negative when it is behind the
		// eye.
		float const along = (light.m_v3Position - eye).Dot(direction);
		// The sphere is drawn only if its nearest point is not in front of the near plane;
		// otherwise the plane would cut it open and pixels would be lost. With near 0.1 and range
		// 5, a light 20 ahead gives 5.1 > 20, false, so the sphere is used; at 3 ahead, 5.1 > 3
		// selects the quad.
		volume = !(nearDistance + light.m_fRange > along);
		local.SetOrientation(oCQuaternion::Identity, oCVec3(light.m_fRange, light.m_fRange, light.m_fRange));
		local.SetTranslation(light.m_v3Position);
	}
	else if (lightType == oSLightType::Directional && light.m_pLight && light.m_pLight->m_bBounded)
	{
		// The cast holds because this list is filled from the graph's directional lights.
		oC3dDirectionalLight const& source = static_cast<oC3dDirectionalLight const&>(*light.m_pLight);
		float const depth = source.m_bUseRangeAsDepth ? source.m_fRange : source.m_fFar;
		oCVec2 const extent = source.GetExtent();
		// The scale turns the unit box into the light's width, height and depth.
		local.SetOrientation(light.m_qRotation, oCVec3(extent.m_fX, extent.m_fY, depth));
		local.SetTranslation(light.m_v3Position);
		// The light box in the world; its nearest corner along the view.
		oCMatrix4 placement = oCMatrix4::Identity;
		// Rotation and position without scale, because the corners passed to Extend are already in
		// world units.
		placement.SetOrientation(light.m_qRotation);
		placement.SetTranslation(light.m_v3Position);
		oCBox3 bounds = oCBox3::Empty;
		bounds.Extend(placement, oCVec3(-extent.m_fX * 0.5f, -extent.m_fY * 0.5f, source.m_fNear), oCVec3(extent.m_fX * 0.5f, extent.m_fY * 0.5f, depth));
		float nearest = 0.f;
		for (unsigned c = 0; c < 8; ++c)
		{
			// The three bits of c choose minimum or maximum per axis: c = 5 is maximum x, minimum
			// y, maximum z.
			oCVec3 const corner((c & 1) ? bounds.m_v3Max.m_fX : bounds.m_v3Min.m_fX, (c & 2) ? bounds.m_v3Max.m_fY : bounds.m_v3Min.m_fY,
				(c & 4) ? bounds.m_v3Max.m_fZ : bounds.m_v3Min.m_fZ);
			float const along = (corner - eye).Dot(direction);
			nearest = c == 0 || along < nearest ? along : nearest;
		}
		// Same rule as for the sphere: if any corner of the bounds lies before the near plane, the
		// quad is drawn instead.
		volume = !(nearDistance > nearest);
	}
	if (volume)
	{
		oCDrawPrimitiveEx& primitive = frame.m_oVolume;
		primitive.m_m4World = local;
		module.ApplyPrimitiveParams(material, primitive, frame.m_oCameraContext, frame.m_oEffect);
		module.DrawPrimitive(primitive, &frame.m_oCameraContext, &frame.m_oEffect);
		module.UnApplyPrimitiveParams(material, primitive);
		return;
	}
	oCDrawPrimitiveEx& quad = frame.m_oQuad;
	// Without a quad mesh the light is left out.
	if (!quad.m_pMeshBuffer)
		return;
	// The quad is shared by all lights, so its material is set for each draw.
	quad.m_pMaterial = &material;
	quad.m_m4World = oCMatrix4::Identity;
	module.ApplyPrimitiveParams(material, quad, frame.m_oScreenContext, frame.m_oEffect);
	module.DrawPrimitive(quad, &frame.m_oScreenContext, &frame.m_oEffect);
	module.UnApplyPrimitiveParams(material, quad);
}
