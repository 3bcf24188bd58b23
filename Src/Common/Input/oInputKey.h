#pragma once
// The bindable inputs: keyboard keys, mouse buttons and wheel, seven blocks
// of 24 game-pad inputs and the phone's back button. oSInputKey::EType
// indexes the input module's key states and the keys of key actions; each key
// has a display label, a short label (drawn on key icons), an identifier and
// a platform key code: the SDL scancode the module polls, c_uEventCode for a
// key that follows its key events, or c_uNoCode.
//
//     oSInputKey::EType key = oSInputKey::FindFromLabel("mouse wheel up"); // 92
//     oCTString<char> text;
//     oSInputKey::AddFormat(text, oSInputKey::A, oCInputKeyModifierFlags::CtrlShift); // "Ctrl+Shift+A"
//
// Also here: the modifier flags (Shift 1, Ctrl 2, Alt 4) and the key event
// kinds.

#include <cstdint>

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"

class oCInputKeyModifierFlags
{
public:
	static constexpr uint8_t c_uMask = 7;
	static constexpr uint8_t None = 0, Shift = 1, Ctrl = 2, CtrlShift = 3, Alt = 4, ShiftAlt = 5, CtrlAlt = 6, All = 7;

	constexpr oCInputKeyModifierFlags() : m_uValue(0) {}
	constexpr oCInputKeyModifierFlags(bool shift, bool ctrl, bool alt)
		: m_uValue(uint8_t((shift ? Shift : 0) | (ctrl ? Ctrl : 0) | (alt ? Alt : 0)))
	{
	}
	constexpr explicit oCInputKeyModifierFlags(uint8_t mask) : m_uValue(uint8_t(mask & c_uMask)) {}
	// Copies the three modifier bits only.
	constexpr oCInputKeyModifierFlags(oCInputKeyModifierFlags const& o) : m_uValue(uint8_t(o.m_uValue & c_uMask)) {}
	// Leaves the bits above the three modifiers alone.
	oCInputKeyModifierFlags& operator=(oCInputKeyModifierFlags const& o)
	{
		SetValue(o.m_uValue);
		return *this;
	}

	void SetValue(uint8_t mask) { m_uValue = uint8_t((m_uValue & ~c_uMask) | (mask & c_uMask)); }
	uint8_t GetValue() const { return uint8_t(m_uValue & c_uMask); }
	bool HasShift() const { return (m_uValue & Shift) != 0; }
	bool HasCtrl() const { return (m_uValue & Ctrl) != 0; }
	bool HasAlt() const { return (m_uValue & Alt) != 0; }
	bool operator==(oCInputKeyModifierFlags const& o) const { return GetValue() == o.GetValue(); }
	bool operator!=(oCInputKeyModifierFlags const& o) const { return !(*this == o); }

private:
	uint8_t m_uValue;
};

// A modifier combination as its three-bit mask.
struct oSInputKeyModifier
{
	enum EType : uint8_t
	{
		None = 0,
		Shift = 1,
		Ctrl = 2,
		CtrlShift = 3,
		Alt = 4,
		ShiftAlt = 5,
		CtrlAlt = 6,
		All = 7,
	};
};

struct oSInputKeyEventKind
{
	// Reflected in Input/oInputKeyReflection.h.
	static constexpr unsigned c_uClassId = 8318;
	enum EType : uint32_t
	{
		JustStroke = 0,
		JustReleased = 1,
		Pressed = 2,
	};
	// "Just stroke", "Just released", "Pressed"; empty for other values.
	static oCTStr<char> GetLabel(EType kind);
};

struct oSInputKey
{
	enum EType : uint32_t
	{
		None = 0,
		A = 1, // the letters follow: Z = 26 (see Letter)
		Z = 26,
		N0 = 27, // top-row digits 0-9
		Numpad0 = 37,
		F1 = 47, // F1-F12
		Up = 59,
		Down = 60,
		Left = 61,
		Right = 62,
		Plus = 63,
		Minus = 64,
		Multiply = 65,
		Divide = 66,
		Insert = 67,
		Delete = 68,
		PageUp = 69,
		PageDown = 70,
		Begin = 71,
		End = 72,
		Escape = 73,
		Return = 74,
		Shift = 75,
		Ctrl = 76,
		Alt = 77,
		Space = 78,
		Tab = 79,
		CapsLock = 80,
		Backspace = 81,
		PrintScreen = 82,
		Pause = 83,
		QuoteDbl = 84,
		MouseButtonLeft = 85,
		MouseButtonRight = 86,
		MouseButtonDoubleLeft = 87,
		MouseButtonDoubleRight = 88,
		MouseButtonMiddle = 89,
		MouseButtonBack = 90,
		MouseButtonForward = 91,
		MouseWheelUp = 92,
		MouseWheelDown = 93,
		FirstPadButton0 = 94,
		ToolPadButton0 = 118,
		UnionPadButton0 = 142,
		IndexedPad0Button0 = 166,
		PhoneBack = 262,
		Count = 263, // also "no key" in a combination slot
	};
	// The key of an upper-case letter A to Z.
	static constexpr EType Letter(char letter) { return EType(A + unsigned(letter - 'A')); }

	static constexpr unsigned c_uPadBlockSize = 24;
	// Platform codes: none, and keys whose state comes from key events.
	static constexpr uint32_t c_uNoCode = 0xFFFF;
	static constexpr uint32_t c_uEventCode = 0x10000;

	// Table entries; the labels of values out of range read "---", the
	// identifiers empty.
	static oCTStr<char> GetLabel(EType key);
	static oCTStr<char> GetShortLabel(EType key);
	static oCTStr<char> GetId(EType key);
	// The first key 0-262 whose label equals the text without regard to case;
	// None when none does.
	static EType FindFromLabel(oCTStr<char> const& label);
	// The key of input 0-23 of indexed pad 0-3.
	static EType GetPadButton(unsigned pad, unsigned input) { return EType(IndexedPad0Button0 + c_uPadBlockSize * pad + input); }

	static bool IsKeyboardButton(EType key) { return key >= 1 && key <= 84; }
	static bool IsMouseButton(EType key) { return key >= MouseButtonLeft && key <= MouseWheelDown; }
	static bool IsMouseWheel(EType key) { return key == MouseWheelUp || key == MouseWheelDown; }
	static bool IsPadButton(EType key) { return key >= FirstPadButton0 && key < PhoneBack && (key - FirstPadButton0) % c_uPadBlockSize < 12; }
	static bool IsPadAxis(EType key) { return key >= FirstPadButton0 && key < PhoneBack && (key - FirstPadButton0) % c_uPadBlockSize >= 12; }
	// The platform key code (an SDL scancode, c_uEventCode or c_uNoCode) of
	// keys 1-89, c_uNoCode for the others.
	static uint32_t ToMac(EType key);

	// Appends the labels of up to four keys joined by "+", skipping None,
	// Count and repeats of an earlier key.
	static void AddFormat(oCTString<char>& out, EType k1, EType k2, EType k3, EType k4);
	static void AddFormat(oCTString<wchar_t>& out, EType k1, EType k2, EType k3, EType k4);
	// Ctrl, Alt and Shift as the modifiers ask, then the key.
	static void AddFormat(oCTString<char>& out, EType key, oCInputKeyModifierFlags modifiers);
	static void AddFormat(oCTString<wchar_t>& out, EType key, oCInputKeyModifierFlags modifiers);
};
