#pragma once
// A byte-stream stand-in for the object serializer: the same primitive
// slots, a settable file version and the bytes left, so that the stored
// forms of the curves can be written, inspected and read back.

#include "Kernel/Runtime/oConsole.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class oCCurvesTestSerializer
{
public:
	struct oSField
	{
		std::string m_sName;
		size_t m_uOffset;
		size_t m_uSize;
	};

	bool IsSaving() const { return m_bSaving; }
	oCVersion GetFileVersion() const { return m_oVersion; }
	uint64_t GetBytesLeftHint() const { return m_bSaving ? ~uint64_t(0) : m_aBytes.size() - m_uPos; }

	// Rewinds to read back what was written, under the given file version.
	void StartReading(uint16_t major = 1, uint16_t minor = 16)
	{
		m_bSaving = false;
		m_uPos = 0;
		m_oVersion = oCVersion(major, minor);
	}
	void StartWriting()
	{
		m_bSaving = true;
		m_aBytes.clear();
		m_aFields.clear();
		m_uPos = 0;
	}

	bool Serialize(float& v, char const* name) { return _Field(&v, sizeof v, name); }
	bool Serialize(unsigned& v, char const* name) { return _Field(&v, sizeof v, name); }
	bool Serialize(int& v, char const* name) { return _Field(&v, sizeof v, name); }
	bool Serialize(unsigned char& v, char const* name) { return _Field(&v, sizeof v, name); }
	bool Serialize(bool& v, char const* name)
	{
		unsigned char b = v ? 1 : 0;
		if (!_Field(&b, 1, name))
			return false;
		v = b != 0;
		return true;
	}
	bool Serialize(void* data, unsigned size, char const* name) { return _Field(data, size, name); }

	// Helpers to build streams by hand.
	template <class T>
	void Put(T v)
	{
		unsigned char b[sizeof(T)];
		std::memcpy(b, &v, sizeof(T));
		m_aBytes.insert(m_aBytes.end(), b, b + sizeof(T));
	}
	oSField const* FindField(char const* name) const
	{
		for (oSField const& f : m_aFields)
			if (f.m_sName == name)
				return &f;
		return nullptr;
	}

	bool m_bSaving = true;
	oCVersion m_oVersion{1, 16};
	std::vector<uint8_t> m_aBytes;
	std::vector<oSField> m_aFields;
	size_t m_uPos = 0;

private:
	bool _Field(void* data, size_t size, char const* name)
	{
		if (m_bSaving)
		{
			m_aFields.push_back({name ? name : "", m_aBytes.size(), size});
			auto const* p = static_cast<uint8_t const*>(data);
			m_aBytes.insert(m_aBytes.end(), p, p + size);
			return true;
		}
		if (m_aBytes.size() - m_uPos < size)
			return false;
		if (size)
			std::memcpy(data, m_aBytes.data() + m_uPos, size);
		m_uPos += size;
		return true;
	}
};
