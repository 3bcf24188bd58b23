#pragma once
// Older stored forms made from a text save of today's: the class's minor
// lowered in the class table and the lines of the fields that minor did
// not store taken out (they are written with their names).
//
//     oSTestStoredField const fields[] = {{"m_fCamHeightFov", 1}};
//     oTestLoadObject(cam, oTestAsMinor(text, "oCBasicCamGo", 0, fields), false);

#include <string>

struct oSTestStoredField
{
	char const* m_szName;
	unsigned m_uFromMinor;
};

inline std::string oTestAsMinor(std::string text, char const* className, unsigned minor, oSTestStoredField const* fields, size_t count)
{
	size_t const at = text.find(std::string("=") + className + "[");
	size_t const open = text.find("](1.", at);
	size_t const close = text.find(')', open);
	text.replace(open + 4, close - open - 4, std::to_string(minor));
	for (size_t i = 0; i < count; ++i)
	{
		if (fields[i].m_uFromMinor <= minor)
			continue;
		std::string const key = std::string("|") + fields[i].m_szName + "=";
		for (size_t line = text.find(key); line != std::string::npos; line = text.find(key))
		{
			size_t const begin = text.rfind('\n', line) + 1;
			text.erase(begin, text.find('\n', line) + 1 - begin);
		}
	}
	return text;
}

template <size_t N>
std::string oTestAsMinor(std::string const& text, char const* className, unsigned minor, oSTestStoredField const (&fields)[N])
{
	return oTestAsMinor(text, className, minor, fields, N);
}

// The text cut after the line holding lastLine and more lines after it,
// then the object closed: an object's older form when its newer fields all
// came last.
inline std::string oTestCutAfter(std::string const& text, char const* lastLine, unsigned more)
{
	size_t end = text.find(lastLine);
	if (end == std::string::npos)
		return std::string();
	end = text.find('\n', end);
	for (unsigned i = 0; i < more && end != std::string::npos; ++i)
		end = text.find('\n', end + 1);
	return end == std::string::npos ? text : text.substr(0, end + 1) + "}\n";
}
