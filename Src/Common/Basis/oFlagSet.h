#pragma once
// A flag set: a 32-bit word of named on/off flags (collision groups, object
// categories, debug-draw switches). The names and presets of one kind of flag
// belong to that kind's flags manager (Basis/oFlagsMgr.h), which also writes
// the set's stored form.
//
//     oCFlagSet groups;
//     groups.SetFlag(oSCollisionGroup::Player, true);
//     if (groups.GetFlag(3)) ...

#include "Kernel/Containers/oBitField.h"
#include "Kernel/Strings/oString.h"
#include "Reflection/oRegisterClass.h"

class oCRecSubject;

class oCFlagSet
{
	oREFLECTED_CLASS(oCFlagSet, oCNullClass, 0x110C833F)
public:
	// The property grid shows flag i as a field of its own with this id + i.
	static constexpr unsigned c_uFirstFlagFieldId = 0x110C8341;
	static constexpr unsigned c_uNoFlag = 0xFFFFFFFFu;

	oCFlagSet() = default;
	explicit oCFlagSet(uint32_t flags) : m_oFlags(flags) {}

	// Bit (index modulo 32).
	void SetFlag(unsigned index, bool on) { m_oFlags.Set(index, on); }
	bool GetFlag(unsigned index) const { return m_oFlags.Get(index); }
	uint32_t GetValue() const { return m_oFlags.GetValue(); }
	void SetValue(uint32_t flags) { m_oFlags.SetValue(flags); }
	oCTBitField<32> const& GetBits() const { return m_oFlags; }
	bool operator==(oCFlagSet const& o) const { return m_oFlags == o.m_oFlags; }

	// The flag index of a per-flag field id; c_uNoFlag for another id.
	static unsigned FieldIdToFlagIndex(unsigned fieldId);
	// The same for the field of a property-grid subject (c_uNoFlag without one).
	static unsigned FieldIdToFlagIndex(oCRecSubject const& subject);

private:
	oCTBitField<32> m_oFlags;
};

// A named preset of flags, as the editor offers them.
class oCFlagSetPreset
{
public:
	void Set(oCTStr<char> const& text1, oCTStr<char> const& text2, oCTStr<char> const& text3, unsigned id, oCTBitField<32> flags)
	{
		m_sText1 = text1;
		m_sText2 = text2;
		m_sText3 = text3;
		m_uId = id;
		m_oFlags = flags;
	}

	oCTString<char> m_sText1;
	oCTString<char> m_sText2;
	oCTString<char> m_sText3;
	unsigned m_uId = 0;
	oCTBitField<32> m_oFlags;
};
