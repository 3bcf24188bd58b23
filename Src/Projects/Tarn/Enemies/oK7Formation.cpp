/*
 * Turns a stored list of formation slots into run-time records that answer where each slot is. The
 * settings own the slot objects through raw pointers: loading fills the vector, AdoptSlots drops
 * empty entries and sets owners, and registration then passes on to each slot's model and locator.
 * When the component links, it builds one record per slot setting, in the same order, and each
 * record binds its own world locator to the component's entity. The transform queries and the
 * debug drawing read those records, so they have something to give only between Link and Unlink.
 */
#include "Tarn/Enemies/oK7Formation.h"

#include "GameEntity/oEntityDefinitions.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

// --- slot settings -------------------------------------------------------------------------------

void oCK7FormationPositioningSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Formation Positionning");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7FormationPositioningSettings)

bool oCK7FormationPositioningSettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !m_oEntityModel.Serialize(s, nullptr) || !s.Serialize(m_oLocator, nullptr))
		return false;
	// A slot newly created by a load has no owner yet and gets one later in AdoptSlots; one loaded
	// again while it has an owner is bound to it again here, model and locator alike.
	if (!s.IsSaving() && m_pOwner)
		SetOwner(*m_pOwner);
	return true;
}

void oCK7FormationPositioningSettings::SetOwner(oCK7EntityCpntFormationSettings& owner)
{
	m_pOwner = &owner;
	m_oEntityModel._Rebuild(&owner, *oCTRegisterClass<oCEntitySettingsGo>::MetaClass());
	m_oLocator.SetOwner(owner);
}

void oCK7FormationPositioningSettings::OnGameRegister()
{
	m_oLocator.OnGameRegister();
	m_oEntityModel._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7FormationPositioningSettings::OnGameUnregister()
{
	m_oEntityModel.Unresolve();
	m_oLocator.OnGameUnregister();
}

// --- formation settings --------------------------------------------------------------------------

void oCK7EntityCpntFormationSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Formation");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7EntityCpntFormationSettings)

oCK7EntityCpntFormationSettings::~oCK7EntityCpntFormationSettings()
{
	// A load cut short leaves entries it never filled.
	for (oCK7FormationPositioningSettings* slot : m_apSlots)
	{
		if (!slot)
			continue;
		slot->ClearOwner();
		oDelete(slot);
	}
}

oIMetaClass const* oCK7EntityCpntFormationSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntFormation>::MetaClass(); }

bool oCK7EntityCpntFormationSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && oSerializeOwnedPtrVector(s, m_apSlots, nullptr);
}

// Runs after a load and again at registration; a second pass finds no null and no slot without an
// owner, so it changes nothing. Removal goes from the back so that the indexes still to visit stay
// valid: in [A, null, B], taking out index 1 leaves only index 0 to test.
void oCK7EntityCpntFormationSettings::AdoptSlots()
{
	// Entries a load never filled go (the pointers are filled once the
	// whole file is read, so not before).
	for (unsigned i = m_apSlots.GetLength(); i-- > 0;)
		if (!m_apSlots[i])
			m_apSlots.Remove(i);
	for (oCK7FormationPositioningSettings* slot : m_apSlots)
		if (!slot->GetOwner())
			slot->SetOwner(*this);
}

void oCK7EntityCpntFormationSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// Must come before the loop, which dereferences every entry without a test.
	AdoptSlots();
	for (oCK7FormationPositioningSettings* slot : m_apSlots)
		slot->OnGameRegister();
}

void oCK7EntityCpntFormationSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	for (oCK7FormationPositioningSettings* slot : m_apSlots)
		slot->OnPostGameRegister();
}

void oCK7EntityCpntFormationSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Slots leave before the base does, the opposite of the order in OnGameRegister.
	for (oCK7FormationPositioningSettings* slot : m_apSlots)
		slot->OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component -----------------------------------------------------------------------------------

void oCK7FormationPositioning::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7FormationPositioning)

void oCK7FormationPositioning::Init(oCK7EntityCpntFormation& formation, oCK7FormationPositioningSettings const& settings)
{
	m_pFormation = &formation;
	m_pSettings = &settings;
	settings.m_oLocator.SetupLocator(formation.GrabEntity(), m_oLocator);
}

void oCK7FormationPositioning::Destroy()
{
	m_oLocator.Destroy();
	m_pFormation = nullptr;
	m_pSettings = nullptr;
}

void oCK7EntityCpntFormation::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntFormation)

void oCK7EntityCpntFormation::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntFormationSettings const& s = Settings();
	// Set once: the records hold bound locators and are never moved after.
	m_aSlots.SetLength(s.m_apSlots.GetLength(), true);
	// Record i is bound to setting i, which is what lets callers use one index for the matrices,
	// the records and the slot settings. The entries are dereferenced unchecked, so AdoptSlots has
	// to have run.
	for (unsigned i = 0; i < m_aSlots.GetLength(); ++i)
		m_aSlots[i].Init(*this, *s.m_apSlots[i]);
}

void oCK7EntityCpntFormation::Unlink()
{
	for (oCK7FormationPositioning& slot : m_aSlots)
		slot.Destroy();
	m_aSlots.Clear();
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntFormation::ComputeFormationLocalTransforms(oCTVector<oCMatrix4>& out) const
{
	// The caller's vector is emptied and sized to the slot count, so whatever it held is lost; a
	// formation without slots gives an empty one.
	out.Clear();
	out.SetLength(m_aSlots.GetLength());
	for (unsigned i = 0; i < m_aSlots.GetLength(); ++i)
	{
		out[i] = oCMatrix4::Identity;
		m_aSlots[i].ComputeFormationLocalTransform(out[i]);
	}
}

void oCK7EntityCpntFormation::ComputeFormationWorldTransforms(oCTVector<oCMatrix4>& out) const
{
	out.Clear();
	out.SetLength(m_aSlots.GetLength());
	for (unsigned i = 0; i < m_aSlots.GetLength(); ++i)
	{
		out[i] = oCMatrix4::Identity;
		m_aSlots[i].ComputeFormationWorldTransform(out[i]);
	}
}

void oCK7EntityCpntFormation::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	bool const emphasis = IsDebugDrawRequested();
	for (oCK7FormationPositioning const& slot : m_aSlots)
	{
		if (!slot.m_oLocator.GetNode())
			continue;
		oCMatrix4 m = oCMatrix4::Identity;
		slot.ComputeFormationWorldTransform(m);
		oCVec3 const p = m.GetTranslation() + oCVec3(0.f, 0.01f, 0.f);
		float const radius = emphasis ? 0.5f : 0.2f;
		renderer.DrawCircleXZ(p, radius, oCImDrawOpt(emphasis ? oColors::DarkGreen : oColors::DarkBlue));
		// With a forward of length 1 the arrow is 0.5 long when drawing is requested for this
		// component, otherwise 0.2 * 0.5 = 0.1.
		renderer.DrawArrow(p, p + m.GetAt() * (emphasis ? radius : radius * 0.5f), 0.3f, oCImDrawOpt(emphasis ? oColors::Red : oColors::Gray));
	}
}
