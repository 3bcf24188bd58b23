#pragma once
// Engine strings as std::string, so tests compare and print them with gtest.
#include <string>

#include "Kernel/Strings/oStr.h"

inline std::string oStr(oCTStr<char> const& text)
{
	return std::string(text.GetPtr(), text.GetLength());
}
