/*
 * Shows credits as a window that scrolls until it has passed, then fades and pops its state.
 * OnEnter builds the screen and its lines and starts _StateCredits; PostUpdate rebuilds after a
 * resize and advances the current state, which ends in _StateLeavingCredits. A null m_pMovingFrame
 * is the shared sign that nothing can scroll, and it sends the credits straight to leaving. The
 * set-up calls must come before entering. OnExit forgets the game, scene, credits and screen
 * level, so these must be set again before another entry, while styles, keys and speeds stay.
 */
#include "ConsolesEngine/Credits/oGameCreditsGs.h"

#include <cfloat>
#include <cmath>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Ui/oUIGameButton.h"
#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

void oCGameCreditsGs::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCGameCreditsGs)

oCGameCreditsGs::~oCGameCreditsGs() { _DestroyCreditGameUi(); }

// --- set-up --------------------------------------------------------------------------------------

void oCGameCreditsGs::Setup(oIGame& game, oCGameScene& scene, oCGameCredits const& credits)
{
	m_pGame = &game;
	m_pScene = &scene;
	m_pCredits = &credits;
}

void oCGameCreditsGs::SetupCreditDesc(oCResourceRef const& descLevel, int uiLayer)
{
	m_oCreditDesc = descLevel;
	m_iUiLayer = uiLayer;
}

bool oCGameCreditsGs::SetupLineCreditDesc(oSGameCreditsLineType::EType type, oCResourceRef const& lineDescLevel)
{
	oCTStr<char> const label = oSGameCreditsLineType::GetLabel(type);
	if (label.IsEmpty())
	{
		oReportError("Ui", "credits line type %d has no label: no line style added", int(type));
		return false;
	}
	// Styles add up and OnExit keeps them. Adding a type again has no effect on the lines, since
	// FindLineStyle returns the first match.
	m_aLineStyles.AddCopy(oSLineStyle{oCTString<char>(label), lineDescLevel});
	return true;
}

void oCGameCreditsGs::SetupInputs(oCInputKeyAction& back, oCInputKeyAction& fast, oCInputKeyAction& third)
{
	m_pBackKey = &back;
	m_pFastKey = &fast;
	m_pThirdKey = &third;
}

void oCGameCreditsGs::SetupScrollSpeeds(float normal, float fast, float third)
{
	m_fNormalSpeed = normal;
	// With a normal speed of 50, the lowest float gives 150 for fast and -100 for third. Any other
	// value is taken as it is, negative ones included.
	m_fFastSpeed = fast == -FLT_MAX ? 3.f * normal : fast;
	m_fThirdSpeed = third == -FLT_MAX ? -2.f * normal : third;
}

oCGameCreditsGs::oSLineStyle const* oCGameCreditsGs::FindLineStyle(oCTStr<char> const& id) const
{
	// Exclusion is tested first and so beats any style. Empty patterns are skipped in both loops
	// because an empty string would be found in every identifier. The returned pointer points into
	// m_aLineStyles and holds until a style is added.
	for (oCTString<char> const& excluded : m_asExcludedPatterns)
		if (!excluded.IsEmpty() && id.FindFirstIndex(excluded) != c_uStrNotFound)
			return nullptr;
	for (oSLineStyle const& style : m_aLineStyles)
		if (!style.m_sPattern.IsEmpty() && id.FindFirstIndex(style.m_sPattern) != c_uStrNotFound)
			return &style;
	return nullptr;
}

// --- life cycle ----------------------------------------------------------------------------------

void oCGameCreditsGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	// The windows must exist before the state starts, because its Enter event reads the moving
	// frame's position.
	_CreateCreditGameUi();
	StartState(&oCGameCreditsGs::_StateCredits, time);
}

void oCGameCreditsGs::OnExit(oSTime const& time)
{
	// The state ends before its windows go, and the pointers are cleared last, so an override of
	// _DestroyCreditGameUi still finds the game, scene and credits.
	ClearState(time);
	_DestroyCreditGameUi();
	m_pGame = nullptr;
	m_pScene = nullptr;
	m_pCredits = nullptr;
	m_oCreditDesc.Clear();
	oIGameState::OnExit(time);
}

void oCGameCreditsGs::PostUpdate(oSTime const& time)
{
	// A resize is followed even without the focus, while the scrolling and the fade timers stand
	// still until it returns.
	_FollowResize();
	if (HasFocus(true))
		UpdateState(time);
}

float oCGameCreditsGs::_TransitionTime() const
{
	oCUIWindow const* screen = m_oHolder.GetWindow();
	return screen ? screen->GetFadeTime() : 0.f;
}

// --- screen and lines ----------------------------------------------------------------------------

void oCGameCreditsGs::_CreateCreditGameUi()
{
	if (oCUIWindow* lineFrame = _BuildScreen(true))
		_SetLinesHeight(*lineFrame, _LayOutLines(*lineFrame));
}

int32_t oCGameCreditsGs::_LayOutLines(oCUIWindow& lineFrame)
{
	int32_t height = 0;
	// Missing lines and lines that were not built add no height. Three windows 40, 25 and 30 tall
	// get the tops 0, 40 and 65, and the result is 95.
	for (oCGameCreditsLine const* line : m_pCredits->m_apLines)
		if (oC2dWindowDescHolder* holder = line ? _BuildLine(*line, lineFrame) : nullptr)
		{
			oCUIWindow& window = *holder->GetWindow();
			window.SetPosition(window.GetPosition().m_iX, height);
			height += window.GetHeight();
		}
	return height;
}

void oCGameCreditsGs::_FollowResize()
{
	// Leaving, the screen goes within its fade: it keeps its layout.
	if (!IsCurrentState(&oCGameCreditsGs::_StateCredits) || m_pMovingFrame == nullptr || m_pCredits == nullptr || m_pGame == nullptr)
		return;
	oCGameUiDesktop* desktop = m_pGame->GetGameUiDesktop();
	if (desktop == nullptr || desktop->GetRootRect().m_i2Size == m_i2LaidOutFor)
		return;
	// The screen's windows were placed for the old size and keep it: built
	// again for the new one, shown at once, at the share of its way the
	// roll had come (past its start when scrolled backwards).
	float const share = m_iLaidOutHeight > 0 ? (float(m_iStartPosition) - m_fCurrentPosition) / float(m_iLaidOutHeight) : 0.f;
	// Building with m_bRebuilding set zeroes the timer. Putting the old value back keeps what was
	// left of a fade-in wait.
	float const timer = m_fTimer;
	_DestroyCreditGameUi();
	// _CreateCreditGameUi takes no argument and asks for a fade, so this member tells _BuildScreen
	// to show the screen at once.
	m_bRebuilding = true;
	_CreateCreditGameUi();
	m_bRebuilding = false;
	m_fTimer = timer;
	// A screen that no longer builds leaves at the next update.
	if (m_pMovingFrame == nullptr)
		return;
	// The start moves too, since the scroll limit is measured from it. With start 600, position
	// 100 and height 2000 the share is 0.25; a new start of 500 and height of 1000 then give 500 -
	// 250 = 250.
	m_iStartPosition = m_pMovingFrame->GetPosition().m_iY;
	m_fCurrentPosition = float(m_iStartPosition) - share * float(m_pMovingFrame->GetHeight());
	m_pMovingFrame->SetPosition(m_pMovingFrame->GetPosition().m_iX, int32_t(std::lround(m_fCurrentPosition)));
}

oCUIWindow* oCGameCreditsGs::_BuildScreen(bool fadeIn)
{
	oCGameUiDesktop* desktop = m_pGame ? m_pGame->GetGameUiDesktop() : nullptr;
	oCUIWindow* layer = desktop ? desktop->GetGameUiLayer(m_iUiLayer) : nullptr;
	if (m_pScene == nullptr || layer == nullptr || m_oCreditDesc.IsEmpty())
	{
		oReportError("Ui", "the credits are not set up (game, scene, UI desktop and screen level): nothing shown");
		return nullptr;
	}
	if (!m_oHolder.CreateGameUiFromLevel(*m_pScene, m_oCreditDesc, *layer, desktop->GetRootRect()))
		return nullptr;
	if (fadeIn && !m_bRebuilding)
	{
		// The fade time comes from the window, so it is read after the screen is built. Hiding at
		// once and then showing makes the fade run from invisible, and _StateCredits waits for the
		// timer before it scrolls.
		m_fTimer = _TransitionTime();
		m_oHolder.SetVisibleRightNow(false);
		m_oHolder.SetVisible(true);
	}
	else
	{
		m_fTimer = 0.f;
		m_oHolder.SetVisibleRightNow(true);
	}

	m_pBackButton = m_oHolder.FindTypedChildRec<oCUIGameButton>("BACK_BUTTON");
	if (m_pBackButton)
		m_pBackButton->m_oOnActivated = oCUIGameButton::oTCall(this, &oCGameCreditsGs::_OnBackPressed);
	// m_pMovingFrame is set after both frames and the credits are found. Until then it stays null,
	// and _StateCredits takes that as the order to leave.
	oCUIWindow* moving = m_oHolder.GetChildWindowByIdentifierRec(oCTStrLiteral<char>("MOVING_FRAME"));
	oCUIWindow* lineFrame = m_oHolder.GetChildWindowByIdentifierRec(oCTStrLiteral<char>("LINE_FRAME"));
	// Without a line frame there is nothing to scroll: the credits leave.
	if (moving == nullptr || lineFrame == nullptr || m_pCredits == nullptr)
		return nullptr;
	m_pMovingFrame = moving;
	m_apLineHolders.Reserve(m_pCredits->m_apLines.GetLength());
	return lineFrame;
}

void oCGameCreditsGs::_SetLinesHeight(oCUIWindow& lineFrame, int32_t height)
{
	lineFrame.SetHeight(height);
	m_pMovingFrame->SetHeight(height + lineFrame.GetPosition().m_iY);
	m_iLaidOutHeight = m_pMovingFrame->GetHeight();
	if (oCGameUiDesktop const* desktop = m_pGame ? m_pGame->GetGameUiDesktop() : nullptr)
		m_i2LaidOutFor = desktop->GetRootRect().m_i2Size;
}

oC2dWindowDescHolder* oCGameCreditsGs::_BuildLine(oCGameCreditsLine const& line, oCUIWindow& lineFrame)
{
	oCLocalSentence const& sentence = line.m_oText;
	// The style is looked up first, so a line without one is dropped silently, and an empty text
	// is reported just for lines meant to be shown.
	oSLineStyle const* style = FindLineStyle(sentence.GetId());
	if (style == nullptr)
		return nullptr;
	oCTString<char> const& text = sentence.GetSentenceIfSet();
	if (text.IsEmpty())
	{
		oCTString<char> why;
		sentence.GameCheck(why);
		oReportError("Ui", "the credits line '%s' has no text (%s): left out", oCTString<char>(sentence.GetId()).GetPtr(), why.GetPtr());
		return nullptr;
	}
	oC2dWindowDescHolder* holder = oNew<oC2dWindowDescHolder>();
	// The scene, game and desktop are used without a test: _BuildScreen has checked them before it
	// returns a line frame, so call this with that frame.
	if (!holder->CreateGameUiFromLevel(*m_pScene, style->m_oLevel, lineFrame, m_pGame->GetGameUiDesktop()->GetRootRect()))
	{
		oDelete(holder);
		return nullptr;
	}
	oCUIWindow& window = *holder->GetWindow();
	if (oCUILabel* label = holder->FindTypedChildRec<oCUILabel>("LABEL"))
	{
		label->SetTitle(text);
		// The title must be set before the wrapped height is computed. A label growing from 20 to
		// 60 takes a window of 30 to 70; a shorter text shrinks it the same way.
		int32_t const before = label->GetHeight();
		label->SetHeight(label->ComputeHeightFromWrappedText());
		window.SetHeight(window.GetHeight() + label->GetHeight() - before);
	}
	// From here the list owns the holder, and _DestroyLines deletes it.
	m_apLineHolders.AddCopy(holder);
	return holder;
}

void oCGameCreditsGs::_DestroyLines()
{
	for (oC2dWindowDescHolder* holder : m_apLineHolders)
	{
		holder->DestroyGameUi();
		oDelete(holder);
	}
	m_apLineHolders.Clear();
}

void oCGameCreditsGs::_DestroyCreditGameUi()
{
	// The lines go first because their windows were built inside the screen's line frame.
	_DestroyLines();
	// The button goes with the screen, its call with it.
	m_pBackButton = nullptr;
	m_pMovingFrame = nullptr;
	// OnExit and the destructor both come through here, so the call must also work when no screen
	// is built.
	if (m_oHolder.GetScene())
		m_oHolder.DestroyGameUi();
}

// --- states --------------------------------------------------------------------------------------

void oCGameCreditsGs::_StateCredits(oStateEvent::EType event, oSTime const& time)
{
	if (event == oStateEvent::Enter)
	{
		m_iStartPosition = m_pMovingFrame ? m_pMovingFrame->GetPosition().m_iY : 0;
		m_fCurrentPosition = float(m_iStartPosition);
		return;
	}
	if (event != oStateEvent::Update)
		return;
	// Nothing to scroll: no fade-in to wait for.
	if (m_pMovingFrame == nullptr)
	{
		ChangeState(&oCGameCreditsGs::_StateLeavingCredits, time);
		return;
	}
	// The back key is not read during this wait, but a press of the button itself still leaves.
	if (m_fTimer > 0.f)
	{
		m_fTimer -= time.m_fDelta;
		return;
	}
	// The fast key wins when both are held.
	float speed = m_fNormalSpeed;
	if (m_pFastKey && m_pFastKey->GetPressed())
		speed = m_fFastSpeed;
	else if (m_pThirdKey && m_pThirdKey->GetPressed())
		speed = m_fThirdSpeed;
	// The position is kept as a float and rounded just for the window. At 50 pixels a second and
	// 200 updates a second a step is 0.25 pixel, which whole numbers would lose each time.
	m_fCurrentPosition -= speed * time.m_fDelta;
	// A start of 600 and a height of 2000 give a limit of -1400, where the frame has moved up by
	// its full height. The position is held there so a long update does not overshoot.
	int32_t const limit = m_iStartPosition - m_pMovingFrame->GetHeight();
	int32_t const top = int32_t(std::lround(m_fCurrentPosition));
	int32_t const x = m_pMovingFrame->GetPosition().m_iX;
	if (top <= limit)
	{
		m_pMovingFrame->SetPosition(x, limit);
		ChangeState(&oCGameCreditsGs::_StateLeavingCredits, time);
		return;
	}
	m_pMovingFrame->SetPosition(x, top);
	// The stroke is eaten last in the test, so without a button it is left alone. Pressing the
	// button gives key and click the same way out.
	if (m_pBackButton && m_pBackKey && m_pBackKey->_GetAndEat(m_pBackKey->GetJustStroke()))
		m_pBackButton->ManualPress();
}

void oCGameCreditsGs::_StateLeavingCredits(oStateEvent::EType event, oSTime const& time)
{
	if (event == oStateEvent::Enter)
	{
		// Hiding starts the fade, and the timer keeps the state alive for as long. Without a
		// window the time is 0, and the first update asks for the pop.
		m_oHolder.SetVisible(false);
		m_fTimer = _TransitionTime();
		return;
	}
	if (event != oStateEvent::Update)
		return;
	m_fTimer -= time.m_fDelta;
	if (m_fTimer <= 0.f)
		AskPopThisStateRec();
}

void oCGameCreditsGs::_OnBackPressed(oCUIEvent&)
{
	// Presses during the fade are ignored, since entering the leaving state again would restart
	// its timer.
	if (IsCurrentState(&oCGameCreditsGs::_StateCredits))
		ChangeState(&oCGameCreditsGs::_StateLeavingCredits, m_pScene ? m_pScene->GetTime() : oSTime());
}
