/*
 * Drives the button from input to pixels. Mouse events and the navigable's hover and press calls
 * end in _ChangeButtonState, which applies the guards, lets SetButtonState swap the look, then
 * plays sounds and makes the calls. Enabling and disabling go straight to SetButtonState and stay
 * silent. SetButtonState also primes the sprite that Update advances and Draw reads, so the state,
 * the sprite sequence and the sprite time must change together. The button and its style point at
 * each other, so either side has to break the link before it goes.
 */
#include "Game/Ui/oUIGameButton.h"

#include "Game/Ui/oUIGameButtonDesc.h"
#include "Reflection/oMetaClass.h"
#include "Render/2d/oFont.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUISkin.h"

void oCUIGameButtonStateAnim::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Game Button State Anim");
	meta.SetIcon("Editor/Icon/2dButton.png");
}
void oCUIGameButton::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIGameButtonStateAnim)
oREGISTER_CLASS(oCUIGameButton)

namespace
{
	// The colour comes in by value, so the state's stored colour keeps its own alpha.
	oCColor oWithAlpha(oCColor colour, float alpha)
	{
		colour.m_fA *= alpha;
		return colour;
	}
} // namespace

char const* oSUIGameButtonState::GetLabel(unsigned value)
{
	// Indexed by the enum value, so the order must follow EType. A negative number converted to
	// unsigned becomes huge and also gives null.
	static char const* const s_apLabels[] = {"Standard", "Hovered", "Pressed", "Active", "Disabled"};
	return value < Count ? s_apLabels[value] : nullptr;
}

char const* oSUIGameButtonMode::GetLabel(unsigned value)
{
	static char const* const s_apLabels[] = {"Select", "Push", "Switch"};
	return value < Count ? s_apLabels[value] : nullptr;
}

bool oCUIGameButtonStateAnim::Serialize(oISerializer& s)
{
	// Saving writes the current layout; loading goes by the minor version stored for this class. A
	// 1.0 stream has no animation name, so m_sAnimName then keeps the value it had. The order of
	// the chain below is the stored order.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return s.Serialize(m_bAnimated, nullptr) && oSTSerialize<oCUInt2>::Serialize(s, m_u2Grid, nullptr) && s.Serialize(m_uLoopStartFrame, nullptr) &&
		   s.Serialize(m_fFramesPerSecond, nullptr) && (minor < 1 || s.Serialize(m_sAnimName, nullptr));
}

// --- life -------------------------------------------------------------------------------------

oCUIGameButton::oCUIGameButton()
{
	m_oClientMargin = oCUIMargin();
	m_oClick.m_bRightEnabled = false;
}

oCUIGameButton::~oCUIGameButton()
{
	// The two calls below repeat what OnDestroying does. Repeating is harmless: _SetStyle returns
	// at once when the style is already null, and _LeaveNavigable does nothing without a
	// navigable.
	Destroy();
	_LeaveNavigable();
	_SetStyle(nullptr);
}

void oCUIGameButton::_LeaveNavigable()
{
	if (oCUINavigable* navigable = GetNavigable())
		navigable->UnregisterNavigableListener(*this);
}

void oCUIGameButton::OnDestroying()
{
	// Both links are cut before the base class handles the destruction, so neither the navigable
	// nor the style is left holding a pointer to this button.
	_LeaveNavigable();
	_SetStyle(nullptr);
	oCUIWindow::OnDestroying();
}

void oCUIGameButton::OnDesktopChanged(oCUIDesktop* previous)
{
	// The base window already took the call off the old desktop's signal.
	oCUIWindow::OnDesktopChanged(previous);
	// A window taken off its desktop gets a null one here and registers nothing, so its sprite
	// clock stands still until it joins another desktop.
	if (GetDesktop() != nullptr)
		RegisterForUpdate(&oCUIGameButton::Update);
}

void oCUIGameButton::_SetStyle(oCUIGameButtonStyle const* style)
{
	// Setting the same style again must not remove and re-add the button. This method handles just
	// the link; the description sets the three sound pointers after calling it.
	if (m_pStyle == style)
		return;
	if (m_pStyle != nullptr)
		m_pStyle->_RemoveButton(*this);
	m_pStyle = style;
	if (m_pStyle != nullptr)
		m_pStyle->_AddButton(*this);
}

void oCUIGameButton::_ForgetStyle()
{
	// No _RemoveButton here: the call comes from the style's _ReleaseButtons, which has already
	// emptied its list and is walking a local copy.
	m_pStyle = nullptr;
	m_pActivateSound = m_pRefuseSound = m_pHoverSound = nullptr;
}

void oCUIGameButton::SetButtonMode(unsigned mode) { m_eMode = mode < oSUIGameButtonMode::Count ? oSUIGameButtonMode::EType(mode) : oSUIGameButtonMode::Push; }

// --- states -----------------------------------------------------------------------------------

void oCUIGameButton::SetButtonState(oSUIGameButtonState::EType state, bool startAtEnd)
{
	// The state indexes the per-state arrays here and in Draw, so a value out of range must be
	// replaced before it is stored.
	if (state >= oSUIGameButtonState::Count)
		state = oSUIGameButtonState::Standard;
	m_eState = state;
	oCUIGameButtonStateAnim const& anim = m_aoStateAnims[state];
	if (!anim.m_sAnimName.IsEmpty())
		PlayAnimation(anim.m_sAnimName, false);
	oCTResourcePtr<oCTexture> const& texture = m_apTextures[state];
	// A sprite needs both a texture and the animated flag. Otherwise Update leaves the clock alone
	// and Draw shows the texture as a still.
	if (!texture || !anim.m_bAnimated)
	{
		m_bSpritePlaying = false;
		return;
	}
	m_bSpritePlaying = true;
	m_fSpriteTime = 0.f;
	m_oSpriteInput = {anim.m_u2Grid.m_uX, anim.m_u2Grid.m_uY, texture};
	// A grid of 4 by 2 has 8 frames, so the sequence ends at frame 7. A grid with a zero side
	// gives end frame 0 instead of wrapping below zero.
	uint32_t const frames = anim.m_u2Grid.m_uX * anim.m_u2Grid.m_uY;
	m_oSpriteSequence = {0u, anim.m_uLoopStartFrame, frames > 0 ? frames - 1 : 0u, anim.m_fFramesPerSecond, true};
	// With end frame 7 at 12 frames per second the clock starts at 7 / 12, about 0.58 s. A rate of
	// zero or nearly zero skips the division and leaves the clock at 0.
	if (startAtEnd && anim.m_fFramesPerSecond > 1e-7f)
		m_fSpriteTime = float(m_oSpriteSequence.m_uEndFrame) / anim.m_fFramesPerSecond;
}

void oCUIGameButton::_Invoke(oTCall const& call)
{
	if (!call.IsValid())
		return;
	// The event names this button but carries a default position and mouse status, since the same
	// call serves mouse and pad. The handler runs before _Invoke returns and may change the
	// button's state.
	oCUIEvent event(this, oCInt2(), oCUIMouseBtnStatus());
	call.Call(event);
}

void oCUIGameButton::_Play(oCSoundDesc* sound)
{
	if (sound != nullptr)
		sound->Play2d(0.f, 0u, nullptr);
}

void oCUIGameButton::_ChangeButtonState(oSUIGameButtonState::EType state)
{
	using S = oSUIGameButtonState;
	// A disabled Push button can still leave Active.
	if (!IsEnabledRecursive() && !(m_eMode == oSUIGameButtonMode::Push && m_eState == S::Active))
		return;
	// OnMouseOver asks for Hovered again while the mouse rests on the button; this test keeps the
	// hover sound and call from repeating.
	if (state == m_eState)
		return;
	// When locked, Pressed is dropped silently and Active is answered with the refuse sound. The
	// state stays as it was in both cases.
	if (m_bActivationLocked && (state == S::Pressed || state == S::Active))
	{
		if (state == S::Active)
			_Play(m_pRefuseSound);
		return;
	}
	// The state never becomes Active here, so no deactivated call follows this activation.
	if (m_bPressKeepsLook && (state == S::Pressed || state == S::Active))
	{
		if (state == S::Active)
		{
			_Play(m_pActivateSound);
			_Invoke(m_oOnActivated);
		}
		return;
	}
	// The old state is kept because SetButtonState overwrites it. The new state is in place before
	// the calls, so a handler that reads GetButtonState sees it, and the deactivated call comes
	// before the call of the new state.
	S::EType const old = m_eState;
	SetButtonState(state, false);
	if (old == S::Active)
		_Invoke(m_oOnDeactivated);
	if (state == S::Active)
	{
		_Play(m_pActivateSound);
		_Invoke(m_oOnActivated);
	}
	if (state == S::Hovered)
	{
		// A Push button falls back from Active to Hovered right after its activate sound, so the
		// hover sound is left out there. The hovered call is still made.
		if (old != S::Active)
			_Play(m_pHoverSound);
		_Invoke(m_oOnHovered);
	}
	if (state == S::Standard)
		_Invoke(m_oOnStandard);
	if (state == S::Pressed)
		_Invoke(m_oOnPressed);
}

void oCUIGameButton::ButtonUnHover()
{
	// Acts from Hovered alone, so a late un-hover cannot undo Active or Disabled.
	if (m_eState == oSUIGameButtonState::Hovered)
		SetButtonState(oSUIGameButtonState::Standard, false);
}

void oCUIGameButton::ButtonUnPress()
{
	if (m_eState == oSUIGameButtonState::Active)
		SetButtonState(oSUIGameButtonState::Standard, false);
}

void oCUIGameButton::ButtonEnable()
{
	if (m_eState == oSUIGameButtonState::Disabled)
		SetButtonState(oSUIGameButtonState::Standard, true);
}

// --- navigation -------------------------------------------------------------------------------

void oCUIGameButton::SetNavEnabled(bool b)
{
	// Enabling a button that is not Disabled changes nothing, so a repeated call does not knock it
	// out of Hovered or Active.
	if (!b)
		SetButtonState(oSUIGameButtonState::Disabled, false);
	else if (m_eState == oSUIGameButtonState::Disabled)
		SetButtonState(oSUIGameButtonState::Standard, true);
}

void oCUIGameButton::SetNavPressed(bool b)
{
	// A Push button has already left Active by the time the release arrives, and ManualDeactivate
	// ignores it. Select and Switch buttons go back to Standard on release.
	if (b)
		ManualPress();
	else
		ManualDeactivate();
}

void oCUIGameButton::ManualHover(bool hover)
{
	using S = oSUIGameButtonState;
	if (hover)
	{
		if (m_eState == S::Standard)
			_ChangeButtonState(S::Hovered);
	}
	else if (m_eState == S::Hovered || m_eState == S::Pressed)
	{
		// Without the flag, the next OnMouseOver from a mouse lying still on the button would
		// hover it again and undo the navigation.
		m_bHoverSuppressed = true;
		_ChangeButtonState(S::Standard);
	}
}

void oCUIGameButton::ManualPress()
{
	using S = oSUIGameButtonState;
	// Decides where a Push button returns to. From Hovered it goes Active, then Hovered again,
	// with the activated, deactivated and hovered calls in that order; from Standard or Pressed it
	// ends in Standard.
	S::EType const before = m_eState;
	if (before == S::Standard || before == S::Hovered || before == S::Pressed)
	{
		_ChangeButtonState(S::Active);
		// The activated handler may have disabled the button, and that must not be overwritten by
		// the return to rest.
		if (m_eMode == oSUIGameButtonMode::Push && m_eState != S::Disabled)
			_ChangeButtonState(before == S::Hovered ? S::Hovered : S::Standard);
		_ResetClick();
	}
	else if (before == S::Active && m_eMode == oSUIGameButtonMode::Switch)
	{
		// The second press switches a Switch button off. Active in another mode, or Disabled,
		// falls to the refuse sound below.
		_ChangeButtonState(S::Standard);
		_ResetClick();
	}
	else
		_Play(m_pRefuseSound);
}

void oCUIGameButton::ManualDeactivate()
{
	if (m_eState == oSUIGameButtonState::Active && m_eMode != oSUIGameButtonMode::Push)
		_ChangeButtonState(oSUIGameButtonState::Standard);
}

// --- mouse ------------------------------------------------------------------------------------

void oCUIGameButton::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	using S = oSUIGameButtonState;
	// Read before the base class handles the event, because the test below needs to know whether
	// the mouse was already over the button.
	bool const wasOver = IsMouseOver();
	oCUIWindow::OnMouseOver(position, status);
	// Entering lifts the suppression. While it holds and the state is Standard, the method returns
	// before the click helper sees the event, so a resting mouse neither hovers nor clicks.
	if (!wasOver)
	{
		m_bHoverSuppressed = false;
		_Invoke(m_oOnMouseEnter);
	}
	else if (m_eState == S::Standard && m_bHoverSuppressed)
		return;
	else
		m_bHoverSuppressed = false;
	bool const click = m_oClick.OnMouseOver(position, status);
	switch (m_eState)
	{
	case S::Standard:
	case S::Hovered:
	case S::Pressed:
		if (click)
		{
			_ChangeButtonState(S::Active);
			// The mouse is still over the button, so Push returns to Hovered here, not to
			// Standard.
			if (m_eMode == oSUIGameButtonMode::Push && m_eState != S::Disabled)
				_ChangeButtonState(S::Hovered);
			_ResetClick();
		}
		else
			_ChangeButtonState(m_oClick.m_bArmed ? S::Pressed : S::Hovered);
		break;
	case S::Active:
		if (click && m_eMode == oSUIGameButtonMode::Switch)
		{
			_ChangeButtonState(S::Hovered);
			_ResetClick();
		}
		else if (click)
			_Play(m_pRefuseSound);
		break;
	default:
		// Disabled is the one state that lands here, and a click on it is merely refused.
		if (click)
			_Play(m_pRefuseSound);
		break;
	}
}

void oCUIGameButton::OnMouseQuit()
{
	oCUIWindow::OnMouseQuit();
	// Drops a press begun on the button, so it cannot complete as a click when the mouse comes
	// back.
	_ResetClick();
	// Active is left alone, so a selected Select or Switch button stays so when the mouse leaves.
	if (m_eState == oSUIGameButtonState::Hovered || m_eState == oSUIGameButtonState::Pressed)
		_ChangeButtonState(oSUIGameButtonState::Standard);
}

// --- frame ------------------------------------------------------------------------------------

void oCUIGameButton::Update(oSTime const& time)
{
	if (!m_bSpritePlaying)
		return;
	m_fSpriteTime += time.m_fDelta;
	float const duration = m_oSpriteSequence.GetDuration();
	if (m_fSpriteTime < 0.f)
		m_fSpriteTime = 0.f;
	else if (m_fSpriteTime > duration)
	{
		// On from the frame after the loop-start frame.
		uint32_t const frames = m_oSpriteSequence.m_uEndFrame - m_oSpriteSequence.m_uStartFrame + 1;
		// With 8 frames and loop start 2 the clock jumps to 3/8 of the duration; the overshoot is
		// dropped. A single frame gives the full duration, which is not above the limit, so the
		// clock rests there until the next step.
		m_fSpriteTime = float(m_oSpriteSequence.m_uLoopStartFrame + 1) / float(frames) * duration;
	}
}

oCTResourcePtr<oCTexture> const& oCUIGameButton::GetCurStateButtonPicture() const
{
	using S = oSUIGameButtonState;
	if ((m_eState == S::Pressed || m_eState == S::Active) && !m_apPictures[m_eState])
		return m_apPictures[S::Hovered];
	return m_apPictures[m_eState];
}

void oCUIGameButton::Draw(oCUiDrawer& drawer)
{
	float const alpha = GetAlphaRecursive();
	oCInt2 const origin = drawer.GetClientOrigin();
	oCInt2 const size = GetClientSize();
	if (oCTResourcePtr<oCTexture> const& texture = GetCurStateButtonTexture())
	{
		oCColor const colour = oWithAlpha(m_acButtonColors[m_eState], alpha);
		if (m_bSpritePlaying)
			m_oSpriteInput.Draw(drawer, m_oSpriteSequence, m_fSpriteTime, colour, origin, size);
		else if (oUIIsTextureReady(texture.Get()))
			drawer.Draw2DTexure(texture, origin, origin + size, colour, true);
	}
	if (oCTResourcePtr<oCTexture> const& picture = GetCurStateButtonPicture(); oUIIsTextureReady(picture.Get()))
	{
		// A size of 0 by 0 stretches the picture over the whole client area and ignores its
		// position. One non-zero side is enough to use the box as given.
		bool const whole = m_i2PictureSize.m_iX == 0 && m_i2PictureSize.m_iY == 0;
		oCInt2 const from = whole ? origin : origin + m_i2PicturePos;
		oCInt2 const extent = whole ? size : m_i2PictureSize;
		drawer.Draw2DTexure(picture, from, from + extent, oWithAlpha(m_acPictureColors[m_eState], alpha), true);
	}
	oCFont* const font = GetFont();
	if (m_sTitle.IsEmpty() || font == nullptr)
		return;
	float const lineHeight = font->GetLineHeightF();
	// A text height of 32 with a font line height of 40 gives a scale of 0.8. A font that reports
	// no line height is drawn at 1 instead of dividing by zero.
	float const scale = lineHeight > 0.f ? float(m_iTextHeight) / lineHeight : 1.f;
	bool const box = m_i2TextSize.m_iX != 0 || m_i2TextSize.m_iY != 0;
	oCInt2 const textFrom = box ? origin + m_i2TextPos : origin;
	oCInt2 const textSize = box ? m_i2TextSize : size;
	// Wrapping uses the same width and scale as the draw below, so the line breaks fit the box. It
	// is redone on each draw, so a new title or box needs no extra step.
	oCTStr<char> const text = font->ComputeWrappedText(m_sTitle, m_sWrapBuffer, textSize.m_iX, scale);
	drawer.Draw2DTextInRect(text, oCVec2(textFrom), oCVec2(textSize), m_eHAlign, m_eVAlign,
		oWithAlpha(m_acTextColors[m_eState], alpha), oCTResourcePtr<oCFont>(font), scale, false, nullptr);
}
