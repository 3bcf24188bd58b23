/*
 * Pushes an entity out of what its collision volume penetrates. After each update the solver moves
 * the volume's physics object to a trial position, runs a collision pass, turns the contacts into
 * a push and repeats; the summed push is then added to the entity's position. A ratio of 0 or 1
 * per contact decides whether this entity yields to the touched one. Separately, a handler on the
 * entity's move signal can cut long horizontal moves at the first ray hit. Each solver iteration
 * runs a new pass on the volume, so contact pointers obtained earlier go stale.
 */
#include "GameEntity/Body/oEntityCpntCollisionVolumeExtraction.h"


#include "Basis/oGameScene.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

// Gives the volume behind a contact, or null when the contact has no target or its target is of
// another kind. The class test has to precede the cast, since the user data can refer to other
// types.
oCEntityCpntCollisionVolume const* oTouchedCollisionVolume(oCGhostCollisionData const& contact)
{
	oIMetaClass const* meta = contact.m_oOtherUserData.GetMetaClass();
	if (!contact.m_oOtherUserData.GetTarget() || !meta || !meta->IsKindOf(*oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()))
		return nullptr;
	return static_cast<oCEntityCpntCollisionVolume const*>(contact.m_oOtherUserData.GetTarget());
}

// --- settings ----------------------------------------------------------------------------------

char const* const oCEntityCpntCollisionVolumeExtractionSettings::c_szOldClassName = "oCEntityCpntCollisionExtractionSettings";

void oCEntityCpntCollisionVolumeExtractionSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Collision Volume Extraction");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::ColMesh);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCEntityCpntCollisionVolumeExtractionSettings)

oCEntityCpntCollisionVolumeExtractionSettings::oCEntityCpntCollisionVolumeExtractionSettings()
{
	SetActivateOnStart(true);
	m_oCollisionVolume.SetOwner(*this);
	m_oCollisionVolume.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), true);
}

oIMetaClass const* oCEntityCpntCollisionVolumeExtractionSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntCollisionVolumeExtraction>::MetaClass();
}

bool oCEntityCpntCollisionVolumeExtractionSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oCollisionVolume, nullptr) || !s.Serialize(m_uIterations, nullptr) ||
		!s.Serialize(m_fStepFactor, nullptr))
		return false;
	// Saving uses the current layout, loading the layout of the stored minor: a minor 1 file holds
	// the ray distance but not the flag, which then keeps its present value.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_fMinRaycastDistance, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(m_bRaycastMoves, nullptr))
		return false;
	if (!s.IsSaving() && minor == 3)
	{
		// Minor 3 alone carries one more bool. It is read to move the stream past it, and its
		// value is discarded.
		bool dropped = false;
		return s.Serialize(dropped, nullptr);
	}
	return true;
}

bool oCEntityCpntCollisionVolumeExtractionSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oIEntityCpntSettings::OnLoadingChangedClassHierarchy(info))
		return true;
	return info.HandleClassNameChange(c_szOldClassName, ClassName());
}

void oCEntityCpntCollisionVolumeExtractionSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oCollisionVolume.OnGameRegister();
}

void oCEntityCpntCollisionVolumeExtractionSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oCollisionVolume.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component ---------------------------------------------------------------------------------

void oCEntityCpntCollisionVolumeExtraction::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCollisionVolumeExtraction)

void oCEntityCpntCollisionVolumeExtraction::Link()
{
	oIEntityCpnt::Link();
	m_pVolume = static_cast<oCEntityCpntCollisionVolume*>(
		Settings().m_oCollisionVolume.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()));
}

void oCEntityCpntCollisionVolumeExtraction::Unlink()
{
	m_pVolume = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntCollisionVolumeExtraction::InternActivate()
{
	// With no volume nothing gets connected, and InternDeactivate relies on the same test to know
	// there is nothing to undo. Clearing m_pVolume before deactivation would leave the move
	// handler registered.
	if (!m_pVolume)
	{
		AutoDeactivate();
		return;
	}
	GrabEntity().m_oMoveSignal.Add(this, &oCEntityCpntCollisionVolumeExtraction::_OnEntityMove);
	ConnectToPostUpdate(c_iPostUpdatePriority, false);
}

void oCEntityCpntCollisionVolumeExtraction::InternDeactivate()
{
	if (!m_pVolume)
		return;
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
	GrabEntity().m_oMoveSignal.Remove(this, &oCEntityCpntCollisionVolumeExtraction::_OnEntityMove);
}

void oCEntityCpntCollisionVolumeExtraction::PostUpdate(oSTime const&)
{
	if (!m_pVolume || !m_pVolume->IsActivated())
	{
		SafeDeactivate(this);
		return;
	}
	oCEntity& entity = GrabEntity();
	oCVec3 const position = entity.GetPosition();
	oCEntityCpntCollisionVolumeExtractionSettings const& s = Settings();
	// The push is a displacement of the physics object, which may sit at an offset from the
	// entity, so it is added to the entity's own position instead of copying the object's.
	oCVec3 const push = _ComputeExtractionWith(m_pVolume->GetFilter().GetMask(), s.m_uIterations, s.m_fStepFactor);
	entity.SetPosition(position + push);
}

oCVec3 oCEntityCpntCollisionVolumeExtraction::_ComputeExtractionWith(uint16_t mask, unsigned iterations, float factor)
{
	// The buffer points at the by-value parameter, so it must not be kept beyond this call.
	return _ComputeExtractionWith(oCTBuffer<uint16_t const>(&mask, 1), iterations, factor);
}

// Returns the total displacement and leaves the physics object at the last position tried. The
// factor damps each step: with 0.5 and a depth of 0.2, the first pass adds 0.1, the second finds
// 0.1 left and adds 0.05. Zero iterations or a missing object give a zero push.
oCVec3 oCEntityCpntCollisionVolumeExtraction::_ComputeExtractionWith(oCTBuffer<uint16_t const> const& masks, unsigned iterations, float factor)
{
	oCVec3 accum(0.f, 0.f, 0.f);
	oIRigidObject* object = m_pVolume ? m_pVolume->GetPhysicObject() : nullptr;
	if (iterations == 0 || !object)
		return accum;
	oCMatrix4 m;
	object->GetTransform(m);
	oCVec3 const start = m.GetTranslation();
	for (unsigned i = 0; i < iterations; ++i)
	{
		// The object has to be moved before the pass, or the contacts would describe the previous
		// trial. Offsets are taken from the fixed start because accum already holds the whole sum.
		object->SetPosition(start + accum);
		m_pVolume->ProcessCollisions();
		accum += _ComputeExtractionStepWith(masks) * factor;
		// Tests all contacts, not just those matching the masks, so a touch outside the masks
		// keeps the loop running up to its count.
		if (m_pVolume->GetContacts().IsEmpty())
			break;
	}
	return accum;
}

// Handles contacts from the heaviest down, adding only what the push so far does not cover. With
// normal (1, 0, 0) and penetrations of -0.2 and -0.1 along x, the first gives a push of -0.2; the
// second yields d = 0.1, which is not negative, and adds nothing. For the same reason a contact
// listed twice through two masks is not pushed twice when its normal has unit length.
oCVec3 oCEntityCpntCollisionVolumeExtraction::_ComputeExtractionStepWith(oCTBuffer<uint16_t const> const& masks)
{
	oCVec3 push(0.f, 0.f, 0.f);
	m_pVolume->GetCollisionsWith(masks, m_oWork);
	while (!m_oWork.IsEmpty())
	{
		unsigned pick = 0;
		// Starting below zero lets a contact of weight 0 be picked too. Every round removes one
		// entry, so the loop ends.
		float best = -1.f;
		float pickRatio = 0.f;
		for (unsigned i = 0; i < m_oWork.GetLength(); ++i)
		{
			float const ratio = _ComputeExtractionRatio(m_oWork[i]);
			float const weight = ratio * m_oWork[i]->m_v3Penetration.GetSquareNorm();
			if (weight > best)
			{
				best = weight;
				pick = i;
				pickRatio = ratio;
			}
		}
		// The reference is to the volume's stored contact, not to the work list, so it would
		// survive the Remove but not another pass.
		oCGhostCollisionData const& contact = *m_oWork[pick];
		float const d = pickRatio * (contact.m_v3Penetration - push).Dot(contact.m_v3Normal);
		if (d < 0.f)
			push += contact.m_v3Normal * d;
		m_oWork.Remove(pick);
	}
	return push;
}

// Contacts without a volume and volumes that are not soft push fully; the entity's own volumes
// never do. A soft volume does not push a hard one. Between two soft volumes the lower priority
// yields: 1 against 3 gives 1 here and 0 from the other side, while equal priorities give 1 on
// both.
float oCEntityCpntCollisionVolumeExtraction::_ComputeExtractionRatio(oCGhostCollisionData const* contact) const
{
	oCEntityCpntCollisionVolume const* touched = oTouchedCollisionVolume(*contact);
	if (!touched)
		return 1.f;
	if (touched->GetEntity() == GetEntity())
		return 0.f;
	if (!touched->Settings().m_bSoftExtraction)
		return 1.f;
	if (!m_pVolume->Settings().m_bSoftExtraction)
		return 0.f;
	return m_pVolume->GetExtractionPriority() <= touched->GetExtractionPriority() ? 1.f : 0.f;
}

void oCEntityCpntCollisionVolumeExtraction::_OnEntityMove(oCVec3 const& from, oCVec3& to)
{
	oCEntityCpntCollisionVolumeExtractionSettings const& s = Settings();
	if (!s.m_bRaycastMoves)
		return;
	float const dx = to.m_fX - from.m_fX, dz = to.m_fZ - from.m_fZ;
	// Only x and z count towards the length, so a purely vertical move is never cut, although the
	// ray itself runs in 3D. With a distance of 0.5, a move of 0.3 on both axes (0.18 against
	// 0.25) is left alone.
	if (!(dx * dx + dz * dz > s.m_fMinRaycastDistance * s.m_fMinRaycastDistance))
		return;
	oIPhysicWorld* world = oEntityPhysicWorld(*this);
	oCVec3 hit;
	// m_pVolume needs no test because the handler is registered only when there is one. The filter
	// comes from the volume's settings, whereas PostUpdate takes its mask from the volume.
	if (world && world->RayCast(m_pVolume->Settings().m_oFilter, from, to, &hit, nullptr, nullptr))
		to = hit;
}
