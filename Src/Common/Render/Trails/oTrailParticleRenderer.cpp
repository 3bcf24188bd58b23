/*
 * Keeps one ribbon head per living particle and holds the settings that shape the ribbons. Render
 * walks the tank, finds or makes a head by particle id, writes position, half-width and colour
 * into it, and stamps it with the draw number; heads left unstamped are then let go.
 * RenderToSceneGraph hangs the trail object under the holder's node, and Update steps it only when
 * it has no step of its own. The index of heads holds plain pointers to emit points of the trail
 * object, so the two must be changed together.
 */
#include "Render/Trails/oTrailParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Render/Trails/oTrailBases.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

void oC3dTrailParticleRendererSettings::StaticConstructor(oCMetaClass& meta)
{
	// Minor 1 is the version Serialize looks for before it reads the size factor.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Trail Fx"));
	meta.SetIcon(oIcons::Particle);
	// The material is registered through its getter and setter, not as a bare member, so that an
	// edit also loads or releases the material that Render tests.
	oREGISTER_PROPERTY(meta, oC3dTrailParticleRendererSettings, Ui_GetMaterial, Ui_SetMaterial, 133008056)
	->SetLabel(oCTStrLiteral<char>("Material"));
	oREGISTER_ATTRIBUTE(meta, oC3dTrailParticleRendererSettings, m_fSegmentLengthMax, 133016259);
	oREGISTER_ATTRIBUTE(meta, oC3dTrailParticleRendererSettings, m_v3TrailFront, 133016262);
	oREGISTER_ATTRIBUTE(meta, oC3dTrailParticleRendererSettings, m_fPersistence, 133017482);
	oREGISTER_ATTRIBUTE(meta, oC3dTrailParticleRendererSettings, m_fSizeFactor, 133017483);
}
oREGISTER_CLASS(oC3dTrailParticleRendererSettings)

void oC3dTrailParticleRenderer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailParticleRenderer)

// --- settings ------------------------------------------------------------------------------------

oIMetaClass const* oC3dTrailParticleRendererSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailParticleRenderer>::MetaClass(); }

void oC3dTrailParticleRendererSettings::Ui_SetMaterial(oCResourceRef const& ref)
{
	m_rMaterial = ref;
	if (m_rMaterial.IsEmpty())
		m_pMaterial.Clear();
	else
		m_pMaterial = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
}

bool oC3dTrailParticleRendererSettings::Serialize(oISerializer& s)
{
	if (!oI3dParticleRendererSetting::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// The reference is read into a copy and reaches the member through Ui_SetMaterial once every
	// check has passed, so a refused read requests no material.
	oCResourceRef ref = m_rMaterial;
	if (!oSTSerialize<oCResourceRef>::Serialize(s, ref, nullptr) || !s.Serialize(m_fSegmentLengthMax, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3TrailFront, nullptr) || !s.Serialize(m_fPersistence, nullptr))
		return false;
	// Data of minor version 0 ends after the persistence; reading a size factor there would
	// consume bytes that belong to whatever follows.
	if ((saving || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1) && !s.Serialize(m_fSizeFactor, nullptr))
		return false;
	if (saving)
		return true;
	// Written as a negated comparison so that a persistence that is not a number fails along with
	// zero and negative ones; infinity needs the separate test.
	if (!(m_fPersistence > 0.f) || !std::isfinite(m_fPersistence) || !std::isfinite(m_fSegmentLengthMax) || !oIsFiniteTrailVec(m_v3TrailFront) ||
		!std::isfinite(m_fSizeFactor))
	{
		oReportError("Particles", "'%s': a trail renderer's persistence is not a positive number, or its length, front or size is not finite",
			s.GetDebugDataSourceName().GetPtr());
		return false;
	}
	Ui_SetMaterial(ref);
	return true;
}

oCTrailEmitPoint* oC3dTrailParticleRenderer::FindEmitPoint(uint32_t id) const
{
	oSHead const* head = m_oHeads.Find(id);
	return head ? head->m_pPoint : nullptr;
}

void oC3dTrailParticleRenderer::_Release(uint32_t id, oSHead const& head)
{
	// The head may be a reference into the index itself, so its point is used before the entry is
	// erased.
	m_oGraphicObject.RemoveEmitPoint(*head.m_pPoint, false);
	m_oHeads.Erase(id);
}

// --- the renderer --------------------------------------------------------------------------------

oC3dTrailParticleRenderer::~oC3dTrailParticleRenderer() { ClearAll(); }

void oC3dTrailParticleRenderer::ReserveParticles(unsigned count)
{
	oC3dTrailParticleRendererSettings const* settings = GetTrailSettings();
	if (!settings)
		return;
	unsigned const heads = std::min(count, c_uMaxReservedHeads);
	m_oHeads.Reserve(heads);
	m_aStale.Reserve(heads);
	// A head fixes at most a point a frame, and a point lives the
	// persistence: at 60 frames a second, ⌈60 p⌉ points and the head's two.
	float const perFrame = std::ceil(settings->m_fPersistence * 60.f);
	// The cap is read from a default emit point, so the reservation follows that class's own
	// limit.
	unsigned const cap = oCTrailEmitPoint().m_uMaxPoints;
	// A persistence of 0.25 gives 15 points, plus 2 makes 17, or the cap if that is smaller. The
	// comparison is made in float because converting a float too large for an unsigned is
	// undefined.
	unsigned const points = perFrame < float(cap) ? std::min(unsigned(perFrame) + 2u, cap) : cap;
	m_oGraphicObject.Reserve(heads, heads * 2, points);
}

void oC3dTrailParticleRenderer::ClearAll()
{
	m_oGraphicObject.ClearAllTrailsAndEmitPoints(true);
	// The index still points at the emit points just cleared, so it has to be emptied in the same
	// call.
	m_oHeads.Clear();
	if (oI3dGraphNode* node = m_oGraphicObject.GetNode())
		node->DetachObject(m_oGraphicObject);
}

bool oC3dTrailParticleRenderer::RenderToSceneGraph(oCPartHolder3dObject& holder)
{
	oI3dGraphNode* node = holder.GetNode();
	if (!node || m_oGraphicObject.GetNode() == node)
		return false;
	if (oI3dGraphNode* current = m_oGraphicObject.GetNode())
		current->DetachObject(m_oGraphicObject);
	node->AttachObject(m_oGraphicObject);
	return true;
}

void oC3dTrailParticleRenderer::Update(oCParticleTank const& tank, oSTime const& time)
{
	if (tank.GetParticleCount() == 0)
		ClearAll();
	else if (!m_oGraphicObject.IsUpdateRegistered())
		m_oGraphicObject._UpdateNodeCallback(time);
}

bool oC3dTrailParticleRenderer::Render(oIDrawPrimitiveHandler&, oCPartHolder3dObject& holder)
{
	oC3dTrailParticleRendererSettings const* settings = GetTrailSettings();
	if (!settings || !settings->m_pMaterial)
		return false;
	m_oGraphicObject.SetMaterial(settings->m_pMaterial.Get());
	oCParticleTank const& tank = holder.GetTank();
	// Taking the smaller of the two counts keeps the walk inside the tank's slots.
	unsigned const count = tank.GetParticleCount() < tank.GetSlotCount() ? tank.GetParticleCount() : tank.GetSlotCount();
	// The stamp is compared only for equality and unstamped heads go within the same draw, so
	// wrapping round to zero does no harm.
	++m_uDraw;
	unsigned living = 0;
	for (unsigned i = 0; i < count; ++i)
	{
		oCParticleTankSprite const& p = tank.GetParticle(i);
		oSHead* e = m_oHeads.Find(p.m_uId);
		// The negated test also treats a life or size that is not a number as dead.
		if (!(p.m_fLife > 0.f && p.m_v2HalfSize.m_fX > 0.f))
		{
			if (e)
				_Release(p.m_uId, *e);
			continue;
		}
		++living;
		// The persistence is handed over only when a head is made, so a later change reaches the
		// heads of new particles; the segment length below is rewritten at each draw.
		if (!e)
			e = &m_oHeads.Insert(p.m_uId, oSHead{m_oGraphicObject.AddEmitPoint(settings->m_fPersistence, 1.f), 0});
		e->m_uSeen = m_uDraw;
		oCTrailEmitPoint& head = *e->m_pPoint;
		head.m_fSegmentLength = settings->m_fSegmentLengthMax;
		head.SetPos(p.m_v3Pos);
		// The front turned by the roll in the quad's plane, then through the
		// particle's frame.
		float const c = std::cos(p.m_fRot), s = std::sin(p.m_fRot);
		oCVec3 const& f = settings->m_v3TrailFront;
		// With the front (0, 1, 0) and a roll of a quarter turn, c is 0 and s is 1, which gives
		// (-1, 0, 0).
		oCVec3 const rolled(f.m_fX * c - f.m_fY * s, f.m_fX * s + f.m_fY * c, f.m_fZ);
		oCMatrix4 frame;
		p.ComputeLocalMatrixWoSize(frame);
		// The frame carries no size, so the scale is applied here: a half size of 0.5, a particle
		// factor of 2 and a settings factor of 1 keep a unit front at length 1. The particle's Y
		// size plays no part.
		head.m_oPoint.m_v3HalfWidth = frame.TransformVector(rolled) * (p.m_v2HalfSize.m_fX * p.m_v2SizeFactor.m_fX * settings->m_fSizeFactor);
		head.m_oPoint.m_oColor = p.m_oColor;
	}
	// Each living particle has just been given a head, so with distinct ids a difference means
	// leftovers: 10 heads for 8 living particles leave 2 to release. When the counts agree, the
	// second walk is saved.
	if (living != m_oHeads.GetCount())
	{
		// Killed particles left the tank's range: their heads go too.
		m_aStale.Truncate(0);
		// The ids are gathered first because _Release erases from the index that ForEach is
		// walking.
		m_oHeads.ForEach([&](uint32_t id, oSHead const& head) {
			if (head.m_uSeen != m_uDraw)
				m_aStale.AddCopy(id);
		});
		for (uint32_t id : m_aStale)
			if (oSHead* head = m_oHeads.Find(id))
				_Release(id, *head);
	}
	return true;
}

void oC3dTrailParticleRenderer::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node) const
{
	oTImResourcePtr<oCMeshBuffer> const mesh(m_oGraphicObject.GetMeshBuffer());
	renderer.DrawMeshBuffer(mesh, oCImDrawOpt());
	oCMatrix4 const& world = node.GetWorldTransform();
	for (oCTrailEmitPoint const* head : m_oGraphicObject.GetEmitPoints())
		renderer.DrawSphere(world.TransformPoint(head->m_oPoint.m_v3Pos), 0.1f, oCImDrawOpt());
}
