#pragma once
// oCNativeUnion: one value of a native scalar type, tagged with the type's
// native class id (the ids of the class registry: 13 is the untyped pointer,
// 2 is void). Deferred calls carry their argument in one, copied by value:
//
//     oCNativeUnion arg(42);          // type oSNativeTypeId::Int
//     int value = 0;
//     if (arg.Get(value)) ...         // false when the stored type differs
//
// A default union holds the null pointer; oCNativeUnion::Void holds nothing.

#include <bit>
#include <cstdint>

struct oSNativeTypeId
{
	enum EType : unsigned
	{
		Void = 2,
		UInt8 = 3,
		Int8 = 4,
		UInt16 = 5,
		Int16 = 6,
		UInt = 7,
		Int = 8,
		Bool = 9,
		Char = 10,
		Sz = 11,
		SzW = 12,
		Ptr = 13,
		Float = 15,
		Double = 16,
		CharW = 21,
		UInt64 = 22,
		Int64 = 23,
	};
};

class oCNativeUnion
{
public:
	constexpr oCNativeUnion() : m_uWord(0), m_eType(oSNativeTypeId::Ptr) {}
	oCNativeUnion(void* p) : m_uWord(uint64_t(uintptr_t(p))), m_eType(oSNativeTypeId::Ptr) {}
	oCNativeUnion(char const* sz) : m_uWord(uint64_t(uintptr_t(sz))), m_eType(oSNativeTypeId::Sz) {}
	constexpr oCNativeUnion(bool b) : m_uWord(b ? 1u : 0u), m_eType(oSNativeTypeId::Bool) {}
	constexpr oCNativeUnion(int i) : m_uWord(uint64_t(int64_t(i))), m_eType(oSNativeTypeId::Int) {}
	constexpr oCNativeUnion(unsigned u) : m_uWord(u), m_eType(oSNativeTypeId::UInt) {}
	constexpr oCNativeUnion(long long i) : m_uWord(uint64_t(i)), m_eType(oSNativeTypeId::Int64) {}
	constexpr oCNativeUnion(unsigned long long u) : m_uWord(u), m_eType(oSNativeTypeId::UInt64) {}
	constexpr oCNativeUnion(float f) : m_uWord(std::bit_cast<uint32_t>(f)), m_eType(oSNativeTypeId::Float) {}
	constexpr oCNativeUnion(double d) : m_uWord(std::bit_cast<uint64_t>(d)), m_eType(oSNativeTypeId::Double) {}

	// The empty value (type void).
	static oCNativeUnion const Void;

	oSNativeTypeId::EType GetTypeId() const { return m_eType; }
	bool IsVoid() const { return m_eType == oSNativeTypeId::Void; }
	// The raw value word, whatever the type.
	uint64_t GetWord() const { return m_uWord; }

	// Each answers false and leaves out unchanged when the type differs.
	bool Get(void*& out) const { return _Get(oSNativeTypeId::Ptr, out, reinterpret_cast<void*>(uintptr_t(m_uWord))); }
	bool Get(char const*& out) const { return _Get(oSNativeTypeId::Sz, out, reinterpret_cast<char const*>(uintptr_t(m_uWord))); }
	bool Get(bool& out) const { return _Get(oSNativeTypeId::Bool, out, m_uWord != 0); }
	bool Get(int& out) const { return _Get(oSNativeTypeId::Int, out, int(int64_t(m_uWord))); }
	bool Get(unsigned& out) const { return _Get(oSNativeTypeId::UInt, out, unsigned(m_uWord)); }
	bool Get(long long& out) const { return _Get(oSNativeTypeId::Int64, out, (long long)(m_uWord)); }
	bool Get(unsigned long long& out) const { return _Get(oSNativeTypeId::UInt64, out, (unsigned long long)m_uWord); }
	bool Get(float& out) const { return _Get(oSNativeTypeId::Float, out, std::bit_cast<float>(uint32_t(m_uWord))); }
	bool Get(double& out) const { return _Get(oSNativeTypeId::Double, out, std::bit_cast<double>(m_uWord)); }

	// The pointer, or null when another type is held.
	void* GetPtr() const { return m_eType == oSNativeTypeId::Ptr ? reinterpret_cast<void*>(uintptr_t(m_uWord)) : nullptr; }

	// Same type and same value word (so 0.0f and -0.0f differ).
	bool operator==(oCNativeUnion const& o) const { return m_eType == o.m_eType && m_uWord == o.m_uWord; }
	bool operator!=(oCNativeUnion const& o) const { return !(*this == o); }

private:
	struct oSVoidTag
	{
	};
	constexpr explicit oCNativeUnion(oSVoidTag) : m_uWord(0), m_eType(oSNativeTypeId::Void) {}

	template <class T, class V>
	bool _Get(oSNativeTypeId::EType type, T& out, V const& value) const
	{
		if (m_eType != type)
			return false;
		out = value;
		return true;
	}

	// Every value is kept in the low bits of one word, the rest zero, so two
	// unions compare by their word.
	uint64_t m_uWord;
	oSNativeTypeId::EType m_eType;
};

inline constexpr oCNativeUnion oCNativeUnion::Void{oCNativeUnion::oSVoidTag{}};
