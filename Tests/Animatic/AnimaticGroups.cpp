// Animatics, groups and sets: the weighted draw with injected draws, groups
// without alternates, the weight sets, the stored forms of the six classes
// (and their older forms), group copies, external ids and the cinematic
// contexts a set gives its animatics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimaticTestTypes.h"
#include "Animatic/oAnimatic.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Serialization/oEventTrack.h"
#include "Support/TestSerialization.h"

namespace
{
	class AnimaticGroups : public ::testing::Test
	{
	protected:
		void TearDown() override { oTestClearAnimaticLibraries(); }
	};

	// A group of alternates with these default (and current) weights.
	void oFill(oCAnimaticsGroup& group, std::vector<float> const& weights)
	{
		group.ClearAlternates();
		for (unsigned i = 0; i < weights.size(); ++i)
		{
			group.AddAlternate();
			group.SetDefaultProbability(i, weights[i]);
		}
		group.ResetProbabilitiesToDefault();
	}

	// The text without its last line that starts with prefix (after tabs).
	std::string oWithoutLastLine(std::string text, std::string const& prefix)
	{
		size_t at = text.rfind("\n" + prefix);
		size_t tabs = text.rfind("\t" + prefix);
		if (tabs != std::string::npos && (at == std::string::npos || tabs > at))
			at = text.rfind('\n', tabs);
		EXPECT_NE(at, std::string::npos) << prefix;
		if (at == std::string::npos)
			return text;
		size_t const end = text.find('\n', at + 1);
		text.erase(at, end - at);
		return text;
	}
} // namespace

// The draw over current weights, one row per case: the draws it takes, the
// index it answers.
TEST_F(AnimaticGroups, DrawsAnAlternateByWeight)
{
	struct
	{
		std::vector<float> m_afWeights;
		int m_iDraw;
		unsigned m_uExpected;
		unsigned m_uDraws;
		char const* m_szWhy;
	} const rows[] = {
		{{5.f}, 123, 0, 0, "one alternate answers 0 and draws nothing"},
		{{0.f, 0.f, 1.f}, 0, 2, 1, "weights 0, 0, 1: only the last is reachable"},
		{{0.f, 0.f, 1.f}, 999, 2, 1, "whatever the draw"},
		{{0.f, 0.f, 1.f}, 1000, 2, 1, "a draw of r mod 1000 = 0 does not pick a weight of 0"},
		{{1.f, 0.f, 1.f}, 0, 0, 1, "r mod 1000 = 0 picks the first weighted alternate"},
		{{1.f, 1.f}, 499, 0, 1, "x = 0.998; 0.998 - 1 <= 0"},
		{{1.f, 1.f}, 500, 0, 1, "x = 1.0; 1.0 - 1 = 0 still answers the first"},
		{{1.f, 1.f}, 501, 1, 1, "x = 1.002 passes the first"},
		{{1.f, 1.f}, 1499, 0, 1, "only r mod 1000 counts"},
		{{0.f, 0.f, 0.f}, 7, 1, 1, "no weight: r mod 3"},
		{{0.f, 0.f, 0.f}, 9, 0, 1, "no weight: r mod 3 again"},
		{{1e-8f, 1e-8f}, 5, 1, 1, "weights summing below 1e-7 count as none"},
		{{1.f, 2.f, 3.f}, 999, 2, 1, "the end of the range: the last one"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCAnimaticsGroup group;
		oFill(group, row.m_afWeights);
		oCTestDraws draws({row.m_iDraw});
		EXPECT_EQ(group.GetRandomAlternateIndex(), row.m_uExpected);
		EXPECT_EQ(oCTestDraws::Count(), row.m_uDraws);
		EXPECT_EQ(group.GetRandomAlternate(), group.GetAlternate(row.m_uExpected));
	}
}

// A group without alternates draws nothing (no index, no alternate), and
// the index-taking operations refuse indices past the end.
TEST_F(AnimaticGroups, AnEmptyGroupAndIndicesPastTheEndAreRefused)
{
	oCAnimaticsGroup group;
	oCTestDraws draws({3});
	EXPECT_EQ(group.GetRandomAlternateIndex(), c_uNoAnimaticsIndex);
	EXPECT_EQ(group.GetRandomAlternate(), nullptr);
	EXPECT_EQ(oCTestDraws::Count(), 0u) << "nothing drawn";
	EXPECT_EQ(group.GetAlternate(0), nullptr);
	EXPECT_EQ(group.CloneAlternate(0), nullptr);
	EXPECT_FALSE(group.RemoveAlternate(0));
	group.SetDefaultProbability(4, 2.f);
	group.SetCurrentProbability(4, 2.f);
	EXPECT_TRUE(group.GetDefaultProbabilities().IsEmpty());

	oCAnimaticsSet set;
	EXPECT_EQ(set.GetInternalGroup(0), nullptr);
	EXPECT_EQ(set.GetGroup(3), nullptr);
	EXPECT_EQ(set.GetGroup(unsigned(-2)), nullptr) << "no external group of that id";
	EXPECT_EQ(set.GetGroup(unsigned(-1)), nullptr);
}

// Adding, cloning and removing keep the alternates and both weight lists
// together, and the alternates know their group.
TEST_F(AnimaticGroups, AlternatesAndWeightsStayTogether)
{
	oCAnimaticsGroup group;
	group.m_sName = "Idle";
	oFill(group, {2.f, 3.f});
	group.GetAlternate(0)->m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("A.animsrc"));
	group.GetAlternate(0)->m_fStoredProbability = 4.f;
	oCAlternateAnimatic* clone = group.CloneAlternate(0);
	ASSERT_NE(clone, nullptr);
	EXPECT_EQ(group.GetAlternateIndex(clone), 1u) << "right after its source";
	EXPECT_EQ(clone->GetGroup(), &group);
	EXPECT_EQ(clone->m_fStoredProbability, 4.f);
	EXPECT_EQ(std::string(clone->m_rAnimation.GetPath().GetPtr()), "A.animsrc");
	EXPECT_EQ(group.GetDefaultProbabilities().GetLength(), 3u);
	EXPECT_EQ(group.GetDefaultProbabilities()[1], 2.f) << "the source's weight";
	EXPECT_EQ(clone->_Ui_GetDefaultProbability(), 2.f);
	clone->_Ui_SetDefaultProbability(7.f);
	EXPECT_EQ(group.GetDefaultProbabilities()[1], 7.f) << "the editor's property is the group's weight";
	EXPECT_TRUE(group.RemoveAlternate(0));
	EXPECT_EQ(group.GetAlternateCount(), 2u);
	EXPECT_EQ(group.GetDefaultProbabilities()[0], 7.f);
	EXPECT_EQ(group.GetCurrentProbabilities()[1], 3.f);
	EXPECT_EQ(group.GetAlternateIndex(nullptr), c_uNoAnimaticsIndex);

	oCTString<char> name;
	clone->BuildShortName(name);
	EXPECT_EQ(std::string(name.GetPtr()), "Idle(A.animsrc)");
	name.Clear();
	clone->ContextStackAppend(name);
	EXPECT_EQ(std::string(name.GetPtr()), "Idle:A.animsrc");

	// A copy: the alternates copied, their weights 1 whatever the source's.
	oCAnimaticsGroup copy(group);
	EXPECT_EQ(std::string(copy.m_sName.GetPtr()), "Idle");
	ASSERT_EQ(copy.GetAlternateCount(), 2u);
	EXPECT_EQ(copy.GetAlternate(0)->GetGroup(), &copy);
	EXPECT_EQ(std::string(copy.GetAlternate(0)->m_rAnimation.GetPath().GetPtr()), "A.animsrc");
	EXPECT_EQ(copy.GetAlternate(0)->m_fStoredProbability, 4.f);
	for (unsigned i = 0; i < 2; ++i)
	{
		EXPECT_EQ(copy.GetDefaultProbabilities()[i], 1.f) << i;
		EXPECT_EQ(copy.GetCurrentProbabilities()[i], 1.f) << i;
	}
	EXPECT_FALSE(copy.IsLoaded());
	EXPECT_EQ(copy.GetSet(), nullptr);
}

// A weight set: its values become the group's current weights; shares of
// the sum, 1/count without weight, 0 without values.
TEST_F(AnimaticGroups, WeightSetsApplyAndAnswerShares)
{
	oCAnimaticsGroupProbabilities probabilities;
	EXPECT_EQ(probabilities.GetValueProbability(0), 0.f) << "no values: 0, not 1/0";
	{
		oCAnimaticsGroup group;
		oFill(group, {1.f, 3.f});
		probabilities.Initialize(group);
		ASSERT_EQ(probabilities.m_vfValues.GetLength(), 2u);
		EXPECT_EQ(probabilities.GetValueProbability(1), 0.75f);
		EXPECT_EQ(probabilities.GetValueProbability(2), 0.f) << "past the end";
		probabilities.m_vfValues[0] = 5.f;
		probabilities.Apply();
		EXPECT_EQ(group.GetCurrentProbabilities()[0], 5.f);
		EXPECT_EQ(group.GetDefaultProbabilities()[0], 1.f);
		probabilities.m_vfValues[0] = probabilities.m_vfValues[1] = 0.f;
		EXPECT_EQ(probabilities.GetValueProbability(1), 0.5f) << "no weight: 1/count";
		EXPECT_EQ(probabilities.GetValuesSum(), 0.f);
	}
	EXPECT_EQ(probabilities.GetGroup(), nullptr) << "the group went: its weight set forgets it";
	probabilities.Apply();
}

// External ids are -2, -3, then -4 after a removal (never reused); a
// stranger has no id; internal groups are their indices.
TEST_F(AnimaticGroups, ExternalIdsAreNeverReused)
{
	oCExternalAnimaticsGroup a, b, c, stranger; // outlive the set they are lent to
	oCAnimaticsSet set;
	set.SetInternalGroupsCount(2);
	ASSERT_EQ(set.GetInternalGroupCount(), 2u);
	EXPECT_EQ(set.GetInternalGroup(1)->GetAlternateCount(), 1u) << "a new group has one alternate";
	EXPECT_EQ(set.GetInternalGroup(1)->GetSet(), &set);
	EXPECT_EQ(int(set.AddExternalGroup(a)), -2);
	EXPECT_EQ(int(set.AddExternalGroup(b)), -3);
	set.RemoveExternalGroup(a);
	EXPECT_EQ(a.GetSet(), nullptr);
	EXPECT_EQ(int(set.AddExternalGroup(c)), -4);
	EXPECT_FALSE(set.HasExternalGroup(unsigned(-2)));
	EXPECT_EQ(set.GetGroup(unsigned(-3)), &b);
	EXPECT_EQ(set.GetGroupId(&c), unsigned(-4));
	EXPECT_EQ(set.GetGroupId(set.GetInternalGroup(1)), 1u);
	EXPECT_EQ(set.GetGroupId(&stranger), 0xFFFFFFFFu);
	set.RemoveExternalGroup(stranger); // changes nothing
	EXPECT_EQ(set.GetExternalGroupCount(), 2u);

	unsigned id = 0;
	EXPECT_TRUE(set.Contains(b.AddAlternate(), &id));
	EXPECT_EQ(id, unsigned(-3));
	oCAlternateAnimatic* inner = set.GetInternalGroup(1)->GetAlternate(0);
	EXPECT_TRUE(set.Contains(inner, &id));
	EXPECT_EQ(id, 1u);
	EXPECT_EQ(set.FindGroup(inner), set.GetInternalGroup(1));
	EXPECT_EQ(set.FindAnimaticFromCinematic(&inner->GetCinematic()), inner);
	EXPECT_TRUE(set.RemoveInternalGroup(*set.GetInternalGroup(0)));
	EXPECT_EQ(set.GetGroupId(inner->GetGroup()), 0u) << "ids are indices";
	set.SetInternalGroupsCount(0);
	EXPECT_EQ(set.GetInternalGroupCount(), 0u);
}

// Loading gives every animatic the set's scene, level, host and the list of
// all the set's cinematics (internal first); external groups join and leave
// the list; unloading empties it; the transform reaches every context.
TEST_F(AnimaticGroups, TheSetFillsEveryAnimaticsContext)
{
	oCAnimaticsSet set;
	set.SetInternalGroupsCount(2);
	oCAnimaticsGroup& first = *set.GetInternalGroup(0);
	first.AddAlternate();
	oTestHold(*first.GetAlternate(0), oTestAnimation("Idle", 2.f));
	oCExternalAnimaticsGroup lent;
	lent.AddAlternate();
	auto* scene = reinterpret_cast<oIGameScene*>(uintptr_t(0x100));
	auto* level = reinterpret_cast<oCGameLevel*>(uintptr_t(0x200));
	set.SetCinematicContext(scene, level);
	EXPECT_TRUE(set.IsCinematicContextSet());
	set.Load(oCRscRequest(oCRscRequest::Default));
	EXPECT_TRUE(first.IsLoaded());
	EXPECT_TRUE(first.GetAlternate(0)->GetCinematic().IsDataLoaded());
	EXPECT_EQ(first.GetAlternate(0)->GetAnimDuration(), 2.f);
	ASSERT_EQ(set.GetContextCinematics().GetLength(), 3u);
	set.AddExternalGroup(lent);
	ASSERT_EQ(set.GetContextCinematics().GetLength(), 4u);
	EXPECT_EQ(set.GetContextCinematics()[3], &lent.GetAlternate(0)->GrabCinematic());
	for (oCCinematic* cinematic : set.GetContextCinematics())
	{
		oCCinematicContext const& context = cinematic->GetContext();
		EXPECT_EQ(context.m_pScene, scene);
		EXPECT_EQ(context.m_pLevel, level);
		EXPECT_EQ(context.m_pHost, &set);
		EXPECT_EQ(context.m_ppCinematics, set.GetContextCinematics().GetData()) << "the view of the list as it is now";
		EXPECT_EQ(context.m_uCinematicCount, 4u);
	}
	oCMatrix4 placed = oCMatrix4::Identity;
	placed.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	set.UpdateCinematicContext(placed);
	EXPECT_EQ(lent.GetAlternate(0)->GetCinematic().GetContext().m_m4Transform, placed);

	// Named events of the animatics' cinematics reach the host's forward.
	struct oSReceiver
	{
		void On(oCGameNamedEvent const& event) { m_sName = event.GetName().GetPtr(); }
		std::string m_sName;
	} receiver;
	set.m_cNamedEventForward = oCTCall1<oCGameNamedEvent const&>(&receiver, &oSReceiver::On);
	set.OnGameNamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("Step")));
	EXPECT_EQ(receiver.m_sName, "Step");

	set.RemoveExternalGroup(lent);
	EXPECT_EQ(set.GetContextCinematics().GetLength(), 3u);
	EXPECT_EQ(lent.GetAlternate(0)->GetCinematic().GetContext().m_ppCinematics, nullptr) << "a group let go keeps no view";
	set.Unload();
	EXPECT_FALSE(first.IsLoaded());
	EXPECT_EQ(first.GetAlternate(0)->GetAnimDuration(), 0.f) << "the animation is dropped";
	EXPECT_EQ(first.GetAlternate(0)->GetCinematic().GetContext().m_uCinematicCount, 0u);
	set.ClearCinematicContext();
	EXPECT_FALSE(set.IsCinematicContextSet());
}

// The six classes through both object formats; the set's groups come back
// linked, the alternates' weights and the animatic's fields as they were.
TEST_F(AnimaticGroups, StoredFormsGoThroughBothFormats)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCAnimaticsSet set;
		set.SetInternalGroupsCount(2);
		oCAnimaticsGroup& group = *set.GetInternalGroup(1);
		group.m_sName = "Walk";
		group.m_fBlendInDuration = 0.35f;
		group.AddAlternate();
		group.SetDefaultProbability(1, 3.f);
		oCAlternateAnimatic& alternate = *group.GetAlternate(1);
		alternate.m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("Walk.animsrc"));
		alternate.m_fPlaySpeed = 1.5f;
		alternate.m_bRevertAnimation = true;
		alternate.m_fStoredProbability = 3.f;
		alternate.GrabCinematic().SetDuration(2.5f);
		oTestHold(alternate, oTestAnimation("Walk", 1.f), "Step", 0.5f);
		std::string const saved = oTestSaveObject(set, binary);
		ASSERT_FALSE(saved.empty());
		oCAnimaticsSet back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		ASSERT_EQ(back.GetInternalGroupCount(), 2u);
		oCAnimaticsGroup& g = *back.GetInternalGroup(1);
		EXPECT_EQ(g.GetSet(), &back);
		EXPECT_EQ(std::string(g.m_sName.GetPtr()), "Walk");
		EXPECT_EQ(g.m_fBlendInDuration, 0.35f);
		ASSERT_EQ(g.GetAlternateCount(), 2u);
		EXPECT_EQ(g.GetDefaultProbabilities()[1], 3.f);
		EXPECT_EQ(g.GetCurrentProbabilities()[1], 3.f);
		oCAlternateAnimatic& a = *g.GetAlternate(1);
		EXPECT_EQ(a.GetGroup(), &g);
		EXPECT_EQ(std::string(a.m_rAnimation.GetPath().GetPtr()), "Walk.animsrc");
		EXPECT_EQ(a.m_fPlaySpeed, 1.5f);
		EXPECT_TRUE(a.m_bRevertAnimation);
		EXPECT_EQ(a.m_fStoredProbability, 3.f);
		EXPECT_EQ(a.m_fCurrentProbability, 3.f);
		EXPECT_EQ(a.GetCinematic().GetDuration(), 2.5f);
		EXPECT_EQ(a.GetCinematic().GetBlocs().GetLength(), 1u);

		oCAnimaticsGroupProbabilities probabilities;
		probabilities.m_vfValues.AddCopy(0.25f);
		probabilities.m_arAnimations.AddCopy(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("X.animsrc")));
		oCAnimaticsGroupProbabilities probabilitiesBack;
		ASSERT_TRUE(oTestLoadObject(probabilitiesBack, oTestSaveObject(probabilities, binary), binary));
		ASSERT_EQ(probabilitiesBack.m_vfValues.GetLength(), 1u);
		EXPECT_EQ(probabilitiesBack.m_vfValues[0], 0.25f);
		EXPECT_EQ(probabilitiesBack.m_arAnimations.GetLength(), 1u);

		oCExternalAnimaticsGroup external;
		external.m_sName = "Lent";
		oFill(external, {2.f});
		oCExternalAnimaticsGroup externalBack;
		ASSERT_TRUE(oTestLoadObject(externalBack, oTestSaveObject(external, binary), binary));
		EXPECT_EQ(std::string(externalBack.m_sName.GetPtr()), "Lent");
		EXPECT_EQ(externalBack.GetDefaultProbabilities()[0], 2.f);
		EXPECT_EQ(externalBack.GetExternalId(), -1);
	}
}

// Older forms: a group of 1.0 takes its weights from its alternates; an
// animatic of 1.0 keeps its defaults; the old name of an animatic reads.
TEST_F(AnimaticGroups, OlderFormsRead)
{
	oCAnimaticsGroup group;
	oFill(group, {2.f, 3.f});
	group.GetAlternate(0)->m_fStoredProbability = 2.f;
	group.GetAlternate(1)->m_fStoredProbability = 3.f;
	group.SetDefaultProbability(0, 9.f); // what 1.2 stores; 1.0 has no such field
	std::string saved = oTestSaveObject(group, false);
	std::string older = oTestReplaced(saved, "oCAnimaticsGroup[109162380](1.2)", "oCAnimaticsGroup[109162380](1.0)");
	// The default weights are the last field: a length and two values.
	for (int i = 0; i < 3; ++i)
		older = oWithoutLastLine(older, i < 2 ? "f|" : "u|");
	{
		oCAnimaticsGroup back;
		ASSERT_TRUE(oTestLoadObject(back, older, false)) << older;
		ASSERT_EQ(back.GetAlternateCount(), 2u);
		EXPECT_EQ(back.GetDefaultProbabilities()[0], 2.f);
		EXPECT_EQ(back.GetDefaultProbabilities()[1], 3.f);
		EXPECT_EQ(back.GetCurrentProbabilities()[0], 2.f);
		EXPECT_EQ(back.GetCurrentProbabilities()[1], 3.f);
	}

	// A plain group of 1.1 or 1.0 read where an external group is expected.
	{
		std::string eleven = oTestReplaced(saved, "oCAnimaticsGroup[109162380](1.2)", "oCAnimaticsGroup[109162380](1.1)");
		oCExternalAnimaticsGroup back;
		ASSERT_TRUE(oTestLoadObject(back, eleven, false)) << eleven;
		ASSERT_EQ(back.GetAlternateCount(), 2u);
		EXPECT_EQ(back.GetDefaultProbabilities()[0], 9.f) << "1.1 stores the default weights";
		EXPECT_EQ(back.GetAlternate(1)->GetGroup(), &back);
		EXPECT_EQ(back.GetExternalId(), -1);
		oCExternalAnimaticsGroup ten;
		ASSERT_TRUE(oTestLoadObject(ten, older, false));
		EXPECT_EQ(ten.GetDefaultProbabilities()[1], 3.f) << "1.0: the alternates' weights";
	}

	// An animatic of 1.0, typed: the reference, then the old event track;
	// no cinematic, speed or reverse flag. Under its old name too.
	for (char const* name : {"oCAnimatic", "oCAnimRefWithEvents"})
	{
		SCOPED_TRACE(name);
		std::string const file = std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n"
											 "*Class0=oISerializable[1941868](1.0)\n"
											 "*Class1=oCEventTrack[109158001](1.0)<[1941868]\n*Class2=") +
								 name +
								 "[109162378](1.0)<[1941868]\n*Objects=0\nObject=C2\n{\n"
								 "s|(null)=Animations\ns|(null)=Old.animsrc\n(null)=C1\n{\nu|Vector.Length=0\n}\n}\n";
		oCAnimatic back;
		ASSERT_TRUE(oTestLoadObject(back, file, false));
		EXPECT_EQ(std::string(back.m_rAnimation.GetPath().GetPtr()), "Old.animsrc");
		EXPECT_EQ(back.m_fPlaySpeed, 1.f);
		EXPECT_FALSE(back.m_bRevertAnimation);
		EXPECT_TRUE(back.GetCinematic().GetBlocs().IsEmpty());
		EXPECT_EQ(back.GetCinematic().GetDuration(), 5.f) << "an empty cinematic";
	}
}

// Bad input: a group holding an alternate of a class that is no alternate,
// an animatic whose speed is not a number, weights that do not match the
// alternates: a clear error and a failed read, nothing left half-read.
TEST_F(AnimaticGroups, BadStoredFormsAreRefused)
{
	oCAnimaticsGroup group;
	oFill(group, {1.f, 2.f});
	group.GetAlternate(1)->m_fPlaySpeed = 0.5f;
	std::string const saved = oTestSaveObject(group, false);
	struct
	{
		std::string m_sFile;
		char const* m_szWhy;
	} const rows[] = {
		{oTestReplaced(saved, "oCAlternateAnimatic[109162379](1.0)<[109162378]", "oCAnimaticsSet[109162381](1.0)<[1941868]"),
			"an alternate of another class"},
		{oTestReplaced(saved, "oCAlternateAnimatic[109162379](1.0)<[109162378]", "oCNoSuchAnimatic[999](1.0)<[109162378]"),
			"an alternate of a class nobody registered"},
		{oTestReplaced(saved, "f|(null)=0.5", "f|(null)=nan"), "a play speed that is not a number"},
		{oTestReplaced(saved, "u|Vector.Length=2\nf|Vector[0]=1\nf|Vector[1]=2", "u|Vector.Length=1\nf|Vector[0]=1"), "one weight for two alternates"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCAnimaticsGroup back;
		oFill(back, {4.f});
		EXPECT_FALSE(oTestLoadObject(back, row.m_sFile, false));
		EXPECT_EQ(back.GetAlternateCount(), back.GetDefaultProbabilities().GetLength()) << "alternates and weights together";
		EXPECT_EQ(back.GetAlternateCount(), back.GetCurrentProbabilities().GetLength());
	}
}
