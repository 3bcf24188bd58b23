// The pursuer's lantern and health widget in the first play level, played
// as TarnGame plays it (GameHarness.h: headless, 640 x 360, frames of
// 1/20 s, no input). The widget over the pursuer's head follows the
// projection of a point 2.2 m above its root within a pixel every frame
// while the camera rests; the frame with the pursuer in the gate shows the
// lantern's light on the wall and the full gauge with "10/10", matching
// Data/RoadPursuerGauge.png (every channel within 3, at most 0.5 % of the
// pixels off); a hit of 4 given to its hittable shows "6/10" and a gauge at
// 0.6 in the next frame. Regenerate the frame with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='RoadPursuerGauge.*'

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/App/oGameUiDesktop.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/Look/oEntityCpntLights.h"
#include "GameEntity/Ui/oEntityCpntGameUi.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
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
	// The frame read back (the pursuer between the gate's jambs), the hit
	// after it and the last frame.
	constexpr unsigned c_uGaugeGateFrame = 67;
	constexpr unsigned c_uGaugeHitFrame = 70;
	constexpr unsigned c_uGaugeLastFrame = 72;
	constexpr float c_fGaugeHeight = 2.2f;

	struct oSGaugeSeen
	{
		bool m_bLoaded = false, m_bEntity = false, m_bLantern = false;
		unsigned m_uPlaced = 0;
		float m_fWorstOffset = 0.f;
		unsigned m_uWorstFrame = 0;
		std::string m_sTextBefore, m_sTextAfter;
		float m_fRatioAfter = -1.f;
		std::vector<uint8_t> m_aGate;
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

// Loads the level, follows the widget and hits the pursuer once.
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
		oPlatform::SetHasFocusFunction(nullptr);
	}
	void PreUpdate(oSTime const& time) override
	{
		if (m_uFrame == c_uGaugeLastFrame)
		{
			AskPopThisStateRec();
			return;
		}
		++m_uFrame;
		_Follow();
		if (m_uFrame == c_uGaugeHitFrame + 1)
			_ReadCount(s_oGaugeSeen.m_sTextAfter, &s_oGaugeSeen.m_fRatioAfter);
		if (m_uFrame == c_uGaugeHitFrame)
			_Hit();
		oCK7RootGs::PreUpdate(time);
	}
	void OnExit(oSTime const& time) override
	{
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
	void _Hit()
	{
		oCEntity* pursuer = _Pursuer();
		if (!pursuer)
			return;
		m_oDamage.m_fDamage = 4.f;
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
		EXPECT_TRUE(oRoadRunMatches(run, "RoadPursuerGauge.png", c_uGaugeWidth, c_uGaugeHeight));
	}
} // namespace

TEST(RoadPursuerGauge, TheWidgetFollowsThePursuerAndItsHitPoints)
{
	oGAME_HARNESS_ISOLATED(RoadPursuerGaugeRun);
}
