/*
 * Gives built screen elements their behaviour: Attach finds the parts by identifier, binds their
 * clicks to methods here and returns false when a required part is absent. A click then changes
 * the stored value or the windows and finally reports through m_oOnChanged, while the public
 * setters change the same state without a call. The scrollable has no such report; it hangs on the
 * desktop's update signal, where Update gathers the frame's input and Step moves the content. Its
 * range stays 0 until RecomputeMaxScroll has measured the laid out windows.
 */
#include "Ui/Descriptions/o2dElementClasses.h"

#include <algorithm>
#include <cmath>

#include "Input/oInputModule.h"
#include "Reflection/oMetaClass.h"
#include "Ui/Descriptions/o2dLabelDesc.h"
#include "Ui/oUIWindow.h"

namespace
{
	void oElementClass(oCMetaClass& meta, char const* label)
	{
		meta.SetVersion(oCVersion(1, 0));
		meta.SetLabel(label);
	}

	oCTStrLiteral<char> const c_sCheckOn("CHECKBOX_ON"), c_sCheckOff("CHECKBOX_OFF");
	oCTStrLiteral<char> const c_sMouseZone("SL_MOUSE_ZONE"), c_sCursorBg("SL_CURSORBG"), c_sCursor("SL_CURSOR"), c_sLess("SL_LESS"),
		c_sMore("SL_MORE");
	oCTStrLiteral<char> const c_sContent("CONTENT"), c_sIfScroll("IF_SCROLL"), c_sUp("UP"), c_sDown("DOWN");
	oCTStrLiteral<char> const c_sPrev("ENUM_PREV"), c_sNext("ENUM_NEXT"), c_sValue("VALUE");

	// Scroll speed of the pad and of held arrows, pixels per second per unit.
	constexpr float c_fScrollSpeed = 750.f;
	// Share of the whole scroll range that one wheel step covers.
	constexpr float c_fWheelShare = 0.3f;
	// Part of the remaining distance closed per second: 0.1 of it in a frame of 0.02 seconds.
	constexpr float c_fFollowRate = 5.f;
	// Distance in pixels below which the shown scroll jumps onto its target.
	constexpr float c_fSnap = 2.f;

	template <class T, class M>
	void oBind(oC2dElementDesc& part, T* object, M method)
	{
		// The empty identifier addresses the part itself, and the recursion takes in its children,
		// so a click on a picture or text inside the part counts as well.
		part.SetCall(oT2dElementCall(object, method), oCTStr<char>(), true);
	}

	void oShow(oCUIWindow* window, bool visible)
	{
		// A description without a built window has nothing to show. The false lets the window use
		// its fade.
		if (window != nullptr)
			window->_SetVisible(visible, false);
	}
} // namespace

void oC2dCheckboxClass::StaticConstructor(oCMetaClass& meta) { oElementClass(meta, "UiClass Checkbox"); }
void oC2dSliderClass::StaticConstructor(oCMetaClass& meta) { oElementClass(meta, "UiClass Slider"); }
void oC2dScrollableClass::StaticConstructor(oCMetaClass& meta) { oElementClass(meta, "UiClass Scrollable"); }
void oC2dMultiChoiceClass::StaticConstructor(oCMetaClass& meta) { oElementClass(meta, "UiClass Multi Choice"); }
oREGISTER_CLASS(oC2dCheckboxClass)
oREGISTER_CLASS(oC2dSliderClass)
oREGISTER_CLASS(oC2dScrollableClass)
oREGISTER_CLASS(oC2dMultiChoiceClass)

// --- check box ----------------------------------------------------------------------------------

bool oC2dCheckboxClass::Attach(oC2dElementDesc& element)
{
	// Descriptions are kept rather than windows, so each use asks for the current window and gets
	// null once it is gone.
	m_pOnDesc = element.FindChild(c_sCheckOn);
	m_pOffDesc = element.FindChild(c_sCheckOff);
	if (m_pOnDesc == nullptr || m_pOffDesc == nullptr)
		return false;
	oBind(*m_pOnDesc, this, &oC2dCheckboxClass::OnCheckOn);
	oBind(*m_pOffDesc, this, &oC2dCheckboxClass::OnCheckOff);
	return true;
}

void oC2dCheckboxClass::SetCurrentValue(bool on)
{
	oShow(m_pOnDesc->GetWindow(), on);
	oShow(m_pOffDesc->GetWindow(), !on);
}

bool oC2dCheckboxClass::GetCurrentValue() const
{
	// No flag is stored: the visibility of the on part is the value. Before Attach or without a
	// window it reads as off.
	oCUIWindow const* on = m_pOnDesc ? m_pOnDesc->GetWindow() : nullptr;
	return on != nullptr && on->IsVisible();
}

void oC2dCheckboxClass::_Flip(oC2dElementDesc* hide, oC2dElementDesc* show)
{
	oShow(hide->GetWindow(), false);
	oShow(show->GetWindow(), true);
	// The clicked part is being hidden, so the focus moves to the one that takes its place.
	if (oCUIWindow* focus = show->GetWindow())
		focus->SetFocus();
	if (m_oOnChanged.IsValid())
		m_oOnChanged.Call(*this);
}

// The visible part is the one clicked, so a click on the on part switches the box off, and the
// reverse.
void oC2dCheckboxClass::OnCheckOn(oC2dElementEvent&) { _Flip(m_pOnDesc, m_pOffDesc); }
void oC2dCheckboxClass::OnCheckOff(oC2dElementEvent&) { _Flip(m_pOffDesc, m_pOnDesc); }

// --- slider -------------------------------------------------------------------------------------

bool oC2dSliderClass::Attach(oC2dElementDesc& element)
{
	m_pMouseZoneDesc = element.FindChild(c_sMouseZone);
	m_pCursorBgDesc = element.FindChild(c_sCursorBg);
	if (m_pMouseZoneDesc == nullptr || m_pCursorBgDesc == nullptr)
		return false;
	if (oCUIWindow* zone = m_pMouseZoneDesc->GetWindow())
		zone->SetNavigable(false);
	m_pCursorDesc = m_pCursorBgDesc->FindChild(c_sCursor);
	if (m_pCursorDesc == nullptr)
		return false;
	// Matches the initial m_fValue of 0, so cursor and value agree from the start.
	m_pCursorDesc->SetPosX(0.f);
	oBind(*m_pMouseZoneDesc, this, &oC2dSliderClass::OnCursorBackClick);
	if (oC2dElementDesc* less = element.FindChildRec(c_sLess))
		oBind(*less, this, &oC2dSliderClass::OnLessClick);
	if (oC2dElementDesc* more = element.FindChild(c_sMore))
		oBind(*more, this, &oC2dSliderClass::OnMoreClick);
	return true;
}

void oC2dSliderClass::SetCurrentValue(float value)
{
	m_fValue = value;
	// Positions are shares of the parent's width unless marked absolute. The cursor sits inside
	// its background, so 0.25 puts it a quarter of the way along.
	m_pCursorDesc->SetPosX(value);
}

void oC2dSliderClass::_Move(float value)
{
	// Clicks and steps can run past the ends: 0.95 plus a step of 0.1 is held at 1.
	m_fValue = std::clamp(value, 0.f, 1.f);
	m_pCursorDesc->SetPosX(m_fValue);
	if (m_oOnChanged.IsValid())
		m_oOnChanged.Call(*this);
}

void oC2dSliderClass::OnCursorBackClick(oC2dElementEvent& event)
{
	float const width = m_pCursorBgDesc->m_v2Size.m_fX;
	float const x = event.GetClickPosition().m_fX - m_pCursorBgDesc->m_v2Pos.m_fX;
	// A background starting at 0.2 with width 0.6 turns a click at 0.5 into (0.5 - 0.2) / 0.6 =
	// 0.5. A width of 0 gives 0 instead of a division by zero.
	_Move(width != 0.f ? x / width : 0.f);
}

void oC2dSliderClass::OnLessClick(oC2dElementEvent&)
{
	// At the end of the range a click neither moves the cursor nor makes the call.
	if (m_fValue > 0.f)
		_Move(m_fValue - m_fStep);
}

void oC2dSliderClass::OnMoreClick(oC2dElementEvent&)
{
	if (m_fValue < 1.f)
		_Move(m_fValue + m_fStep);
}

// --- scrollable ---------------------------------------------------------------------------------

oC2dScrollableClass::~oC2dScrollableClass() { _Unregister(); }

bool oC2dScrollableClass::Attach(oC2dElementDesc& element)
{
	oC2dElementDesc* content = element.FindChild(c_sContent);
	oC2dElementDesc* ifScroll = element.FindChild(c_sIfScroll);
	oC2dElementDesc* up = element.FindChild(c_sUp);
	oC2dElementDesc* down = element.FindChild(c_sDown);
	// Windows are kept here, not descriptions, so each required part must already be built. Only
	// the scroll marker may be absent.
	if (content == nullptr || up == nullptr || down == nullptr || element.GetWindow() == nullptr || content->GetWindow() == nullptr ||
		up->GetWindow() == nullptr || down->GetWindow() == nullptr)
		return false;
	m_pElementWindow = element.GetWindow();
	m_pContentWindow = content->GetWindow();
	m_pIfScrollWindow = ifScroll ? ifScroll->GetWindow() : nullptr;
	m_pUpWindow = up->GetWindow();
	m_pDownWindow = down->GetWindow();
	if (m_pIfScrollWindow != nullptr)
		m_pIfScrollWindow->_SetVisible(false, true);
	for (oCUIWindow* arrow : {m_pUpWindow, m_pDownWindow})
	{
		// Replaces the fade time that the build took from the description, then hides the arrow at
		// once. UpdateVisiblities brings it back when there is somewhere to scroll.
		arrow->SetFadeTime(0.5f);
		arrow->_SetVisible(false, true);
	}
	m_pUpWindow->m_oMouseHandler = oCUIWindow::oTEventHandler(this, &oC2dScrollableClass::UpMouseMove);
	m_pDownWindow->m_oMouseHandler = oCUIWindow::oTEventHandler(this, &oC2dScrollableClass::DownMouseMove);
	m_pElementWindow->SetClip(true);
	// Leaves any earlier desktop first, so attaching again cannot register Update twice.
	_Unregister();
	if (oCUIDesktop* desktop = m_pElementWindow->GetDesktop())
	{
		desktop->GrabUpdateSignal().Add(this, &oC2dScrollableClass::Update);
		m_pDesktop = desktop;
	}
	// With a maximum of 0, Step moves nothing until the first layout calls OnWindowReplaced and
	// the range is measured.
	m_fDisplayedScroll = m_fTargetScroll = m_fMaxScroll = m_fPendingSteps = 0.f;
	return true;
}

void oC2dScrollableClass::_Unregister()
{
	if (m_pDesktop != nullptr)
		m_pDesktop->GrabUpdateSignal().Remove(this, &oC2dScrollableClass::Update);
	// Cleared so that a repeated call, as from the destructor after the windows went, does
	// nothing.
	m_pDesktop = nullptr;
}

void oC2dScrollableClass::OnWindowsDestroyed()
{
	_Unregister();
	// Step and RecomputeMaxScroll test these pointers and return early once they are null.
	m_pElementWindow = m_pIfScrollWindow = m_pContentWindow = m_pUpWindow = m_pDownWindow = nullptr;
}

oCVec2 oC2dScrollableClass::GetPadDirection() const
{
	oCInputModule const* input = oCInputModule::GetSingleton();
	return input ? input->GetDefaultVirtualStickPosition() : oCVec2(0.f, 0.f);
}

int oC2dScrollableClass::ComputeScrolledContentHeight(oCUIWindow& content) const { return content.GetHeight(); }

void oC2dScrollableClass::UpMouseMove(oCUIEvent& event)
{
	// Each mouse event with the left button down adds one step. Step turns the sum into pixels and
	// clears it, so several events in one frame add up.
	if (event.m_oStatus.m_oLeft.m_bDown)
		m_fPendingSteps -= 1.f;
}

void oC2dScrollableClass::DownMouseMove(oCUIEvent& event)
{
	if (event.m_oStatus.m_oLeft.m_bDown)
		m_fPendingSteps += 1.f;
}

void oC2dScrollableClass::SetCurrentScroll(float target, bool smooth)
{
	// Depends on the current maximum, so a scroll set before the range is measured ends at 0. The
	// content window itself moves in the next Step.
	m_fTargetScroll = std::clamp(target, 0.f, m_fMaxScroll);
	if (!smooth)
		m_fDisplayedScroll = m_fTargetScroll;
}

void oC2dScrollableClass::Update(oSTime const& time)
{
	oSInput input;
	if (oCInputModule const* module = oCInputModule::GetSingleton())
	{
		if (module->GetKeyState(oSInputKey::MouseWheelUp).IsPressed())
			input.m_iWheel = -1;
		else if (module->GetKeyState(oSInputKey::MouseWheelDown).IsPressed())
			input.m_iWheel = 1;
		oCInputKeyState const& left = module->GetKeyState(oSInputKey::MouseButtonLeft);
		// The frame in which the press begins is left out; dragging counts from the next one.
		if (left.IsPressed() && !left.IsJustStroke())
			input.m_fDragDy = module->GetMousePosState().m_v2Delta.m_fY;
	}
	input.m_fPadY = GetPadDirection().m_fY;
	Step(time.m_fDelta, input);
}

void oC2dScrollableClass::Step(float dt, oSInput const& input)
{
	if (m_pContentWindow == nullptr)
		return;
	if (m_fMaxScroll > 0.f)
	{
		// With a maximum of 400 one wheel step moves the target by 120 pixels.
		float target = m_fTargetScroll + float(input.m_iWheel) * c_fWheelShare * m_fMaxScroll;
		// A full stick, or one pending arrow step, gives 15 pixels in a frame of 0.02 seconds.
		target += input.m_fPadY * dt * c_fScrollSpeed + m_fPendingSteps * dt * c_fScrollSpeed;
		m_fPendingSteps = 0.f;
		// Moving the mouse down lowers the target, so the content follows the hand. Fractions of a
		// pixel are dropped.
		target -= std::trunc(input.m_fDragDy);
		m_fTargetScroll = std::clamp(target, 0.f, m_fMaxScroll);
		float const follow = c_fFollowRate * dt;
		// Closes a part of the gap per frame: from 0 towards 120 with follow 0.1 the first frame
		// shows 12, the second 22.8. The blend alone would only creep up on the target, hence the
		// snap below.
		m_fDisplayedScroll = (1.f - follow) * m_fDisplayedScroll + follow * m_fTargetScroll;
		if (std::fabs(m_fDisplayedScroll - m_fTargetScroll) < c_fSnap)
			m_fDisplayedScroll = m_fTargetScroll;
		oCInt2 const at = m_pContentWindow->GetPosition();
		// Scrolling down moves the content up, so its position is the negative scroll in whole
		// pixels.
		m_pContentWindow->SetPosition(at.m_iX, -int32_t(m_fDisplayedScroll));
	}
	UpdateVisiblities();
}

void oC2dScrollableClass::OnWindowReplaced()
{
	// The layout has just put the content back at its described place, so the scroll starts again
	// from the top.
	m_fDisplayedScroll = m_fTargetScroll = 0.f;
	RecomputeMaxScroll();
}

void oC2dScrollableClass::RecomputeMaxScroll()
{
	if (m_pContentWindow == nullptr || m_pElementWindow == nullptr)
		return;
	int const height = ComputeScrolledContentHeight(*m_pContentWindow);
	// The content takes its full height, and the element's clip hides what sticks out.
	m_pContentWindow->SetSize(m_pContentWindow->GetWidth(), height, true);
	// Content of 900 in an element of 300 scrolls by 600; content that fits gives 0, which turns
	// scrolling off.
	m_fMaxScroll = std::max(0.f, float(height - m_pElementWindow->GetHeight()));
	m_fTargetScroll = std::min(m_fTargetScroll, m_fMaxScroll);
	UpdateVisiblities();
}

void oC2dScrollableClass::UpdateVisiblities()
{
	bool const scrolls = m_fMaxScroll > 0.f;
	auto show = [](oCUIWindow* window, bool visible) {
		// This runs in every Step, so a window is touched only when its state has to change.
		if (window != nullptr && window->IsVisible() != visible)
			window->_SetVisible(visible, false);
	};
	show(m_pIfScrollWindow, scrolls);
	// Judged by the target and not the shown scroll: an arrow goes as soon as the end is chosen,
	// while the content is still gliding there.
	show(m_pUpWindow, scrolls && m_fTargetScroll > 0.f);
	show(m_pDownWindow, scrolls && m_fTargetScroll < m_fMaxScroll);
}

// --- multiple choice ----------------------------------------------------------------------------

bool oC2dMultiChoiceClass::Attach(oC2dElementDesc& element)
{
	m_pPrevDesc = element.FindChild(c_sPrev);
	m_pNextDesc = element.FindChild(c_sNext);
	oC2dElementDesc* value = element.FindChild(c_sValue);
	oIMetaClass const* label = oCTRegisterClass<oC2dLabelDesc>::MetaClass();
	// The kind is checked first because the cast to a label below does no check of its own.
	if (value == nullptr || !value->GetMetaClass()->IsKindOf(*label) || m_pPrevDesc == nullptr || m_pNextDesc == nullptr)
		return false;
	m_pValueDesc = static_cast<oC2dLabelDesc*>(value);
	oBind(*m_pPrevDesc, this, &oC2dMultiChoiceClass::OnPrevClick);
	oBind(*m_pNextDesc, this, &oC2dMultiChoiceClass::OnNextClick);
	return true;
}

void oC2dMultiChoiceClass::_Show(oCTStr<char> const& text)
{
	// Choices may be filled or changed while no window exists; then only the stored state changes.
	if (m_pValueDesc != nullptr)
		if (oCUIWindow* window = m_pValueDesc->GetWindow())
			window->SetTitle(text);
}

unsigned oC2dMultiChoiceClass::AddChoice(oCTStr<char> const& text, unsigned value)
{
	// Texts and values are parallel vectors sharing one index, so they must grow and shrink
	// together. Equal texts are accepted, and adding does not select.
	m_asChoices.AddCopy(oCTString<char>(text));
	m_auChoiceValues.AddCopy(value);
	return m_asChoices.GetLength() - 1;
}

void oC2dMultiChoiceClass::ClearAllChoices()
{
	m_asChoices.Clear();
	m_auChoiceValues.Clear();
	// An index kept past the end would name a choice that is gone.
	m_uCurrent = c_uNone;
	if (m_pValueDesc != nullptr)
		_Show(m_pValueDesc->GetCurrentText());
}

void oC2dMultiChoiceClass::ChangeChoiceText(unsigned index, oCTStr<char> const& text)
{
	if (index >= m_asChoices.GetLength())
		return;
	m_asChoices[index] = text;
	// The label shows a copy of the current text, so it has to be written again.
	if (index == m_uCurrent)
		_Show(text);
}

unsigned oC2dMultiChoiceClass::FindChoiceIndexFromText(oCTStr<char> const& text) const
{
	// Of equal texts the first one is found.
	for (unsigned i = 0; i < m_asChoices.GetLength(); ++i)
		if (m_asChoices[i] == text)
			return i;
	return c_uNone;
}

oCTStr<char> oC2dMultiChoiceClass::GetCurrentChoiceText() const
{
	// c_uNone lies past any real index, so this one test also covers having no current choice.
	return m_uCurrent < m_asChoices.GetLength() ? oCTStr<char>(m_asChoices[m_uCurrent]) : oCTStr<char>();
}

bool oC2dMultiChoiceClass::SetCurrentChoiceIndex(unsigned index)
{
	if (index >= m_asChoices.GetLength())
		return false;
	m_uCurrent = index;
	_Show(m_asChoices[index]);
	return true;
}

void oC2dMultiChoiceClass::_Cycle(bool forward)
{
	unsigned const count = m_asChoices.GetLength();
	// Without a current choice, or with fewer than two, there is nowhere to go and no call is
	// made.
	if (m_uCurrent >= count || count < 2)
		return;
	// Wraps at both ends. Adding count before taking 1 keeps the unsigned value from going below
	// zero: with three choices, back from 0 is (0 + 3 - 1) % 3 = 2.
	m_uCurrent = forward ? (m_uCurrent + 1) % count : (m_uCurrent + count - 1) % count;
	_Show(m_asChoices[m_uCurrent]);
	if (m_oOnChanged.IsValid())
		m_oOnChanged.Call(*this);
}

void oC2dMultiChoiceClass::OnPrevClick(oC2dElementEvent&) { _Cycle(false); }
void oC2dMultiChoiceClass::OnNextClick(oC2dElementEvent&) { _Cycle(true); }
