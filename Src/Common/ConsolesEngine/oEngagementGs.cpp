/*
 * Builds the start screen on entry, animates it each frame and asks for the state's pop on a fresh
 * key press. OnEnter creates the window tree from the configuration and keeps raw pointers to its
 * widgets, so SetConfig has to come first. PostUpdate works on those pointers, and OnExit destroys
 * the tree and clears them. A pointer may be null when the level lacks the widget, which _Show and
 * the lookups accept.
 */
#include "ConsolesEngine/oEngagementGs.h"

#include <cmath>

#include "Input/oInputModule.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Threading/oScheduler.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

bool oCEngagementGsConfig::IsValid() const
{
	// Four zeros are refused, not an empty area: (5, 5, 5, 5) passes.
	return m_pScene && m_pParent && !m_oLevel.IsEmpty() && m_oRect != oCIntRect(0, 0, 0, 0);
}

void oCEngagementGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEngagementGs)

namespace
{
	template <class T>
	T* oFindTyped(oCUIWindow const* root, oCTStr<char> const& id)
	{
		// The cast relies on the search being filtered by T's meta class. A null root gives null,
		// so a missing PC frame needs no test before the search under it.
		return root ? static_cast<T*>(root->FindChildByIdentifierAndTypeRec(id, *oCTRegisterClass<T>::MetaClass())) : nullptr;
	}
} // namespace

oCUIWindow* oCEngagementGs::_Find(oCTStr<char> const& id) const
{
	oCUIWindow* root = m_oHolder.GetWindow();
	return root ? root->FindChildByIdentifierRec(id) : nullptr;
}

void oCEngagementGs::_Show(oCUIWindow* window, bool visible, bool immediate)
{
	if (window)
		window->_SetVisible(visible, immediate);
}

void oCEngagementGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	// Registered even when no screen gets built, which is why OnExit unregisters both without a
	// condition.
	m_oConfig.m_oEngagementSentence.OnGameRegister(oCRscRequest(oCRscRequest::Default));
	m_oConfig.m_oDiscardSentence.OnGameRegister(oCRscRequest(oCRscRequest::Default));
	if (m_oConfig.m_pScene && m_oConfig.m_pParent &&
		m_oHolder.CreateGameUiFromLevel(*m_oConfig.m_pScene, m_oConfig.m_oLevel, *m_oConfig.m_pParent, m_oConfig.m_oRect))
	{
		oCUIWindow* root = m_oHolder.GetWindow();
		// Runs before the lookups and visibility changes below, so these have the last word over
		// what the call sets.
		if (m_oConfig.m_pCreated)
			m_oConfig.m_pCreated(root);
		oCUIWindow* engagement = _Find(c_sEngagementGsEngagementId);
		// Hidden at once, then shown without the immediate flag, so that the frame comes in
		// through its transition.
		_Show(engagement, false, true);
		_Show(engagement, true, false);
		bool const discard = m_oConfig.m_bDiscardVisible;
		m_pDiscardFrame = _Find(c_sEngagementGsDiscardFrameId);
		_Show(m_pDiscardFrame, discard, true);
		m_pDiscardLabel = oFindTyped<oCUILabel>(root, c_sEngagementGsDiscardLabelId);
		if (m_pDiscardLabel)
		{
			// A sentence that names no text keeps the level's own.
			if (!m_oConfig.m_oDiscardSentence.IsEmpty() && m_oConfig.m_oDiscardSentence.IsValid())
				m_pDiscardLabel->SetTitle(m_oConfig.m_oDiscardSentence.GetSentence());
			m_pDiscardLabel->_SetVisible(discard, true);
		}
		for (oCTStr<char> const& console : {oCTStr<char>(c_sEngagementGsXOneId), oCTStr<char>(c_sEngagementGsPs4Id), oCTStr<char>(c_sEngagementGsSwitchId)})
			_Show(oFindTyped<oCUIWindow>(root, console), false, true);
		oCUIWindow* pc = oFindTyped<oCUIWindow>(root, c_sEngagementGsPcId);
		_Show(pc, false, true);
		_Show(pc, true, false);
		// Searched under the PC frame, not the root, so a label with the same identifier in a
		// console frame is not picked.
		m_pStartLabel = oFindTyped<oCUILabel>(pc, c_sEngagementGsStartId);
		m_pChangeProfileFrame = oFindTyped<oCUIWindow>(root, c_sEngagementGsXOneChangeProfileId);
		m_pChangeProfileHelperFrame = oFindTyped<oCUIWindow>(root, c_sEngagementGsXOneChangeProfileHelperId);
		m_pAvatarPicture = oFindTyped<oCUIPicture>(root, c_sEngagementGsXOneAvatarId);
		m_pPseudoLabel = oFindTyped<oCUILabel>(root, c_sEngagementGsXOnePseudoId);
		_Show(m_pChangeProfileFrame, false, true);
		m_pUserNameLabel = oFindTyped<oCUILabel>(root, c_sEngagementGsPs4UserNameId);
	}
	m_fPulsePhase = 0.f;
	// The key that brought the player here must be let go first.
	oCInputModule const* input = oCInputModule::GetSingleton();
	m_bAllKeysReleased = !(input && input->HasAnyKeyPressed(true, false));
	_RefreshUserNameDisplay();
}

void oCEngagementGs::OnExit(oSTime const& time)
{
	// Has to precede DestroyGameUi, while the root window still exists.
	if (oCUIWindow* root = m_oHolder.GetWindow(); root && m_oConfig.m_pDestroying)
		m_oConfig.m_pDestroying(root);
	if (m_oHolder.GetScene())
		m_oHolder.DestroyGameUi();
	_ResetGameUi();
	// _ResetGameUi leaves these two alone, so they are cleared here; no pointer may outlive the
	// destroyed screen.
	m_pDiscardFrame = nullptr;
	m_pDiscardLabel = nullptr;
	m_oConfig.m_oEngagementSentence.OnGameUnregister();
	m_oConfig.m_oDiscardSentence.OnGameUnregister();
	oIGameState::OnExit(time);
}

void oCEngagementGs::_ResetGameUi()
{
	m_pStartLabel = nullptr;
	m_pChangeProfileFrame = nullptr;
	m_pChangeProfileHelperFrame = nullptr;
	m_pAvatarPicture = nullptr;
	m_pPseudoLabel = nullptr;
	m_pUserNameLabel = nullptr;
}

void oCEngagementGs::_RefreshUserNameDisplay()
{
	_Show(m_pChangeProfileFrame, false, true);
	_Show(m_pUserNameLabel, false, true);
}

void oCEngagementGs::PostUpdate(oSTime const& time)
{
	// While the state cannot act, the pulse stands still and key releases are not noted.
	if (!_CanAct())
		return;
	// A pulse of period pi seconds between 0 and 1.
	m_fPulsePhase += 2.f * time.m_fDelta;
	if (m_pStartLabel)
	{
		m_pStartLabel->_SetVisible(true, false);
		// The colour is read back so that only its alpha changes.
		oCColor colour = m_pStartLabel->GetTextColor();
		// Maps the cosine's -1..1 to an alpha of 0..1: phase 0 gives 1, pi/2 gives 0.5 and pi
		// gives 0.
		colour.m_fA = std::cos(m_fPulsePhase) * 0.5f + 0.5f;
		m_pStartLabel->SetTextColor(colour);
	}
	oCInputModule const* input = oCInputModule::GetSingleton();
	// The frame that notes the release cannot validate, so a press counts from the next update on.
	// A key held since the entry takes neither branch, and AskedForPop keeps a held key from
	// asking twice.
	if (!(input && input->HasAnyKeyPressed(true, true)))
		m_bAllKeysReleased = true;
	else if (m_bAllKeysReleased && !AskedForPop())
		_EngagementValidated();
}
