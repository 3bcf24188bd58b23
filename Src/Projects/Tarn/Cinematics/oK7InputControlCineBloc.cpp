#include "Tarn/Cinematics/oK7InputControlCineBloc.h"

#include <cstdio>

#include "Basis/oGameReport.h"
#include "Cinematic/oCinematic.h"
#include "Cinematic/oCinematicPlayer.h"
#include "Engine/App/oGame.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/Cinematics/oK7CinematicCharacter.h"
#include "Tarn/Cinematics/oK7DialogLineCineBloc.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIWindow.h"

namespace
{
	// The entered blocks of every scene: an exit leaves the HUD hidden while
	// another block of its scene still runs. A handful at most.
	oCTVector<oCK7InputControlCineBloc const*>& oK7EnteredBlocs()
	{
		static oCTVector<oCK7InputControlCineBloc const*> s_apEntered;
		return s_apEntered;
	}

	oIK7CinematicCharacter* oK7CharacterOf(oCK7EntityCpntHeroController& controller)
	{
		return dynamic_cast<oIK7CinematicCharacter*>(&controller);
	}

	void oK7Report(oCGameReport* report, oIGameAtom const* atom, char const* text)
	{
		if (report)
			report->AddEntry(oSGameReportLevel::Error, oCTStr<char>(text), 0, atom);
	}
} // namespace

void oCK7InputControlCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn input and control");
	meta.SetHelp("Takes the heroes' inputs, hides the HUD and lets the players skip the cinematic while the playhead is inside.");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon("Editor/Icon/16-pad.png");
}
oREGISTER_CLASS(oCK7InputControlCineBloc)

oCK7InputControlCineBloc::oCK7InputControlCineBloc()
	: oIDurationCineBloc(1.f), m_oSkipKey(oCTStrLiteral<char>("Cinematic Skip"), oCInputKeyAction::GamePlayCategory)
{
	m_aAdditionalCinematicCharacters.Initialize(*this, *oCTRegisterClass<oCEntitySpawnerGo>::MetaClass());
	m_oSkipKey.SetFlags(c_uSkipGroupFlags);
}

oCK7InputControlCineBloc::oCK7InputControlCineBloc(oCK7InputControlCineBloc const& other)
	: oIDurationCineBloc(other), m_bDeactivateHeroInputs(other.m_bDeactivateHeroInputs), m_bHideHud(other.m_bHideHud),
	  m_bSkippable(other.m_bSkippable), m_bPipkinStayStill(other.m_bPipkinStayStill), m_bHeroesInvulnerable(other.m_bHeroesInvulnerable),
	  m_bDeactivateAggroTarget(other.m_bDeactivateAggroTarget), m_bPreventHeroesSlip(other.m_bPreventHeroesSlip),
	  m_bStayInCinematicState(other.m_bStayInCinematicState), m_bQuitCinematicStateOnExit(other.m_bQuitCinematicStateOnExit),
	  m_bShowQuestPanelOnExit(other.m_bShowQuestPanelOnExit), m_bTeleportCameraOnSkip(other.m_bTeleportCameraOnSkip),
	  m_oSkipKey(other.m_oSkipKey), m_bSkipping(other.m_bSkipping), m_fHeld(other.m_fHeld)
{
	m_aAdditionalCinematicCharacters.Initialize(*this, *oCTRegisterClass<oCEntitySpawnerGo>::MetaClass());
	for (unsigned i = 0; i < other.m_aAdditionalCinematicCharacters.GetLength(); ++i)
		m_aAdditionalCinematicCharacters.AddTargetName(other.m_aAdditionalCinematicCharacters[i].GetTargetName());
}

oCK7InputControlCineBloc::~oCK7InputControlCineBloc()
{
	if (IsEntered())
		_Undo();
	m_oSkipKey.RemoveFromModule();
}

bool oCK7InputControlCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s) || !s.Serialize(m_bDeactivateHeroInputs, nullptr))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return (minor < 1 || s.Serialize(m_bHideHud, nullptr)) && (minor < 2 || s.Serialize(m_bSkippable, nullptr)) &&
		   (minor < 3 || (s.Serialize(m_bPipkinStayStill, nullptr) && s.Serialize(m_bHeroesInvulnerable, nullptr) &&
							 s.Serialize(m_bDeactivateAggroTarget, nullptr) && s.Serialize(m_bPreventHeroesSlip, nullptr))) &&
		   (minor < 4 || (s.Serialize(m_bStayInCinematicState, nullptr) && s.Serialize(m_bQuitCinematicStateOnExit, nullptr))) &&
		   (minor < 5 || s.Serialize(static_cast<oISerializable&>(m_aAdditionalCinematicCharacters), nullptr)) &&
		   (minor < 6 || s.Serialize(m_bShowQuestPanelOnExit, nullptr)) && (minor < 7 || s.Serialize(m_bTeleportCameraOnSkip, nullptr));
}

// --- where it acts ------------------------------------------------------------------------------

// The scene entered, while entered: an undo from the destructor must not
// depend on the cinematic that is going away.
oCK7GameScene* oCK7InputControlCineBloc::_GetScene() const
{
	return m_pEnteredScene ? m_pEnteredScene : dynamic_cast<oCK7GameScene*>(GetCinematicScene());
}

oCK7BasicHud* oCK7InputControlCineBloc::_GetHud() const
{
	oCK7GameScene* scene = _GetScene();
	return scene && scene->GrabHud().IsCreated() ? &scene->GrabHud() : nullptr;
}

oCK7PlayGs* oCK7InputControlCineBloc::_GetPlayState() const
{
	oCK7GameScene* scene = _GetScene();
	oIGame* game = scene ? scene->GetGame() : nullptr;
	return game ? static_cast<oCK7PlayGs*>(game->GetStateStack().FindTopMost(*oCTRegisterClass<oCK7PlayGs>::MetaClass())) : nullptr;
}

void oCK7InputControlCineBloc::_SetInGameLayerVisible(bool visible) const
{
	oCK7GameScene* scene = _GetScene();
	oCK7Game const* game = scene ? dynamic_cast<oCK7Game const*>(scene->GetGame()) : nullptr;
	if (oCUIWindow* layer = game ? game->GetUiLayer(oSK7GameUiLayer::InGame) : nullptr)
		layer->_SetVisible(visible, true);
}

bool oCK7InputControlCineBloc::_AnotherEnteredInScene(bool hidingHud) const
{
	for (oCK7InputControlCineBloc const* bloc : oK7EnteredBlocs())
		if (bloc != this && bloc->m_pEnteredScene == m_pEnteredScene && (!hidingHud || bloc->m_bHideHud))
			return true;
	return false;
}

// --- the span -----------------------------------------------------------------------------------

void oCK7InputControlCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	oCK7GameScene* scene = _GetScene();
	if (scene == nullptr)
		return;
	m_pEnteredScene = scene;
	oK7EnteredBlocs().AddCopy(this);
	scene->SetIsInCinematic(true);
	if (scene->GetOptions().m_uMode >= 2)
		return;
	m_bEnteredCharacters = true;
	for (oSK7HeroSlot* hero : {&scene->GrabBrannic(), &scene->GrabGorvald()})
		if (hero->m_pController)
			_ConfigureWhatIsNeededOnHeroOnEnterBloc(*hero->m_pController);
	_ConfigureWhatIsNeededOnPipkinOnEnterBloc(*scene);
	_ConfigureWhatIsNeededOnAdditionalCineCharactersOnEnterBloc();
	if (oCK7BasicHud* hud = _GetHud(); hud && m_bHideHud)
		hud->SetRootVisible(false, false);
	_SetInGameLayerVisible(false);
	if (oCK7PlayGs* play = _GetPlayState())
	{
		play->m_bInputControlCinematic = true;
		play->RegisterCurrentInputControlCineBloc(this);
		if (m_bDeactivateHeroInputs)
		{
			play->HoldGameplayInputs(true);
			m_bGameplayHeld = true;
		}
	}
	m_oSkipKey.SetKeys(oSInputKey::FirstPadButton0, oSInputKey::Return, oSInputKey::None);
	m_oSkipKey.m_oStrokeCallback = oCInputKeyAction::oTCallback(this, &oCK7InputControlCineBloc::_SkipStroke);
	m_oSkipKey.m_oReleaseCallback = oCInputKeyAction::oTCallback(this, &oCK7InputControlCineBloc::_SkipReleased);
	m_oSkipKey.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
}

void oCK7InputControlCineBloc::Exiting(oSTime const& time)
{
	_Undo();
	oIDurationCineBloc::Exiting(time);
}

void oCK7InputControlCineBloc::_Undo()
{
	oCK7GameScene* scene = m_pEnteredScene;
	if (scene == nullptr)
		return;
	scene->SetIsInCinematic(false);
	if (m_bEnteredCharacters)
	{
		for (oSK7HeroSlot* hero : {&scene->GrabBrannic(), &scene->GrabGorvald()})
			if (hero->m_pController)
				_ConfigureWhatIsNeededOnHeroOnExitBloc(*hero->m_pController);
		_ConfigureWhatIsNeededOnPipkinOnExitBloc(*scene);
		_ConfigureWhatIsNeededOnAdditionalCineCharactersOnExitBloc();
		// The HUD and the layer come back only with the scene's last block.
		oCK7BasicHud* hud = _GetHud();
		if (hud && m_bHideHud && !_AnotherEnteredInScene(true))
		{
			hud->SetRootVisible(true, false);
			if (m_bShowQuestPanelOnExit)
				hud->ShowQuestPanel();
		}
		bool const last = !_AnotherEnteredInScene(false);
		if (last)
			_SetInGameLayerVisible(true);
		if (oCK7PlayGs* play = _GetPlayState())
		{
			if (last)
				play->m_bInputControlCinematic = false;
			play->UnRegisterCurrentInputControlCineBloc(this);
			if (m_bGameplayHeld)
				play->HoldGameplayInputs(false);
		}
		m_oSkipKey.RemoveFromModule();
		m_oSkipKey.m_oStrokeCallback.Clear();
		m_oSkipKey.m_oReleaseCallback.Clear();
		m_oSkipKey.SetKeys(oSInputKey::None, oSInputKey::None, oSInputKey::None);
		_SkipStop();
	}
	m_bGameplayHeld = false;
	m_bEnteredCharacters = false;
	oK7EnteredBlocs().FindAndRemove(this);
	m_pEnteredScene = nullptr;
}

void oCK7InputControlCineBloc::Update(oSTime const& time)
{
	oIDurationCineBloc::Update(time);
	oCK7GameScene* scene = _GetScene();
	if (scene && scene->GetOptions().m_uMode < 2 && m_bSkipping)
		_SkipUpdate(scene->GetTime().m_fDelta);
	_CrappyFixHUDandCanPauseDuringUpdateIfNecessary();
}

void oCK7InputControlCineBloc::_CrappyFixHUDandCanPauseDuringUpdateIfNecessary()
{
	// Something else may have shown them meanwhile (a menu, a respawn).
	if (oCK7BasicHud* hud = _GetHud(); hud && m_bHideHud && hud->IsRootVisible())
		hud->SetRootVisible(false, false);
	_SetInGameLayerVisible(false);
	if (oCK7PlayGs* play = _GetPlayState())
		play->m_bInputControlCinematic = true;
}

// --- the characters -----------------------------------------------------------------------------

void oCK7InputControlCineBloc::_ConfigureWhatIsNeededOnHeroOnEnterBloc(oCK7EntityCpntHeroController& controller)
{
	if (m_bDeactivateHeroInputs)
		controller.DeactivateInputs();
	if (m_bHeroesInvulnerable)
		--controller.m_iHitPermission;
	if (m_bDeactivateAggroTarget)
		controller.DeactivateAggroTarget();
	if (m_bPreventHeroesSlip)
		--controller.m_iSlipPermission;
	if (oIK7CinematicCharacter* character = oK7CharacterOf(controller))
		character->m_bCinematicState = m_bStayInCinematicState;
}

void oCK7InputControlCineBloc::_ConfigureWhatIsNeededOnHeroOnExitBloc(oCK7EntityCpntHeroController& controller)
{
	if (m_bDeactivateHeroInputs)
		controller.ActivateInputs();
	if (m_bHeroesInvulnerable)
		++controller.m_iHitPermission;
	if (m_bDeactivateAggroTarget)
		controller.ActivateAggroTarget();
	if (m_bPreventHeroesSlip)
		++controller.m_iSlipPermission;
	if (oIK7CinematicCharacter* character = oK7CharacterOf(controller); character && m_bQuitCinematicStateOnExit)
		character->ForceStopCurrentCinematicStateAndQuitToStandardState();
}

// The dog's controller carries no cinematic character yet: only its stillness.
void oCK7InputControlCineBloc::_ConfigureWhatIsNeededOnPipkinOnEnterBloc(oCK7GameScene& scene)
{
	oCK7EntityCpntPipkinController* dog = scene.GetPipkinController();
	if (dog && m_bPipkinStayStill)
		dog->SetStayStill(true);
	if (oIK7CinematicCharacter* character = dynamic_cast<oIK7CinematicCharacter*>(dog))
		character->m_bCinematicState = m_bStayInCinematicState;
}

void oCK7InputControlCineBloc::_ConfigureWhatIsNeededOnPipkinOnExitBloc(oCK7GameScene& scene)
{
	oCK7EntityCpntPipkinController* dog = scene.GetPipkinController();
	if (dog && m_bPipkinStayStill)
		dog->SetStayStill(false);
	if (oIK7CinematicCharacter* character = dynamic_cast<oIK7CinematicCharacter*>(dog); character && m_bQuitCinematicStateOnExit)
		character->ForceStopCurrentCinematicStateAndQuitToStandardState();
}

void oCK7InputControlCineBloc::_ConfigureWhatIsNeededOnAdditionalCineCharactersOnEnterBloc()
{
	for (unsigned i = 0; i < m_aAdditionalCinematicCharacters.GetLength(); ++i)
		if (oIK7CinematicCharacter* character = _TryGrabAdditionalCinematicCharacterFromGoPtrList(i, nullptr, nullptr))
			character->m_bCinematicState = m_bStayInCinematicState;
}

void oCK7InputControlCineBloc::_ConfigureWhatIsNeededOnAdditionalCineCharactersOnExitBloc()
{
	if (!m_bQuitCinematicStateOnExit)
		return;
	for (unsigned i = 0; i < m_aAdditionalCinematicCharacters.GetLength(); ++i)
		if (oIK7CinematicCharacter* character = _TryGrabAdditionalCinematicCharacterFromGoPtrList(i, nullptr, nullptr))
			character->ForceStopCurrentCinematicStateAndQuitToStandardState();
}

oIK7CinematicCharacter* oCK7InputControlCineBloc::_TryGrabAdditionalCinematicCharacterFromGoPtrList(
	unsigned index, oCGameReport* report, oIGameAtom const* atom) const
{
	oCGoPtrList const& list = m_aAdditionalCinematicCharacters;
	if (!list.IsResolved() || index >= list.GetLength())
		return nullptr;
	oCTString<char> shortName;
	BuildShortName(shortName);
	char text[512];
	oCGameObject* object = list[index].GetResolved();
	if (object == nullptr)
	{
		std::snprintf(text, sizeof(text), "oCK7InputControlCineBloc %s : the additionnal cinematic characters #%u is unresolved (it should be resolved).",
			shortName.GetPtr(), index);
		oK7Report(report, atom, text);
		return nullptr;
	}
	oCTString<char> const& name = object->GetGoName();
	if (!object->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCEntitySpawnerGo>::MetaClass()))
	{
		std::snprintf(text, sizeof(text),
			"oCK7InputControlCineBloc %s : the additionnal cinematic characters #%u '%s' is of type %s, but it should be of type oCEntitySpawnerGo.",
			shortName.GetPtr(), index, name.GetPtr(), object->GetMetaClass()->GetName().GetPtr());
		oK7Report(report, atom, text);
		return nullptr;
	}
	auto* spawner = static_cast<oCEntitySpawnerGo*>(object);
	oCTString<char> why;
	oIK7CinematicCharacter* character = oIK7CinematicCharacter::GrabCinematicCharacterFromEntitySpawnerGo(spawner, nullptr, &why);
	if (character == nullptr)
	{
		std::snprintf(text, sizeof(text), "oCK7InputControlCineBloc %s : the additionnal cinematic characters #%u '%s' should be an oIK7CinematicCharacter (%s).",
			shortName.GetPtr(), index, name.GetPtr(), why.GetPtr());
		oK7Report(report, atom, text);
		return nullptr;
	}
	for (oIEntityCpntSettings const* entry : spawner->GetEntitySettings().GetAllEntityCpntSettings())
	{
		oIMetaClass const* cls = entry ? entry->GetMetaClass() : nullptr;
		if (cls && (cls->IsKindOf(*oCTRegisterClass<oCK7EntityCpntHeroControllerSettings>::MetaClass()) ||
					   cls->IsKindOf(*oCTRegisterClass<oCK7EntityCpntPipkinControllerSettings>::MetaClass())))
		{
			std::snprintf(text, sizeof(text),
				"oCK7InputControlCineBloc %s : the additionnal cinematic characters #%u '%s' should not be Brannic, Gorvald or Pipkin.", shortName.GetPtr(),
				index, name.GetPtr());
			oK7Report(report, atom, text);
			return nullptr;
		}
	}
	return character;
}

bool oCK7InputControlCineBloc::_GameCheckAdditionalCinematicCharacterFromGoPtrList(
	oSGameCheck::EType, oCGameReport* report, oIGameAtom const* atom) const
{
	bool all = true;
	for (unsigned i = 0; i < m_aAdditionalCinematicCharacters.GetLength(); ++i)
		all = _TryGrabAdditionalCinematicCharacterFromGoPtrList(i, report, atom) != nullptr && all;
	return all;
}

void oCK7InputControlCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	_GameCheckAdditionalCinematicCharacterFromGoPtrList(type, &report, atom);
}

void oCK7InputControlCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_aAdditionalCinematicCharacters.ResolveAllGo();
}

void oCK7InputControlCineBloc::OnPostGameRegister() { m_aAdditionalCinematicCharacters.SceneChange(); }

void oCK7InputControlCineBloc::UnloadData()
{
	// Unloaded while entered: its entry undone, nothing left shifted.
	if (IsEntered())
		Exiting(oSTime());
	m_aAdditionalCinematicCharacters.UnresolveAllGo();
	oIDurationCineBloc::UnloadData();
}

// --- the skip -----------------------------------------------------------------------------------

void oCK7InputControlCineBloc::SkipKinematic()
{
	if (!m_bSkippable)
		return;
	if (oCCinematic* cinematic = GetCinematic())
		cinematic->GrabPlayer().FastForwardToTimeAsap(cinematic->GetDuration());
	_SkipStop();
}

void oCK7InputControlCineBloc::_SkipStroke(oCInputKeyAction&)
{
	if (m_bSkippable)
		_SkipStart();
}

void oCK7InputControlCineBloc::_SkipReleased(oCInputKeyAction&)
{
	if (m_bSkippable)
		_SkipStop();
}

void oCK7InputControlCineBloc::_SkipStart()
{
	oCCinematic* cinematic = GetCinematic();
	if (cinematic == nullptr)
		return;
	float const t = cinematic->GrabPlayer().GetTime();
	for (oICineBloc* bloc : cinematic->GetBlocs())
	{
		if (bloc->GetClassId() != oCK7DialogLineCineBloc::c_uClassId)
			continue;
		auto const* line = static_cast<oCK7DialogLineCineBloc const*>(bloc);
		float const s = line->GetStartTime(), d = line->GetDuration();
		if (s <= t && t <= s + d && line->_GetFinalIsBubbleSkippable())
		{
			if (t >= s + c_fBubbleSkipDelay)
				cinematic->GrabPlayer().FastForwardToTimeAsap(s + d);
			return;
		}
	}
	m_bSkipping = true;
	m_fHeld = 0.f;
	if (oCK7BasicHud* hud = _GetHud())
	{
		hud->SetVisibleSkipFrame(true);
		hud->UpdateSkipProgress(0.f);
	}
}

void oCK7InputControlCineBloc::_SkipUpdate(float delta)
{
	m_fHeld += delta;
	if (m_fHeld >= c_fHoldToSkip)
	{
		if (oCCinematic* cinematic = GetCinematic())
			cinematic->GrabPlayer().FastForwardToTimeAsap(cinematic->GetDuration());
		_SkipStop();
	}
	if (oCK7BasicHud* hud = _GetHud())
		hud->UpdateSkipProgress(m_fHeld / c_fHoldToSkip);
}

void oCK7InputControlCineBloc::_SkipStop()
{
	m_bSkipping = false;
	m_fHeld = 0.f;
	if (oCK7BasicHud* hud = _GetHud())
		hud->SetVisibleSkipFrame(false);
}

void oCK7InputControlCineBloc::OnSkip()
{
	oCK7GameScene* scene = _GetScene();
	if (scene && scene->IsStarted() && m_bTeleportCameraOnSkip)
		scene->SetTeleportCameraFlag(true);
}
