#pragma once
// oCConsolesRootGs: the base of the game's root state, the bottom of the
// state stack for the whole run. It runs the start of the game every game
// of the engine shares: the queued intro states one after the other, an
// optional warning state, then the engagement screen, and afterwards
// whatever the game pushes; the first child that pops after the engagement
// ends the root and with it the run. While it lives it steps the saves
// manager, lets the keyboard drive the game's input prompts in frames where
// a key or button goes down, re-scans for pads while none is present, and
// shows a message over everything when the pad goes away.
//
//     class oCMyRootGs : public oCConsolesRootGs
//     {
//         void OnEnter(oSTime const& time) override
//         {
//             oCConsolesRootGs::OnEnter(time);
//             GrabIntroStates().AddCopy(logo);    // owned by the queue until pushed
//             SetInitialEngagementConfig(config);
//             SetReadyForIntros();
//             SetReadyForEngage();                // may come early: it waits
//         }
//         void OnInitialEngagementOk() override { AskPushChildState(*menu); }
//     };
//
// Sub-states: NotEntered -> WaitReadyForIntros -> DisplayIntros ->
// IntrosDone -> WaitReadyForEngage -> Engaging -> Engaged. A sub-state
// advances only while the root can act (it holds the focus), so each intro
// is pushed after the previous one popped. The pad message is pushed on top
// of the stack, not as the root's child: its pop never counts as the child
// that ends the root. Main thread only.

#include "ConsolesEngine/oEngagementGs.h"
#include "Engine/App/oGameState.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"

class oCModalSystemMessageGs;
struct oSInputPadChange;

struct oSConsolesRootGsState
{
	enum EType : uint32_t
	{
		WaitReadyForIntros = 0,
		DisplayIntros = 1,
		IntrosDone = 2,
		WaitReadyForEngage = 3,
		Engaging = 4,
		Engaged = 5,
		NotEntered = 6,
	};
};

class oCConsolesRootGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCConsolesRootGs, oIGameState, 0x0F4D95E2)
	oREFLECTED_ABSTRACT
public:
	// Game time between two pad-driver refreshes while no pad is present.
	static constexpr float c_fPadRefreshPeriod = 2.f;

	oCConsolesRootGs();
	// Intro and warning states never pushed are destroyed with the root.
	~oCConsolesRootGs() override;

	// --- configuration by the game ------------------------------------------------------
	void SetInitialEngagementConfig(oCEngagementGsConfig const& config) { m_oInitialEngagement = config; }
	void SetAdditionalEngagementConfig(oCEngagementGsConfig const& config) { m_oAdditionalEngagement = config; }
	// A class that is not kind of oCEngagementGs is refused with an error.
	bool SetEngagementGsMetaClass(oIMetaClass const& meta);
	// In display order; owned by the queue until pushed.
	oCTVector<oIGameState*>& GrabIntroStates() { return m_apIntros; }
	bool HasDisplayedAllIntroStates() const { return m_apIntros.IsEmpty(); }
	// Pushed once after the intros; owned until then (a replaced one is destroyed).
	void SetWarnSaveState(oIGameState* state);
	void ConfigureX1ProfileDisconnectedMessage(oCTStr<char> const& title, oCTStr<char> const& message);
	void ConfigurePadDisconnectedMessage(oCTStr<char> const& title, oCTStr<char> const& message);
	void SetInitLanguage(bool init) { m_bInitLanguage = init; }
	// From any sub-state.
	void SetReadyForIntros() { m_eState = oSConsolesRootGsState::DisplayIntros; }
	// Takes effect once WaitReadyForEngage is reached.
	void SetReadyForEngage() { m_bReadyForEngage = true; }

	oSConsolesRootGsState::EType GetRootState() const { return m_eState; }
	bool IsReadyForEngage() const { return m_bReadyForEngage; }
	oCEngagementGs* GetEngagementState() const { return m_pEngagement; }
	oCModalSystemMessageGs* GetPadDiscoMessage() const { return m_pPadMessage; }
	oCTStr<char> GetPadDiscoTitle() const { return m_sPadTitle; }
	oCTStr<char> GetPadDiscoMessageText() const { return m_sPadMessage; }
	oCTStr<char> GetProfileDiscoTitle() const { return m_sProfileTitle; }
	oCTStr<char> GetProfileDiscoMessageText() const { return m_sProfileMessage; }

	// --- game-state protocol --------------------------------------------------------------
	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void OnChildPoping(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;
	void PostUpdate(oSTime const& time) override;

	// --- the game's hooks -------------------------------------------------------------
	virtual void OnConfigurePadDisconnectedMessage(oSInputPadChange const&, oCTString<char>&, oCTString<char>&) {}
	virtual void OnWaitReadyForEngage(bool) {}
	virtual void OnInitialEngagementOk() = 0;
	virtual void OnAdditionalEngagementRequired(oSEngagementRequest const&, oCEngagementGs&) {}
	virtual oCTStr<char> GetDefaultGameLanguageKind() const;
	// A mode-2 message (OK closes it) pushed on top of the stack.
	virtual void PushPadDiscoMessage(oSInputPadChange const& change);
	// Keyboard allowed exactly in frames where a keyboard key or a mouse
	// button goes down.
	virtual void _UpdatePcInputMode();

	// An engagement state with the additional configuration, asked of the top state.
	void _OnAdditionalEngagementRequired(oSEngagementRequest const& request);
	void _InputPadChanged(oSInputPadChange const& change);
	void _InputPadFoundMsgGsExit(oCModalSystemMessageGs const& message, bool ok);

protected:
	// For a derived root that pushes its own kind of pad message.
	void _SetPadDiscoMessage(oCModalSystemMessageGs* message) { m_pPadMessage = message; }

private:
	void _InitLanguage();
	oCEngagementGs* _CreateEngagement(oCEngagementGsConfig const& config);

	oCEngagementGsConfig m_oInitialEngagement;
	oCEngagementGsConfig m_oAdditionalEngagement;
	oCTString<char> m_sProfileTitle = "Profile disco title not set";
	oCTString<char> m_sProfileMessage = "Profile disco message not set";
	oCTString<char> m_sPadTitle = "Pad disco title not set";
	oCTString<char> m_sPadMessage = "Pad disco message not set";
	oCTVector<oIGameState*> m_apIntros;
	oIGameState* m_pWarning = nullptr;
	oIMetaClass const* m_pEngagementClass = nullptr;
	oCEngagementGs* m_pEngagement = nullptr;
	oCModalSystemMessageGs* m_pPadMessage = nullptr;
	oSConsolesRootGsState::EType m_eState = oSConsolesRootGsState::NotEntered;
	bool m_bReadyForEngage = false;
	bool m_bInitLanguage = true;
	// Per root rather than per run, so that a new root (a new run, a test)
	// starts its own count.
	float m_fLastPadRefresh = 0.f;
	bool m_bSubscribed = false;
};
