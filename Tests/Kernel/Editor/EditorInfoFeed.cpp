/*
 * Covers the process-wide list of info feeds and the receivers that turn a feed's properties into
 * text or into pairs. A feed joins the list through Register and leaves it through Unregister or
 * its destructor, and AppendFeed hands its properties to a receiver. The tests use local feeds,
 * which drop out of the shared list when they go, so the next test starts from a list without
 * them.
 */
#include "Kernel/Editor/oInfoFeed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	class CInfoFeedTest : public oIInfoFeed
	{
	public:
		CInfoFeedTest(char const* name, int level) : oIInfoFeed(level), m_sName(name) {}
		oCTStr<char> GetFeedName() const override { return m_sName; }
		void AppendFeed(oIInfoFeedParam& receiver) const override
		{
			// Four properties and one file. The expected report text and the indexes in
			// BasicReceiverCollectsPairs depend on this order.
			receiver.AddBooleanProperty("Ready", true);
			receiver.AddIntegerProperty("Count", 3u);
			receiver.AddIntegerProperty("Delta", -2);
			receiver.AddFloatProperty("Scale", 0.5f);
			receiver.AddFile("Log", "Logs/a.txt", true);
		}
		oCTString<char> m_sName;
	};

	std::string InfoFeedStd(oCTStr<char> const& s)
	{
		return std::string(s.GetPtr(), s.GetLength());
	}

	std::vector<std::string> InfoFeedNames()
	{
		std::vector<std::string> names;
		for (oIInfoFeed* feed : oIInfoFeed::GetAllFeeds())
			names.push_back(InfoFeedStd(feed->GetFeedName()));
		return names;
	}
}

TEST(EditorInfoFeed, ListedByDescendingLevelNewestFirst)
{
	CInfoFeedTest one("one", 1), five("five", 5), fiveAgain("fiveAgain", 5);
	EXPECT_FALSE(one.IsRegistered());
	one.Register();
	five.Register();
	fiveAgain.Register();
	fiveAgain.Register(); // once only
	EXPECT_TRUE(one.IsRegistered());
	EXPECT_EQ(InfoFeedNames(), (std::vector<std::string>{"fiveAgain", "five", "one"}));
	five.Unregister();
	// A second Unregister finds nothing to remove and changes nothing.
	five.Unregister();
	EXPECT_EQ(InfoFeedNames(), (std::vector<std::string>{"fiveAgain", "one"}));
	{
		// Level 3 sorts between 5 and 1 although this feed is the newest; being newest counts only
		// among equal levels. The end of the block removes it without an Unregister call.
		CInfoFeedTest gone("gone", 3);
		gone.Register();
		EXPECT_EQ(InfoFeedNames(), (std::vector<std::string>{"fiveAgain", "gone", "one"}));
	}
	EXPECT_EQ(InfoFeedNames(), (std::vector<std::string>{"fiveAgain", "one"}));
}

TEST(EditorInfoFeed, ReportText)
{
	oCBasicInfoFeed build("Build", "1.0");
	build.Register();
	oCTString<char> s;
	oCStringInfoFeedParam::AppendAllFeeds(s);
	// The default prefix ends with a blank before " (".
	EXPECT_EQ(InfoFeedStd(s), "\n====  (0) Build ====\n * Value : 1.0\n");

	CInfoFeedTest render("Render", 3);
	render.Register();
	s.Clear();
	// The last argument is the lowest level to report: 2 lets Render through at level 3 and leaves
	// out Build at level 0.
	oCStringInfoFeedParam::AppendAllFeeds(s, "[", "]\n", 2);
	EXPECT_EQ(InfoFeedStd(s), "[ (3) Render]\n"
							  " * Ready : true\n * Count : 3\n * Delta : -2\n * Scale : 0.5\n * Log : 'Logs/a.txt'\n");
	s.Clear();
	oCStringInfoFeedParam::AppendAllFeeds(s, "<", ">", -1);
	// The suffix has no line break here, so the first property follows the title on the same line.
	EXPECT_EQ(InfoFeedStd(s).substr(0, 16), "< (3) Render> * ");
	EXPECT_NE(InfoFeedStd(s).find("< (0) Build> * Value : 1.0\n"), std::string::npos);
}

TEST(EditorInfoFeed, BasicReceiverCollectsPairs)
{
	CInfoFeedTest feed("Feed", 0);
	oCBasicInfoFeedParam receiver;
	feed.AppendFeed(receiver);
	// Files are collected apart from properties, so "Log" is not counted here and index 3 is
	// "Scale".
	ASSERT_EQ(receiver.m_aProperties.GetLength(), 4u);
	EXPECT_EQ(InfoFeedStd(receiver.m_aProperties[0].first), "Ready");
	EXPECT_EQ(InfoFeedStd(receiver.m_aProperties[0].second), "true");
	EXPECT_EQ(InfoFeedStd(receiver.m_aProperties[3].second), "0.5");
	ASSERT_EQ(receiver.m_aFiles.GetLength(), 1u);
	EXPECT_EQ(InfoFeedStd(receiver.m_aFiles[0].second), "Logs/a.txt");
}
