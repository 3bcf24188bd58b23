/*
 * Draws one shared unit sphere per registered primitive between BeginQuery and EndQuery, and
 * stores beside each query the sample count an unhidden sphere would give. Registration is a
 * two-way link: the layer's array holds the primitive's pointer, while the primitive holds the
 * layer and its own index in that array, so both sides must change together. Render writes one of
 * the two slots of a primitive per call, whereas _CancelPending, used by unregistering and
 * destruction, goes through both.
 */
#include "Render/Pipeline/oQueryRenderLayer.h"

#include <cmath>
#include <cstdint>

#include "Basis/oCamera.h"
#include "Kernel/Numbers/oMath.h"
#include "Reflection/oMetaClass.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Module/oGfxView.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Spatial/oTriangleMesh.h"

void oCQueryRenderLayer::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCQueryRenderLayer)

oCQueryRenderLayer::oCQueryRenderLayer() : oIRenderLayer(oCTStrLiteral<char>("Query layer"))
{
	m_pSphere = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pSphere->m_uChannelMask |= 0x1FF;
	m_pSphere->Lock();
	// Radius 1 around the origin lets Render place any sphere with a scale by the radius and a
	// translation.
	m_pSphere->GrabMeshes().GrabSingle().BuildIcosahedron(oCVec3(0.f, 0.f, 0.f), 1.f, oCColor(1.f, 1.f, 1.f, 1.f));
	m_pSphere->InvalidateAllLockFlags();
	m_pSphere->Unlock();
}

oCQueryRenderLayer::~oCQueryRenderLayer()
{
	// The primitives belong to their owners (lens flares embed them); only
	// the queries this layer issued are taken back.
	for (oCQueryRenderLayerPrim* prim : m_apPrimitives)
	{
		_CancelPending(*prim);
		// Without this, a later RegisterPrimitive on another layer would call UnregisterPrimitive
		// on this destroyed one.
		prim->m_pLayer = nullptr;
	}
	m_apPrimitives.Clear();
	m_pSphere.Clear();
}

void oCQueryRenderLayer::RegisterPrimitive(oCQueryRenderLayerPrim& prim)
{
	if (prim.m_pLayer == this)
		return;
	// Must come before the fields below are overwritten: the old layer finds the entry to remove
	// through m_uLayerIndex.
	if (prim.m_pLayer)
		prim.m_pLayer->UnregisterPrimitive(prim);
	prim.m_pLayer = this;
	// Read before the append, so it is the position the pointer is about to take.
	prim.m_uLayerIndex = m_apPrimitives.GetLength();
	m_apPrimitives.AddCopy(&prim);
}

void oCQueryRenderLayer::UnregisterPrimitive(oCQueryRenderLayerPrim& prim)
{
	if (prim.m_pLayer != this)
		return;
	_CancelPending(prim);
	// The check above guarantees at least one entry, so the subtraction cannot wrap.
	unsigned const last = m_apPrimitives.GetLength() - 1;
	// With four primitives, removing index 1 moves entry 3 to 1, sets its m_uLayerIndex to 1 and
	// drops entry 3. Array order is therefore not kept.
	if (prim.m_uLayerIndex != last)
	{
		oCQueryRenderLayerPrim* moved = m_apPrimitives[last];
		m_apPrimitives[prim.m_uLayerIndex] = moved;
		moved->m_uLayerIndex = prim.m_uLayerIndex;
	}
	m_apPrimitives.Remove(last);
	prim.m_pLayer = nullptr;
}

void oCQueryRenderLayer::_CancelPending(oCQueryRenderLayerPrim& prim)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!module)
		return;
	// A slot in the Ready state is left alone, so its result can still be read afterwards.
	for (oSQueryRenderLayerSlot& slot : prim.m_aSlots)
		if (slot.m_oQuery.m_uState == oCRenderQueryParams::Recording || slot.m_oQuery.m_uState == oCRenderQueryParams::Ended)
			module->CancelQuery(slot.m_oQuery);
}

bool oCQueryRenderLayer::ComputeExpectedSamples(oCMatrix4 const& m, oCVec3 const& p, oCVec3 const& left, float radius, oCUInt2 const& target,
	uint32_t& samples)
{
	float const w = p.m_fX * m.m_af[0][3] + p.m_fY * m.m_af[1][3] + p.m_fZ * m.m_af[2][3] + m.m_af[3][3];
	// Written as a negated comparison so that a NaN w is refused too; samples is left untouched on
	// this path.
	if (!(std::fabs(w) > 1e-7f))
		return false;
	oCVec3 const centre = m.TransformPointH(p);
	oCVec3 const side = m.TransformPointH(p + left * radius);
	double const d = double(centre.GetDistance(side));
	// A target 1000 wide with d = 0.02 gives 20 x 20 x pi x 0.35 = 439.8, stored as 439. Only the
	// width enters the formula.
	double const covered = (double(target.m_uX) * d) * (double(target.m_uX) * d) * double(c_fPi) * 0.35;
	// Near the eye the formula runs past any count a query can return: a
	// sphere never covers more samples than the target has pixels.
	double const most = std::fmax(1.0, double(target.m_uX) * double(target.m_uY));
	// The first test also sends NaN to 1. The upper limit is applied before the cast because
	// converting a double beyond the range of uint32_t is undefined.
	samples = !(covered >= 1.0) ? 1u : covered >= most ? uint32_t(most)
													   : uint32_t(covered);
	return true;
}

void oCQueryRenderLayer::Render(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (m_apPrimitives.IsEmpty() || !module)
		return;
	oCRenderTarget* target = GetRenderTarget();
	module->SetRenderTarget(target);
	module->PrepareRender(*this, view);

	oCRenderSettings const& settings = oCRenderSettings::Get();
	oCRenderStates states;
	states.m_uZTest = oSZTestMode::LessEqual;
	// Spheres must not write depth, or one would hide another drawn after it and lower its count.
	states.m_bDepthWrite = false;
	oCRenderState blend;
	blend.m_aTargets[0].m_bColorWrite = settings.m_bQuery;
	states.RegisterRenderState(blend);
	module->ApplyRenderStates(states);

	oCMaterial* material = module->GetDefaultMaterial(oSDefaultMaterial::White);
	if (material && m_pCamera && m_pSphere)
	{
		oCUInt2 const viewSize = view.GetSize();
		oCMatrix4 viewMatrix, projection;
		m_pCamera->ComputeViewMatrix(viewMatrix);
		m_pCamera->ComputeProjectionMatrix(viewSize, projection, false, false);
		oCRenderContext context(viewMatrix, projection);
		oCDrawPrimitiveEx primitive;
		primitive.m_pMeshBuffer = m_pSphere.Get();
		primitive.m_pGeometry = m_pSphere.Get();
		primitive.m_pMaterial = material;
		oCRenderEffect effect;
		// Chosen once for the whole loop: mesh and material are shared, and only the world matrix
		// differs between primitives.
		effect.m_pVariant = primitive.SelectShaderVariant(context, false, nullptr);
		if (effect.m_pVariant && effect.Bind())
		{
			// Pixels are counted in the target the samples land in.
			oCUInt2 const pixels = target ? target->GetSize() : viewSize;
			oCVec3 const left = m_pCamera->GetLeftDir();
			// With the setting on, counter 7 writes slot 1 while slot 0 still holds the query of
			// counter 6.
			unsigned const slotIndex = settings.m_bLastFrameLensFlareQuery ? (pipeline.GetRenderCounter() & 1u) : 0u;
			module->ApplyMaterial(*material, effect);
			for (oCQueryRenderLayerPrim* prim : m_apPrimitives)
			{
				oSQueryRenderLayerSlot& slot = prim->m_aSlots[slotIndex];
				// Comes before the enabled test, so a primitive that has just been disabled also
				// gives up its unread query in this slot.
				if (slot.m_oQuery.m_uState == oCRenderQueryParams::Ended)
					module->CancelQuery(slot.m_oQuery);
				if (!prim->m_bEnabled || !(prim->m_fRadius > 0.f))
					continue;
				float const r = prim->m_fRadius;
				primitive.m_m4World = oCMatrix4();
				primitive.m_m4World.m_af[0][0] = primitive.m_m4World.m_af[1][1] = primitive.m_m4World.m_af[2][2] = r;
				primitive.m_m4World.SetTranslation(prim->m_v3Position);
				module->ApplyPrimitiveParams(*material, primitive, context, effect);
				// Only the sphere's draw stands between begin and end, so nothing else adds to its
				// count.
				module->BeginQuery(slot.m_oQuery, true);
				module->DrawPrimitive(primitive, &context, &effect);
				module->EndQuery(slot.m_oQuery);
				module->UnApplyPrimitiveParams(*material, primitive);
				// Uses the same matrix, position and radius as the draw, which keeps the measured
				// and expected counts comparable.
				ComputeExpectedSamples(context.m_m4ViewProjection, prim->m_v3Position, left, r, pixels, slot.m_uExpectedSamples);
			}
			module->UnApplyMaterial(*material);
			effect.Unbind();
		}
	}
	// Outside the conditions above, so PrepareRender is matched even when the camera, material or
	// shader variant is missing.
	module->EndRender(*this, view);
	module->FlushCommandBuffer();
}
