// The VFX window: it plays only with settings, stops when a parent hides it
// and starts from the beginning when shown again; its particles are drawn
// as quads from the client centre (textured by a cell of the sheet, or
// coloured rectangles); the description's stored form.
#include "Ui/UiRecording2d.h"

#include <vector>

#include "Game/Ui/oUIVfxWindow.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Particles/oParticleTank.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Draws the given particles as the VFX window would over its client area.
	class oCParticleProbe : public oCUIWindow
	{
	public:
		oCParticleProbe() { m_oClientMargin = oCUIMargin(); }
		void Draw(oCUiDrawer& drawer) override
		{
			oCUIVfxWindow::DrawParticles(drawer, drawer.GetClientOrigin(), GetClientSize(), m_aParticles.data(), unsigned(m_aParticles.size()),
				m_pTexture, m_u2Grid);
		}
		std::vector<oCParticleTankSprite> m_aParticles;
		oCTResourcePtr<oCTexture> m_pTexture;
		oCUInt2 m_u2Grid{1u, 1u};
	};

	oCParticleTankSprite Particle(float x, float y, float size, float frame = 0.f)
	{
		oCParticleTankSprite p;
		p.m_v3Pos = oCVec3(x, y, 0.f);
		p.m_v2HalfSize = oCVec2(size, size);
		p.m_fLife = 1.f;
		p.m_fSubImage = frame;
		return p;
	}

	class VfxWindow : public oCUiDrawTest
	{
	protected:
		void SetUp() override
		{
			oCUiDrawTest::SetUp();
			m_pProbe = oNew<oCParticleProbe>();
			m_pDesktop->AddChild(*m_pProbe);
			m_pProbe->SetPosition(100, 100);
			m_pProbe->SetSize(200, 100, true);
		}
		void TearDown() override
		{
			m_pProbe->DestroyAndDelete();
			oCUiDrawTest::TearDown();
		}
		oCParticleProbe* m_pProbe = nullptr;
	};
} // namespace

TEST_F(VfxWindow, PlaysWhileVisibleWithSettings)
{
	oSTestClassRegistration const row{"oCUIVfxWindowDesc", 263736480, "oC2dElementDesc", 1, 0, false};
	oExpectClassRegistration(row);

	oCUIWindow* parent = m_pDesktop->AddWindow();
	oCUIVfxWindow* window = oNew<oCUIVfxWindow>();
	parent->AddChild(*window);
	window->StartIfNeeded();
	EXPECT_FALSE(window->IsPlaying()) << "no settings: never starts";
	EXPECT_FALSE(window->IsUpdating());

	oCScheduledVfxSettings settings;
	settings.m_oCine.SetDuration(10.f);
	window->SetFxSettings(&settings);
	window->StartIfNeeded();
	ASSERT_TRUE(window->IsPlaying());
	EXPECT_TRUE(window->IsUpdating());
	oSTime time;
	time.m_fDelta = 0.5f;
	m_pDesktop->GrabUpdateSignal().Call(time);
	parent->_SetVisible(false, true);
	window->OnVisibilityChanged();
	EXPECT_FALSE(window->IsPlaying()) << "a hidden parent stops it";
	EXPECT_FALSE(window->IsUpdating());
	parent->_SetVisible(true, true);
	window->OnVisibilityChanged();
	EXPECT_TRUE(window->IsPlaying()) << "shown again, it starts again";
	EXPECT_EQ(window->GrabEffect().GetTimeline().GetPlayer().GetTime(), 0.f) << "from its beginning";
	window->SetLooping(true);
	EXPECT_TRUE(window->IsLooping());
	parent->DestroyAndDelete();
}

TEST_F(VfxWindow, ParticlesAreQuadsFromTheClientCentre)
{
	// A particle at (0, 0) of size (1, 1): a quad of 100 x 50 centred in the 200 x 100 window.
	m_pProbe->m_aParticles = {Particle(0.f, 0.f, 1.f)};
	EXPECT_EQ(Matching(Render(), "Rect "), std::vector<std::string>{"Rect 150,125 100,50 a1"}) << "no texture: a coloured rectangle";
	oCParticleTankSprite dead = Particle(0.f, 0.f, 1.f);
	dead.m_fLife = 0.f;
	m_pProbe->m_aParticles = {dead};
	EXPECT_TRUE(Matching(Render(), "Rect ").empty()) << "a particle without life is not drawn";

	// Frame 5 of a 4 x 2 sheet of 80 x 40: column 1, row 1, a cell of 20 x 20.
	m_pProbe->m_pTexture = MakeTexture(80, 40, "sheet");
	m_pProbe->m_u2Grid = oCUInt2(4u, 2u);
	m_pProbe->m_aParticles = {Particle(0.f, 0.f, 1.f, 5.f)};
	EXPECT_EQ(QuadsOf(Render(), "sheet"), std::vector<std::string>{"150,125 250,175 uv 0.25,0.5 0.5,1 a1"});

	// A grid without cells cannot be sampled: rectangles.
	m_pProbe->m_u2Grid = oCUInt2(0u, 2u);
	EXPECT_EQ(Matching(Render(), "Rect ").size(), 1u);
}

TEST(VfxWindowStored, RoundTrips)
{
	oC2dElementDesc root;
	oCUIVfxWindowDesc* desc = oNew<oCUIVfxWindowDesc>();
	desc->m_sIdentifier = "GLOW";
	desc->m_oSettings.SetTargetName(oCTStrLiteral<char>("SelectFx"));
	root.AddChild(*desc);
	for (bool binary : {false, true})
	{
		oC2dElementDesc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(root, binary), binary));
		ASSERT_EQ(back.GetChildren().GetLength(), 1u);
		auto* d = static_cast<oCUIVfxWindowDesc*>(back.GetChildren()[0]);
		ASSERT_EQ(d->GetMetaClass(), oCTRegisterClass<oCUIVfxWindowDesc>::MetaClass());
		EXPECT_TRUE(d->m_oSettings.IsNotEmpty()) << binary;
		oCTString<char> name;
		d->BuildShortName(name);
		EXPECT_STREQ(name.GetPtr(), "GLOW");
	}
}
