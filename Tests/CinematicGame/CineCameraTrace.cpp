// The camera trace golden, Data/CineCameraTrace.txt: the point animation
// block's camera for each of the eight shots at 0, D/4, D/2, 3D/4 and D;
// its fades (from the weight, from the game camera, out, overlapping),
// overshooting eases clamped; a block without a camera context cutting in
// and out with its near/far and fog written to the game camera; stored
// minors 0, 8 and 12 read; two blocks forcing the shadow extent.
//
//     TARN_REGENERATE_GOLDENS=1 ./TestCinematicGame --gtest_filter='CineCameraTrace.*'
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CineCameraFixture.h"
#include "CinematicGame/Camera/oCamAnimPointsCineBloc.h"
#include "Support/TestSerialization.h"

namespace
{
	// Gives three decimals and no signed zero. Adding 0.0 turns an exact -0 into 0, while a tiny
	// negative such as -0.0004 still prints as "-0.000" and is replaced, so rounding noise around
	// zero can't change the golden.
	std::string oNum(float v)
	{
		char text[32];
		std::snprintf(text, sizeof text, "%.3f", double(v) + 0.0);
		return std::string(text) == "-0.000" ? "0.000" : text;
	}

	// Start (6, 2, 0) at (0, 1, 0), end (0, 3, 6) at (1, 1, 1); 2 s; rolls
	// to 0.3 rad; the field of view from 70° to 50°.
	void oShotSetUp(oCCamAnimPointsCineBloc& shot, oSCamAnimShot::EType kind)
	{
		// The quarter times of the test are computed from the same 2 s; change both together.
		shot.SetDuration(2.f);
		shot.m_eShot = kind;
		shot.m_v3StartEye = oCVec3(6.f, 2.f, 0.f);
		shot.m_v3StartTarget = oCVec3(0.f, 1.f, 0.f);
		shot.m_v3EndEye = oCVec3(0.f, 3.f, 6.f);
		shot.m_v3EndTarget = oCVec3(1.f, 1.f, 1.f);
		shot.m_fEndRoll = 0.3f;
		shot.m_fStartFov = 70.f;
		shot.m_fEndFov = 50.f;
		shot.m_fDistance = 3.f;
	}

	std::string oGoldenPath() { return std::string(TARN_TEST_DATA) + "/CineCameraTrace.txt"; }
} // namespace

class CineCameraTrace : public CineCameras
{
protected:
	// The block's camera over the base camera at block times.
	void Sample(oCCamAnimPointsCineBloc& shot, std::string const& label, std::initializer_list<float> times)
	{
		// Each call is a full enter, update, exit cycle, so one block can be sampled again after
		// its fields change. The update must come before Over(t), which only applies the modifier
		// tree and doesn't drive the block.
		shot._Entering(oCamAt(0.f));
		for (float t : times)
		{
			shot._Update(oCamAt(t));
			m_sTrace += label + " t " + oNum(t) + " w " + oNum(shot.GetPositionModifier().m_fWeight) + " " + oCamText(Over(t)) + "\n";
		}
		// Exits at the block's duration even when the last sample is earlier. Over() applies the
		// whole context tree, so a block left entered could mix into the samples of later
		// sections.
		shot._Exiting(oCamAt(shot.GetDuration()));
	}
	// Grows through the whole test and is compared once at the end, so the order of the sections
	// is part of the golden.
	std::string m_sTrace;
};

TEST_F(CineCameraTrace, MatchesTheGolden)
{
	m_pEyeCurve->_ControlLineModified([] {
		oCLine3d line;
		line.AddPoint(oCVec3(8.f, 2.f, 0.f));
		line.AddPoint(oCVec3(6.f, 3.f, 6.f));
		line.AddPoint(oCVec3(0.f, 2.f, 8.f));
		return line;
	}());
	m_pTargetCurve->_ControlLineModified([] {
		oCLine3d line;
		line.AddPoint(oCVec3(0.f, 1.f, 0.f));
		line.AddPoint(oCVec3(2.f, 1.f, 2.f));
		return line;
	}());
	Enter();
	float const D = 2.f;
	std::initializer_list<float> const quarters = {0.f, D / 4.f, D / 2.f, 3.f * D / 4.f, D};

	m_sTrace += "# shots (InOutSine, under the camera context's root)\n";
	// Runs up to Count, so a new shot kind adds its own lines and the golden must be regenerated.
	for (unsigned kind = 0; kind < oSCamAnimShot::Count; ++kind)
	{
		oCCamAnimPointsCineBloc& shot = Add<oCCamAnimPointsCineBloc>();
		oShotSetUp(shot, oSCamAnimShot::EType(kind));
		if (kind == oSCamAnimShot::Spline)
		{
			shot.m_oEyeCurveGo.SetTargetName(oCTStrLiteral<char>("EyeCurve"));
			shot.m_oTargetCurveGo.SetTargetName(oCTStrLiteral<char>("TargetCurve"));
			// Add() already loaded the block, before the curve names were set; loading again makes
			// it look them up.
			shot._LoadData();
		}
		// With another host, Over() would apply a tree that lacks this shot, and the trace would
		// show only the base camera.
		ASSERT_EQ(shot.GetHost(), &m_oContext.GrabRootModifier());
		Sample(shot, oSCamAnimShot::GetLabel(kind), quarters);
	}
	{
		oCCamAnimPointsCineBloc& spline = Add<oCCamAnimPointsCineBloc>();
		oShotSetUp(spline, oSCamAnimShot::Spline);
		spline.m_oTargetCurveGo.SetTargetName(oCTStrLiteral<char>("TargetCurve"));
		spline.m_bEyeFollowsTargetCurve = true;
		spline._LoadData();
		Sample(spline, "Spline eye follows", quarters);
		// The follow flag set above stays on, so this sample has both flags. The curve name is
		// unchanged, so no reload is needed.
		spline.m_bOrbitToEndEye = true;
		Sample(spline, "Spline orbit to end eye", quarters);
		// No object of the fixture has this name; the reload replaces the curve found before.
		spline.m_oTargetCurveGo.SetTargetName(oCTStrLiteral<char>("Nowhere"));
		spline._LoadData();
		Sample(spline, "Spline without curve", {0.f, D});
	}

	m_sTrace += "# fades (Linear shot, linear fades)\n";
	{
		oCCamAnimPointsCineBloc& fade = Add<oCCamAnimPointsCineBloc>();
		oShotSetUp(fade, oSCamAnimShot::Linear);
		fade.m_eFadeInEase = fade.m_eFadeOutEase = oSEase::Linear;
		// With a 1 s fade the times below hit its start, middle and end, and then a point past it.
		fade.m_fFadeIn = 1.f;
		Sample(fade, "fade-in weight", {0.f, 0.5f, 1.f, 1.5f});
		fade.m_bFadeInFromGameCamera = true;
		// Set before the block enters, so the fade starts from a known camera.
		m_oRun.GrabGame().GrabGameCamera() = oCamBase();
		Sample(fade, "fade-in from game camera", {0.f, 0.5f, 1.f});
		fade.m_bFadeInFromGameCamera = false;
		fade.m_fFadeIn = 0.f;
		// On a 2 s block a 1 s fade-out covers 1 to 2, so the samples are its start, middle and
		// end.
		fade.m_fFadeOut = 1.f;
		Sample(fade, "fade-out", {1.f, 1.5f, 2.f});
		fade.SetDuration(1.f);
		// Two fades of 0.8 s don't fit in 1 s: taken as written, the fade-in ends at 0.8 and the
		// fade-out starts at 0.2. The sample at 0.1 lies before the overlap, the other three
		// inside it.
		fade.m_fFadeIn = fade.m_fFadeOut = 0.8f;
		Sample(fade, "overlapping fades", {0.1f, 0.3f, 0.5f, 0.7f});
	}
	m_sTrace += "# overshooting eases clamped\n";
	for (oSEase::EType ease : {oSEase::OutBack, oSEase::OutElastic})
	{
		oCCamAnimPointsCineBloc& shot = Add<oCCamAnimPointsCineBloc>();
		oShotSetUp(shot, oSCamAnimShot::Linear);
		shot.m_eEase = ease;
		// These eases pass 1 before they settle, so the samples are denser in the first half: 0.5,
		// 0.8 and 1 s are 25, 40 and 50 % of the shot.
		Sample(shot, ease == oSEase::OutBack ? "OutBack" : "OutElastic", {0.5f, 0.8f, 1.f, 1.5f, D});
	}

	m_sTrace += "# without a camera context: the game camera directly\n";
	{
		// This runner gets no camera context, hence the null host checked below.
		oCSceneRunner bare;
		oCCinematic cine;
		cine.SetScene(&bare.GrabScene());
		// Called before AddBloc, the same order as in the fixture, where blocks are added once the
		// cinematic's data is loaded.
		cine.LoadBlocsData();
		oCCamAnimPointsCineBloc& shot = *oNew<oCCamAnimPointsCineBloc>();
		oShotSetUp(shot, oSCamAnimShot::Linear);
		shot.m_fFadeIn = shot.m_fFadeOut = 0.5f;
		shot.m_bOverrideNearFar = true;
		shot.m_oNearFar = oCFloatInterval(2.f, 80.f);
		shot.m_bFog = oCTriBool(true);
		shot.m_oFogRange = oCFloatInterval(10.f, 60.f);
		shot.m_oFogColor = oCColor(0.5f, 0.6f, 0.7f, 1.f);
		cine.AddBloc(shot);
		EXPECT_EQ(shot.GetHost(), nullptr);
		oCCamera& game = bare.GrabGame().GrabGameCamera();
		// Reset once only. Over() starts each sample from a fresh base camera, but here each
		// update works on what the previous one left in the game camera.
		game = oCamBase();
		shot._Entering(oCamAt(0.f));
		// With 0.5 s fades, 0.25 and 1.75 fall halfway through the fade-in and fade-out, and 1
		// lies between them.
		for (float t : {0.f, 0.25f, 1.f, 1.75f, 2.f})
		{
			shot._Update(oCamAt(t));
			m_sTrace += "bare t " + oNum(t) + " " + oCamText(game) + " near " + oNum(game.GetNear()) + " far " + oNum(game.GetFar()) + " fog " +
						(game.IsFogEnabled() ? "on " : "off ") + oNum(game.GetFogStart()) + " " + oNum(game.GetFogEnd()) + " " +
						oNum(game.GetFogColor().m_fR) + "\n";
		}
		shot._Exiting(oCamAt(2.f));
	}

	m_sTrace += "# with near/far and fog under the context\n";
	{
		oCCamAnimPointsCineBloc& shot = Add<oCCamAnimPointsCineBloc>();
		oShotSetUp(shot, oSCamAnimShot::Static);
		shot.m_bOverrideNearFar = true;
		shot.m_oNearFar = oCFloatInterval(2.f, 80.f);
		shot.m_bFog = oCTriBool(false);
		shot._Entering(oCamAt(0.f));
		shot._Update(oCamAt(1.f));
		oCCamera const c = Over(1.f);
		m_sTrace += "fog off near " + oNum(c.GetNear()) + " far " + oNum(c.GetFar()) + " fog " + (c.IsFogEnabled() ? "on" : "off") + "\n";
		shot._Exiting(oCamAt(2.f));
		// Near is back at the base camera's 0.5 if the block no longer acts after its exit; 2
		// would mean it still does.
		m_sTrace += "after exit near " + oNum(Over(2.f).GetNear()) + " children " + std::to_string(m_oContext.GrabRootModifier().GetModifiers().GetLength()) + "\n";
	}

	m_sTrace += "# stored minors\n";
	{
		oCCamAnimPointsCineBloc fresh;
		std::string const text = oTestSaveObject(fresh, false);
		std::string const head = text.substr(0, text.find("Object="));
		auto at = [&](unsigned minor) {
			std::string h = head;
			// The searched text is 17 characters long and holds the current minor, 15. When the
			// block's minor goes up, change it here and in the minor 12 case, or find() returns
			// npos and replace() throws.
			h.replace(h.find("[133883579](1.15)"), 17, "[133883579](1." + std::to_string(minor) + ")");
			return h;
		};
		// The block part (start, enabled, name, line) and the duration.
		std::string const block = "Object=C3\n{\nf|(null)=0\nb|(null)=1\ns|(null)=\nu|(null)=0\nf|(null)=2\n";
		// The fields all carry the name "(null)", so only their order tells them apart.
		auto v3 = [](char const* x, char const* y, char const* z) {
			return std::string("f|(null)=") + x + "\nf|(null)=" + y + "\nf|(null)=" + z + "\n";
		};
		// Here a float follows each pair of vectors; minor 8 below stores the four vectors in a
		// row. The stored values differ enough for a misplaced field to show in the trace line.
		std::string const minor0 = at(0) + block + v3("1", "2", "3") + v3("0.5", "0.5", "0.5") + "f|(null)=0.5\n" + v3("4", "5", "6") +
								   v3("0", "0", "0") + "f|(null)=1\n" + "b|(null)=0\n" + "f|(null)=55\nf|(null)=0.1\nf|(null)=0.2\n}\n";
		std::string const minor8 = at(8) + block + v3("1", "2", "3") + v3("7", "8", "9") + v3("4", "5", "6") + v3("1", "1", "1") + "i|(null)=5\n" +
								   "f|(null)=45\nf|(null)=0\nf|(null)=0\n" + "b|(null)=1\nf|(null)=3\nf|(null)=90\n" + "f|(null)=0.25\n" +
								   "u|(null)=1\nf|(null)=5\nf|(null)=50\nf|(null)=0.2\nf|(null)=0.3\nf|(null)=0.4\nf|(null)=1\n" + "f|(null)=0.75\n" +
								   "b|(null)=1\n" + "i|(null)=2\ns|(null)=\n}\n";
		for (auto const& [label, data] : {std::pair<char const*, std::string>{"minor 0", minor0}, {"minor 8", minor8}})
		{
			// A new block for each text, so nothing read from one minor carries over to the next.
			oCCamAnimPointsCineBloc back;
			bool const read = oTestLoadObject(back, data, false);
			EXPECT_TRUE(read) << label << "\n"
							  << data << "\n-- current --\n"
							  << text;
			m_sTrace += std::string(label) + (read ? " read" : " refused") + ": start " + oCamV3(back.m_v3StartEye) + " at " + oCamV3(back.m_v3StartTarget) +
						" end " + oCamV3(back.m_v3EndEye) + " at " + oCamV3(back.m_v3EndTarget) + " ease " + std::to_string(int(back.m_eEase)) + " fov " +
						oNum(back.m_fStartFov) + " to " + oNum(back.m_fEndFov) + " extent near/far " + oNum(back.m_oExtentNearFar.m_fMin) + " " +
						oNum(back.m_oExtentNearFar.m_fMax) + "\n";
		}
		// Minor 12: the fields up to the forced extent, no forced near/far.
		oCCamAnimPointsCineBloc twelve;
		// Only m_oNearFar is set, to 3 and 30, while the trace prints m_oExtentNearFar, whose
		// stored floats are cut below. The line therefore shows what loading puts there when the
		// text has no value for it.
		twelve.m_oNearFar = oCFloatInterval(3.f, 30.f);
		twelve.m_bForceExtentValues = true;
		std::string saved = oTestSaveObject(twelve, false);
		saved.replace(saved.find("[133883579](1.15)"), 17, "[133883579](1.12)");
		// Drop what minors 13 to 15 added: the forced near/far (two floats),
		// the two curve pointers and the two spline flags, the last fields.
		std::string body = saved.substr(saved.find("Object="));
		std::istringstream lines(body);
		std::vector<std::string> all;
		for (std::string line; std::getline(lines, line);)
			all.push_back(line);
		// Keeps the unsigned size() - 9 below from wrapping round, and leaves at least the object
		// line and its opening brace.
		ASSERT_GE(all.size(), 11u);
		std::string cut = saved.substr(0, saved.find("Object="));
		// With 30 lines, indices 0 to 20 are copied, 21 to 28 dropped, and the brace at 29 is left
		// out by the loop condition and added again afterwards. Fields stored after the current
		// last ones would shift this window.
		for (size_t i = 0; i + 1 < all.size(); ++i)
		{
			// The eight lines before the closing brace: two floats, two
			// pointers (two lines each), two flags.
			if (i >= all.size() - 9)
				continue;
			cut += all[i] + "\n";
		}
		cut += "}\n";
		oCCamAnimPointsCineBloc back;
		bool const read = oTestLoadObject(back, cut, false);
		EXPECT_TRUE(read) << cut << "\n-- current --\n"
						  << saved;
		m_sTrace += std::string("minor 12") + (read ? " read" : " refused") + ": extent near/far " + oNum(back.m_oExtentNearFar.m_fMin) + " " +
					oNum(back.m_oExtentNearFar.m_fMax) + " forced " + (back.m_bForceExtentValues ? "yes" : "no") + "\n";
	}

	m_sTrace += "# forced shadow extent\n";
	{
		// The counter is static and shared by the process, so the trace holds the difference from
		// this value.
		int const before = oCCameraSceneContext::s_iForceExtentValuesCounter;
		oCCamAnimPointsCineBloc& a = Add<oCCamAnimPointsCineBloc>(0.f, 2.f);
		oCCamAnimPointsCineBloc& b = Add<oCCamAnimPointsCineBloc>(1.f, 2.f);
		for (oCCamAnimPointsCineBloc* bloc : {&a, &b})
			bloc->m_bForceExtentValues = true;
		a.m_v2Extent = oCVec2(30.f, 40.f);
		a.m_oExtentNearFar = oCFloatInterval(2.f, 60.f);
		// Only the extent is set for b; its near/far keeps the default, so the trace shows which
		// block's values are in force.
		b.m_v2Extent = oCVec2(70.f, 80.f);
		auto count = [&](char const* when) {
			m_sTrace += std::string(when) + " counter " + std::to_string(oCCameraSceneContext::s_iForceExtentValuesCounter - before) + " near/far " +
						oNum(oCCameraSceneContext::s_v2NearFar.m_fX) + " " + oNum(oCCameraSceneContext::s_v2NearFar.m_fY) + " extent " +
						oNum(oCCameraSceneContext::s_v2Extent.m_fX) + " " + oNum(oCCameraSceneContext::s_v2Extent.m_fY) + "\n";
		};
		a._Entering(oCamAt(0.f));
		a._Update(oCamAt(0.5f));
		count("a in");
		b._Entering(oCamAt(0.f));
		b._Update(oCamAt(0.5f));
		count("both in");
		// The block that entered first leaves first, so the exits aren't nested: b must still
		// count after a has gone.
		a._Exiting(oCamAt(2.f));
		count("a out");
		b._Exiting(oCamAt(2.f));
		count("both out");
	}

	if (char const* flag = std::getenv("TARN_REGENERATE_GOLDENS"); flag && flag[0] == '1')
	{
		// Binary here and in the read below keeps line ends as they are on each platform. The
		// temporary stream is closed at the end of the statement, before the skip returns from the
		// test.
		std::ofstream(oGoldenPath(), std::ios::binary) << m_sTrace;
		GTEST_SKIP() << "regenerated " << oGoldenPath();
	}
	// If the file can't be opened, the golden text stays empty and the comparison fails.
	std::ifstream in(oGoldenPath(), std::ios::binary);
	std::stringstream golden;
	golden << in.rdbuf();
	EXPECT_EQ(m_sTrace, golden.str()) << "regenerate with TARN_REGENERATE_GOLDENS=1 and look at the difference";
}
