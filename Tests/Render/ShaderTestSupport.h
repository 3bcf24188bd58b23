#pragma once
// Stored forms of the shader tests: a reflected holder of one graphics id,
// and the text or binary bytes of any object.

#include <string>

#include "Kernel/Containers/oVector.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Serialization/oSerializer.h"

class oCGfxIdTestHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGfxIdTestHolder, oISerializable, 0x7C0B0101)
public:
	bool Serialize(oISerializer& s) override
	{
		return oISerializable::Serialize(s) && m_oId.Serialize(s, "ignored");
	}
	oCGfxId m_oId;
};

// The stored bytes (binary) or text of an object; false when saving fails.
bool ShaderTestSave(oISerializable& object, bool binary, std::string& out);
bool ShaderTestLoad(oISerializable& object, bool binary, std::string const& data);
// A file of the test data folder; empty when missing.
std::string ShaderTestReadData(char const* name);
// Golden files are rewritten only on purpose: TARN_REGENERATE_GOLDENS=1.
bool ShaderTestRegenerating();
void ShaderTestWriteData(char const* name, std::string const& data);
// A stored form typed by hand (text) and its binary twin: the text loads
// into typed; regenerating rewrites the twin from it; the twin loads into
// twin. False (with a test failure) when a load or the rewrite fails.
bool ShaderTestLoadTypedAndTwin(oISerializable& typed, oISerializable& twin, char const* text, char const* binary);
// The text with its first `from` replaced by `to` (a test failure when absent).
std::string ShaderTestReplaced(std::string text, std::string const& from, std::string const& to);
