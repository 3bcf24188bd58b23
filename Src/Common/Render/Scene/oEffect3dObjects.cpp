/*
 * Feeds particles to the draw handler in two ways. A holder owns one tank, copies the tank's box
 * into its local bounds after changes, and lets the active renderers of its pool insert
 * primitives. The merger instead copies many tanks into a few shared ones, grouped by key, and
 * inserts one primitive for each group that has particles. Its calls follow a cycle: AddParticles
 * for the tanks, InsertPrimitives, then ClearParticles before the next gathering, or the old
 * particles would be drawn again.
 */
#include "Render/Scene/oEffect3dObjects.h"

#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Particles/oParticleTank.h"
#include "Resource/oResourceRefSerialize.h"
#include "Render/Scene/o3dGraphNode.h"

// --- particle holder -------------------------------------------------------------------------

void oCPartHolder3dObject::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCPartHolder3dObject)

oCPartHolder3dObject::oCPartHolder3dObject() : m_pTank(oCParticleTank::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default)).Get())
{
}

oCPartHolder3dObject::~oCPartHolder3dObject()
{
	m_oRenderedSignal.Clear();
	m_pTank.Clear();
}

void oCPartHolder3dObject::InsertToPipeline(oIDrawPrimitiveHandler& handler)
{
	if (!m_pRenderPool || !m_pTank || m_pTank->GetParticleCount() == 0)
		return;
	for (unsigned i = 0; i < m_pRenderPool->GetLength(); ++i)
	{
		oI3dParticleRenderer* renderer = m_pRenderPool->GetRuntime(i);
		if (renderer->m_bActive && renderer->Render(handler, *this))
			m_oRenderedSignal.Call(*renderer);
	}
}

unsigned oCPartHolder3dObject::RequestParticle() { return m_pTank->RequestParticle(); }

unsigned oCPartHolder3dObject::RequestParticle(oCVec3 const& position, float halfSize) { return m_pTank->RequestParticle(position, halfSize); }

oCParticleTankSprite* oCPartHolder3dObject::GrabParticle(unsigned index)
{
	// The limit is the slot count, not the number of living particles: with 4 slots, index 3 gives
	// a record even if fewer particles live, and index 4 gives null.
	return index < m_pTank->GetSlotCount() ? &m_pTank->GrabParticle(index) : nullptr;
}

oCParticleTankSprite const* oCPartHolder3dObject::GetParticle(unsigned index) const
{
	return index < m_pTank->GetSlotCount() ? &m_pTank->GetParticle(index) : nullptr;
}

void oCPartHolder3dObject::KillParticle(unsigned index)
{
	if (m_pTank->KillParticle(index))
		_SetBounds(m_pTank->GetBBox());
}

void oCPartHolder3dObject::ClearParticles()
{
	m_pTank->ClearParticles();
	// Unlike _SetBounds, this does not mark the node dirty: an empty box needs no new world
	// transform.
	InvertLocalBounds();
}

unsigned oCPartHolder3dObject::GetLivingParticleCount() const { return m_pTank->GetParticleCount(); }

void oCPartHolder3dObject::SetMaxParticleSize(float size)
{
	m_pTank->SetMaxParticleSize(size);
	_SetBounds(m_pTank->GetBBox());
}

void oCPartHolder3dObject::UpdateBounds()
{
	oCBox3 const& box = m_pTank->GetBBox();
	oCBox3 const& local = GetLocalBounds();
	// Exact comparisons; a NaN differs from everything.
	bool const same = box.m_v3Min.m_fX == local.m_v3Min.m_fX && box.m_v3Min.m_fY == local.m_v3Min.m_fY &&
					  box.m_v3Min.m_fZ == local.m_v3Min.m_fZ && box.m_v3Max.m_fX == local.m_v3Max.m_fX &&
					  box.m_v3Max.m_fY == local.m_v3Max.m_fY && box.m_v3Max.m_fZ == local.m_v3Max.m_fZ;
	// Setting equal bounds would still mark the node dirty and cost a needless update of its
	// subtree.
	if (!same)
		_SetBounds(box);
}

void oCPartHolder3dObject::_SetBounds(oCBox3 const& box)
{
	SetLocalBounds(box);
	// A holder on no node skips this; on a node below the root, the update that SetLocalBounds
	// asked for refreshes the world box.
	if (oI3dGraphNode* node = GetNode())
		if (node->GetGraphLevel() == oI3dGraphNode::c_iRootLevel)
			UpdateWorldBounds(true);
}

bool oCPartHolder3dObject::Serialize(oISerializer& s, char const*)
{
	uint32_t format = 0;
	oCResourceRef reference;
	// The order is the stored layout. The first two values only pass through locals, and the
	// bounds are touched after all three steps succeed.
	if (!s.Serialize(format, nullptr) || !oSTSerialize<oCResourceRef>::Serialize(s, reference, nullptr) || !m_pTank->Serialize(s))
		return false;
	_SetBounds(m_pTank->GetBBox());
	return true;
}

// --- particle merger ---------------------------------------------------------------------------

oCParticlesMerger::~oCParticlesMerger() { m_oGroups.Clear(); }

void oCParticlesMerger::Terminate() { m_oGroups.Clear(); }

oCBillboardParticleMerge& oCParticlesMerger::_FindOrCreate(oSBillboardParticleMergeInfo const& key, unsigned incoming)
{
	for (oCBillboardParticleMerge& group : m_oGroups)
		if (group.m_oKey == key && group.m_pTank->GetParticleCount() + incoming < c_uGroupParticlesLimit)
			return group;
	oCBillboardParticleMerge& group = m_oGroups.Add();
	// Equality leaves out the receive-shadow flag, so a group keeps the flag of the tank that
	// caused its creation, whatever later tanks ask for.
	group.m_oKey = key;
	group.m_pTank = oCParticleTank::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default)).Get();
	return group;
}

void oCParticlesMerger::AddParticles(oSBillboardParticleMergeInfo const& key, oCParticleTank const& tank, oCMatrix4 const& world)
{
	unsigned const incoming = tank.GetParticleCount();
	// Leaving before the lookup keeps an empty tank from creating a group.
	if (incoming == 0)
		return;
	oCBillboardParticleMerge& group = _FindOrCreate(key, incoming);
	// Room for every slot the merged tanks hold, not only for their living
	// particles: a tank filling up towards the slots it reserved then grows
	// nothing here in a later frame.
	group.m_uSourceSlots += tank.GetSlotCapacity();
	// Tanks with capacities of 64 and 32 slots bring the reserve to 96, even if few of those slots
	// are alive.
	group.m_pTank->ReserveSlots(group.m_uSourceSlots);
	// The tank's own test spares the transform under an identity matrix.
	group.m_pTank->AddParticles(tank, world);
}

void oCParticlesMerger::ClearParticles()
{
	for (oCBillboardParticleMerge& group : m_oGroups)
	{
		group.m_pTank->ClearParticles();
		// Without this reset the sum would grow with every gathering: the same 96 slots would
		// count as 192 the next time.
		group.m_uSourceSlots = 0;
	}
}

void oCParticlesMerger::InsertPrimitives(oIDrawPrimitiveHandler& handler)
{
	for (oCBillboardParticleMerge& group : m_oGroups)
	{
		oCParticleTank* tank = group.m_pTank.Get();
		// Groups outlive their particles, so one whose key is no longer used stays in the list
		// with an empty tank.
		if (tank->GetParticleCount() == 0)
			continue;
		oCDrawPrimitive primitive;
		primitive.m_pGeometry = tank;
		primitive.m_pParticleData = tank;
		primitive.m_uOrientType = group.m_oKey.m_eOrientType;
		primitive.m_pMaterial = group.m_oKey.m_pMaterial;
		// AddParticles has already placed the particles in the world; another transform would move
		// them twice.
		primitive.m_m4World = oCMatrix4::Identity;
		primitive.SetWorldBounds(&tank->GetBBox());
		primitive.m_bUnlit = group.m_oKey.m_bDrawFlag;
		primitive.m_bReceivesShadows = group.m_oKey.m_bReceivesShadow;
		primitive.m_bCastsShadows = group.m_oKey.m_bCastsShadow;
		handler.InsertPrimitive(primitive);
	}
}
