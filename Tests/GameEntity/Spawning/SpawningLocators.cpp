// Graphic-object locators and the entity 3D locator: the stored forms, the
// binding on an entity with and without a graphic object, and the
// overrides of position, orientation and scale from published values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "Logic/LogicTestTypes.h"
#include "Spawning/SpawningTypes.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string oSpawningData(char const* name) { return oTestReadFile(std::string(TARN_TEST_DATA) + "/Spawning/" + name); }

	// NaN compares unequal even to itself, so a locator that let it through could not match the
	// finite axes expected below.
	float const c_fNaN = std::numeric_limits<float>::quiet_NaN();
	oCVec3 const c_v3NaN(c_fNaN, c_fNaN, c_fNaN);
} // namespace

TEST(SpawningLocators, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oC3dGraphicObjectCpntLocator", 262619165, "oISerializable", 1, 1, false},
		{"oCEntity3dLocatorSettings", 294240363, "oISerializable", 1, 0, false},
		{"oCEntityCpnt3dGraphicObjectSettings", 262619161, "oIEntityCpntSettings", 1, 8, false},
		{"oCEntityCpnt3dGraphicObject", 262619173, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	// A new settings object, to check the defaults before anything is loaded into it.
	oCEntityCpnt3dGraphicObjectSettings graphic;
	EXPECT_TRUE(graphic.IsActivateOnStart());
	EXPECT_EQ(graphic.GetDisplayPriority(), 1100);
}

// Version 1.0 has no extra flag; data under the old class name loads as a
// locator; a locator saved now reads back the same, and cut short it fails.
TEST(SpawningLocators, StoredForms)
{
	for (char const* file : {"Locator.minor0.ot", "Locator.oldname.ot"})
	{
		SCOPED_TRACE(file);
		oC3dGraphicObjectCpntLocator locator;
		// Set beforehand so that the false expected below proves the load wrote the flag, not that
		// it kept its initial value.
		locator.m_bExtraFlag = true;
		ASSERT_TRUE(oTestLoadObject(locator, oSpawningData(file), false));
		EXPECT_EQ(oTestStr(locator.m_oGraphicObject.GetHashId().GetName()), "Look");
		EXPECT_EQ(oTestStr(locator.m_sLocatorName), "Muzzle");
		EXPECT_EQ(locator.m_m4Offset.GetTranslation(), oCVec3(0.f, 1.f, 0.f));
		EXPECT_FALSE(locator.m_bExtraFlag);
	}
	oC3dGraphicObjectCpntLocator locator;
	locator.m_sLocatorName = oCTStrLiteral<char>("Hand");
	// Set to true so that the round trip covers a flag that is on, unlike the two files above.
	locator.m_bExtraFlag = true;
	oExpectLogicRoundTrip(locator);
	oCEntity3dLocatorSettings place;
	// The three modes take the highest value that loads, stored as 3, 2 and 1; the rows below
	// search the saved text for those numbers.
	place.m_ePositionOverride = oSEntityLocatorPositionOverride::LocalDecalValue;
	place.m_eOrientationOverride = oSEntityLocatorOrientationOverride::WorldAtValue;
	place.m_eScaleOverride = oSEntityLocatorScaleOverride::ScaleValue;
	oExpectLogicRoundTrip(place);
	EXPECT_EQ(place.m_oAtValue.GetDefaultValue().GetVec3(), oCVec3(0.f, 0.f, 1.f));
	EXPECT_EQ(place.m_oScaleValue.GetDefaultValue().GetFloat(), 1.f);
	// Each mode read only in range: the saved text with one mode changed.
	std::string const text = oTestSaveObject(place, false);
	// One past the top is refused for position (4) and orientation (3), and one below the bottom
	// for scale (-1). The last row changes scale to 0, which must load, so the refusals come from
	// the value and not from editing the text.
	struct
	{
		char const* m_szLine;
		char const* m_szValue;
		bool m_bLoads;
	} const modes[] = {
		{"i|m_ePositionOverride=3", "i|m_ePositionOverride=4", false},
		{"i|m_eOrientationOverride=2", "i|m_eOrientationOverride=3", false},
		{"i|m_eScaleOverride=1", "i|m_eScaleOverride=-1", false},
		{"i|m_eScaleOverride=1", "i|m_eScaleOverride=0", true},
	};
	for (auto const& mode : modes)
	{
		SCOPED_TRACE(mode.m_szValue);
		std::string changed = text;
		size_t const at = changed.find(mode.m_szLine);
		// Stops a row whose text isn't found; replace at npos would throw.
		ASSERT_NE(at, std::string::npos);
		changed.replace(at, std::strlen(mode.m_szLine), mode.m_szValue);
		// A new object for each row, so a failed load can't affect the next one.
		oCEntity3dLocatorSettings back;
		EXPECT_EQ(oTestLoadObject(back, changed, false), mode.m_bLoads);
	}
}

// Without a graphic object the locator binds the entity's node; with one,
// the object's geometry locator. A name that matches nothing stays bound to
// the object's node.
TEST(SpawningLocators, SetupOnEntity)
{
	oSTestTemplate bare;
	// No geometry is given here, so the component has no graphic object to offer.
	oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(bare, "Look", true);
	oSEntityWorld world;
	oCEntity& e = world.Spawn(bare.Register());
	e.SetPosition(oCVec3(1.f, 2.f, 3.f));
	oCTestCpntSettings owner;
	oC3dGraphicObjectCpntLocator description;
	// The description needs its owner before it is set up; the same description serves all three
	// cases of this test.
	description.SetOwner(owner);
	description.m_sLocatorName = oCTStrLiteral<char>("Muzzle");
	description.m_m4Offset.SetTranslation(oCVec3(0.f, 1.f, 0.f));
	oCWorldLocator locator;
	description.SetupLocator(e, locator);
	EXPECT_EQ(locator.GetNode(), &e.GrabNode()) << "no object: the entity's node";
	oCMatrix4 out;
	locator.ComputeWorldMatrix(out);
	// The offset is added to the node: (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
	EXPECT_EQ(out.GetTranslation(), oCVec3(1.f, 3.f, 3.f));
	// Released here because the same locator is bound to another entity below.
	locator.Destroy();

	// Filled by hand with a single locator, so the only name that can match is "Muzzle".
	oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
	oCLocator& muzzle = geometry->GrabLocators().Add();
	muzzle.m_sName = oCTStrLiteral<char>("Muzzle");
	muzzle.m_mMatrix.SetTranslation(oCVec3(0.f, 0.f, 2.f));
	{
		oSTestTemplate t;
		oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(t, "Look", true).SetGivenGeometry(geometry);
		oCEntity& shown = world.Spawn(t.Register());
		shown.SetPosition(oCVec3(1.f, 2.f, 3.f));
		auto* look = static_cast<oCEntityCpnt3dGraphicObject*>(oLogicCpnt(shown, "Look"));
		// Without a graphic object the rest would only repeat the first case, so the test ends
		// here.
		ASSERT_NE(look->GetGraphicObject(), nullptr);
		description.SetupLocator(shown, locator);
		EXPECT_NE(locator.GetGeometryLocator(), nullptr);
		locator.ComputeWorldMatrix(out);
		// Node, geometry locator and offset add up: (1, 2, 3) + (0, 0, 2) + (0, 1, 0) = (1, 3, 5).
		EXPECT_EQ(out.GetTranslation(), oCVec3(1.f, 3.f, 5.f));
		description.m_sLocatorName = oCTStrLiteral<char>("Nowhere");
		// Set up again with no Destroy in between, and through the overload taking the component:
		// the geometry locator bound before must be gone afterwards.
		description.SetupLocator(*look, locator);
		EXPECT_EQ(locator.GetNode(), &look->GetScaleNode());
		EXPECT_EQ(locator.GetGeometryLocator(), nullptr);
		locator.Destroy();
		// The entity showing the geometry goes before the test lets go of its own reference and
		// clears the library.
		world.m_oContext.GrabOwnSpawner().DespawnAll();
	}
	geometry = nullptr;
	g_oGeometryLibrary.Clear();
}

// The 3D locator on an entity at (1, 2, 3) turned a quarter about Y, its
// values published by siblings. Rows: expected X, Y, Z axes and translation.
TEST(SpawningLocators, Overrides)
{
	typedef oSEntityLocatorPositionOverride P;
	typedef oSEntityLocatorOrientationOverride O;
	typedef oSEntityLocatorScaleOverride S;
	// A quaternion holds half the angle: 0.7853982 is pi / 4, which gives a turn of pi / 2.
	oCQuaternion const quarter(0.f, std::sin(0.7853982f), 0.f, std::cos(0.7853982f));
	oCMatrix4 turned;
	turned.SetOrientation(quarter);
	oCVec3 const base(1.f, 2.f, 3.f);
	// The expected axes are read from the rows of the turned matrix, so the table doesn't depend
	// on which way a positive turn goes.
	oCVec3 const x = turned.GetRow(0), y = turned.GetRow(1), z = turned.GetRow(2);
	// Each row gives the mode and published value of position, orientation and scale, then the
	// expected matrix. The world decal adds to the position as it is, (1, 2, 3) + (1, 0, 0) = (2,
	// 2, 3), while the local decal (0, 0, 1) moves along the entity's turned Z. Scale has a floor:
	// 0 and -1 both give axes of length 0.01, so the matrix never collapses or mirrors.
	struct oSRow
	{
		char const* m_szWhat;
		P::EType m_ePos;
		oCVec3 m_v3P;
		O::EType m_eOri;
		oCVec3 m_v3A;
		S::EType m_eScale;
		float m_fS;
		oCVec3 m_v3X, m_v3Y, m_v3Z, m_v3T;
	} const rows[] = {
		{"no override", P::None, oCVec3(), O::None, oCVec3(), S::None, 1.f, x, y, z, base},
		{"world position", P::WorldPositionValue, oCVec3(5.f, 5.f, 5.f), O::None, oCVec3(), S::None, 1.f, x, y, z, oCVec3(5.f, 5.f, 5.f)},
		{"world decal", P::WorldDecalValue, oCVec3(1.f, 0.f, 0.f), O::None, oCVec3(), S::None, 1.f, x, y, z, base + oCVec3(1.f, 0.f, 0.f)},
		// Along the entity's own Z, before the at value turns the axes.
		{"local decal, then at", P::LocalDecalValue, oCVec3(0.f, 0.f, 1.f), O::WorldAtValue, oCVec3(0.f, 0.f, 1.f), S::None, 1.f,
			oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, 1.f), base + z},
		{"at zero is +Z", P::None, oCVec3(), O::WorldAtValue, oCVec3(0.f, 0.f, 0.f), S::None, 1.f, oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f),
			oCVec3(0.f, 0.f, 1.f), base},
		{"at straight up", P::None, oCVec3(), O::WorldAtValue, oCVec3(0.f, 5.f, 0.f), S::None, 1.f, oCVec3(-1.f, 0.f, 0.f),
			oCVec3(0.f, 0.f, -1.f), oCVec3(0.f, 1.f, 0.f), base},
		// Collinear with the up hint: the base builder's fallback axis.
		{"at straight down", P::None, oCVec3(), O::WorldAtValue, oCVec3(0.f, -1.f, 0.f), S::None, 1.f, oCVec3(1.f, 0.f, 0.f),
			oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, -1.f, 0.f), base},
		{"scale 2", P::None, oCVec3(), O::None, oCVec3(), S::ScaleValue, 2.f, x * 2.f, y * 2.f, z * 2.f, base},
		{"scale 0", P::None, oCVec3(), O::None, oCVec3(), S::ScaleValue, 0.f, x * 0.01f, y * 0.01f, z * 0.01f, base},
		{"scale -1", P::None, oCVec3(), O::None, oCVec3(), S::ScaleValue, -1.f, x * 0.01f, y * 0.01f, z * 0.01f, base},
		// NaN values leave their override out.
		{"NaN values", P::WorldPositionValue, c_v3NaN, O::WorldAtValue, c_v3NaN, S::ScaleValue, c_fNaN, x, y, z, base},
	};
	oSTestTemplate t;
	t.Add("Pos");
	t.Add("At");
	t.Add("Size");
	oSEntityWorld world;
	// One entity serves all rows; its own position and orientation are set once and the locator
	// must not change them.
	oCEntity& e = world.Spawn(t.Register());
	e.SetPosition(base);
	e.SetOrientation(quarter);
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhat);
		oCTestCpntSettings owner;
		// Declared before the locator, which refers to these settings until it is destroyed.
		oCEntity3dLocatorSettings settings;
		settings.SetOwner(owner);
		settings.m_ePositionOverride = row.m_ePos;
		// The value is bound even when the mode is None, so such a row also checks that a
		// published value is ignored: "scale 2" publishes a position and still expects (1, 2, 3).
		settings.m_oPositionValue.SetCpntAndSignal("Pos", c_iLogicVec3);
		settings.m_eOrientationOverride = row.m_eOri;
		settings.m_oAtValue.SetCpntAndSignal("At", c_iLogicVec3);
		settings.m_eScaleOverride = row.m_eScale;
		settings.m_oScaleValue.SetCpntAndSignal("Size", c_iLogicFloat);
		oCEntity3dLocator locator;
		locator.Init(settings, e);
		// Published after Init, so the locator has to pick up values that arrive once it is bound.
		// All three are published in each row, so none is left over from the row before.
		oTestCpnt(e, "Pos")->Publish(oCEntityValueUnion(row.m_v3P));
		oTestCpnt(e, "At")->Publish(oCEntityValueUnion(row.m_v3A));
		oTestCpnt(e, "Size")->Publish(oCEntityValueUnion(row.m_fS));
		oCMatrix4 out;
		locator.ComputeWorldMatrix(out);
		// Compared within a tolerance, since the sine, the cosine and the rebuilt axes are
		// rounded.
		oExpectNearVec(row.m_v3X, out.GetRow(0), "X");
		oExpectNearVec(row.m_v3Y, out.GetRow(1), "Y");
		oExpectNearVec(row.m_v3Z, out.GetRow(2), "Z");
		oExpectNearVec(row.m_v3T, out.GetTranslation(), "translation");
		locator.Destroy();
		// Destroy also drops the pointer to the settings, which go out of scope with this row.
		EXPECT_EQ(locator.GetSettings(), nullptr);
	}
}
