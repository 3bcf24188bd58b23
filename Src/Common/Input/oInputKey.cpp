/*
 * Supplies the display texts, identifiers and platform codes of the bindable inputs, and writes
 * key combinations as text. One read-only set of tables, built at the first lookup from a few
 * numbering rules and a list of exceptions, answers the label, identifier, code and label-search
 * calls. The combination formatters put their keys into four slots and share one template for
 * narrow and wide output, which takes its labels from the same tables. The last function describes
 * the event kinds to the reflection system with the labels given here.
 */
#include "Input/oInputKey.h"
#include "Input/oInputKeyReflection.h"

#include <cstdio>

#include <SDL2/SDL_scancode.h>

namespace
{
	// A key outside the numbering rules. m_uKey is the oSInputKey::EType value and serves as the
	// table index, so the rows may stand in any order.
	struct oSNamedKey
	{
		unsigned m_uKey;
		char const* m_szLabel;
		char const* m_szShort;
		char const* m_szId;
		uint32_t m_uCode;
	};

	constexpr uint32_t c_uNone = oSInputKey::c_uNoCode;
	constexpr uint32_t c_uEvent = oSInputKey::c_uEventCode;

	// The keys that follow no rule, with their platform codes: the SDL
	// scancode of a polled key (Shift, Ctrl and Alt name the left one; the
	// module reads either side).
	oSNamedKey const c_aNamedKeys[] = {
		{0, "None", "", "KEY_None", c_uNone},
		{59, "Up", "Up", "KEY_Up", SDL_SCANCODE_UP},
		{60, "Down", "Do", "KEY_Down", SDL_SCANCODE_DOWN},
		{61, "Left", "Le", "KEY_Left", SDL_SCANCODE_LEFT},
		{62, "Right", "Ri", "KEY_Right", SDL_SCANCODE_RIGHT},
		{63, "+", "+", "KEY_+", c_uEvent},
		{64, "-", "-", "KEY_-", c_uEvent},
		{65, "*", "*", "KEY_*", c_uEvent},
		{66, "/", "/", "KEY_/", c_uEvent},
		{67, "Insert", "Ins", "KEY_Insert", c_uNone},
		{68, "Delete", "Del", "KEY_Delete", SDL_SCANCODE_DELETE},
		{69, "Page up", "PUp", "KEY_PageUp", SDL_SCANCODE_PAGEUP},
		{70, "Page down", "PDo", "KEY_PageDown", SDL_SCANCODE_PAGEDOWN},
		{71, "Begin", "Beg", "KEY_Begin", SDL_SCANCODE_HOME},
		{72, "End", "End", "KEY_End", SDL_SCANCODE_END},
		{73, "Escape", "Esc", "KEY_Esc", SDL_SCANCODE_ESCAPE},
		{74, "Return", "Ret", "KEY_Return", SDL_SCANCODE_RETURN},
		{75, "Shift", "Sht", "KEY_Shift", SDL_SCANCODE_LSHIFT},
		{76, "Ctrl", "Ctr", "KEY_Ctrl", SDL_SCANCODE_LCTRL},
		{77, "Alt", "Alt", "KEY_Alt", SDL_SCANCODE_LALT},
		{78, "Space", "Spc", "KEY_Space", SDL_SCANCODE_SPACE},
		{79, "Tab", "Tab", "KEY_Tab", SDL_SCANCODE_TAB},
		{80, "Caps lock", "Caps", "KEY_CapsLock", SDL_SCANCODE_CAPSLOCK},
		{81, "Backspace", "Bac", "KEY_Backspace", SDL_SCANCODE_BACKSPACE},
		{82, "PrintScreen", "PrtSc", "KEY_PrintScreen", c_uNone},
		{83, "Pause", "Pause", "KEY_Pause", c_uNone},
		{84, "\xC2\xB2", "DbQu", "KEY_QuoteDbl", SDL_SCANCODE_GRAVE},
		{85, "Mouse left button", "MsLt", "KEY_MouseButtonLeft", c_uEvent},
		{86, "Mouse right button", "MsRt", "KEY_MouseButtonRight", c_uEvent},
		{87, "Mouse left button double", "MsDbLt", "KEY_MouseButtonDoubleLeft", c_uNone},
		{88, "Mouse right button double", "MsDbRt", "KEY_MouseButtonDoubleRight", c_uNone},
		{89, "Mouse middle button", "MsMd", "KEY_MouseButtonMiddle", c_uEvent},
		{90, "Mouse back button", "MsBk", "KEY_MouseButtonBack", c_uNone},
		{91, "Mouse forward button", "MsFd", "KEY_MouseButtonForward", c_uNone},
		{92, "Mouse wheel up", "MsWhUp", "KEY_MouseWheelUp", c_uNone},
		{93, "Mouse wheel down", "MsWhDn", "KEY_MouseWheelDown", c_uNone},
		{262, "Phone button back", "Back", "KEY_PhoneBack", c_uNone},
	};

	// Indexed by an input's place in its 24-key block. Entries 0-15 are worded as buttons and
	// 16-23 as stick directions; that split serves the text only, as oSInputKey::IsPadAxis starts
	// at 12.
	char const* const c_aszPadInputNames[oSInputKey::c_uPadBlockSize] = {
		"QuadDown",
		"QuadRight",
		"QuadLeft",
		"QuadUp",
		"ShoulderLeft",
		"ShoulderRight",
		"TriggerLeft",
		"TriggerRight",
		"Back",
		"Start",
		"LeftStickThumb",
		"RightStickThumb",
		"DirUp",
		"DirDown",
		"DirLeft",
		"DirRight",
		"left stick up",
		"left stick down",
		"left stick left",
		"left stick right",
		"right stick up",
		"right stick down",
		"right stick left",
		"right stick right",
	};
	// Short forms of entries 16-23 above, in the same order, hence the index b - 16 where they are
	// used.
	char const* const c_aszPadStickShort[8] = {"LtStUp", "LtStDn", "LtStLt", "LtStRt", "RtStUp", "RtStDn", "RtStLt", "RtStRt"};

	struct oSPadBlock
	{
		char const* m_szName;
		char const* m_szShort;
		char const* m_szId;
	};
	// The row number fixes the keys: row n covers the 24 keys from 94 + 24 * n, so row 2 starts at
	// 142, UnionPadButton0. Moving a row would put its names on another pad's keys.
	oSPadBlock const c_aPadBlocks[7] = {
		{"First pad", "Fp", "KEY_FirstPadButton"},
		{"Tool Pad", "Tp", "KEY_ToolPadButton"},
		{"Union Pad", "Up", "KEY_UnionPadButton"},
		{"Indexed pad 0", "Ip0", "KEY_IndexedPad0Button"},
		{"Indexed pad 1", "Ip1", "KEY_IndexedPad1Button"},
		{"Indexed pad 2", "Ip2", "KEY_IndexedPad2Button"},
		{"Indexed pad 3", "Ip3", "KEY_IndexedPad3Button"},
	};

	// Built once, on first use, so no other static initialiser depends on the
	// order in which translation units start.
	struct oSKeyTables
	{
		// Labels and short labels have one slot more than there are keys: index Count holds the
		// text for values out of range.
		oCTString<char> m_asLabels[oSInputKey::Count + 1];
		oCTString<char> m_asShort[oSInputKey::Count + 1];
		oCTString<char> m_asIds[oSInputKey::Count];
		// Covers keys 0-89 only, so every read or write needs a bound check first.
		uint32_t m_auCodes[90];

		oSKeyTables()
		{
			char buffer[64];
			for (uint32_t& c : m_auCodes)
				c = c_uNone;
			for (unsigned i = 0; i < 26; ++i)
			{
				char const letter[2] = {char('A' + i), 0};
				m_asLabels[1 + i] = letter;
				m_asShort[1 + i] = letter;
				std::snprintf(buffer, sizeof(buffer), "KEY_%c", 'A' + i);
				m_asIds[1 + i] = buffer;
				m_auCodes[1 + i] = c_uEvent;
			}
			// One pass fills a top-row digit and its numpad twin. For i = 3, key 30 reads "3" with
			// identifier "KEY_N3", and key 40 reads "Numpad 3" with short label "N3" and
			// identifier "KEY_Numpad3".
			for (unsigned i = 0; i < 10; ++i)
			{
				char const digit[2] = {char('0' + i), 0};
				m_asLabels[27 + i] = digit;
				m_asShort[27 + i] = digit;
				std::snprintf(buffer, sizeof(buffer), "KEY_N%u", i);
				m_asIds[27 + i] = buffer;
				m_auCodes[27 + i] = c_uEvent;
				std::snprintf(buffer, sizeof(buffer), "Numpad %u", i);
				m_asLabels[37 + i] = buffer;
				std::snprintf(buffer, sizeof(buffer), "N%u", i);
				m_asShort[37 + i] = buffer;
				std::snprintf(buffer, sizeof(buffer), "KEY_Numpad%u", i);
				m_asIds[37 + i] = buffer;
				m_auCodes[37 + i] = c_uEvent;
			}
			for (unsigned i = 0; i < 12; ++i)
			{
				std::snprintf(buffer, sizeof(buffer), "F%u", i + 1);
				m_asLabels[47 + i] = buffer;
				m_asShort[47 + i] = buffer;
				std::snprintf(buffer, sizeof(buffer), "KEY_F%u", i + 1);
				m_asIds[47 + i] = buffer;
				// Counts on SDL numbering F1 to F12 without a gap.
				m_auCodes[47 + i] = uint32_t(SDL_SCANCODE_F1 + i);
			}
			// Runs over the exceptions after the rules, so a row naming a key already filled would
			// replace that entry.
			for (oSNamedKey const& k : c_aNamedKeys)
			{
				m_asLabels[k.m_uKey] = k.m_szLabel;
				m_asShort[k.m_uKey] = k.m_szShort;
				m_asIds[k.m_uKey] = k.m_szId;
				// Keys 90-93 and 262 are in the list too, but have no slot in m_auCodes.
				if (k.m_uKey < 90)
					m_auCodes[k.m_uKey] = k.m_uCode;
			}
			for (unsigned block = 0; block < 7; ++block)
				for (unsigned b = 0; b < oSInputKey::c_uPadBlockSize; ++b)
				{
					// Block 3 with input 18 gives 94 + 72 + 18 = 184: label "Indexed pad 0 left
					// stick left", short label "Ip0LtStLt", identifier "KEY_IndexedPad0Button18".
					// Block 0 with input 4 gives 98: "First pad button 4 ShoulderLeft" and
					// "FpBt4".
					unsigned const key = oSInputKey::FirstPadButton0 + block * oSInputKey::c_uPadBlockSize + b;
					oSPadBlock const& p = c_aPadBlocks[block];
					if (b < 16)
					{
						std::snprintf(buffer, sizeof(buffer), "%s button %u %s", p.m_szName, b, c_aszPadInputNames[b]);
						m_asLabels[key] = buffer;
						std::snprintf(buffer, sizeof(buffer), "%sBt%u", p.m_szShort, b);
						m_asShort[key] = buffer;
					}
					else
					{
						std::snprintf(buffer, sizeof(buffer), "%s %s", p.m_szName, c_aszPadInputNames[b]);
						m_asLabels[key] = buffer;
						std::snprintf(buffer, sizeof(buffer), "%s%s", p.m_szShort, c_aszPadStickShort[b - 16]);
						m_asShort[key] = buffer;
					}
					std::snprintf(buffer, sizeof(buffer), "%s%u", p.m_szId, b);
					m_asIds[key] = buffer;
				}
			m_asLabels[oSInputKey::Count] = "---";
			m_asShort[oSInputKey::Count] = "---";
		}
	};

	// The local static is constructed on the first call, and the language makes that construction
	// happen once even if calls overlap.
	oSKeyTables const& oGetKeyTables()
	{
		static oSKeyTables const s_oTables;
		return s_oTables;
	}

	// Changes A to Z only and ignores the locale. Bytes of a UTF-8 label, such as that of
	// QuoteDbl, therefore compare exactly.
	char oLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

	bool oEqualsNoCase(oCTStr<char> const& a, oCTStr<char> const& b)
	{
		// Equal lengths are settled first, so the loop can index both texts with one counter.
		if (a.GetLength() != b.GetLength())
			return false;
		for (uint32_t i = 0; i < a.GetLength(); ++i)
			if (oLowerAscii(a[i]) != oLowerAscii(b[i]))
				return false;
		return true;
	}

	// Appends to out without clearing it. The array reference fixes the slot count at four, so no
	// length has to be passed.
	template <class T>
	void oAddKeysFormat(oCTString<T>& out, oSInputKey::EType const (&keys)[4])
	{
		bool written = false;
		for (unsigned i = 0; i < 4; ++i)
		{
			oSInputKey::EType const k = keys[i];
			if (k == oSInputKey::None || k >= oSInputKey::Count)
				continue;
			// Compares with all earlier slots, skipped ones included: {Ctrl, None, Ctrl, A} gives
			// "Ctrl+A".
			bool repeated = false;
			for (unsigned j = 0; j < i; ++j)
				repeated = repeated || keys[j] == k;
			if (repeated)
				continue;
			// Depends on what was written, not on the slot number, so empty leading slots leave no
			// stray "+".
			if (written)
				out += oCTStr<char>("+");
			out += oSInputKey::GetLabel(k);
			written = true;
		}
	}

	// The slot order fixes the reading order Ctrl, Alt, Shift, key, whatever the bit order of the
	// mask. A modifier key carrying its own modifier fills two slots with the same key, and the
	// repeat check reduces "Ctrl+Ctrl" to "Ctrl".
	template <class T>
	void oAddModifiedKeyFormat(oCTString<T>& out, oSInputKey::EType key, oCInputKeyModifierFlags modifiers)
	{
		oSInputKey::EType const keys[4] = {
			modifiers.HasCtrl() ? oSInputKey::Ctrl : oSInputKey::None,
			modifiers.HasAlt() ? oSInputKey::Alt : oSInputKey::None,
			modifiers.HasShift() ? oSInputKey::Shift : oSInputKey::None,
			key,
		};
		oAddKeysFormat(out, keys);
	}
} // namespace

oCTStr<char> oSInputKeyEventKind::GetLabel(EType kind)
{
	switch (kind)
	{
	case JustStroke: return oCTStrLiteral<char>("Just stroke");
	case JustReleased: return oCTStrLiteral<char>("Just released");
	case Pressed: return oCTStrLiteral<char>("Pressed");
	}
	// Reached only by a number cast to EType that names no kind.
	return oCTStr<char>();
}

// Values from Count upwards share the slot at Count. None is a real entry and reads "None".
oCTStr<char> oSInputKey::GetLabel(EType key)
{
	return oGetKeyTables().m_asLabels[key < Count ? key : Count];
}

oCTStr<char> oSInputKey::GetShortLabel(EType key)
{
	return oGetKeyTables().m_asShort[key < Count ? key : Count];
}

// The identifier table has no slot at Count, so the bound check here must return before the table
// is read.
oCTStr<char> oSInputKey::GetId(EType key)
{
	return key < Count ? oCTStr<char>(oGetKeyTables().m_asIds[key]) : oCTStr<char>();
}

// Scans the keys upwards and compares full labels only: "page UP" finds 69, while the short label
// "PUp" finds nothing. The text "None" and an unknown text both return None, so the result alone
// does not tell them apart.
oSInputKey::EType oSInputKey::FindFromLabel(oCTStr<char> const& label)
{
	oSKeyTables const& tables = oGetKeyTables();
	for (unsigned key = 0; key < Count; ++key)
		if (oEqualsNoCase(tables.m_asLabels[key], label))
			return EType(key);
	return None;
}

// The range check keeps the index inside the 90 code slots. Mouse wheel up (92) gets c_uNoCode
// this way, the middle button (89) gets c_uEventCode from its row.
uint32_t oSInputKey::ToMac(EType key)
{
	return key >= 1 && key <= 89 ? oGetKeyTables().m_auCodes[key] : c_uNoCode;
}

void oSInputKey::AddFormat(oCTString<char>& out, EType k1, EType k2, EType k3, EType k4)
{
	EType const keys[4] = {k1, k2, k3, k4};
	oAddKeysFormat(out, keys);
}

void oSInputKey::AddFormat(oCTString<wchar_t>& out, EType k1, EType k2, EType k3, EType k4)
{
	EType const keys[4] = {k1, k2, k3, k4};
	oAddKeysFormat(out, keys);
}

void oSInputKey::AddFormat(oCTString<char>& out, EType key, oCInputKeyModifierFlags modifiers)
{
	oAddModifiedKeyFormat(out, key, modifiers);
}

void oSInputKey::AddFormat(oCTString<wchar_t>& out, EType key, oCInputKeyModifierFlags modifiers)
{
	oAddModifiedKeyFormat(out, key, modifiers);
}

// The unnamed pointer carries no data; its type alone selects this overload for the enum.
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSInputKeyEventKind::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSInputKeyEventKind::EType"));
	meta.SetLabel(oCTStrLiteral<char>("Input Event Kind"));
	// Registered in this order with these ids: stored data names them.
	struct oSKind
	{
		unsigned m_uId;
		oSInputKeyEventKind::EType m_eKind;
		char const* m_szName;
	};
	// Identifiers do not follow the enum values: Pressed has 8319 with value 2, JustStroke 8320
	// with value 0. Each pair is therefore spelled out, and one cannot be computed from the other.
	oSKind const kinds[] = {
		{8319, oSInputKeyEventKind::Pressed, "oSInputKeyEventKind::Pressed"},
		{8320, oSInputKeyEventKind::JustStroke, "oSInputKeyEventKind::JustStroke"},
		{8321, oSInputKeyEventKind::JustReleased, "oSInputKeyEventKind::JustReleased"},
	};
	for (oSKind const& k : kinds)
		meta.AddEnumValue(k.m_uId, int(k.m_eKind), oCTStr<char>(k.m_szName), oSInputKeyEventKind::GetLabel(k.m_eKind));
}
oREGISTER_ENUM(oSInputKeyEventKind::EType)
