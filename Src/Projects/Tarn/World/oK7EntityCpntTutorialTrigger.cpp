/*
 * Polls a detector in each pre-update and turns the answer into showing or hiding the HUD's
 * tutorial panel. The settings own the texts, the picture and the input names, and request the
 * picture at registration. The component keeps two flags: whether a panel was asked for, and
 * whether it may still be shown. PreUpdate takes the decisions, while _SetVisibleTutoPanel is the
 * one path to the HUD and also puts the panel away on activation and deactivation.
 */
#include "Tarn/World/oK7EntityCpntTutorialTrigger.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/App/oK7GameInput.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntTutorialTriggerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Tuto Triger"));
	meta.SetIcon(oIcons::K7Game);
}
oREGISTER_CLASS(oCK7EntityCpntTutorialTriggerSettings)

oCK7EntityCpntTutorialTriggerSettings::oCK7EntityCpntTutorialTriggerSettings()
{
	m_oDetectorPicker.SetOwner(*this);
	m_oDetectorPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), true);
}

oIMetaClass const* oCK7EntityCpntTutorialTriggerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntTutorialTrigger>::MetaClass();
}

bool oCK7EntityCpntTutorialTriggerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!m_oTitle.Serialize(s, nullptr) || !m_oDescription.Serialize(s, nullptr) || !s.Serialize(m_oDetectorPicker, nullptr))
		return false;
	// Fields are read in the order in which minors added them. Data of minor 1 stops after the
	// picture: both input names and show-once keep their defaults, the latter being true.
	if (minor >= 1 && !oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, m_rPicture, nullptr))
		return false;
	if (minor >= 2 && (!s.Serialize(m_sPrimaryInput, nullptr) || !s.Serialize(m_sSecondaryInput, nullptr)))
		return false;
	return minor < 3 || s.Serialize(m_bShowOnce, nullptr);
}

void oCK7EntityCpntTutorialTriggerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oTitle.OnGameRegister(oCRscRequest::Default);
	m_oDescription.OnGameRegister(oCRscRequest::Default);
	// Requested only when a picture is named and none is held yet, so registering again does not
	// repeat the request.
	if (!m_rPicture.IsEmpty() && !m_rPicture.m_pResource)
	{
		m_rPicture.m_pResource = oCTexture::Request(m_rPicture, oCRscRequest(oCTexture::RqUi));
		if (!m_rPicture.m_pResource)
			oReportError("Tarn", "tutorial picture %s does not load: the panel shows without it", m_rPicture.GetPath().GetPtr());
	}
}

void oCK7EntityCpntTutorialTriggerSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oTitle.OnPostGameRegister();
	m_oDescription.OnPostGameRegister();
}

void oCK7EntityCpntTutorialTriggerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oTitle.OnGameUnregister();
	m_oDescription.OnGameUnregister();
	m_rPicture.Unload();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component -------------------------------------------------------------------------------

void oCK7EntityCpntTutorialTrigger::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntTutorialTrigger)

void oCK7EntityCpntTutorialTrigger::Link()
{
	oIEntityCpnt::Link();
	m_pDetector =
		static_cast<oCEntityCpntGpnDetector*>(Settings().m_oDetectorPicker.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
}

void oCK7EntityCpntTutorialTrigger::Unlink()
{
	m_pDetector = nullptr;
	// Unlinking rearms a trigger that has already been spent; deactivating it does not.
	m_bCanShow = true;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntTutorialTrigger::InternActivate()
{
	ConnectToPreUpdate(c_iPrePriority);
	_SetVisibleTutoPanel(false);
}

void oCK7EntityCpntTutorialTrigger::InternDeactivate()
{
	// This clears m_bPanelVisible but leaves m_bCanShow alone. A show-once trigger deactivated
	// while showing is therefore not spent, and can show again once reactivated.
	_SetVisibleTutoPanel(false);
	DisconnectToPreUpdate(c_iPrePriority);
}

void oCK7EntityCpntTutorialTrigger::_SetVisibleTutoPanel(bool show)
{
	// Set before the HUD is checked, so the flag records the request and not what is on screen.
	// PreUpdate depends on it to notice that the zone has emptied.
	m_bPanelVisible = show;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !scene->IsHudBuilt())
		return;
	oCK7EntityCpntTutorialTriggerSettings const& s = Settings();
	oCK7BasicHud& hud = scene->GrabHud();
	// Only the first input is compared; a trigger naming the hero switch as its second input still
	// shows with two players.
	bool const switchInTwoPlayers =
		scene->Get2PlayersMode() && s.m_sPrimaryInput == oSK7GameInputDef::GetLabel(oCK7EntityCpntTutorialTriggerSettings::c_iSwitchHeroInput);
	if (!show || switchInTwoPlayers)
		hud.HideTutoPanel();
	else
		hud.ShowTutoPanel(s.m_oTitle.GetSentenceIfSet(), s.m_oDescription.GetSentenceIfSet(), s.m_rPicture, s.m_sPrimaryInput, s.m_sSecondaryInput);
}

void oCK7EntityCpntTutorialTrigger::PreUpdate(oSTime const&)
{
	if (!m_pDetector)
		return;
	oCEntityCpntGpnDetector::oTNodes nodes;
	m_pDetector->ComputeDetecteds(nodes, nullptr);
	if (!nodes.IsEmpty())
	{
		// The first node alone decides. If it is null, or its owner is not a live component,
		// neither branch acts and the panel stays as it was.
		oCGlobalPositioningNode const* first = nodes[0];
		oIMetaClass const* owner = first ? first->m_oOwner.GetMetaClass() : nullptr;
		// Repeated on each occupied frame, so a change of the two-player mode reaches the panel
		// while a hero stands in the zone.
		if (owner && first->m_oOwner.GetTarget() && owner->IsKindOf(*oCTRegisterClass<oIEntityCpnt>::MetaClass()) && m_bCanShow)
			_SetVisibleTutoPanel(true);
	}
	else if (m_bPanelVisible)
	{
		_SetVisibleTutoPanel(false);
		// The trigger is spent on leaving, not on showing, which lets the repeated calls above go
		// on for the whole first visit.
		m_bCanShow = !Settings().m_bShowOnce;
	}
}
