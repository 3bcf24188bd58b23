/*
 * Drives camera modifiers against a known camera and compares position, look-at point, required
 * up, field of view and focus distance with values worked out by hand. Some tests call Apply
 * directly with a weight; others build a tree with Start and let root.Update advance the fades,
 * multiply the weights downwards and apply what stays above zero. oCTestCountingModifier records
 * what reached a node of such a tree, and oCNoiseHolder carries noise settings through saving and
 * loading. Apply edits the camera in place, so a comparison needs a new oForwardCamera first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>

#include "Basis/oCameraModifier.h"
#include "Math/Vectors/oNoise.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Threading/oScheduler.h"

namespace
{
	// From the origin towards +Z, upright, 60 degrees high.
	oCCamera oForwardCamera()
	{
		// With the up (0, 1, 0) and the view along +Z, up × view is (1, 0, 0): the camera's left
		// is +X and its right is -X. The signs expected in the tests follow from this.
		oCCamera camera;
		camera.SetPos(oCVec3(0, 0, 0));
		camera.SetLookAt(oCVec3(0, 0, 10), true);
		camera.SetRequiredUp(oCVec3(0, 1, 0));
		camera.SetHeightFovInDegree(60.f);
		return camera;
	}

	void oExpectNear(oCVec3 const& a, oCVec3 const& b, char const* what)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f) << what;
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f) << what;
	}

	// Counts its applications and the weight of the last one.
	class oCTestCountingModifier : public oCCameraModifier
	{
	public:
		// Leaves the camera alone. Update decides whether this is called, so the counter shows how
		// often a node was reached with a weight above zero.
		void Apply(oSTime const&, oCCamera&, float weight) override
		{
			++m_iApplied;
			m_fLastWeight = weight;
		}
		int m_iApplied = 0;
		float m_fLastWeight = 0.f;
	};

	// The noise record travels inside an owner's record.
	class oCNoiseHolder : public oISerializable
	{
		// The id 95121 is typed again in the header of the handwritten record in NoiseRecord, so
		// the two must change together.
		oREFLECTED_VIRTUAL_CLASS(oCNoiseHolder, oISerializable, 95121)
	public:
		// The && stops at the first part that fails, so damage in either part makes the whole load
		// return false.
		bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oNoise.Serialize(s, "m_oNoise"); }
		oCNoiseCameraModifier m_oNoise;
	};

	oSTime oFrame(float delta)
	{
		oSTime time;
		time.m_fDelta = delta;
		return time;
	}
} // namespace

void oCNoiseHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCNoiseHolder)

TEST(CameraModifier, Registered)
{
	// The ids are written out as numbers, so a changed id fails here. The seven derived kinds name
	// oCCameraModifier as their base, which itself has none.
	oSTestClassRegistration const rows[] = {
		{"oCCameraModifier", 0x069BFE38, nullptr, 1, 0, true},
		{"oCTransformCameraModifier", 0x10943AFD, "oCCameraModifier", 1, 0, false},
		{"oCPositionCameraModifier", 0x06E6646F, "oCCameraModifier", 1, 0, false},
		{"oCPanToLookAtCameraModifier", 0x06E22F0F, "oCCameraModifier", 1, 0, false},
		{"oCNoiseCameraModifier", 0x069BFE4E, "oCCameraModifier", 1, 0, false},
		{"oCDecalCameraModifier", 0x06E8498E, "oCCameraModifier", 1, 0, false},
		{"oCZoomCameraModifier", 0x115FA237, "oCCameraModifier", 1, 0, false},
		{"oCFovCameraModifier", 0x118059E5, "oCCameraModifier", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCTransformCameraModifier const fresh;
	EXPECT_EQ(fresh.GetClassId(), 0x10943AFDu);
	EXPECT_EQ(fresh.m_v3Move, oCVec3::Null);
	EXPECT_EQ(fresh.m_fTurnX + fresh.m_fTurnY + fresh.m_fRoll + fresh.m_fFovOffset, 0.f);
}

TEST(CameraModifier, LeftDirection)
{
	oCCamera camera = oForwardCamera();
	EXPECT_EQ(camera.GetLeftDir(), oCVec3(1, 0, 0));
	// Looking straight down: the required up is useless, and no matrix has
	// given a last up yet.
	camera.SetLookAt(oCVec3(0, -10, 0), false);
	EXPECT_EQ(camera.GetLeftDir(), oCVec3(1, 0, 0));
	// Once a matrix was computed looking along Z, its up stands in.
	oCCamera tilted = oForwardCamera();
	oCMatrix4 world;
	// Called for its side effect of storing the up it used as the camera's last up; world is not
	// read afterwards.
	tilted.ComputeInvertedViewMatrix(world);
	tilted.SetLookAt(oCVec3(0, 10, 0), false);
	oExpectNear(tilted.GetLeftDir(), oCVec3(1, 0, 0), "last up (0, 1, 0) × (0, 1, 0) is zero: fallback");
}

TEST(CameraModifier, TransformOffsets)
{
	float const halfPi = 1.57079633f;
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Move;
		// Angles are in radians. The weight scales the roll but not the turn: at weight 0 a turn
		// of halfPi still swings the look-at point from (0, 0, 10) to (10, 0, 0), while the same
		// roll leaves the up at (0, 1, 0).
		float m_fTurnY, m_fRoll, m_fFov, m_fWeight;
		// Expected results. A move shifts the position and the look-at point alike: x = 2 at
		// weight 0.5 goes 1 to the right, which is x = -1 for both.
		oCVec3 m_v3Pos, m_v3LookAt, m_v3Up;
		float m_fFovAfter;
	} const rows[] = {
		{"no offset, full weight", {}, 0, 0, 0, 1.f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"no offset, half weight", {}, 0, 0, 0, 0.5f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"no offset, no weight", {}, 0, 0, 0, 0.f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"y moves down the screen", {0, 1, 0}, 0, 0, 0, 1.f, {0, -1, 0}, {0, -1, 10}, {0, 1, 0}, 60.f},
		{"x moves right, scaled by the weight", {2, 0, 0}, 0, 0, 0, 0.5f, {-1, 0, 0}, {-1, 0, 10}, {0, 1, 0}, 60.f},
		{"z moves forward", {0, 0, 3}, 0, 0, 0, 1.f, {0, 0, 3}, {0, 0, 13}, {0, 1, 0}, 60.f},
		{"a turn ignores a weight of 0", {}, halfPi, 0, 0, 0.f, {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, 60.f},
		{"a quarter roll", {}, 0, halfPi, 0, 1.f, {0, 0, 0}, {0, 0, 10}, {-1, 0, 0}, 60.f},
		{"a roll follows the weight", {}, 0, halfPi, 0, 0.f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"the field of view widens by weight × offset", {}, 0, 0, 10.f, 0.5f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 65.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCamera camera = oForwardCamera();
		oCTransformCameraModifier modifier;
		modifier.m_v3Move = row.m_v3Move;
		modifier.m_fTurnY = row.m_fTurnY;
		modifier.m_fRoll = row.m_fRoll;
		modifier.m_fFovOffset = row.m_fFov;
		modifier.Apply(oSTime(), camera, row.m_fWeight);
		oExpectNear(camera.GetPosition(), row.m_v3Pos, "position");
		oExpectNear(camera.GetTarget(), row.m_v3LookAt, "look-at point");
		oExpectNear(camera.GetRequiredUp(), row.m_v3Up, "required up");
		EXPECT_FLOAT_EQ(camera.GetHeightFovInDegree(), row.m_fFovAfter);
		// The distance is 10 in each row, for example from (0, 0, 3) to (0, 0, 13), so a focus
		// left at another value shows up.
		EXPECT_NEAR(camera.GetFocusDistance(), (row.m_v3LookAt - row.m_v3Pos).GetNorm(), 1e-4f) << "the focus follows";
	}
}

TEST(CameraModifier, RollOfAnUpAlongTheViewKeepsTheUp)
{
	oCCamera camera = oForwardCamera();
	// The up now lies along the view, so their cross product is zero and gives no side to roll
	// towards. Normalising it would divide by zero and spread NaN through the camera.
	camera.SetRequiredUp(oCVec3(0, 0, 1));
	oCTransformCameraModifier modifier;
	modifier.m_fRoll = 0.5f;
	modifier.Apply(oSTime(), camera, 1.f);
	EXPECT_EQ(camera.GetRequiredUp(), oCVec3(0, 0, 1));
	EXPECT_FALSE(std::isnan(camera.GetTarget().m_fX));
}

TEST(CameraModifier, TreeWeightsAndRemoval)
{
	oCCamera camera = oForwardCamera();
	oCTestCountingModifier root, parent, child, fading;
	// The first argument is the modifier to hang under, so this builds the chain root, parent,
	// child. The weights are set after the starts, so 0.5 is what the next Update meets.
	parent.Start(root, true);
	child.Start(parent, true);
	parent.m_fWeight = 0.5f;
	child.m_fWeight = 0.5f;
	// The 1 passed in, times 0.5 for parent and 0.5 for child, gives 0.25; root itself contributes
	// a factor of 1.
	root.Update(oFrame(0.1f), camera, 1.f);
	EXPECT_FLOAT_EQ(child.m_fLastWeight, 0.25f) << "the product of the weights above";

	// A parent of weight 0 applies nothing but still updates its children.
	parent.m_fWeight = 0.f;
	// The product for child is now 1 × 0 × 0.5 = 0, so its counter stays at 1 too.
	root.Update(oFrame(0.1f), camera, 1.f);
	EXPECT_EQ(parent.m_iApplied, 1);
	EXPECT_EQ(child.m_iApplied, 1);

	// Linear over 0.5 s: full after 0.5 s, then no further.
	fading.m_eTransitionMode = oECameraTransitionMode::Linear;
	fading.m_fDuration = 0.5f;
	fading.m_fWeight = 0.f;
	fading.Start(root, false);
	// Steps of 0.125 s are exact in binary, so four of them make exactly 0.5 s. The fifth would
	// bring the time to 0.625 s, but it has to stop at the duration.
	for (int i = 0; i < 5; ++i)
		root.Update(oFrame(0.125f), camera, 1.f);
	EXPECT_FLOAT_EQ(fading.m_fWeight, 1.f);
	EXPECT_FLOAT_EQ(fading.m_fElapsed, 0.5f);
	fading.StopAndRemove(false);
	// Three steps cover 0.375 s of the 0.5 s fade and leave a weight of 0.25. The fourth reaches 0
	// and removes the entry within the same update.
	for (int i = 0; i < 3; ++i)
		root.Update(oFrame(0.125f), camera, 1.f);
	EXPECT_TRUE(root.HasModifier(fading)) << "still fading out";
	root.Update(oFrame(0.125f), camera, 1.f);
	EXPECT_FLOAT_EQ(fading.m_fWeight, 0.f);
	EXPECT_FALSE(root.HasModifier(fading)) << "gone once faded out";

	// Immediate stop: gone at the next update whatever the mode.
	child.StopAndRemove(true);
	// A delta of 0 shows that this removal needs no time to pass. The weight of parent is still 0,
	// so removing its children must not depend on parent being applied.
	root.Update(oFrame(0.f), camera, 1.f);
	EXPECT_FALSE(parent.HasModifier(child));
	EXPECT_TRUE(root.HasModifier(parent));
	char const* const labels[] = {"None", "Linear", "EaseIn", "EaseOut", "EaseInOut", ""};
	for (unsigned i = 0; i < 6; ++i)
		EXPECT_STREQ(oECameraTransitionMode::GetLabel(i), labels[i]);
}

// Weight after frame n of a 0.5 s fade-in at 60 Hz, t = n / 30:
// Linear t, EaseIn 1 - cos(pi t / 2), EaseOut sin(pi t / 2),
// EaseInOut (1 - cos(pi t)) / 2; held at 1 from t = 1 on.
TEST(CameraModifier, TransitionCurves)
{
	// The samples lie at t = 1/30, 0.2, 0.5, 0.8, 1 and 1.2; the last is past the end and checks
	// that the weight is held.
	unsigned const frames[] = {1, 6, 15, 24, 30, 36};
	struct
	{
		oECameraTransitionMode::EType m_eMode;
		float m_fDuration;
		// One weight for each entry of frames. At frame 6, t is 0.2: EaseIn gives 1 - cos(0.1 pi)
		// = 0.0489, EaseOut sin(0.1 pi) = 0.3090 and EaseInOut (1 - cos(0.2 pi)) / 2 = 0.0955.
		float m_afWeights[6];
		char const* m_szWhy;
	} const rows[] = {
		{oECameraTransitionMode::None, 0.5f, {0, 0, 0, 0, 0, 0}, "no transition: the weight stays"},
		{oECameraTransitionMode::Linear, 0.5f, {0.0333333f, 0.2f, 0.5f, 0.8f, 1, 1}, "linear"},
		{oECameraTransitionMode::EaseIn, 0.5f, {0.0013705f, 0.0489435f, 0.2928932f, 0.6909830f, 1, 1}, "ease in"},
		{oECameraTransitionMode::EaseOut, 0.5f, {0.0523360f, 0.3090170f, 0.7071068f, 0.9510565f, 1, 1}, "ease out"},
		{oECameraTransitionMode::EaseInOut, 0.5f, {0.0027390f, 0.0954915f, 0.5f, 0.9045085f, 1, 1}, "ease in and out"},
		{oECameraTransitionMode::Linear, 1e-7f, {0, 0, 0, 0, 0, 0}, "a duration of 1e-7 s counts as none"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCamera camera = oForwardCamera();
		oCTestCountingModifier root, modifier;
		modifier.m_eTransitionMode = row.m_eMode;
		modifier.m_fDuration = row.m_fDuration;
		modifier.m_fWeight = 0.f;
		modifier.Start(root, false);
		unsigned frame = 0;
		for (unsigned i = 0; i < 6; ++i)
		{
			// The frame count carries over between samples, so only the missing updates run, such
			// as nine from frame 6 to 15, and one unbroken fade is measured.
			while (frame < frames[i])
			{
				root.Update(oFrame(1.f / 60.f), camera, 1.f);
				++frame;
			}
			EXPECT_NEAR(modifier.m_fWeight, row.m_afWeights[i], 2e-6f) << "frame " << frame;
		}
		EXPECT_LE(modifier.m_fElapsed, row.m_fDuration) << "the time stops at the duration";
		// It is 36 and not 35 because the weight advances before it is applied: frame 1 already
		// arrives with a weight above 0.
		EXPECT_EQ(modifier.m_iApplied, row.m_afWeights[5] > 0.f ? 36 : 0) << "a weight of 0 applies nothing";
	}
}

TEST(CameraModifier, KindsAtFullAndHalfWeight)
{
	struct oSRow
	{
		char const* m_szWhy;
		// Not owned: it points at the modifiers declared below. Several of them serve two rows, so
		// Apply must leave the modifier's own settings unchanged.
		oCCameraModifier* m_pModifier;
		float m_fWeight;
		oCVec3 m_v3Pos, m_v3LookAt, m_v3Up;
		float m_fFov;
	};
	oCZoomCameraModifier zoom;
	// The factor is blended from 1. At weight 0.5 it is 1 + (0.5 - 1) × 0.5 = 0.75, so the
	// distance 10 becomes 7.5 and the camera stands at z = 2.5.
	zoom.m_fFactor = 0.5f;
	oCDecalCameraModifier decal;
	// The offset follows the world axes: +2 ends at x = 2, whereas an x move of
	// oCTransformCameraModifier would go towards -X with this camera.
	decal.m_v3Offset = oCVec3(2, 0, 0);
	oCPositionCameraModifier position;
	position.m_v3Position = oCVec3(0, 10, 0);
	position.m_v3LookAt = oCVec3(0, 10, 10);
	// The up is blended linearly like the rest and not normalised: halfway between (0, 1, 0) and
	// (1, 0, 0) it is (0.5, 0.5, 0).
	position.m_v3Up = oCVec3(1, 0, 0);
	position.m_fFov = 90.f;
	oCPanToLookAtCameraModifier pan;
	// The look-at point moves by (10, 0, 0) from (0, 0, 10) and the position moves with it; at
	// half weight both move by 5.
	pan.m_v3Target = oCVec3(10, 0, 10);
	oCFovCameraModifier fov;
	// An absolute angle, not an offset: half weight gives 60 + (90 - 60) × 0.5 = 75.
	fov.m_fFov = 90.f;
	oCNoiseCameraModifier quiet;
	oSRow const rows[] = {
		{"zoom 0.5 halves the distance", &zoom, 1.f, {0, 0, 5}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"zoom 0.5 at half weight moves a quarter", &zoom, 0.5f, {0, 0, 2.5f}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"decal", &decal, 1.f, {2, 0, 0}, {2, 0, 10}, {0, 1, 0}, 60.f},
		{"decal at half weight", &decal, 0.5f, {1, 0, 0}, {1, 0, 10}, {0, 1, 0}, 60.f},
		{"position", &position, 1.f, {0, 10, 0}, {0, 10, 10}, {1, 0, 0}, 90.f},
		{"position at half weight", &position, 0.5f, {0, 5, 0}, {0, 5, 10}, {0.5f, 0.5f, 0}, 75.f},
		{"pan keeps the offset", &pan, 1.f, {10, 0, 0}, {10, 0, 10}, {0, 1, 0}, 60.f},
		{"pan at half weight", &pan, 0.5f, {5, 0, 0}, {5, 0, 10}, {0, 1, 0}, 60.f},
		{"fov", &fov, 1.f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 90.f},
		{"fov at half weight", &fov, 0.5f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 75.f},
		{"zero noise changes nothing", &quiet, 1.f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 60.f},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCamera camera = oForwardCamera();
		oSTime time;
		time.m_fCurrent = 1.25f;
		row.m_pModifier->Apply(time, camera, row.m_fWeight);
		oExpectNear(camera.GetPosition(), row.m_v3Pos, "position");
		oExpectNear(camera.GetTarget(), row.m_v3LookAt, "look-at point");
		oExpectNear(camera.GetRequiredUp(), row.m_v3Up, "required up");
		EXPECT_FLOAT_EQ(camera.GetHeightFovInDegree(), row.m_fFov);
	}

	// The pan's focus is the distance to the new look-at point.
	oCCamera camera = oForwardCamera();
	// The camera stands at (5, 0, 0) and looks at (5, 0, 10), hence 10. Measured from the old
	// position it would be about 11.18.
	pan.Apply(oSTime(), camera, 0.5f);
	EXPECT_FLOAT_EQ(camera.GetFocusDistance(), 10.f);

	// Noise moves along the camera's own axes: X is the camera's right,
	// (-1, 0, 0) looking along +Z, with the phase 50 of the first axis.
	oCNoiseCameraModifier noise;
	noise.m_v3PosAmplitude = oCVec3(2, 0, 0);
	camera = oForwardCamera();
	noise.Apply(oSTime(), camera, 0.5f);
	// Computed with the noise function itself, so no noise value is written down here. The default
	// time adds nothing to the phase, the minus sign turns the camera's right into world X, and 2
	// and 0.5 are the amplitude and the weight.
	float const shift = -oCPerlinNoise1d::InterpolatedNoise25(50.f) * 2.f * 0.5f;
	oExpectNear(camera.GetPosition(), oCVec3(shift, 0, 0), "noise position");
	oExpectNear(camera.GetTarget(), oCVec3(shift, 0, 10), "noise look-at point");

	// A roll of an up along the view has no side: the up stays, no NaN.
	oCNoiseCameraModifier roll;
	roll.m_v3RotAmplitude = oCVec3(0, 0, 1);
	// With a noise of 0 there would be no roll at all, and the up would stay for a reason that
	// proves nothing.
	ASSERT_NE(oCPerlinNoise1d::InterpolatedNoise25(131.f), 0.f) << "the roll's phase gives an angle";
	camera = oForwardCamera();
	camera.SetRequiredUp(oCVec3(0, 0, 1));
	roll.Apply(oSTime(), camera, 1.f);
	EXPECT_EQ(camera.GetRequiredUp(), oCVec3(0, 0, 1));
	EXPECT_FALSE(std::isnan(camera.GetTarget().m_fX));

	// A copy takes the settings, never the place in a tree.
	oCTestCountingModifier root;
	// Being declared after zoom, root is destroyed first, which relies on a dying parent detaching
	// its children.
	zoom.Start(root, true);
	oCZoomCameraModifier copy(zoom);
	EXPECT_EQ(copy.m_fFactor, 0.5f);
	EXPECT_TRUE(copy.GetModifiers().IsEmpty());
	EXPECT_FALSE(root.HasModifier(copy));
	EXPECT_TRUE(root.HasModifier(zoom));
}

TEST(CameraModifier, DestroyedModifierLeavesItsTree)
{
	oCCamera camera = oForwardCamera();
	oCTestCountingModifier root;
	auto shake = std::make_unique<oCTestCountingModifier>();
	auto child = std::make_unique<oCTestCountingModifier>();
	shake->m_eTransitionMode = oECameraTransitionMode::EaseOut;
	shake->m_fDuration = 0.1f;
	shake->Start(root, true);
	shake->Start(root, true); // listed twice
	child->Start(*shake, true);
	root.Update(oFrame(1.f / 60.f), camera, 1.f);
	// Its owner goes while it fades out.
	shake->StopAndRemove(false);
	// Both entries of shake are visited, so at most 2/60 s of the 0.1 s fade passes and it is
	// still listed when it is destroyed.
	root.Update(oFrame(1.f / 60.f), camera, 1.f);
	ASSERT_EQ(root.GetModifiers().GetLength(), 2u);
	// The destructor has to take out every entry. One left behind would make the next root.Update
	// call through a dangling pointer.
	shake.reset();
	EXPECT_TRUE(root.GetModifiers().IsEmpty()) << "both places left";
	root.Update(oFrame(1.f / 60.f), camera, 1.f);
	EXPECT_EQ(child->m_iApplied, 4) << "reached through both places for two frames, then no longer";
	// The child forgot its parent: destroying it touches nothing freed.
	child.reset();

	// A parent destroyed first: its children forget it.
	auto parent = std::make_unique<oCTestCountingModifier>();
	oCTestCountingModifier orphan;
	orphan.Start(*parent, true);
	parent.reset();
	// The old parent is freed by now, so Start must not reach for it when it moves orphan to a new
	// tree.
	orphan.Start(root, true);
	EXPECT_TRUE(root.HasModifier(orphan));
}

TEST(CameraModifier, NoiseRecord)
{
	oCNoiseHolder holder;
	// Twelve different values, so a swapped vector or component is noticed. The comparison is
	// exact, so the text form must keep enough digits to read 0.1f back as the same float.
	holder.m_oNoise.m_v3PosAmplitude = oCVec3(0.1f, 0.2f, 0.3f);
	holder.m_oNoise.m_v3PosFrequency = oCVec3(1, 2, 3);
	holder.m_oNoise.m_v3RotAmplitude = oCVec3(0.01f, 0.02f, 0.03f);
	holder.m_oNoise.m_v3RotFrequency = oCVec3(4, 5, 6);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCNoiseHolder back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(holder, binary), binary));
		EXPECT_EQ(back.m_oNoise.m_v3PosAmplitude, holder.m_oNoise.m_v3PosAmplitude);
		EXPECT_EQ(back.m_oNoise.m_v3PosFrequency, holder.m_oNoise.m_v3PosFrequency);
		EXPECT_EQ(back.m_oNoise.m_v3RotAmplitude, holder.m_oNoise.m_v3RotAmplitude);
		EXPECT_EQ(back.m_oNoise.m_v3RotFrequency, holder.m_oNoise.m_v3RotFrequency);
	}

	// Typed by hand: four vectors of unnamed floats, in field order.
	std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oCNoiseHolder[95121](1.0)<[1941868]\n"
					   "*Class1=oISerializable[1941868](1.0)\n*Objects=0\nObject=C0\n{\n";
	// Vector k, counted from 0, receives 3k + 1 to 3k + 3. The last one is (10, 11, 12) only if
	// the two in between took six floats together.
	for (int i = 1; i <= 12; ++i)
		text += "f|(null)=" + std::to_string(i) + "\n";
	oCNoiseHolder typed;
	ASSERT_TRUE(oTestLoadObject(typed, text + "}\n", false));
	EXPECT_EQ(typed.m_oNoise.m_v3PosAmplitude, oCVec3(1, 2, 3));
	EXPECT_EQ(typed.m_oNoise.m_v3RotFrequency, oCVec3(10, 11, 12));

	// Cut short, or holding a NaN: refused.
	std::string const binary = oTestSaveObject(holder, true);
	float const four = 4.f;
	// Finds the x of m_v3RotFrequency by its bytes instead of a fixed offset. Cutting there drops
	// the last vector.
	size_t const at = binary.find(std::string(reinterpret_cast<char const*>(&four), 4));
	ASSERT_NE(at, std::string::npos);
	// The bits of a quiet NaN. Four bytes replace four, so the length stays right and only the
	// value can cause the refusal.
	uint32_t const nan = 0x7FC00000u;
	for (std::string const& damaged : {binary.substr(0, at),
			 binary.substr(0, at) + std::string(reinterpret_cast<char const*>(&nan), 4) + binary.substr(at + 4)})
	{
		oCNoiseHolder read;
		EXPECT_FALSE(oTestLoadObject(read, damaged, true));
	}
}
