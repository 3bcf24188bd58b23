// The editor's tree-view memo: both maps survive a round trip in either
// format, and a record of the first version (one map by node id) loads as
// two empty maps.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/App/oEditorMemo.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	std::vector<std::pair<std::string, bool>> Entries(oCEditorMemoTreeViewStatus::oCNodeFlags const& map)
	{
		std::vector<std::pair<std::string, bool>> out;
		for (auto it = map.begin(); !it.IsEnd(); ++it)
			out.emplace_back(oTestStr(it->first), it->second);
		return out;
	}
} // namespace

TEST(EditorMemo, Registration)
{
	oExpectClassRegistration({"oCEditorMemoTreeViewStatus", 56978649, "oISerializable", 1, 1, false});
}

TEST(EditorMemo, RoundTripKeepsBothMapsInOrder)
{
	oCEditorMemoTreeViewStatus memo;
	memo.m_oExpandedNodes.InsertLast() = {oCTString<char>("Level/Props"), true};
	memo.m_oExpandedNodes.InsertLast() = {oCTString<char>("Level/Lights"), false};
	memo.m_oSelectedNodes.InsertLast() = {oCTString<char>("Level/Props/Crate"), true};
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(memo, binary);
		oCEditorMemoTreeViewStatus read;
		read.m_oSelectedNodes.InsertLast() = {oCTString<char>("stale"), true};
		ASSERT_TRUE(oTestLoadObject(read, data, binary));
		EXPECT_EQ(Entries(read.m_oExpandedNodes), Entries(memo.m_oExpandedNodes));
		EXPECT_EQ(Entries(read.m_oSelectedNodes), Entries(memo.m_oSelectedNodes));
	}
}

TEST(EditorMemo, FirstVersionLoadsAsTwoEmptyMaps)
{
	oCEditorMemoTreeViewStatus memo;
	memo.m_oExpandedNodes.InsertLast() = {oCTString<char>("stale"), true};
	std::string const fixture = oTestReadFile(TARN_TEST_DATA "/EditorMemo/Memo10.ot");
	ASSERT_FALSE(fixture.empty());
	ASSERT_TRUE(oTestLoadObject(memo, fixture, false));
	EXPECT_TRUE(memo.m_oExpandedNodes.IsEmpty());
	EXPECT_TRUE(memo.m_oSelectedNodes.IsEmpty());

	// The dropped map is still read whole: a record cut inside it is refused.
	std::string const cut = fixture.substr(0, fixture.find("u|Key=4096"));
	EXPECT_FALSE(oTestLoadObject(memo, cut, false));
}
