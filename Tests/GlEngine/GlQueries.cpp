/*
 * Drives occlusion queries and GPU timers through begin, draw, end and read, and checks states,
 * list links, results and the GL calls behind them. Reads poll for availability and stop after a
 * limit, so tests that want a result call Finish first. Giving up is forced from two sides: a
 * replacement loader makes availability answer no, and a fake clock lets the wait be counted
 * exactly. Both replacements live outside the fixture, in g_oGl's function table and in static
 * hooks of the module, and have to be put back after use. Timers need timing switched on as well,
 * by a config key or a command line switch.
 */
#include "Files/oConfigFile.h"
#include "GlEngine/oGlBuiltinPrograms.h"
#include "GlEngine/oGlRenderModule.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Editor/oProfileTimer.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Module/oGpuTimer.h"
#include "Support/GlTestContext.h"
#include "Support/TestFiles.h"

#include <chrono>
#include <cstring>

namespace
{
	// The out colour of this stage and the in colour of the fragment stage must keep the same name
	// and type, or the program does not link.
	char const* const c_szFlatVs = "#version 150\n"
								   "in vec2 vPosition;\n"
								   "in vec4 vColor;\n"
								   "out vec4 colour;\n"
								   "uniform mat4 m4transform;\n"
								   "void main() { colour = vColor; gl_Position = m4transform * vec4(vPosition, 0.0, 1.0); }\n";
	char const* const c_szFlatFs = "#version 150\n"
								   "in vec4 colour;\n"
								   "out vec4 fragColor;\n"
								   "void main() { fragColor = colour; }\n";

	// Counts availability polls and never answers ready.
	PFNGLGETQUERYOBJECTUIVPROC s_pRealGetQueryObjectuiv = nullptr;
	unsigned s_uAvailabilityPolls = 0;
	// Only the availability question is intercepted. Other questions, such as the one for the
	// result, go on to the driver, so NeverReadyProc must have stored the real pointer before the
	// first call.
	void GLAPIENTRY NeverReadyGetQueryObjectuiv(GLuint name, GLenum what, GLuint* out)
	{
		if (what == GL_QUERY_RESULT_AVAILABLE)
		{
			++s_uAvailabilityPolls;
			*out = 0;
			return;
		}
		s_pRealGetQueryObjectuiv(name, what, out);
	}
	// Loader callback for g_oGl.Load. One name gets the stub and the others the driver's address,
	// so queries are still really created, ended and deleted while they are never reported ready.
	void* NeverReadyProc(char const* name)
	{
		if (std::strcmp(name, "glGetQueryObjectuiv") == 0)
		{
			s_pRealGetQueryObjectuiv = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress(name));
			return reinterpret_cast<void*>(&NeverReadyGetQueryObjectuiv);
		}
		return SDL_GL_GetProcAddress(name);
	}
	// Loading with this callback takes the stub out of g_oGl's table again.
	void* RealProc(char const* name) { return SDL_GL_GetProcAddress(name); }

	// A clock that only the sleeps move.
	uint64_t s_uFakeNow = 0;
	uint64_t FakeClock() { return s_uFakeNow; }
	// Microseconds are added, the unit of the wait limit. With FakeClock installed, a loop that
	// polled without sleeping would see no time pass and would not end.
	void FakeSleep(unsigned us) { s_uFakeNow += us; }
}

// Occlusion queries and GPU timers of the GL module on a headless Mesa context.
class GlQueriesTest : public GlContextTest
{
protected:
	void SetUp() override
	{
		GlContextTest::SetUp();
		m_oModule.InitializeModule();
	}
	void TearDown() override
	{
		// The hooks are static, so a test that leaves early on a failed ASSERT would otherwise
		// hand its fake clock to the next one. Null brings back the real clock and sleep.
		oIGlRenderModule::_SetQueryWait(nullptr, nullptr);
		// GL objects are released before the base class tears down, while there is still a context
		// to delete them in.
		m_oFlat.Unload();
		oCGlInternalShader::FreeShared();
		GlContextTest::TearDown();
	}

	// A quad over the whole viewport through the module's own GL table.
	void DrawFullScreen()
	{
		// The program is loaded on the first draw only. A failed ASSERT here returns from this
		// helper alone; the calling test runs on.
		if (!m_oFlat.IsLoaded())
		{
			ASSERT_TRUE(m_oFlat.Load(c_szFlatVs, c_szFlatFs));
		}
		m_oFlat.Bind();
		m_oFlat.SetTransformMatrix(oCMatrix4());
		// Six xy corners form two triangles that share a diagonal. GL's fill rule gives a pixel on
		// a shared edge to one triangle only, so the samples passed add up to exactly width times
		// height.
		float const p[12] = {-1.f, -1.f, 1.f, -1.f, 1.f, 1.f, -1.f, -1.f, 1.f, 1.f, -1.f, 1.f};
		// Four colour components for each of the six vertices.
		float c[24];
		for (float& f : c)
			f = 1.f;
		m_oFlat.Draw2dUnindexedTriangles(2, p, c, nullptr);
	}
	void TurnTimingOn()
	{
		ASSERT_TRUE(m_oDir.Write("engine.ini", "[Render]\nEnableGpuTiming=1\n"));
		ASSERT_TRUE(m_oFile.Open(oCTStr<char>(m_oDir.File("engine.ini").c_str())));
		// PreInitialize only hands over the file; the key takes effect in InitializeModule. That
		// is why the module, already initialized in SetUp, is initialized once more.
		m_oModule.PreInitialize(m_oFile, m_oSignal);
		m_oModule.InitializeModule();
		ASSERT_TRUE(m_oModule.IsGpuTimingOn());
	}

	oIGlRenderModule m_oModule;
	oCGlInternalShader m_oFlat;
	oCTestTempDir m_oDir;
	oCConfigFile m_oFile;
	oCConfigFileSignal m_oSignal;
};

TEST_F(GlQueriesTest, QueriesMoveThroughTheirStatesOnTheTrackedList)
{
	oCRenderQueryParams drawn, empty;
	// An empty list answers differently at its two ends: the end marker for the first query, null
	// for the last.
	EXPECT_EQ(m_oModule.GetFirstTrackedQuery(), oIGlRenderModule::QueryListEnd());
	EXPECT_EQ(m_oModule.GetLastTrackedQuery(), nullptr);

	m_oModule.BeginQuery(drawn, true);
	EXPECT_EQ(drawn.m_uState, oCRenderQueryParams::Recording);
	EXPECT_EQ(m_oModule.GetCurrentQuery(), &drawn);
	EXPECT_NE(drawn.m_uGlQuery, 0u);
	DrawFullScreen();
	m_oModule.EndQuery(drawn);
	EXPECT_EQ(drawn.m_uState, oCRenderQueryParams::Ended);
	EXPECT_EQ(m_oModule.GetCurrentQuery(), nullptr);
	m_oModule.BeginQuery(empty, true);
	m_oModule.EndQuery(empty);

	// Newest first: empty, then drawn; the last one ends on the marker.
	EXPECT_EQ(m_oModule.GetTrackedQueryCount(), 2u);
	EXPECT_EQ(m_oModule.GetFirstTrackedQuery(), &empty);
	EXPECT_EQ(empty.m_pNext, &drawn);
	EXPECT_EQ(drawn.m_pPrevious, &empty);
	EXPECT_EQ(drawn.m_pNext, oIGlRenderModule::QueryListEnd());
	EXPECT_EQ(m_oModule.GetLastTrackedQuery(), &drawn);
	EXPECT_TRUE(m_oModule.IsTracking(drawn));

	// Finish returns once the GPU has executed the commands, so the result is there and the read
	// below cannot run into its wait limit.
	g_oGl.Finish();
	EXPECT_TRUE(m_oModule.IsQueryReady(drawn));
	g_oGl.ResetCounts();
	// Reading is also what retires a query: its GL name is deleted and it leaves the list. As
	// drawn was the tail, empty becomes the last one and must now point to the end marker.
	m_oModule.GetQueryValue(drawn);
	EXPECT_EQ(drawn.m_uState, oCRenderQueryParams::Ready);
	EXPECT_EQ(drawn.m_uResult, c_uWidth * c_uHeight) << "every pixel of the window passed";
	EXPECT_EQ(drawn.m_uGlQuery, 0u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteQueries), 1u);
	EXPECT_FALSE(m_oModule.IsTracking(drawn));
	EXPECT_EQ(m_oModule.GetTrackedQueryCount(), 1u);
	EXPECT_EQ(m_oModule.GetLastTrackedQuery(), &empty);
	EXPECT_EQ(empty.m_pNext, oIGlRenderModule::QueryListEnd());
	EXPECT_FALSE(m_oModule.IsQueryReady(drawn)) << "no GL query left to ask";

	// Cancelling gives up the GL name and the place on the list as a read does, but ends in Idle,
	// not Ready, since no result was fetched.
	m_oModule.CancelQuery(empty);
	EXPECT_EQ(empty.m_uState, oCRenderQueryParams::Idle);
	EXPECT_EQ(empty.m_uGlQuery, 0u);
	EXPECT_EQ(m_oModule.GetTrackedQueryCount(), 0u);
	EXPECT_EQ(m_oModule.GetFirstTrackedQuery(), oIGlRenderModule::QueryListEnd());
	EXPECT_EQ(m_oModule.GetLastTrackedQuery(), nullptr);

	// Begun again while tracked: one place on the list, one GL query.
	m_oModule.BeginQuery(empty, true);
	m_oModule.EndQuery(empty);
	uint32_t const first = empty.m_uGlQuery;
	g_oGl.ResetCounts();
	// BeginQuery must drop the old GL name and reuse the existing list entry. Linking the query a
	// second time would make the count 2.
	m_oModule.BeginQuery(empty, true);
	m_oModule.EndQuery(empty);
	EXPECT_EQ(m_oModule.GetTrackedQueryCount(), 1u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteQueries), 1u) << "the earlier name " << first << " is deleted";
	g_oGl.Finish();
	m_oModule.GetQueryValue(empty);
	EXPECT_EQ(empty.m_uState, oCRenderQueryParams::Ready);
	EXPECT_EQ(empty.m_uResult, 0u) << "nothing drawn";
}

// A query this module does not track keeps the links it has.
TEST_F(GlQueriesTest, UntrackedQueriesLeaveTheListAlone)
{
	oCRenderQueryParams tracked, stranger, neighbour;
	unsigned otherCount = 1;
	m_oModule.BeginQuery(tracked, true);
	m_oModule.EndQuery(tracked);
	m_oModule.BeginQuery(stranger, false);
	m_oModule.EndQuery(stranger);
	// Hand-made links put stranger on a list with a counter of its own. A read that unlinked by
	// following these pointers would change neighbour.m_pNext and lower otherCount to 0.
	stranger.m_pOwner = &otherCount;
	stranger.m_pPrevious = &neighbour;
	stranger.m_pNext = oIGlRenderModule::QueryListEnd();
	neighbour.m_pNext = &stranger;
	g_oGl.Finish(); // the result is there, however loaded the machine: the read waits only 10 ms
	m_oModule.GetQueryValue(stranger);
	EXPECT_EQ(stranger.m_uState, oCRenderQueryParams::Ready) << "still read";
	EXPECT_EQ(neighbour.m_pNext, &stranger) << "not unlinked from a list it is not on";
	EXPECT_EQ(otherCount, 1u);
	EXPECT_EQ(m_oModule.GetTrackedQueryCount(), 1u);
	EXPECT_EQ(m_oModule.GetFirstTrackedQuery(), &tracked);
	// The same check for CancelQuery, the other way for a query to end.
	m_oModule.BeginQuery(stranger, false);
	m_oModule.EndQuery(stranger);
	m_oModule.CancelQuery(stranger);
	EXPECT_EQ(stranger.m_uState, oCRenderQueryParams::Idle);
	EXPECT_EQ(stranger.m_uGlQuery, 0u);
	EXPECT_EQ(neighbour.m_pNext, &stranger);
	EXPECT_EQ(m_oModule.GetTrackedQueryCount(), 1u);
	m_oModule.CancelQuery(tracked);
	EXPECT_EQ(m_oModule.GetTrackedQueryCount(), 0u);
}

TEST_F(GlQueriesTest, ANeverReadyQueryGivesUpAtTheFirstPollPastTheLimit)
{
	// The poll count and times below are worked out from this limit of 10000 us.
	ASSERT_EQ(m_oModule.GetQueryMaxWaitMicroSec(), 10000u);
	ASSERT_TRUE(g_oGl.Load(&NeverReadyProc));
	oCRenderQueryParams query;
	// A recognisable old value, to show that giving up does not overwrite the result.
	query.m_uResult = 77;
	m_oModule.BeginQuery(query, true);
	m_oModule.EndQuery(query);
	EXPECT_FALSE(m_oModule.IsQueryReady(query));

	// Polls at 0, 1, ..., 11 ms: 11 ms is the first past 10 ms.
	oIGlRenderModule::_SetQueryWait(&FakeClock, &FakeSleep);
	// The clock starts at 5000 rather than 0, so the wait has to measure the time since its own
	// start and not compare the bare clock value with the limit.
	s_uFakeNow = 5000;
	// IsQueryReady above has already polled through the stub, so the counter is cleared before the
	// wait is counted.
	s_uAvailabilityPolls = 0;
	g_oGl.ResetCounts();
	m_oModule.GetQueryValue(query);
	EXPECT_EQ(query.m_uState, oCRenderQueryParams::GaveUp);
	// Twelve polls have eleven sleeps of 1000 us between them. At 10000 us the elapsed time only
	// equals the limit, so one more round follows and the poll at 11000 us gives up.
	EXPECT_EQ(s_uAvailabilityPolls, 12u);
	EXPECT_EQ(s_uFakeNow, 5000u + 11000u);
	EXPECT_EQ(query.m_uResult, 77u) << "the caller keeps its previous measure";
	EXPECT_EQ(query.m_uGlQuery, 0u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteQueries), 1u) << "the GL query is deleted";
	EXPECT_EQ(m_oModule.GetTrackedQueryCount(), 0u);

	// On the real clock it takes the wait limit.
	oIGlRenderModule::_SetQueryWait(nullptr, nullptr);
	m_oModule.BeginQuery(query, true);
	m_oModule.EndQuery(query);
	auto const start = std::chrono::steady_clock::now();
	m_oModule.GetQueryValue(query);
	auto const waited = std::chrono::steady_clock::now() - start;
	EXPECT_EQ(query.m_uState, oCRenderQueryParams::GaveUp);
	// Only the lower bound is checked, since a busy machine can stretch the wait.
	EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(waited).count(), 10000);
	ASSERT_TRUE(g_oGl.Load(&RealProc));
}

TEST_F(GlQueriesTest, TrackedQueriesComeBackEmptyAfterALostContext)
{
	oCRenderQueryParams a, b;
	m_oModule.BeginQuery(a, true);
	DrawFullScreen();
	m_oModule.EndQuery(a);
	m_oModule.BeginQuery(b, true);
	m_oModule.EndQuery(b);
	// A nonzero value in both, so that the clearing of the field on loss can be seen.
	a.m_u64Reserved = b.m_u64Reserved = 99;

	// Only the module is told of a loss. It must forget the GL names without deleting them,
	// because in a new context the same numbers could belong to other objects.
	m_oModule.HardwareContextLost();
	EXPECT_EQ(a.m_u64Reserved, 0u);
	EXPECT_EQ(a.m_uGlQuery, 0u) << "the name died with the context";
	EXPECT_EQ(b.m_uGlQuery, 0u);
	// Counting starts after the loss, so only deletes made by the restore would show.
	g_oGl.ResetCounts();
	m_oModule.HardwareContextRestored();
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteQueries), 0u) << "no old name deleted in the new context";
	for (oCRenderQueryParams* q : {&a, &b})
	{
		EXPECT_EQ(q->m_uState, oCRenderQueryParams::Ended);
		EXPECT_NE(q->m_uGlQuery, 0u);
		EXPECT_TRUE(m_oModule.IsTracking(*q));
	}
	EXPECT_EQ(m_oModule.GetTrackedQueryCount(), 2u);
	EXPECT_EQ(m_oModule.GetCurrentQuery(), nullptr);
	// The re-issued queries are done before they are read, so a loaded
	// machine does not reach the wait limit first.
	g_oGl.Finish();
	// Query a covered the full window before the loss. The restore begins and ends it again
	// without the draw, so it reads 0 and not c_uWidth * c_uHeight.
	m_oModule.GetQueryValue(a);
	m_oModule.GetQueryValue(b);
	EXPECT_EQ(a.m_uState, oCRenderQueryParams::Ready);
	EXPECT_EQ(a.m_uResult, 0u) << "re-issued empty";
	EXPECT_EQ(b.m_uResult, 0u);
}

TEST_F(GlQueriesTest, TimersMeasureFullScreenPassesWhenTimingIsOn)
{
	GLint bits = 0;
	// A counter of 0 bits means the driver cannot give timestamps, and the checks for a time above
	// zero could not hold.
	g_oGl.GetQueryiv(GL_TIMESTAMP, GL_QUERY_COUNTER_BITS, &bits);
	ASSERT_GT(bits, 0) << "llvmpipe has a timestamp counter";

	oCGpuTimer frame(oCTStrLiteral<char>("Frame"), &oCGpuTimer::ms_oRoot);
	// Off: nothing asked of GL, 0.
	ASSERT_FALSE(m_oModule.IsGpuTimingOn());
	g_oGl.ResetCounts();
	frame.Start();
	DrawFullScreen();
	frame.Stop();
	EXPECT_EQ(frame.GetResultMs(), 0.f);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGenQueries) + g_oGl.GetCount(oCGlFunctions::eQueryCounter), 0u);
	EXPECT_EQ(frame.m_uStartQuery, 0u);

	// On, by the key and by the switch.
	for (bool bySwitch : {false, true})
	{
		SCOPED_TRACE(bySwitch ? "-gputiming" : "EnableGpuTiming=1");
		oIGlRenderModule module;
		char const* argv[2] = {"prog", "-gputiming"};
		// With a count of 1 the switch in argv is not part of the command line, so in the first
		// round only the config key can turn timing on.
		oCCommandLine line(bySwitch ? 2 : 1, argv);
		if (bySwitch)
			module.InitializeModule();
		else
		{
			ASSERT_TRUE(m_oDir.Write("engine.ini", "[Render]\nEnableGpuTiming=1\n"));
			ASSERT_TRUE(m_oFile.Open(oCTStr<char>(m_oDir.File("engine.ini").c_str())));
			module.PreInitialize(m_oFile, m_oSignal);
			module.InitializeModule();
		}
		ASSERT_TRUE(module.IsGpuTimingOn());
		frame.Start();
		EXPECT_NE(frame.m_uStartQuery, 0u);
		EXPECT_FALSE(frame.IsResultReady());
		// The passes put real work between the two timestamps, so that their difference is above
		// zero.
		for (int i = 0; i < 20; ++i)
			DrawFullScreen();
		frame.Stop();
		// The passes may outlast the query wait limit on a loaded machine.
		g_oGl.Finish();
		float const ms = frame.GetResultMs();
		EXPECT_GT(ms, 0.f);
		EXPECT_TRUE(frame.IsResultReady());
		EXPECT_EQ(frame.m_uStartQuery, 0u) << "both queries deleted";
		EXPECT_EQ(frame.m_uStopQuery, 0u);
		EXPECT_EQ(frame.GetResultMs(), ms) << "a ready result is kept";
		EXPECT_NEAR(frame.GetMeanTimeMicroSeconds(), double(ms) * 1000.0, 1e-3) << "microseconds, as the recorder reads them";
	}
}

TEST_F(GlQueriesTest, TimersWithOneOrNoQueryReadZero)
{
	TurnTimingOn();
	oCGpuTimer timer(oCTStrLiteral<char>("Half"), nullptr);
	struct
	{
		bool m_bStart, m_bStop;
		char const* m_szWhy;
	} const rows[] = {
		{true, false, "started, never stopped"},
		{false, true, "stopped, never started"},
		{false, false, "neither"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A stale result that is marked not ready: a read that kept the old value would return 5
		// instead of 0.
		timer.m_dResult = 5.0;
		timer.m_bResultReady = false;
		if (row.m_bStart)
			timer.Start();
		if (row.m_bStop)
			timer.Stop();
		EXPECT_EQ(timer.GetResultMs(), 0.f);
		EXPECT_TRUE(timer.IsResultReady());
		EXPECT_EQ(timer.m_uStartQuery, 0u);
		EXPECT_EQ(timer.m_uStopQuery, 0u);
	}

	// A stop that never arrives is waited for no longer than the query limit.
	ASSERT_TRUE(g_oGl.Load(&NeverReadyProc));
	timer.Start();
	timer.Stop();
	auto const start = std::chrono::steady_clock::now();
	EXPECT_EQ(timer.GetResultMs(), 0.f);
	auto const waited = std::chrono::steady_clock::now() - start;
	ASSERT_TRUE(g_oGl.Load(&RealProc));
	EXPECT_TRUE(timer.IsResultReady());
	EXPECT_EQ(timer.m_uStopQuery, 0u);
	EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(waited).count(), 10000);
	// The limit is 10 ms. The upper bound of a full second leaves room for a loaded machine and
	// still catches a wait without end.
	EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 1000) << "bounded, not forever";

	// A lost context takes the timers' names with it.
	oCGpuTimer child(oCTStrLiteral<char>("Pass"), &oCGpuTimer::ms_oRoot);
	child.Start();
	ASSERT_NE(child.m_uStartQuery, 0u);
	// The name is copied first because the loss sets the field to 0, and the test needs it to
	// delete the GL query itself.
	uint32_t const name = child.m_uStartQuery;
	m_oModule.HardwareContextLost();
	EXPECT_EQ(child.m_uStartQuery, 0u);
	GLuint const orphan = name;
	g_oGl.DeleteQueries(1, &orphan); // the context is not really lost here
}

TEST_F(GlQueriesTest, TimerTreeNamesSumsAndRecords)
{
	oCGpuTimer frame(oCTStrLiteral<char>("Frame"), &oCGpuTimer::ms_oRoot);
	oCGpuTimer shadows(oCTStrLiteral<char>("Shadows"), &frame);
	oCGpuTimer lights(oCTStrLiteral<char>("Lights"), &frame);
	oCTString<char> name;
	frame.GetHierarchicalName(name);
	EXPECT_EQ(oTestStr(name), "Root > Frame");
	lights.GetHierarchicalName(name);
	EXPECT_EQ(oTestStr(name), "Root > Frame > Lights");
	EXPECT_EQ(frame.GetChildCount(), 2u);

	// Timing is off: the module leaves the results as they are.
	shadows.m_dResult = 1.5;
	lights.m_dResult = 0.25;
	EXPECT_EQ(frame.GetResultMs(), 0.f);
	EXPECT_EQ(frame.GetResultRecMs(), 1.75f) << "no measure of its own: the children's sum";
	// Once frame has a nonzero result the children are not added to it: 3, not 4.75.
	frame.m_dResult = 3.0;
	EXPECT_EQ(frame.GetResultRecMs(), 3.f) << "its own measure wins";

	oCTimerRecorder recorder;
	recorder.addGpuTimer(frame);
	recorder.addGpuTimer(lights);
	oCTimerSnapshot const snapshot = recorder.record(oCTStrLiteral<char>("snap"));
	ASSERT_EQ(snapshot.m_aRecordings.GetLength(), 2u);
	EXPECT_EQ(oTestStr(snapshot.m_aRecordings[0].m_sName), "Root > Frame");
	// The recorder takes microseconds, so 3.0 ms becomes 3000 and 0.25 ms becomes 250, in the
	// order in which the timers were added.
	EXPECT_DOUBLE_EQ(snapshot.m_aRecordings[0].m_dMeanMicroSeconds, 3000.0);
	EXPECT_DOUBLE_EQ(snapshot.m_aRecordings[1].m_dMeanMicroSeconds, 250.0);
	frame.Dump(0);

	// A timer that dies leaves its parent; its children lose theirs.
	{
		oCGpuTimer passing(oCTStrLiteral<char>("Passing"), &frame);
		EXPECT_EQ(frame.GetChildCount(), 3u);
	}
	EXPECT_EQ(frame.GetChildCount(), 2u);
}
