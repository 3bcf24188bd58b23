#include "Kernel/Hashes/oSharedString.h"
#include "Serialization/oSerializer.h"

bool _oSerializeSharedString(oISerializer& s, oCTSharedString<char>& v, char const* name)
{
	unsigned version = 0;
	unsigned length = v.GetLength();
	if (!s.Serialize(version, nullptr) || !s.Serialize(length, nullptr))
		return false;
	if (s.IsSaving())
	{
		if (length == 0)
			return true;
		unsigned long long key = oCTSharedString<char>::ComputeCrc(v);
		oCTString<char> text(v);
		return s.Serialize(key, nullptr) && s.Serialize(text.GetBuffer() ? text.GetBuffer() : const_cast<char*>(""), length, "Buffer");
	}
	if (length == 0)
	{
		v = oCTSharedString<char>();
		return true;
	}
	unsigned long long key = 0;
	if (length > oISerializer::c_uMaxStringLength || uint64_t(length) > s.GetBytesLeftHint() || !s.Serialize(key, nullptr))
		return false;
	// The characters were always written after the key; they are read here
	// so that every following field stays in place.
	oCTString<char> text;
	char* buffer = text.Resize(length + 1);
	if (!buffer || !s.Serialize(buffer, length + 1, "Buffer"))
		return false;
	v = oCTSharedString<char>(oCTStr<char>(buffer, uint32_t(strlen(buffer))));
	return true;
}

bool _oSerializeSharedString(oISerializer& s, oCTSharedString<wchar_t>& v, char const* name)
{
	unsigned version = 0;
	unsigned length = v.GetLength();
	if (!s.Serialize(version, nullptr) || !s.Serialize(length, nullptr))
		return false;
	if (s.IsSaving())
	{
		if (length == 0)
			return true;
		unsigned long long key = oCTSharedString<wchar_t>::ComputeCrc(v);
		oCTString<wchar_t> text(v);
		return s.Serialize(key, nullptr) && s.Serialize(text, "Buffer");
	}
	if (length == 0)
	{
		v = oCTSharedString<wchar_t>();
		return true;
	}
	unsigned long long key = 0;
	oCTString<wchar_t> text;
	if (!s.Serialize(key, nullptr) || !s.Serialize(text, "Buffer"))
		return false;
	v = oCTSharedString<wchar_t>(oCTStr<wchar_t>(text));
	return true;
}
