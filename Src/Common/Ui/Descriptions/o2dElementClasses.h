#pragma once
// Behaviours of built screen elements, named by a description's element
// class id and found among its children by fixed identifiers: a check box
// flipping between "CHECKBOX_ON" and "CHECKBOX_OFF", a slider moving
// "SL_CURSOR" along "SL_CURSORBG" (clicked on "SL_MOUSE_ZONE", stepped by
// "SL_LESS" and "SL_MORE"), a scrollable list scrolling "CONTENT" by the
// wheel, the pad, a drag and its "UP" and "DOWN" parts (with "IF_SCROLL"
// shown while it can scroll), and a choice cycling texts in "VALUE" with
// "ENUM_PREV" and "ENUM_NEXT".
//
//     desc.m_uElementClassId = oC2dSliderClass::c_uClassId;  // in the screen file
//     ... after Build:
//     auto* slider = static_cast<oC2dSliderClass*>(desc.GetElementClass());
//     slider->m_oOnChanged = oC2dSliderClass::oTChanged(this, &oCMenu::_OnVolume);
//
// A missing required part leaves the element without behaviour (the screen
// still builds); missing optional parts only remove their function. The
// scrollable leaves the desktop's update when its windows go. Main thread
// only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oCall.h"
#include "Ui/Descriptions/o2dElementDesc.h"

class oC2dLabelDesc;
class oCUIDesktop;

class oC2dCheckboxClass : public oI2dElementClass
{
	oREFLECTED_VIRTUAL_CLASS(oC2dCheckboxClass, oI2dElementClass, 127903782)
public:
	typedef oCTCall1<oC2dCheckboxClass&> oTChanged;

	bool Attach(oC2dElementDesc& element) override;
	// Shows the on part (true) or the off part, with their fades; no call.
	void SetCurrentValue(bool on);
	// The on part's window is visible.
	bool GetCurrentValue() const;
	void OnCheckOn(oC2dElementEvent& event);
	void OnCheckOff(oC2dElementEvent& event);

	oC2dElementDesc* m_pOnDesc = nullptr;
	oC2dElementDesc* m_pOffDesc = nullptr;
	oTChanged m_oOnChanged;

private:
	void _Flip(oC2dElementDesc* hide, oC2dElementDesc* show);
};

class oC2dSliderClass : public oI2dElementClass
{
	oREFLECTED_VIRTUAL_CLASS(oC2dSliderClass, oI2dElementClass, 127905543)
public:
	typedef oCTCall1<oC2dSliderClass&> oTChanged;

	bool Attach(oC2dElementDesc& element) override;
	// Stores the value and puts the cursor there (no clamping, no call).
	void SetCurrentValue(float value);
	float GetCurrentValue() const { return m_fValue; }
	// The click's x over the cursor background's extent, within [0, 1].
	void OnCursorBackClick(oC2dElementEvent& event);
	void OnLessClick(oC2dElementEvent& event);
	void OnMoreClick(oC2dElementEvent& event);

	oC2dElementDesc* m_pCursorDesc = nullptr;
	oC2dElementDesc* m_pCursorBgDesc = nullptr;
	oC2dElementDesc* m_pMouseZoneDesc = nullptr;
	oTChanged m_oOnChanged;
	float m_fValue = 0.f;
	float m_fStep = 0.1f;

private:
	void _Move(float value);
};

class oC2dScrollableClass : public oI2dElementClass
{
	oREFLECTED_VIRTUAL_CLASS(oC2dScrollableClass, oI2dElementClass, 140135971)
public:
	// What moves the list in one frame.
	struct oSInput
	{
		int m_iWheel = 0;      // -1 up, +1 down, 0 none
		float m_fPadY = 0.f;   // the virtual stick
		float m_fDragDy = 0.f; // vertical mouse movement while the left button is held
	};

	~oC2dScrollableClass() override;
	bool Attach(oC2dElementDesc& element) override;
	// Back to the top, the maximum again.
	void OnWindowReplaced() override;
	void OnWindowsDestroyed() override;
	virtual oCVec2 GetPadDirection() const;
	virtual int ComputeScrolledContentHeight(oCUIWindow& content) const;

	// Clamped to [0, maximum]; without smooth the shown scroll jumps too.
	void SetCurrentScroll(float target, bool smooth);
	void RecomputeMaxScroll();
	void UpdateVisiblities();
	// From the desktop's update: the frame's input, then Step.
	void Update(oSTime const& time);
	void Step(float dt, oSInput const& input);
	void UpMouseMove(oCUIEvent& event);
	void DownMouseMove(oCUIEvent& event);
	bool IsRegisteredForUpdate() const { return m_pDesktop != nullptr; }

	oCUIWindow* m_pElementWindow = nullptr;
	oCUIWindow* m_pIfScrollWindow = nullptr;
	oCUIWindow* m_pContentWindow = nullptr;
	oCUIWindow* m_pUpWindow = nullptr;
	oCUIWindow* m_pDownWindow = nullptr;
	float m_fDisplayedScroll = 0.f;
	float m_fTargetScroll = 0.f;
	float m_fMaxScroll = 0.f;
	float m_fPendingSteps = 0.f;

private:
	void _Unregister();
	oCUIDesktop* m_pDesktop = nullptr;
};

class oC2dMultiChoiceClass : public oI2dElementClass
{
	oREFLECTED_VIRTUAL_CLASS(oC2dMultiChoiceClass, oI2dElementClass, 127906164)
public:
	typedef oCTCall1<oC2dMultiChoiceClass&> oTChanged;
	static constexpr unsigned c_uNone = 0xFFFFFFFFu;

	bool Attach(oC2dElementDesc& element) override;
	unsigned AddChoice(oCTStr<char> const& text, unsigned value);
	// No choice current afterwards; the label shows its own text.
	void ClearAllChoices();
	// Indexes at or past the count change nothing.
	void ChangeChoiceText(unsigned index, oCTStr<char> const& text);
	unsigned FindChoiceIndexFromText(oCTStr<char> const& text) const;
	// Empty without a current choice.
	oCTStr<char> GetCurrentChoiceText() const;
	unsigned GetCurrentChoiceIndex() const { return m_uCurrent; }
	// Indexes at or past the count are refused (false).
	bool SetCurrentChoiceIndex(unsigned index);
	void OnPrevClick(oC2dElementEvent& event);
	void OnNextClick(oC2dElementEvent& event);

	oC2dElementDesc* m_pPrevDesc = nullptr;
	oC2dElementDesc* m_pNextDesc = nullptr;
	oC2dLabelDesc* m_pValueDesc = nullptr;
	oCTVector<oCTString<char>> m_asChoices;
	oCTVector<unsigned> m_auChoiceValues;
	unsigned m_uCurrent = c_uNone;
	oTChanged m_oOnChanged;

private:
	void _Show(oCTStr<char> const& text);
	void _Cycle(bool forward);
};
