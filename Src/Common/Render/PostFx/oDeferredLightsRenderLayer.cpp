/*
 * Sums the scene's lights into the target by drawing one shared unit sphere per light with
 * additive blending. The constructor builds the mesh, the parameter set and the material once;
 * Render then derives its matrices from a copy of the camera, clears the target, binds a single
 * shader variant and walks the light list. The parameter set is shared by all lights, so its
 * values are rewritten and applied before each draw. Once PrepareRender has run, each way out of
 * Render goes through EndRender.
 */
#include "Render/PostFx/oDeferredLightsRenderLayer.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Math/Geometry/oPlane.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShader.h"
#include "Render/Shaders/oShaderParam.h"
#include "Resource/oGlobalResourceRef.h"

void oCDeferredLightsRenderLayer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCDeferredLightsRenderLayer)

namespace
{
	// The layer names its shader itself; the reference is for tools that list
	// the shaders of the engine.
	oCTGlobalResourceRef<oCShader> g_rrPrepassLightsOmni(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("PrepassLightsOmni.px.ot"));

	// Built once, on first use.
	struct oSDeferredLightsIds
	{
		oCGfxId m_oInvViewProj{"u_InvViewProj"};
		oCGfxId m_oNormalInvView{"u_NormalInvView"};
		oCGfxId m_oLightPos{"u_lightPos"};
		oCGfxId m_oLightCol{"u_lightCol"};
		oCGfxId m_oLightRad{"u_lightRad"};
		oCGfxId m_oDepth{"u_Z"};
		oCGfxId m_oNormal{"u_NZ"};
		oCGfxId m_oAlbedo{"u_AS"};
	};
	oSDeferredLightsIds const& DeferredLightsIds()
	{
		static oSDeferredLightsIds const s_oIds;
		return s_oIds;
	}

	bool oIsFiniteValue(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
	bool oIsFiniteValue(oCColor const& c) { return std::isfinite(c.m_fR) && std::isfinite(c.m_fG) && std::isfinite(c.m_fB) && std::isfinite(c.m_fA); }

	// Row vector (p, 1) times m: the four clip coordinates.
	void oToClip(oCVec3 const& p, oCMatrix4 const& m, float clip[4])
	{
		// The fourth component is 1, so row 3 of m is added whole: a last row of (5, 0, 0, 1)
		// moves x by 5 and leaves w at 1.
		float const v[4] = {p.m_fX, p.m_fY, p.m_fZ, 1.f};
		for (int j = 0; j < 4; ++j)
		{
			clip[j] = 0.f;
			for (int i = 0; i < 4; ++i)
				clip[j] += v[i] * m.m_af[i][j];
		}
	}

	// The normalised device point of p; (0, 0, 0) when w is (almost) 0.
	oCVec3 oProjectToScreen(oCVec3 const& p, oCMatrix4 const& m)
	{
		float clip[4];
		oToClip(p, m, clip);
		if (std::fabs(clip[3]) < 1e-7f)
			return oCVec3(0.f, 0.f, 0.f);
		return oCVec3(clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]);
	}

	// The camera's normalised viewing direction; (0, 0, 1) without one.
	oCVec3 oViewForward(oCCamera const& camera)
	{
		oCVec3 const d = camera.GetTarget() - camera.GetPosition();
		float const square = d.Dot(d);
		// Written as a negated comparison so that a NaN length also takes the fallback, as a
		// target equal to the position does.
		if (!(square >= 1e-7f))
			return oCVec3(0.f, 0.f, 1.f);
		return d * (1.f / std::sqrt(square));
	}
}

oCDeferredLightsRenderLayer::oCDeferredLightsRenderLayer()
{
	m_pSphereMesh = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(5));
	if (oCMeshBuffer* buffer = m_pSphereMesh.Get())
	{
		buffer->Lock();
		buffer->GrabMeshes().Clear();
		oSTriangleMesh& mesh = buffer->GrabMeshes().GrabSingle();
		// With radius 1 about the origin, the world matrix's scale is directly the radius of the
		// sphere drawn.
		mesh.BuildSphere(oCVec3(0.f, 0.f, 0.f), 1.f, 16, 12);
		mesh.GenerateNormals();
		buffer->AddLockFlags(0x1ff);
		buffer->Unlock();
	}
	oSDeferredLightsIds const& ids = DeferredLightsIds();
	// The pointers are kept so that Render can set values without looking them up by name. The
	// destructor only clears the set and frees none of them one by one.
	m_pDepth = m_oParams.AddParamTexture(ids.m_oDepth);
	m_pNormal = m_oParams.AddParamTexture(ids.m_oNormal);
	m_pAlbedo = m_oParams.AddParamTexture(ids.m_oAlbedo);
	m_pInvViewProj = m_oParams.AddParamMatrix4(ids.m_oInvViewProj);
	m_pNormalInvView = m_oParams.AddParamMatrix4(ids.m_oNormalInvView);
	m_pLightPos = m_oParams.AddParamVec4(ids.m_oLightPos);
	m_pLightCol = m_oParams.AddParamVec4(ids.m_oLightCol);
	m_pLightRad = m_oParams.AddParamVec4(ids.m_oLightRad);
	m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest::DefaultMaterial);
	if (oCMaterial* material = m_pMaterial.Get())
	{
		material->Lock();
		material->SetShaderName(oCTStrLiteral<char>("PrepassLightsOmni"));
		material->m_bFog = false;
		material->Unlock();
	}
}

oCDeferredLightsRenderLayer::~oCDeferredLightsRenderLayer()
{
	m_pMaterial.Clear();
	m_oParams.Clear();
	m_pSphereMesh.Clear();
}

void oCDeferredLightsRenderLayer::Render(oCRenderPipeline&, oCGfxView const& view)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!m_pSceneGraph || !m_pCamera || !module)
		return;
	// The projection ends at the camera's own far plane, not at its fog.
	oCCamera camera = *m_pCamera;
	// Changed on a copy, so the scene's camera keeps its fog. The frustum, the matrices and the
	// eye below all come from this copy and therefore agree.
	camera.SetFog(false, m_pCamera->GetFogStart(), m_pCamera->GetFogEnd());
	oCUInt2 const size = view.GetSize();
	oCFrustum frustum;
	camera.ComputeFrustum(frustum, size);
	oCMatrix4 viewMatrix, projection, viewProjection;
	camera.ComputeViewMatrix(viewMatrix);
	camera.ComputeProjectionMatrix(size, projection, false, false);
	viewProjection.Mul(projection, viewMatrix);

	module->SetRenderTarget(GetRenderTarget());
	module->PrepareRender(*this, view);
	// The sum has to start from zero: without this clear, each frame's light would pile up on the
	// last one's.
	module->Clear(oCColor(0.f, 0.f, 0.f, 0.f), true, false, false);

	oCRenderStates states;
	// The spheres are neither hidden by scene depth nor recorded in it; the shader finds the lit
	// surface from the depth texture instead.
	states.m_uZTest = oSZTestMode::None;
	states.m_bDepthWrite = false;
	oCRenderState blend;
	// Overlapping lights add up, 0.3 and 0.5 giving 0.8 in a pixel, so the order of the light list
	// does not matter.
	blend.m_aTargets[0].m_uBlendMode = oSBlendMode::Additive;
	states.RegisterRenderState(blend);
	module->ApplyRenderStates(states);

	// Spheres that reach the near plane are drawn as discs of the screen
	// through an orthographic camera at the origin looking the same way.
	oCVec3 const forward = oViewForward(camera);
	oCCamera screen;
	screen.SetPosition(oCVec3(0.f, 0.f, 0.f));
	screen.SetTarget(forward);
	screen.SetOrthographic(true, 1.f);
	screen.SetAspectRatio(1.f);
	oCMatrix4 screenView, screenProjection;
	screen.ComputeViewMatrix(screenView);
	screen.ComputeProjectionMatrix(size, screenProjection, false, false);
	oCRenderContext discContext(screenView, screenProjection);
	oCRenderContext sphereContext(viewMatrix, projection);

	oCMatrix4 normalInvView;
	normalInvView.Invert(viewMatrix);
	// Without its translation the inverse view only turns directions, which is what a normal
	// needs.
	normalInvView.SetTranslation(oCVec3(0.f, 0.f, 0.f));
	oCMatrix4 invViewProjection;
	// A product that cannot be inverted is replaced by the identity, so the shader still receives
	// defined values.
	if (!invViewProjection.TryInvert(viewProjection))
		invViewProjection = oCMatrix4::Identity;
	m_pNormalInvView->SetValue(normalInvView);
	m_pInvViewProj->SetValue(invViewProjection);
	m_pNormalInvView->SetModified();
	m_pInvViewProj->SetModified();

	oCMaterial* material = m_pMaterial.Get();
	oCDrawPrimitiveEx primitive;
	primitive.m_pMeshBuffer = m_pSphereMesh.Get();
	primitive.m_pGeometry = primitive.m_pMeshBuffer;
	primitive.m_pMaterial = material;
	primitive.m_m4World = oCMatrix4::Identity;
	oCRenderEffect effect;
	// One variant, chosen with the disc context, serves both kinds of draw. A missing material or
	// mesh gives a null variant, so the return below also protects the dereferences of material
	// further on.
	effect.m_pVariant = material && primitive.m_pMeshBuffer ? primitive.SelectShaderVariant(discContext, false, nullptr) : nullptr;
	if (!effect.m_pVariant || !effect.Bind())
	{
		module->EndRender(*this, view);
		return;
	}
	effect.m_bBound = true;
	module->ApplyMaterial(*material, effect);

	oCVec3 const eye = camera.GetPosition();
	oCVec3 const left = camera.GetLeftDir();
	for (oC3dOmniLight* light = m_pSceneGraph->GrabOmniLights().GetFirst(); light; light = oCTNodeList<oC3dOmniLight>::GetNext(light))
	{
		// A spot light is drawn as a full sphere too: only position, colour and range reach the
		// shader, no cone.
		oSLightType::EType const type = light->GetLightType();
		if ((type != oSLightType::Omni && type != oSLightType::Spot) || !light->IsVisible())
			continue;
		float const range = light->m_fDistMax;
		oCVec3 const position = light->GetWorldPosition();
		oCColor colour = light->m_cColor;
		// Non-finite values would spread NaN over the additive target.
		if (!std::isfinite(range) || !oIsFiniteValue(position) || !oIsFiniteValue(colour))
			continue;
		// The intensities only decide whether the light is drawn; they do not scale the colour
		// sent to the shader.
		if (!(range > 0.f) || (light->m_fDiffuseIntensity == 0.f && light->m_fAmbientIntensity == 0.f))
			continue;
		if (frustum.IsSphereOutside(position, range))
			continue;
		if (m_fMaxDistance != 0.f)
		{
			oCVec3 const offset = position - eye;
			float const distance = std::sqrt(offset.Dot(offset));
			if (distance > m_fMaxDistance)
				continue;
			if (distance > m_fFadeStartDistance)
			{
				// Reached only when start < distance <= maximum, so the divisor is above 0. With a
				// start of 50 and a maximum of 100, a light at 75 keeps (100 - 75) / 50 = 0.5 of
				// its colour; alpha is unchanged.
				float const fade = (m_fMaxDistance - distance) / (m_fMaxDistance - m_fFadeStartDistance);
				colour.m_fR *= fade;
				colour.m_fG *= fade;
				colour.m_fB *= fade;
			}
		}
		m_pLightPos->SetValue(oCVec4(position.m_fX, position.m_fY, position.m_fZ, 0.f));
		m_pLightCol->SetValueColor(colour);
		// The inverse is sent, 0.05 for a range of 20; the test above has ruled out a range of 0.
		m_pLightRad->SetValue(oCVec4(1.f / range, 0.f, 0.f, 0.f));
		m_pLightPos->SetModified();
		m_pLightCol->SetModified();
		m_pLightRad->SetModified();
		effect.ApplyParams(m_oParams, oCShaderParamApplyHint(0, true));

		oCRenderContext* context = &sphereContext;
		// Distance along the viewing direction, negative behind the camera. With a near plane at
		// 0.1 and a range of 10, a light at depth 8 becomes a disc (10.1 > 8) and one at depth 12
		// stays a sphere.
		float const depth = (position - eye).Dot(forward);
		if (camera.GetNear() + range > depth)
		{
			float clip[4];
			oToClip(position, viewProjection, clip);
			// Tested here because oProjectToScreen answers (0, 0, 0) for such a point, which would
			// pass for the centre of the screen.
			if (std::fabs(clip[3]) < 1e-7f)
				continue;
			oCVec3 p = oProjectToScreen(position, viewProjection);
			p.m_fZ = 0.f;
			// A second point, two ranges to the camera's left, is projected as well; its distance
			// from the projected centre becomes the disc's scale.
			oCVec3 const q = oProjectToScreen(position + left * (2.f * range), viewProjection);
			oCVec3 const span = p - q;
			float const scale = std::sqrt(span.Dot(span));
			primitive.m_m4World = oCMatrix4::Identity;
			primitive.m_m4World.SetOrientation(oCQuaternion::Identity, oCVec3(scale, scale, scale));
			primitive.m_m4World.SetTranslation(oCVec3(p.m_fX, p.m_fY, 0.f));
			context = &discContext;
		}
		else
		{
			primitive.m_m4World = oCMatrix4::Identity;
			primitive.m_m4World.SetOrientation(oCQuaternion::Identity, oCVec3(range, range, range));
			primitive.m_m4World.SetTranslation(position);
		}
		module->ApplyPrimitiveParams(*material, primitive, *context, effect);
		module->DrawPrimitive(primitive, nullptr, &effect);
		// Undone after each draw, because the next light reuses the same primitive with another
		// matrix and perhaps the other context.
		module->UnApplyPrimitiveParams(*material, primitive);
	}
	// Released in the reverse order of the set-up: material, then effect, then the layer's render.
	module->UnApplyMaterial(*material);
	effect.Unbind();
	effect.m_bBound = false;
	module->EndRender(*this, view);
}
