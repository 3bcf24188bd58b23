#pragma once
// A small legacy writer for the stored-form tests of the game's settings:
// a table of stored items written in both object formats, so that fixtures
// come from the field tables, not from the reader's code.
//
// Format rules it follows: the text form line by line ("k|name=value",
// nested objects as "name=C<class>" and a braced block); the binary one
// little-endian with the version word 16, no flags, the class table and the
// object list as counted blocks (0xAABB1111 ... 0xAABB2222), a string as its
// byte count and bytes, a bool one byte, every other number four bytes, an
// object a block of its class index and its fields.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oAlloc.h"
#include "Serialization/SerializationBytes.h"
#include "Support/TestSerialization.h"

namespace oLegacyForms
{
	// One stored item: 's' string, 'b' bool, 'u' word, 'i' signed word, 'f' float, '{' an
	// object of class m_sValue (an index into the class table), '}' its end.
	struct oSItem
	{
		char m_cKind;
		std::string m_sName;
		std::string m_sValue;
	};

	struct oSClass
	{
		char const* m_szName;
		uint32_t m_uId;
		unsigned m_uMinor;
		uint32_t m_uSuper; // all ones: none
	};

	struct oSLegacyFile
	{
		std::vector<oSClass> m_aoClasses;
		std::vector<oSItem> m_aoItems; // the main object's fields

		std::string Text() const
		{
			std::string t = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" + std::to_string(m_aoClasses.size()) + "\n";
			for (size_t i = 0; i < m_aoClasses.size(); ++i)
			{
				oSClass const& c = m_aoClasses[i];
				t += "*Class" + std::to_string(i) + "=" + c.m_szName + "[" + std::to_string(c.m_uId) + "](1." + std::to_string(c.m_uMinor) + ")";
				if (c.m_uSuper != 0xFFFFFFFFu)
					t += "<[" + std::to_string(c.m_uSuper) + "]";
				t += "\n";
			}
			t += "*Objects=0\nObject=C" + std::to_string(m_aoClasses.size() - 1) + "\n{\n";
			for (oSItem const& item : m_aoItems)
			{
				std::string const name = item.m_sName.empty() ? "(null)" : item.m_sName;
				if (item.m_cKind == '{')
					t += name + "=C" + item.m_sValue + "\n{\n";
				else if (item.m_cKind == '}')
					t += "}\n";
				else
					t += std::string(1, item.m_cKind) + "|" + name + "=" + item.m_sValue + "\n";
			}
			return t + "}\n";
		}

		std::string Binary() const
		{
			oSSerTestBytes b;
			b.U32(16).U32(0).Begin().U32(uint32_t(m_aoClasses.size()));
			for (oSClass const& c : m_aoClasses)
				b.Str(c.m_szName).U32(c.m_uId).U32(1).U32(c.m_uMinor).U32(c.m_uSuper);
			b.End().Begin().U32(0).End(); // no object reached through pointers
			b.Begin().U32(uint32_t(m_aoClasses.size() - 1));
			for (oSItem const& item : m_aoItems)
				switch (item.m_cKind)
				{
				case '{':
					b.Begin().U32(uint32_t(std::stoul(item.m_sValue)));
					break;
				case '}':
					b.End();
					break;
				case 's':
					b.Str(item.m_sValue.c_str());
					break;
				case 'b':
					b.U8(uint8_t(std::stoi(item.m_sValue)));
					break;
				case 'u':
					b.U32(uint32_t(std::stoul(item.m_sValue)));
					break;
				case 'i':
					b.U32(uint32_t(std::stoi(item.m_sValue)));
					break;
				case 'f':
					b.F32(std::stof(item.m_sValue));
					break;
				default:
					ADD_FAILURE() << "no binary rule for " << item.m_cKind;
				}
			b.End();
			return b.m_s;
		}
	};

	inline constexpr uint32_t c_uNone = 0xFFFFFFFFu;
	inline constexpr unsigned c_uPickerClass = 2; // index in every table below
	inline oSClass const c_oSerializable{"oISerializable", 1941868, 0, c_uNone};
	inline oSClass const c_oCpntSettings{"oIEntityCpntSettings", 207651625, 6, 1941868};
	inline oSClass const c_oPicker{"oCEntityCpntPicker", 228062177, 0, 1941868};

	inline void oAddPicker(std::vector<oSItem>& items, std::string const& name, std::string const& selected, std::string const& manual)
	{
		items.push_back({'{', name, std::to_string(c_uPickerClass)});
		items.push_back({'s', "", selected});
		items.push_back({'s', "", manual});
		items.push_back({'}', "", ""});
	}

	// The component settings' own part (its current minor, 6): named, active
	// on start, savable.
	inline std::vector<oSItem> oCpntSettingsItems(std::string const& name)
	{
		std::vector<oSItem> items = {{'s', "", name}, {'b', "m_bEnabled", "1"}, {'b', "m_bActivateOnStart", "1"},
			{'b', "m_bAutoDeactivate", "0"}, {'b', "m_bSavable", "1"}, {'b', "m_bEditorDisplay", "1"}, {'s', "m_sGroup", ""}};
		oAddPicker(items, "m_oActivationTarget", "", "");
		oAddPicker(items, "m_oDeactivationTarget", "", "");
		oAddPicker(items, "m_oFollower", "", "");
		for (char const* f : {"0.25", "0.5", "0.75", "1"})
			items.push_back({'f', "", f});
		return items;
	}

	// Both formats give the same object; it saves and reads back the same in
	// both; cuts of either form are refused.
	template <class T>
	inline void oExpectBothFormats(oSLegacyFile const& file, T& fromText, T& fromBinary)
	{
		std::string const text = file.Text(), binary = file.Binary();
		ASSERT_TRUE(oTestLoadObject(fromText, text, false)) << text;
		ASSERT_TRUE(oTestLoadObject(fromBinary, binary, true));
		std::string const saved = oTestSaveObject(fromText, false);
		EXPECT_EQ(oTestSaveObject(fromBinary, false), saved) << "the same object from both formats";
		for (bool asBinary : {false, true})
		{
			T& again = oTestNewRecord<T>();
			EXPECT_TRUE(oTestLoadObject(again, oTestSaveObject(fromText, asBinary), asBinary));
			EXPECT_EQ(oTestSaveObject(again, false), saved) << (asBinary ? "binary" : "text") << " round trip";
			oDelete(&again);
		}
		for (size_t cut : {binary.size() / 2, binary.size() - 5})
		{
			T& damaged = oTestNewRecord<T>();
			EXPECT_FALSE(oTestLoadObject(damaged, binary.substr(0, cut), true)) << "binary cut at " << cut;
			oDelete(&damaged);
		}
		T& damaged = oTestNewRecord<T>();
		EXPECT_FALSE(oTestLoadObject(damaged, text.substr(0, text.size() * 3 / 4), false)) << "text cut";
		oDelete(&damaged);
	}
	inline constexpr unsigned c_uValuePickerClass = 3; // index in the tables below
	inline oSClass const c_oValuePicker{"oCEntityCpntValuePicker", 228062178, 0, 1941868};
	inline constexpr unsigned c_uLatest = 99;

	// A value picker of minor 0: the publisher's name and signal id (the
	// default stays the one the settings' constructor set).
	inline void oAddValuePicker(std::vector<oSItem>& items, std::string const& name, std::string const& cpnt, int signal)
	{
		items.push_back({'{', name, std::to_string(c_uValuePickerClass)});
		items.push_back({'s', "", cpnt});
		items.push_back({'i', "m_iSignalId", std::to_string(signal)});
		items.push_back({'}', "", ""});
	}

	// One stored row: from minor m_uFirst to m_uLast. 'P' a picker of that
	// name, 'V' a value picker of that publisher, 'L' n value pickers in a
	// vector, 'T' n tri-bools in a vector, others as oSItem.
	struct oSRow
	{
		unsigned m_uFirst, m_uLast;
		char m_cKind;
		char const* m_szValue;
		unsigned m_uCount = 1;
	};

	inline void oAddRows(oSLegacyFile& file, unsigned minor, std::vector<oSRow> const& rows)
	{
		for (oSRow const& row : rows)
		{
			if (minor < row.m_uFirst || minor > row.m_uLast)
				continue;
			for (unsigned n = 0; n < (row.m_cKind == 'L' || row.m_cKind == 'T' ? 1u : row.m_uCount); ++n)
				switch (row.m_cKind)
				{
				case 'P': oAddPicker(file.m_aoItems, "", row.m_szValue, row.m_szValue); break;
				case 'V': oAddValuePicker(file.m_aoItems, "", row.m_szValue, 5); break;
				case 'L':
				case 'T':
					file.m_aoItems.push_back({'u', "Vector.Length", std::to_string(row.m_uCount)});
					for (unsigned i = 0; i < row.m_uCount; ++i)
					{
						std::string const name = "Vector[" + std::to_string(i) + "]";
						if (row.m_cKind == 'L')
							oAddValuePicker(file.m_aoItems, name, std::string(row.m_szValue) + std::to_string(i), 7);
						else
							file.m_aoItems.push_back({'u', name, std::to_string(i % 3)});
					}
					break;
				default: file.m_aoItems.push_back({row.m_cKind, "", row.m_szValue});
				}
		}
	}

	// The hittable's stored rows; the dropped ones name publishers no field takes.
	inline std::vector<oSRow> const c_aoHittableRows = {
		{0, 4, 'V', "Old"},
		{0, 4, 'P', "Old"},
		{0, 4, 'P', "Old"},
		{0, 4, 'V', "Old", 3},
		{0, 4, 'P', "Old"},
		{0, 4, 'V', "Old", 7},
		{2, c_uLatest, 'P', "Rock"},
		{2, c_uLatest, 'P', "Ice"},
		{2, c_uLatest, 'P', "Fire"},
		{2, c_uLatest, 'P', "Magnet"},
		{4, c_uLatest, 'V', "Shield"},
		{3, 7, 'V', "Old"},
		{5, c_uLatest, 'L', "Kind", 8},
		{6, c_uLatest, 'P', "Burning"},
		{7, 13, 'b', "1"},
		{7, c_uLatest, 'f', "2.5"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'b', "0"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'b', "0"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'b', "0"},
		{8, c_uLatest, 'b', "1"},
		{8, c_uLatest, 'P', "Other"},
		{9, c_uLatest, 'P', "Body"},
		{10, c_uLatest, 'b', "1"},
		{11, 11, 'b', "1"},
		{12, c_uLatest, 'b', "1"},
		{13, c_uLatest, 'V', "Bump"},
		{14, c_uLatest, 'V', "Combo"},
		{15, c_uLatest, 'b', "0"},
		{16, c_uLatest, 'V', "MinTime"},
		{17, c_uLatest, 'V', "IgnoreRock"},
		{18, c_uLatest, 'V', "IgnoreCpu"},
	};

	// The names a loaded picker and value picker hold.
	inline std::string Name(oCEntityCpntPicker const& p) { return p.GetSelectedName().GetName().GetPtr(); }
	inline std::string Name(oCEntityCpntValuePicker const& p) { return p.GetCpntName().GetName().GetPtr(); }
} // namespace oLegacyForms
