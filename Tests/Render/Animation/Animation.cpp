/*
 * Exercises whole animations and animation sets with googletest: finding tracks by name, taking
 * the root track, copying and appending, saving and loading, and memory estimates. The helpers
 * build tracks of two keys and flat skeletons, so expected times and positions can be worked out
 * by hand. Storage tests save one object, load it into another and compare, or feed in cut data
 * and expect a load that fails and leaves nothing behind. Loaded objects come from the global
 * libraries, and the test of damaged sets also counts the animation library's resources.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "Render/Animation/oAnimSet.h"
#include "Render/Animation/oAnimation.h"
#include "Render/Meshes/oSkeleton.h"
#include "ShaderTestSupport.h"
#include "Support/TestSerialization.h"
#include "Support/TestFiles.h"

namespace
{
	// Not installed: as a resource of the library is while its file is read.
	oCTResourcePtr<oCAnimation> NewAnimation() { return g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0)); }
	oCTResourcePtr<oCAnimSet> NewSet() { return g_oAnimationSetLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0)); }

	// Tracks named as given, each with keys at 0 and duration moved along x.
	void Fill(oCAnimation& animation, std::vector<char const*> const& names, float duration)
	{
		// Tracks are added to those already there. Each gets x equal to the time at its last key:
		// a duration of 2 gives keys at 0 s (x = 0) and 2 s (x = 2).
		for (char const* name : names)
		{
			oCAnimationTrack& track = animation._AddTrack(oCTStr<char>(name));
			track.AddEndKey(0.f, AnimTestKey(0.f), false);
			track.AddEndKey(duration, AnimTestKey(duration), false);
		}
		// The animation's duration is a field of its own, set here by hand. A key added to a track
		// later does not update it here, and CopyAndAppend makes the two disagree that way.
		animation.SetDuration(duration);
	}

	// Skeleton bones named as given, the first a root and the others its children.
	void BuildSkeleton(oCSkeleton& skeleton, std::vector<char const*> const& names)
	{
		skeleton.BeginModification();
		for (unsigned i = 0; i < names.size(); ++i)
			skeleton._AddBone(oCTStr<char>(names[i])).m_uParent = i == 0 ? c_uNoBone : 0;
		skeleton.EndModification();
	}

	std::vector<float> Times(oCAnimationTrack const& track) { return std::vector<float>(track.GetKeyTimes().begin(), track.GetKeyTimes().end()); }
}

TEST(Animation, TrackLookups)
{
	oCAnimation a;
	// Rig:Spine stands before the plain Spine, so the two kinds of lookup answer differently for
	// "Spine": index 3 by whole name, index 0 with the part up to the colon ignored.
	Fill(a, {"Rig:Spine", "Hips", "Arm:", "Spine"}, 1.f);
	struct
	{
		char const* m_szName;
		// Expected indices follow the order of the Fill call: 0 Rig:Spine, 1 Hips, 2 Arm:, 3
		// Spine. c_uNoBone means that no track matches.
		unsigned m_uWhole, m_uBlind;
		char const* m_szWhy;
	} const rows[] = {
		{"Rig:Spine", 0, 0, "the whole name"},
		{"Spine", 3, 0, "whole: only the plain Spine; namespace-blind: Rig:Spine comes first"},
		{"Body:Spine", c_uNoBone, 0, "another namespace finds Rig:Spine only namespace-blind"},
		{"X:", c_uNoBone, 2, "a name ending in ':' strips to empty, as Arm: does"},
		{"rig:spine", c_uNoBone, c_uNoBone, "the comparison keeps case"},
		{"Tail", c_uNoBone, c_uNoBone, "no such track"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCTStr<char> const name(row.m_szName);
		EXPECT_EQ(a.FindTrackIndex(name), row.m_uWhole);
		EXPECT_EQ(a.FindTrackIndexIgnoreNameSpace(name), row.m_uBlind);
		oCAnimation const& constant = a;
		EXPECT_EQ(constant.FindTrackByName(name), row.m_uWhole == c_uNoBone ? nullptr : &a.GetTrack(row.m_uWhole));
		EXPECT_EQ(a.FindTrackByName(name), row.m_uWhole == c_uNoBone ? nullptr : &a.GrabTrack(row.m_uWhole));
		EXPECT_EQ(a.FindTrackByNameIgnoreNameSpace(name), row.m_uBlind == c_uNoBone ? nullptr : &a.GetTrack(row.m_uBlind));
	}
	a._AddTrack(oCTStrLiteral<char>("Hips"));
	EXPECT_EQ(a.GetTrackCount(), 5u) << "a repeated name is added anyway";
	EXPECT_EQ(a.FindTrackIndex(oCTStrLiteral<char>("Hips")), 1u) << "the first of two wins";
}

TEST(Animation, RootTrack)
{
	oCAnimation a;
	oCAnimationTrack& hips = a._AddTrack(oCTStrLiteral<char>("Hips"));
	// The first key has a quarter turn and an offset, and differs from the second in both, so a
	// base matrix taken from the other key would not equal start's matrix.
	oCAnimKeyTr const start(AnimTestKey(0.f, 90.f).m_qRotation, oCVec3(0.f, 1.f, 0.f));
	hips.AddEndKey(0.f, start, false);
	hips.AddEndKey(1.f, AnimTestKey(5.f), false);

	oCSkeleton body;
	BuildSkeleton(body, {"Hips", "Spine"});
	EXPECT_EQ(a.GetRootTrack(body), &a.GetTrack(0));
	oCMatrix4 m, expected;
	ASSERT_TRUE(a.ComputeRootTrackBaseMatrix(body, m));
	start.ToMatrix(expected);
	EXPECT_EQ(m, expected);

	oCSkeleton none, other;
	// A bone called Hips exists here and has a track, but it is a child. The root bone is Root,
	// which has no track, so the answer must be nullptr.
	BuildSkeleton(other, {"Root", "Hips"});
	// Bones whose parents form a cycle: no root at all.
	oCSkeleton cycle;
	cycle.BeginModification();
	cycle._AddBone(oCTStrLiteral<char>("Hips")).m_uParent = 1;
	cycle._AddBone(oCTStrLiteral<char>("Spine")).m_uParent = 0;
	cycle.EndModification();
	for (oCSkeleton const* s : {&none, &other, &cycle})
	{
		EXPECT_EQ(a.GetRootTrack(*s), nullptr);
		// A scale by 2 is neither identity nor zero, so an output that was reset before the call
		// failed would show up in the comparison.
		oCMatrix4 untouched(2.f, 0.f, 0.f, 0.f, 0.f, 2.f, 0.f, 0.f, 0.f, 0.f, 2.f, 0.f, 0.f, 0.f, 0.f, 1.f), out = untouched;
		EXPECT_FALSE(a.ComputeRootTrackBaseMatrix(*s, out));
		EXPECT_EQ(out, untouched);
	}
}

TEST(Animation, CopyAndAppend)
{
	oCAnimation source;
	Fill(source, {"Hips", "Spine"}, 1.f);
	// Spine now ends at 2.5 s while the duration field still says 1 s, which shows which of the
	// two CopyFrom uses.
	source.GrabTrack(1).AddEndKey(2.5f, AnimTestKey(1.f), false);
	source.SetName(oCTStrLiteral<char>("Walk"));
	source.SetBounds({oCVec3(-1.f, 0.f, -1.f), oCVec3(1.f, 2.f, 1.f)});
	source.SetSerializationFormat(oSAnimationKeyFormat::F2A2);

	oCAnimation copy;
	Fill(copy, {"Old"}, 9.f);
	copy.CopyFrom(source);
	ASSERT_EQ(copy.GetTrackCount(), 2u);
	EXPECT_EQ(copy.GetDuration(), 2.5f) << "the longest track, not the source's field";
	EXPECT_EQ(oTestStr(copy.GetName()), "Walk");
	EXPECT_EQ(copy.GetBounds().m_v3Max, oCVec3(1.f, 2.f, 1.f));
	EXPECT_EQ(Times(copy.GetTrack(1)), (std::vector<float>{0.f, 1.f, 2.5f}));
	// The format set on the source animation is not seen in the copied tracks: they still say
	// Plain.
	EXPECT_EQ(copy.GetTrack(0).GetKeyFormat(), uint32_t(oSAnimationKeyFormat::Plain));

	oCAnimation empty;
	copy.CopyFrom(empty);
	EXPECT_EQ(copy.GetTrackCount(), 0u);
	EXPECT_EQ(copy.GetDuration(), 0.f);
	EXPECT_EQ(oTestStr(copy.GetName()), "Walk") << "an empty source leaves name and bounds";

	// Walk (1 s) then Step (2 s), whose tracks all start at time 0: the
	// junction gets no key; Step's other keys come 1 s later; its "Tail"
	// has no counterpart.
	oCAnimation walk, step;
	Fill(walk, {"Rig:Hips", "Spine"}, 1.f);
	walk.SetBounds({oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 1.f, 1.f)});
	Fill(step, {"Hips", "Tail"}, 2.f);
	step.GrabTrack(0).SetOrInsertKey(0.5f, AnimTestKey(0.5f), 0.f);
	step.SetBounds({oCVec3(-3.f, 0.f, 0.f), oCVec3(0.f, 4.f, 0.f)});
	// Tracks pair up with the namespace ignored: Step's Hips carries on Walk's Rig:Hips.
	walk.AppendAnimation(step);
	EXPECT_EQ(walk.GetDuration(), 3.f);
	EXPECT_EQ(Times(walk.GetTrack(0)), (std::vector<float>{0.f, 1.f, 1.5f, 3.f}));
	EXPECT_EQ(Times(walk.GetTrack(1)), (std::vector<float>{0.f, 1.f})) << "Spine has no keys in Step";
	EXPECT_EQ(walk.GetTrackCount(), 2u) << "Tail is ignored";
	// The bounds become the union of both boxes, taken per axis: the lowest x is min(0, -3) = -3
	// and the highest y is max(1, 4) = 4.
	EXPECT_EQ(walk.GetBounds().m_v3Min, oCVec3(-3.f, 0.f, 0.f));
	EXPECT_EQ(walk.GetBounds().m_v3Max, oCVec3(1.f, 4.f, 1.f));
	// Only the times are shifted. Key 2 comes from Step's key at 0.5 s and keeps its x of 0.5,
	// although Walk ended at x = 1.
	EXPECT_FLOAT_EQ(walk.GetTrack(0).GetKeys()[2].m_v3Translation.m_fX, 0.5f);
}

TEST(Animation, RoundTripsInBothFormatsAndKeyFormats)
{
	for (oSAnimationKeyFormat::EType format : {oSAnimationKeyFormat::Plain, oSAnimationKeyFormat::F2A2})
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::string(oSAnimationKeyFormat::GetName(format).GetPtr()) + (binary ? " binary" : " text"));
			oCTResourcePtr<oCAnimation> source = NewAnimation();
			Fill(*source, {"Hips", "Rig:Spine", "Arm"}, 1.5f);
			// A track without keys has to keep its place in the file; if it were skipped, the
			// track count below would be 2.
			source->GrabTrack(2).ClearKeys();
			source->SetName(oCTStrLiteral<char>("Walk"));
			source->SetBounds({oCVec3(-1.f, 0.f, -2.f), oCVec3(1.f, 2.f, 3.f)});
			source->SetSerializationFormat(format);
			oCTResourcePtr<oCAnimation> loaded = NewAnimation();
			ASSERT_TRUE(oTestLoadObject(*loaded, oTestSaveObject(*source, binary), binary));
			EXPECT_EQ(oTestStr(loaded->GetName()), "Walk");
			EXPECT_EQ(loaded->GetDuration(), 1.5f);
			EXPECT_EQ(loaded->GetBounds().m_v3Max, oCVec3(1.f, 2.f, 3.f));
			ASSERT_EQ(loaded->GetTrackCount(), 3u);
			EXPECT_EQ(oTestStr(loaded->GetTrack(1).GetName()), "Rig:Spine");
			EXPECT_EQ(loaded->GetTrack(1).GetKeyFormat(), uint32_t(format));
			EXPECT_EQ(Times(loaded->GetTrack(1)), (std::vector<float>{0.f, 1.5f}));
			// A tolerance is needed because F2A2 stores quantized values. The times compared
			// exactly above are the two ends of the track's time range.
			ExpectKeyNear(loaded->GetTrack(1).GetKeys()[1], AnimTestKey(1.5f), 1e-4f);
			EXPECT_EQ(loaded->GetTrack(2).GetKeyCount(), 0u);
			EXPECT_EQ(oTestStr(loaded->DumpInfo()), "3Tr x 1.5s");
		}
}

// Files typed from the stored layouts of older versions.
TEST(Animation, OlderStoredVersionsReadAsLaidOut)
{
	oCAnimationTrack matrices;
	ASSERT_TRUE(oTestLoadObject(matrices, ShaderTestReadData("AnimationTrack.minor0.ot"), false));
	EXPECT_EQ(oTestStr(matrices.GetName()), "Rig:Hips");
	EXPECT_EQ(matrices.GetKeyFormat(), uint32_t(oSAnimationKeyFormat::Plain));
	ASSERT_EQ(matrices.GetKeyCount(), 2u);
	ExpectKeyNear(matrices.GetKeys()[0], oCAnimKeyTr(oCQuaternion(), oCVec3(0.f, 1.f, 0.f)), 1e-6f);
	// Rows X → Y, Y → −X: a quarter turn about Z, moved to (2, 1, 0).
	ExpectKeyNear(matrices.GetKeys()[1], oCAnimKeyTr(AnimTestKey(0.f, 90.f).m_qRotation, oCVec3(2.f, 1.f, 0.f)), 1e-6f);

	oCAnimationTrack noFormat;
	ASSERT_TRUE(oTestLoadObject(noFormat, ShaderTestReadData("AnimationTrack.minor1.ot"), false));
	EXPECT_EQ(oTestStr(noFormat.GetName()), "Spine");
	EXPECT_EQ(noFormat.GetKeyFormat(), uint32_t(oSAnimationKeyFormat::Plain));
	ASSERT_EQ(noFormat.GetKeyCount(), 2u);
	EXPECT_EQ(noFormat.GetKeyTimes()[1], 0.5f);
	ExpectKeyNear(noFormat.GetKeys()[1], oCAnimKeyTr(AnimTestKey(0.f, 90.f).m_qRotation, oCVec3(0.f, 0.25f, 1.f)), 1e-6f);

	oCTResourcePtr<oCAnimation> noBounds = NewAnimation();
	// Bounds are set before loading, to values that can be recognised afterwards: a load that
	// reset them would fail the last check.
	noBounds->SetBounds({oCVec3(5.f, 5.f, 5.f), oCVec3(6.f, 6.f, 6.f)});
	ASSERT_TRUE(oTestLoadObject(*noBounds, ShaderTestReadData("Animation.minor0.ot"), false));
	EXPECT_EQ(oTestStr(noBounds->GetName()), "Old");
	EXPECT_EQ(noBounds->GetDuration(), 1.5f);
	ASSERT_EQ(noBounds->GetTrackCount(), 1u);
	EXPECT_EQ(noBounds->GetTrack(0).GetKeyCount(), 2u);
	EXPECT_EQ(noBounds->GetBounds().m_v3Min, oCVec3(5.f, 5.f, 5.f)) << "no bounds stored: nothing read for them";
}

TEST(Animation, DamagedFilesLeaveNoTracks)
{
	oCTResourcePtr<oCAnimation> source = NewAnimation();
	Fill(*source, {"Hips", "Spine"}, 1.f);
	source->GrabTrack(1).SetKeyFormat(oSAnimationKeyFormat::F2A2);
	std::string const data = oTestSaveObject(*source, true);
	oCTResourcePtr<oCAnimation> loaded = NewAnimation();
	oCTestTempDir dir;
	std::string const path = dir.Path() + "Cut.gen";
	// Every proper prefix is tried, from no bytes at all to one byte short; the full data is left
	// out because it would load.
	for (size_t cut = 0; cut < data.size(); ++cut)
	{
		// As the library reads a cooked file.
		std::ofstream(path, std::ios::binary | std::ios::trunc) << data.substr(0, cut);
		// A track is put back before each read, as the previous failed read cleared them. The
		// count of 0 then shows that this read removed it, even when the file is empty.
		Fill(*loaded, {"Old"}, 1.f);
		EXPECT_FALSE(loaded->ReadContentFromFile(oCTStr<char>(path.c_str()))) << "cut at " << cut;
		EXPECT_EQ(loaded->GetTrackCount(), 0u) << "cut at " << cut;
	}
	std::string text = oTestSaveObject(*source, false);
	// rfind takes the last place where a line with 1 is followed by a line with 0. The 10
	// characters replaced are exactly the first of these lines, without its line break.
	size_t const duration = text.rfind("f|(null)=1\nf|(null)=0");
	ASSERT_NE(duration, std::string::npos);
	text.replace(duration, 10, "f|(null)=inf");
	EXPECT_FALSE(oTestLoadObject(*loaded, text, false)) << "a duration that is not finite";
	EXPECT_EQ(loaded->GetTrackCount(), 0u);
}

TEST(Animation, MemoryEstimateAddsTheTracks)
{
	oCAnimation a;
	Fill(a, {"Hips", "Spine"}, 1.f);
	unsigned long ram = 0, vram = 0, baseRam = 0, baseVram = 0;
	oCAnimation().EstimateMemorySize(baseRam, baseVram);
	a.EstimateMemorySize(ram, vram);
	EXPECT_EQ(ram, baseRam + a.GetTrack(0).EstimateMemorySize() + a.GetTrack(1).EstimateMemorySize());
	oCAnimationTrack const& t = a.GetTrack(0);
	// Storage counts by capacity, not by length. A time is one float, 4 bytes; a key is a rotation
	// of four floats and a translation of three, 7 x 4 = 28 bytes.
	EXPECT_EQ(t.EstimateMemorySize(), t.GetKeyTimes().GetCapacity() * 4 + t.GetName().GetCapacity() + 1 + t.GetKeys().GetCapacity() * 28);
}

TEST(AnimSet, LookupsAnswerTheFirstEntryOrTheNullPointer)
{
	oCAnimSet set;
	// Comparing addresses shows that the lookup returns a reference to the one shared null
	// pointer; comparing the held pointers could not tell it from an entry without an animation.
	EXPECT_EQ(&set.FindAnimByName(oCTStrLiteral<char>("Walk")), &oCAnimation::NullPtr) << "an empty set";
	oCAnimSetEntry& walk = set.AddAnim(oCTStrLiteral<char>("Walk"));
	set.AddAnim(oCTStrLiteral<char>("Walk"));
	set.AddAnim(oCTStrLiteral<char>("Idle"));
	ASSERT_NE(walk.GetAnimation().Get(), nullptr);
	EXPECT_EQ(oTestStr(walk.GetAnimation()->GetName()), "Walk") << "the new animation takes the entry's name";
	EXPECT_EQ(set.FindAnimByName(oCTStrLiteral<char>("Walk")).Get(), set.GetEntry(0).GetAnimation().Get());
	EXPECT_NE(set.FindAnimByName(oCTStrLiteral<char>("Walk")).Get(), set.GetEntry(1).GetAnimation().Get());
	EXPECT_EQ(set.FindAnimByName(oCTStrLiteral<char>("Idle")).Get(), set.GetEntry(2).GetAnimation().Get());
	EXPECT_EQ(&set.FindAnimByName(oCTStrLiteral<char>("walk")), &oCAnimation::NullPtr) << "whole names, case kept";
	EXPECT_EQ(oCAnimation::NullPtr.Get(), nullptr);
}

TEST(AnimSet, RoundTripsAndEntriesNameTheirAnimations)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCTResourcePtr<oCAnimSet> source = NewSet();
		Fill(*source->AddAnim(oCTStrLiteral<char>("Idle")).GetAnimation(), {"Hips"}, 2.f);
		Fill(*source->AddAnim(oCTStrLiteral<char>("Walk")).GetAnimation(), {"Hips", "Spine"}, 1.f);
		// The name stored inside the embedded animation gives way to the entry's.
		source->GetEntry(1).GetAnimation()->SetName(oCTStrLiteral<char>("Stale"));
		source->GetEntry(1).GetAnimation()->SetSerializationFormat(oSAnimationKeyFormat::F2A2);
		std::string const data = oTestSaveObject(*source, binary);
		oCTResourcePtr<oCAnimSet> loaded = NewSet();
		ASSERT_TRUE(oTestLoadObject(*loaded, data, binary));
		ASSERT_EQ(loaded->GetEntryCount(), 2u);
		oCAnimation const* walk = loaded->FindAnimByName(oCTStrLiteral<char>("Walk")).Get();
		ASSERT_NE(walk, nullptr);
		EXPECT_EQ(oTestStr(walk->GetName()), "Walk");
		EXPECT_EQ(walk->GetTrackCount(), 2u);
		EXPECT_EQ(walk->GetTrack(1).GetKeyFormat(), uint32_t(oSAnimationKeyFormat::F2A2));
		EXPECT_EQ(loaded->FindAnimByName(oCTStrLiteral<char>("Idle"))->GetDuration(), 2.f);
		// Animations embedded in a set still belong to the global animation library; the next test
		// relies on this when it counts that library's resources.
		EXPECT_EQ(walk->GetLibrary(), &g_oAnimationLibrary);
	}
}

// A set that does not read leaves no entry, and so no animation made for it
// in the library.
TEST(AnimSet, DamagedSetsLeaveNothingInTheLibrary)
{
	oCTResourcePtr<oCAnimSet> source = NewSet();
	Fill(*source->AddAnim(oCTStrLiteral<char>("Idle")).GetAnimation(), {"Hips"}, 2.f);
	Fill(*source->AddAnim(oCTStrLiteral<char>("Walk")).GetAnimation(), {"Hips"}, 1.f);
	std::string const data = oTestSaveObject(*source, true);
	// Counted while source is alive, so its own animations are part of the baseline and those made
	// for loaded stand out.
	unsigned const before = g_oAnimationLibrary.GetDynamicResources().m_uCount;
	oCTResourcePtr<oCAnimSet> loaded = NewSet();
	oCTestTempDir dir;
	std::string const path = dir.Path() + "Cut.gen";
	for (size_t cut = 0; cut < data.size(); ++cut)
	{
		// The temporary stream is destroyed at the end of this statement, which flushes and closes
		// the file before it is read.
		std::ofstream(path, std::ios::binary | std::ios::trunc) << data.substr(0, cut);
		EXPECT_FALSE(loaded->ReadContentFromFile(oCTStr<char>(path.c_str()))) << "cut at " << cut;
		EXPECT_EQ(loaded->GetEntryCount(), 0u) << "cut at " << cut;
		// Released animations can still be pending in the library. Without the flush the count
		// could include some that no entry holds any more.
		g_oAnimationLibrary.FlushPendingResources();
		EXPECT_EQ(g_oAnimationLibrary.GetDynamicResources().m_uCount, before) << "cut at " << cut;
	}
	// The same object loads the complete data after all the failed reads, so a failure leaves it
	// usable; its two entries add two animations.
	ASSERT_TRUE(oTestLoadObject(*loaded, data, true));
	EXPECT_EQ(g_oAnimationLibrary.GetDynamicResources().m_uCount, before + 2);
	// loaded itself stays alive here: Unload alone has to let go of the entries.
	loaded->Unload();
	g_oAnimationLibrary.FlushPendingResources();
	EXPECT_EQ(g_oAnimationLibrary.GetDynamicResources().m_uCount, before) << "unloading releases the entries' animations";
}
