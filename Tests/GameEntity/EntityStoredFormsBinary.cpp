// The hand-typed text fixtures of every older version in the binary object
// format: each is turned into its binary stream item by item, by the
// format's own rules and not by the engine's writer, then read; the object
// must equal the one the text fixture gives, and cuts of the stream fail.
//
// Binary rules used: every number little-endian; the version word 16 and no
// flags; the class table and the object list as blocks (0xAABB1111 ...
// 0xAABB2222) of counted entries; a string is its byte count and its bytes;
// a bool one byte; an object is a block of its class index and its fields.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>

#include "EntityTestTypes.h"
#include "GameEntity/oEntityNamedEvent.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	struct oSEntityBinaryBytes
	{
		std::string m_s;
		void U32(uint32_t v)
		{
			for (int i = 0; i < 4; ++i)
				m_s.push_back(char((v >> (8 * i)) & 0xFF));
		}
		void Str(std::string const& text)
		{
			U32(uint32_t(text.size()));
			m_s += text;
		}
	};

	// The binary stream of a text fixture of the class-table form.
	std::string oBinaryOfText(std::string const& text)
	{
		std::istringstream lines(text);
		std::string line;
		oSEntityBinaryBytes b;
		b.U32(16);
		b.U32(0);
		std::vector<std::string> classes;
		while (std::getline(lines, line))
		{
			if (line.rfind("*Class", 0) == 0 && line.rfind("*Classes=", 0) != 0)
				classes.push_back(line.substr(line.find('=') + 1));
			else if (line.rfind("*Objects=", 0) == 0)
			{
				b.U32(oISerializer::ms_uBeginBlock);
				b.U32(uint32_t(classes.size()));
				for (std::string const& c : classes)
				{
					// Name[id](major.minor) and <[super] when there is one.
					size_t const open = c.find('['), close = c.find(']'), paren = c.find('('), dot = c.find('.', paren);
					b.Str(c.substr(0, open));
					b.U32(uint32_t(std::stoul(c.substr(open + 1, close - open - 1))));
					b.U32(uint32_t(std::stoul(c.substr(paren + 1, dot - paren - 1))));
					b.U32(uint32_t(std::stoul(c.substr(dot + 1))));
					size_t const super = c.find("<[");
					b.U32(super == std::string::npos ? 0xFFFFFFFFu : uint32_t(std::stoul(c.substr(super + 2))));
				}
				b.U32(oISerializer::ms_uEndBlock);
				b.U32(oISerializer::ms_uBeginBlock);
				b.U32(0); // no object reached through pointers
				b.U32(oISerializer::ms_uEndBlock);
			}
			else if (line.rfind("Object=C", 0) == 0 || (line.find("=C") != std::string::npos && line.find('|') == std::string::npos))
			{
				b.U32(oISerializer::ms_uBeginBlock);
				b.U32(uint32_t(std::stoul(line.substr(line.find("=C") + 2))));
			}
			else if (line == "}")
				b.U32(oISerializer::ms_uEndBlock);
			else if (line.size() > 2 && line[1] == '|')
			{
				std::string const value = line.substr(line.find('=') + 1);
				switch (line[0])
				{
				case 's':
					b.Str(value);
					break;
				case 'b':
					b.m_s.push_back(char(std::stoi(value)));
					break;
				case 'i':
					b.U32(uint32_t(std::stol(value)));
					break;
				case 'u':
					b.U32(uint32_t(std::stoul(value)));
					break;
				case 'f':
				{
					float const f = std::stof(value);
					uint32_t bits = 0;
					memcpy(&bits, &f, 4);
					b.U32(bits);
					break;
				}
				default:
					ADD_FAILURE() << "no binary rule for " << line;
				}
			}
		}
		return b.m_s;
	}

	std::string oEntityFixture(std::string const& name) { return oTestReadFile(std::string(TARN_TEST_DATA) + "/" + name); }

	struct oSBinaryCase
	{
		std::string m_sFile;
		std::function<oISerializable*()> m_fnMake;
	};

	template <class T>
	std::function<oISerializable*()> oMaker()
	{
		return [] { return oNew<T>(); };
	}
} // namespace

TEST(EntityStoredFormsBinary, EveryOlderVersionReadsAsItsTextFixture)
{
	std::vector<oSBinaryCase> cases;
	for (int minor = 0; minor <= 6; ++minor)
		cases.push_back({"CpntSettings.minor" + std::to_string(minor) + ".ot", oMaker<oCTestPulseCpntSettings>()});
	for (int minor = 0; minor <= 3; ++minor)
		cases.push_back({"ValueUnion.minor" + std::to_string(minor) + ".ot", oMaker<oCEntityValueUnion>()});
	cases.push_back({"ValuePicker.minor0.ot", oMaker<oCEntityCpntValuePicker>()});
	for (int minor = 0; minor <= 4; ++minor)
		cases.push_back({"SpawnData.minor" + std::to_string(minor) + ".ot", oMaker<oCEntitySpawnData>()});
	cases.push_back({"NamedEventListener.minor0.ot", oMaker<oCEntityCpntNamedEventListenerSettings>()});
	cases.push_back({"NamedEventListener.minor1.ot", oMaker<oCEntityCpntNamedEventListenerSettings>()});
	cases.push_back({"NamedEventSender.oldname.ot", oMaker<oCEntityCpntNamedEventSenderSettings>()});
	for (oSBinaryCase const& c : cases)
	{
		SCOPED_TRACE(c.m_sFile);
		std::string const text = oEntityFixture(c.m_sFile);
		ASSERT_FALSE(text.empty());
		std::unique_ptr<oISerializable, void (*)(oISerializable*)> fromText(c.m_fnMake(), [](oISerializable* o) { oDelete(o); });
		std::unique_ptr<oISerializable, void (*)(oISerializable*)> fromBinary(c.m_fnMake(), [](oISerializable* o) { oDelete(o); });
		ASSERT_TRUE(oTestLoadObject(*fromText, text, false));
		std::string const binary = oBinaryOfText(text);
		ASSERT_TRUE(oTestLoadObject(*fromBinary, binary, true));
		EXPECT_EQ(oTestSaveObject(*fromBinary, false), oTestSaveObject(*fromText, false)) << "the same object from both formats";
		for (size_t cut : {binary.size() / 2, binary.size() - 5})
		{
			std::unique_ptr<oISerializable, void (*)(oISerializable*)> damaged(c.m_fnMake(), [](oISerializable* o) { oDelete(o); });
			EXPECT_FALSE(oTestLoadObject(*damaged, binary.substr(0, cut), true)) << "cut at " << cut;
		}
	}
}
