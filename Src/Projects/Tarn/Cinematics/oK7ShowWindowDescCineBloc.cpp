/*
 * Builds a UI screen when the block's data loads, fills and reveals its elements on entry, sets
 * its alpha at each update, hides the elements on exit and destroys the screen on unload.
 * m_pScreen ties these steps together: while it is null the block still runs its base part but
 * shows nothing. Elements are looked up by identifier at each use instead of being cached, so a
 * description that lacks one loses only that element.
 */
#include "Tarn/Cinematics/oK7ShowWindowDescCineBloc.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Ui/oUILabel.h"

namespace
{
	oCResourceRef DefaultUiDesc()
	{
		return oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/CinematicUiDesc.level.ot"),
			oCTRegisterClass<oCGameStream>::MetaClass());
	}

	// The first label at or under the window.
	oCUILabel* FirstLabel(oCUIWindow& window)
	{
		// The window itself is tested before its children, so a panel that is a label is its own
		// first label. The search then goes depth first, in child order.
		if (oCUILabel* label = dynamic_cast<oCUILabel*>(&window))
			return label;
		for (oCUIWindow* child : window.GetChildren())
			if (oCUILabel* label = FirstLabel(*child))
				return label;
		return nullptr;
	}
} // namespace

void oCK7ShowWindowDescCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Show Window Desc Bloc");
	// The minor here must stay equal to the one Serialize assumes when saving, or saved data is
	// read back with the wrong set of fields.
	meta.SetVersion(oCVersion(1, 2));
}
oREGISTER_CLASS(oCK7ShowWindowDescCineBloc)

oCK7ShowWindowDescCineBloc::oCK7ShowWindowDescCineBloc() : oIDurationCineBloc(1.f), m_rUiDesc(DefaultUiDesc()) {}

// Every stored member; the copy makes its own screen when its data loads.
oCK7ShowWindowDescCineBloc::oCK7ShowWindowDescCineBloc(oCK7ShowWindowDescCineBloc const& other)
	: oIDurationCineBloc(other), m_fFadeInDuration(other.m_fFadeInDuration), m_fFadeOutDuration(other.m_fFadeOutDuration),
	  m_oTopBarText(other.m_oTopBarText), m_oBottomBarText(other.m_oBottomBarText), m_bShowLogos(other.m_bShowLogos),
	  m_bShowTopBar(other.m_bShowTopBar), m_bShowBottomBar(other.m_bShowBottomBar), m_rUiDesc(other.m_rUiDesc),
	  m_bShowQuestFinished(other.m_bShowQuestFinished), m_oQuestFinishedText(other.m_oQuestFinishedText)
{}

oCK7ShowWindowDescCineBloc::~oCK7ShowWindowDescCineBloc() { _DestroyScreen(); }

bool oCK7ShowWindowDescCineBloc::Serialize(oISerializer& s)
{
	// The order of the calls is the stored layout. A new field goes at the end behind a new minor,
	// never in between.
	if (!oIDurationCineBloc::Serialize(s) || !s.Serialize(m_fFadeInDuration, nullptr) || !s.Serialize(m_fFadeOutDuration, nullptr) ||
		!m_oTopBarText.Serialize(s) || !m_oBottomBarText.Serialize(s) || !s.Serialize(m_bShowLogos, nullptr) ||
		!s.Serialize(m_bShowTopBar, nullptr) || !s.Serialize(m_bShowBottomBar, nullptr))
		return false;
	// Older data stops early and leaves the remaining members as constructed. Minor 0 keeps the
	// default description, and minor 1 reads a description but leaves the quest-finished panel
	// off.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !m_rUiDesc.Serialize(s, nullptr))
		return false;
	return minor < 2 || (s.Serialize(m_bShowQuestFinished, nullptr) && m_oQuestFinishedText.Serialize(s));
}

void oCK7ShowWindowDescCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	// Pairs each flag with its sentence so that one loop applies the same rule to all three.
	struct
	{
		bool m_bOn;
		oCLocalSentence const* m_pSentence;
	} const checks[] = {
		{m_bShowTopBar, &m_oTopBarText},
		{m_bShowBottomBar, &m_oBottomBarText},
		{m_bShowQuestFinished, &m_oQuestFinishedText},
	};
	for (auto const& check : checks)
	{
		if (!check.m_bOn)
			continue;
		// The sentence's own check passes an unset sentence; a shown element
		// without one would show nothing of its own.
		oCTString<char> message;
		if (check.m_pSentence->IsEmpty())
			report.AddEntry(oSGameReportLevel::Error, oCTStrLiteral<char>("Sentence of a shown cinematic screen element is not set"), 0, atom);
		else if (!check.m_pSentence->GameCheck(message))
			report.AddEntry(oSGameReportLevel::Error, message, 0, atom);
	}
}

oCUIWindow* oCK7ShowWindowDescCineBloc::_Find(char const* identifier) const
{
	// Without a screen the answer is the same as for a missing element, so callers have one null
	// case to handle.
	return m_pScreen ? m_pScreen->FindChildByIdentifierRec(oCTStr<char>(identifier)) : nullptr;
}

void oCK7ShowWindowDescCineBloc::_HideElements()
{
	// Hides the elements and not the screen window, so Entering has to show again each one it
	// wants.
	for (char const* id : {c_szLogos, c_szTopBar, c_szBottomBar, c_szQuestFinished})
		if (oCUIWindow* element = _Find(id))
			element->HideRightNow();
}

void oCK7ShowWindowDescCineBloc::_DestroyScreen()
{
	// The pointer is cleared after the deletion, so a second call, such as the destructor's after
	// UnloadData, does nothing.
	if (m_pScreen)
		m_pScreen->DestroyAndDelete();
	m_pScreen = nullptr;
}

void oCK7ShowWindowDescCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	oCRscRequest const request;
	// The sentences are registered before any early return below, so UnloadData can unregister
	// them whether or not a screen was made.
	m_oTopBarText.OnGameRegister(request);
	m_oBottomBarText.OnGameRegister(request);
	m_oQuestFinishedText.OnGameRegister(request);
	oCGameScene const* scene = dynamic_cast<oCGameScene const*>(GetCinematicScene());
	oCK7Game const* game = scene ? dynamic_cast<oCK7Game const*>(scene->GetGame()) : nullptr;
	// Without the game's scene there is no "Hud" layer to show the screen in.
	oCUIWindow* hud = game ? game->GetUiLayer(oSK7GameUiLayer::Hud) : nullptr;
	if (hud == nullptr)
		return;
	m_pScreen = oNew<oC2dWindowDescWindow>();
	hud->AddChild(*m_pScreen);
	m_pScreen->FitToParent(true, 0);
	// The screen is already a child of the layer here, so a failed build must take it out again.
	// The null pointer left behind makes the later steps skip it.
	if (!m_pScreen->LoadAndBuildFromLevel(m_rUiDesc, oCTStr<char>()))
	{
		oCTString<char> name;
		m_rUiDesc.Format(name);
		oReportError("Cinematic", "the cinematic screen %s does not build: the block shows nothing", name.GetPtr());
		_DestroyScreen();
		return;
	}
	// Missing elements are reported at load because the later lookups skip them silently.
	for (char const* id : {c_szLogos, c_szTopBar, c_szBottomBar, c_szQuestFinished})
		if (_Find(id) == nullptr)
			oReportError("Cinematic", "the cinematic screen has no window %s: it is left out", id);
	_HideElements();
}

void oCK7ShowWindowDescCineBloc::UnloadData()
{
	// Undoes LoadData: the screen goes first, then the sentences that fed its labels, and the base
	// last.
	_DestroyScreen();
	m_oTopBarText.OnGameUnregister();
	m_oBottomBarText.OnGameUnregister();
	m_oQuestFinishedText.OnGameUnregister();
	oIDurationCineBloc::UnloadData();
}

void oCK7ShowWindowDescCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	if (m_pScreen == nullptr)
		return;
	if (oCUIWindow* logos = _Find(c_szLogos))
	{
		// The flag is applied both ways, so logos that are switched off are hidden here too.
		logos->_SetVisible(m_bShowLogos, true);
		if (m_bShowLogos)
			oK7CheckLocalizedUiElement(*logos, oCTStr<char>(c_szLogo));
	}
	struct
	{
		char const* m_szBar;
		char const* m_szLabel;
		bool m_bShow;
		oCLocalSentence const* m_pText;
	} const bars[] = {
		{c_szTopBar, c_szTopBarLabel, m_bShowTopBar, &m_oTopBarText},
		{c_szBottomBar, c_szBottomBarLabel, m_bShowBottomBar, &m_oBottomBarText},
	};
	for (auto const& bar : bars)
	{
		oCUIWindow* window = _Find(bar.m_szBar);
		if (window == nullptr)
			continue;
		window->_SetVisible(bar.m_bShow, true);
		if (!bar.m_bShow)
			continue;
		// The lookup asks for the label type as well as the identifier, so only a real label
		// receives the title. A bar without one is still shown.
		oCUIWindow* label = window->FindChildByIdentifierAndTypeRec(oCTStr<char>(bar.m_szLabel), *oCTRegisterClass<oCUILabel>::MetaClass());
		if (label)
			label->SetTitle(bar.m_pText->GetSentence());
	}
	if (oCUIWindow* quest = _Find(c_szQuestFinished))
	{
		// Hidden first in either case: the panel stays hidden when its flag is off, and a repeated
		// entry starts from the hidden state.
		quest->HideRightNow();
		if (m_bShowQuestFinished)
		{
			// The description's own text stands when no sentence is set.
			if (!m_oQuestFinishedText.GetId().IsEmpty())
				if (oCUILabel* label = FirstLabel(*quest))
					label->SetTitle(m_oQuestFinishedText.GetSentence());
			quest->_SetVisible(true, false);
		}
	}
}

float oCK7ShowWindowDescCineBloc::ComputeOpacity(float t) const
{
	// Uses the same two fade lengths as GetUiPoints, so a change to the fades belongs in both.
	return ComputeFadeInOutWeight(t, GetDuration(), m_fFadeInDuration, m_fFadeOutDuration);
}

void oCK7ShowWindowDescCineBloc::Update(oSTime const& time)
{
	oIDurationCineBloc::Update(time);
	// One alpha on the whole screen fades all the elements together. The current time is taken as
	// block time.
	if (m_pScreen)
		m_pScreen->SetAlphaWhenVisible(ComputeOpacity(time.m_fCurrent));
}

void oCK7ShowWindowDescCineBloc::Exiting(oSTime const& time)
{
	oIDurationCineBloc::Exiting(time);
	// The screen itself stays alive, so the block can be entered again without a rebuild.
	_HideElements();
}
