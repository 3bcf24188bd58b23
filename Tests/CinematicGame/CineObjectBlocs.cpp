// The blocks that move the level, in a running scene: object moves between
// markers along ease curves with their offsets, look-ats (with the direction
// straight up and the editor's checks), track animations from the own track
// and from an animation, relative or in world space; show/hide with lights
// and overlapping blocks, bool value sets; the stored forms of old minors.
#include <cmath>
#include <cstdio>
#include <string>

#include "Basis/oGameReport.h"
#include "CinematicGame/Objects/oAnimatedMeshCineBlocs.h"
#include "CinematicGame/Objects/oObjectMoveCineBlocs.h"
#include "CinematicGame/Objects/oShowHideCineBlocs.h"
#include "CinematicGameTestTypes.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// A level object with a bool and a float member for the value-set block.
class oCValueSetTestGo : public oCDynPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCValueSetTestGo, oCDynPosRotGo, 95590)
public:
	// The value-set block names a member by its registered id, so these constants are what the
	// test stores in the block.
	static constexpr unsigned c_uFlagId = 95591;
	static constexpr unsigned c_uLevelId = 95592;
	bool m_bFlag = false;
	float m_fLevel = 0.f;
};
void oCValueSetTestGo::StaticConstructor(oCMetaClass& meta)
{
	// Registering makes the members reachable by id. The float is registered too, so that refusing
	// it is a matter of its type and not of an unknown id.
	oREGISTER_ATTRIBUTE(meta, oCValueSetTestGo, m_bFlag, c_uFlagId);
	oREGISTER_ATTRIBUTE(meta, oCValueSetTestGo, m_fLevel, c_uLevelId);
}
oREGISTER_CLASS(oCValueSetTestGo)

namespace
{
	// Takes degrees. A positive quarter turn brings +Z to +X and +X to -Z, which the expected
	// values of the move and track tests build on.
	oCQuaternion TurnY(float degrees)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), degrees * 3.14159265f / 180.f);
		return q;
	}

	void ExpectNear(oCVec3 const& a, oCVec3 const& b, float tolerance = 1e-4f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance);
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance);
	}

	// A single component that is not a number or infinite makes the whole rotation unusable, so
	// all four are looked at.
	bool Finite(oCQuaternion const& q) { return std::isfinite(q.m_fX) && std::isfinite(q.m_fY) && std::isfinite(q.m_fZ) && std::isfinite(q.m_fW); }

	// Joins the messages with one line for each entry, so a check can search for its text without
	// knowing how many entries there are or their order.
	std::string Texts(oCGameReport const& report)
	{
		std::string out;
		for (oCGameReportEntry const* entry : report.GetEntries())
			out += oTestStr(entry->GetText()) + "\n";
		return out;
	}

	// The level objects the blocks act on, beside the cinematic "Cine".
	class CineObjectBlocs : public CinematicGameScene
	{
	protected:
		// Sets the initial transform, so it belongs before Enter. Tests that move an object later
		// use SetPos and SetRot.
		oCDynPosRotGo* Add(char const* name, oCVec3 const& pos, oCQuaternion const& rot = oCQuaternion::Identity)
		{
			oCDynPosRotGo* go = oTestAddNamedGo<oCDummyGo>(m_oLevel, name);
			go->SetInitPos(pos);
			go->SetInitRot(rot);
			return go;
		}
		// The block starts at 0, so it makes its first update as soon as the cinematic plays. Only
		// names are set, and a test may leave out a marker to see what the block does without it.
		oCCineBlocDummyAnim& AddMove(float duration, oSEase::EType ease)
		{
			oCCineBlocDummyAnim& move = oCineTestBloc<oCCineBlocDummyAnim>(Cine(), "Move", 0.f, duration);
			move.m_pTarget.SetTargetName(oCTStrLiteral<char>("Cart"));
			move.m_pPoint1.SetTargetName(oCTStrLiteral<char>("P1"));
			move.m_pPoint2.SetTargetName(oCTStrLiteral<char>("P2"));
			move.m_eEase = ease;
			return move;
		}
		void Play()
		{
			m_pCine->Sc_StopCinematic();
			m_pCine->Sc_PlayCinematic();
		}
	};
} // namespace

TEST(CineObjectBlocRegistrations, ClassesLabelsAndDefaults)
{
	// The two numbers after the base class are the major and minor version as stored files show
	// them: 1 and 4 stand for "(1.4)". Changing an id or a version here touches files already
	// saved.
	oSTestClassRegistration const rows[] = {
		{"oCCineBlocDummyAnim", 27086958, "oICineBloc", 1, 4, false},
		{"oCObjectLookAtCineBloc", 27086858, "oICineBloc", 1, 0, false},
		{"oCObjectTrackAnimCineBloc", 110991498, "oICineBloc", 1, 2, false},
		{"oCAnimatedMeshGoControllerCineBloc", 27086058, "oIDurationCineBloc", 1, 4, false},
		{"oCShowHideCineBloc", 127740851, "oIDurationCineBloc", 1, 4, false},
		{"oCCineBlocObjectValueSet", 41418760, "oICineBloc", 1, 0, false},
		{"oCGoBoneAttachCineBloc", 119975289, "oIDurationCineBloc", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCCineBlocDummyAnim>::MetaClass()->GetLabel()), "Object move cinematic bloc");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCShowHideCineBloc>::MetaClass()->GetLabel()), "Show/hide object");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCGoBoneAttachCineBloc>::MetaClass()->GetLabel()), "GO bone attach");
	// The typed pointer of the controller's target.
	oIMetaClass const* pointer = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName("oCTGoPtr<oCAnimatedMeshGo>", true);
	EXPECT_NE(pointer, nullptr);
	// The defaults matter beyond new blocks, since a file of an older minor leaves fields it lacks
	// as the constructor set them.
	oCCineBlocDummyAnim move;
	EXPECT_EQ(move.GetDuration(), 5.f);
	EXPECT_EQ(move.m_eEase, oSEase::Linear);
	EXPECT_EQ(oCObjectLookAtCineBloc().GetDuration(), 0.f);
	EXPECT_EQ(oCCineBlocObjectValueSet().GetDuration(), 0.1f);
	oCAnimatedMeshGoControllerCineBloc pose;
	EXPECT_TRUE(pose.m_bLoop && pose.m_bRestoreTransform && !pose.m_bApplyStartRotation);
	EXPECT_EQ(pose.GetDuration(), 1.f);
	oCShowHideCineBloc show;
	EXPECT_TRUE(show.m_bShow && show.m_bWarnIfNotFound && !show.m_bForceLightVisibility);
}

// --- object move --------------------------------------------------------------------------------

TEST_F(CineObjectBlocs, MoveFollowsTheEaseAndWritesTheRotationOnTheFirstUpdateOnly)
{
	// The cart starts off the path, at a height of 5, so finding it at the first marker proves
	// that the first update has moved it.
	oCDynPosRotGo* cart = Add("Cart", oCVec3(0.f, 5.f, 0.f));
	Add("P1", oCVec3(0.f, 0.f, 0.f));
	Add("P2", oCVec3(10.f, 0.f, 0.f));
	oCCineBlocDummyAnim& move = AddMove(2.f, oSEase::Linear);
	Enter();
	Play();
	EXPECT_TRUE(move.IsValid());
	EXPECT_EQ(cart->GetPos(), oCVec3(0.f, 0.f, 0.f)) << "the first update, at 0";
	// Turning the cart by hand after the first update shows whether the block writes again: a
	// second write would bring back the markers' rotation.
	cart->SetRot(TurnY(30.f));
	m_oRun.Step(0.5f);
	// A quarter of the 2 s has passed, so the cart is at a quarter of the 10 units.
	ExpectNear(cart->GetPos(), oCVec3(2.5f, 0.f, 0.f));
	EXPECT_EQ(cart->GetRot(), TurnY(30.f)) << "equal marker rotations: written once";

	// The times are multiples of the 0.25 s step. The block lasts 2 s, so the last row goes on for
	// twice its length.
	struct
	{
		char const* m_szWhy;
		oSEase::EType m_eEase;
		float m_fAt;
		float m_fX;
	} const rows[] = {
		{"InOutSine half-way is half-way", oSEase::InOutSine, 1.f, 5.f},
		{"InOutSine at the end", oSEase::InOutSine, 2.f, 10.f},
		{"OutBack overshoots past 1: held at the end marker", oSEase::OutBack, 1.5f, 10.f},
		{"Linear past the end (a skip's update): the end", oSEase::Linear, 4.f, 10.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		move.m_eEase = row.m_eEase;
		Play();
		// Adding a half rounds to the nearest count instead of cutting off: 1.5 / 0.25 + 0.5 = 6.5
		// gives 6 steps, even if the division comes out a little low.
		m_oRun.Steps(unsigned(row.m_fAt / 0.25f + 0.5f), 0.25f);
		if (row.m_fAt >= 2.f)
			EXPECT_FLOAT_EQ(cart->GetPos().m_fX, row.m_fX);
		else
			EXPECT_NEAR(cart->GetPos().m_fX, row.m_fX, 1e-4f);
	}
	// A block without length puts the target at the end at once.
	move.m_eEase = oSEase::Linear;
	// With no length there is no fraction of it to compute, and the end has to be reached on
	// playing, without a step.
	move.m_fDuration = 0.f;
	Play();
	EXPECT_EQ(cart->GetPos(), oCVec3(10.f, 0.f, 0.f));
	move.m_fDuration = 2.f;
	// OutBack at every quarter second stays within the markers.
	move.m_eEase = oSEase::OutBack;
	Play();
	// Ten steps reach 2.5 s, so the overshoot of the curve and the time behind the end are both
	// covered.
	for (int i = 0; i < 10; ++i)
	{
		m_oRun.Step(0.25f);
		EXPECT_LE(cart->GetPos().m_fX, 10.f);
	}
}

TEST_F(CineObjectBlocs, MoveOffsetsApplyInWorldAndInTheTurnedAxes)
{
	oCDynPosRotGo* cart = Add("Cart", oCVec3::Null);
	Add("P1", oCVec3(0.f, 0.f, 0.f));
	Add("P2", oCVec3(10.f, 0.f, 0.f), TurnY(90.f));
	oCCineBlocDummyAnim& move = AddMove(2.f, oSEase::Linear);
	// The two offsets lie along different axes, so their shares in the result can be told apart.
	move.m_v3LocalOffset = oCVec3(0.f, 0.f, 1.f);
	move.m_v3WorldOffset = oCVec3(0.f, 2.f, 0.f);
	Enter();
	Play();
	{
		SCOPED_TRACE("not turned yet: +Z");
		ExpectNear(cart->GetPos(), oCVec3(0.f, 2.f, 1.f));
	}
	// At the end the target has the second marker's quarter turn. The local offset follows it and
	// adds 1 along X, the world offset stays at 2 along Y, and with the marker at 10 this gives
	// (11, 2, 0).
	m_oRun.Steps(4, 0.5f);
	ExpectNear(cart->GetRot().ComputeAt(), oCVec3(1.f, 0.f, 0.f));
	{
		SCOPED_TRACE("+Z turned a quarter about +Y is +X");
		ExpectNear(cart->GetPos(), oCVec3(11.f, 2.f, 0.f));
	}

	// A world rotation offset turns both markers about world axes.
	move.m_qWorldRotationOffset = TurnY(90.f);
	Play();
	m_oRun.Steps(4, 0.5f);
	// The marker's 90 degrees and the offset's 90 make a half turn, so forward points to -Z.
	ExpectNear(cart->GetRot().ComputeAt(), oCVec3(0.f, 0.f, -1.f));
}

// Bad input: missing markers or an ease past the known kinds leave the
// target where it is; the checks name what is missing.
TEST_F(CineObjectBlocs, MoveWithoutItsObjectsOrEaseDoesNothing)
{
	// The second marker is left out on purpose. The cart is neither at the origin nor at the first
	// marker, so a partial move would show.
	oCDynPosRotGo* cart = Add("Cart", oCVec3(1.f, 1.f, 1.f));
	Add("P1", oCVec3::Null);
	oCCineBlocDummyAnim& move = AddMove(2.f, oSEase::Linear);
	Enter();
	Play();
	m_oRun.Steps(2, 0.5f);
	EXPECT_FALSE(move.IsValid());
	EXPECT_EQ(cart->GetPos(), oCVec3(1.f, 1.f, 1.f));
	oCGameReport report;
	// The report must name the marker that is missing and must not name the one that is there.
	move.GameCheck(oSGameCheck::PreStart, report, m_pCine);
	EXPECT_NE(Texts(report).find("CineBloc Obj Anim: Unknown P2"), std::string::npos) << Texts(report);
	EXPECT_EQ(Texts(report).find("Unknown P1"), std::string::npos) << Texts(report);

	// Both markers now name an existing object, which leaves the ease as the only reason for the
	// block to be invalid.
	move.m_pPoint2.SetTargetName(oCTStrLiteral<char>("P1"));
	move.m_eEase = oSEase::EType(40);
	Play();
	m_oRun.Steps(2, 0.5f);
	EXPECT_FALSE(move.IsValid());
	EXPECT_EQ(cart->GetPos(), oCVec3(1.f, 1.f, 1.f));
	oCGameReport ease;
	move.GameCheck(oSGameCheck::PreStart, ease, m_pCine);
	EXPECT_NE(Texts(ease).find("CineBloc Obj Anim: Unknown ease"), std::string::npos) << Texts(ease);
	// The block still has its bad ease, so an empty report comes from the stage of the check and
	// not from a mended block.
	oCGameReport later;
	move.GameCheck(oSGameCheck::PostStart, later, m_pCine);
	EXPECT_TRUE(later.GetEntries().IsEmpty()) << "pre-start checks only";
}

// --- look-at ------------------------------------------------------------------------------------

TEST_F(CineObjectBlocs, LookAtFacesTheObjectOnceAtEntry)
{
	oCDynPosRotGo* guard = Add("Guard", oCVec3(0.f, 0.f, 0.f));
	Add("Door", oCVec3(0.f, 0.f, -4.f));
	Add("Sky", oCVec3(0.f, 9.f, 0.f));
	Add("Tower", oCVec3(3.f, 0.f, 0.f));
	// The block starts at 0.5 s and keeps its default length of 0, so it has a single moment in
	// which to turn the target.
	oCObjectLookAtCineBloc& look = oCineTestBloc<oCObjectLookAtCineBloc>(Cine(), "Look", 0.5f);
	look.m_pTarget.SetTargetName(oCTStrLiteral<char>("Guard"));
	Enter();
	// The direction runs from the from object, or from the target itself, to the at object, and is
	// normalised. From the tower at (3, 0, 0) to the door at (0, 0, -4) it is (-3, 0, -4), with
	// length 5, hence (-0.6, 0, -0.8).
	struct
	{
		char const* m_szWhy;
		char const* m_szFrom;
		char const* m_szAt;
		oCVec3 m_v3At;
	} const rows[] = {
		{"from its own place", "", "Door", oCVec3(0.f, 0.f, -1.f)},
		{"from another object", "Tower", "Door", oCVec3(-0.6f, 0.f, -0.8f)},
		{"a from that is not found: its own place", "Nowhere", "Door", oCVec3(0.f, 0.f, -1.f)},
		{"at and from in one place: +X", "Door", "Door", oCVec3(1.f, 0.f, 0.f)},
		{"straight above: defined, facing up", "", "Sky", oCVec3(0.f, 1.f, 0.f)},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		look.m_pFrom.SetTargetName(oCTStr<char>(row.m_szFrom));
		look.m_pAt.SetTargetName(oCTStr<char>(row.m_szAt));
		// A turn of 10 degrees matches none of the expected directions, so a rotation that was not
		// written can't pass for a right one.
		guard->SetRot(TurnY(10.f));
		Play();
		EXPECT_EQ(guard->GetRot(), TurnY(10.f)) << "not reached yet";
		m_oRun.Step(0.5f);
		// Looking along the vertical leaves no sideways axis to build a rotation from, and
		// normalising a zero vector would give values that are not numbers.
		EXPECT_TRUE(Finite(guard->GetRot()));
		ExpectNear(guard->GetRot().ComputeAt(), row.m_v3At);
		EXPECT_EQ(guard->GetPos(), oCVec3::Null) << "the position is not touched";
	}
	// An at object that is not found: nothing turns.
	look.m_pAt.SetTargetName(oCTStrLiteral<char>("Nowhere"));
	// The target has to be turned away again, since the last row has left it facing the sky.
	guard->SetRot(TurnY(10.f));
	Play();
	m_oRun.Step(0.5f);
	EXPECT_EQ(guard->GetRot(), TurnY(10.f));
}

TEST_F(CineObjectBlocs, LookAtChecksNameTheMissingDirection)
{
	Add("Guard", oCVec3::Null);
	Add("Door", oCVec3(0.f, 0.f, 1.f));
	oCObjectLookAtCineBloc& look = oCineTestBloc<oCObjectLookAtCineBloc>(Cine(), "Look", 0.f);
	Enter();
	// An empty from stands for the target itself, which is why the third row, with the door as
	// target and as the at object, has no direction either.
	struct
	{
		char const* m_szWhy;
		char const* m_szTarget;
		char const* m_szFrom;
		char const* m_szAt;
		bool m_bNoTarget, m_bEqual;
	} const rows[] = {
		{"no target", "", "", "Door", true, false},
		{"from names the at object", "Guard", "Door", "Door", false, true},
		{"no from: the target names the at object", "Door", "", "Door", false, true},
		{"two objects in one place are not one object", "Guard", "", "Door", false, false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		look.m_pTarget.SetTargetName(oCTStr<char>(row.m_szTarget));
		look.m_pFrom.SetTargetName(oCTStr<char>(row.m_szFrom));
		look.m_pAt.SetTargetName(oCTStr<char>(row.m_szAt));
		oCGameReport report;
		look.GameCheck(oSGameCheck::PreStart, report, m_pCine);
		std::string const texts = Texts(report);
		// Comparing with the flag tests both ways: the message must be there when expected and
		// absent when not.
		EXPECT_EQ(texts.find("No target assigned") != std::string::npos, row.m_bNoTarget) << texts;
		EXPECT_EQ(texts.find("At is equal to From, no direction could be determined") != std::string::npos, row.m_bEqual) << texts;
	}
}

// --- track animation ----------------------------------------------------------------------------

namespace
{
	// Takes the position first and the rotation as an option, the reverse of the key's own
	// constructor.
	oCAnimKeyTr Key(oCVec3 const& pos, oCQuaternion const& rot = oCQuaternion::Identity) { return oCAnimKeyTr(rot, pos); }
} // namespace

TEST_F(CineObjectBlocs, TrackOfItsOwnPlaysBySpeedInWorldOrRelative)
{
	oCDynPosRotGo* cart = Add("Cart", oCVec3(5.f, 0.f, 0.f), TurnY(90.f));
	oCObjectTrackAnimCineBloc& track = oCineTestBloc<oCObjectTrackAnimCineBloc>(Cine(), "Track", 0.f);
	track.m_pTarget.SetTargetName(oCTStrLiteral<char>("Cart"));
	// The position along X equals the track time, so a place read in a check is also the time that
	// was sampled.
	track.m_oTrack.AddEndKey(0.f, Key(oCVec3(0.f, 0.f, 0.f)), false);
	track.m_oTrack.AddEndKey(4.f, Key(oCVec3(4.f, 0.f, 0.f)), false);
	track.m_fSpeed = 2.f;
	// A track of 4 s played at twice the speed takes 2 s.
	EXPECT_EQ(track.GetDuration(), 2.f);
	EXPECT_TRUE(track.CanSetDuration());
	track.m_bRelativePosition = track.m_bRelativeRotation = false;
	Enter();
	Play();
	m_oRun.Step(1.f);
	{
		SCOPED_TRACE("block time 1 samples the track at 2");
		ExpectNear(cart->GetPos(), oCVec3(2.f, 0.f, 0.f));
	}
	// In world space the key's rotation replaces the cart's initial quarter turn.
	EXPECT_EQ(cart->GetRot(), oCQuaternion::Identity);

	// At block time 0.5 the track is at 1, one unit along X. The initial pose turns +X to -Z and
	// lies at (5, 0, 0): both flags give (5, 0, -1), position alone (6, 0, 0), and rotation alone
	// (0, 0, -1).
	struct
	{
		char const* m_szWhy;
		bool m_bPos, m_bRot;
		float m_fAt;
		oCVec3 m_v3Pos;
		oCVec3 m_v3At;
	} const rows[] = {
		{"relative: the first key at the initial pose", true, true, 0.f, oCVec3(5.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f)},
		{"relative: one unit along the initial x axis", true, true, 0.5f, oCVec3(5.f, 0.f, -1.f), oCVec3(1.f, 0.f, 0.f)},
		{"relative position only: world axes from the initial place", true, false, 0.5f, oCVec3(6.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f)},
		{"relative rotation only: turned about the origin", false, true, 0.5f, oCVec3(0.f, 0.f, -1.f), oCVec3(1.f, 0.f, 0.f)},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		track.m_bRelativePosition = row.m_bPos;
		track.m_bRelativeRotation = row.m_bRot;
		cart->SetPos(oCVec3(9.f, 9.f, 9.f)); // where an earlier block left it: not the frame
		Play();
		// Playing has already made the update at 0, so the first row needs no step.
		if (row.m_fAt > 0.f)
			m_oRun.Step(row.m_fAt);
		ExpectNear(cart->GetPos(), row.m_v3Pos);
		ExpectNear(cart->GetRot().ComputeAt(), row.m_v3At);
	}
	// Still with the flags of the last row, relative rotation only: the end key (4, 0, 0) is
	// turned to (0, 0, -4).
	m_oRun.Steps(4, 0.5f);
	EXPECT_FALSE(track.IsEntered());
	{
		SCOPED_TRACE("kept at the end of the track");
		ExpectNear(cart->GetPos(), oCVec3(0.f, 0.f, -4.f));
	}
}

TEST_F(CineObjectBlocs, TrackFromAnAnimationSkipsSingleKeyTracks)
{
	oCDynPosRotGo* cart = Add("Cart", oCVec3::Null);
	oCObjectTrackAnimCineBloc& track = oCineTestBloc<oCObjectTrackAnimCineBloc>(Cine(), "Track", 0.f);
	track.m_pTarget.SetTargetName(oCTStrLiteral<char>("Cart"));
	track.m_bRelativePosition = track.m_bRelativeRotation = false;
	oCAnimation animation;
	// The first track has one key at a place of its own, so using it by mistake would put the cart
	// at (7, 7, 7).
	animation._AddTrack(oCTStrLiteral<char>("Root")).AddEndKey(0.f, Key(oCVec3(7.f, 7.f, 7.f)), false);
	oCAnimationTrack& path = animation._AddTrack(oCTStrLiteral<char>("Path"));
	// Thirty keys lie 0.1 s apart with X counting them, the last at 2.9 s. One second in is
	// therefore key 10.
	for (int i = 0; i < 30; ++i)
		path.AddEndKey(float(i) * 0.1f, Key(oCVec3(float(i), 0.f, 0.f)), false);
	animation.SetDuration(2.9f);
	// The animation is a local object put straight into the reference, with no file behind it. The
	// block belongs to the cinematic and lives longer, so the reference has to be cleared before
	// the test ends.
	track.m_rAnimation.m_pResource = oCTResourcePtr<oCAnimation>(&animation);
	EXPECT_EQ(track.GetTrack(), &animation.GetTrack(1));
	EXPECT_FALSE(track.CanSetDuration()) << "the animation's track is in use";
	EXPECT_FLOAT_EQ(track.GetDuration(), 2.9f);
	Enter();
	Play();
	m_oRun.Step(1.f);
	ExpectNear(cart->GetPos(), oCVec3(10.f, 0.f, 0.f));

	// Every track a single key: none in use, no length, nothing moves.
	animation.GrabTrack(1).ClearKeys();
	// The second track is now down to one key as well. This differs from an animation with no
	// tracks at all, which is tried next.
	animation.GrabTrack(1).AddEndKey(0.f, Key(oCVec3(3.f, 0.f, 0.f)), false);
	EXPECT_EQ(track.GetTrack(), nullptr);
	EXPECT_EQ(track.GetDuration(), 0.f);
	// An animation without tracks hands over to the own track, here empty.
	oCAnimation empty;
	track.m_rAnimation.m_pResource = oCTResourcePtr<oCAnimation>(&empty);
	EXPECT_EQ(track.GetTrack(), &track.m_oTrack);
	// A length of 1 lets a block whose track is still empty be entered, which the playing below
	// depends on.
	EXPECT_EQ(track.GetDuration(), 1.f) << "an own track without keys";
	cart->SetPos(oCVec3(1.f, 2.f, 3.f));
	Play();
	m_oRun.Step(0.5f);
	EXPECT_EQ(cart->GetPos(), oCVec3(1.f, 2.f, 3.f)) << "no keys: nothing written";
	// Stopped before the reference is cleared, so the block is no longer running when it loses its
	// animation.
	m_pCine->Sc_StopCinematic();
	track.m_rAnimation.m_pResource.Clear();
}

// The mended endless loop: a negative speed on an animation of length 0
// added 0 to the time for ever; the time is now wrapped once, and only by a
// positive length.
TEST_F(CineObjectBlocs, TrackWithANegativeSpeedWrapsOnceOrNotAtAll)
{
	oCDynPosRotGo* cart = Add("Cart", oCVec3::Null);
	oCObjectTrackAnimCineBloc& track = oCineTestBloc<oCObjectTrackAnimCineBloc>(Cine(), "Track", 0.f);
	track.m_pTarget.SetTargetName(oCTStrLiteral<char>("Cart"));
	track.m_bRelativePosition = track.m_bRelativeRotation = false;
	oCAnimation animation;
	oCAnimationTrack& path = animation._AddTrack(oCTStrLiteral<char>("Path"));
	path.AddEndKey(0.f, Key(oCVec3(0.f, 0.f, 0.f)), false);
	path.AddEndKey(2.f, Key(oCVec3(2.f, 0.f, 0.f)), false);
	track.m_rAnimation.m_pResource = oCTResourcePtr<oCAnimation>(&animation);
	track.m_fSpeed = -1.f;
	// Two seconds at a speed of -1 give a length of -2.
	EXPECT_LT(track.GetDuration(), 0.f) << "the player never enters it";
	Enter();
	// The speed turns block time 0.5 into track time -0.5, and adding one length of 2 gives 1.5.
	// For -4.5 three lengths are needed, taken at once: -4.5 + 6 = 1.5. With length 0 the time
	// stays negative, before the first key.
	struct
	{
		char const* m_szWhy;
		float m_fLength, m_fTime, m_fX;
	} const rows[] = {
		{"length 2: -0.5 wraps to 1.5", 2.f, 0.5f, 1.5f},
		{"length 2: -4.5 wraps in one step to 1.5", 2.f, 4.5f, 1.5f},
		{"length 0: no wrap, the first key", 0.f, 0.5f, 0.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The length is set apart from the keys, so it can be 0 while the track still holds its
		// two keys.
		animation.SetDuration(row.m_fLength);
		// The block is entered, updated and left by hand, in the order the player would use,
		// because playing would not get it to run.
		track._Entering(oSTime());
		oSTime t;
		t.SetCurrent(row.m_fTime);
		track._Update(t);
		EXPECT_NEAR(cart->GetPos().m_fX, row.m_fX, 1e-4f);
		track._Exiting(t);
	}
	// The animation is local to this test and the block is not, so the reference must not stay
	// behind.
	track.m_rAnimation.m_pResource.Clear();
}

TEST(CineObjectTrack, SetDurationWorksOnTheOwnTrack)
{
	oCObjectTrackAnimCineBloc track;
	// On an empty track, setting a duration has to create keys, one at each end.
	track.SetDuration(3.f);
	ASSERT_EQ(track.m_oTrack.GetKeyCount(), 2u);
	EXPECT_EQ(track.m_oTrack.GetKeyTimes()[0], 0.f);
	EXPECT_EQ(track.m_oTrack.GetKeyTimes()[1], 3.f);
	EXPECT_TRUE(track.CanSetDuration());
	track.m_fSpeed = 2.f;
	track.SetDuration(4.f);
	EXPECT_EQ(track.m_oTrack.GetKeyCount(), 2u) << "the last key moves";
	// What is set is the length of the track, not that of the block: 4 s of keys at speed 2 last 2
	// s.
	EXPECT_EQ(track.GetDuration(), 2.f) << "the speed applies after";
	oCTVector<oCVec2> points;
	track.GetUiPoints(points);
	ASSERT_EQ(points.GetLength(), 2u);
	// The points show the track's own time, so the last one is at 4 and not at the 2 s the block
	// takes.
	EXPECT_EQ(points[1], oCVec2(4.f, 1.f));
	track.m_fSpeed = 0.005f;
	// Dividing by so small a speed would give 800 s. Below the limit the block counts as having no
	// length.
	EXPECT_EQ(track.GetDuration(), 0.f) << "below 0.01";
}

// --- show/hide and value set --------------------------------------------------------------------

// The mended exit: it set the opposite of m_bShow (showing an object hidden
// before the block) and never reset the saved light flag; it now gives back
// what was there before, and the last of overlapping blocks does. The table
// keeps the Part's rows with the new results.
TEST_F(CineObjectBlocs, ShowHideGivesBackTheVisibilityFoundBefore)
{
	// A covers 1 to 2 s and B 1.5 to 3 s, so they overlap for half a second, and A leaves while B
	// is still running.
	oCDynPosRotGo* box = Add("Box", oCVec3::Null);
	oCShowHideCineBloc& a = oCineTestBloc<oCShowHideCineBloc>(Cine(), "A", 1.f, 1.f);
	a.m_pGo.SetTargetName(oCTStrLiteral<char>("Box"));
	oCShowHideCineBloc& b = oCineTestBloc<oCShowHideCineBloc>(Cine(), "B", 1.5f, 1.5f);
	b.m_pGo.SetTargetName(oCTStrLiteral<char>("Box"));
	Enter();
	// The visibility found before is that from before the first of the two. In the row where B
	// still runs, A's exit at 2 s must not give it back yet, and B must not take the state A has
	// set for the original one.
	struct
	{
		char const* m_szWhy;
		bool m_bBefore, m_bShowA, m_bShowB;
		bool m_bSkip;
		float m_fAt;
		bool m_bVisible;
	} const rows[] = {
		{"before the blocks", true, false, false, false, 0.5f, true},
		{"hidden by A", true, false, true, false, 1.25f, false},
		{"B entered last decides", true, false, true, false, 1.75f, true},
		{"A left, B runs: still B's", true, true, false, false, 2.25f, false},
		{"after both: as before", true, false, true, false, 3.5f, true},
		{"hidden before, shown by A only: hidden after (was shown)", false, true, true, false, 3.5f, false},
		{"a skip over both: as before (was the opposite of show)", true, false, false, true, 0.f, true},
		{"a skip, hidden before: hidden", false, true, true, true, 0.f, false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Some rows end inside a block. Stopping first lets those blocks give back what they
		// saved, before the next row sets its own visibility. The other way round they would
		// overwrite it.
		m_pCine->Sc_StopCinematic();
		box->SetVisible(row.m_bBefore);
		a.m_bShow = row.m_bShowA;
		b.m_bShow = row.m_bShowB;
		m_pCine->Sc_PlayCinematic();
		if (row.m_bSkip)
		{
			Player().FastForwardToTimeAsap(Cine().GetDuration());
			m_oRun.Step(0.1f);
			EXPECT_FALSE(a.IsEntered() || b.IsEntered());
		}
		else
			m_oRun.Steps(unsigned(row.m_fAt / 0.25f + 0.5f), 0.25f);
		EXPECT_EQ(box->IsVisible(), row.m_bVisible);
	}
	m_pCine->Sc_StopCinematic();
	// A count left above zero would mean the box is still held, and a later block would not save
	// the visibility afresh.
	EXPECT_EQ(oCShowHideCineBloc::_GetHoldCount(*box), 0u);
}

TEST_F(CineObjectBlocs, ShowHideForcesALightOnForItsSpan)
{
	oCSpotLightGo* lamp = oTestAddNamedGo<oCSpotLightGo>(m_oLevel, "Lamp");
	oCSpotLightGo* locked = oTestAddNamedGo<oCSpotLightGo>(m_oLevel, "Locked");
	oCDynPosRotGo* box = Add("Box", oCVec3::Null);
	// Each block has the name of the object it acts on, so one name serves for both.
	for (char const* name : {"Lamp", "Locked", "Box"})
	{
		oCShowHideCineBloc& bloc = oCineTestBloc<oCShowHideCineBloc>(Cine(), name, 1.f, 1.f);
		bloc.m_pGo.SetTargetName(oCTStr<char>(name));
		bloc.m_bForceLightVisibility = true;
	}
	Enter();
	for (int play = 0; play < 2; ++play)
	{
		SCOPED_TRACE(play == 0 ? "first play" : "second play: the flag was given back and saved again");
		// The flags are switched off before playing, so the lamp's saved state is off, and a flag
		// seen on inside the block was set by it.
		lamp->SetCameraEnabled(false);
		locked->SetCameraEnabled(false);
		// This light decides for itself whether cameras matter to it, so forcing must pass it by
		// although its block is set like the lamp's.
		locked->SetCameraIndependent(true);
		m_pCine->Sc_StopCinematic();
		m_pCine->Sc_PlayCinematic();
		// Ends at 1.25 s, inside the blocks' span of 1 to 2 s.
		m_oRun.Steps(5, 0.25f);
		EXPECT_TRUE(lamp->IsCameraEnabled()) << "forced on";
		EXPECT_TRUE(lamp->IsVisible());
		lamp->SetCameraEnabled(false); // a camera turns it off in the block
		m_oRun.Step(0.25f);
		EXPECT_TRUE(lamp->IsCameraEnabled()) << "overridden at the next update";
		EXPECT_FALSE(locked->IsCameraEnabled()) << "camera-independent: keeps its own flag";
		EXPECT_TRUE(box->IsVisible()) << "not a light: only shown";
		// Reaches 2.25 s, behind the end. Off is the state from before the block, and the block
		// itself had switched the lamp on last.
		m_oRun.Steps(3, 0.25f);
		EXPECT_FALSE(lamp->IsCameraEnabled()) << "switched back off";
		// Undone so the second pass sets both flags in the same order and from the same state as
		// the first.
		locked->SetCameraIndependent(false);
	}
}

TEST_F(CineObjectBlocs, ValueSetWritesOnlyABoolMember)
{
	oCValueSetTestGo* target = oTestAddNamedGo<oCValueSetTestGo>(m_oLevel, "Switch");
	oCCineBlocObjectValueSet& set = oCineTestBloc<oCCineBlocObjectValueSet>(Cine(), "Set", 0.5f);
	set.m_pTargetGoPtr.SetTargetName(oCTStrLiteral<char>("Switch"));
	set.m_bBoolValue = true;
	Enter();
	// The rows differ only in the member id. Three of them must leave the object untouched, each
	// for another reason.
	struct
	{
		char const* m_szWhy;
		unsigned m_uId;
		bool m_bFlag;
	} const rows[] = {
		{"the bool member", oCValueSetTestGo::c_uFlagId, true},
		{"member id 0 names nothing", 0u, false},
		{"a float member is not written with a bool", oCValueSetTestGo::c_uLevelId, false},
		{"an id the class does not have", 12345u, false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		target->m_bFlag = false;
		// A quarter is neither 0 nor 1, so writing either bool value into the float would show.
		target->m_fLevel = 0.25f;
		set.m_uMetaMemberId = row.m_uId;
		Play();
		// Reaches 1 s. The block starts at 0.5 s and lasts 0.1 s, so it has been entered by then.
		m_oRun.Steps(2, 0.5f);
		EXPECT_EQ(target->m_bFlag, row.m_bFlag);
		EXPECT_EQ(target->m_fLevel, 0.25f);
	}
	// Nothing is undone at the exit.
	set.m_uMetaMemberId = oCValueSetTestGo::c_uFlagId;
	Play();
	// Two seconds are well past the block's end, and the flag must still be set.
	m_oRun.Steps(4, 0.5f);
	EXPECT_TRUE(target->m_bFlag);
}

// --- stored forms -------------------------------------------------------------------------------

TEST(CineObjectBlocsStored, MoveLookAtAndTrackComeBack)
{
	oCCineBlocDummyAnim move;
	// Most values differ from the defaults, so a field left out when saving or loading is noticed.
	// The first marker stays empty.
	move.m_fDuration = 2.5f;
	move.m_pTarget.SetTargetName(oCTStrLiteral<char>("Cart"));
	move.m_pPoint2.SetTargetName(oCTStrLiteral<char>("End"));
	move.m_eEase = oSEase::OutBack;
	move.m_v3LocalOffset = oCVec3(0.f, 0.f, 1.f);
	move.m_v3WorldOffset = oCVec3(0.f, 2.f, 0.f);
	// The components 0.6 and 0.8 make a quaternion of length 1.
	move.m_qWorldRotationOffset = oCQuaternion(0.f, 0.6f, 0.f, 0.8f);
	oCObjectLookAtCineBloc look;
	look.m_pFrom.SetTargetName(oCTStrLiteral<char>("Tower"));
	look.m_pAt.SetTargetName(oCTStrLiteral<char>("Door"));
	oCObjectTrackAnimCineBloc track;
	track.m_rAnimation = oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("Cart.animsrc"));
	// Only one of the two flags is turned off, which shows that they are stored apart and in the
	// right order.
	track.m_bRelativeRotation = false;
	track.m_fSpeed = 0.5f;
	track.SetDuration(3.f);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCCineBlocDummyAnim move2;
		// Loads into a fresh block, so nothing can be right merely because it was set before.
		ASSERT_TRUE(oTestLoadObject(move2, oTestSaveObject(move, binary), binary));
		EXPECT_EQ(move2.m_fDuration, 2.5f);
		EXPECT_EQ(oTestStr(move2.m_pPoint2.GetTargetName()), "End");
		EXPECT_EQ(move2.m_eEase, oSEase::OutBack);
		EXPECT_EQ(move2.m_v3LocalOffset, oCVec3(0.f, 0.f, 1.f));
		EXPECT_EQ(move2.m_v3WorldOffset, oCVec3(0.f, 2.f, 0.f));
		EXPECT_EQ(move2.m_qWorldRotationOffset, oCQuaternion(0.f, 0.6f, 0.f, 0.8f));
		oCTString<char> name;
		move2.BuildShortName(name);
		EXPECT_EQ(oTestStr(name), "Cart");
		oCObjectLookAtCineBloc look2;
		ASSERT_TRUE(oTestLoadObject(look2, oTestSaveObject(look, binary), binary));
		EXPECT_EQ(oTestStr(look2.m_pFrom.GetTargetName()), "Tower");
		EXPECT_EQ(oTestStr(look2.m_pAt.GetTargetName()), "Door");
		oCObjectTrackAnimCineBloc track2;
		ASSERT_TRUE(oTestLoadObject(track2, oTestSaveObject(track, binary), binary));
		EXPECT_EQ(oTestStr(track2.m_rAnimation.GetPath()), "Cart.animsrc");
		EXPECT_TRUE(track2.m_bRelativePosition);
		EXPECT_FALSE(track2.m_bRelativeRotation);
		EXPECT_EQ(track2.m_fSpeed, 0.5f);
		ASSERT_EQ(track2.m_oTrack.GetKeyCount(), 2u);
		// This is the track's own length. The block itself lasts 6 s at half speed.
		EXPECT_EQ(track2.m_oTrack.GetDuration(), 3.f);
	}
}

namespace
{
	// A text object file of one block: its class chain after oICineBloc, the
	// block part (start 0, enabled, no name, line 0), then fields.
	std::string OldBloc(std::string const& classes, unsigned count, std::string const& fields, unsigned object = 0)
	{
		// With no index given, the object is of the last class in the table. A caller whose last
		// row is the type of a member passes the index itself, as the track of minor 1 does with 2
		// of 4 classes.
		object = object ? object : count - 1;
		// The count must be that of all class rows: the two written here and those in classes,
		// whose numbering therefore starts at 2.
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" + std::to_string(count) +
			   "\n*Class0=oISerializable[1941868](1.0)\n*Class1=oICineBloc[20520188](1.4)<[1941868]\n" + classes + "*Objects=0\nObject=C" +
			   std::to_string(object) + "\n{\nf|(null)=0\nb|(null)=1\ns|(null)=\nu|(null)=0\n" + fields + "}\n";
	}
	// The text form of a pointer naming name.
	std::string Ptr(char const* name) { return std::string("i|(null)=2\ns|(null)=") + name + "\n"; }
	// The row takes index 2, so a block class built on it has to be number 3, with a count of 4.
	std::string const c_sDurationClass = "*Class2=oIDurationCineBloc[20520189](1.0)<[20520188]\n";
	// Ten floats for a minor 4 move: two zero vectors and a quaternion without a turn, whose last
	// component is 1.
	std::string const c_sNoOffsets = "f|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\n"
									 "f|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n";
} // namespace

// Older minors, typed field by field as they were laid out.
TEST(CineObjectBlocsStored, OldMinorsKeepTheDefaultsOfWhatTheyLack)
{
	// The row breaks off inside the version, and each case adds its own minor and the rest.
	std::string const move = "*Class2=oCCineBlocDummyAnim[27086958](1.";
	std::string const markers = "f|(null)=2\n" + Ptr("Cart") + Ptr("P1") + Ptr("P2");
	{
		SCOPED_TRACE("move, minor 3: the old ease bool, then the three offsets");
		oCCineBlocDummyAnim back;
		// After the markers come the bool, the world offset (0, 1, 0), the local offset (0, 0, 3)
		// and the four rotation values. World comes before local, and the different numbers would
		// show the two swapped.
		std::string const text = OldBloc(move + "3)<[20520188]\n", 3,
			markers + "b|(null)=1\nf|(null)=0\nf|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=3\n"
					  "f|(null)=0\nf|(null)=0.6\nf|(null)=0\nf|(null)=0.8\n");
		ASSERT_TRUE(oTestLoadObject(back, text, false)) << text;
		// The old bool had two meanings only: true becomes InOutSine, false Linear.
		EXPECT_EQ(back.m_eEase, oSEase::InOutSine);
		EXPECT_EQ(back.m_fDuration, 2.f);
		EXPECT_EQ(oTestStr(back.m_pPoint2.GetTargetName()), "P2");
		EXPECT_EQ(back.m_v3WorldOffset, oCVec3(0.f, 1.f, 0.f));
		EXPECT_EQ(back.m_v3LocalOffset, oCVec3(0.f, 0.f, 3.f));
		EXPECT_EQ(back.m_qWorldRotationOffset, oCQuaternion(0.f, 0.6f, 0.f, 0.8f));
	}
	{
		SCOPED_TRACE("move, minor 0: the bool false and no offsets");
		oCCineBlocDummyAnim back;
		// Starts from another ease, so Linear must come from the stored bool and not from the
		// default.
		back.m_eEase = oSEase::OutBack;
		std::string const text = OldBloc(move + "0)<[20520188]\n", 3, markers + "b|(null)=0\n");
		ASSERT_TRUE(oTestLoadObject(back, text, false)) << text;
		EXPECT_EQ(back.m_eEase, oSEase::Linear);
		EXPECT_EQ(back.m_v3WorldOffset, oCVec3::Null);
		EXPECT_EQ(back.m_v3LocalOffset, oCVec3::Null);
		EXPECT_EQ(back.m_qWorldRotationOffset, oCQuaternion::Identity);
	}
	{
		SCOPED_TRACE("move: an ease past the kinds, and a NaN offset, are refused");
		oCCineBlocDummyAnim back;
		// 30 is the highest ease value that is read, and 31 the first one past it. The second load
		// differs in this number alone, so the rest of the text is not what causes the refusal.
		std::string const text = OldBloc(move + "4)<[20520188]\n", 3, markers + "i|(null)=31\n" + c_sNoOffsets);
		EXPECT_FALSE(oTestLoadObject(back, text, false)) << text;
		EXPECT_TRUE(oTestLoadObject(back, OldBloc(move + "4)<[20520188]\n", 3, markers + "i|(null)=30\n" + c_sNoOffsets), false))
			<< "the same with Linear reads";
		oCCineBlocDummyAnim nan;
		// Saving lets the bad value through, and the check sits in loading. Both forms are tried,
		// since a text and a binary number are read in different ways.
		nan.m_v3WorldOffset.m_fY = std::nanf("");
		for (bool binary : {false, true})
		{
			oCCineBlocDummyAnim refused;
			EXPECT_FALSE(oTestLoadObject(refused, oTestSaveObject(nan, binary), binary));
		}
	}
	std::string const track = "*Class2=oCObjectTrackAnimCineBloc[110991498](1.";
	// The fields that open both old track layouts: an empty animation reference of two strings,
	// then the pointer to the target.
	std::string const head = "s|(null)=\ns|(null)=\n" + Ptr("Cart");
	{
		SCOPED_TRACE("track, minor 1: one bool false for both flags, then the own track");
		// The nested track object has one key at time 0. Its rotation is stored first, 0, 0, 0, 1,
		// followed by the translation (4, 0, 0).
		std::string const text = OldBloc(track + "1)<[20520188]\n*Class3=oCAnimationTrack[5624](1.2)<[1941868]\n", 4,
			head + "b|(null)=0\nf|(null)=2\n(null)=C3\n{\nu|(null)=0\ns|(null)=\nu|Vector.Length=1\nf|Vector[0]=0\n"
				   "u|Vector.Length=1\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\nf|(null)=4\nf|(null)=0\nf|(null)=0\n}\n",
			2);
		oCObjectTrackAnimCineBloc back;
		ASSERT_TRUE(oTestLoadObject(back, text, false)) << text;
		EXPECT_FALSE(back.m_bRelativePosition);
		// The bool was stored once and has to reach both flags, although both are true by default.
		EXPECT_FALSE(back.m_bRelativeRotation);
		EXPECT_EQ(back.m_fSpeed, 2.f);
		ASSERT_EQ(back.m_oTrack.GetKeyCount(), 1u);
		EXPECT_EQ(back.m_oTrack.GetKeys()[0].m_v3Translation, oCVec3(4.f, 0.f, 0.f));
	}
	{
		SCOPED_TRACE("track, minor 0: the bool true, no own track");
		oCObjectTrackAnimCineBloc back;
		std::string const text = OldBloc(track + "0)<[20520188]\n", 3, head + "b|(null)=1\nf|(null)=1.5\n");
		ASSERT_TRUE(oTestLoadObject(back, text, false)) << text;
		EXPECT_TRUE(back.m_bRelativePosition && back.m_bRelativeRotation);
		EXPECT_EQ(back.m_fSpeed, 1.5f);
		// Nothing was stored for the own track, so it stays empty instead of failing the load.
		EXPECT_EQ(back.m_oTrack.GetKeyCount(), 0u);
	}
	std::string const show = c_sDurationClass + "*Class3=oCShowHideCineBloc[127740851](1.";
	{
		SCOPED_TRACE("show/hide, minor 0: the pointer alone");
		oCShowHideCineBloc back;
		// Set against the default of true, so the check below can tell a field left alone from one
		// set back to its default.
		back.m_bShow = false;
		std::string const text = OldBloc(show + "0)<[20520189]\n", 4, "f|(null)=2\n" + Ptr("Box"));
		ASSERT_TRUE(oTestLoadObject(back, text, false)) << text;
		EXPECT_EQ(back.GetDuration(), 2.f);
		EXPECT_EQ(oTestStr(back.m_pGo.GetTargetName()), "Box");
		EXPECT_FALSE(back.m_bShow) << "not stored before minor 4: as it was";
		EXPECT_TRUE(back.m_bWarnIfNotFound);
		EXPECT_FALSE(back.m_bForceLightVisibility);
	}
	{
		SCOPED_TRACE("show/hide, minor 3: warn and force, no show");
		oCShowHideCineBloc back;
		// Minor 3 adds two bools behind the pointer, first the warning and then the light. They
		// have opposite values and neither is the default, so a swap would show.
		std::string const text = OldBloc(show + "3)<[20520189]\n", 4, "f|(null)=2\n" + Ptr("Box") + "b|(null)=0\nb|(null)=1\n");
		ASSERT_TRUE(oTestLoadObject(back, text, false)) << text;
		EXPECT_TRUE(back.m_bShow);
		EXPECT_FALSE(back.m_bWarnIfNotFound);
		EXPECT_TRUE(back.m_bForceLightVisibility);
	}
	{
		SCOPED_TRACE("controller, minor 0: no start time, start transform or flags");
		oCAnimatedMeshGoControllerCineBloc back;
		// Three values that differ from the defaults are set before loading. Reading an old file
		// must leave them, not put the defaults in their place.
		back.m_bRestoreTransform = false;
		back.m_bApplyStartRotation = true;
		back.m_fStartTime = 9.f;
		// The layout is the duration, the target, the two strings of the animation reference, the
		// speed and the loop flag, and it ends there.
		std::string const text = OldBloc(c_sDurationClass + "*Class3=oCAnimatedMeshGoControllerCineBloc[27086058](1.0)<[20520189]\n", 4,
			"f|(null)=3\n" + Ptr("Villager") + "s|(null)=Animations\ns|(null)=WalkerIdle.animsrc\nf|(null)=2\nb|(null)=0\n");
		ASSERT_TRUE(oTestLoadObject(back, text, false)) << text;
		EXPECT_EQ(back.GetDuration(), 3.f);
		EXPECT_EQ(back.m_fAnimSpeed, 2.f);
		EXPECT_FALSE(back.m_bLoop);
		EXPECT_EQ(back.m_fStartTime, 9.f) << "kept as it was";
		EXPECT_TRUE(back.m_pStartTransform.IsEmpty());
		EXPECT_FALSE(back.m_bRestoreTransform) << "kept as it was";
		oCTString<char> name;
		back.BuildShortName(name);
		EXPECT_EQ(oTestStr(name), "Villager : WalkerIdle.animsrc");
	}
}

TEST(CineObjectBlocsStored, ShowHideValueSetControllerAndBoneAttachComeBack)
{
	// As with the move blocks, the flags and numbers set here are mostly the opposite of the
	// defaults, so a lost field does not go unnoticed.
	oCShowHideCineBloc show;
	show.SetDuration(2.f);
	show.m_pGo.SetTargetName(oCTStrLiteral<char>("Box"));
	show.m_bShow = false;
	show.m_bForceLightVisibility = true;
	oCCineBlocObjectValueSet set;
	set.m_pTargetGoPtr.SetTargetName(oCTStrLiteral<char>("Switch"));
	set.m_bBoolValue = true;
	set.m_uMetaMemberId = oCValueSetTestGo::c_uFlagId;
	oCAnimatedMeshGoControllerCineBloc pose;
	pose.m_pTarget.SetTargetName(oCTStrLiteral<char>("Villager"));
	pose.m_pStartTransform.SetTargetName(oCTStrLiteral<char>("Bench"));
	// The start time and the speed are different numbers, so exchanging the two fields can't go
	// unseen.
	pose.m_fStartTime = 0.5f;
	pose.m_fAnimSpeed = 2.f;
	pose.m_bLoop = false;
	pose.m_bApplyStartRotation = true;
	pose.m_bRestoreTransform = false;
	oCGoBoneAttachCineBloc attach;
	attach.SetDuration(2.f);
	attach.m_oAttach.GrabOwner().SetTargetName(oCTStrLiteral<char>("Walker"));
	attach.m_oAttach.m_sBoneName = "LowerArm_R";
	attach.m_oAttach.GrabAttached().SetTargetName(oCTStrLiteral<char>("Prop"));
	attach.m_oAttach.m_v3LocalOffsetPos = oCVec3(0.f, -0.1f, 0.f);
	// Both forms go through the same checks, as they share the order of the fields but not the way
	// these are written.
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCShowHideCineBloc show2;
		ASSERT_TRUE(oTestLoadObject(show2, oTestSaveObject(show, binary), binary));
		EXPECT_EQ(show2.GetDuration(), 2.f);
		EXPECT_FALSE(show2.m_bShow);
		EXPECT_TRUE(show2.m_bForceLightVisibility);
		oCCineBlocObjectValueSet set2;
		ASSERT_TRUE(oTestLoadObject(set2, oTestSaveObject(set, binary), binary));
		EXPECT_EQ(oTestStr(set2.m_pTargetGoPtr.GetTargetName()), "Switch");
		EXPECT_TRUE(set2.m_bBoolValue);
		// The member is stored by its id, so a saved block depends on the class keeping that id.
		EXPECT_EQ(set2.m_uMetaMemberId, oCValueSetTestGo::c_uFlagId);
		oCAnimatedMeshGoControllerCineBloc pose2;
		ASSERT_TRUE(oTestLoadObject(pose2, oTestSaveObject(pose, binary), binary));
		EXPECT_EQ(oTestStr(pose2.m_pStartTransform.GetTargetName()), "Bench");
		EXPECT_EQ(pose2.m_fStartTime, 0.5f);
		EXPECT_EQ(pose2.m_fAnimSpeed, 2.f);
		EXPECT_FALSE(pose2.m_bLoop);
		EXPECT_TRUE(pose2.m_bApplyStartRotation);
		EXPECT_FALSE(pose2.m_bRestoreTransform);
		oCGoBoneAttachCineBloc attach2;
		ASSERT_TRUE(oTestLoadObject(attach2, oTestSaveObject(attach, binary), binary));
		EXPECT_EQ(attach2.GetDuration(), 2.f);
		EXPECT_EQ(oTestStr(attach2.m_oAttach.m_sBoneName), "LowerArm_R");
		EXPECT_EQ(oTestStr(attach2.m_oAttach.GetAttached().GetTargetName()), "Prop");
		// The offset belongs to the nested attachment, which shows that the whole of it is stored
		// and not only its two names and the bone.
		EXPECT_EQ(attach2.m_oAttach.m_v3LocalOffsetPos, oCVec3(0.f, -0.1f, 0.f));
	}
}
