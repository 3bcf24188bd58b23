/*
 * Checks how oCSpriteAnimDef picks a frame from a time, how its stored form changes with the
 * version, and which defaults and class data it has. The storage tests run its Serialize against
 * an in-memory serializer that records values when saving and replays them in order when reading.
 * Values carry no names there, so the tests depend on the order and type of the fields alone.
 */
#include "Render/2d/oSpriteAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace
{
	// A serializer over a list of unnamed values: it reads them in order, or
	// appends what is written.
	class oCScriptSerializer : public oISerializer
	{
	public:
		// The type is part of a stored value: data holding an int does not satisfy a read of a
		// float, so a field whose type changes makes the read fail.
		typedef std::variant<int, float, bool, std::string> oTValue;
		explicit oCScriptSerializer(bool saving, std::vector<oTValue> values = {}) : m_aValues(std::move(values)), m_bSaving(saving) {}

		bool IsSaving() const override { return m_bSaving; }
		bool ProcessObjectAndPointers(oISerializable&, char const*) override { return false; }
		bool Serialize(oISerializable*&, char const*) override { return false; }
		bool Serialize(oISerializable&, char const*) override { return false; }
		bool Serialize(int& v, char const*) override { return _Do(v); }
		// Types that the variant cannot hold report failure, so a definition that began to use one
		// of them would fail the tests rather than lose the value silently.
		bool Serialize(unsigned int&, char const*) override { return false; }
		bool Serialize(long long&, char const*) override { return false; }
		bool Serialize(unsigned long long&, char const*) override { return false; }
		bool Serialize(float& v, char const*) override { return _Do(v); }
		bool Serialize(bool& v, char const*) override { return _Do(v); }
		bool Serialize(unsigned char&, char const*) override { return false; }
		bool Serialize(oCTString<char>& v, char const*) override
		{
			// The current text is copied in first because a save needs it; on a read, _Do replaces
			// it. A failed read returns before v is touched.
			std::string s(v.GetPtr(), v.GetLength());
			if (!_Do(s))
				return false;
			v = oCTStr<char>(s.c_str());
			return true;
		}
		bool Serialize(oCTString<wchar_t>&, char const*) override { return false; }
		bool Serialize(char*, unsigned, char const*) override { return false; }
		bool Serialize(void*, unsigned, char const*) override { return false; }
		oCVersion GetFileVersion() const override { return oCVersion(1, 0); }

		// Tells a complete read from one that succeeded but left values behind, which the return
		// value of Serialize alone does not show.
		bool IsFullyRead() const { return m_uNext == m_aValues.size(); }
		std::vector<oTValue> m_aValues;

	private:
		template <class T>
		bool _Do(T& v)
		{
			if (m_bSaving)
			{
				m_aValues.emplace_back(v);
				return true;
			}
			// The end of the list is tested before the type, since the type test indexes the list.
			// On failure neither the value nor the read position changes.
			if (m_uNext >= m_aValues.size() || !std::holds_alternative<T>(m_aValues[m_uNext]))
				return false;
			v = std::get<T>(m_aValues[m_uNext++]);
			return true;
		}
		bool m_bSaving;
		size_t m_uNext = 0;
	};
}

TEST(SpriteAnimation, FrameAtATime)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fFps;
		int m_iStart, m_iEnd;
		bool m_bLoop;
		float m_fTime;
		float m_fFrame;
		bool m_bFinished;
	};
	// The frame is the time x fps, cut to a whole number and taken modulo the frame count, plus
	// the start. For 0 to 9 there are 10 frames: 0.39 x 25 = 9.75 gives 9, and 0.41 x 25 = 10.25
	// gives 10, which wraps to 0. Without looping, a time past 10 / 25 = 0.4 gives the end frame
	// instead; at exactly 0.4 it is not yet past, so the frame wraps to 0 and the animation is not
	// finished.
	oSCase const cases[] = {
		{"25 fps, frames 0 to 9: 0.39 s is frame 9", 25.f, 0, 9, true, 0.39f, 9.f, false},
		{"0.41 s went round the loop to frame 0", 25.f, 0, 9, true, 0.41f, 0.f, false},
		{"a looping animation never finishes", 25.f, 0, 9, true, 100.f, 0.f, false},
		{"not looping, past the last frame's end: the last frame stays", 25.f, 0, 9, false, 0.41f, 9.f, true},
		{"exactly at n / fps neither test is met yet", 25.f, 0, 9, false, 0.4f, 0.f, false},
		{"the range starts at its start frame", 10.f, 4, 6, true, 0.15f, 5.f, false},
		{"end = start - 1 holds no frame: the start frame, not a modulo by 0", 25.f, 5, 4, true, 1.f, 5.f, false},
		{"end below start: the start frame, not a huge count", 25.f, 5, -20, true, 1.f, 5.f, false},
		{"an empty range that does not loop is over once started", 25.f, 5, 4, false, 1.f, 5.f, true},
		{"a rate of 0: the start frame, not a division by 0", 0.f, 2, 9, false, 1.f, 2.f, true},
		{"a negative rate: the start frame", -25.f, 2, 9, true, 1.f, 2.f, false},
		{"negative frames in the data still give a frame of the range", 25.f, -10, -1, true, 0.41f, -10.f, false},
		{"a time far past any range stays in the range", 25.f, 0, 9, true, 3.0e30f, 0.f, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCSpriteAnimDef def;
		def.m_fFps = c.m_fFps;
		def.m_iStart = c.m_iStart;
		def.m_iEnd = c.m_iEnd;
		def.m_bLoop = c.m_bLoop;
		// Frames are whole numbers, small enough for a float to hold exactly, so exact comparison
		// is right here.
		EXPECT_EQ(def.ComputeOffset(c.m_fTime), c.m_fFrame);
		EXPECT_EQ(def.IsFinished(c.m_fTime), c.m_bFinished);
	}
}

TEST(SpriteAnimation, StoredFormByVersion)
{
	oCSpriteAnimDef def;
	def.m_sName = oCTStrLiteral<char>("Walk");
	def.m_fFps = 12.f;
	def.m_iStart = 3;
	def.m_iEnd = 7;
	def.m_bLoop = false;
	def.m_bHorizontalFlip = true;
	oCScriptSerializer writer(true);
	ASSERT_TRUE(def.Serialize(writer));
	// The leading 3 is the version and the second 3 the start frame. Name and flip come last
	// because later versions append their fields; moving one would break the reading of older
	// data.
	std::vector<oCScriptSerializer::oTValue> const written = {3, 12.f, 3, 7, false, std::string("Walk"), true};
	EXPECT_EQ(writer.m_aValues, written) << "version 3, fps, start, end, loop, name, flip";

	struct oSCase
	{
		char const* m_szWhy;
		std::vector<oCScriptSerializer::oTValue> m_aData;
		char const* m_szName;
		bool m_bFlip;
	};
	oSCase const cases[] = {
		{"version 1: fps, start, end and loop only", {1, 30.f, 1, 2, true}, "", false},
		{"version 2 adds the name", {2, 30.f, 1, 2, true, std::string("Run")}, "Run", false},
		{"version 3 adds the flip", {3, 30.f, 1, 2, true, std::string("Run"), true}, "Run", true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// A new definition per row, so that fields an older version lacks show their defaults: an
		// empty name and no flip.
		oCSpriteAnimDef read;
		oCScriptSerializer reader(false, c.m_aData);
		ASSERT_TRUE(read.Serialize(reader));
		EXPECT_TRUE(reader.IsFullyRead());
		EXPECT_EQ(read.m_fFps, 30.f);
		EXPECT_EQ(read.m_iStart, 1);
		EXPECT_EQ(read.m_iEnd, 2);
		EXPECT_EQ(std::string(read.m_sName.GetPtr(), read.m_sName.GetLength()), c.m_szName);
		EXPECT_EQ(read.m_bHorizontalFlip, c.m_bFlip);
	}
	oCSpriteAnimDef cut;
	// The version, the rate and the start are there, and the read fails at the end frame.
	oCScriptSerializer truncated(false, {3, 30.f, 1});
	EXPECT_FALSE(cut.Serialize(truncated)) << "data that ends early is a failed read";
}

TEST(SpriteAnimation, Registration)
{
	oIMetaClass const* meta = oCTRegisterClass<oCSpriteAnimDef>::MetaClass();
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(meta->GetId(), 37378170u);
	EXPECT_EQ(meta->GetSuperClass(), nullptr);
	oCSpriteAnimDef const def;
	// With a default end of 9, a definition that nobody filled in plays ten frames at 25 per
	// second, 0.4 s per round.
	EXPECT_EQ(def.m_fFps, 25.f);
	EXPECT_EQ(def.m_iEnd, 9);
	EXPECT_TRUE(def.m_bLoop);
}
