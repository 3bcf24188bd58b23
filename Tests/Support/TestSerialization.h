#pragma once
// Saving an object to a standard string and loading it back, in the text
// or the binary object format, for tests that round-trip or damage files.

#include <gtest/gtest.h>

#include <string>

#include "Files/oStream.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

// The whole file; an empty string (and a test failure) when the save fails.
// A record of class T made by the registry, as the groups that own records
// make theirs (and destroy them through it).
template <class T>
T& oTestNewRecord()
{
	return *static_cast<T*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<T>::MetaClass()));
}

inline std::string oTestSaveObject(oISerializable& obj, bool binary)
{
	if (binary)
	{
		oCMemoryBinaryStream memory;
		EXPECT_TRUE(oISerializable::SaveContentToBinaryStream(obj, memory));
		return std::string(reinterpret_cast<char const*>(memory.GetContent().GetData()), memory.GetLength());
	}
	oCMemoryTextStream memory;
	EXPECT_TRUE(oISerializable::SaveContentToTextStream(obj, memory));
	return std::string(memory.GetText().GetPtr(), memory.GetText().GetLength());
}

inline bool oTestLoadObject(oISerializable& obj, std::string const& data, bool binary)
{
	if (binary)
	{
		oCMemoryBinaryStream memory;
		memory.Write(data.data(), data.size());
		memory.SeekToBeginning();
		return oISerializable::LoadContentFromBinaryStream(obj, memory);
	}
	oCMemoryTextStream memory;
	memory.SetText(oCTStr<char>(data.data(), uint32_t(data.size())));
	return oISerializable::LoadContentFromTextStream(obj, memory);
}

// The text with the first from replaced by to (a test failure when from is
// not there): how tests turn a saved file into an older or damaged one.
inline std::string oTestReplaced(std::string text, std::string const& from, std::string const& to)
{
	size_t const at = text.find(from);
	EXPECT_NE(at, std::string::npos) << from;
	if (at != std::string::npos)
		text.replace(at, from.size(), to);
	return text;
}

// A stored object written as an older minor: the header and base part of a
// fresh text save with the class's minor replaced (classTag "oCFoo[123]"),
// then the fields typed in the older layout after the first baseLines lines
// of the object's body (how tests type a file of an older version).
inline std::string oTestOlderForm(oISerializable& fresh, char const* classTag, unsigned minor, unsigned baseLines, std::string const& fields)
{
	std::string text = oTestSaveObject(fresh, false);
	std::string const tag = std::string(classTag) + "(1.";
	size_t const at = text.find(tag);
	EXPECT_NE(at, std::string::npos) << classTag;
	if (at == std::string::npos)
		return text;
	size_t const close = text.find(')', at);
	text.replace(at + tag.size(), close - at - tag.size(), std::to_string(minor));
	size_t body = text.find("{\n") + 2;
	for (unsigned i = 0; i < baseLines; ++i)
		body = text.find('\n', body) + 1;
	return text.substr(0, body) + fields + "}\n";
}
