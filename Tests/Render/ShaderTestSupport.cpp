/*
 * Carries objects of the shader tests to and from their stored forms and handles the files that
 * hold those forms. Saving and loading pass through memory streams in the text or binary format;
 * ShaderTestLoadTypedAndTwin combines them with the file helpers to keep a binary file in step
 * with a hand-typed text.
 */
#include "ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Files/oStream.h"

void oCGfxIdTestHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGfxIdTestHolder)

bool ShaderTestSave(oISerializable& object, bool binary, std::string& out)
{
	if (binary)
	{
		oCMemoryBinaryStream memory;
		if (!oISerializable::SaveContentToBinaryStream(object, memory))
			return false;
		// The length is passed along because binary content may hold zero bytes.
		out.assign(reinterpret_cast<char const*>(memory.GetContent().GetData()), memory.GetContent().GetLength());
		return true;
	}
	oCMemoryTextStream memory;
	if (!oISerializable::SaveContentToTextStream(object, memory))
		return false;
	out.assign(memory.GetText().GetPtr(), memory.GetText().GetLength());
	return true;
}

bool ShaderTestLoad(oISerializable& object, bool binary, std::string const& data)
{
	if (binary)
	{
		oCMemoryBinaryStream memory;
		if (!data.empty())
			memory.Write(data.data(), unsigned(data.size()));
		// Writing leaves the stream at its end; without the rewind the load would find nothing to
		// read.
		memory.SeekToBeginning();
		return oISerializable::LoadContentFromBinaryStream(object, memory);
	}
	oCMemoryTextStream memory;
	memory.SetText(oCTStr<char>(data.data(), unsigned(data.size())));
	return oISerializable::LoadContentFromTextStream(object, memory);
}

std::string ShaderTestReadData(char const* name)
{
	std::ifstream in(std::string(TARN_TEST_DATA) + "/" + name, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

bool ShaderTestRegenerating()
{
	char const* flag = std::getenv("TARN_REGENERATE_GOLDENS");
	// Only the first character counts, so "1" and "10" both switch it on, while an unset or empty
	// variable or "0" does not.
	return flag && flag[0] == '1';
}

void ShaderTestWriteData(char const* name, std::string const& data)
{
	std::ofstream out(std::string(TARN_TEST_DATA) + "/" + name, std::ios::binary);
	out << data;
}

bool ShaderTestLoadTypedAndTwin(oISerializable& typed, oISerializable& twin, char const* text, char const* binary)
{
	bool ok = ShaderTestLoad(typed, false, ShaderTestReadData(text));
	EXPECT_TRUE(ok) << text;
	// The twin is rewritten before it is read below, so a regenerating run loads the bytes just
	// written.
	if (ok && ShaderTestRegenerating())
	{
		std::string bytes;
		ok = ShaderTestSave(typed, true, bytes);
		EXPECT_TRUE(ok) << binary;
		ShaderTestWriteData(binary, bytes);
	}
	bool const loaded = ok && ShaderTestLoad(twin, true, ShaderTestReadData(binary));
	EXPECT_TRUE(loaded) << binary;
	return loaded;
}

std::string ShaderTestReplaced(std::string text, std::string const& from, std::string const& to)
{
	size_t const at = text.find(from);
	EXPECT_NE(at, std::string::npos) << from;
	return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
