/*
 * Asks the scene before each update whether either hero is inside a box around the entity, and
 * acts when the answer flips or a send is forced. Link resolves the four sibling components to
 * switch, activation fetches the scene and forces the first send, and deactivation stops the
 * polling and drops the scene. PreUpdate and DebugDraw choose the zone by the same test type in
 * separate switches, so a new test has to be added to both.
 */
#include "Tarn/World/Logic/oK7EntityCpntHeroDetector.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

oCTStr<char> oSEntityCpntHeroDetectorTestEnum::GetLabel(unsigned test)
{
	switch (test)
	{
	case XZ: return oCTStrLiteral<char>("AABB test on XZ only");
	case XZAndY: return oCTStrLiteral<char>("AABB test on XZ and Y");
	case XZAndMinMaxY: return oCTStrLiteral<char>("AABB test on XZ and Min-Y and Max-Y");
	// An unknown test has an empty label, although PreUpdate still runs it as the XZ test.
	default: return oCTStr<char>();
	}
}

void oCK7EntityCpntHeroDetectorSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("K7 Hero Detector")); }
oREGISTER_CLASS(oCK7EntityCpntHeroDetectorSettings)

oCK7EntityCpntHeroDetectorSettings::oCK7EntityCpntHeroDetectorSettings()
{
	for (oCEntityCpntPicker* picker : {&m_oOnDetectedActivateCpnt, &m_oOnDetectedDeactivateCpnt, &m_oOnLostActivateCpnt, &m_oOnLostDeactivateCpnt})
		picker->SetOwner(*this);
	SetActivateOnStart(true);
}

oIMetaClass const* oCK7EntityCpntHeroDetectorSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntHeroDetector>::MetaClass(); }

bool oCK7EntityCpntHeroDetectorSettings::Serialize(oISerializer& s)
{
	// All the bounds are stored whatever the test, so the layout does not depend on m_eTestType.
	// The chain stops at the first failure.
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_eTestType, nullptr) && s.Serialize(m_fXZHalfSize, nullptr) &&
		   s.Serialize(m_fYHalfSize, nullptr) && s.Serialize(m_fMinY, nullptr) && s.Serialize(m_fMaxY, nullptr) &&
		   s.Serialize(m_oOnDetectedActivateCpnt, nullptr) && s.Serialize(m_oOnDetectedDeactivateCpnt, nullptr) &&
		   s.Serialize(m_oOnLostActivateCpnt, nullptr) && s.Serialize(m_oOnLostDeactivateCpnt, nullptr);
}

void oCK7EntityCpntHeroDetector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntHeroDetector)

void oCK7EntityCpntHeroDetector::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntHeroDetectorSettings const& s = Settings();
	// Resolved once here, so that PreUpdate can switch the components without looking them up.
	m_pOnDetectedActivateCpnt = s.m_oOnDetectedActivateCpnt.GetCpnt(GrabEntity());
	m_pOnDetectedDeactivateCpnt = s.m_oOnDetectedDeactivateCpnt.GetCpnt(GrabEntity());
	m_pOnLostActivateCpnt = s.m_oOnLostActivateCpnt.GetCpnt(GrabEntity());
	m_pOnLostDeactivateCpnt = s.m_oOnLostDeactivateCpnt.GetCpnt(GrabEntity());
}

void oCK7EntityCpntHeroDetector::Unlink()
{
	m_pOnDetectedActivateCpnt = m_pOnDetectedDeactivateCpnt = m_pOnLostActivateCpnt = m_pOnLostDeactivateCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntHeroDetector::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iDetectedSignalId: return &m_oDetectedSignal;
	case c_iNotDetectedSignalId: return &m_oNotDetectedSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCK7EntityCpntHeroDetector::InternActivate()
{
	m_pScene = oK7GetScene(*this);
	// m_bDetected is not reset, so IsDetected keeps the answer of the previous activation until
	// the first update. The flag makes that update send even if the answer is the same.
	m_bForceSignal = true;
	ConnectToPreUpdate(1100);
}

void oCK7EntityCpntHeroDetector::InternDeactivate()
{
	// Must use the number given at activation, 1100.
	DisconnectToPreUpdate(1100);
	m_pScene = nullptr;
}

void oCK7EntityCpntHeroDetector::PreUpdate(oSTime const&)
{
	if (!m_pScene)
		return;
	oCK7EntityCpntHeroDetectorSettings const& s = Settings();
	// Read at each update, so the box follows an entity that moves.
	oCVec3 const at = GrabEntity().GetPosition();
	bool detected;
	switch (s.m_eTestType)
	{
	case oSEntityCpntHeroDetectorTestEnum::XZAndY:
		// The Y range is symmetric: with the entity at height 5 and a half size of 10, heights
		// from -5 to 15 pass.
		detected = m_pScene->IsBrannicNearXZandYPosition(at, s.m_fXZHalfSize, s.m_fYHalfSize) ||
				   m_pScene->IsGorvaldNearXZandYPosition(at, s.m_fXZHalfSize, s.m_fYHalfSize);
		break;
	case oSEntityCpntHeroDetectorTestEnum::XZAndMinMaxY:
		// The Y range is relative to the entity and may be lopsided: at height 5, the default
		// bounds of -2 and 10 accept heights from 3 to 15.
		detected = m_pScene->IsBrannicNearXZandYPosition(at, s.m_fXZHalfSize, s.m_fMinY, s.m_fMaxY) ||
				   m_pScene->IsGorvaldNearXZandYPosition(at, s.m_fXZHalfSize, s.m_fMinY, s.m_fMaxY);
		break;
	// Height is ignored here. Unknown test values also land on this branch, so detected is set on
	// each path.
	default:
		detected = m_pScene->IsBrannicNearXZPosition(at, s.m_fXZHalfSize) || m_pScene->IsGorvaldNearXZPosition(at, s.m_fXZHalfSize);
		break;
	}
	if (detected == m_bDetected && !m_bForceSignal)
		return;
	// Both fields are updated before anything is switched or sent, so a component or listener that
	// calls IsDetected in response gets the new answer.
	m_bForceSignal = false;
	m_bDetected = detected;
	if (detected)
	{
		// Losing the hero does not undo this by itself: a component switched on here stays on
		// unless the lost pair's deactivate picker names it too.
		SafeActivateCpnt(m_pOnDetectedActivateCpnt);
		SafeDeactivateCpnt(m_pOnDetectedDeactivateCpnt);
	}
	else
	{
		SafeActivateCpnt(m_pOnLostActivateCpnt);
		SafeDeactivateCpnt(m_pOnLostDeactivateCpnt);
	}
	// Sent after the switching, so listeners hear the answer once the components have been told to
	// change.
	m_oDetectedSignal.Call(oCEntityValueUnion(detected));
	m_oNotDetectedSignal.Call(oCEntityValueUnion(!detected));
}

void oCK7EntityCpntHeroDetector::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	// Drawing can be asked for without an entity or settings, and both are needed below.
	if (!IsDebugDrawRequested() || !GetEntity() || !GetSettings())
		return;
	oCK7EntityCpntHeroDetectorSettings const& s = Settings();
	oCVec3 const at = GetEntity()->GetPosition();
	switch (s.m_eTestType)
	{
	case oSEntityCpntHeroDetectorTestEnum::XZAndY:
		// The zone is drawn at the entity's present position, but m_bDetected is the answer of the
		// last update; nothing is tested again here. On an inactive detector it is the last answer
		// before it stopped.
		oCK7GameScene::DebugDrawZoneNearXZandYPosition(renderer, at, s.m_fXZHalfSize, s.m_fYHalfSize, m_bDetected, false);
		break;
	case oSEntityCpntHeroDetectorTestEnum::XZAndMinMaxY:
		oCK7GameScene::DebugDrawZoneNearXZandYPosition(renderer, at, s.m_fXZHalfSize, s.m_fMinY, s.m_fMaxY, m_bDetected, false);
		break;
	default: oCK7GameScene::DebugDrawZoneNearXZPosition(renderer, at, s.m_fXZHalfSize, m_bDetected, false); break;
	}
}
