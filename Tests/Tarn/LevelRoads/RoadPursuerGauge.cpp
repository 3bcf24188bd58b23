// The pursuer's lantern and health widget in the first play level, played
// as TarnGame plays it (GameHarness.h: headless, 640 x 360, frames of
// 1/20 s, no input). The widget over the pursuer's head follows the
// projection of a point 2.2 m above its root within a pixel every frame
// while the camera rests; the frame with the pursuer in the gate shows the
// lantern's light on the wall and the full gauge with "10/10", matching
// Data/RoadPursuerGauge.png; a hit of 4 given to its hittable shows "6/10"
// and a gauge at 0.6 in the next frame. Once it stands by Brannic a hit of
// 6 takes it to 0 and it falls on its back away from him; the frame read
// back while it lies (Data/RoadPursuerFallen.png) shows it on its back on
// the floor between Brannic and the crate, no gauge over it, its lantern
// still lit over its chest and its warm light on the floor around it: in
// the scene its fall has played to its end, its gauge is hidden, and its
// lantern is on, down with its chest. Both frames: every channel within 3,
// at most 0.5 % of the pixels off. After it lay a while it leaves, and 8 s
// later (within a frame) its spawner brings one new pursuer, which walks
// in between the gate's jambs with "10/10" over its head. Regenerate the
// frames with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='RoadPursuerGauge.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/App/oGameUiDesktop.h"
#include "GameEntity/Anim/oEntityCpntAnimatics.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/Look/oEntityCpntLights.h"
#include "GameEntity/Ui/oEntityCpntGameUi.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadWalls.h"
#include "RoadTrace.h"
#include "Kernel/Platform/oPlatform.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"

namespace
{
	constexpr unsigned c_uGaugeWidth = 640;
	constexpr unsigned c_uGaugeHeight = 360;
	constexpr long long c_iGaugeFrameMicroseconds = 50000;
	// The frames read back (the pursuer between the gate's jambs, and lying
	// on its back, its 1 s fall over and 1.5 s to lie: halfway), the hit of
	// 4, the one of 6 that takes it down once it came to Brannic (so that it
	// lies in the open, near the camera), and the last frame (the new
	// pursuer not through the gate by then fails).
	constexpr unsigned c_uGaugeGateFrame = 67;
	constexpr unsigned c_uGaugeHitFrame = 70;
	constexpr unsigned c_uGaugeDownFrame = 150;
	constexpr unsigned c_uGaugeFallenFrame = 185;
	constexpr unsigned c_uGaugeLastFrame = 520;
	constexpr float c_fGaugeHeight = 2.2f;
	// The spawner's delay after the last one went [Units: frames of 1/20 s].
	constexpr unsigned c_uGaugeReturnFrames = 160;
	constexpr float c_fGaugePursuerRadius = 0.4f;

	struct oSGaugeSeen
	{
		bool m_bLoaded = false, m_bEntity = false, m_bLantern = false;
		unsigned m_uPlaced = 0;
		float m_fWorstOffset = 0.f;
		unsigned m_uWorstFrame = 0;
		std::string m_sTextBefore, m_sTextAfter;
		float m_fRatioAfter = -1.f;
		std::vector<uint8_t> m_aGate;
		// The lantern's height over the root, standing in the gate and lying.
		float m_fLanternStanding = -1.f, m_fLanternLying = -1.f;
		// What the fallen frame shows, read in the scene that drew it.
		bool m_bFallenSeen = false, m_bFallenGaugeShown = true;
		bool m_bFallenLanternLit = false, m_bFallenFallOn = false;
		float m_fFallenFallTime = -1.f, m_fFallDuration = -1.f;
		// The frame the fallen one went, the frame the next one came, how
		// many the spawner brought in all, and the next one in the gate.
		unsigned m_uLeftFrame = 0, m_uBackFrame = 0, m_uSpawned = 0;
		unsigned m_uBackInGate = 0, m_uBackInGateFrame = 0;
		float m_fBackWorstGateX = 0.f;
		bool m_bBackThrough = false, m_bBackGaugeShown = false;
		std::string m_sTextBack;
		float m_fRatioBack = -1.f;
	};
	oSGaugeSeen s_oGaugeSeen;

	oCK7RenderPipeline* oGaugePipeline()
	{
		oIRenderWindow* window = oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetMainRenderWindow() : nullptr;
		oCGfxView* view = window ? window->GetGfxView() : nullptr;
		return view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
	}

	template <class T>
	T* oGaugeCpnt(oCEntity& entity, char const* name)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(oCTStr<char>(name)), false));
	}
} // namespace

oROAD_TEST_GAME(oCGaugeTestGame, 0x7E5A0C40, c_uGaugeWidth, c_uGaugeHeight)

// Loads the level, follows the widget, hits the pursuer down and watches the
// next one come.
class oCGaugeTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCGaugeTestRootGs, oCK7RootGs, 0x7E5A0C41)
public:
	oCGaugeTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7GameScene& scene = GrabK7Scene();
		s_oGaugeSeen.m_bLoaded = scene.GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), m_pLevel, true);
		if (oCK7RenderPipeline* pipeline = oGaugePipeline())
			pipeline->SetDefaultSceneGraph(&scene.GrabSceneGraph());
		scene.SetFirstCheckPoint();
		m_pSpawner = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("PursuerSpawn"), oCEntitySpawnerGo::c_uClassId));
		if (m_pSpawner)
		{
			m_pSpawner->m_oSpawnedSignal.Add(this, &oCGaugeTestRootGs::_OnSpawned);
			s_oGaugeSeen.m_uSpawned = m_pSpawner->GetEntity() ? 1 : 0;
		}
		oPlatform::SetHasFocusFunction(nullptr);
	}
	void PreUpdate(oSTime const& time) override
	{
		if (m_uFrame == c_uGaugeLastFrame || s_oGaugeSeen.m_bBackThrough)
		{
			AskPopThisStateRec();
			return;
		}
		++m_uFrame;
		// Read before this frame's update: what the last frame drew.
		_Follow();
		_Watch();
		if (m_uFrame == c_uGaugeHitFrame + 1)
			_ReadCount(s_oGaugeSeen.m_sTextAfter, &s_oGaugeSeen.m_fRatioAfter);
		if (m_uFrame == c_uGaugeFallenFrame + 1)
			_Fallen();
		if (m_uFrame == c_uGaugeHitFrame)
			_Hit(4.f);
		if (m_uFrame == c_uGaugeDownFrame)
			_Hit(6.f);
		oCK7RootGs::PreUpdate(time);
	}
	void OnExit(oSTime const& time) override
	{
		if (m_pSpawner)
			m_pSpawner->m_oSpawnedSignal.Remove(this, &oCGaugeTestRootGs::_OnSpawned);
		if (oCK7RenderPipeline* pipeline = oGaugePipeline())
			pipeline->SetDefaultSceneGraph(nullptr);
		GrabK7Scene().GrabStreamer().RemoveAllMasterLevels();
		oCK7RootGs::OnExit(time);
	}

private:
	oCEntity* _Pursuer() const { return m_pSpawner ? m_pSpawner->GetEntity() : nullptr; }

	// Where the widget stands against where the head point projects, with
	// the camera the placement used.
	void _Follow()
	{
		oCEntity* pursuer = _Pursuer();
		oCEntityCpntGameUi* ui = pursuer ? oGaugeCpnt<oCEntityCpntGameUi>(*pursuer, "Gauge") : nullptr;
		oCUIWindow* widget = ui ? ui->GetWidget() : nullptr;
		oCGameUiDesktop* desktop = GetGame() ? GetGame()->GetGameUiDesktop() : nullptr;
		s_oGaugeSeen.m_bEntity = s_oGaugeSeen.m_bEntity || pursuer;
		if (pursuer)
			if (oCEntityCpntOmniLight* lantern = oGaugeCpnt<oCEntityCpntOmniLight>(*pursuer, "Lantern"))
				s_oGaugeSeen.m_bLantern = lantern->IsActivated() && lantern->GetNode().IsVisible();
		// The harness draws frames nobody reads small: a frame whose layout
		// changed since the widget was placed is not compared.
		oCInt2 const layer = desktop ? desktop->GetRootRect().m_i2Size : oCInt2(0, 0);
		bool const resized = layer.m_iX != m_i2Layer.m_iX || layer.m_iY != m_i2Layer.m_iY;
		m_i2Layer = layer;
		if (!widget || !desktop || !ui->IsActivated() || m_uFrame < 3 || resized)
			return;
		if (m_uFrame == c_uGaugeGateFrame)
			_ReadCount(s_oGaugeSeen.m_sTextBefore, nullptr);
		oCUIWindow probe;
		probe.SetSize(widget->GetWidth(), widget->GetHeight(), true);
		oCVec3 const head = pursuer->GetPosition() + oCVec3(0.f, c_fGaugeHeight, 0.f);
		desktop->SetWindowPosFrom3dPos(probe, head, GetGame()->GrabGameCamera(), oCVec2(0.f, 0.f), nullptr);
		float const dx = float(widget->GetPosition().m_iX - probe.GetPosition().m_iX);
		float const dy = float(widget->GetPosition().m_iY - probe.GetPosition().m_iY);
		float const off = std::hypot(dx, dy);
		++s_oGaugeSeen.m_uPlaced;
		if (off > s_oGaugeSeen.m_fWorstOffset)
		{
			s_oGaugeSeen.m_fWorstOffset = off;
			s_oGaugeSeen.m_uWorstFrame = m_uFrame;
		}
	}
	void _ReadCount(std::string& text, float* ratio)
	{
		oCEntity* pursuer = _Pursuer();
		oCEntityCpntGameUi* ui = pursuer ? oGaugeCpnt<oCEntityCpntGameUi>(*pursuer, "Gauge") : nullptr;
		oCUIWindow* widget = ui ? ui->GetWidget() : nullptr;
		if (!widget)
			return;
		if (auto* label = static_cast<oCUILabel*>(widget->FindChildByIdentifierAndTypeRec(oCTStrLiteral<char>("COUNT"), *oCTRegisterClass<oCUILabel>::MetaClass())))
			text = std::string(label->GetTitle().GetPtr());
		if (auto* bar = static_cast<oCUIGauge*>(widget->FindChildByIdentifierAndTypeRec(oCTStrLiteral<char>("BAR"), *oCTRegisterClass<oCUIGauge>::MetaClass())))
			if (ratio)
				*ratio = bar->GetValue();
	}
	// The lantern's height over the root; -1 without a lit one.
	static float _LanternHeight(oCEntity& pursuer)
	{
		oCEntityCpntOmniLight* lantern = oGaugeCpnt<oCEntityCpntOmniLight>(pursuer, "Lantern");
		if (!lantern || !lantern->IsActivated() || !lantern->GetNode().IsVisible())
			return -1.f;
		return lantern->GetNode().GetWorldPosition().m_fY - pursuer.GetPosition().m_fY;
	}
	// Every frame: the standing lantern in the gate, the fallen one going,
	// the next one coming and walking through the gate.
	void _Watch()
	{
		oCEntity* pursuer = _Pursuer();
		unsigned const drawn = m_uFrame - 1;
		if (drawn == c_uGaugeGateFrame && pursuer)
			s_oGaugeSeen.m_fLanternStanding = _LanternHeight(*pursuer);
		if (drawn > c_uGaugeDownFrame && !pursuer && !s_oGaugeSeen.m_uLeftFrame)
			s_oGaugeSeen.m_uLeftFrame = drawn;
		if (s_oGaugeSeen.m_uSpawned < 2 || !pursuer)
			return;
		if (!s_oGaugeSeen.m_uBackFrame)
			s_oGaugeSeen.m_uBackFrame = drawn;
		oCVec3 const p = pursuer->GetPosition();
		if (p.m_fZ >= c_fRoadNorthWallZ0 && p.m_fZ <= c_fRoadNorthWallZ1)
		{
			if (!s_oGaugeSeen.m_uBackInGate++)
			{
				s_oGaugeSeen.m_uBackInGateFrame = drawn;
				_ReadCount(s_oGaugeSeen.m_sTextBack, &s_oGaugeSeen.m_fRatioBack);
				s_oGaugeSeen.m_bBackGaugeShown = _GaugeShown(*pursuer);
			}
			s_oGaugeSeen.m_fBackWorstGateX = std::max(s_oGaugeSeen.m_fBackWorstGateX, std::fabs(p.m_fX));
		}
		s_oGaugeSeen.m_bBackThrough = s_oGaugeSeen.m_uBackInGate > 0 && p.m_fZ < c_fRoadNorthWallZ0;
	}
	// Its gauge widget on and drawn.
	static bool _GaugeShown(oCEntity& pursuer)
	{
		oCEntityCpntGameUi* ui = oGaugeCpnt<oCEntityCpntGameUi>(pursuer, "Gauge");
		oCUIWindow* widget = ui ? ui->GetWidget() : nullptr;
		return ui && ui->IsActivated() && widget && widget->IsVisibleRecursive();
	}
	// What the fallen frame shows, in the scene that drew it.
	void _Fallen()
	{
		oCEntity* pursuer = _Pursuer();
		if (!pursuer || s_oGaugeSeen.m_uSpawned != 1)
			return;
		s_oGaugeSeen.m_bFallenSeen = true;
		s_oGaugeSeen.m_bFallenGaugeShown = _GaugeShown(*pursuer);
		if (oCEntityCpntAnimatic* fall = oGaugeCpnt<oCEntityCpntAnimatic>(*pursuer, "Fall"))
		{
			s_oGaugeSeen.m_bFallenFallOn = fall->IsActivated();
			s_oGaugeSeen.m_fFallenFallTime = fall->GetAnimTime();
			s_oGaugeSeen.m_fFallDuration = fall->GetPlayNode().GetDuration();
		}
		s_oGaugeSeen.m_fLanternLying = _LanternHeight(*pursuer);
		s_oGaugeSeen.m_bFallenLanternLit = s_oGaugeSeen.m_fLanternLying >= 0.f;
	}
	void _OnSpawned(oCEntitySpawnerGo&) { ++s_oGaugeSeen.m_uSpawned; }
	void _Hit(float damage)
	{
		oCEntity* pursuer = _Pursuer();
		if (!pursuer)
			return;
		m_oDamage.m_fDamage = damage;
		m_oHit.m_pDamage = &m_oDamage;
		m_oHit.m_pFeedback = &m_oFeedback;
		m_oHit.m_v3Position = pursuer->GetPosition();
		m_oHit.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
		pursuer->OnHit(m_oHit);
	}

	oCStreamedGameLevel* m_pLevel = nullptr;
	oCEntitySpawnerGo* m_pSpawner = nullptr;
	unsigned m_uFrame = 0;
	oCInt2 m_i2Layer = oCInt2(0, 0);
	oCBasicDamage m_oDamage;
	oCBasicDamageFeedback m_oFeedback;
	oCEntityHitData m_oHit;
};
oREGISTER_CLASS(oCGaugeTestRootGs)
void oCGaugeTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void RoadPursuerGaugeRun()
	{
		s_oGaugeSeen = oSGaugeSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("RoadPursuerGauge"), oCGaugeTestGame::c_uClassId, oCGaugeTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iGaugeFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_uCaptureFrame = c_uGaugeGateFrame;
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned frame) {
			if (frame != c_uGaugeGateFrame)
				return;
			s_oGaugeSeen.m_aGate = oCGameHarness::Last().m_aRgba;
			self->m_uCaptureFrame = c_uGaugeFallenFrame;
		};
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oGaugeSeen.m_bLoaded);
		ASSERT_TRUE(s_oGaugeSeen.m_bEntity) << "the pursuer spawned";
		EXPECT_TRUE(s_oGaugeSeen.m_bLantern) << "its lantern is lit";
		EXPECT_GT(s_oGaugeSeen.m_uPlaced, 50u) << "the widget compared in most frames";
		EXPECT_LE(s_oGaugeSeen.m_fWorstOffset, 1.f) << "worst at frame " << s_oGaugeSeen.m_uWorstFrame;
		EXPECT_EQ(s_oGaugeSeen.m_sTextBefore, "10/10");
		EXPECT_EQ(s_oGaugeSeen.m_sTextAfter, "6/10") << "a hit of 4";
		EXPECT_FLOAT_EQ(s_oGaugeSeen.m_fRatioAfter, 0.6f);
		EXPECT_TRUE(oRoadFrameMatches("RoadPursuerGauge.png", s_oGaugeSeen.m_aGate, run.m_uWidth, run.m_uHeight, c_uGaugeWidth, c_uGaugeHeight));

		// The fallen frame: on its back, its fall played out, no gauge, its
		// lantern lit down with its chest.
		ASSERT_TRUE(s_oGaugeSeen.m_bFallenSeen) << "it still lies there";
		EXPECT_FALSE(s_oGaugeSeen.m_bFallenGaugeShown) << "its gauge went with it";
		EXPECT_TRUE(s_oGaugeSeen.m_bFallenFallOn);
		EXPECT_GT(s_oGaugeSeen.m_fFallDuration, 0.f);
		EXPECT_GE(s_oGaugeSeen.m_fFallenFallTime, s_oGaugeSeen.m_fFallDuration) << "played to its end, its last pose held";
		EXPECT_TRUE(s_oGaugeSeen.m_bFallenLanternLit) << "its lantern stays lit";
		EXPECT_GT(s_oGaugeSeen.m_fLanternStanding, 1.2f) << "at its chest standing";
		EXPECT_LT(s_oGaugeSeen.m_fLanternLying, 0.5f * s_oGaugeSeen.m_fLanternStanding) << "and down with its chest lying";
		EXPECT_TRUE(oRoadRunMatches(run, "RoadPursuerFallen.png", c_uGaugeWidth, c_uGaugeHeight));

		// 8 s after it went, one new one walks in through the gate, full.
		ASSERT_GT(s_oGaugeSeen.m_uLeftFrame, c_uGaugeFallenFrame) << "it left after lying a while";
		ASSERT_GT(s_oGaugeSeen.m_uBackFrame, 0u) << "a new one came";
		EXPECT_NEAR(double(s_oGaugeSeen.m_uBackFrame - s_oGaugeSeen.m_uLeftFrame), double(c_uGaugeReturnFrames), 1.0);
		EXPECT_EQ(s_oGaugeSeen.m_uSpawned, 2u) << "only one";
		EXPECT_TRUE(s_oGaugeSeen.m_bBackThrough) << "it came in through the gate";
		EXPECT_LE(s_oGaugeSeen.m_fBackWorstGateX, c_fRoadGateHalfWidth - c_fGaugePursuerRadius) << "between the jambs";
		EXPECT_EQ(s_oGaugeSeen.m_sTextBack, "10/10");
		EXPECT_FLOAT_EQ(s_oGaugeSeen.m_fRatioBack, 1.f);
		EXPECT_TRUE(s_oGaugeSeen.m_bBackGaugeShown);
	}
} // namespace

TEST(RoadPursuerGauge, TheWidgetFollowsThePursuerUntilItFallsAndOneComesBack)
{
	oGAME_HARNESS_ISOLATED(RoadPursuerGaugeRun);
}
