/*
 * Polls the scene's two hero slots at each step while active and acts on changes of occupancy
 * alone. Link resolves the two picked components and caches the world box; StepUpdate tests the
 * heroes against that box and compares the result with m_bOccupied, which carries the state from
 * one step to the next.
 */
#include "Tarn/World/Logic/oK7EntityCpntPlayerDetector.h"

#include "GameEntity/oEntity.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntPlayerDetectorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Player Detector"));
}
oREGISTER_CLASS(oCK7EntityCpntPlayerDetectorSettings)

oCK7EntityCpntPlayerDetectorSettings::oCK7EntityCpntPlayerDetectorSettings()
{
	m_oBox.m_v3Min = oCVec3(-0.5f, -0.5f, -0.5f);
	m_oBox.m_v3Max = oCVec3(0.5f, 0.5f, 0.5f);
	m_oInsideCpnt.SetOwner(*this);
	m_oEnterCpnt.SetOwner(*this);
}

oIMetaClass const* oCK7EntityCpntPlayerDetectorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntPlayerDetector>::MetaClass();
}

bool oCK7EntityCpntPlayerDetectorSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oEnterCpnt, nullptr) || !oSTSerialize<oCBox3>::Serialize(s, m_oBox, nullptr))
		return false;
	// Saving writes the current layout, loading follows the minor version in the data. Data of 1.1
	// ends after the box, so the inside picker stays as the constructor left it.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 2 || s.Serialize(m_oInsideCpnt, nullptr);
}

void oCK7EntityCpntPlayerDetector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntPlayerDetector)

void oCK7EntityCpntPlayerDetector::Link()
{
	oIEntityCpnt::Link();
	m_pEnterCpnt = Settings().m_oEnterCpnt.GetCpnt(GrabEntity());
	m_pInsideCpnt = Settings().m_oInsideCpnt.GetCpnt(GrabEntity());
	m_oWorldBox = ComputeWorldBox();
}

void oCK7EntityCpntPlayerDetector::Unlink()
{
	m_pEnterCpnt = m_pInsideCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oCOBox3 oK7ComputeEntityWorldBox(oCEntity const& entity, oCBox3 const& box)
{
	oCVec3 const scale = entity.GetScale();
	oCOBox3 out;
	out.m_m4Transform = oCMatrix4();
	out.m_m4Transform.SetOrientation(entity.GetOrientation());
	out.m_m4Transform.SetTranslation(entity.GetPosition());
	// The scale goes into the corners because the matrix above receives orientation and position
	// alone. A corner at 0.5 with a scale of 4 on that axis lands at 2.
	out.m_b3Box.m_v3Min = oCVec3(box.m_v3Min.m_fX * scale.m_fX, box.m_v3Min.m_fY * scale.m_fY, box.m_v3Min.m_fZ * scale.m_fZ);
	out.m_b3Box.m_v3Max = oCVec3(box.m_v3Max.m_fX * scale.m_fX, box.m_v3Max.m_fY * scale.m_fY, box.m_v3Max.m_fZ * scale.m_fZ);
	return out;
}

oCOBox3 oCK7EntityCpntPlayerDetector::ComputeWorldBox() const { return oK7ComputeEntityWorldBox(GrabEntity(), Settings().m_oBox); }

// Steps arrive only between activation and deactivation. As m_bOccupied is not cleared here,
// reactivating with a hero still inside does not fire the enter component again.
void oCK7EntityCpntPlayerDetector::InternActivate() { ConnectToStepUpdate(1000); }

void oCK7EntityCpntPlayerDetector::InternDeactivate() { DisconnectToStepUpdate(1000); }

namespace
{
	// A hero the player drives that stands in the box.
	bool oK7PlayerHeroIn(oSK7HeroSlot const& hero, oCOBox3 const& box)
	{
		// The pointers are tested before they are followed, so an empty slot counts as absent. The
		// test takes the entity's position as a point: a hero whose body merely overlaps the edge
		// is outside.
		return hero.m_pEntity && hero.m_pController && hero.m_pController->m_bPlayerMachineActive && !hero.m_pController->IsDeadOrDown() &&
			   box.ContainsPoint(hero.m_pEntity->GetPosition());
	}
} // namespace

void oCK7EntityCpntPlayerDetector::StepUpdate(oSTime const&)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene)
		return;
	// Both heroes share one state: when the second walks in, or one of two walks out, occupied
	// stays true and nothing is switched.
	bool const occupied = oK7PlayerHeroIn(scene->GrabBrannic(), m_oWorldBox) || oK7PlayerHeroIn(scene->GrabGorvald(), m_oWorldBox);
	if (occupied == m_bOccupied)
		return;
	m_bOccupied = occupied;
	// The inside component follows both edges, the enter component just the rising one; leaving
	// the box does not deactivate it.
	SafeSetActivateCpnt(m_pInsideCpnt, occupied);
	if (occupied)
		SafeActivateCpnt(m_pEnterCpnt);
}

void oCK7EntityCpntPlayerDetector::DebugDrawDetector(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	// ComputeWorldBox needs both the entity and its settings, so drawing stops here if either is
	// absent.
	if (!GetEntity() || !GetSettings())
		return;
	oCOBox3 const box = ComputeWorldBox();
	renderer.DrawOBox(box.m_b3Box.m_v3Min, box.m_b3Box.m_v3Max, box.m_m4Transform, oCImDrawOpt(m_bOccupied ? oColors::Green : oColors::Orange));
}

void oCK7EntityCpntPlayerDetector::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (IsActivated() && IsDebugDrawRequested())
		DebugDrawDetector(renderer, info);
}
