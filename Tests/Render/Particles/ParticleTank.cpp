// The particle tank: slot choice, kills, ageing and motion, ids, appends, the
// stored form (a tank typed by hand and its binary twin), bad files, the
// render module's install and a lost context.
// The binary twin is written again only on purpose:
//     TARN_REGENERATE_GOLDENS=1 ./TestRender --gtest_filter='ParticleTank.*'

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "ParticleTestSupport.h"
#include "RecordingRenderModule.h"
#include "ShaderTestSupport.h"
#include "Support/TestSerialization.h"
#include "Threading/oScheduler.h"

namespace
{
	// A frame time with its delta set and the rest left at the defaults.
	oSTime Step(float dt)
	{
		oSTime t;
		t.m_fDelta = dt;
		return t;
	}

	// A tank of n particles at x = 0, 1, ... of life 1 (ids 1 to n).
	void Fill(oCParticleTank& tank, unsigned n)
	{
		// The whole-number x shows later which record ended up in which slot. 0.5 is the half size
		// on both axes, which the append case doubles to 1.
		for (unsigned i = 0; i < n; ++i)
			tank.RequestParticle(oCVec3(float(i), 0.f, 0.f), 0.5f);
	}

	// The render module the install tests record: it makes a tank object and
	// forgets it, as the GL module does, and says whether the context was lost.
	class oCTankRecordingModule : public oCRecordingRenderModule
	{
	public:
		// The tests look at the API pointer just for null or not null, so the address of a member
		// will do and there is nothing to free.
		bool InstallParticleTank(oCParticleTank& tank) override
		{
			if (!tank.m_pApiData)
				tank.m_pApiData = &m_iObject;
			return _Record("InstallParticleTank");
		}
		bool UninstallParticleTank(oCParticleTank& tank) override
		{
			tank.m_pApiData = nullptr;
			// The tank's flag is read during the call, so the log can tell an ordinary uninstall
			// from one caused by a lost context.
			return _Record(tank.IsUninstalledByContextLoss() ? "UninstallParticleTank lost" : "UninstallParticleTank");
		}
		int m_iObject = 0;
	};
} // namespace

TEST(ParticleTank, EdgeCases)
{
	struct oSCase
	{
		char const* m_szWhy;
		std::function<void(oCParticleTank&)> m_oCheck;
	};
	// Each check gets a fresh tank, compact unless the case clears m_bCompact. In a compact tank
	// the living particles fill slots 0 to count - 1, and freed slots stay behind them for reuse.
	oSCase const cases[] = {
		{"a full compact tank grows by one slot",
			[](oCParticleTank& t) {
				// Two particles in two slots leave nothing to reuse, so the request adds slot 2.
				Fill(t, 2);
				EXPECT_EQ(t.RequestParticle(), 2u);
				EXPECT_EQ(t.GetSlotCount(), 3u);
				EXPECT_EQ(t.GetParticleCount(), 3u);
				EXPECT_EQ(t.GetParticle(2).m_fLife, 1.f) << "alive from the request";
			}},
		{"after a kill the slot at the count is reused",
			[](oCParticleTank& t) {
				// The kill leaves two living particles in three slots. The request takes slot 2,
				// the first one behind the living, and the tank does not grow.
				Fill(t, 3);
				EXPECT_FALSE(t.KillParticle(0));
				EXPECT_EQ(t.RequestParticle(), 2u);
				EXPECT_EQ(t.GetSlotCount(), 3u);
			}},
		{"killing the only particle answers true and empties the box",
			[](oCParticleTank& t) {
				Fill(t, 1);
				// The answer says whether the tank is now empty, not whether something was killed:
				// the kills that leave others alive answer false, and so do those that hit
				// nothing.
				EXPECT_TRUE(t.KillParticle(0));
				EXPECT_EQ(t.GetBBox(), oCBox3::Empty);
			}},
		{"killing one of several answers false and keeps the box",
			[](oCParticleTank& t) {
				Fill(t, 2);
				// A kill does not shrink the box while others live, so until the next update the
				// box may be larger than what it holds.
				oCBox3 const before = t.GetBBox();
				EXPECT_FALSE(t.KillParticle(1));
				EXPECT_EQ(t.GetBBox(), before);
			}},
		{"an index past the living particles or the slots kills nothing",
			[](oCParticleTank& t) {
				Fill(t, 2);
				// After this kill the count is 1, so slot 1 still exists but lies past the living.
				// The second kill must not lower the count again.
				EXPECT_TRUE(t.KillParticle(1) == false && t.GetParticleCount() == 1u);
				EXPECT_FALSE(t.KillParticle(1)) << "the freed slot";
				EXPECT_FALSE(t.KillParticle(900));
				EXPECT_EQ(t.GetParticleCount(), 1u);
			}},
		{"a sparse tank kills a slot in place, once",
			[](oCParticleTank& t) {
				// Cleared before the particles are made. A sparse tank leaves holes instead of
				// moving the last particle down, so the living keep their slot numbers and a
				// request fills the first hole.
				t.m_bCompact = 0;
				Fill(t, 3);
				EXPECT_FALSE(t.KillParticle(0));
				EXPECT_FALSE(t.KillParticle(0)) << "dead already";
				EXPECT_EQ(t.GetParticleCount(), 2u);
				EXPECT_EQ(t.RequestParticle(), 0u) << "the first dead slot";
			}},
		{"life dt dies within dt + 1e-4; life dt + 2e-4 survives with 2e-4",
			[](oCParticleTank& t) {
				Fill(t, 2);
				float const dt = 0.1f;
				// With dt = 0.1 the first particle is left with 0 and dies. The second is left
				// with 2e-4, above the 1e-4 limit, and moves down to slot 0, which is why id 2 is
				// looked for there.
				t.GrabParticle(0).m_fLife = dt;
				t.GrabParticle(1).m_fLife = dt + 2e-4f;
				t.UpdateParticlePositionAndLife(Step(dt));
				ASSERT_EQ(t.GetParticleCount(), 1u);
				EXPECT_NEAR(t.GetParticle(0).m_fLife, 2e-4f, 1e-6f);
				EXPECT_EQ(t.GetParticle(0).m_uId, 2u);
			}},
		{"slot 0 dying takes the last particle with its id; the freed slot keeps the dead one's",
			[](oCParticleTank& t) {
				Fill(t, 3);
				// Dead and last records trade places: slot 0 receives id 3 with x = 2, and slot 2
				// keeps id 1 with life 0. Slots past the count therefore still hold old records,
				// and a reader has to stop at GetParticleCount.
				t.GrabParticle(0).m_fLife = 0.f;
				t.UpdateParticlePositionAndLife(Step(0.01f));
				ASSERT_EQ(t.GetParticleCount(), 2u);
				EXPECT_EQ(t.GetParticle(0).m_uId, 3u);
				EXPECT_EQ(t.GetParticle(0).m_v3Pos.m_fX, 2.f);
				EXPECT_EQ(t.GetParticle(2).m_uId, 1u);
				EXPECT_EQ(t.GetParticle(2).m_fLife, 0.f);
			}},
		{"a kill also leaves the dead particle's id in the freed slot",
			[](oCParticleTank& t) {
				Fill(t, 3);
				t.KillParticle(0);
				EXPECT_EQ(t.GetParticle(0).m_uId, 3u);
				EXPECT_EQ(t.GetParticle(2).m_uId, 1u);
			}},
		{"the 100000001st particle gets 100000001, the next one 1",
			[](oCParticleTank& t) {
				// Set just below the wrap. Numbering restarts at 1, so the wrap does not hand out
				// id 0, the value that loaded records carry.
				t.m_uNextId = 100000000u;
				EXPECT_EQ(t.GetParticle(t.RequestParticle()).m_uId, 100000001u);
				EXPECT_EQ(t.GetParticle(t.RequestParticle()).m_uId, 1u);
			}},
		{"survivors turn and move by dt; the box is theirs, widened by the margin",
			[](oCParticleTank& t) {
				Fill(t, 1);
				t.SetMaxParticleSize(0.5f);
				oCParticleTankSprite& p = t.GrabParticle(0);
				// In 0.25 s the particle moves by (0.5, 0, -1) and turns by 3 * 0.25 = 0.75. The
				// margin of 0.5 around that point gives the box from (0, -0.5, -1.5) to (1, 0.5,
				// -0.5). The reference p stays good because nothing dies or is added.
				p.m_v3Speed = oCVec3(2.f, 0.f, -4.f);
				p.m_fRotSpeed = 3.f;
				t.UpdateParticlePositionAndLife(Step(0.25f));
				EXPECT_EQ(p.m_v3Pos, oCVec3(0.5f, 0.f, -1.f));
				EXPECT_EQ(p.m_fRot, 0.75f);
				EXPECT_EQ(t.GetBBox(), (oCBox3{oCVec3(0.f, -0.5f, -1.5f), oCVec3(1.f, 0.5f, -0.5f)}));
			}},
		{"appending with a Y axis of length 2 doubles the half sizes, moves positions, leaves speeds",
			[](oCParticleTank& t) {
				oCParticleTank source;
				Fill(source, 2);
				source.GrabParticle(1).m_v3Speed = oCVec3(0.f, 1.f, 0.f);
				source.GrabParticle(1).m_v3Up = oCVec3(0.f, 1.f, 0.f);
				oCMatrix4 m;
				// Row 1 is the matrix's Y axis and row 3 its translation. The source particle at x
				// = 1 lands at 11, its half size goes from 0.5 to 1 and its up vector gets length
				// 2, while its speed is copied as it is.
				m.SetRow(1, oCVec3(0.f, 2.f, 0.f));
				m.SetRow(3, oCVec3(10.f, 0.f, 0.f));
				Fill(t, 1);
				t.AddParticles(source, m);
				// The tank's own particle keeps slot 0 and the two appended ones follow in their
				// order, so slot 2 is the source's slot 1.
				ASSERT_EQ(t.GetParticleCount(), 3u);
				EXPECT_EQ(t.GetParticle(2).m_v2HalfSize, oCVec2(1.f, 1.f));
				EXPECT_EQ(t.GetParticle(2).m_v3Pos, oCVec3(11.f, 0.f, 0.f));
				EXPECT_EQ(t.GetParticle(2).m_v3Up, oCVec3(0.f, 2.f, 0.f));
				EXPECT_EQ(t.GetParticle(2).m_v3Speed, oCVec3(0.f, 1.f, 0.f));
				EXPECT_EQ(t.GetParticle(0).m_v2HalfSize, oCVec2(0.5f, 0.5f)) << "what was there stays";
			}},
		{"a smaller margin leaves the box, a larger one widens it by the difference",
			[](oCParticleTank& t) {
				Fill(t, 1);
				// Going from margin 1 to 2 moves the maximum by 1. Going down to 0 changes
				// nothing: a setter call can widen the box but not narrow it.
				t.SetMaxParticleSize(1.f);
				oCBox3 const before = t.GetBBox();
				t.SetMaxParticleSize(2.f);
				EXPECT_EQ(t.GetBBox().m_v3Max.m_fX, before.m_v3Max.m_fX + 1.f);
				t.SetMaxParticleSize(0.f);
				EXPECT_EQ(t.GetBBox().m_v3Max.m_fX, before.m_v3Max.m_fX + 1.f);
			}},
		{"clearing empties the slots, the count and the box",
			[](oCParticleTank& t) {
				Fill(t, 3);
				t.ClearParticles();
				EXPECT_EQ(t.GetSlotCount(), 0u);
				EXPECT_EQ(t.GetParticleCount(), 0u);
				EXPECT_EQ(t.GetBBox(), oCBox3::Empty);
			}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCParticleTank tank;
		c.m_oCheck(tank);
	}
}

TEST(ParticleTank, DemandReInstantiationNeverStoresMinusOne)
{
	oCParticleTank tank;
	// Counting up from -3 gives -2, and the next step would give -1. That value is skipped because
	// it is what m_iLastRebuildCounter starts with, so a counter of -1 would equal the mark of a
	// tank never built.
	tank.m_iRebuildCounter = -3;
	tank.DemandReInstantiation();
	EXPECT_EQ(tank.m_iRebuildCounter, -2);
	tank.DemandReInstantiation();
	EXPECT_EQ(tank.m_iRebuildCounter, 0) << "-1 is the value of a tank never built";
	EXPECT_EQ(oCParticleTank().m_iLastRebuildCounter, -1);
}

namespace
{
	// The expected values are those typed into ParticleTank.ot; whoever edits that file has to
	// change them here and write the twin again.
	void ExpectTypedTank(oCParticleTank const& t)
	{
		EXPECT_EQ(t.m_uReserved, 7u);
		EXPECT_EQ(t.m_fMaxParticleSize, 0.5f);
		EXPECT_EQ(t.m_eRebuildMode, 2);
		EXPECT_EQ(t.m_bCompact, 1);
		EXPECT_EQ(t.m_uReservedCount, 4u);
		// These two stop the helper before it reads records that are not there; the calling test
		// itself goes on.
		ASSERT_EQ(t.GetParticleCount(), 2u);
		ASSERT_EQ(t.GetSlotCount(), 2u);
		oCParticleTankSprite const& a = t.GetParticle(0);
		EXPECT_EQ(a.m_v3Pos, oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(a.m_v3Speed, oCVec3(0.f, 0.5f, 0.f));
		EXPECT_EQ(a.m_v3Up, oCVec3(0.f, 1.f, 0.f));
		EXPECT_EQ(a.m_v3At, oCVec3(0.f, 0.f, 1.f));
		EXPECT_EQ(a.m_oColor, oCColor(1.f, 0.5f, 0.25f, 1.f));
		EXPECT_EQ(a.m_v2HalfSize, oCVec2(0.25f, 0.5f));
		EXPECT_EQ(a.m_v2Pivot, oCVec2(0.125f, 0.f));
		EXPECT_EQ(a.m_fLife, 1.5f);
		EXPECT_EQ(a.m_fTotalLife, 3.f);
		EXPECT_EQ(a.m_fRot, 0.75f);
		EXPECT_EQ(a.m_fRotSpeed, 0.5f);
		EXPECT_EQ(a.m_fSubImage, 2.f);
		EXPECT_TRUE(a.m_bUserFlag);
		oCParticleTankSprite const& b = t.GetParticle(1);
		EXPECT_EQ(b.m_v3Pos, oCVec3(-4.f, 5.f, 6.f));
		EXPECT_EQ(b.m_v3Up, oCVec3(0.f, 0.f, 1.f));
		EXPECT_EQ(b.m_v3At, oCVec3(0.f, 1.f, 0.f));
		EXPECT_EQ(b.m_v2HalfSize, oCVec2(2.f, 3.f));
		EXPECT_EQ(b.m_fSubImage, c_fParticleNoFrame);
		EXPECT_FALSE(b.m_bUserFlag);
		for (oCParticleTankSprite const* p : {&a, &b})
		{
			// What is not stored reads 0, the size factor included.
			EXPECT_EQ(p->m_v2SizeFactor, oCVec2(0.f, 0.f));
			EXPECT_EQ(p->m_v2UvOffset, oCVec2(0.f, 0.f));
			EXPECT_EQ(p->m_fRandom, 0.f);
			// Loading does not number the particles: ids come from requests.
			EXPECT_EQ(p->m_uId, 0u);
		}
		// The positions (1, 2, 3) and (-4, 5, 6) span (-4, 2, 3) to (1, 5, 6), and the margin of
		// 0.5 is added on each side. The second particle's half size of (2, 3) does not count.
		EXPECT_EQ(t.GetBBox(), (oCBox3{oCVec3(-4.5f, 1.5f, 2.5f), oCVec3(1.5f, 5.5f, 6.5f)})) << "the positions, widened by the margin";
	}
} // namespace

TEST(ParticleTank, ATankTypedByHandAndItsBinaryTwinLoadToTheSameRecords)
{
	oCParticleTank typed, twin;
	ASSERT_TRUE(ShaderTestLoadTypedAndTwin(typed, twin, "ParticleTank.ot", "ParticleTank.ob"));
	ExpectTypedTank(typed);
	ExpectTypedTank(twin);

	// Written back, both forms read the same again; a sparse tank stores
	// its living records only, in slot order.
	oCParticleTank sparse;
	// Killing slot 1 of three leaves a hole between x = 0 and x = 2. Read back, the two survivors
	// sit in slots 0 and 1 with no hole.
	sparse.m_bCompact = 0;
	Fill(sparse, 3);
	sparse.KillParticle(1);
	for (bool binary : {false, true})
	{
		oCParticleTank back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(sparse, binary), binary));
		ASSERT_EQ(back.GetParticleCount(), 2u);
		EXPECT_EQ(back.GetParticle(0).m_v3Pos.m_fX, 0.f);
		EXPECT_EQ(back.GetParticle(1).m_v3Pos.m_fX, 2.f);
	}
}

TEST(ParticleTank, BadFilesAreRefused)
{
	std::string const text = ShaderTestReadData("ParticleTank.ot");
	std::string const binary = ShaderTestReadData("ParticleTank.ob");
	ASSERT_FALSE(text.empty());
	ASSERT_FALSE(binary.empty());
	// The patterns span neighbouring lines where one line would be ambiguous: a lone 2 could be
	// another field, but 4 followed by 2 is the reserved count and then the particle count.
	auto replaced = [&](std::string const& from, std::string const& to) { return ShaderTestReplaced(text, from, to); };
	struct
	{
		std::string m_sData;
		bool m_bBinary;
		char const* m_szWhy;
	} const cases[] = {
		{binary.substr(0, binary.size() - 20), true, "a binary tank cut short"},
		{text.substr(0, text.find("f|(null)=-4")), false, "a text tank cut short"},
		{replaced("u|(null)=4\nu|(null)=2\n", "u|(null)=4\nu|(null)=3\n"), false, "a count beyond the records"},
		{replaced("u|(null)=4\nu|(null)=2\n", "u|(null)=4\nu|(null)=4000000000\n"), false, "a count beyond any tank"},
		{replaced("f|(null)=1.5\n", "f|(null)=nan\n"), false, "a life that is not a number"},
		{replaced("f|(null)=0.25\nf|(null)=0.5\nf|(null)=0.125", "f|(null)=inf\nf|(null)=0.5\nf|(null)=0.125"), false,
			"a size that is not finite"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCParticleTank tank;
		// The tank is not empty beforehand, so a failed load is also tried on one that already
		// holds a particle.
		Fill(tank, 1);
		// Keeps the expected error reports out of the test's output. The capture has to be ended
		// in each round, as googletest allows one stderr capture at a time.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(tank, c.m_sData, c.m_bBinary));
		testing::internal::GetCapturedStderr();
		// Matters most for the count of 4000000000: slots must not be made on the strength of the
		// count alone.
		EXPECT_LE(tank.GetSlotCount(), 2u) << "no slot made for what the file does not hold";
	}
	// A binary count beyond the bytes left is refused before anything is
	// made: the count is the word after the reserved count 4.
	std::string grown = binary;
	uint32_t const four = 4, two = 2, huge = 900000;
	// The two words as they lie in memory, reserved count 4 and then count 2. Finding them
	// together gives the count's place without a fixed offset, and the copy below skips the first
	// four bytes to leave the 4 as it is.
	std::string const pattern = std::string(reinterpret_cast<char const*>(&four), 4) + std::string(reinterpret_cast<char const*>(&two), 4);
	size_t const countAt = grown.find(pattern);
	ASSERT_NE(countAt, std::string::npos);
	std::memcpy(&grown[countAt + 4], &huge, 4);
	oCParticleTank tank;
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(tank, grown, true));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("900000"), std::string::npos) << "the report names the count";
	// This tank began empty, so 0 shows that the count was refused before a single slot was made.
	EXPECT_EQ(tank.GetSlotCount(), 0u);
}

TEST(ParticleTank, TheRenderModuleInstallsItAndALostContextReinstallsIt)
{
	// Nothing hands the module on by name, yet the request below reaches it: it has to stand
	// before the first tank is requested and outlive the library's Clear at the end.
	oCTankRecordingModule module;
	EXPECT_EQ(g_oParticleTankLibrary.m_eHardwareContext, EHardwareRessourceContext::Graphics) << "tanks go with the graphics context";
	{
		oCTResourcePtr<oCParticleTank> tank = oCParticleTank::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
		ASSERT_TRUE(tank);
		EXPECT_TRUE(tank->IsInstalled());
		EXPECT_NE(tank->m_pApiData, nullptr);
		// The particles are changed between Lock and Unlock, and the unlock uninstalls and
		// installs the tank again. That pair is the second and third call in the expected list.
		tank->Lock();
		Fill(*tank, 2);
		tank->Unlock();
		// Losing the context drops the API object but keeps the particles in the tank, so the
		// restoration can install them again without anyone filling it anew.
		g_oParticleTankLibrary.HardwareContextLost();
		EXPECT_FALSE(tank->IsInstalled());
		EXPECT_EQ(tank->m_pApiData, nullptr);
		g_oParticleTankLibrary.HardwareContextRestored();
		EXPECT_TRUE(tank->IsInstalled());
		EXPECT_NE(tank->m_pApiData, nullptr);
		EXPECT_EQ(tank->GetParticleCount(), 2u) << "the particles are the tank's, not the module's";
		EXPECT_EQ(std::string(tank->DumpInfo().GetPtr()), "2 parts");
	}
	std::vector<std::string> const expected = {"InstallParticleTank", "UninstallParticleTank", "InstallParticleTank",
		"UninstallParticleTank lost", "InstallParticleTank"};
	// Just the first five calls are compared, so what happens when the tank pointer goes out of
	// scope does not matter. The minimum keeps the range valid if fewer were recorded, and the
	// comparison then fails with the shorter list.
	std::vector<std::string> calls(module.m_asCalls.begin(), module.m_asCalls.begin() + std::min<size_t>(5, module.m_asCalls.size()));
	EXPECT_EQ(calls, expected) << "install, the unlock's reinstall, the lost context, its restoration";
	// Cleared after the block has let go of the tank and while the module still exists.
	g_oParticleTankLibrary.Clear();
}
