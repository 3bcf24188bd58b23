#pragma once
// oCModalSystemMessageGs: a confirmation or information box shown over
// everything else (a title, a subtitle, a message, OK and Cancel in four
// layouts). It opens through its screen's transition (keys are ignored
// meanwhile), waits for an answer, closes through the transition and then
// reports the answer to its result call as its result kind says. The screen
// comes from one screen level that the game configures once:
//
//     oCModalSystemMessageGs::ConfigureUi(scene, oCResourceRef("Ui", "Menus/SystemMessageUiDesc.level.ot"), *layer, rect, pause);
//     oCModalSystemMessageGs::ConfigureKeys(ok, cancel);
//     oCModalSystemMessageGs* box = oNew<oCModalSystemMessageGs>();
//     box->Initialize(title, message, oSModalSystemMessageMode::OkCancel);
//     box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &oCMenu::_OnQuitAnswer);
//     stack.Push(time, *box);
//
// Modes: 0 OK and Cancel; 1 both navigable, Cancel selected, the OK key
// presses the selection; 2 OK only, centred between the two frames; 3 no
// button (only code ends it). Result kinds: 0 pops and reports from OnExit;
// 1 reports when closed and stays (its zone disabled); 2 reports OK when
// closed and stays, pops on Cancel and reports it from OnExit. Every answer
// is reported once. A screen that does not build still answers by keys,
// closing in 0.1 s. The pause call gets true on entry and false on exit; a
// box pushed before the configuration reports the missing pause call.
// Main thread only.

#include "Engine/App/oGameState.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Kernel/Runtime/oCall.h"
#include "Math/Geometry/oRect.h"
#include "Resource/oResourceRef.h"

class oCGameScene;
class oCInputKeyAction;
class oCUIEvent;
class oCUIGameButton;
class oCUILabel;
class oCUINavigable;
class oCUINavigableZone;
class oCUIWindow;

struct oSModalSystemMessageMode
{
	enum EType : uint32_t
	{
		OkCancel = 0,
		Navigable = 1,
		OkOnly = 2,
		NoButton = 3,
	};
};

class oCModalSystemMessageGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCModalSystemMessageGs, oIGameState, 256487094)
public:
	typedef oCTCall2<oCModalSystemMessageGs const&, bool, void> oTResultCall;
	typedef oCTCall1<bool, void> oTPauseCall;
	enum EResultKind : uint32_t
	{
		PopAndReport = 0,
		ReportAndStay = 1,
		ReportOkPopOnCancel = 2,
	};
	// Without a screen, the time an answer takes to close.
	static constexpr float c_fClosingWithoutScreen = 0.1f;

	static void ConfigureUi(oCGameScene& scene, oCResourceRef const& level, oCUIWindow& parent, oCIntRect const& rect, oTPauseCall const& pause);
	static void ConfigureKeys(oCInputKeyAction& ok, oCInputKeyAction& cancel);
	static void ConfigureNavigationKeys(oCInputKeyAction& up, oCInputKeyAction& down, oCInputKeyAction& right, oCInputKeyAction& left);
	// A scene, a level, a parent, a rectangle not all zero, OK and Cancel keys.
	static bool IsConfigured();
	// Forgets the whole configuration.
	static void ClearConfiguration();

	void Initialize(oCTStr<char> const& title, oCTStr<char> const& message, oSModalSystemMessageMode::EType mode);
	void Initialize(oCTStr<char> const& title, oCTStr<char> const& subtitle, oCTStr<char> const& message, oSModalSystemMessageMode::EType mode);

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PostUpdate(oSTime const& time) override;

	bool IsAnsweredOk() const { return m_bAnsweredOk; }
	bool IsAnswered() const { return m_bAnsweredOk || m_bAnsweredCancel; }
	float GetOpeningTimer() const { return m_fOpeningTimer; }
	float GetClosingTimer() const { return m_fClosingTimer; }
	oSModalSystemMessageMode::EType GetMode() const { return m_eMode; }
	oCUIWindow* GetScreen() const { return m_pRoot; }
	oCUILabel* GetTitleLabel() const { return m_pTitle; }
	oCUILabel* GetSubtitleLabel() const { return m_pSubtitle; }
	oCUILabel* GetMessageLabel() const { return m_pMessage; }
	oCUIWindow* GetOkFrame() const { return m_pOkFrame; }
	oCUIWindow* GetCancelFrame() const { return m_pCancelFrame; }
	oCUINavigableZone* GetZone() const { return m_pZone; }

	// Set by the creator right after Initialize.
	uint32_t m_uResultKind = PopAndReport;
	oTResultCall m_oResultCall;

	// The answers, as the keys and buttons give them; the game's subclass
	// adds its sounds.
	virtual void _OnOkPressed();
	virtual void _OnCancelPressed();
	virtual void _OnBtnSelected(oCUIEvent&) {}

private:
	void _OnOkBtnMousePressed(oCUIEvent&) { _OnOkPressed(); }
	void _OnCancelBtnMousePressed(oCUIEvent&) { _OnCancelPressed(); }
	void _OnBtnSelectedCall(oCUIEvent& event) { _OnBtnSelected(event); }
	void _LookUpWidgets();
	void _ApplyMode();
	void _HandleNavigation();
	void _Closed();
	void _Report(bool ok);
	float _TransitionTime() const;
	static void _CallPause(bool paused);

	oCUIWindow* m_pRoot = nullptr;
	oC2dWindowDescHolder m_oHolder;
	oCUILabel* m_pTitle = nullptr;
	oCUILabel* m_pSubtitle = nullptr;
	oCUILabel* m_pMessage = nullptr;
	oCUINavigableZone* m_pZone = nullptr;
	oCUIWindow* m_pOkFrame = nullptr;
	oCUIWindow* m_pCancelFrame = nullptr;
	oCUINavigable* m_pOkNavigable = nullptr;
	oCUINavigable* m_pCancelNavigable = nullptr;
	oCUIGameButton* m_pOkButton = nullptr;
	oCUIGameButton* m_pCancelButton = nullptr;
	oCTString<char> m_sTitle;
	oCTString<char> m_sSubtitle;
	oCTString<char> m_sMessage;
	bool m_bAnsweredOk = false;
	bool m_bAnsweredCancel = false;
	bool m_bReported = false;
	float m_fOpeningTimer = -1.f;
	float m_fClosingTimer = -1.f;
	oSModalSystemMessageMode::EType m_eMode = oSModalSystemMessageMode::OkCancel;
};
