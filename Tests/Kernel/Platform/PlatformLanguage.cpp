#include <gtest/gtest.h>

#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Platform/oTypography.h"

#include <string>
#include <vector>

namespace
{
	std::string PlatformLanguageText(oCTStr<char> const& v) { return std::string(v.GetPtr(), v.GetLength()); }

	// Every test starts and ends with no kinds.
	class PlatformLanguageTest : public ::testing::Test
	{
	protected:
		void SetUp() override { oLocal::_ClearKinds(); }
		void TearDown() override
		{
			oLocal::_ClearKinds();
			oLocal::SetSystemLanguageProvider(oCTCall0<oSLanguage::EType>());
		}
	};

	struct PlatformLanguageProvider
	{
		oSLanguage::EType Answer() { return m_eAnswer; }
		oSLanguage::EType m_eAnswer = oSLanguage::None;
	};

	struct PlatformLanguageNotified
	{
		oSLanguage::EType from, to;
		std::string kind;
		int who;
	};
	std::vector<PlatformLanguageNotified> g_vPlatformLanguageNotified;

	struct PlatformLanguageListener
	{
		void OnChange(oCTStr<char> const& kind, oSLanguage::EType from, oSLanguage::EType to)
		{
			g_vPlatformLanguageNotified.push_back({from, to, PlatformLanguageText(kind), m_iWho});
		}
		int m_iWho;
	};
}

TEST_F(PlatformLanguageTest, Table)
{
	EXPECT_EQ(PlatformLanguageText(oSLanguage::GetSymbol(oSLanguage::ZH_S)), "ZH-S");
	EXPECT_EQ(PlatformLanguageText(oSLanguage::GetLabel(oSLanguage::PT_BR)), "Brazilian");
	EXPECT_EQ(PlatformLanguageText(oSLanguage::GetStoreLanguageName(oSLanguage::KO)), "koreana");
	EXPECT_EQ(oSLanguage::FindLanguageFromSymbol("fr"), oSLanguage::FR);
	EXPECT_EQ(oSLanguage::FindLanguageFromSymbol("pt-br"), oSLanguage::PT_BR);
	EXPECT_EQ(oSLanguage::FindLanguageFromSymbol("PT-"), oSLanguage::None);
	EXPECT_EQ(oSLanguage::FindLanguageFromSymbol("XX"), oSLanguage::None);
	EXPECT_EQ(oSLanguage::FindLanguageFromSymbol(""), oSLanguage::None);
	EXPECT_EQ(oSLanguage::FindLanguageFromLabel("Japanese"), oSLanguage::JP);
	EXPECT_EQ(oSLanguage::FindLanguageFromLabel("japanese"), oSLanguage::None);
	EXPECT_EQ(oSLanguage::FindLanguageFromStoreLanguageName("tchinese"), oSLanguage::ZH_T);
	EXPECT_EQ(oSLanguage::FindLanguageFromStoreLanguageName(oCTStr<char>()), oSLanguage::SK);
	EXPECT_TRUE(oLocal::IsAmericaCountryCode("BR"));
	EXPECT_TRUE(oLocal::IsAmericaCountryCode("VE"));
	EXPECT_FALSE(oLocal::IsAmericaCountryCode("FR"));
	EXPECT_FALSE(oLocal::IsAmericaCountryCode("us"));
	EXPECT_FLOAT_EQ(oLocal::GetReadingDuration("01234567890123456789", oSLanguage::EN), 3.0f);
}

TEST_F(PlatformLanguageTest, PlatformLocalesMapOntoTheTable)
{
	struct Case
	{
		std::vector<char const*> locales;
		oSLanguage::EType expected;
	};
	Case const cases[] = {
		{{"ja", "pt-BR", "en"}, oSLanguage::PT},
		{{"ja_JP.UTF-8", "pt_BR.UTF-8"}, oSLanguage::PT},
		{{"zh_CN.UTF-8"}, oSLanguage::ZH_S},
		{{"zh_TW"}, oSLanguage::ZH_T},
		{{"zh_HK.Big5"}, oSLanguage::ZH_T},
		{{"zh-Hant-TW"}, oSLanguage::ZH_T},
		{{"zh"}, oSLanguage::ZH_S},
		{{"de_DE@euro"}, oSLanguage::DE},
		{{"C", "POSIX"}, oSLanguage::None},
		{{"nl_NL", "ko_KR"}, oSLanguage::KO},
		{{}, oSLanguage::None},
	};
	for (Case const& c : cases)
		EXPECT_EQ(oLocal::_MatchPlatformLanguages(c.locales.data(), unsigned(c.locales.size())), c.expected)
			<< (c.locales.empty() ? "(none)" : c.locales[0]);
}

TEST_F(PlatformLanguageTest, LocSwitchThenProviderThenPlatform)
{
	PlatformLanguageProvider provider;
	oLocal::SetSystemLanguageProvider(oCTCall0<oSLanguage::EType>(&provider, &PlatformLanguageProvider::Answer));
	struct Case
	{
		char const* arg;
		oSLanguage::EType provided;
		oSLanguage::EType expected;
	};
	Case const cases[] = {
		{"-loc=fr", oSLanguage::DE, oSLanguage::FR},     // symbols ignore case
		{"-loc:ZH-T", oSLanguage::DE, oSLanguage::ZH_T}, // any one separator
		{"-loc=XX", oSLanguage::DE, oSLanguage::DE},     // unknown: falls through to the provider
		{"-loc", oSLanguage::IT, oSLanguage::IT},        // empty value
		{"-other", oSLanguage::PL, oSLanguage::PL},
	};
	for (Case const& c : cases)
	{
		char const* argv[2] = {"prog", c.arg};
		oCCommandLine cmd(2, argv);
		provider.m_eAnswer = c.provided;
		EXPECT_EQ(oLocal::_DetectSystemLanguage(), c.expected) << c.arg;
	}
	// The provider without an answer and a platform without a known language: English.
	char const* argv[2] = {"prog", "-loc=XX"};
	oCCommandLine cmd(2, argv);
	provider.m_eAnswer = oSLanguage::None;
	oSLanguage::EType platform = oLocal::GetPlatformLanguage();
	EXPECT_EQ(oLocal::_DetectSystemLanguage(), platform == oSLanguage::None ? oSLanguage::EN : platform);
}

TEST_F(PlatformLanguageTest, KindsAndNotifiers)
{
	EXPECT_EQ(oLocal::GetSystemLanguage(), oSLanguage::None);
	EXPECT_TRUE(oLocal::GetSystemLanguageSymbol().IsEmpty());
	EXPECT_EQ(oLocal::AddKind("SYS", oSLanguage::IT), oSLanguage::IT);
	EXPECT_EQ(oLocal::GetSystemLanguage(), oSLanguage::IT);
	EXPECT_EQ(PlatformLanguageText(oLocal::GetSystemLanguageSymbol()), "IT");
	// A kind asking for no language takes the system's.
	EXPECT_EQ(oLocal::AddKind("VO", oSLanguage::None), oSLanguage::IT);

	oSLanguage::EType const texts[] = {oSLanguage::DE, oSLanguage::FR};
	oLocal::AddKind("TXT", oCTBuffer<oSLanguage::EType const>(texts, 2));
	EXPECT_EQ(oLocal::GetKindCurrentLanguage("TXT"), oSLanguage::DE);
	EXPECT_EQ(oLocal::GetFallbackLanguage("TXT"), oSLanguage::FR);
	oLocal::AddKindAvailableLanguage("TXT", oSLanguage::IT);
	EXPECT_EQ(oLocal::GetFallbackLanguage("TXT"), oSLanguage::IT);
	EXPECT_TRUE(oLocal::GetKindAvailableLanguage("TXT", oSLanguage::IT));
	EXPECT_FALSE(oLocal::GetKindAvailableLanguage("TXT", oSLanguage::EN));
	EXPECT_EQ(oLocal::GetKindAvailableLanguages("TXT").GetLength(), 3u);
	EXPECT_EQ(oLocal::GetAllKindsCount(), 3u);
	EXPECT_EQ(oLocal::GetKindIndex("TXT"), 2u);
	EXPECT_EQ(oLocal::GetKindIndex("txt"), 0xFFFFFFFFu); // exact names
	EXPECT_EQ(PlatformLanguageText(oLocal::GetKindNameByIndex(1)), "VO");

	// Missing kinds answer without stopping the program.
	EXPECT_EQ(oLocal::GetKindCurrentLanguage("NONE"), oSLanguage::None);
	EXPECT_EQ(oLocal::GetFallbackLanguage("NONE"), oSLanguage::EN);
	oLocal::ChangeKindCurrentLanguage("NONE", oSLanguage::FR);
	oLocal::AddKindAvailableLanguage("NONE", oSLanguage::FR);
	EXPECT_FALSE(oLocal::GetKindAvailableLanguage("NONE", oSLanguage::FR));

	PlatformLanguageListener a{1}, b{2};
	oTLocalKindNotifier ca(&a, &PlatformLanguageListener::OnChange), cb(&b, &PlatformLanguageListener::OnChange);
	oLocal::AddKindLanguageChangeNotifier("TXT", ca);
	oLocal::AddKindLanguageChangeNotifier("TXT", cb);
	g_vPlatformLanguageNotified.clear();
	oLocal::ChangeKindCurrentLanguage("TXT", oSLanguage::DE); // the current one: nothing
	EXPECT_TRUE(g_vPlatformLanguageNotified.empty());
	oLocal::ChangeKindCurrentLanguage("TXT", oSLanguage::FR);
	ASSERT_EQ(g_vPlatformLanguageNotified.size(), 2u);
	EXPECT_EQ(g_vPlatformLanguageNotified[0].who, 1);
	EXPECT_EQ(g_vPlatformLanguageNotified[1].who, 2);
	EXPECT_EQ(g_vPlatformLanguageNotified[0].from, oSLanguage::DE);
	EXPECT_EQ(g_vPlatformLanguageNotified[0].to, oSLanguage::FR);
	EXPECT_EQ(g_vPlatformLanguageNotified[0].kind, "TXT");
	EXPECT_TRUE(oLocal::RemoveKindLanguageChangeNotifier("TXT", ca));
	EXPECT_FALSE(oLocal::RemoveKindLanguageChangeNotifier("TXT", ca));
	g_vPlatformLanguageNotified.clear();
	oLocal::ChangeKindCurrentLanguage("TXT", oSLanguage::IT);
	ASSERT_EQ(g_vPlatformLanguageNotified.size(), 1u);
	EXPECT_EQ(g_vPlatformLanguageNotified[0].who, 2);

	oLocal::AddSystemLanguageChangeNotifier(ca);
	g_vPlatformLanguageNotified.clear();
	oLocal::SetSystemLanguage(oSLanguage::EN);
	ASSERT_EQ(g_vPlatformLanguageNotified.size(), 1u);
	EXPECT_EQ(g_vPlatformLanguageNotified[0].kind, "SYS");
	EXPECT_TRUE(oLocal::RemoveSystemLanguageChangeNotifer(ca));
}

TEST_F(PlatformLanguageTest, KindFromFileName)
{
	struct Case
	{
		char const* path;
		char const* kind;
	};
	Case const cases[] = {{"Menus/Title~VO.bankset", "VO"}, {"a/b~FR.txt", "FR"}, {"b~FR.txt", ""}, {"a/b.txt", ""},
		{"a~X/b~Y.z.w", "Y"}, {"a/b~FR", ""}, {"a/~.x", ""}};
	for (Case const& c : cases)
	{
		oCTString<char> kind("stale");
		oLocal::DetectKindFromFileName(c.path, kind);
		EXPECT_EQ(PlatformLanguageText(kind), c.kind) << c.path;
	}
	oLocal::AddKind("VO", oSLanguage::EN);
	oCTString<char> kind;
	oLocal::DetectRegisteredKindFromFileName("Menus/Title~VO.bankset", kind, "DEF");
	EXPECT_EQ(PlatformLanguageText(kind), "VO");
	oLocal::DetectRegisteredKindFromFileName("Menus/Title~XX.bankset", kind, "DEF");
	EXPECT_EQ(PlatformLanguageText(kind), "DEF");
}

void PlatformTestStartUpHookCreatesTheSystemKind()
{
	char const* argv[2] = {"prog", "-loc=JP"};
	struct Check
	{
		int Run()
		{
			m_eSeen = oLocal::GetSystemLanguage();
			m_uKinds = oLocal::GetAllKindsCount();
			return 0;
		}
		oSLanguage::EType m_eSeen = oSLanguage::None;
		unsigned int m_uKinds = 0;
	} check;
	oKernelMain(2, argv, oCTCall0<int>(&check, &Check::Run));
	EXPECT_EQ(check.m_eSeen, oSLanguage::JP);
	EXPECT_EQ(check.m_uKinds, 1u);
	EXPECT_EQ(oLocal::GetAllKindsCount(), 0u); // destroyed when the hook stops
	_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST_F(PlatformLanguageTest, StartUpHookCreatesTheSystemKind)
{
	// In a child process: the other tests' start-up hooks stay untouched.
	EXPECT_EXIT(PlatformTestStartUpHookCreatesTheSystemKind(), ::testing::ExitedWithCode(0), "");
}

// --- typography ---------------------------------------------------------------------------

namespace
{
	std::u32string PlatformTypographyFixed(oSLanguage::EType language, std::u32string const& in)
	{
		oCTString<wchar_t> text(reinterpret_cast<wchar_t const*>(in.c_str()), uint32_t(in.size()));
		oCLocalPolicy::GetLanguagePolicy(language).FixText(text);
		return std::u32string(reinterpret_cast<char32_t const*>(text.GetPtr()), text.GetLength());
	}
}

TEST(PlatformTypography, FixTextTable)
{
	static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide strings hold one code point per element");
	oCLocalPolicy::ApplyDefaultPolicies();
	struct Case
	{
		oSLanguage::EType language;
		std::u32string in, out;
	};
	Case const cases[] = {
		{oSLanguage::FR, U"Quoi?", U"Quoi\u202F?"},
		{oSLanguage::FR, U"Quoi ?", U"Quoi\u202F?"},
		{oSLanguage::FR, U"Quoi ?!", U"Quoi\u202F?!"},
		{oSLanguage::FR, U"Non: oui; bon!", U"Non\u202F: oui\u202F; bon\u202F!"},
		{oSLanguage::FR, U"?", U"?"},
		{oSLanguage::EN, U"Really ?", U"Really?"},
		{oSLanguage::EN, U"Really   ?", U"Really?"},
		{oSLanguage::EN, U"Wait..", U"Wait\u2026"},
		{oSLanguage::EN, U"Wait...", U"Wait\u2026"},
		{oSLanguage::EN, U"Wait....", U"Wait...."},
		{oSLanguage::EN, U"A.. b... c.", U"A\u2026 b\u2026 c."},
		{oSLanguage::EN, U"End \u00A0\u2002\u200B\u202F", U"End"},
		{oSLanguage::EN, U"End\t", U"End\t"},
		{oSLanguage::EN, U"a  b \u00A0c", U"a b c"},
		{oSLanguage::DE, U"Na\u2026", U"Na\u00A0\u2026"},
		{oSLanguage::DE, U"Na \u2026", U"Na\u00A0\u2026"},
		{oSLanguage::PL, U"Co ?..  ", U"Co ?.."},
		{oSLanguage::EN, U"", U""},
	};
	for (Case const& c : cases)
	{
		std::u32string got = PlatformTypographyFixed(c.language, c.in);
		EXPECT_EQ(got, c.out) << "language " << c.language << ", case of " << c.in.size() << " code points";
	}
}

TEST(PlatformTypography, PolicyFields)
{
	oCLocalPolicy p;
	EXPECT_EQ(p.GetQuestionPrefix(), oCLocalPolicy::c_uUndefined);
	EXPECT_FALSE(p.GetRemoveEndingSpaces());
	oCTString<wchar_t> text(L"a ?  ");
	p.FixText(text); // nothing defined: unchanged
	EXPECT_EQ(std::wstring(text.GetPtr(), text.GetLength()), L"a ?  ");
	p.SetQuestionPrefix(0);
	oCLocalPolicy copy(p);
	copy.FixText(text);
	EXPECT_EQ(std::wstring(text.GetPtr(), text.GetLength()), L"a?  ");
	copy.UndefineQuestionPrefix();
	EXPECT_EQ(copy.GetQuestionPrefix(), oCLocalPolicy::c_uUndefined);

	oCLocalPolicy::ApplyDefaultPolicies();
	oCLocalPolicy const& fr = oCLocalPolicy::GetLanguagePolicy(oSLanguage::FR);
	EXPECT_EQ(fr.GetPrimaryOpeningQuote(), 0x00ABu);
	EXPECT_EQ(fr.GetInnerParenthesisSpace(), 0x202Fu);
	oCLocalPolicy const& es = oCLocalPolicy::GetLanguagePolicy(oSLanguage::ES);
	EXPECT_EQ(es.GetInnerParenthesisSpace(), oCLocalPolicy::c_uUndefined);
	EXPECT_EQ(es.GetColonPrefix(), 0x202Fu);
	oCLocalPolicy const& nl = oCLocalPolicy::GetLanguagePolicy(oSLanguage::NL);
	EXPECT_EQ(nl.GetExclamationPrefix(), oCLocalPolicy::c_uUndefined);
	EXPECT_TRUE(nl.GetReplaceThreeDotsWithEllipsis());
	oCLocalPolicy const& tr = oCLocalPolicy::GetLanguagePolicy(oSLanguage::TR);
	EXPECT_FALSE(tr.GetReplaceTwoDotsWithEllipsis());
	EXPECT_TRUE(tr.GetRemoveDuplicateSpaces());
	EXPECT_EQ(oCLocalPolicy::GetLanguagePolicy(oSLanguage::FI).GetPrimaryOpeningQuote(), 0x201Du);
}
