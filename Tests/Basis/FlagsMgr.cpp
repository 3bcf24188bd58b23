/*
 * Checks how flag managers join and leave one global list, how shutdown reaches them, and how a
 * set of 32 flags is stored and addressed by field id. The list tests take snapshots of the global
 * list before, during and after a manager's life and compare them. The storage test sends a holder
 * object through a binary and a text stream, then loads hand-written text bodies wrapped in a
 * fixed header. The list and the debug-draw instance are shared by the whole process, so a test
 * that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Basis/oFlagsMgr.h"
#include "Basis/oGameFlagsMgr.h"
#include "Files/oStream.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"

namespace
{
	// Copies the list into a vector, so that a snapshot stays comparable after managers have come
	// and gone. Without a list the result is empty.
	std::vector<oIFlagsMgr*> oAllFlagsMgrs()
	{
		std::vector<oIFlagsMgr*> all;
		if (oIFlagsMgr::oCList* list = oIFlagsMgr::GetGlobalList())
			for (oIFlagsMgr* mgr : *list)
				all.push_back(mgr);
		return all;
	}

	class oCRecordingFlagsMgr : public oIFlagsMgr
	{
	public:
		explicit oCRecordingFlagsMgr(std::vector<oCRecordingFlagsMgr const*>& order) : m_pOrder(&order) {}
		// Appends its own address, so the vector ends up holding the call order; the vector must
		// outlive the manager.
		void Shutdown() override { m_pOrder->push_back(this); }
		std::vector<oCRecordingFlagsMgr const*>* m_pOrder;
	};

	// An object whose stored form is one flag set through the base manager.
	class oCFlagSetHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCFlagSetHolder, oISerializable, 95106)
	public:
		bool Serialize(oISerializer& s) override
		{
			oIFlagsMgr const mgr;
			return oISerializable::Serialize(s) && mgr.SerializeFlags(s, m_oSet, "m_oSet", "Set");
		}
		oCFlagSet m_oSet;
	};

	// Supplies everything around the flag lines. The ids 95106 and 1941868 must match the
	// registered classes, or the text no longer describes this holder.
	std::string oHolderText(char const* body)
	{
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oCFlagSetHolder[95106](1.0)<[1941868]\n"
						   "*Class1=oISerializable[1941868](1.0)\n*Objects=0\nObject=C0\n{\n") +
			   body + "}\n";
	}
} // namespace

void oCFlagSetHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCFlagSetHolder)

TEST(FlagsMgr, EveryManagerIsOnTheListWhileItLives)
{
	std::vector<oIFlagsMgr*> const all = oAllFlagsMgrs();
	oIFlagsMgr* const game = &oCGameFlagsMgr::GetDefault();
	EXPECT_NE(std::find(all.begin(), all.end(), game), all.end()) << "the game flags manager";
	{
		// Constructing the second manager takes over the instance, so the earlier pointer is kept
		// and written back before the local is destroyed.
		oCDebugDrawFlagsMgr* const previous = oCDebugDrawFlagsMgr::GetSingleton();
		oCDebugDrawFlagsMgr second;
		EXPECT_EQ(oCDebugDrawFlagsMgr::GetSingleton(), &second) << "the latest debug-draw manager is the instance";
		std::vector<oIFlagsMgr*> const more = oAllFlagsMgrs();
		EXPECT_EQ(more.size(), all.size() + 1);
		EXPECT_NE(std::find(more.begin(), more.end(), static_cast<oIFlagsMgr*>(&second)), more.end()) << "the debug-draw flags manager";
		*oCDebugDrawFlagsMgr::_GrabPointer() = previous;
	}
	// Comparing whole vectors checks the order of the remaining managers as well as their
	// presence.
	EXPECT_EQ(oAllFlagsMgrs(), all) << "a destroyed manager leaves the list";
}

TEST(FlagsMgr, ShutDownTellsEveryManagerInListOrder)
{
	std::vector<oCRecordingFlagsMgr const*> order;
	oCRecordingFlagsMgr first(order);
	oCRecordingFlagsMgr second(order);
	_oCleanupFlagsMgr(true);
	EXPECT_TRUE(order.empty()) << "nothing at start-up";
	_oCleanupFlagsMgr(false);
	EXPECT_EQ(order, (std::vector<oCRecordingFlagsMgr const*>{&second, &first})) << "the list puts the newest first";
}

TEST(FlagsMgr, FlagSetStoredForms)
{
	oCFlagSetHolder holder;
	holder.m_oSet.SetFlag(33, true); // bit 1
	holder.m_oSet.SetFlag(31, true);
	// Index 33 wraps to 33 - 32 = 1 and gives 0x2, index 31 gives 0x80000000; together they are
	// 2147483650, the decimal in the text form below.
	EXPECT_EQ(holder.m_oSet.GetValue(), 0x80000002u);

	oCMemoryBinaryStream binary;
	ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(holder, binary));
	std::string const bytes(reinterpret_cast<char const*>(binary.GetContent().GetData()), binary.GetLength());
	// The object's block ends with 0, the flags, 0, 0 and the block end marker.
	uint32_t const tail[5] = {0u, 0x80000002u, 0u, 0u, 0xAABB2222u};
	ASSERT_GE(bytes.size(), sizeof(tail));
	// Compares just the last 20 bytes, so the header and class table in front may change without
	// failing here.
	EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - sizeof(tail), tail, sizeof(tail)), 0);
	oCFlagSetHolder back;
	binary.SeekToBeginning();
	ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(back, binary));
	EXPECT_EQ(back.m_oSet.GetValue(), 0x80000002u);

	oCMemoryTextStream text;
	ASSERT_TRUE(oISerializable::SaveContentToTextStream(holder, text));
	std::string const written(text.GetText().GetPtr(), text.GetText().GetLength());
	EXPECT_EQ(written, oHolderText("u|(null)=0\nu|(null)=2147483650\n// typeof(_oCTBitField)\nu|=0\nu|(null)=0\n"))
		<< "unnamed values show the null name; the third one has the empty name";

	struct Case
	{
		char const* why;
		char const* body;
		bool loads;
		uint32_t flags;
	};
	// The second of the four values becomes the flags: 9, 5, 8, 7 loads as 5. The last body stops
	// after two values, so the load meets the closing brace too early.
	Case const cases[] = {
		{"the form as written", "u|(null)=0\nu|(null)=2147483650\n// typeof(_oCTBitField)\nu|=0\nu|(null)=0\n", true, 0x80000002u},
		{"the extra values are read and dropped, whatever they hold", "u|(null)=9\nu|(null)=5\nu|=8\nu|(null)=7\n", true, 5u},
		{"a truncated set fails the load", "u|(null)=0\nu|(null)=5\n", false, 0},
	};
	for (Case const& c : cases)
	{
		oCMemoryTextStream memory;
		std::string const source = oHolderText(c.body);
		memory.SetText(oCTStr<char>(source.data(), uint32_t(source.size())));
		oCFlagSetHolder loaded;
		// No case expects 0x77, so a load that left the set untouched would show.
		loaded.m_oSet.SetValue(0x77u);
		EXPECT_EQ(oISerializable::LoadContentFromTextStream(loaded, memory), c.loads) << c.why;
		if (c.loads) // a failed load resets the whole object: nothing of it to look at
		{
			EXPECT_EQ(loaded.m_oSet.GetValue(), c.flags) << c.why;
		}
	}
}

TEST(FlagsMgr, PerFlagFieldIds)
{
	struct Case
	{
		char const* why;
		unsigned fieldId;
		unsigned index;
	};
	// The index is the id's distance from 0x110C8341, valid from 0 to 31. One below the first is
	// 0xFFFFFFFF away in unsigned arithmetic and must not pass as an index.
	Case const cases[] = {
		{"the first flag's field", 0x110C8341u, 0},
		{"the last flag's field", 0x110C8341u + 31, 31},
		{"one past the last is no flag", 0x110C8341u + 32, oCFlagSet::c_uNoFlag},
		{"an id below the first is no flag (no wrap-around)", 0x110C8340u, oCFlagSet::c_uNoFlag},
	};
	for (Case const& c : cases)
		EXPECT_EQ(oCFlagSet::FieldIdToFlagIndex(c.fieldId), c.index) << c.why;
}
