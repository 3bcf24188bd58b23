#pragma once
// oCUIGameButton: the button of every game menu. Five visual states
// (Standard, Hovered, Pressed, Active, Disabled), each with a texture that
// may be a looping sprite sheet, an overlay picture, colours and an element
// animation played on entry, and three sounds (activate, refuse, hover). It
// reacts to the mouse and, as a listener of the navigable around it, to pad
// navigation: selecting the navigable hovers it, disabling disables it,
// pressing activates it. Its description (oUIGameButtonDesc.h) builds it
// from a button style.
//
//     button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCMenu::_OnPlay);
//     button->SetButtonMode(oSUIGameButtonMode::Push);
//     navigable->SetNavPressed(true);      // activate sound, activated call
//
// Modes: Select stays Active (a second activation is refused), Push passes
// through Active back to Hovered or Standard, Switch toggles. The guarded
// transition (_ChangeButtonState) plays the sounds and makes the calls (with
// m_bPressKeepsLook an activation does so without entering Active); the
// direct setters (SetButtonState, ButtonHover, ...) do neither. Sounds are
// played in 2D at time 0, so they are never throttled. The sound pointers
// belong to the style the button was built from: when that style goes (its
// level unregisters), the button forgets them and plays nothing. Main
// thread only.

#include "Audio/oSoundDesc.h"
#include "Game/Ui/oUINavigable.h"
#include "Ui/oUIPicture.h"

class oCUIGameButtonStyle;

// Labels by GetLabel; values outside the range read as null.
struct oSUIGameButtonState
{
	enum EType : uint32_t
	{
		Standard = 0,
		Hovered = 1,
		Pressed = 2,
		Active = 3,
		Disabled = 4,
		Count = 5,
	};
	static char const* GetLabel(unsigned value);
};

struct oSUIGameButtonMode
{
	enum EType : uint32_t
	{
		Select = 0,
		Push = 1,
		Switch = 2,
		Count = 3,
	};
	static char const* GetLabel(unsigned value);
};

// What a state shows besides its texture: an element animation played on
// entry and, when animated, the texture as a looping sprite sheet (frames
// row by row, looping back to the frame after the loop-start frame).
class oCUIGameButtonStateAnim : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGameButtonStateAnim, oISerializable, 256146599)
public:
	static constexpr unsigned c_uMinor = 1;

	// Animated, grid, loop-start frame, rate; the name from minor 1.
	bool Serialize(oISerializer& s) override;

	oCTString<char> m_sAnimName;
	bool m_bAnimated = false;
	oCUInt2 m_u2Grid{1u, 1u};
	uint32_t m_uLoopStartFrame = 0;
	float m_fFramesPerSecond = 12.f;
};

class oCUIGameButton : public oCUIWindow, public oINavigableListener
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGameButton, oCUIWindow, 256146604)
public:
	typedef oCTCall1<oCUIEvent&> oTCall;
	static constexpr unsigned c_uStateCount = oSUIGameButtonState::Count;

	oCUIGameButton();
	~oCUIGameButton() override;

	// --- window -------------------------------------------------------------------------
	// The update call follows the window to its desktop's update signal.
	void OnDesktopChanged(oCUIDesktop* previous) override;
	// Leaves its navigable and its style.
	void OnDestroying() override;
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	void OnMouseQuit() override;
	// Texture (or sprite frame), overlay picture, text, in the state's colours.
	void Draw(oCUiDrawer& drawer) override;

	// --- navigation listener ------------------------------------------------------------
	void SetNavSelected(bool b) override { ManualHover(b); }
	// Disabled, or back to Standard (its sprite at its end) from Disabled.
	void SetNavEnabled(bool b) override;
	// Activation, or its release.
	void SetNavPressed(bool b) override;
	// The sprite's clock, while it plays.
	virtual void Update(oSTime const& time);

	// --- states ---------------------------------------------------------------------------
	// Enters the state: its element animation, its sprite (from its last
	// frame with startAtEnd). No sound, no call.
	void SetButtonState(oSUIGameButtonState::EType state, bool startAtEnd);
	// The guarded transition, with sounds and calls.
	void _ChangeButtonState(oSUIGameButtonState::EType state);
	void ButtonHover() { SetButtonState(oSUIGameButtonState::Hovered, false); }
	void ButtonUnHover();
	void ButtonPress() { SetButtonState(oSUIGameButtonState::Active, false); }
	void ButtonUnPress();
	void ButtonEnable();
	void ButtonDisable() { SetButtonState(oSUIGameButtonState::Disabled, false); }
	// Navigation: hover (or, false, leave it and keep a resting mouse from
	// hovering again), activate, deactivate.
	void ManualHover(bool hover);
	void ManualPress();
	void ManualDeactivate();

	oSUIGameButtonState::EType GetButtonState() const { return m_eState; }
	oSUIGameButtonMode::EType GetButtonMode() const { return m_eMode; }
	// Values outside the range give Push.
	void SetButtonMode(unsigned mode);
	bool IsHoverSuppressed() const { return m_bHoverSuppressed; }

	// --- look -------------------------------------------------------------------------------
	oCTResourcePtr<oCTexture> const& GetCurStateButtonTexture() const { return m_apTextures[m_eState]; }
	// Pressed and Active without their own picture show the Hovered one.
	oCTResourcePtr<oCTexture> const& GetCurStateButtonPicture() const;
	bool IsSpritePlaying() const { return m_bSpritePlaying; }
	float GetSpriteTime() const { return m_fSpriteTime; }
	// The sprite frame shown now.
	uint32_t GetSpriteFrame() const { return oCUIAnimPictureInput::ComputeFrame(m_oSpriteSequence, m_fSpriteTime); }
	oCUIAnimPictureSequence const& GetSpriteSequence() const { return m_oSpriteSequence; }

	// The style the sounds belong to; it tells the button when it goes.
	void _SetStyle(oCUIGameButtonStyle const* style);
	oCUIGameButtonStyle const* _GetStyle() const { return m_pStyle; }
	void _ForgetStyle();

	bool m_bActivationLocked = false;
	// A press plays the activate sound and makes the activated call but
	// leaves the look as it is (neither Pressed nor Active): rows whose value
	// changes in place, such as option rows, keep their selected look.
	bool m_bPressKeepsLook = false;
	oCInt2 m_i2PicturePos{0, 0}, m_i2PictureSize{0, 0};
	oCInt2 m_i2TextPos{0, 0}, m_i2TextSize{0, 0};
	int32_t m_iTextHeight = 32;
	oEGfxAlign::Type m_eHAlign = oEGfxAlign::Center;
	oEGfxAlign::Type m_eVAlign = oEGfxAlign::Center;
	oCColor m_acTextColors[c_uStateCount] = {oColors::White, oColors::White, oColors::White, oColors::White, oColors::White};
	oCUIGameButtonStateAnim m_aoStateAnims[c_uStateCount];
	oTCall m_oOnActivated, m_oOnDeactivated, m_oOnHovered, m_oOnStandard, m_oOnPressed, m_oOnMouseEnter;
	oCTResourcePtr<oCTexture> m_apTextures[c_uStateCount];
	oCTResourcePtr<oCTexture> m_apPictures[c_uStateCount];
	oCColor m_acButtonColors[c_uStateCount] = {oColors::White, oColors::White, oColors::White, oColors::White, oColors::White};
	oCColor m_acPictureColors[c_uStateCount] = {oColors::White, oColors::White, oColors::White, oColors::White, oColors::White};
	oCSoundDesc* m_pActivateSound = nullptr;
	oCSoundDesc* m_pRefuseSound = nullptr;
	oCSoundDesc* m_pHoverSound = nullptr;

private:
	void _Invoke(oTCall const& call);
	static void _Play(oCSoundDesc* sound);
	void _ResetClick() { m_oClick.OnMouseQuit(); }
	void _LeaveNavigable();

	oSUIGameButtonMode::EType m_eMode = oSUIGameButtonMode::Push;
	oSUIGameButtonState::EType m_eState = oSUIGameButtonState::Standard;
	bool m_bSpritePlaying = false;
	float m_fSpriteTime = 0.f;
	oCUIAnimPictureInput m_oSpriteInput;
	oCUIAnimPictureSequence m_oSpriteSequence;
	oCUIPressableHelper m_oClick;
	bool m_bHoverSuppressed = false;
	oCUIGameButtonStyle const* m_pStyle = nullptr;
	oCTString<char> m_sWrapBuffer;
};
