// The positioning-node component: roots made at activation, the pose it
// publishes, its flags sized from the id's custom element, its radius
// through a value signal, the id picker and the filter, its stored layouts
// (typed by hand), and bad radii that keep the node out of its root.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oBox.h"
#include "Positioning/PositioningTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	template <class T>
	T* oLoadPositioning(char const* file)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		EXPECT_TRUE(oTestLoadObject(*s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Positioning/" + file), false)) << file;
		return s;
	}

	// A level object in the scene, so that templates it owns see the scene's
	// contexts while they register.
	struct oSSceneOwner
	{
		explicit oSSceneOwner(oCGameScene& scene) { m_oGo._SetScene(&scene); }
		~oSSceneOwner() { m_oGo._SetScene(nullptr); }
		oCPosRotGo m_oGo;
	};

	oCTStr<char> const c_asSixteen[16] = {};
} // namespace

TEST(PositioningGpn, ActivationPlacesTheNodeInItsRootCreatedOnDemand)
{
	oSGpnWorld world;
	oCBox2 const bounds{oCVec2(-50.f, -50.f), oCVec2(50.f, 50.f)};
	world.m_oGpn.SetGpnRootBounding(bounds);
	ASSERT_EQ(world.m_oGpn.GetGpnRoot(7), nullptr);
	oCEntity& e = world.Target(oCVec3(2.f, 1.f, -3.f), 0.5f, 7);
	oCGpnSceneContext& context = world.m_oGpn;
	ASSERT_NE(context.GetGpnRoot(7), nullptr) << "an id nobody registered gets its root at activation";
	EXPECT_EQ(context.GetGpnRoot(7)->GetRootBounding(), bounds);
	oCEntityCpntGpn& gpn = oGpnOf(e);
	oCGlobalPositioningNode const& node = gpn.GetGpn();
	EXPECT_EQ(node.GetGpnRoot(), context.GetGpnRoot(7));
	EXPECT_EQ(oCEntityCpntGpn::FromNode(node), &gpn) << "the owner leads back to the component";
	EXPECT_TRUE(node.m_bHasPosition && node.m_bHasRadius && node.m_bHasVelocity && node.m_bHasDirection);
	EXPECT_EQ(node.m_v3Position, oCVec3(2.f, 1.f, -3.f));
	EXPECT_EQ(node.m_fRadius, 0.5f);
	EXPECT_NEAR(node.m_v3Direction.m_fZ, 1.f, 1e-6f) << "the heading is the Z axis";

	// The box: the radius around the position, half a unit up and down.
	oCOBox3 box;
	gpn.GetGpnBoundingBox(box);
	EXPECT_EQ(box.m_b3Box.m_v3Min, oCVec3(1.5f, 0.5f, -3.5f));
	EXPECT_EQ(box.m_b3Box.m_v3Max, oCVec3(2.5f, 1.5f, -2.5f));

	// Moves follow at the next step.
	e.SetPosition(oCVec3(4.f, 0.f, 4.f));
	world.Frame();
	EXPECT_EQ(node.m_v3Position, oCVec3(4.f, 0.f, 4.f));
	EXPECT_EQ(node.GetBounding(), (oCBox2{oCVec2(3.5f, 3.5f), oCVec2(4.5f, 4.5f)}));
}

TEST(PositioningGpn, DeactivationRemovesAndReactivationPlacesAFreshPose)
{
	oSGpnWorld world;
	oCEntity& e = world.Target(oCVec3(1.f, 0.f, 1.f));
	oCEntityCpntGpn& gpn = oGpnOf(e);
	oCGlobalPositioningNodeRoot* root = world.m_oGpn.GetGpnRoot(0);
	struct oSRemoved
	{
		void On(oCGlobalPositioningNode const&) { ++m_uCalls; }
		unsigned m_uCalls = 0;
	} removed;
	gpn.GrabGpn().m_oRemovedSignal.Add(&removed, &oSRemoved::On);
	oIEntityCpnt::SafeDeactivate(&gpn);
	EXPECT_EQ(gpn.GetGpn().GetGpnRoot(), nullptr);
	EXPECT_FALSE(gpn.GetGpn().IsActive());
	EXPECT_EQ(removed.m_uCalls, 1u) << "removal listeners are told";
	EXPECT_FALSE(gpn.IsConnectedToStepUpdate());

	e.SetPosition(oCVec3(-6.f, 0.f, 2.f));
	world.Frame();
	EXPECT_EQ(gpn.GetGpn().m_v3Position, oCVec3(1.f, 0.f, 1.f)) << "inactive: the pose stays";
	gpn.AttachGpn();
	EXPECT_EQ(gpn.GetGpn().GetGpnRoot(), nullptr) << "not activated: attaching does nothing";

	oIEntityCpnt::SafeActivate(&gpn);
	EXPECT_EQ(gpn.GetGpn().GetGpnRoot(), root);
	EXPECT_EQ(gpn.GetGpn().m_v3Position, oCVec3(-6.f, 0.f, 2.f)) << "a fresh pose at activation";
	oCTVector<oCGlobalPositioningNode const*> found;
	root->GetAllGpn(&found, nullptr);
	EXPECT_EQ(found.GetLength(), 1u);
	gpn.AttachGpn();
	found.Clear();
	root->GetAllGpn(&found, nullptr);
	EXPECT_EQ(found.GetLength(), 1u) << "a second attach changes nothing";
	gpn.DetachGpn();
	EXPECT_EQ(gpn.GetGpn().GetGpnRoot(), nullptr);
	EXPECT_TRUE(gpn.IsConnectedToStepUpdate()) << "detaching keeps the step";
}

// Registration sizes the flag pickers from the id's element when the scene
// has a context; without one the stored length stays.
TEST(PositioningGpn, FlagPickersFollowTheIdsFlagCount)
{
	oSGpnWorld world;
	world.m_oGpn.AddGpnRootCustomId(0x10394F5D, oCTStrLiteral<char>("Body"), 16, c_asSixteen);
	oSSceneOwner owner(static_cast<oCGameScene&>(world.Scene()));
	oSTestTemplate& t = world.NewTemplate();
	t.m_oSettings.SetGoOwner(owner.m_oGo);
	auto& s = oAddLogicEntry<oCEntityCpntGpnSettings>(t, "Gpn", true);
	s.m_iGpnId = 0x10394F5D;
	for (int i = 0; i < 18; ++i)
		s.m_aFlags.Add().GrabDefaultValue().SetValue(i == 2 || i == 17);
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	ASSERT_EQ(s.m_aFlags.GetLength(), 16u) << "stored pickers past the count are dropped";
	EXPECT_EQ(oGpnOf(e).GetGpn().GetFlags(), 1u << 2) << "bit i is picker i";
	EXPECT_EQ(s.m_aFlags[3].GetOwner(), &s);

	oSTestTemplate& grown = world.NewTemplate();
	grown.m_oSettings.SetGoOwner(owner.m_oGo);
	auto& g = oAddLogicEntry<oCEntityCpntGpnSettings>(grown, "Gpn", true);
	g.m_iGpnId = 0x10394F5D;
	g.m_aFlags.Add().GrabDefaultValue().SetValue(true);
	grown.Register();
	ASSERT_EQ(g.m_aFlags.GetLength(), 16u);
	EXPECT_TRUE(g.m_aFlags[0].GetDefaultValue().GetBool()) << "an existing picker keeps its value";
	EXPECT_EQ(g.m_aFlags[15].GetDefaultValue().GetType(), oCEntityValueUnion::Bool);
	EXPECT_FALSE(g.m_aFlags[15].GetDefaultValue().GetBool()) << "new pickers are false";

	oSTestTemplate& loose = world.NewTemplate();
	auto& l = oAddLogicEntry<oCEntityCpntGpnSettings>(loose, "Gpn", true);
	l.m_iGpnId = 0x10394F5D;
	l.m_aFlags.Add();
	loose.Register();
	EXPECT_EQ(l.m_aFlags.GetLength(), 1u) << "no owner in a scene: the stored length stays";
}

// A radius published by a sibling reaches the node's stored radius at once;
// its circle in the tree follows at the next step.
TEST(PositioningGpn, RadiusFromAValueSignal)
{
	oSGpnWorld world;
	oSTestTemplate& t = world.NewTemplate();
	t.Add("Source", true);
	auto& s = oAddLogicEntry<oCEntityCpntGpnSettings>(t, "Gpn", true);
	s.m_oRadius.SetCpntAndSignal(oCTStrLiteral<char>("Source"), c_iLogicFloat);
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	oCGlobalPositioningNode const& node = oGpnOf(e).GetGpn();
	EXPECT_EQ(node.m_fRadius, 1.f) << "the picker's default until a value comes";
	oTestCpnt(e, "Source")->Publish(oCEntityValueUnion(3.f));
	EXPECT_EQ(node.m_fRadius, 3.f);
	EXPECT_EQ(node.GetBounding(), (oCBox2{oCVec2(-1.f, -1.f), oCVec2(1.f, 1.f)})) << "the tree circle waits for the step";
	oCTVector<oCGlobalPositioningNode const*> found;
	// A ring from 2.5 out meets the node only through its new radius.
	world.m_oGpn.GetGpnRoot(0)->GetAllGpnAroundPos(&found, nullptr, oCVec3(0.f, 0.f, 0.f), 2.5f, 10.f, false);
	EXPECT_EQ(found.GetLength(), 1u) << "acceptance reads the stored radius at once";
	world.Frame();
	EXPECT_EQ(node.GetBounding(), (oCBox2{oCVec2(-3.f, -3.f), oCVec2(3.f, 3.f)}));
}

// A negative or non-finite radius keeps the node out of its root (reported);
// a sound radius later lets it in at the next activation.
TEST(PositioningGpn, BadRadiusLeavesTheNodeOut)
{
	struct oSRow
	{
		float m_fRadius;
		char const* m_szWhy;
	} const rows[] = {
		{-1.f, "negative"},
		{std::numeric_limits<float>::quiet_NaN(), "not a number"},
		{std::numeric_limits<float>::infinity(), "infinite"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSGpnWorld world;
		oCEntity& e = world.Target(oCVec3(0.f, 0.f, 0.f), row.m_fRadius);
		EXPECT_EQ(oGpnOf(e).GetGpn().GetGpnRoot(), nullptr);
		world.Frame();
		oCTVector<oCGlobalPositioningNode const*> found;
		world.m_oGpn.GetGpnRoot(0)->GetAllGpn(&found, nullptr);
		EXPECT_EQ(found.GetLength(), 0u);
	}
}

TEST(PositioningGpn, IdPickerAndFilter)
{
	oCGpnSceneContext context;
	context.AddGpnRootCustomId(4, oCTStrLiteral<char>("Body"), 3, c_asSixteen);
	oCGpnIdPicker picker;
	picker.m_iId = 4;
	oCTString<char> name;
	picker.BuildShortName(name);
	EXPECT_NE(oGpnText(name), "Body") << "no context: the default short name";
	picker.m_pContext = &context;
	picker.BuildShortName(name);
	EXPECT_EQ(oGpnText(name), "Body");
	picker.m_iId = 9;
	picker.BuildShortName(name);
	EXPECT_EQ(oGpnText(name), "(None)");

	// The filter sizes its lists from its owner's scene.
	oSGpnWorld world;
	world.m_oGpn.AddGpnRootCustomId(4, oCTStrLiteral<char>("Body"), 3, c_asSixteen);
	oSSceneOwner owner(static_cast<oCGameScene&>(world.Scene()));
	oSTestTemplate& t = world.NewTemplate();
	t.m_oSettings.SetGoOwner(owner.m_oGo);
	auto& s = oAddLogicEntry<oCEntityCpntGpnDetectorSettings>(t, "Detect");
	s.m_oCommon.m_oFilter.m_iGpnId = 4;
	s.m_oCommon.m_oFilter.m_aOrFlags.AddCopy(oCTriBool(true));
	s.m_oCommon.m_oFilter.SetFilterLength();
	EXPECT_EQ(s.m_oCommon.m_oFilter.m_aOrFlags.GetLength(), 1u) << "no owner yet: nothing happens";
	t.Register();
	EXPECT_EQ(s.m_oCommon.m_oFilter.GetSceneContext(), &world.m_oGpn);
	s.m_oCommon.m_oFilter.SetFilterLength();
	ASSERT_EQ(s.m_oCommon.m_oFilter.m_aOrFlags.GetLength(), 3u);
	EXPECT_TRUE(s.m_oCommon.m_oFilter.m_aOrFlags[0].IsTrue());
	EXPECT_TRUE(s.m_oCommon.m_oFilter.m_aOrFlags[2].IsUndefined());
	EXPECT_EQ(s.m_oCommon.m_oFilter.m_aAndFlags.GetLength(), 3u);
	s.m_oCommon.m_oFilter.m_iGpnId = 12;
	s.m_oCommon.m_oFilter.SetFilterLength();
	EXPECT_EQ(s.m_oCommon.m_oFilter.m_aOrFlags.GetLength(), 0u) << "an id without an element: no flags";
}

// Minor 0 has no flag pickers; minor 1 stores them after the locator.
TEST(PositioningGpn, StoredForms)
{
	struct oSRow
	{
		char const* m_szFile;
		unsigned m_uFlags;
		char const* m_szWhy;
	} const rows[] = {
		{"Gpn.minor0.ot", 0, "no flags yet"},
		{"Gpn.minor1.ot", 2, "two flag pickers, the second linked"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = oLoadPositioning<oCEntityCpntGpnSettings>(row.m_szFile);
		EXPECT_EQ(s->m_oRadius.GetDefaultValue().GetFloat(), 0.75f);
		EXPECT_EQ(s->m_iGpnId, 3);
		EXPECT_EQ(oGpnText(s->m_oLocator.m_sLocatorName), "Head");
		ASSERT_EQ(s->m_aFlags.GetLength(), row.m_uFlags);
		if (row.m_uFlags == 2)
		{
			EXPECT_TRUE(s->m_aFlags[0].GetDefaultValue().GetBool());
			EXPECT_EQ(oGpnText(s->m_aFlags[1].GetCpntName().GetName()), "Lamp");
			EXPECT_EQ(s->m_aFlags[1].GetSignalId(), 265472358);
		}
		oExpectLogicRoundTrip(*s);
		oISerializable::DestroyObject(s);
	}
}
