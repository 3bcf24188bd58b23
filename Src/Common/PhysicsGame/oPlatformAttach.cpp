/*
 * Carries riders along with moving platforms. Riders enter the scene context's list by
 * registering; a platform's attach point goes through that list, asks each free rider whether it
 * stands on the platform, and passes its own displacement on to those it took. Standing is decided
 * by a contact query in the rider's physics world. The link is held on both sides, as the rider's
 * pointer and the point's list, so attaching and detaching change both together.
 */
#include "PhysicsGame/oPlatformAttach.h"

#include "Engine/Scene/oGameScene.h"
#include "Physics/oPhysicWorld.h"

namespace
{
	// What one contact test looks for, handed to the world's callback: the
	// test keeps no state of its own, so tests may follow one another from
	// any number of riders.
	struct oSPlatformContactProbe
	{
		oIPhysicObject const* m_pSurface = nullptr;
		bool m_bStands = false;

		// Touching another object or the platform's side does not count: a level floor gives a
		// normal with y near 1, a vertical wall 0. One fitting contact is enough, and later ones
		// never clear the flag.
		static void OnContact(oIPhysicObject& object, oCVec3 const&, oCVec3 const& normal, void* userData)
		{
			oSPlatformContactProbe& probe = *static_cast<oSPlatformContactProbe*>(userData);
			if (&object == probe.m_pSurface && normal.m_fY > 0.01f)
				probe.m_bStands = true;
		}
	};
} // namespace

// --- oCPlatformAttachPoint -------------------------------------------------------------

void oCPlatformAttachPoint::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCPlatformAttachPoint)

oCPlatformAttachPoint::~oCPlatformAttachPoint()
{
	DetachAll();
}

void oCPlatformAttachPoint::DetachAll()
{
	// A copied point holds the same list while its riders name the original, so only riders naming
	// this point are released. Calling Detach here would remove entries from the list being
	// walked.
	for (oIPlatformAttachable* rider : m_apPassengers)
		if (rider->GetAttachPoint() == this)
			rider->_SetAttachPoint(nullptr);
	m_apPassengers.Clear();
}

void oCPlatformAttachPoint::Initialize(oCPlatformingSceneContext& context, oIPhysicObject* platform)
{
	m_pContext = &context;
	m_pPlatform = platform;
}

void oCPlatformAttachPoint::CheckAttach()
{
	if (!m_pPlatform || !m_pContext)
		return;
	oCTVector<oIPlatformAttachable*> const& riders = m_pContext->GetAttachables();
	// The count is taken once, so riders added beyond it during the pass wait for the next one.
	unsigned const count = riders.GetLength();
	// A rider's test may change the list: each index is checked again.
	for (unsigned i = 0; i < count && i < riders.GetLength(); ++i)
	{
		oIPlatformAttachable& rider = *riders[i];
		if (!rider.GetAttachPoint() && rider.CanAttachTo(*this))
			Attach(rider);
	}
}

// Neither the rider's present point nor a duplicate entry is checked here: the caller must pass a
// rider that is attached to nothing, as CheckAttach does.
void oCPlatformAttachPoint::Attach(oIPlatformAttachable& rider)
{
	rider._SetAttachPoint(this);
	m_apPassengers.AddCopy(&rider);
}

void oCPlatformAttachPoint::Move(oCVec3 const& displacement)
{
	// A rider may detach while it moves: the next one then takes its place.
	unsigned i = 0;
	while (i < m_apPassengers.GetLength())
	{
		oIPlatformAttachable* rider = m_apPassengers[i];
		rider->MoveWithPlatform(displacement);
		if (i < m_apPassengers.GetLength() && m_apPassengers[i] == rider)
			++i;
	}
}

void oCPlatformAttachPoint::Detach(oIPlatformAttachable& rider)
{
	if (rider.GetAttachPoint() == this)
		rider._SetAttachPoint(nullptr);
	m_apPassengers.FindAndRemove(&rider);
}

// --- oIPlatformAttachable --------------------------------------------------------------

void oIPlatformAttachable::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIPlatformAttachable)

oIPlatformAttachable::~oIPlatformAttachable()
{
	Detach();
}

void oIPlatformAttachable::OnGameUnregister()
{
	// Detaching first and leaving the context's list next means no platform can find the rider
	// there once it is unregistered.
	Detach();
	if (oCGameScene* scene = GetScene())
		if (oCPlatformingSceneContext* context = static_cast<oCPlatformingSceneContext*>(
				scene->FindSceneContext(oCTKindTester<oIGameSceneContext, oCPlatformingSceneContext>())))
			context->UnregisterAttachable(*this);
	oCPosRotGo::OnGameUnregister();
}

bool oIPlatformAttachable::CanAttachTo(oCPlatformAttachPoint& point)
{
	oIPhysicWorld* world = m_pOwnCollision ? m_pOwnCollision->GetWorld() : nullptr;
	if (!world || !point.GetPlatformObject())
		return false;
	oSPlatformContactProbe probe;
	probe.m_pSurface = point.GetPlatformObject();
	world->GetContacts(oCPhysicFilter::All, *m_pOwnCollision, &oSPlatformContactProbe::OnContact, &probe);
	return probe.m_bStands;
}

void oIPlatformAttachable::CheckPlatformDetach()
{
	if (m_pAttachPoint && !CanAttachTo(*m_pAttachPoint))
		m_pAttachPoint->Detach(*this);
}

void oIPlatformAttachable::Detach()
{
	if (m_pAttachPoint)
		m_pAttachPoint->Detach(*this);
}

// --- oCPlatformingSceneContext ---------------------------------------------------------

void oCPlatformingSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCPlatformingSceneContext)

void oCPlatformingSceneContext::RegisterAttachable(oIPlatformAttachable& rider)
{
	if (!m_apAttachables.Find(&rider))
		m_apAttachables.AddCopy(&rider);
}

void oCPlatformingSceneContext::UnregisterAttachable(oIPlatformAttachable& rider)
{
	m_apAttachables.FindAndRemove(&rider);
}
