/*
 * Exercises a single animation track: sampling at a time, wrapping times, editing keys, thinning
 * out constant keys, and storing in the Plain and F2A2 formats. Many tests move keys along x only,
 * so a sampled pose reduces to one number that SampleX returns and that can be checked by hand.
 * Storage tests go through RoundTrip, or load altered data and expect a refusal. The last test
 * shows how a bone uses a track and what it gives when the track has no keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "AnimationTestSupport.h"
#include "Render/Animation/oAnimationTrack.h"
#include "Render/Meshes/oSkeleton.h"
#include "Support/TestSerialization.h"

namespace
{
	float const c_fNaN = std::numeric_limits<float>::quiet_NaN();
	float const c_fInf = std::numeric_limits<float>::infinity();

	// The key starts at x = -99, a value no track here holds, so a call that reports success
	// without writing the key would show in the result.
	float SampleX(oCAnimationTrack const& track, float time, bool loop)
	{
		oCAnimKeyTr key = AnimTestKey(-99.f);
		EXPECT_TRUE(track.ComputeValueAtTime(time, key, loop));
		return key.m_v3Translation.m_fX;
	}

	// A failed load is reported but does not stop the test, so callers that index keys assert the
	// key count first.
	oCAnimationTrack RoundTrip(oCAnimationTrack& track, bool binary)
	{
		oCAnimationTrack loaded;
		EXPECT_TRUE(oTestLoadObject(loaded, oTestSaveObject(track, binary), binary));
		return loaded;
	}
}

// Keys at 0, 0.5 and 1 s moved to x = 0, 2 and 6: duration 1.
TEST(AnimationTrack, SamplingTable)
{
	// Worked by hand: 0.75 is half way between the keys at 0.5 and 1, so x = 2 + 0.5 x (6 - 2) =
	// 4. Looping 2.5 goes back two periods of 1 s to 0.5, the middle key.
	oCAnimationTrack const track = AnimTestTrack("T", {0.f, 0.5f, 1.f}, {0.f, 2.f, 6.f});
	struct
	{
		float m_fTime;
		bool m_bLoop;
		float m_fX;
		char const* m_szWhy;
	} const rows[] = {
		{0.f, false, 0.f, "at the first key"},
		{-1.f, true, 0.f, "before the first key: the first, also when looping"},
		{0.25f, false, 1.f, "between the first two keys"},
		{0.5f, false, 2.f, "at the middle key"},
		{0.75f, false, 4.f, "between the last two keys"},
		{1.f, true, 6.f, "at the last key"},
		{1.5f, false, 6.f, "past the end without loop: clamped to the last key"},
		{2.5f, true, 2.f, "looping 2.5 samples 0.5"},
		{2.f, true, 6.f, "looping a whole number of periods samples the last key, not the first"},
		{1000.25f, true, 1.f, "far periods come back in one step"},
		{1e30f, true, 6.f, "a huge multiple still lands on the last key"},
		{c_fInf, true, 6.f, "+inf looping: the last key (the period loop would never end)"},
		{c_fInf, false, 6.f, "+inf: the last key"},
		{-c_fInf, true, 0.f, "-inf: the first key"},
		{c_fNaN, true, 0.f, "not a number: the first key, no NaN in the result"},
		{c_fNaN, false, 0.f, "not a number without loop: the first key"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		EXPECT_FLOAT_EQ(SampleX(track, row.m_fTime, row.m_bLoop), row.m_fX) << row.m_fTime;
	}

	// The rotation is slerped with the same factor: half way from 0 to 90
	// degrees about Z is 45.
	oCAnimationTrack turning;
	turning.AddEndKey(0.f, AnimTestKey(0.f, 0.f), false);
	turning.AddEndKey(2.f, AnimTestKey(0.f, 90.f), false);
	oCAnimKeyTr key;
	ASSERT_TRUE(turning.ComputeValueAtTime(1.f, key, false));
	ExpectSameOrientation(key.m_qRotation, AnimTestKey(0.f, 45.f).m_qRotation, 1e-5f);
}

TEST(AnimationTrack, DegenerateTracks)
{
	oCAnimKeyTr key = AnimTestKey(-99.f);
	oCAnimationTrack empty;
	EXPECT_FALSE(empty.ComputeValueAtTime(0.5f, key, true));
	EXPECT_EQ(key.m_v3Translation.m_fX, -99.f) << "untouched without keys";
	EXPECT_EQ(empty.GetDuration(), 0.f);

	oCAnimationTrack const one = AnimTestTrack("One", {0.3f}, {7.f});
	// The single key lies at 0.3, not 0, so the times fall before, on and after it. With no second
	// key there is nothing to interpolate, and the result is exact in every case.
	for (float t : {-5.f, 0.f, 0.3f, 0.31f, 2.5f, 1e9f, c_fInf, c_fNaN})
		for (bool loop : {false, true})
			EXPECT_EQ(SampleX(one, t, loop), 7.f) << "one key at every time: " << t;

	// A last key time of 0 always gives the first key.
	oCAnimationTrack const still = AnimTestTrack("Still", {0.f, 0.f}, {1.f, 2.f});
	// A last time of 0 leaves no period to wrap by, so even looping 3 s must not reach the second
	// key, x = 2.
	for (float t : {0.f, 0.5f, 3.f})
		EXPECT_EQ(SampleX(still, t, true), 1.f) << t;

	// Two equal times (a corrupt file could hold them): the later key at
	// that time, each side interpolated toward its own key, never a NaN.
	oCAnimationTrack const twice = AnimTestTrack("Twice", {0.f, 1.f, 1.f, 2.f}, {0.f, 10.f, 20.f, 30.f});
	// At 0.5 the pair is the first key and the x = 10 key at 1 s, giving 5; at 1.5 it is the x =
	// 20 key and the last, giving 25.
	EXPECT_FLOAT_EQ(SampleX(twice, 0.5f, false), 5.f);
	EXPECT_FLOAT_EQ(SampleX(twice, 1.f, false), 20.f);
	EXPECT_FLOAT_EQ(SampleX(twice, 1.5f, false), 25.f);
}

// Uneven key times: the search finds every key exactly at its time and the
// right pair half way between.
TEST(AnimationTrack, BinarySearchAtAndBetweenEveryKey)
{
	float const times[] = {0.f, 0.1f, 0.15f, 0.5f, 0.9f, 1.f, 1.7f, 3.f};
	// Using i * i for x makes each interval rise by a different amount, so another pair of keys
	// would give another number: at 0.325, between keys 2 and 3, the result is (4 + 9) / 2 = 6.5.
	oCAnimationTrack track;
	for (unsigned i = 0; i < 8; ++i)
		track.AddEndKey(times[i], AnimTestKey(float(i * i)), false);
	for (unsigned i = 0; i < 8; ++i)
	{
		EXPECT_FLOAT_EQ(SampleX(track, times[i], false), float(i * i)) << "at key " << i;
		if (i + 1 < 8)
		{
			EXPECT_NEAR(SampleX(track, (times[i] + times[i + 1]) * 0.5f, false), (float(i * i) + float((i + 1) * (i + 1))) * 0.5f, 1e-4f)
				<< "between keys " << i << " and " << i + 1;
		}
	}
}

TEST(AnimationTrack, TimeModulo)
{
	// The last key time, 1, is the period. Whole multiples stay on the end (2 gives 1, not 0), and
	// a negative looping time wraps upward, -0.25 to 0.75, whereas ComputeValueAtTime gives the
	// first key for a looping -1.
	oCAnimationTrack const track = AnimTestTrack("T", {0.f, 1.f}, {0.f, 1.f});
	struct
	{
		float m_fTime;
		bool m_bLoop;
		float m_fExpected;
	} const rows[] = {
		{2.5f, true, 0.5f},
		{1.f, true, 1.f},
		{2.f, true, 1.f},
		{-0.25f, true, 0.75f},
		{0.f, true, 0.f},
		{-1.f, false, 0.f},
		{0.5f, false, 0.5f},
		{3.f, false, 1.f},
		{c_fNaN, true, 0.f},
		{c_fNaN, false, 0.f},
		{c_fInf, true, 1.f},
		{-c_fInf, true, 0.f},
	};
	for (auto const& row : rows)
		EXPECT_FLOAT_EQ(track.TimeModulo(row.m_fTime, row.m_bLoop), row.m_fExpected) << row.m_fTime << (row.m_bLoop ? " looping" : "");
	EXPECT_EQ(oCAnimationTrack().TimeModulo(0.5f, true), 0.f) << "no keys";
	EXPECT_EQ(AnimTestTrack("Z", {0.f}, {0.f}).TimeModulo(0.5f, true), 0.f) << "last time 0";
}

TEST(AnimationTrack, Editing)
{
	// AddEndKey merges only an exactly equal last key.
	oCAnimationTrack track;
	track.AddEndKey(0.f, AnimTestKey(1.f), true);
	// The second key equals the first, so none is added: the only key moves from 0 to 1 s and
	// nothing is left at 0.
	track.AddEndKey(1.f, AnimTestKey(1.f), true);
	EXPECT_EQ(track.GetKeyCount(), 1u);
	EXPECT_EQ(track.GetDuration(), 1.f) << "the merged key moved to the new time";
	track.AddEndKey(2.f, AnimTestKey(1.0001f), true);
	EXPECT_EQ(track.GetKeyCount(), 2u) << "a key that differs slightly is appended";
	track.AddEndKey(3.f, AnimTestKey(1.0001f), false);
	EXPECT_EQ(track.GetKeyCount(), 3u) << "without merge, appended";

	// SetOrInsertKey: replace within the tolerance (time kept), insert in
	// order, append past the end.
	oCAnimationTrack edit = AnimTestTrack("E", {0.f, 1.f, 2.f}, {0.f, 1.f, 2.f});
	// 1.05 is within 0.1 of the key at 1 s: the value changes to x = 10 but the time stays 1, so
	// repeated edits near a key do not make it drift.
	edit.SetOrInsertKey(1.05f, AnimTestKey(10.f), 0.1f);
	ASSERT_EQ(edit.GetKeyCount(), 3u);
	EXPECT_EQ(edit.GetKeyTimes()[1], 1.f);
	EXPECT_EQ(edit.GetKeys()[1].m_v3Translation.m_fX, 10.f);
	// No key is within 0.1 of 0.5, so one is inserted, and later keys move up one index to keep
	// the times in order.
	edit.SetOrInsertKey(0.5f, AnimTestKey(5.f), 0.1f);
	ASSERT_EQ(edit.GetKeyCount(), 4u);
	EXPECT_EQ(edit.GetKeyTimes()[1], 0.5f);
	EXPECT_EQ(edit.GetKeys()[1].m_v3Translation.m_fX, 5.f);
	edit.SetOrInsertKey(4.f, AnimTestKey(40.f), 0.1f);
	ASSERT_EQ(edit.GetKeyCount(), 5u);
	EXPECT_EQ(edit.GetDuration(), 4.f);
	oCAnimationTrack fresh;
	fresh.SetOrInsertKey(3.f, AnimTestKey(3.f), 0.1f);
	EXPECT_EQ(fresh.GetKeyCount(), 1u) << "an empty track appends";

	// DeleteKey removes the first key within the tolerance.
	EXPECT_TRUE(edit.DeleteKey(0.45f, 0.1f));
	EXPECT_EQ(edit.GetKeyCount(), 4u);
	EXPECT_EQ(edit.GetKeyTimes()[1], 1.f);
	EXPECT_FALSE(edit.DeleteKey(10.f, 0.1f));

	// ChangeLastTimeKey on an empty track changes nothing.
	oCAnimationTrack none;
	none.ChangeLastTimeKey(5.f);
	EXPECT_EQ(none.GetKeyCount(), 0u);
	edit.ChangeLastTimeKey(5.f);
	EXPECT_EQ(edit.GetDuration(), 5.f);

	// ComputeBounding leaves the box alone without keys.
	oCBox3 box = {oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)};
	none.ComputeBounding(box);
	EXPECT_EQ(box.m_v3Min, oCVec3(-1.f, -1.f, -1.f));
	// The box is replaced, not grown: its old corner at -1 is gone, and the limits come from the
	// keys alone, x from 0 to 40.
	edit.ComputeBounding(box);
	EXPECT_EQ(box.m_v3Min, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(box.m_v3Max, oCVec3(40.f, 0.f, 0.f));

	// SetAllKeys refuses counts that differ and times that descend.
	float const times[] = {0.f, 2.f, 1.f};
	oCAnimKeyTr const keys[] = {AnimTestKey(0.f), AnimTestKey(1.f), AnimTestKey(2.f)};
	EXPECT_FALSE(none.SetAllKeys(oCTBuffer<float const>(times, 3), oCTBuffer<oCAnimKeyTr const>(keys, 2)));
	EXPECT_FALSE(none.SetAllKeys(oCTBuffer<float const>(times, 3), oCTBuffer<oCAnimKeyTr const>(keys, 3)));
	EXPECT_TRUE(none.SetAllKeys(oCTBuffer<float const>(times, 2), oCTBuffer<oCAnimKeyTr const>(keys, 2)));
	EXPECT_EQ(none.GetDuration(), 2.f);
}

TEST(AnimationTrack, RemoveConstantKeys)
{
	auto xs = [](oCAnimationTrack const& t) {
		std::string s;
		for (oCAnimKeyTr const& k : t.GetKeys())
			s += std::to_string(int(k.m_v3Translation.m_fX)) + " ";
		return s;
	};
	struct
	{
		std::initializer_list<float> m_aX;
		// A key goes only when it equals both neighbours within these tolerances. In 1 1 1 2 the
		// third key has a 2 beside it and stays, while the second is removed. Both tolerances at 0
		// switch the removal off; a position tolerance of 0 alone still removes exact repeats.
		float m_fPosition, m_fAngle;
		char const* m_szKept;
		char const* m_szWhy;
	} const rows[] = {
		{{1, 1, 1, 2}, 0.01f, 0.01f, "1 1 2 ", "A A A B: only the second key goes"},
		{{1, 1, 1, 1, 1}, 0.01f, 0.01f, "1 1 ", "a constant run keeps its ends"},
		{{1, 1, 1, 2}, 0.f, 0.f, "1 1 1 2 ", "both tolerances 0: nothing"},
		{{1, 1}, 0.01f, 0.01f, "1 1 ", "two keys: nothing"},
		{{1, 1, 1, 2}, 0.f, 0.01f, "1 1 2 ", "position tolerance 0: exactly equal translations"},
		{{1, 2, 3, 4}, 0.5f, 0.01f, "1 2 3 4 ", "no key equals both neighbours"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCAnimationTrack track;
		float t = 0.f;
		for (float x : row.m_aX)
			track.AddEndKey(t++, AnimTestKey(x), false);
		oCAnimationUtils::RemoveConstantKeys(track, row.m_fPosition, row.m_fAngle);
		EXPECT_EQ(xs(track), row.m_szKept);
		EXPECT_EQ(track.GetKeyTimes().GetLength(), track.GetKeyCount());
	}
	// A rotation beyond the angle tolerance keeps its key.
	oCAnimationTrack turning;
	turning.AddEndKey(0.f, AnimTestKey(1.f, 0.f), false);
	turning.AddEndKey(1.f, AnimTestKey(1.f, 10.f), false);
	turning.AddEndKey(2.f, AnimTestKey(1.f, 0.f), false);
	oCAnimationUtils::RemoveConstantKeys(turning, 0.01f, 0.01f);
	EXPECT_EQ(turning.GetKeyCount(), 3u);
}

// Keys turned about axes all around, and moved over a few metres.
TEST(AnimationTrack, F2A2RoundTripsWithinHalfAQuantum)
{
	oCAnimationTrack track;
	track.SetName(oCTStrLiteral<char>("Rig:Arm"));
	track.SetKeyFormat(oSAnimationKeyFormat::F2A2);
	for (unsigned i = 0; i < 12; ++i)
	{
		oCQuaternion q;
		// The constant y of 0.4 keeps the axis from having length zero, so dividing by its length
		// on the next line is defined for every i.
		oCVec3 axis(std::cos(0.7f * float(i)), 0.4f, std::sin(0.9f * float(i)));
		q.SetFromAxisAngle(axis * (1.f / std::sqrt(axis.GetSquareNorm())), -3.f + 0.5f * float(i));
		// Spacing is uneven: the first times are 0, 0.15, 0.3 and 0.3 again (up to rounding), then
		// 0.45.
		track.AddEndKey(0.1f * float(i) + 0.05f * float(i % 3), oCAnimKeyTr(q, oCVec3(float(i) * 0.3f, -2.f + float(i % 5), 0.25f * float(i % 2))), false);
	}
	oCF2A2AnimKeyQuantizer q;
	// Set up from the same duration and keys, this quantizer gives the step sizes from which the
	// error bounds are derived. Rounding to the nearest step is off by at most half a step; the
	// small constants allow for float rounding.
	q.Setup(track.GetDuration(), track.GetKeys());
	float const halfTime = q.m_oTime.GetStep() * 0.5f + 1e-6f;
	float const halfAxes = (q.m_oAxis.GetAxis(0).GetStep() + q.m_oAxis.GetAxis(1).GetStep() + q.m_oAxis.GetAxis(2).GetStep()) * 0.5f;
	// A rotation component moves by at most half an axis step plus half an
	// angle step (the half angle's sine and cosine change by a quarter).
	float const halfRotation = halfAxes + q.m_oAngle.GetStep() * 0.5f + 1e-5f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCAnimationTrack const back = RoundTrip(track, binary);
		ASSERT_EQ(back.GetKeyCount(), track.GetKeyCount());
		EXPECT_EQ(back.GetKeyFormat(), uint32_t(oSAnimationKeyFormat::F2A2));
		EXPECT_EQ(std::string(back.GetName().GetPtr()), "Rig:Arm");
		for (unsigned i = 0; i < track.GetKeyCount(); ++i)
		{
			SCOPED_TRACE(i);
			EXPECT_NEAR(back.GetKeyTimes()[i], track.GetKeyTimes()[i], halfTime);
			// Each translation axis has its own range and therefore its own step, so the bound is
			// taken per axis.
			for (int k = 0; k < 3; ++k)
				EXPECT_NEAR(back.GetKeys()[i].m_v3Translation[k], track.GetKeys()[i].m_v3Translation[k],
					q.m_oTranslation.GetAxis(unsigned(k)).GetStep() * 0.5f + 1e-6f);
			ExpectSameOrientation(back.GetKeys()[i].m_qRotation, track.GetKeys()[i].m_qRotation, halfRotation);
		}
		EXPECT_EQ(back.GetDuration(), track.GetDuration()) << "the last time is the top of the time range";
	}
}

TEST(AnimationTrack, F2A2EdgeCases)
{
	// Equal translations: range 0, step 0, decoded exactly.
	oCAnimationTrack flat;
	flat.SetKeyFormat(oSAnimationKeyFormat::F2A2);
	for (unsigned i = 0; i < 4; ++i)
		flat.AddEndKey(float(i), oCAnimKeyTr(AnimTestKey(0.f, 30.f * float(i)).m_qRotation, oCVec3(0.1f, -2.7f, 3.3f)), false);
	oCAnimationTrack const back = RoundTrip(flat, true);
	ASSERT_EQ(back.GetKeyCount(), 4u);
	for (oCAnimKeyTr const& key : back.GetKeys())
		EXPECT_EQ(key.m_v3Translation, oCVec3(0.1f, -2.7f, 3.3f));

	// A half turn is stored with angle −π and decodes to the same orientation.
	oCQuaternion const half(0.f, 1.f, 0.f, 0.f);
	oCVec3 axis;
	float angle = 0.f;
	oCF2A2AnimKeyQuantizer::ToAxisAngle(half, axis, angle);
	// Turns by -π and π about one axis end in the same orientation; half has w = 0, so this is the
	// edge of the angle range.
	EXPECT_FLOAT_EQ(angle, -3.1415927f);
	EXPECT_EQ(axis, oCVec3(0.f, 1.f, 0.f));
	oCAnimationTrack turn;
	turn.SetKeyFormat(oSAnimationKeyFormat::F2A2);
	turn.AddEndKey(0.f, oCAnimKeyTr(half, oCVec3(0.f, 0.f, 0.f)), false);
	turn.AddEndKey(1.f, oCAnimKeyTr(oCQuaternion(), oCVec3(0.f, 0.f, 0.f)), false);
	oCAnimationTrack const turned = RoundTrip(turn, true);
	ASSERT_EQ(turned.GetKeyCount(), 2u);
	// The stored -π decodes to about (0, -1, 0, 0), the negative of half. That is the same
	// rotation, so the comparison has to ignore the sign.
	ExpectSameOrientation(turned.GetKeys()[0].m_qRotation, half, 1e-4f);
	ExpectSameOrientation(turned.GetKeys()[1].m_qRotation, oCQuaternion(), 1e-4f);

	// No keys: the format, the name and the count 0, nothing more.
	oCAnimationTrack empty;
	empty.SetName(oCTStrLiteral<char>("Empty"));
	empty.SetKeyFormat(oSAnimationKeyFormat::F2A2);
	std::string const text = oTestSaveObject(empty, false);
	EXPECT_NE(text.find("{\nu|(null)=1\ns|(null)=Empty\nu|(null)=0\n}"), std::string::npos) << text;
	// The target holds a key beforehand, so the count of 0 shows that loading clears it.
	oCAnimationTrack none = AnimTestTrack("X", {0.f}, {1.f});
	ASSERT_TRUE(oTestLoadObject(none, text, false));
	EXPECT_EQ(none.GetKeyCount(), 0u) << "reading no keys leaves none";
}

// Cut and altered copies of stored tracks: false, no keys, no crash.
TEST(AnimationTrack, DamagedStoredTracksAreRefused)
{
	oCAnimationTrack f2a2 = AnimTestTrack("Leg", {0.f, 0.5f, 1.f}, {0.f, 1.f, 3.f});
	f2a2.SetKeyFormat(oSAnimationKeyFormat::F2A2);
	oCAnimationTrack plain = AnimTestTrack("Leg", {0.f, 0.5f, 1.f}, {0.f, 1.f, 3.f});
	for (oCAnimationTrack* source : {&f2a2, &plain})
	{
		std::string const data = oTestSaveObject(*source, true);
		for (size_t cut = 0; cut < data.size(); ++cut)
		{
			// A cut in the file's header never reaches the track: it keeps its
			// key. Past that, the track has no key: never part of the file.
			oCAnimationTrack loaded = AnimTestTrack("Old", {0.f}, {9.f});
			EXPECT_FALSE(oTestLoadObject(loaded, data.substr(0, cut), true)) << "cut at " << cut;
			EXPECT_TRUE(loaded.GetKeyCount() == 0 || (loaded.GetKeyCount() == 1 && loaded.GetKeys()[0].m_v3Translation.m_fX == 9.f))
				<< "cut at " << cut;
		}
	}

	// Text forms altered line by line.
	std::string const f2a2Text = oTestSaveObject(f2a2, false), plainText = oTestSaveObject(plain, false);
	// Only the first match is replaced, so some patterns below include a neighbouring line to pick
	// the right one: the count 3 is found by the name Leg before it. A pattern that is not found
	// fails the test and does not pass as an unchanged file.
	auto replaced = [](std::string text, std::string const& from, std::string const& to) {
		size_t const at = text.find(from);
		EXPECT_NE(at, std::string::npos) << from;
		return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
	};
	struct
	{
		std::string m_sText;
		char const* m_szWhy;
	} const cases[] = {
		{replaced(f2a2Text, "s|(null)=Leg\nu|(null)=3", "s|(null)=Leg\nu|(null)=100000"), "an F2A2 count the block does not hold"},
		{replaced(f2a2Text, "u|(null)=1\ns|(null)=Leg", "u|(null)=7\ns|(null)=Leg"), "an unknown key format"},
		{replaced(plainText, "f|Vector[1]=0.5", "f|Vector[1]=1.5"), "times that do not ascend"},
		{replaced(plainText, "f|Vector[1]=0.5", "f|Vector[1]=nan"), "a time that is not a number"},
		{replaced(plainText, "u|Vector.Length=3\nf|Vector[0]=0\nf|Vector[1]=0.5\nf|Vector[2]=1", "u|Vector.Length=2\nf|Vector[0]=0\nf|Vector[1]=0.5"),
			"fewer times than keys"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCAnimationTrack loaded = AnimTestTrack("Old", {0.f}, {9.f});
		EXPECT_FALSE(oTestLoadObject(loaded, c.m_sText, false));
		EXPECT_EQ(loaded.GetKeyCount(), 0u);
	}

	// The binary count patched upward: refused before anything is sized.
	std::string data = oTestSaveObject(f2a2, true);
	// The name is stored as plain characters, which makes it a landmark: its three letters end at
	// name + 3, where the count begins.
	size_t const name = data.find("Leg");
	ASSERT_NE(name, std::string::npos);
	std::string patched = data;
	patched[name + 3] = char(0xFF); // the count follows the name
	patched[name + 4] = char(0xFF);
	oCAnimationTrack loaded;
	EXPECT_FALSE(oTestLoadObject(loaded, patched, true));
	EXPECT_EQ(loaded.GetKeyCount(), 0u);
}

// A keyless track gives the bone's local bind pose in both forms.
TEST(AnimationTrack, BoneSamplesATrackOrFallsBackToItsBindPose)
{
	oCBone bone;
	oCMatrix4 bind;
	bind.SetOrientation(AnimTestKey(0.f, 90.f).m_qRotation);
	bind.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	bone._SetLocalBindPoseMatrix(bind);

	oCAnimationTrack const none;
	oCAnimKeyTr key;
	// False means that the track had no keys, yet the output is filled with the bind pose.
	// ComputeValueAtTime on the track itself leaves the key untouched in that case.
	EXPECT_FALSE(bone.ComputeLocalMatrixAtTime(none, 0.5f, key, true));
	ExpectKeyNear(key, oCAnimKeyTr(AnimTestKey(0.f, 90.f).m_qRotation, oCVec3(1.f, 2.f, 3.f)), 1e-6f);
	oCMatrix4 m;
	EXPECT_FALSE(bone.ComputeLocalMatrixAtTime(none, 0.5f, m, true));
	EXPECT_EQ(m, bind);
	EXPECT_EQ(bone.GetMatrixAtTime(none, 0.5f, true), bind);

	oCAnimationTrack const track = AnimTestTrack("B", {0.f, 1.f}, {0.f, 4.f});
	// Looping 2.25 over a 1 s track samples 0.25, a quarter of the way to x = 4, which is 1.
	EXPECT_TRUE(bone.ComputeLocalMatrixAtTime(track, 2.25f, key, true));
	EXPECT_FLOAT_EQ(key.m_v3Translation.m_fX, 1.f);
	EXPECT_TRUE(bone.ComputeLocalMatrixAtTime(track, 0.5f, m, false));
	oCMatrix4 expected;
	// Identity with only a translation: once the track has keys, the bone's turned bind pose takes
	// no part in the result.
	expected.SetTranslation(oCVec3(2.f, 0.f, 0.f));
	EXPECT_EQ(m, expected);
	EXPECT_EQ(bone.GetMatrixAtTime(track, 0.5f, false), expected);
}
