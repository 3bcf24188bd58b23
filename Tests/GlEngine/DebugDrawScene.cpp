// Debug drawing through a view layer's "~DebugDraw" pass on Mesa: wire and
// solid boxes, circles and a disc, a cylinder, thin and wide lines, an
// arrow, wire and solid spheres, a half disc, an arc, a pie, a triangle, a
// hexagon, points, box corners, a reflected class's icon and a facing 3D
// text in the shipped font (its cooked binary form and
// page) over a forward-lit plane, 320 x 240, every channel within 2 of the
// golden, at most 0.5 % of the pixels off. The fixture leaves no GL error.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestGlEngine --gtest_filter='DebugDrawScene.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "GlEngine/oGl2dRenderModule.h"
#include "GlEngine/oGlImRenderer.h"
#include "GlSceneFixture.h"
#include "GlTestTarget.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oMetaItemIcons.h"
#include "Render/Module/oRenderModule.h"
#include "Render/2d/oFont.h"
#include "Render/Module/oImRenderModule.h"
#include "Render/Views/oImRenderPass.h"

namespace
{
	constexpr unsigned c_uDebugWidth = 320, c_uDebugHeight = 240;

	// Connects Draw to the module's 3D draw signal for the length of one test: rendering the
	// pipeline makes the signal call Draw, and the test body also calls it once directly. The mesh
	// and icon pointers are filled by the test body, after SetUp.
	class DebugDrawScene : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			// An ASSERT that fails in the base SetUp only returns from that function, so the
			// failure has to be asked for here before building on a half-made scene.
			if (HasFatalFailure())
				return;
			Build("u_ForwardLit");
			SetUpScene(oCUInt2(c_uDebugWidth, c_uDebugHeight));
			g_oGl2dRenderModule.LoadModuleResources();
			// Set right after the load and before the asserts below, which can leave SetUp early;
			// TearDown still runs then and frees the module's resources only when this is set.
			m_b2d = true;
			// The shipped font as the build cooked it.
			m_pPage = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCTexture::RqFont));
			ASSERT_TRUE(m_pPage->LoadFromCooking(oCTStrLiteral<char>(TARN_RESOURCES "/_Cooking/ui/SystemFont_0.png.Texture.gen")));
			ASSERT_TRUE(m_pPage->InstallResource());
			m_pFont = g_oFontLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			ASSERT_TRUE(m_pFont->GrabBmFont().LoadFromBinary(oCTStrLiteral<char>(TARN_RESOURCES "/_Cooking/ui/SystemFont.fnt.Font.gen")));
			m_pFont->SetPageTexture(m_pPage);
			oCImRenderModule::Grab().Get3dDrawSignal().Add(this, &DebugDrawScene::Draw);
		}
		void TearDown() override
		{
			// The signal is not the fixture's own and holds its address, so the slot goes first;
			// the font and page references are then dropped before the 2D module frees its
			// resources.
			oCImRenderModule::Grab().Get3dDrawSignal().Remove(this, &DebugDrawScene::Draw);
			m_pFont.Clear();
			m_pPage.Clear();
			if (m_b2d)
				g_oGl2dRenderModule.FreeModuleResources();
			GlSceneTest::TearDown();
		}

		// Makes 21 calls on the renderer, counting the two guarded ones, and the test expects
		// exactly that count: adding or removing a shape here changes the number there and the
		// golden. Its values are fixed, so a second call yields the same shapes.
		void Draw(oCImRenderer const& r)
		{
			oCImDrawOpt wire(oColors::Red);
			wire.m_fLineWidth = 2.f;
			r.DrawAABox(oCVec3(-2.4f, 0.f, -0.6f), oCVec3(-1.4f, 1.f, 0.4f), wire);
			oCImDrawOpt solid(oCColor(0.2f, 0.8f, 0.3f, 1.f));
			solid.m_bWireframe = false;
			// The box is given around its own origin, x and z from -0.4 to 0.4, so the rotation
			// turns it about its own upright axis, which the translation puts at x 1.4, z -0.8.
			oCMatrix4 turned;
			turned.SetRotation(oCVec3(0.f, 0.6f, 0.f));
			turned.SetTranslation(oCVec3(1.4f, 0.f, -0.8f));
			r.DrawOBox(oCVec3(-0.4f, 0.f, -0.4f), oCVec3(0.4f, 0.8f, 0.4f), turned, solid);
			// Flat shapes lie slightly above the plane at y = 0, each at a height of its own
			// (circle 0.02, disc 0.03, hexagon 0.04), because the pass tests depth with Less and
			// coplanar surfaces would compete.
			r.DrawCircle(oCVec3(0.f, 0.02f, 0.f), 2.f, oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), oCImDrawOpt(oColors::Yellow));
			oCImDrawOpt disc(oCColor(0.2f, 0.4f, 1.f, 1.f));
			disc.m_bWireframe = false;
			r.DrawCircle(oCVec3(1.6f, 0.03f, 1.3f), 0.5f, oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), disc);
			r.DrawCylinder(oCCylinder(oCVec3(-1.2f, 0.f, 1.4f), 0.4f, 1.2f, 0.f), oCImDrawOpt(oCColor(0.f, 1.f, 1.f)));
			oCImDrawOpt wide(oCColor(1.f, 0.f, 1.f));
			wide.m_fLineWidth = 4.f;
			r.DrawLine(oCVec3(-3.f, 0.05f, 2.2f), oCVec3(3.f, 0.05f, 2.2f), wide);
			oCVec3 const strip[4] = {oCVec3(-3.f, 0.1f, -2.f), oCVec3(-1.f, 0.6f, -2.f), oCVec3(1.f, 0.1f, -2.f), oCVec3(3.f, 0.6f, -2.f)};
			r.DrawLine3d(oCTBuffer<oCVec3 const>(strip), oCImDrawOpt(oColors::White));
			r.DrawArrow(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 1.6f, 0.f), oCImRenderer::fDefaultArrowStrokeSize, oCImDrawOpt(oCColor(1.f, 0.6f, 0.1f)));
			if (m_pCrate)
			{
				// A mesh buffer through its material: the render module's default.
				oCMatrix4 at;
				// Half the crate's 0.5 height, so its bottom rests on the plane: y runs from 0 to
				// 0.5.
				at.SetTranslation(oCVec3(0.2f, 0.25f, 1.4f));
				r.DrawMeshBuffer(oCTResourcePtr<oCMeshBuffer>(m_pCrate), at, oCImDrawOpt(oCColor(1.f, 0.5f, 0.2f, 1.f)));
			}
			r.DrawFacing3dText(oCTStrLiteral<char>("Debug draw"), *m_pFont, oCVec3(0.f, 2.1f, 0.f), 1.f, oCColor(1.f, 1.f, 0.6f, 1.f));

			// Spheres, half discs, arcs, pies, triangles, polygons, points,
			// box corners and an item's icon.
			oCVec3 const x(1.f, 0.f, 0.f), y(0.f, 1.f, 0.f), z(0.f, 0.f, 1.f);
			r.DrawSphere(oCVec3(-0.9f, 0.45f, -1.2f), 0.4f, oCImDrawOpt(oCColor(1.f, 0.85f, 0.4f)));
			oCImDrawOpt pink(oCColor(1.f, 0.45f, 0.7f, 1.f));
			pink.m_bWireframe = false;
			r.DrawSphere(oCVec3(0.5f, 0.35f, -1.3f), 0.35f, pink);
			oCImDrawOpt violet(oCColor(0.6f, 0.3f, 1.f, 1.f));
			violet.m_bWireframe = false;
			r.DrawSemicircle(oCVec3(2.3f, 0.f, 0.5f), 0.5f, y, x, violet);
			// A half circle around the turned box, sharing its x and z: the radius 0.8 clears the
			// box's corners, which are 0.4 times the square root of 2, about 0.57, from its axis.
			r.DrawArc(oSImDrawArc(oCOArc3(oCVec3(1.4f, 0.05f, -0.8f), x, z, 0.8f, 0.f, c_fPi), oCImDrawOpt(oColors::White), false, 0.f));
			r.DrawPie(oSImDrawArc(oCOArc3(oCVec3(-2.8f, 0.05f, 1.2f), x, z, 0.6f, 0.f, 0.5f * c_fPi), oCImDrawOpt(oColors::Green), false, 0.f));
			oCImDrawOpt orange(oCColor(1.f, 0.5f, 0.f, 1.f));
			orange.m_bWireframe = false;
			r.DrawTriangle(oCVec3(-2.9f, 0.f, 0.9f), oCVec3(-2.1f, 0.f, 0.9f), oCVec3(-2.5f, 0.8f, 0.9f), orange);
			// Six distinct corners 60 degrees apart, the first not repeated at the end: i = 0
			// gives x 1.25, z 0.5 and i = 3 the opposite corner, x 0.55, z 0.5.
			oCVec3 hexagon[6];
			for (unsigned i = 0; i < 6; ++i)
				hexagon[i] = oCVec3(0.9f + 0.35f * std::cos(float(i) * c_fPi / 3.f), 0.04f, 0.5f + 0.35f * std::sin(float(i) * c_fPi / 3.f));
			oCImDrawOpt teal(oCColor(0.f, 0.6f, 0.5f, 1.f));
			teal.m_bWireframe = false;
			r.DrawPolygon(oCTBuffer<oCVec3>(hexagon), teal);
			// The outline a little above the fill, placed by the options.
			oCImDrawOpt outline(oColors::White);
			// The same corners serve both calls; this matrix lifts them from y 0.04 to 0.06.
			outline.m_m4Matrix.SetTranslation(oCVec3(0.f, 0.02f, 0.f));
			r.DrawPolygon(oCTBuffer<oCVec3>(hexagon), outline);
			oCVec3 dots[9];
			for (unsigned i = 0; i < 9; ++i)
				dots[i] = oCVec3(-1.f + 0.25f * float(i), 1.3f, -0.6f);
			oCImDrawOpt dotted(oCColor(0.3f, 1.f, 0.3f, 1.f));
			dotted.m_fLineWidth = 5.f;
			r.DrawPoints(oCTBuffer<oCVec3>(dots), dotted);
			// Frames the crate, which spans x -0.05 to 0.45 and z 1.15 to 1.65, with 0.1 to spare
			// on each side and 0.05 above.
			r.DrawAABoxCorners(oCVec3(-0.15f, 0.f, 1.05f), oCVec3(0.55f, 0.55f, 1.75f), 0.15f, oCImDrawOpt(oColors::Yellow));
			if (m_pIconItem)
				r.DrawIcon(*m_pIconItem, oCVec3(2.2f, 1.3f, 0.4f), 0.6f, oEMetaIconType::Normal, true);
		}

		oCTResourcePtr<oCTexture> m_pPage;
		oCTResourcePtr<oCFont> m_pFont;
		// Null until the test body builds the mesh; Draw leaves the crate out while it is.
		oCMeshBuffer* m_pCrate = nullptr;
		oIMetaItem const* m_pIconItem = nullptr;
		bool m_b2d = false;
	};
} // namespace

// Renders one frame through an opaque pass and the debug pass, compares it with the golden, then
// issues the same shapes again to watch the allocator.
TEST_F(DebugDrawScene, ShapesLinesAndTextOverALitPlaneGolden)
{
	Place(Quad(4.f, false), GlSceneTest::Material(*m_aShaders.front(), oCColor(0.7f, 0.7f, 0.7f, 1.f), oCMaterial::AlphaMode::Opaque),
		oCVec3(0.f, 0.f, 0.f));
	oC3dOmniLight& omni = Light<oC3dOmniLight>(oCVec3(1.f, 3.f, 2.f), oCColor(1.f, 0.95f, 0.85f, 1.f));
	omni.m_fDistMax = 10.f;
	oC3dAmbientLight& ambient = Light<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f), oCColor(0.3f, 0.3f, 0.4f, 1.f));
	ambient.m_fDiffuseIntensity = 0.f;
	ambient.m_fAmbientIntensity = 0.5f;
	m_oGraph._UpdateSceneGraph();
	m_oCamera.SetPosition(oCVec3(0.f, 3.f, 6.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.6f, 0.f));
	m_oCamera.SetHeightFovInDegree(50.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);
	m_oCamera.SetClearColor(oCColor(0.05f, 0.05f, 0.1f, 1.f));

	m_pCrate = &Mesh([](oSTriangleMesh& mesh) { mesh.BuildCenteredBox(oCVec3(0.5f, 0.5f, 0.5f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	m_pCrate->RecomputeBBox();

	// An 8 x 8 icon on a reflected class: a white dot in a blue ring, the
	// corners transparent magenta, which the alpha test drops.
	oCTResourcePtr<oCTexture> icon = oCTexture::RequestEmpty(oCUInt2(8, 8), oCRscRequest(oCTexture::c_uRqKeepRamCopy));
	// The pixels are written between Lock and Unlock, and the texture is installed only once they
	// are complete.
	icon->Lock();
	oCColor4u* pixels = static_cast<oCColor4u*>(icon->GetOrAllocPixelsRaw(4, 4));
	for (unsigned i = 0; i < 64; ++i)
	{
		// Twice the distance from the icon's centre, which falls between texels 3 and 4, so whole
		// numbers suffice: -7, -5 up to 7. Texel 27 gives (-1, -1), sum 2, the dot; texel 25 gives
		// (-5, -1), sum 26, the ring; texel 0 gives 98, outside.
		int const dx = int(i % 8) * 2 - 7, dy = int(i / 8) * 2 - 7;
		bool const ring = dx * dx + dy * dy >= 16 && dx * dx + dy * dy <= 40;
		bool const outside = dx * dx + dy * dy > 40;
		pixels[i] = outside ? oCColor4u(255, 0, 255, 0) : (ring ? oCColor4u(40, 80, 230, 255) : oCColor4u(250, 250, 250, 255));
	}
	icon->Unlock();
	ASSERT_TRUE(icon->InstallResource());
	oIMetaClass* item = const_cast<oIMetaClass*>(oCTRegisterClass<oIRenderModule>::MetaClass());
	oCIconMetaItemUserDataApi::Grab().AddData(*item)->SetTexture(icon);
	// The meta class is registered for the whole program, so the icon must not stay on it. The
	// destructor takes it off on every way out of the test body, a failed ASSERT included, and
	// before TearDown.
	struct oSIconGuard
	{
		oIMetaClass* m_pItem;
		~oSIconGuard() { m_pItem->RemoveUserDataValue(c_uIconTextureMetaItemUserDataId); }
	} const guard{item};
	m_pIconItem = item;

	oCViewRenderLayer* layer = new oCViewRenderLayer;
	layer->SetName(oCTStrLiteral<char>("Base Layer"));
	layer->AddDefaultOpaquePass();
	// Shares the layer's colour and depth target with the opaque pass, which is how the plane can
	// hide shapes and the shapes can cover the plane.
	oCImRenderPassOpaque* pass = layer->AddDefaultImRenderOpaquePass();
	layer->SetCamera(&m_oCamera);
	layer->SetSceneGraph(&m_oGraph);
	layer->SetOutput(true);
	ASSERT_NE(layer->CreateColorAndDepthRt(m_oView, oSTexturePixelFormat::RGBA8, 1), nullptr);
	m_oPipeline.AddLayer(*layer);
	m_oPipeline._ComputeLayersOrdering();

	// The pass as the layer holds it.
	EXPECT_EQ(oTestStr(pass->GetName()), "~DebugDraw");
	EXPECT_EQ(pass->m_oStates.m_uZTest, unsigned(oSZTestMode::Less));
	EXPECT_TRUE(pass->m_oStates.m_bDepthWrite);
	// Negative offsets pull filled polygons towards the viewer in depth, so under the Less test a
	// face lying on a scene surface can still win.
	EXPECT_EQ(pass->m_oStates.m_fPolygonOffsetFactor, -1.f);
	EXPECT_EQ(pass->m_oStates.m_fPolygonOffsetUnits, -1.f);
	EXPECT_EQ(layer->FindPassByName(oCTStrLiteral<char>("~DebugDraw")), pass);
	oCTVector<oCTString<char>> names, second;
	layer->ListPassNames(names, second);
	for (oCTString<char> const& name : names)
		EXPECT_NE(oTestStr(name), "Base Layer.~DebugDraw") << "not offered to materials";
	// The cast gives null for any other renderer, and the direct Draw at the end needs this one.
	oCGlImRenderer const* renderer = dynamic_cast<oCGlImRenderer const*>(pass->GetRenderer());
	ASSERT_NE(renderer, nullptr) << "the GL module's renderer";

	// The counters are global, so they are zeroed right before the render and read right after it,
	// ahead of the second Draw.
	g_uImrCount = g_uImrCullCount = 0;
	m_oPipeline.Render(m_oView);
	EXPECT_EQ(g_uImrCullCount, 0u) << "everything is in view";
	EXPECT_EQ(g_uImrCount, 21u) << "one per call; the arrow, the text and the icon count through the shapes they make";
	oCTexture* colour = layer->GetRenderTarget()->GetColor(0).Get();
	ASSERT_NE(colour, nullptr);
	std::vector<uint8_t> rgba(size_t(c_uDebugWidth) * c_uDebugHeight * 4);
	ASSERT_TRUE(Module().GetTextureBufferFromVideoMemory(*colour, rgba.data(), oCUInt2(c_uDebugWidth, c_uDebugHeight)));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/DebugDraw.png", rgba, c_uDebugWidth, c_uDebugHeight, 2, 0.005));

	// The same debug drawing again reuses every batch.
	uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
	Draw(*renderer);
	renderer->Fetch();
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), bytes) << "a steady frame of debug drawing allocates nothing";
}
