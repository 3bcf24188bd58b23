/*
 * Answers whether one of two keys shows a chosen event, read from the input module's current key
 * states. _Call puts both keys through the same helper, which checks key and kind before it asks
 * the module. Nothing is kept between calls.
 */
#include "Engine/Calls/oInputTesterGameTest.h"

#include "Input/oInputModule.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

namespace
{
	// Keys and kinds come from level data: only values of their tables are read.
	bool _oKeyEvent(uint32_t key, uint32_t kind)
	{
		// The values are unsigned, so only the upper ends need a test: Count is already outside,
		// Pressed still inside.
		if (key == oSInputKey::None || key >= oSInputKey::Count || kind > oSInputKeyEventKind::Pressed)
			return false;
		oCInputModule const* input = oCInputModule::GetSingleton();
		return input && input->GetKeyState(oSInputKey::EType(key)).GetEvent(oSInputKeyEventKind::EType(kind));
	}
} // namespace

void oCInputTesterGameTest::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Test Input");
	meta.SetIcon(oIcons::JoyPad);
}
oREGISTER_CLASS(oCInputTesterGameTest)

bool oCInputTesterGameTest::Serialize(oISerializer& s)
{
	return oIGameTest::Serialize(s) && s.Serialize(m_uKey, "m_uKey") && s.Serialize(m_uAlternateKey, "m_uAlternateKey") &&
		   s.Serialize(m_uEventKind, "m_uEventKind");
}

bool oCInputTesterGameTest::_Call(bool& answer) const
{
	// Both keys share one event kind. With the alternate key at None the second call is false, and
	// the first key decides alone.
	answer = _oKeyEvent(m_uKey, m_uEventKind) || _oKeyEvent(m_uAlternateKey, m_uEventKind);
	return true;
}

void oCInputTesterGameTest::BuildShortName(oCTString<char>& text) const
{
	if (m_bNegate)
		text += "NOT ";
	if (m_uAlternateKey != oSInputKey::None)
	{
		text += "(";
		text += oSInputKey::GetShortLabel(oSInputKey::EType(m_uKey));
		text += " OR ";
		text += oSInputKey::GetShortLabel(oSInputKey::EType(m_uAlternateKey));
		text += ")";
	}
	else
		text += oSInputKey::GetShortLabel(oSInputKey::EType(m_uKey));
	text += oSInputKeyEventKind::GetLabel(oSInputKeyEventKind::EType(m_uEventKind));
}
