#include "Render/Trails/oTrailParticleRenderer.h"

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

namespace
{
	// Consecutive ids land in consecutive entries of a power-of-two table.
	unsigned TrailIdHome(uint32_t id, unsigned mask) { return (id * 0x9E3779B1u) & mask; }
} // namespace

void oC3dTrailParticleRendererSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Trail Fx"));
	meta.SetIcon(oIcons::Particle);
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
	oCResourceRef ref = m_rMaterial;
	if (!oSTSerialize<oCResourceRef>::Serialize(s, ref, nullptr) || !s.Serialize(m_fSegmentLengthMax, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3TrailFront, nullptr) || !s.Serialize(m_fPersistence, nullptr))
		return false;
	if ((saving || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1) && !s.Serialize(m_fSizeFactor, nullptr))
		return false;
	if (saving)
		return true;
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

// --- the id index --------------------------------------------------------------------------------

oC3dTrailParticleRenderer::oSEntry* oC3dTrailParticleRenderer::_Find(uint32_t id) const
{
	unsigned const size = m_aEntries.GetLength();
	if (size == 0)
		return nullptr;
	unsigned const mask = size - 1;
	oSEntry* entries = const_cast<oSEntry*>(m_aEntries.GetData());
	for (unsigned i = TrailIdHome(id, mask);; i = (i + 1) & mask)
	{
		if (!entries[i].m_pPoint)
			return nullptr;
		if (entries[i].m_uId == id)
			return &entries[i];
	}
}

void oC3dTrailParticleRenderer::_Grow()
{
	unsigned const size = m_aEntries.GetLength() ? m_aEntries.GetLength() * 2 : 64;
	oCTVector<oSEntry> const old(m_aEntries);
	m_aEntries.SetLength(size, true);
	for (oSEntry& e : m_aEntries)
		e = oSEntry{nullptr, 0, 0};
	m_uCount = 0;
	for (oSEntry const& e : old)
		if (e.m_pPoint)
			_Insert(e.m_uId, e.m_pPoint).m_uSeen = e.m_uSeen;
}

oC3dTrailParticleRenderer::oSEntry& oC3dTrailParticleRenderer::_Insert(uint32_t id, oCTrailEmitPoint* point)
{
	if ((m_uCount + 1) * 2 > m_aEntries.GetLength())
		_Grow();
	unsigned const mask = m_aEntries.GetLength() - 1;
	unsigned i = TrailIdHome(id, mask);
	while (m_aEntries[i].m_pPoint)
		i = (i + 1) & mask;
	m_aEntries[i] = oSEntry{point, id, m_uDraw};
	++m_uCount;
	return m_aEntries[i];
}

void oC3dTrailParticleRenderer::_Erase(oSEntry& entry)
{
	// Backward shift: later entries of the same probe run move up, so no
	// tombstone is left and lookups stay short.
	unsigned const mask = m_aEntries.GetLength() - 1;
	oSEntry* entries = m_aEntries.GetData();
	unsigned hole = unsigned(&entry - entries);
	for (unsigned j = (hole + 1) & mask; entries[j].m_pPoint; j = (j + 1) & mask)
	{
		unsigned const home = TrailIdHome(entries[j].m_uId, mask);
		// The entry stays when its home lies cyclically in (hole, j].
		bool const stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
		if (!stays)
		{
			entries[hole] = entries[j];
			hole = j;
		}
	}
	entries[hole].m_pPoint = nullptr;
	--m_uCount;
}

oCTrailEmitPoint* oC3dTrailParticleRenderer::FindEmitPoint(uint32_t id) const
{
	oSEntry const* e = _Find(id);
	return e ? e->m_pPoint : nullptr;
}

void oC3dTrailParticleRenderer::_Release(oSEntry& entry)
{
	m_oGraphicObject.RemoveEmitPoint(*entry.m_pPoint, false);
	_Erase(entry);
}

// --- the renderer --------------------------------------------------------------------------------

oC3dTrailParticleRenderer::~oC3dTrailParticleRenderer() { ClearAll(); }

void oC3dTrailParticleRenderer::ClearAll()
{
	m_oGraphicObject.ClearAllTrailsAndEmitPoints();
	for (oSEntry& e : m_aEntries)
		e.m_pPoint = nullptr;
	m_uCount = 0;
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
	unsigned const count = tank.GetParticleCount() < tank.GetSlotCount() ? tank.GetParticleCount() : tank.GetSlotCount();
	++m_uDraw;
	unsigned living = 0;
	for (unsigned i = 0; i < count; ++i)
	{
		oCParticleTankSprite const& p = tank.GetParticle(i);
		oSEntry* e = _Find(p.m_uId);
		if (!(p.m_fLife > 0.f && p.m_v2HalfSize.m_fX > 0.f))
		{
			if (e)
				_Release(*e);
			continue;
		}
		++living;
		if (!e)
			e = &_Insert(p.m_uId, m_oGraphicObject.AddEmitPoint(settings->m_fPersistence, 1.f));
		e->m_uSeen = m_uDraw;
		oCTrailEmitPoint& head = *e->m_pPoint;
		head.m_fSegmentLength = settings->m_fSegmentLengthMax;
		head.SetPos(p.m_v3Pos);
		// The front turned by the roll in the quad's plane, then through the
		// particle's frame.
		float const c = std::cos(p.m_fRot), s = std::sin(p.m_fRot);
		oCVec3 const& f = settings->m_v3TrailFront;
		oCVec3 const rolled(f.m_fX * c - f.m_fY * s, f.m_fX * s + f.m_fY * c, f.m_fZ);
		oCMatrix4 frame;
		p.ComputeLocalMatrixWoSize(frame);
		head.m_oPoint.m_v3HalfWidth = frame.TransformVector(rolled) * (p.m_v2HalfSize.m_fX * p.m_v2SizeFactor.m_fX * settings->m_fSizeFactor);
		head.m_oPoint.m_oColor = p.m_oColor;
	}
	if (living != m_uCount)
	{
		// Killed particles left the tank's range: their heads go too.
		m_aStale.Truncate(0);
		for (oSEntry const& e : m_aEntries)
			if (e.m_pPoint && e.m_uSeen != m_uDraw)
				m_aStale.AddCopy(e.m_uId);
		for (uint32_t id : m_aStale)
			if (oSEntry* e = _Find(id))
				_Release(*e);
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
