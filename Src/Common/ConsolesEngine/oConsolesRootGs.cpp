/*
 * Drives the start of a game as a small state machine: PreUpdate pushes the queued intros and the
 * optional warning, PostUpdate asks for the engagement state, and OnChildPoping decides what the
 * end of a child means. Progress is held in m_eState, while m_bReadyForEngage is a separate flag,
 * so the game can raise it before the intros are over. Ownership of a queued state leaves the root
 * at the moment it is pushed. Pad loss runs beside this flow: the input module's callback puts a
 * message on the stack, and m_pPadMessage keeps a second one from appearing.
 */
#include "ConsolesEngine/oConsolesRootGs.h"

#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "Engine/App/oGameInputDef.h"
#include "Game/Saves/oSavesManager.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Threading/oScheduler.h"

void oCConsolesRootGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCConsolesRootGs)

namespace
{
	// Destruction goes through the object's own metaclass because the concrete class is known only
	// to the game. Null is accepted.
	void oDestroyOwnedState(oIGameState* state)
	{
		if (state)
			state->GetMetaClass()->DestroyObject(state);
	}
} // namespace

oCConsolesRootGs::oCConsolesRootGs() = default;

oCConsolesRootGs::~oCConsolesRootGs()
{
	// Pushed states have already been taken out of the queue and out of m_pWarning, so only those
	// still waiting are destroyed. m_pEngagement and m_pPadMessage are not destroyed here.
	for (unsigned i = 0; i < m_apIntros.GetLength(); ++i)
		oDestroyOwnedState(m_apIntros[i]);
	oDestroyOwnedState(m_pWarning);
}

bool oCConsolesRootGs::SetEngagementGsMetaClass(oIMetaClass const& meta)
{
	oIMetaClass const* engagement = oCTRegisterClass<oCEngagementGs>::MetaClass();
	if (engagement == nullptr || !meta.IsKindOf(*engagement))
	{
		oReportError("Game", "the root state's engagement class must derive from oCEngagementGs: the class is kept as it was");
		return false;
	}
	// Only the address is kept, so the metaclass must outlive its use in _CreateEngagement. While
	// it is null, oCEngagementGs itself is created.
	m_pEngagementClass = &meta;
	return true;
}

void oCConsolesRootGs::SetWarnSaveState(oIGameState* state)
{
	// Setting the same state again must not destroy it, hence the comparison. Passing null drops
	// the waiting warning.
	if (m_pWarning != state)
		oDestroyOwnedState(m_pWarning);
	m_pWarning = state;
}

void oCConsolesRootGs::ConfigureX1ProfileDisconnectedMessage(oCTStr<char> const& title, oCTStr<char> const& message)
{
	m_sProfileTitle = title;
	m_sProfileMessage = message;
}

void oCConsolesRootGs::ConfigurePadDisconnectedMessage(oCTStr<char> const& title, oCTStr<char> const& message)
{
	m_sPadTitle = title;
	m_sPadMessage = message;
}

oCTStr<char> oCConsolesRootGs::GetDefaultGameLanguageKind() const { return oCTStrLiteral<char>("GAM"); }

void oCConsolesRootGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	if (oCInputModule* input = oCInputModule::GetSingleton())
	{
		input->AddPadChangeCb(oCInputModule::oTPadChangeCb(this, &oCConsolesRootGs::_InputPadChanged));
		m_bSubscribed = true;
	}
	if (m_bInitLanguage)
		_InitLanguage();
	// This overwrites the sub-state, so a derived OnEnter must call the base before
	// SetReadyForIntros, or that request is lost.
	m_eState = oSConsolesRootGsState::WaitReadyForIntros;
}

void oCConsolesRootGs::OnExit(oSTime const& time)
{
	// The callback is rebuilt from the same object and method as in OnEnter to identify the one to
	// remove. Left registered, it would keep pointing at this root.
	if (oCInputModule* input = oCInputModule::GetSingleton(); input && m_bSubscribed)
		input->RemovePadChangeCb(oCInputModule::oTPadChangeCb(this, &oCConsolesRootGs::_InputPadChanged));
	m_bSubscribed = false;
	oIGameState::OnExit(time);
}

void oCConsolesRootGs::_InitLanguage()
{
	oCTStr<char> const kind = GetDefaultGameLanguageKind();
	oSLanguage::EType const language = oLocal::GetFallbackLanguage(kind);
	// The unsigned comparison accepts only real language indices; with any other result the
	// current language stays as it is.
	if (unsigned(language) < unsigned(oSLanguage::Count))
		oLocal::ChangeKindCurrentLanguage(kind, language);
}

void oCConsolesRootGs::_UpdatePcInputMode()
{
	oCInputModule const* input = oCInputModule::GetSingleton();
	oCGameInputDefList* list = oCGameInputDefList::GrabSingle();
	if (input == nullptr || list == nullptr)
		return;
	// Keys merely held do not count: the pad takes over as soon as the
	// player stops striking keys.
	list->SetKeyboardAllowed(input->HasAnyKeyboardKeyStruck() || input->HasAnyMouseButtonStruck());
}

void oCConsolesRootGs::PreUpdate(oSTime const& time)
{
	// The saves, the input mode and the pad scan run ahead of the focus tests, so they carry on
	// while a child is active.
	g_oSavesMgr.Update(time);
	_UpdatePcInputMode();
	if (oCInputModule* input = oCInputModule::GetSingleton(); input && !input->HasPad())
	{
		// With a last scan at 10.0, the next comes at 12.0 or later. The time is not updated while
		// a pad is present, so losing one after a long session triggers a scan at once.
		if (time.m_fCurrent - m_fLastPadRefresh >= c_fPadRefreshPeriod)
		{
			input->RefreshPadDriver();
			m_fLastPadRefresh = time.m_fCurrent;
		}
	}
	switch (m_eState)
	{
	case oSConsolesRootGsState::DisplayIntros:
		if (!_CanAct())
			break;
		if (m_apIntros.IsEmpty())
		{
			m_eState = oSConsolesRootGsState::IntrosDone;
			break;
		}
		// The pushed intro takes the focus until it pops.
		while (!m_apIntros.IsEmpty() && _CanAct())
		{
			oIGameState* const intro = m_apIntros[0];
			// Removed before the push, so the queue no longer owns a state that the stack is
			// using. The loop tests _CanAct again: if the root can still act after a push, the
			// next intro follows in the same update.
			m_apIntros.Remove(0);
			PushChildState(*intro);
		}
		break;
	case oSConsolesRootGsState::IntrosDone:
		if (!_CanAct())
			break;
		if (m_pWarning)
		{
			oIGameState* const warning = m_pWarning;
			// Cleared first so that the destructor cannot destroy a pushed state, and so that the
			// next pass through IntrosDone moves on instead of pushing it again.
			m_pWarning = nullptr;
			PushChildState(*warning);
			break;
		}
		m_eState = oSConsolesRootGsState::WaitReadyForEngage;
		OnWaitReadyForEngage(true);
		break;
	default:
		break;
	}
}

oCEngagementGs* oCConsolesRootGs::_CreateEngagement(oCEngagementGsConfig const& config)
{
	oIMetaClass const* meta = m_pEngagementClass ? m_pEngagementClass : oCTRegisterClass<oCEngagementGs>::MetaClass();
	oCEngagementGs* state = meta ? meta->CreateObjectPtrT<oCEngagementGs>() : nullptr;
	if (state == nullptr)
	{
		oReportError("Game", "the engagement state could not be created");
		return nullptr;
	}
	state->SetConfig(config);
	return state;
}

void oCConsolesRootGs::PostUpdate(oSTime const&)
{
	// Both the sub-state and the game's flag are needed, and a pop or push already asked for holds
	// the engagement back.
	if (m_eState != oSConsolesRootGsState::WaitReadyForEngage || !m_bReadyForEngage || !_CanAct() || AskedForPop() ||
		GetPendingChildState())
		return;
	oCEngagementGs* const state = _CreateEngagement(m_oInitialEngagement);
	if (state == nullptr)
		return;
	// Leaving WaitReadyForEngage here keeps the next PostUpdate from creating a second engagement.
	m_eState = oSConsolesRootGsState::Engaging;
	m_pEngagement = state;
	AskPushChildState(*state);
}

void oCConsolesRootGs::OnChildPoping(oSTime const& time)
{
	oIGameState* const child = GetChildState();
	// The pad message sits on top of whatever was active; closing it is not
	// the game's flow going back to the root.
	if (child && child == static_cast<oIGameState*>(m_pPadMessage))
		return;
	// The test on child matters because m_pEngagement is null outside the engagement, and two
	// nulls would otherwise match. The sub-state is changed before the hook, which can then ask
	// for the next child; that child's pop takes the Engaged branch below and ends the root.
	if (child && child == static_cast<oIGameState*>(m_pEngagement))
	{
		m_pEngagement = nullptr;
		m_eState = oSConsolesRootGsState::Engaged;
		m_bReadyForEngage = false;
		OnInitialEngagementOk();
	}
	else if (m_eState == oSConsolesRootGsState::Engaged)
		AskPopThisStateRec();
	oIGameState::OnChildPoping(time);
}

void oCConsolesRootGs::_OnAdditionalEngagementRequired(oSEngagementRequest const& request)
{
	oCGameStateStack* stack = GetStack();
	oIGameState* top = stack ? stack->GetTop() : nullptr;
	if (top == nullptr)
		return;
	oCEngagementGs* const state = _CreateEngagement(m_oAdditionalEngagement);
	if (state == nullptr)
		return;
	// The hook gets the state already configured but not yet pushed, so the game can still adjust
	// it. m_pEngagement is left alone: it tracks the initial engagement only.
	OnAdditionalEngagementRequired(request, *state);
	top->AskPushChildState(*state);
}

void oCConsolesRootGs::_InputPadChanged(oSInputPadChange const& change)
{
	// Only a change from a pad to none counts; a swap from one pad to another shows nothing.
	if (change.m_pOld && !change.m_pNew && !m_pPadMessage)
		PushPadDiscoMessage(change);
}

void oCConsolesRootGs::PushPadDiscoMessage(oSInputPadChange const& change)
{
	oCGameStateStack* stack = GetStack();
	if (stack == nullptr)
		return;
	// Working on copies lets the hook change the texts for this one message while the configured
	// ones stay intact.
	oCTString<char> title = m_sPadTitle;
	oCTString<char> message = m_sPadMessage;
	OnConfigurePadDisconnectedMessage(change, title, message);
	oCModalSystemMessageGs* box = oNew<oCModalSystemMessageGs>();
	box->Initialize(title, message, oSModalSystemMessageMode::OkOnly);
	box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &oCConsolesRootGs::_InputPadFoundMsgGsExit);
	// Remembered before the push: a message that closes while entering
	// still reaches the exit call, which forgets it.
	m_pPadMessage = box;
	// A refused push must forget the box, otherwise _InputPadChanged would ignore every later pad
	// loss.
	if (!stack->Push(*box))
		m_pPadMessage = nullptr;
}

void oCConsolesRootGs::_InputPadFoundMsgGsExit(oCModalSystemMessageGs const&, bool)
{
	// Forgetting the message allows the next pad loss to show one again.
	m_pPadMessage = nullptr;
	if (oCGameInputDefList* list = oCGameInputDefList::GrabSingle())
		list->RecomputeCurrentController();
}
