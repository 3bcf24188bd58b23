/*
 * Builds a watermark and a copy of it on the stack to check that each counts on the global list
 * until its scope ends, and that an enabled one still needs the global switch to show.
 */
#include <gtest/gtest.h>

#include "Ui/o2dWatermark.h"

namespace
{
	unsigned WatermarkCount()
	{
		oC2dWatermark::oCList const* list = oC2dWatermark::GetGlobalList();
		return list != nullptr ? list->GetLength() : 0u;
	}

	TEST(UiWatermarks, LiveOnTheGlobalListAndShowUnderBothSwitches)
	{
		// A starting count makes the test independent of watermarks that already exist.
		unsigned const before = WatermarkCount();
		{
			oC2dWatermark build(oCTStrLiteral<char>("build 1"), oC2dWatermarkPlacement(oCVec2(0, 0), oCVec2(-8, -8), 2, 2));
			oC2dWatermark copy(build);
			EXPECT_EQ(WatermarkCount(), before + 2);
			EXPECT_EQ(copy.GetText(), "build 1");
			EXPECT_EQ(copy.GetPlacement().m_eHAlign, 2);
			EXPECT_FALSE(build.IsEnabled());
			build.SetEnabled(true);
			oC2dWatermark::SetAllEnabled(false);
			EXPECT_FALSE(build.IsShown()) << "the global switch is off";
			oC2dWatermark::SetAllEnabled(true);
			EXPECT_TRUE(build.IsShown());
			oC2dWatermark::SetAllEnabled(false);
			build.Clear();
			EXPECT_TRUE(build.GetText().IsEmpty());
			EXPECT_TRUE(build.IsDirty());
		}
		EXPECT_EQ(WatermarkCount(), before);
	}
} // namespace
